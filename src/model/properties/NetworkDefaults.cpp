#include "NetworkDefaults.h"

#include "Folders.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"

QString DefaultReconnectionHost()
{
    const QString section = QStringLiteral("Cellular");
    const QString key = QStringLiteral("ReconnectionDestHost");
    const QString shipped = IniReadString(section, key, QString(), ProgramFolder() + QStringLiteral("/Defaults.ini"));
    return IniReadString(section, key, shipped, GetProfileIniPath());
}
