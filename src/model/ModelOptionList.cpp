#include "ModelOptionList.h"

#include "ModelProfiles.h"
#include "ProfileIni.h"

namespace {

// The model files' option lists are read through a buffer of 512 characters.
constexpr int kOptionBufferSize = 512;

} // namespace

OptionList ReadOptionList(const QString& iniPath, const QString& section, const QString& key, int index)
{
    OptionList list;
    list.texts = SplitCommaList(IniReadString(section, key, QString(), iniPath, kOptionBufferSize));
    list.index = index;
    return list;
}

QString ModelIniPathOf(const QString& modelKey)
{
    QString path;
    if (::GetModelIniPath(modelKey, path) != 0)
        path.clear();
    return path;
}
