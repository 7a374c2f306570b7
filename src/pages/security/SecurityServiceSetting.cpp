/*
 * Lists the device's services with a tick each and keeps two copies of every switch in step: the
 * one in the service record and the one in the setting that owns the service. The table in
 * Switches ties a service id to a read and a write function for the owner's copy. LoadPage reads
 * the owner's value into the record before showing the row, and OnTicked writes the new tick to
 * both. The table holds functions and no device data, so the configuration is handed in on every
 * call.
 */
#include "SecurityServiceSetting.h"

#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "HeadProperties.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "properties/DataLogFtpAccount.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/SNMPAgentPropertyBase.h"
#include "properties/ServiceSetting.h"
#include "properties/VOPCServerEntry.h"

#include <QLabel>

#include <optional>

namespace {

constexpr int kCheckHeadingId = 3022;
const QString kNote = QStringLiteral("Note: If all services are disabled, this device will no longer be accessible, and you "
                                     "will need to load the factory default configuration to access the device.");

using Network = CDeviceNetworkSettingProperty;

// dynamic_cast gives null both for a null property and for one of another class, so callers need a
// single test. The pointer is not const even though the configuration is, which lets the write
// functions below change the property.
template <typename Kind>
Kind* HeadKind(const CDeviceConfig* config, int type)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    return head ? dynamic_cast<Kind*>(head->GetPropertyByType(type)) : nullptr;
}

// The SNMP agent's switch; a head with only the v1/v2c agent keeps it there.
CSNMPAgentPropertyBase* SnmpAgent(const CDeviceConfig* config)
{
    // The order counts: with both agents present, this one is read and written, and the v1/v2c
    // agent is left alone.
    if (auto* agent = HeadKind<CSNMPAgentPropertyBase>(config, kPropSNMP))
        return agent;
    return HeadKind<CSNMPAgentPropertyBase>(config, kPropSNMPV1V2C);
}

// Where one service's switch lives: read gives nothing when the head lacks the owning setting.
struct ServiceSwitch {
    // Matched exactly against the service record's id in SwitchOf.
    const char* id;
    // An empty result differs from 0: empty leaves the record's own state standing, while 0
    // overwrites it with off.
    std::function<std::optional<int>(const CDeviceConfig*)> read;
    // Does nothing when the head lacks the owning setting.
    std::function<void(const CDeviceConfig*, int)> write;
};

// Builds the pair from a getter and a setter of the network settings. The lambdas keep just the
// member pointers and look the settings up at each call, so one entry works for whichever
// configuration it is given.
ServiceSwitch NetworkSwitch(const char* id, int (Network::*get)() const, int (Network::*set)(int))
{
    return {id,
            [get](const CDeviceConfig* config) -> std::optional<int> {
                if (const Network* network = NetworkOf(config))
                    return (network->*get)();
                return std::nullopt;
            },
            [set](const CDeviceConfig* config, int on) {
                if (Network* network = NetworkOf(config))
                    (network->*set)(on);
            }};
}

// For owners that keep the switch as a plain int rather than behind a getter and setter: field
// returns a reference, so the same function serves reading and writing. Owner has to be named at
// the call, as it cannot be deduced from a lambda passed for a std::function.
template <typename Owner>
ServiceSwitch OwnedSwitch(const char* id, std::function<Owner*(const CDeviceConfig*)> owner,
                          std::function<int&(Owner&)> field)
{
    return {id,
            [owner, field](const CDeviceConfig* config) -> std::optional<int> {
                if (Owner* o = owner(config))
                    return field(*o);
                return std::nullopt;
            },
            [owner, field](const CDeviceConfig* config, int on) {
                if (Owner* o = owner(config))
                    field(*o) = on;
            }};
}

