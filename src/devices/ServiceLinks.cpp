// The links the device subsystem keeps to the configuration model and the deployment page.
#include "ConfigLink.h"
#include "DeployPageLink.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "SearchResultEntry.h"

#include <atomic>

namespace {

// Both links are null until set and are not owned here. Being atomic, they can be set on one
// thread and read on another without a lock, but the caller keeps the object itself alive.
std::atomic<IConfigDirectory*> g_directory{nullptr};
std::atomic<IDeployPageHost*> g_deployHost{nullptr};

} // namespace

void SetConfigDirectory(IConfigDirectory* directory)
{
    g_directory = directory;
}

IConfigDirectory* ConfigDirectory()
{
    return g_directory;
}

void SetDeployPageHost(IDeployPageHost* host)
{
    g_deployHost = host;
}

IDeployPageHost* DeployPageHost()
{
    return g_deployHost;
}

QString ModelDisplayName(uint16_t productId)
{
    // The lookup goes from product id to model name, from there to the model's ini file, and takes
    // the displayed text from that file. The first step that fails ends it with an empty text.
    const QString model = FindModelNameByProductId(QString::asprintf("0x%x", productId));
    if (model.isEmpty())
        return QString();
    QString path;
    if (GetModelIniPath(model, path) != 0)
        return QString();
    return IniReadString(QStringLiteral("General"), QStringLiteral("Model"), QString(), path);
}
