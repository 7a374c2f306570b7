/*
 * Reads and writes one text value of the profile ini file; both functions share the section and
 * key, and the read has an empty default.
 */
#include "InterfaceSetting.h"

#include "ProfileIni.h"
#include "ProgramSettings.h"

namespace {
const QString kGeneral = QStringLiteral("General");
const QString kKey = QStringLiteral("NetworkInterface");
} // namespace

QString GetNetworkInterfaceName()
{
    return IniReadString(kGeneral, kKey, QString(), GetProfileIniPath(), 260);
}

bool SetNetworkInterfaceName(const QString& description)
{
    return WriteSettingValue(GetProfileIniPath(), kGeneral, kKey, description);
}
