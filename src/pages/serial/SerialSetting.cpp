/*
 * Shows one port record of the main unit and writes each choice back into it. BuildPage makes the
 * controls and mode pages once, while LoadPage looks the record up again, fills the lists and
 * sends the stored mode through OnModeChosen. That method is the gate for mode changes: it refuses
 * a second gateway, has leftover tags removed after a confirmation, and only then stores the mode.
 * ShowModePage works from the stored mode and not from the list, so storing has to come before
 * showing. The mode pages share the record by pointer.
 */
#include "SerialSetting.h"

#include "ConfirmDependentChange.h"
#include "FieldBinder.h"
#include "SerialGatewayPage.h"
#include "SerialTagPage.h"
#include "SerialTagRuns.h"
#include "SerialTunnelPage.h"
#include "SerialTunnelServerPage.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

#include <array>
#include <functional>
#include <vector>

namespace {

struct Entry {
    const char* text;
    int value;
};

// The member pointers let one loop in BuildPage serve all the line lists, each reading and writing
// its own field of the record.
struct LineSetting {
    const char* label;
    std::vector<Entry> entries;
    int (CSerialPortSetting::*get)() const;
    void (CSerialPortSetting::*set)(int);
};

// The order must follow the LineList enum, which indexes both this table and m_lineLists. The
// table is static, so pointers to its elements stay valid for the bindings that keep them.
const std::array<LineSetting, CSerialSetting::kLineListCount>& LineSettings()
{
    static const std::array<LineSetting, CSerialSetting::kLineListCount> settings = {{
        {"Mode",
         {{"RS-232", 0}, {"RS-422", 1}, {"RS-485/2Wire", 2}, {"RS-485/4Wire", 3}},
         &CSerialPortSetting::GetSerialMode,
         &CSerialPortSetting::SetSerialMode},
        {"Baudrate",
         {{"300", 300},
          {"1200", 1200},
          {"1800", 1800},
          {"2400", 2400},
          {"4800", 4800},
          {"7200", 7200},
          {"9600", 9600},
          {"19200", 19200},
          {"38400", 38400},
          {"57600", 57600},
          {"115200", 115200}},
         &CSerialPortSetting::GetBaudRate,
         &CSerialPortSetting::SetBaudRate},
        {"Stop Bits", {{"1", 1}, {"2", 2}}, &CSerialPortSetting::GetStopBits, &CSerialPortSetting::SetStopBits},
        {"Flow Control",
         {{"None", 0}, {"RTS/CTS", 1}, {"XON/XOFF", 2}},
         &CSerialPortSetting::GetFlowControl,
         &CSerialPortSetting::SetFlowControl},
        {"Data Bits", {{"5", 5}, {"6", 6}, {"7", 7}, {"8", 8}}, &CSerialPortSetting::GetDataBits,
         &CSerialPortSetting::SetDataBits},
        {"Parity", {{"Even", 0}, {"Odd", 1}, {"None", 2}}, &CSerialPortSetting::GetParity, &CSerialPortSetting::SetParity},
    }};
    return settings;
}

const std::array<Entry, 5> kModes = {{{"Disable", kSerialDisabled},
                                      {"Transparent Serial Tunnel (TCP Client)", kSerialTunnelClient},
                                      {"Transparent Serial Tunnel (TCP Server)", kSerialTunnelServer},
                                      {"Modbus TCP Gateway", kSerialModbusGateway},
                                      {"Modbus Serial Tag", kSerialModbusTags}}};

// Where every mode page lies inside the "Operation Mode" group, in page pixels.
const QRect kModePageRect(20, 190, 560, 400);

} // namespace

CSerialSetting::CSerialSetting()
    : CConfigPage(nullptr, nullptr)
    , m_tunnel(new CSerialTunnelPage(this))
    , m_tunnelServer(new CSerialTunnelServerPage(this))
    , m_gateway(new CSerialGatewayPage(this))
    , m_tags(new CSerialTagPage(this))
{
    // Qt shows child widgets together with their parent unless they were hidden explicitly, so
    // without this the mode pages would appear on top of each other.
    for (QWidget* page : std::initializer_list<QWidget*>{m_tunnel, m_tunnelServer, m_gateway, m_tags})
        page->hide();
}

