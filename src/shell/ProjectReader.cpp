/*
 * Drives the project archive, which unpacks the project and passes each configuration member's
 * path to a callback that makes a configuration of it. Only when that is done does the second pass
 * over the same work folder hand out the service parts, and the device database comes last. The
 * open status decides whether these later steps run, and the caller gets it back.
 */
#include "ProjectReader.h"

#include "ConfigCommands.h"
#include "ConfigFileReader.h"
#include "ConfigXmlDocument.h"
#include "PaneLogSink.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "ProgramSettings.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <QFileInfo>

namespace {

// The log line for a project member that is no configuration.
constexpr int kDamagedConfigId = 700;

} // namespace

CProjectArchive::OpenStatus CProjectReader::Read(CConfigCommands& commands)
{
    CPaneLogSink log;
    CProjectArchive archive(&log);
    const CProjectArchive::OpenResult opened = archive.Open(
        GetProjectPath(),
        [&](int, const QString& path, ConfigMemberKind kind) {
            const int result = kind == ConfigMemberKind::Xml ? commands.CreateDeviceConfigByXMLFile(path, 1)
                                                             : commands.CreateDeviceConfigByTextFile(path);
            // A member that is no configuration at all is as lost as a damaged one.
            if (result == CConfigFileReader::kNotConfigXml)
                log.AddLog(LoadStr(kDamagedConfigId));
        },
        {});
    switch (opened.status) {
    case CProjectArchive::OpenStatus::Opened:
    case CProjectArchive::OpenStatus::NoProjectFile: {
        const QString workFolder = GetTempFolderPath();
        ReloadServiceConfigs(workFolder);
        CDeviceMgr::GetInstance()->LoadDatabase(workFolder);
        break;
    }
    case CProjectArchive::OpenStatus::UnpackFailed:
        SetProjectPath(QString());
        break;
    case CProjectArchive::OpenStatus::WorkFolderLocked:
        break;
    }
    return opened.status;
}

void CProjectReader::ReloadServiceConfigs(const QString& workFolder)
{
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    if (!group || workFolder.isEmpty())
        return;
    // Members count up from 0 and the first missing number ends the pass: with 0, 1 and 3 present,
    // 3 is not read.
    for (int n = 0;; ++n) {
        const QString path = CProjectArchive::ConfigMemberPath(workFolder, 0, n, ConfigMemberKind::Xml);
        if (!QFileInfo(path).isFile())
            break;
        const CConfigXmlDocument document(path);
        CXMLNodeAttr* guidText = document.Root() ? document.Root()->FindAttr(QStringLiteral("GUID")) : nullptr;
        ConfigGuid guid{};
        // A file without a readable GUID is passed over, and the count goes on.
        if (!guidText || !ConfigGuidFromText(guidText->GetValue(), guid))
            continue;
        // The GUID finds the configuration, so n need not be its place in the group.
        if (CDeviceConfig* config = group->FindByGUID(guid))
            config->LoadServiceConfiguration(document.Root());
    }
}
