/*
 * Lets the user edit the trap server addresses and the traps of each I/O channel. BuildPage makes
 * the widgets and two trap lists, then gives the selection host one entry per row of kTrapTypes,
 * so seven I/O types share two list widgets. The host gets callbacks that work out the types a
 * module offers, load a list with one channel type and show or hide it. LoadPage fills the
 * addresses and passes the configuration to the host. Address edits bypass the host and go
 * straight into the trap server records.
 */
#include "SNMPTrapSetting.h"

#include "SNMPAnalogChannelPage.h"
#include "SNMPDigitalChannelPage.h"
#include "SNMPProperties.h"

#include "InCellListCtrl.h"
#include "IPAddressCtrl.h"
#include "MyComboBox.h"
#include "SelectionHost.h"
#include "TypeList.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/SNMPTrapRecord.h"
#include "properties/SNMPTrapServer.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <array>

namespace {

constexpr int kMargin = 10;
constexpr int kPagesTop = 100;

// The I/O types in list order: the string id of the entry, the channel type its list shows, the
// trap kinds' flags that offer it, and whether the digital list shows it.
struct TrapType {
    int stringId;
    int channelType;
    uint32_t flags;
    bool digital;
};
// Type offering, page registration and the choice between the two lists all read this table, so a
// new I/O type needs just a row here, provided one of the two lists can show it.
constexpr std::array<TrapType, 7> kTrapTypes = {{
    {3007, kIoTypeDI, KindFlag::DI, true},
    {3009, kIoTypeDO, KindFlag::DO, true},
    {3011, kIoTypeRelay, KindFlag::Relay, true},
    {3013, kIoTypeAI, KindFlag::AI, false},
    {3014, kIoTypeAO, KindFlag::AO, false},
    {3015, kIoTypeRTD, KindFlag::RTD, false},
    {3016, kIoTypeTC, KindFlag::TC, false},
}};

// Gives null for an id outside the table, which the callers take as "no type is offered".
const TrapType* FindTrapType(int stringId)
{
    for (const TrapType& type : kTrapTypes) {
        if (type.stringId == stringId)
            return &type;
    }
    return nullptr;
}

// The kinds of the channels the slot's trap records name.
uint32_t TrapKindFlags(const CDeviceConfigSlot& slot)
{
    const CDeviceSNMPServerV1V2CSettingProperty* traps = SNMPV1V2COf(&slot);
    uint32_t flags = 0;
    // A slot without the SNMP property leaves the loop at once and adds no flags.
    for (int i = 0; traps && i < traps->GetTrapCount(); ++i) {
        const CSNMPTrapRecord* record = traps->GetTrap(i);
        // A record may be null or name no channel of the slot; it then adds nothing to the types
        // on offer.
        if (const CIOChannelSetting* channel = record ? TrapChannelOf(slot, *record) : nullptr)
            flags |= IoKindFlags(channel->GetKind());
    }
    return flags;
}

// A null module stands for all slots. Their flags are joined with OR, so one slot with DI traps
// and another with AI traps together yield both flags.
std::vector<int> TrapTypeListOf(const CDeviceConfig* config, const CDeviceConfigSlot* module)
{
    uint32_t flags = 0;
    if (module) {
        flags = TrapKindFlags(*module);
    } else {
        for (int position = 0; config && position < config->GetSlotCount(); ++position) {
            if (const CDeviceConfigSlot* slot = config->GetSlotAt(position))
                flags |= TrapKindFlags(*slot);
        }
    }
    std::vector<TypeListRule> rules;
    for (const TrapType& type : kTrapTypes)
        rules.push_back({type.stringId, type.flags});
    return BuildTypeList(flags, rules);
}

// The address as the trap server holds it: first octet in the most significant byte, a blank
// octet as 0.
uint32_t AddressOf(const CIPAddressCtrl& control)
{
    uint32_t address = 0;
    for (int octet : control.Fields())
        address = (address << 8) | static_cast<uint32_t>(octet == IAddressField::kBlank ? 0 : octet & 0xFF);
    return address;
}

// The reverse of AddressOf: 0xC0A8010A gives 192, 168, 1, 10. An octet that was blank when stored
// comes back as 0.
IAddressField::Octets OctetsOf(uint32_t address)
{
    return {int((address >> 24) & 0xFF), int((address >> 16) & 0xFF), int((address >> 8) & 0xFF), int(address & 0xFF)};
}

} // namespace

