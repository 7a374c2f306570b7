#pragma once
// A login of the device's own FTP server ("FTPServer"), from which the log files can be fetched.
// Like every device login it is stored in Base64 and never logged.

#include <QString>

class CDataLogFtpAccount {
public:
    QString Username;
    QString Password;
    int Enable = 0; // 1: the device's FTP server is on
};
