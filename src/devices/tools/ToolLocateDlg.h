#pragma once
// Makes one device signal where it is (its Ready LED blinks) until the user stops it. K3100
// devices are driven through the closed library's register session, which stays open between the
// commands; all others through a checked device session opened and closed for each command.

#include "CheckedSession.h"

#include <QDialog>

#include <cstdint>

class CDevice;
class ILogSink;
class QLabel;
class QLineEdit;
class QPushButton;

class CToolLocateDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 5022, IDC_START = 1, IDC_STOP = 1282, IDC_IP = 1178, IDC_NOTE = 1182 };
    enum { IDS_NOTE = 5103, IDS_KORVU_LOCATE = 5104 };
    static constexpr uint16_t kLocateRegister = 33013;
    static constexpr uint16_t kLocateOn = 0x0101;
    static constexpr uint16_t kLocateOff = 0x0000;
    static constexpr int kK3100Port = 502;
    static constexpr uint32_t kK3100TimeoutMs = 5000;
    // Korvu's time-out code: the result when no session could be opened.
    static constexpr int kNoSession = 2001;

    // device and log are owned by the caller; mass deployment passes no parent.
    CToolLocateDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
    ~CToolLocateDlg() override;

    // Stored for the mass-deployment page; the dialog never reads them.
    void SetDeployList(QObject* list) { m_deployList = list; }
    void SetDeployRow(int row) { m_deployRow = row; }
    QObject* DeployList() const { return m_deployList; }
    int DeployRow() const { return m_deployRow; }

    // The address field, the buttons and the note, then the start at once (also with Start
    // disabled). Runs when the dialog is first shown.
    void InitDialog();
    // Start and Stop: the result of the command (0 = done).
    int OnStart();
    int OnStop();
    // Esc and the close box: a running signal is stopped first; the dialog closes whatever the
    // stop's outcome.
    void reject() override;
    void accept() override {}

    bool IsK3100() const { return m_isK3100; }
    bool IsClosing() const { return m_closing; }
    int K3100Handle() const { return m_k3100Handle; }
    const CCheckedSession& Session() const { return m_session; }
    QLineEdit* IpField() const { return m_ipField; }
    QPushButton* StartButton() const { return m_start; }
    QPushButton* StopButton() const { return m_stop; }
    QLabel* Note() const { return m_note; }

    // Opens the register session of a K3100 device (closing the earlier one first): 0, or the
    // failing call's status, each failure logged. handle keeps the open session.
    int OpenK3100Session(CDevice* device, int& handle, uint32_t timeoutMs);

protected:
    void showEvent(QShowEvent* event) override;

private:
    int RunCommand(bool on);
    void ShowLocating(bool locating);
    void CloseK3100Session();
    void Log(const QString& line) const;

    CCheckedSession m_session;
    CDevice* m_device;
    ILogSink* m_log;
    bool m_isK3100 = false;
    bool m_closing = false;
    bool m_ipValid = false;
    bool m_initialised = false;
    bool m_k3100AddressInvalid = false;
    int m_k3100Handle = 0;
    QObject* m_deployList = nullptr;
    int m_deployRow = 0;
    QLineEdit* m_ipField = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QLabel* m_note = nullptr;
};
