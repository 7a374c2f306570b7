#pragma once
// The WAN tab of the search dialog: adds one device the broadcast cannot reach by its IP address.
// It connects with the typed login, asks the device for its search answer, hands the answer to
// the device list with the typed address in place of the device's own, and stores the typed
// login with the device.

#include "SearchTabPage.h"
#include "ToolConnection.h"

#include <atomic>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

class CToolAddManualDlg : public CSearchTabPage {
    Q_OBJECT
public:
    enum {
        IDD = 5049,
        IDC_SUBMIT = 1372,
        IDC_IP = 1373,
        IDC_PASSWORD = 1375,
        IDC_USER_LABEL = 1376,
        IDC_PASSWORD_LABEL = 1377,
        IDC_IP_LABEL = 1378,
        IDC_USER = 1178,
        IDC_CANCEL = 1282,
    };
    enum {
        IDS_USER_NAME = 2156,
        IDS_PASSWORD = 2157,
        IDS_SEARCH_BY_IP = 2171,
        IDS_WRONG_DATA = 2172,
        IDS_DONE = 2173,
        IDS_PASSWORD_REQUIRED = 2175,
        IDS_IP_ADDRESS = 3005,
        IDS_USER_REQUIRED = 65100,
    };
    static constexpr int kEditLimit = 30;
    static constexpr uint16_t kSearchCommand = 30605;
    static constexpr uint32_t kTickMs = 110;

    // As the base class.
    CToolAddManualDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent = nullptr);
    ~CToolAddManualDlg() override;

    // Submit (also Enter in the page): the whole flow on the user-interface thread.
    void OnSubmit();
    // Enter: the focus moves to Submit, so the password just typed is taken, then Submit runs.
    void OnEnter();

    // The ticker's steps: the search time-out in seconds times 10.
    static int TickerSteps();
    int Handle() const { return m_connection.Handle(); }
    int WorkerResult() const { return m_result.load(); }
    // True while a password is kept for the next Submit.
    bool HasKeptPassword() const { return !m_password.isEmpty(); }

    QLineEdit* IpEdit() const { return m_ipEdit; }
    QLineEdit* UserEdit() const { return m_userEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QPushButton* SubmitButton() const { return m_submit; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Enter anywhere in the page runs OnEnter once.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The worker: connect, then verify the login; its result, status text and busy flag.
    void AddManualProgress();
    void KeepPassword();
    void ForgetPassword();
    void Finish(const QString& statusText, int promptId);

    QLineEdit* m_ipEdit = nullptr;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;

    // The worker sets its handle; this thread reads it once the worker has ended.
    CToolConnection m_connection;
    // Written by the worker, read by the ticker and, once busy is clear, by this thread.
    std::atomic<int32_t> m_result{0};
    std::atomic<bool> m_busy{false};
    QString m_statusText;
    QString m_ipText;
    QString m_userName;
    QString m_password;
};
