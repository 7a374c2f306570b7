/*
 * Decides from version strings whether a file can be read and whether it is newer than its model,
 * comparing versions in three-part form.
 */
#include "ConfigFileVersion.h"

#include "Versions.h"

#include <QStringList>

namespace {

const QString kOldestReadableVersion = QStringLiteral("2.0.0");
const QString kOldLayoutModel = QStringLiteral("Z3172_GPRS");

} // namespace

QString ThreePartVersion(const QString& version)
{
    return version.split(u'.').size() == 2 ? version + QStringLiteral(".0") : version;
}

ConfigFileVersionCheck CheckConfigFileVersion(const QString& model, const QString& fileVersion,
                                              const QString& modelVersion)
{
    const QString file = ThreePartVersion(fileVersion);
    const int compared = CompareVersionStrings(file, modelVersion);
    ConfigFileVersionCheck check;
    check.newer = compared == 1;
    // A result of 2 is refused whatever the model. Otherwise "1.9" becomes "1.9.0" and fails only
    // if it differs from the model's version.
    if (compared == 2)
        check.readable = false;
    else if (compared != 0 && model != kOldLayoutModel && CompareVersionStrings(file, kOldestReadableVersion) == -1)
        check.readable = false;
    return check;
}
