#pragma once
// The SMTP server every e-mail of the configuration is sent through. The password is held as
// typed and only ever written in the device's Base64 form.

#include <QString>

struct TFEmailServer {
    int serverType = 0;
    int tls = 1;
    int method = 0;
    QString port = QStringLiteral("587");
    QString host = QStringLiteral("smtp.example.com");
    QString userName;
    QString password;
    QString timeout = QStringLiteral("1000");
    bool operator==(const TFEmailServer&) const = default;
};
