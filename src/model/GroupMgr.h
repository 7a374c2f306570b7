#pragma once
// The process-wide owner of the project's groups of configurations (only the first is used).
// Lives on the user-interface thread from the first GetInstance until ReleaseInstance.

#include "BaseObj.h"
#include "ProjectArchive.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfigGroup;

class CGroupMgr : public CBaseObj {
public:
    static CGroupMgr* GetInstance();
    // Deletes the manager and the whole tree; nothing happens when there is none.
    static void ReleaseInstance();

    CDeviceConfigGroup* AddGroup(const QString& name);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CDeviceConfigGroup* GetGroup(int index) const;
    void RemoveAllConfigs();

    // Writes every configuration as base/Group<g>/Config<i>/Config<i>.cfg (".txt" for a K3100
    // main unit), each behind the container header. Every configuration is tried; E_FAIL when
    // any could not be written, so a save never packs a missing or partial one as success.
    int32_t ExportConfigFiles(const QString& base);

    // The project archive's configuration members, by group and position: each writes the plain
    // XML or K3100 device text of its configuration (the archive adds the header). A writer
    // holds its configuration's pointer, so the tree must outlive the save that uses it.
    std::vector<std::vector<CProjectArchive::ConfigMember>> ConfigMembers();

    ~CGroupMgr() override;

private:
    CGroupMgr();

    std::vector<std::unique_ptr<CDeviceConfigGroup>> m_groups;
};
