#pragma once
// The "Server" tab of the e-mail settings: the one SMTP server every e-mail of the configuration
// is sent through. There is no list: each field goes into the server record as it is left or
// chosen, and the whole form again when the engineer moves to another tab.
//
// The password is edited masked and never shown in a message, logged or traced.

#include "ConfigPage.h"

class CTFproperty;
class QComboBox;
class QLineEdit;
class QPushButton;
struct TFEmailServer;

class CEmailServerSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60507;
    // String ids of the page's texts.
    enum : int {
        kIdsPreset = 60065,
        kIdsPrivate = 60066,
        kIdsTls = 60067,
        kIdsPlain = 60069,
        kIdsLogin = 60070,
        kIdsPresetHost = 60071,
        kIdsPortRange = 574,
        kIdsIncorrectPassword = 8001,
    };
    static constexpr int kHostMaxLength = 99;
    static constexpr int kTimeoutMaxDigits = 5;
    static constexpr int kPasswordMaxLength = 64;

    explicit CEmailServerSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // Takes the configuration and fills the form from its server record.
    void LoadFromConfig(CDeviceConfig* config);
    // Writes the form into the record: the three lists, the host and the user name as they stand;
    // the port, the time-out (normalised) and the password only when they pass their own field's
    // checks, so that a value that never passed never reaches the device.
    void SaveToRecord();

    QComboBox* ServerTypeList() const { return m_serverType; }
    QComboBox* EncryptionList() const { return m_encryption; }
    QComboBox* AuthenticationList() const { return m_authentication; }
    QLineEdit* HostEdit() const { return m_host; }
    QLineEdit* PortEdit() const { return m_port; }
    QLineEdit* TimeoutEdit() const { return m_timeout; }
    QLineEdit* UserNameEdit() const { return m_userName; }
    QLineEdit* PasswordEdit() const { return m_password; }
    QLineEdit* ConfirmEdit() const { return m_confirm; }

    // The field handlers, as the edits' focus loss and the lists' choices run them.
    void OnServerTypeChosen();
    void OnPortLeft();
    void OnTimeoutLeft();
    void OnConfirmLeft();

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    TFEmailServer* Record() const;
    // The port's number when it lies in 1 to 65535.
    bool PortPasses() const;
    // The time-out's range message, empty when it lies in 100 to 65535.
    QString TimeoutMessage() const;
    // The confirmed password's check text: empty when it may be stored.
    QString PasswordProblem() const;
    void StoreLists(TFEmailServer& record) const;

    QComboBox* m_serverType = nullptr;
    QComboBox* m_encryption = nullptr;
    QComboBox* m_authentication = nullptr;
    QLineEdit* m_host = nullptr;
    QLineEdit* m_port = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_userName = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirm = nullptr;
    QPushButton* m_confirmSettings = nullptr;
};