CSerialSetting::~CSerialSetting() = default;

bool CSerialSetting::BuildPage()
{
    auto* lines = new QGroupBox(QStringLiteral("Serial Port Settings"), this);
    lines->setGeometry(10, 10, 580, 130);
    auto* grid = new QGridLayout(lines);
    for (int i = 0; i < kLineListCount; ++i) {
        // Held by pointer: the lambdas outlive this loop's reference.
        const LineSetting* setting = &LineSettings()[size_t(i)];
        auto* list = new QComboBox(lines);
        m_lineLists[i] = list;
        // Three label and list pairs fill a grid row: i = 4 gives row 1, with the label in column
        // 2 and the list in column 3.
        grid->addWidget(new QLabel(QString::fromLatin1(setting->label), lines), i / 3, (i % 3) * 2);
        grid->addWidget(list, i / 3, (i % 3) * 2 + 1);
        // A stored value that the table lacks, such as a baud rate of 14400, makes findData return
        // -1. The setter ignores a negative index, so such a value stays in the record until the
        // user picks a listed one.
        BindComboOnChoice(
            list,
            [this, list, setting] {
                CSerialPortSetting* port = Port();
                return port ? list->findData((port->*setting->get)()) : -1;
            },
            [this, list, setting](int index) {
                if (CSerialPortSetting* port = Port(); port && index >= 0)
                    (port->*setting->set)(list->itemData(index).toInt());
                return true;
            });
    }

    m_modeGroup = new QGroupBox(QStringLiteral("Operation Mode"), this);
    // The bottom edge of the page rectangle is 190 + 400 - 1 = 589, so the group is 589 + 10 - 150
    // = 449 pixels high and ends just below the mode pages.
    m_modeGroup->setGeometry(10, 150, 580, kModePageRect.bottom() + 10 - 150);
    // The mode pages are siblings of this group and were made before it, so the group would cover
    // them if it were not moved to the back.
    m_modeGroup->lower();
    auto* modeLabel = new QLabel(QStringLiteral("Mode"), this);
    modeLabel->setGeometry(20, 167, 60, 20);
    m_modeList = new QComboBox(this);
    m_modeList->setObjectName(QStringLiteral("OperationMode"));
    m_modeList->setGeometry(80, 165, 300, 22);
    // The activated signal comes from user choices only. Setting the index in code, as LoadPage
    // and ShowStoredMode do, doesn't start the mode checks.
    connect(m_modeList, &QComboBox::activated, this,
            [this](int index) { OnModeChosen(m_modeList->itemData(index).toInt()); });

    const std::pair<CSerialModePage*, int> pages[] = {{m_tunnel, CSerialTunnelPage::kTemplateId},
                                                      {m_tunnelServer, CSerialTunnelServerPage::kTemplateId},
                                                      {m_gateway, CSerialGatewayPage::kTemplateId},
                                                      {m_tags, CSerialTagPage::kTemplateId}};
    for (const auto& [page, templateId] : pages) {
        if (!page->Create(templateId, this))
            return false;
        page->setGeometry(kModePageRect);
        page->hide();
    }
    return true;
}

void CSerialSetting::SetDeviceConfig(CDeviceConfig* config, int portIndex)
{
    // LoadPage reads the index to pick the port, so it is stored before the base class gets the
    // configuration.
    m_portIndex = portIndex;
    CConfigPage::SetDeviceConfig(config);
}

void CSerialSetting::SetLogSink(ILogSink* log)
{
    m_log = log;
    m_tags->SetLogSink(log);
}

