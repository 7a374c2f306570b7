// A K3100 unit's device text the user imports: a configuration of a shipped K3100 model (the
// first input byte picks which) reads the rest as the file, and one that reads writes its own
// device text again.

#include "FuzzSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    static const std::vector<QString> models = [] {
        std::vector<QString> names;
        LoadModelProfiles();
        for (int i = 0; i < GetModelProfileCount(); ++i)
            if (GetModelProfile(i)->IsK3100Device && GetModelProfile(i)->BrainModel)
                names.push_back(GetModelProfile(i)->Name);
        return names;
    }();
    static CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    if (models.empty() || !group)
        std::abort();
    if (size == 0)
        return 0;

    const QString& model = models[data[0] % models.size()];
    const QString path = fuzz::WriteWorkFile(
        QStringLiteral("Device.txt"), QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1)));
    CDeviceConfig* config = group->AddDeviceConfig(model);
    if (!config)
        std::abort();
    if (config->LoadTextExport(path) == 0)
        (void)config->SaveXML(fuzz::WorkFolder() + QStringLiteral("/Saved.txt"));
    group->RemoveDeviceConfig(config);
    return 0;
}
