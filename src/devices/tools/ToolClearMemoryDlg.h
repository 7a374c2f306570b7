#pragma once
// Erases all data in a Z3100 device's internal memory: the warning is the confirmation, the
// session is the checked one, and the erase runs on a worker under the progress window, which
// follows it by polling the device's status.

#include "CheckedSession.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class CDevice;
class ILogSink;
class QLabel;
class QLineEdit;
class QPushButton;

class CToolClearMemoryDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 5052, IDC_OK = 1, IDC_CANCEL = 2, IDC_IP = 1178, IDC_WARNING = 1182 };
    enum { IDS_ERASED = 5890, IDS_ERASE_FAILED = 5891, IDS_KORVU_CLEAR = 5899, IDS_WARNING = 5900 };
    static constexpr uint8_t kMemoryArea = 1;
    static constexpr uint8_t kStatusQuery = 1;
    // Status bytes below this: still erasing; equal: erased; above: failed.
    static constexpr uint8_t kErased = 0x32;
    static constexpr int kEraseFailed = 0x8007;
    static constexpr int kMaxTicks = 99;
    static constexpr int kMaxPollFailures = 3;
    static constexpr uint32_t kFirstPollMs = 1000;
    static constexpr uint32_t kPollMs = 1010;

    // device and log are owned by the caller; the device panel passes no parent.
    CToolClearMemoryDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
    ~CToolClearMemoryDlg() override;

    // OK: session, erase, result box; the dialog ends (Accepted) in every case.
    void OnOK();
    void accept() override { OnOK(); }

    // The erase on an open handle with the status polls; each poll's tick goes to report (the
    // final 100 is the caller's). 0, a Korvu code, or 0x8007.
    static int EraseAndFollow(int handle, const std::function<void(uint16_t)>& report);

    // The erase's result, read after its worker ended; -1 before any erase.
    int Result() const { return m_result; }
    const CCheckedSession& Session() const { return m_session; }
    QLineEdit* IpField() const { return m_ipField; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* Warning() const { return m_warning; }

private:
    CCheckedSession m_session;
    CDevice* m_device;
    ILogSink* m_log;
    int m_result = -1;
    QLineEdit* m_ipField = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_warning = nullptr;
};