CSNMPTrapSetting::CSNMPTrapSetting() : CConfigPage(nullptr, nullptr) {}

// Gives false as soon as one trap list can't be created. The host does not exist yet at that
// point, which is why CurrentChannelPage tests it for null.
bool CSNMPTrapSetting::BuildPage()
{
    auto* moduleLabel = new QLabel(QStringLiteral("Select Module"), this);
    moduleLabel->setGeometry(15, 10, 90, 22);
    m_modules = new CMyComboBox(this);
    m_modules->setObjectName(QStringLiteral("ModuleList"));
    m_modules->setGeometry(110, 10, 340, 22);
    m_typeLabel = new QLabel(QStringLiteral("I/O Type"), this);
    // Its bottom edge 55 pixels from the top.
    m_typeLabel->setGeometry(15, 33, 90, 22);
    m_types = new QComboBox(this);
    m_types->setObjectName(QStringLiteral("IoTypeList"));
    m_types->setGeometry(110, 33, 220, 22);
    m_selectAll = new QPushButton(QStringLiteral("Select All"), this);
    m_selectAll->setGeometry(345, 32, 100, 24);
    m_unselectAll = new QPushButton(QStringLiteral("Unselect All"), this);
    m_unselectAll->setGeometry(450, 32, 100, 24);
    m_applyToAll = new QPushButton(QStringLiteral("Apply to All"), this);
    m_applyToAll->setGeometry(555, 32, 100, 24);
    const char* serverLabels[kServerCount] = {"IP Address 1", "IP Address 2"};
    for (int server = 0; server < kServerCount; ++server) {
        // The two columns start at 15 and 295, with the address fields at 110 and 390.
        const int left = 15 + server * 280;
        auto* label = new QLabel(QString::fromLatin1(serverLabels[server]), this);
        label->setGeometry(left, 66, 90, 22);
        auto* address = new CIPAddressCtrl(this);
        address->setObjectName(QStringLiteral("TrapServer%1").arg(server + 1));
        address->setGeometry(left + 95, 66, 160, 22);
        m_servers[static_cast<size_t>(server)] = address;
        // The index is captured by value, so each field keeps writing to its own server record
        // after the loop has ended.
        connect(address, &CIPAddressCtrl::FieldChanged, this, [this, server] { StoreServerAddress(server); });
    }

    m_digital = new CSNMPDigitalChannelPage;
    m_analog = new CSNMPAnalogChannelPage;
    // Both pointers are cast to the shared base because a braced list in a range loop needs a
    // single element type.
    for (CSNMPTrapBasePage2* page : {static_cast<CSNMPTrapBasePage2*>(m_digital), static_cast<CSNMPTrapBasePage2*>(m_analog)}) {
        if (!page->Create(CSNMPTrapBasePage2::kTemplateId, this))
            return false;
        page->hide();
    }
    // The configuration is asked for at each call rather than captured, so the callback also works
    // for one that is set after the page was built.
    m_host = new CSelectionHost(m_modules, m_types, [this](CDeviceConfigSlot* module) {
        return TrapTypeListOf(DeviceConfig(), module);
    });
    // Types that share a widget differ only in the filter given to Load. Going from DI to DO, both
    // visibility callbacks act on the digital list, so the old entry must be hidden before the new
    // one is shown, or the list would vanish.
    for (const TrapType& type : kTrapTypes) {
        CSNMPTrapBasePage2* page = type.digital ? static_cast<CSNMPTrapBasePage2*>(m_digital) : m_analog;
        m_host->AddPage({type.stringId,
                         [this, page, filter = type.channelType](CDeviceConfigSlot* module) {
                             page->Load(DeviceConfig(), module, filter);
                         },
                         [page](bool shown) { page->setVisible(shown); }});
    }
    connect(m_host, &CSelectionHost::PageShown, this, [this](int typeId) { OnPageShown(typeId); });
    // The three buttons look up the list at the moment of the click and do nothing when no type is
    // offered.
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        if (CSNMPTrapBasePage2* page = CurrentChannelPage())
            page->SelectAll();
    });
    connect(m_unselectAll, &QPushButton::clicked, this, [this] {
        if (CSNMPTrapBasePage2* page = CurrentChannelPage())
            page->UnselectAll();
    });
    connect(m_applyToAll, &QPushButton::clicked, this, [this] {
        if (CSNMPTrapBasePage2* page = CurrentChannelPage())
            page->ApplyToAll();
    });
    const QRect area = PagesArea();
    m_digital->setGeometry(area);
    m_analog->setGeometry(area);
    return true;
}