// Built on the first call and kept for the program's life, so the pointers SwitchOf hands out into
// it stay valid.
const std::vector<ServiceSwitch>& Switches()
{
    static const std::vector<ServiceSwitch> switches = {
        NetworkSwitch("U00", &Network::GetEnableWebAccess, &Network::SetEnableWebAccess),
        NetworkSwitch("U01", &Network::GetEnCGISvr, &Network::SetEnCGISvr),
        NetworkSwitch("U02", &Network::GetEnRestAPI, &Network::SetEnRestAPI),
        NetworkSwitch("U03", &Network::GetEnableHTTPS, &Network::SetEnableHTTPS),
        {"U04",
         [](const CDeviceConfig* config) -> std::optional<int> {
             if (const CSNMPAgentPropertyBase* agent = SnmpAgent(config))
                 return agent->GetModuleEnable();
             return std::nullopt;
         },
         [](const CDeviceConfig* config, int on) {
             if (CSNMPAgentPropertyBase* agent = SnmpAgent(config))
                 agent->SetModuleEnable(on);
         }},
        {"U05",
         [](const CDeviceConfig* config) -> std::optional<int> {
             if (const auto* modbus = HeadKind<CDeviceModbusSettingProperty>(config, kPropModbus))
                 return modbus->GetModuleEnable();
             return std::nullopt;
         },
         [](const CDeviceConfig* config, int on) {
             if (auto* modbus = HeadKind<CDeviceModbusSettingProperty>(config, kPropModbus))
                 modbus->SetModuleEnable(on);
         }},
        NetworkSwitch("U06", &Network::GetEnATSearch, &Network::SetEnATSearch),
        NetworkSwitch("U07", &Network::GetEnPlexaro, &Network::SetEnPlexaro),
        OwnedSwitch<CDeviceVOPCProperty>(
            "U08", [](const CDeviceConfig* config) { return HeadKind<CDeviceVOPCProperty>(config, kPropVOPC); },
            [](CDeviceVOPCProperty& vopc) -> int& { return vopc.GetModuleSetting()->ModuleEnable; }),
        {"U09",
         [](const CDeviceConfig* config) -> std::optional<int> {
             if (const CTFproperty* rules = FindHeadRuleProperty(config))
                 return rules->GetModuleEnable();
             return std::nullopt;
         },
         [](const CDeviceConfig* config, int on) {
             if (CTFproperty* rules = FindHeadRuleProperty(config))
                 rules->SetModuleEnable(on);
         }},
        // The device's FTP server switch is kept in the first FTP account record.
        OwnedSwitch<CDataLogFtpAccount>(
            "U10",
            [](const CDeviceConfig* config) -> CDataLogFtpAccount* {
                auto* logging = HeadKind<CDeviceDataLoggingProperty>(config, kPropDataLogging);
                // The count is tested before record 0 is taken; with no accounts the service reads
                // as having no owner, and the row shows the record's own state.
                return logging && logging->GetFtpAccountCount() > 0 ? logging->GetFtpAccount(0) : nullptr;
            },
            [](CDataLogFtpAccount& account) -> int& { return account.Enable; }),
        NetworkSwitch("U11", &Network::GetEnP2P, &Network::SetEnP2P),
    };
    return switches;
}

// Null for an id not in the table; such a service is then switched through its record alone.
const ServiceSwitch* SwitchOf(const QString& id)
{
    for (const ServiceSwitch& entry : Switches())
        if (id == QLatin1String(entry.id))
            return &entry;
    return nullptr;
}

// The "Port" cell: two services show the port their own settings give.
QString PortText(const CDeviceConfig* config, const CServiceSetting& record)
{
    // Both special cases fall through to the record's own port when their setting is absent, or
    // when the U08 setting has no server. A first server on port 9000 gives "9500/9000".
    if (record.GetId() == QLatin1String("U08")) {
        const auto* vopc = HeadKind<CDeviceVOPCProperty>(config, kPropVOPC);
        if (const CVOPCServerEntry* server = vopc && vopc->GetServerCount() > 0 ? vopc->GetServer(0) : nullptr)
            return QString::asprintf("9500/%d", server->Port);
    } else if (record.GetId() == QLatin1String("U11")) {
        if (const auto* p2p = HeadKind<CDeviceP2PPropertyEx>(config, kPropP2P))
            return QString::asprintf("%d", p2p->GetPort());
    }
    return record.GetPort();
}

} // namespace

CSecurityServiceSetting::CSecurityServiceSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

