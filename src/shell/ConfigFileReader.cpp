/*
 * Turns a file on disk into a configuration in group 0, from either XML or device text. Both
 * readers first work out the model from the file, because the group creates a configuration by
 * model; they then load the settings into it, and last let ApplyGroupNameRules replace what must
 * fit the group. A load that fails takes the new configuration out of the group again.
 */
#include "ConfigFileReader.h"

#include "ConfigFileVersion.h"
#include "ConfigXmlDocument.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "ProfileIni.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QFile>

namespace {

constexpr int kVersionNewerId = 704;
constexpr int kVersionIncompatibleId = 703;
constexpr int kModelUnsupportedId = 1492;
constexpr int kModelVersionBufferSize = 260;

// The first character of the K3100-series model names, which a device text's banner carries.
QChar DeviceTextSeriesInitial()
{
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (profile->IsK3100Device && !profile->Model.isEmpty())
            return profile->Model.front();
    }
    // Reached only when the model table has no K3100 profile with a model name.
    return u'K';
}

} // namespace

// Both readers call this after the load, so the name and address set here are the last ones
// written. A configuration without one of the two properties just skips that step.
void CConfigFileReader::ApplyGroupNameRules(CDeviceConfigGroup* group, CDeviceConfig* config, bool withAddress)
{
    if (CDeviceGeneralInfoProperty* info = GeneralInfoOf(config))
        info->SetServerName(group->MakeUniqueServerName(config));
    CDeviceNetworkSettingProperty* network = withAddress ? NetworkOf(config) : nullptr;
    if (network)
        network->SetIpAddress(group->GetDefaultIPAddress(config));
}

int CConfigFileReader::ReadXmlFile(const QString& path, int keepGuid, CDeviceConfig** made) const
{
    if (made)
        *made = nullptr;
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    const CConfigXmlDocument document(path);
    // A file that could not be loaded has a null root and ends here too, since the lookup then
    // finds no element. No message is shown; the result code alone tells the caller.
    if (!group || !document.SystemInformation())
        return kNotConfigXml;

    const QString fileVersion = document.Version();
    const QString model = document.Model();
    if (model.isEmpty()) {
        PromptId(kModelUnsupportedId, PromptKind::Error, m_parent);
        return kUnsupportedModel;
    }
    // A file without a version skips the whole check and is loaded as it is.
    if (!fileVersion.isEmpty()) {
        QString iniPath;
        GetModelIniPath(model, iniPath);
        const QString modelVersion = IniReadString(QStringLiteral("General"), QStringLiteral("ConfigVersion"), QString(),
                                                   iniPath, kModelVersionBufferSize);
        const ConfigFileVersionCheck check = CheckConfigFileVersion(model, fileVersion, modelVersion);
        // A newer version only warns and the load goes on; an unreadable one ends the read before
        // anything is added to the group.
        if (check.newer)
            PromptId(kVersionNewerId, PromptKind::Ok, m_parent);
        if (!check.readable) {
            PromptId(kVersionIncompatibleId, PromptKind::Ok, m_parent);
            return kIncompatibleVersion;
        }
    }

    CDeviceConfig* config = group->AddDeviceConfig(model);
    if (config->LoadXML(document.Root(), 0, keepGuid) != 0) {
        // Settings the loaders refuse leave no half-read configuration behind.
        group->RemoveDeviceConfig(config);
        return kNotConfigXml;
    }
    ApplyGroupNameRules(group, config, true);
    // The version is kept as the file wrote it, not in the three-part form used for comparing.
    config->GetSlot(0)->SetConfigVersion(fileVersion);
    if (made)
        *made = config;
    return 0;
}

QString CConfigFileReader::ModelFromTextBanner(const QString& firstLine)
{
    const QChar initial = DeviceTextSeriesInitial();
    // The search stops at the first such character, so nothing before the model name may contain
    // it. In "# Kabcdef 12" it is found at 2, the word is "Kabcdef" and the five-character
    // fallback is "Kabcd".
    const qsizetype at = firstLine.indexOf(initial);
    if (at < 0)
        return {};
    // The banner carries the model's display name, which may be longer than the five
    // characters older names had: the whole word is looked up first.
    const QString word = firstLine.mid(at).section(u' ', 0, 0);
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // The word may match either the model key or the display name, but the display name is
        // returned for both.
        if (profile->IsK3100Device && (profile->Model == word || profile->Name == word))
            return profile->Name;
    }
    const QString five = firstLine.mid(at, 5);
    return IsK3100Model(five) ? five : QString();
}

int CConfigFileReader::ReadTextFile(const QString& path, CDeviceConfig** made) const
{
    if (made)
        *made = nullptr;
    QFile file(path);
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    if (!group || !file.open(QIODevice::ReadOnly))
        return E_FAIL;
    QByteArray first = file.readLine(4096);
    file.close();
    // The file is opened without text translation, so a CRLF ending leaves both characters. A
    // carriage return left on a one-word banner would become part of the word and spoil the exact
    // match.
    while (first.endsWith('\n') || first.endsWith('\r'))
        first.chop(1);
    const QString banner = FromNarrow(first);
    const QString model = ModelFromTextBanner(banner);
    if (model.isEmpty()) {
        // Without the series initial the first line names no model at all: no device text.
        if (!banner.contains(DeviceTextSeriesInitial()))
            return kNotConfigXml;
        PromptId(kModelUnsupportedId, PromptKind::Error, m_parent);
        return kUnsupportedModel;
    }
    CDeviceConfig* config = group->AddDeviceConfig(model);
    if (config->LoadTextExport(path) != 0) {
        group->RemoveDeviceConfig(config);
        return E_FAIL;
    }
    // No default address is given here, so the address stays as the load left it.
    ApplyGroupNameRules(group, config, false);
    if (made)
        *made = config;
    return 0;
}