void CSerialSetting::LoadPage()
{
    // The serial property is looked up in slot 0. If the slot, the property or a valid port index
    // is missing, m_port ends up null and the page stays empty.
    const CDeviceConfigSlot* head = DeviceConfig()->GetSlot(0);
    m_serial = head ? dynamic_cast<CDeviceSerialSettingProperty*>(head->GetPropertyByType(kPropSerial)) : nullptr;
    m_port = m_serial && (m_portIndex == 0 || m_portIndex == 1) ? m_serial->GetPort(m_portIndex) : nullptr;
    // Clearing comes before the null check, so entries of an earlier port don't remain when there
    // is no record to show.
    for (QComboBox* list : m_lineLists)
        list->clear();
    m_modeList->clear();
    if (!m_port) {
        ShowModePage();
        return;
    }
    for (int i = 0; i < kLineListCount; ++i) {
        for (const Entry& entry : LineSettings()[size_t(i)].entries)
            m_lineLists[i]->addItem(QString::fromLatin1(entry.text), entry.value);
    }
    for (const Entry& entry : kModes)
        m_modeList->addItem(QString::fromLatin1(entry.text), entry.value);
    // The bindings find their entry by value, so the lists must be filled before this reload.
    ReloadBoundFields(this);
    m_modeList->setCurrentIndex(m_modeList->findData(m_port->GetFunction()));
    // The stored mode passes the same checks as a chosen one. A loaded port that holds tags but is
    // in another mode therefore asks at once whether the tags may go.
    OnModeChosen(m_port->GetFunction());
}

void CSerialSetting::OnModeChosen(int mode)
{
    if (!m_port)
        return;
    int gateway = -1;
    // The port's own index is let through, so choosing the gateway mode again on the port that
    // already has it is accepted.
    if (mode == kSerialModbusGateway && m_serial->FindGatewayPort(gateway) && gateway != m_portIndex) {
        ShowStoredMode();
        Prompt(0, kOneGatewayText, PromptKind::Ok, this);
        return;
    }
    // The confirmation is reached only when there are tags to lose. Once it returns true the tags
    // are already removed, before the new mode is stored.
    if (mode != kSerialModbusTags && m_port->GetTagList().GetCount() > 0 && !RemoveTagsConfirmed()) {
        ShowStoredMode();
        return;
    }
    m_port->SetFunction(mode);
    ShowModePage();
}

bool CSerialSetting::RemoveTagsConfirmed()
{
    CDeviceConfig& config = *DeviceConfig();
    CSerialPortSetting& port = *m_port;
    // The first callback, which passes 1, gathers the lines about what depends on the tags from
    // index 0 up to the full count. The second does the removal.
    const DependentChange removal{
        [&config, &port](QStringList& lines) {
            BroadcastSerialTagsRemoved(config, 1, port.GetPortIndex(), 0, port.GetTagList().GetCount(), lines);
        },
        [&config, &port](QStringList& lines) { RemoveAllSerialTags(config, port, lines); },
        LoadStr(kDeleteSerialTagCaptionId), LoadStr(kDeleteSerialTagTitleId)};
    return ConfirmDependentChanges({removal}, m_log);
}

void CSerialSetting::ShowStoredMode()
{
    // Only shown again, not handled again: a stored mode the checks would refuse (two gateways
    // in a loaded file) must not ask once more for every answer.
    m_modeList->setCurrentIndex(m_modeList->findData(m_port->GetFunction()));
    ShowModePage();
}

void CSerialSetting::ShowModePage()
{
    // Without a record the mode counts as disabled, so the switch below shows no page.
    const int mode = m_port ? m_port->GetFunction() : kSerialDisabled;
    // Hiding comes before Fill because a visible page would treat the values being written into
    // its edits as user input.
    for (QWidget* page : std::initializer_list<QWidget*>{m_tunnel, m_tunnelServer, m_gateway, m_tags})
        page->hide();
    switch (mode) {
    case kSerialTunnelClient:
        m_tunnel->Fill(m_port);
        m_tunnel->show();
        break;
    case kSerialTunnelServer:
        m_tunnelServer->Fill(m_port);
        m_tunnelServer->show();
        break;
    case kSerialModbusGateway:
        m_gateway->Fill(m_port);
        m_gateway->show();
        break;
    case kSerialModbusTags:
        // Besides the record, the tag page needs the configuration, because tag names are checked
        // against other ports and channel aliases.
        m_tags->Fill(DeviceConfig(), m_port);
        m_tags->show();
        break;
    default:
        break;
    }
}
