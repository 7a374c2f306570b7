/*
 * Owns the configurations of one group and answers questions across them: which one has a GUID,
 * whether a server name is taken, which name or address to propose. Names and addresses are not
 * kept here but read from the configurations on every call, so an answer holds only until a
 * setting changes. Both name checks run through one helper that skips the configuration being
 * asked about.
 */
#include "DeviceConfigGroup.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "properties/DeviceNetworkSettingProperty.h"

namespace {

constexpr int kNameUsedId = 3173;
constexpr int kNewServerNameId = 5122;

// A server name proposal is stored as the device's name, so its pattern is data, not a text of
// the string table.
QString ServerNameCandidate(int number)
{
    // The width of 2 is a minimum: 3 gives "Server 03", 120 gives "Server 120".
    return QStringLiteral("Server %1").arg(number, 2, 10, QLatin1Char('0'));
}

} // namespace

CDeviceConfigGroup::CDeviceConfigGroup(const QString& name) : CBaseObj(kObjGroup), m_name(name) {}

CDeviceConfigGroup::~CDeviceConfigGroup()
{
    RemoveAll();
}

CDeviceConfig* CDeviceConfigGroup::AddDeviceConfig(const QString& modelKey)
{
    // The returned pointer is borrowed and stays valid while the vector grows, until the
    // configuration is removed.
    m_configs.push_back(std::make_unique<CDeviceConfig>(modelKey, this));
    return m_configs.back().get();
}

int32_t CDeviceConfigGroup::RemoveDeviceConfig(CDeviceConfig* config)
{
    for (auto it = m_configs.begin(); it != m_configs.end(); ++it) {
        if (it->get() == config) {
            m_configs.erase(it);
            return S_OK;
        }
    }
    return E_FAIL;
}

int CDeviceConfigGroup::RemoveAll()
{
    // Destroys front to back, an order clear() does not promise.
    while (!m_configs.empty())
        m_configs.erase(m_configs.begin());
    return 0;
}

CDeviceConfig* CDeviceConfigGroup::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_configs[static_cast<size_t>(index)].get();
}

bool CDeviceConfigGroup::IsNameTakenByOther(const CDeviceConfig* config, const QString& name) const
{
    for (const auto& other : m_configs) {
        if (other.get() != config && other->GetServerName() == name)
            return true;
    }
    return false;
}

QString CDeviceConfigGroup::MakeUniqueServerName(CDeviceConfig* config)
{
    QString candidate = ServerNameCandidate(0);
    if (config) {
        const QString own = config->GetServerName();
        if (!own.isEmpty())
            candidate = own;
    }
    if (!IsNameTakenByOther(config, candidate))
        return candidate;
    // One number more than there are configurations is tried, so a free one is always met: with
    // three configurations, 00 to 03 cannot all be taken. The return after the loop is therefore
    // never the one used.
    for (int m = 0; m <= GetCount(); ++m) {
        candidate = ServerNameCandidate(m);
        if (!IsNameTakenByOther(config, candidate)) {
            Prompt(kNewServerNameId, FormatText(LoadStr(kNewServerNameId), {candidate}));
            return candidate;
        }
    }
    return candidate;
}

QString CDeviceConfigGroup::MakeUniqueServerName(CDeviceConfig* config, const QString&)
{
    return MakeUniqueServerName(config);
}

QString CDeviceConfigGroup::GetDefaultIPAddress(CDeviceConfig* config) const
{
    QString address = QStringLiteral("192.168.%1.%2").arg(125).arg(1);
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    // Without a configuration, a slot 0 or a network property, the answer stays 192.168.125.1.
    if (main) {
        if (auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(main->GetPropertyByType(kPropNetwork)))
            address = network->GetIpAddress();
    }
    return address;
}

CDeviceConfig* CDeviceConfigGroup::FindByGUID(const ConfigGuid& guid) const
{
    for (const auto& config : m_configs) {
        if (config->GetGUID() == guid)
            return config.get();
    }
    return nullptr;
}

bool CDeviceConfigGroup::IsServerNameUsed(CDeviceConfig* config, const QString& name) const
{
    if (!IsNameTakenByOther(config, name))
        return false;
    Prompt(kNameUsedId, FormatText(LoadStr(kNameUsedId), {name}));
    return true;
}