bool CSecurityServiceSetting::BuildPage()
{
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("ServiceList"));
    m_list->setGeometry(25, 20, 420, 300);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES
                             | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_DOUBLEBUFFER);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->InsertColumn(kCheckColumn, LoadStr(kCheckHeadingId), CListCtrl::LVCFMT_LEFT, 25);
    m_list->InsertColumn(kNumberColumn, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 40);
    m_list->InsertColumn(kServiceColumn, QStringLiteral("Service"), CListCtrl::LVCFMT_LEFT, 150);
    m_list->InsertColumn(kProtocolColumn, QStringLiteral("TCP/UDP"), CListCtrl::LVCFMT_LEFT, 100);
    m_list->InsertColumn(kPortColumn, QStringLiteral("Port"), CListCtrl::LVCFMT_LEFT, 100);
    m_list->Init();
    // Left blank here; LoadPage gives it its text when there are services to list.
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("ServiceNote"));
    m_note->setWordWrap(true);
    m_note->setGeometry(25, 330, 420, 60);
    // The ticks LoadPage sets must not come back as the user's, so nothing is passed on while
    // m_loading is set.
    connect(m_list, &CListCtrl::ItemChanged, this, [this](int row, int column, unsigned changed) {
        if (!m_loading && column == kCheckColumn && (changed & CListCtrl::LVIF_STATE))
            OnTicked(row);
    });
    return true;
}

void CSecurityServiceSetting::LoadPage()
{
    m_loading = true;
    m_list->DeleteAllItems();
    m_note->clear();
    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    if (head && info && !head->IsK3100Model()) {
        const QColor white(Qt::white);
        const QColor grey(150, 150, 150);
        const std::vector<CServiceSetting*> records = info->GetServiceList();
        for (size_t i = 0; i < records.size(); ++i) {
            CServiceSetting& record = *records[i];
            // The owner's value wins over the record's: a record holding 1 whose owner reads 0 is
            // changed to 0 and its row shown unticked. This changes the record just by opening the
            // page.
            if (const ServiceSwitch* owner = SwitchOf(record.GetId()))
                if (const std::optional<int> on = owner->read(DeviceConfig()))
                    record.SetState(*on);
            // Rows follow the order of the service list from 0, which is what lets RecordAt use
            // the row number as an index.
            const int row = m_list->AppendItem(QString(), quintptr(i));
            // Any value other than 0 shows as ticked, whereas OnTicked stores just 0 or 1.
            m_list->SetCheck(row, record.GetState() != 0);
            m_list->SetItemText(row, kNumberColumn, QString::asprintf("%d", row));
            m_list->SetItemText(row, kServiceColumn, record.GetName());
            m_list->SetItemText(row, kProtocolColumn, record.GetProtocol());
            m_list->SetItemText(row, kPortColumn, PortText(DeviceConfig(), record));
            // Starts after the tick column, the one column the user can change.
            for (int column = kNumberColumn; column <= kPortColumn; ++column)
                m_list->SetCellColors(row, column, white, grey);
        }
        m_note->setText(kNote);
    }
    m_loading = false;
}

// Fetches the list again on each call instead of keeping records from LoadPage; a negative row or
// one past the end gives null.
CServiceSetting* CSecurityServiceSetting::RecordAt(int row) const
{
    const CDeviceGeneralInfoProperty* info = GeneralInfoOf(DeviceConfig());
    if (!info || row < 0)
        return nullptr;
    const std::vector<CServiceSetting*> records = info->GetServiceList();
    return row < static_cast<int>(records.size()) ? records[static_cast<size_t>(row)] : nullptr;
}

// Both copies have to be written: with the record alone changed, the next LoadPage would read the
// owner's old value back over it and undo the tick.
void CSecurityServiceSetting::OnTicked(int row)
{
    CServiceSetting* record = RecordAt(row);
    if (!record)
        return;
    const int on = m_list->GetCheck(row) ? 1 : 0;
    record->SetState(on);
    if (const ServiceSwitch* owner = SwitchOf(record->GetId()))
        owner->write(DeviceConfig(), on);
}
