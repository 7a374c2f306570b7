#pragma once
// The "FTP" page of data logging: the two FTP servers the device uploads its log files to
// (address, port, login and time-out of each) and the login of the device's own FTP server with
// its on/off switch. Each field is stored when its edit is left (the switch when clicked); a
// password only when its confirmation is left holding the same text. Logins are never written
// anywhere but into the property.

#include "ConfigPage.h"

#include <array>

class CDataLogFtpAccount;
class CDataLogFtpClientSetting;
class CDeviceDataLoggingProperty;
class QCheckBox;
class QGroupBox;
class QLineEdit;

class CDataLoggingFtpSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5006;
    static constexpr int kClientCount = 2;
    static constexpr int kTextLimit = 30;
    static constexpr int kNumberLimit = 5;

    // The edits of one upload server.
    struct ClientEdits {
        QLineEdit* address = nullptr;
        QLineEdit* port = nullptr;
        QLineEdit* user = nullptr;
        QLineEdit* password = nullptr;
        QLineEdit* confirm = nullptr;
        QLineEdit* timeout = nullptr;
    };
    // The edits of the device's own server login.
    struct ServerEdits {
        QCheckBox* enable = nullptr;
        QLineEdit* user = nullptr;
        QLineEdit* password = nullptr;
        QLineEdit* confirm = nullptr;
    };

    explicit CDataLoggingFtpSetting(QWidget* parent = nullptr);
    ~CDataLoggingFtpSetting() override;

    // The configuration and the data-logging property of its main unit.
    void SetDeviceConfig(CDeviceConfig* config) override;

    const ClientEdits& Client(int index) const { return m_clients[static_cast<size_t>(index)]; }
    const ServerEdits& Server() const { return m_server; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void BuildClient(int index, const QPoint& origin);
    void BuildServer(const QPoint& origin);
    void BindClient(int index);
    void BindServer();
    CDataLogFtpClientSetting* ClientRecord(int index) const;
    CDataLogFtpAccount* ServerRecord() const;

    CDeviceDataLoggingProperty* m_property = nullptr;
    std::array<ClientEdits, kClientCount> m_clients;
    ServerEdits m_server;
};
