#pragma once
// Changes the user name and password of a device of the Device Library: the new pair is typed
// twice, checked by the login rules, and sent over a session opened with the device's current
// login. The device's stored login stays the old one.

#include "DeviceSession.h"

#include <QDialog>

#include <memory>

class CDevice;
class ILogSink;
class QLineEdit;
class QPushButton;

class CModifyUserSecurity : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 209,
        IDC_OK = 1,
        IDC_CANCEL = 2,
        IDC_USER = 1126,
        IDC_PASSWORD = 1128,
        IDC_CONFIRM = 1129,
        IDC_USER_LABEL = 1145,
        IDC_PASSWORD_LABEL = 1146,
        IDC_CONFIRM_LABEL = 1147,
        IDC_IP = 1178,
    };
    enum { IDS_SET_USER_NAME_PWD = 5344 };
    static constexpr uint8_t kCredentialMode = 2;

    // device and log are owned by the caller (the device by the device list).
    CModifyUserSecurity(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
    ~CModifyUserSecurity() override;

    // OK: checks the entries, opens the session and sends the new pair; the dialog ends with
    // Accepted once the change was sent, whatever its result.
    void OnSubmit();

    QLineEdit* UserEdit() const { return m_userEdit; }
    QLineEdit* PasswordEdit() const { return m_passwordEdit; }
    QLineEdit* ConfirmEdit() const { return m_confirmEdit; }
    QLineEdit* IpEdit() const { return m_ipEdit; }
    QPushButton* OkButton() const { return m_ok; }
    const CDeviceSession& Session() const { return *m_session; }

private:
    CDevice* m_device;
    ILogSink* m_log;
    std::unique_ptr<CDeviceSession> m_session;
    QLineEdit* m_userEdit = nullptr;
    QLineEdit* m_passwordEdit = nullptr;
    QLineEdit* m_confirmEdit = nullptr;
    QLineEdit* m_ipEdit = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_ipValid = false;
};
