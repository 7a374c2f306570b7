// A model description file in the Model folder, as the program reads the folder at start, and
// a configuration of each model read from it, as adding a configuration makes one. The program
// folder here is a folder of the target's own holding the string table and the fuzzed file.

#include "FuzzSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    static const bool folder = [] {
        const QString program = fuzz::WorkFolder() + QStringLiteral("/program");
        QDir().mkpath(program + QStringLiteral("/Model"));
        QFile::copy(DefaultStringTablePath(), program + u'/' + QFileInfo(DefaultStringTablePath()).fileName());
        SetProgramFolder(program);
        return true;
    }();
    static CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    if (!folder || !group)
        std::abort();

    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fuzz::WriteWorkFile(QStringLiteral("program/Model/N7600-F16.ini"), bytes);
    const int count = LoadModelProfiles();
    for (int i = 0; i < count; ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (!profile)
            std::abort();
        (void)FindModelNameByProductId(profile->HWID);
        CDeviceConfig* config = group->AddDeviceConfig(profile->Name);
        if (config) {
            (void)config->MakeXML();
            group->RemoveDeviceConfig(config);
        }
    }
    FreeModelProfiles();
    return 0;
}
