#include "DeviceDefaults.h"

#include "Folders.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"

namespace {

const QString kSection = QStringLiteral("General");

} // namespace

QString GetFactoryDefaultPassword()
{
    // The setting's default is what the devices leave the factory with.
    return IniReadString(kSection, QStringLiteral("FactoryDefaultPassword"), QStringLiteral("qelt"), GetProfileIniPath());
}

QString GetDefaultTimeServer()
{
    const QString key = QStringLiteral("DefaultTimeServer");
    const QString shipped = IniReadString(kSection, key, QString(), ProgramFolder() + QStringLiteral("/Defaults.ini"));
    return IniReadString(kSection, key, shipped, GetProfileIniPath());
}
