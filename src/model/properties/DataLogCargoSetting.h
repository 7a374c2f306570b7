#pragma once
// One FTP upload of a profile's log files that a logic rule asks for ("Cargo"); the rule's
// action names it by its Cargo_ID. The logic-rule property rebuilds these on every save and the
// program never reads them back. Username and Password hold the Base64 form the device reads.

#include <QString>

class CDataLogCargoSetting {
public:
    QString Cargo_ID;
    QString TimeInterval = QStringLiteral("0");
    QString URL;
    QString Profile;
    QString Username;
    QString Password;
    QString TimeRange;
    QString ConnectionTimeout = QStringLiteral("100");
};
