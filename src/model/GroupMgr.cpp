/*
 * Owns a tree of groups and their configurations through one instance made on first use, and turns
 * that tree into files in two ways. ExportConfigFiles writes the files itself under a base folder,
 * while ConfigMembers returns writers to be run later. Both walk the tree by index and let slot 0
 * decide between device text and XML, so a configuration gets the same kind on either path.
 */
#include "GroupMgr.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "CfgFile.h"
#include "Folders.h"
#include "ResultCodes.h"

namespace {

CGroupMgr* g_instance = nullptr;

// A configuration without a slot 0 counts as XML.
bool IsDeviceTextConfig(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* main = config->GetSlot(0);
    return main && main->IsK3100Model();
}

} // namespace

CGroupMgr::CGroupMgr() : CBaseObj(kObjGroupMgr) {}

CGroupMgr::~CGroupMgr()
{
    // Erasing from the front destroys the groups in the order they were added, which the vector's
    // own destructor does not promise.
    while (!m_groups.empty())
        m_groups.erase(m_groups.begin());
}

CGroupMgr* CGroupMgr::GetInstance()
{
    if (!g_instance)
        g_instance = new CGroupMgr();
    return g_instance;
}

void CGroupMgr::ReleaseInstance()
{
    CGroupMgr* instance = g_instance;
    // Cleared before the delete, so that a GetInstance call during destruction would not return
    // the dying object.
    g_instance = nullptr;
    delete instance;
}

CDeviceConfigGroup* CGroupMgr::AddGroup(const QString& name)
{
    m_groups.push_back(std::make_unique<CDeviceConfigGroup>(name));
    return m_groups.back().get();
}

CDeviceConfigGroup* CGroupMgr::GetGroup(int index) const
{
    if (index < 0 || index >= GetGroupCount())
        return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

void CGroupMgr::RemoveAllConfigs()
{
    for (const auto& group : m_groups)
        group->RemoveAll();
}

int32_t CGroupMgr::ExportConfigFiles(const QString& base)
{
    int32_t result = S_OK;
    for (int g = 0; g < GetGroupCount(); ++g) {
        CDeviceConfigGroup* group = GetGroup(g);
        for (int i = 0; i < group->GetCount(); ++i) {
            CDeviceConfig* config = group->GetAt(i);
            const auto kind = IsDeviceTextConfig(config) ? ConfigMemberKind::DeviceText : ConfigMemberKind::Xml;
            const QString path = CProjectArchive::ConfigMemberPath(base, g, i, kind);
            const QString folder = path.left(path.lastIndexOf(u'/'));
            // The steps build on each other: the folder must exist before the save, and the file
            // before its header. The first failing step skips the rest for this configuration, and
            // the loop goes on.
            if (!MakeFolderPath(folder) || config->SaveXML(path) != S_OK || !WriteCfgFileHeader(path))
                result = E_FAIL;
        }
    }
    return result;
}

std::vector<std::vector<CProjectArchive::ConfigMember>> CGroupMgr::ConfigMembers()
{
    std::vector<std::vector<CProjectArchive::ConfigMember>> groups;
    for (int g = 0; g < GetGroupCount(); ++g) {
        CDeviceConfigGroup* group = GetGroup(g);
        std::vector<CProjectArchive::ConfigMember> members;
        for (int i = 0; i < group->GetCount(); ++i) {
            CDeviceConfig* config = group->GetAt(i);
            CProjectArchive::ConfigMember member;
            member.kind = IsDeviceTextConfig(config) ? ConfigMemberKind::DeviceText : ConfigMemberKind::Xml;
            // The pointer is captured by value because the loop variable is gone by the time the
            // writer runs.
            member.write = [config](const QString& path) { return config->SaveXML(path) == S_OK; };
            members.push_back(std::move(member));
        }
        groups.push_back(std::move(members));
    }
    return groups;
}
