#pragma once
// A group of device configurations; a configuration's number in the project is its position.

#include "BaseObj.h"
#include "ConfigGuid.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceConfig;

class CDeviceConfigGroup : public CBaseObj {
public:
    explicit CDeviceConfigGroup(const QString& name);
    ~CDeviceConfigGroup() override;

    QString GetName() const { return m_name; }

    CDeviceConfig* AddDeviceConfig(const QString& modelKey);
    // 0, or E_FAIL (nothing changed) when the configuration is not in the group.
    int32_t RemoveDeviceConfig(CDeviceConfig* config);
    int RemoveAll();
    int GetCount() const { return static_cast<int>(m_configs.size()); }
    CDeviceConfig* GetAt(int index) const;

    // The configuration's server name, or when another configuration has it already the first
    // free "Server %02d", announced with message 5122.
    QString MakeUniqueServerName(CDeviceConfig* config);
    QString MakeUniqueServerName(CDeviceConfig* config, const QString& ignoredProposal);
    QString GetDefaultIPAddress(CDeviceConfig* config) const;
    CDeviceConfig* FindByGUID(const ConfigGuid& guid) const;
    // True (after message 3173) when another configuration has exactly that server name.
    bool IsServerNameUsed(CDeviceConfig* config, const QString& name) const;

private:
    bool IsNameTakenByOther(const CDeviceConfig* config, const QString& name) const;

    QString m_name;
    std::vector<std::unique_ptr<CDeviceConfig>> m_configs;
};
