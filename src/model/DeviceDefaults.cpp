/*
 * Looks up default values in ini files at the moment of the call and keeps nothing between calls.
 */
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

QString ReadProgramDefault(const QString& section, const QString& key)
{
    // The shipped value is read first because it is the fallback of the second read, so an entry
    // in the profile ini wins over it.
    const QString shipped = IniReadString(section, key, QString(), ProgramFolder() + QStringLiteral("/Defaults.ini"));
    return IniReadString(section, key, shipped, GetProfileIniPath());
}

QString GetDefaultTimeServer()
{
    return ReadProgramDefault(kSection, QStringLiteral("DefaultTimeServer"));
}