void CSNMPTrapSetting::LoadPage()
{
    LoadServerAddresses();
    m_host->SetDeviceConfig(DeviceConfig());
}

// Follows the chosen type, not the visible widget: 3009 gives the digital list and 3013 the analog
// one. With no type it is null, even though OnPageShown leaves the analog list on screen.
CSNMPTrapBasePage2* CSNMPTrapSetting::CurrentChannelPage() const
{
    const TrapType* type = m_host ? FindTrapType(m_host->Selection().CurrentType()) : nullptr;
    if (!type)
        return nullptr;
    return type->digital ? static_cast<CSNMPTrapBasePage2*>(m_digital) : m_analog;
}

void CSNMPTrapSetting::OnPageShown(int typeId)
{
    if (FindTrapType(typeId))
        return;
    // No type offered: no list is loaded, and the analog list stands there empty.
    m_analog->List()->DeleteAllItems();
    m_digital->hide();
    m_analog->show();
}

void CSNMPTrapSetting::LoadServerAddresses()
{
    const CDeviceSNMPServerV1V2CSettingProperty* traps = SNMPV1V2COf(DeviceConfig());
    for (int server = 0; server < kServerCount; ++server) {
        CIPAddressCtrl* control = m_servers[static_cast<size_t>(server)];
        const CSNMPTrapServer* record = traps ? traps->GetTrapServer(server) : nullptr;
        // A model with fewer trap servers leaves the field with nothing to edit.
        control->setEnabled(record != nullptr);
        if (record)
            control->SetFields(OctetsOf(record->GetAddress()));
        else
            control->ClearAddress();
    }
}

// Runs on each field change and stores all four octets again, so a half-typed address is stored
// too: 10 with three blanks becomes 10.0.0.0. Without a matching record the edit is dropped.
void CSNMPTrapSetting::StoreServerAddress(int server)
{
    const CDeviceSNMPServerV1V2CSettingProperty* traps = SNMPV1V2COf(DeviceConfig());
    if (CSNMPTrapServer* record = traps ? traps->GetTrapServer(server) : nullptr)
        record->SetAddress(AddressOf(*m_servers[static_cast<size_t>(server)]));
}

QRect CSNMPTrapSetting::PagesArea() const
{
    // Both corner points belong to the rectangle, hence the extra 1: at a width of 700 the right
    // edge is pixel 689, which leaves 690 to 699 free.
    return QRect(QPoint(kMargin, kPagesTop), QPoint(width() - kMargin - 1, height() - kMargin - 1));
}

// A resize can arrive before BuildPage has made the lists, so each pointer is tested first.
void CSNMPTrapSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    if (m_digital)
        m_digital->setGeometry(PagesArea());
    if (m_analog)
        m_analog->setGeometry(PagesArea());
}

void CSNMPTrapSetting::paintEvent(QPaintEvent* event)
{
    CConfigPage::paintEvent(event);
    if (!m_digital || !m_typeLabel)
        return;
    // A frame around the type choice and the list it shows.
    QPainter painter(this);
    painter.setPen(kFrameColour);
    const QRect label = m_typeLabel->geometry();
    const QRect area = PagesArea();
    // With the label at (15, 33) the frame starts at (9, 24). Its right and bottom sides lie just
    // outside the lists, since child widgets paint over their parent and would cover a line
    // beneath them.
    painter.drawRect(QRect(QPoint(label.left() - 6, label.top() - 9), QPoint(area.right() + 1, area.bottom() + 1)));
}
