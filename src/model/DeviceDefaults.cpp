#include "DeviceDefaults.h"

#include "ProfileIni.h"
#include "ProgramSettings.h"

namespace {

const QString kSection = QStringLiteral("General");

// The defaults of the two settings, used while Profile.ini does not set them.
const QString kFactoryPasswordDefault = QStringLiteral("qelt");
const QString kTimeServerDefault = QStringLiteral("pool.ntp.org");

} // namespace

QString GetFactoryDefaultPassword()
{
    return IniReadString(kSection, QStringLiteral("FactoryDefaultPassword"), kFactoryPasswordDefault,
                         GetProfileIniPath());
}

QString GetDefaultTimeServer()
{
    return IniReadString(kSection, QStringLiteral("DefaultTimeServer"), kTimeServerDefault, GetProfileIniPath());
}
