#pragma once
// The small tool dialogs that send one command to a device after their warning: the device's
// address, the warning, and on OK the device session, the command on the user-interface thread,
// its return line logged and shown, and the end. A failed session keeps the dialog open.

#include "DeviceSession.h"

#include <QDialog>

class CDevice;
class ILogSink;
class QLabel;
class QLineEdit;
class QPushButton;

class CDeviceCommandDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDC_OK = 1, IDC_CANCEL = 2, IDC_IP = 1178, IDC_WARNING = 1182 };

    ~CDeviceCommandDlg() override;

    // OK: session, (question,) command, result shown, end.
    void OnOK();
    void accept() override { OnOK(); }

    const CDeviceSession& Session() const { return m_session; }
    QLineEdit* IpField() const { return m_ipField; }
    QPushButton* OkButton() const { return m_ok; }
    QLabel* Warning() const { return m_warning; }

protected:
    // The command of one dialog: its session variant, caption, warning and the call itself.
    struct Command {
        SessionTool tool;
        QString caption;
        QString warning;
        int nameId;
        const char* builtInName;
        int (*send)(int handle);
    };
    // device and log are owned by the caller; the device panel passes no parent.
    CDeviceCommandDlg(CDevice* device, ILogSink* log, QWidget* parent, const Command& command);
    // Asked once the session is open: false declines the command (the dialog still ends).
    virtual bool ConfirmAfterSession() { return true; }

private:
    CDeviceSession m_session;
    ILogSink* m_log;
    Command m_command;
    QLineEdit* m_ipField = nullptr;
    QPushButton* m_ok = nullptr;
    QLabel* m_warning = nullptr;
};
