#pragma once
// One remote FTP server to which the device uploads log files ("FTPClientInfo"). The login is
// kept as typed; the configuration file carries it in the Base64 form the device reads, and it
// never goes to the log pane, a trace or an error text.

#include <QString>

class CDataLogFtpClientSetting {
public:
    QString URL; // host name or IP address, shown after "ftp://"
    QString Port = QStringLiteral("21");
    QString Username;
    QString Password;
    QString ConnectionTimeout = QStringLiteral("1000"); // milliseconds

    // URL, Port, Username and Password all given (the time-out does not count).
    bool IsComplete() const;
};
