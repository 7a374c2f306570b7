/*
 * Owns the process-wide device list and keeps it in step with the numbered folders on disk and
 * with the deployment page. A device's list index is also its folder number, so removing a device
 * renumbers those behind it at the next save. Removing and loading refresh the page after the list
 * has changed, so it rebuilds from the new state.
 */
#include "DeviceMgr.h"

#include "DeployPageLink.h"
#include "Folders.h"
#include "ResultCodes.h"
#include "XMLParser.h"

#include <QFileInfo>

#include <algorithm>

namespace {

std::unique_ptr<CDeviceMgr> g_instance;
// Bounds the reading loop even if a folder held an absurd number of devices.
constexpr int kMaxSavedDevices = 100000;

} // namespace

QString DeviceFolderPath(const QString& workFolder, int index)
{
    return workFolder + QStringLiteral("/OnlineDevice/Device%1").arg(index);
}

CDeviceMgr* CDeviceMgr::GetInstance()
{
    if (!g_instance)
        g_instance.reset(new CDeviceMgr());
    return g_instance.get();
}

void CDeviceMgr::ReleaseInstance()
{
    g_instance.reset();
}

CDeviceMgr::~CDeviceMgr()
{
    m_searchResults.clear();
    m_devices.clear();
}

// The returned pointer survives growth of the list, because the vector holds owning pointers and
// not the devices themselves. It dies with Remove, RemoveAll or LoadDatabase. The page is not
// refreshed here.
CDevice* CDeviceMgr::AddFromSearchEntry(const SearchResultEntry& entry)
{
    m_devices.push_back(std::make_unique<CDevice>(entry));
    return m_devices.back().get();
}

CDevice* CDeviceMgr::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_devices[static_cast<size_t>(index)].get();
}

int CDeviceMgr::Remove(CDevice* device)
{
    auto it = std::find_if(m_devices.begin(), m_devices.end(),
                           [device](const std::unique_ptr<CDevice>& held) { return held.get() == device; });
    // Null is refused before the erase. After a successful erase the caller's pointer is dangling.
    if (!device || it == m_devices.end())
        return E_FAIL;
    m_devices.erase(it);
    RefreshDeployPage();
    return 0;
}

int CDeviceMgr::RemoveAll()
{
    for (std::unique_ptr<CDevice>& device : m_devices)
        device.reset();
    m_devices.clear();
    RefreshDeployPage();
    return 0;
}

int CDeviceMgr::SaveDatabase(const QString& workFolder) const
{
    int result = 0;
    for (int i = 0; i < GetCount(); ++i) {
        const QString folder = DeviceFolderPath(workFolder, i);
        int status = MakeFolderPath(folder) ? m_devices[static_cast<size_t>(i)]->SaveDatabase(folder) : E_FAIL;
        // Only the first failure is kept, yet the remaining devices are still saved: statuses 0,
        // -3, E_FAIL return -3.
        if (result == 0)
            result = status;
    }
    return result;
}

int CDeviceMgr::LoadDatabase(const QString& workFolder)
{
    RemoveAll();
    // A parser keeps every document it loaded until it is released, and the XML layer holds 16
    // at most: one parser per file, so a project of any size loads whole.
    for (int i = 0; i < kMaxSavedDevices; ++i) {
        const QString path = DeviceFolderPath(workFolder, i) + QStringLiteral("/Device.cfg");
        // The first gap ends the loading: with Device0 and Device2 present, only Device0 is read.
        if (!QFileInfo(path).isFile())
            break;
        CXMLParser* parser = CXMLParser_New();
        if (!parser)
            break;
        CXMLNode* root = nullptr;
        if (parser->Load(path, &root) == 0 && root) {
            if (std::unique_ptr<CDevice> device = CDevice::FromDatabase(root))
                m_devices.push_back(std::move(device));
        }
        // Released only after FromDatabase has read the element, since root belongs to the
        // parser's document.
        CXMLParser_Release(parser);
    }
    RefreshDeployPage();
    return 0;
}

void CDeviceMgr::RefreshDeployPage() const
{
    if (IDeployPageHost* host = DeployPageHost())
        if (IMassDeployPage* page = host->GetMassDeployPage())
            page->RefreshOperationPage();
}
