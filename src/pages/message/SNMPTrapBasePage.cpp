/*
 * Edits a list of traps through one form. The variable rows are backed by m_bindings, the form's
 * working copies: a list laid over a cell rewrites a binding through Bind, and ShowBinding redraws
 * the row from it. ShowEntry carries a record into the form and ReadForm carries the form into a
 * record, first a scratch one in CheckForm, then the real one in AddFromForm or ApplyForm. The two
 * in-cell lists and m_editRow are shared by all rows, so BuildForm must create the lists and rows
 * before anything resets or shows variables.
 */
#include "SNMPTrapBasePage.h"

#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"
#include "MyComboBox.h"
#include "TFContentSetting.h"

#include "AddressFieldText.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TFItemTexts.h"
#include "TFSettingKind.h"
#include "TFproperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QButtonGroup>
#include <QAbstractItemView>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 485;
constexpr int kVariableWidth = 100;
constexpr int kSlotWidth = 150;
constexpr int kChannelWidth = 110;
constexpr int kCellListIndent = 3;
// Doubles as the mark of an unused server: ReadForm compares against this text to decide which
// servers need a community.
const QString kNoAddress = QStringLiteral("0.0.0.0");
const QString kDefaultCommunity = QStringLiteral("public");

// The name forms of the types that read the same on every kind, from type 4 on.
const char* const kTypeForms[] = {
    "RELAY-%1", "RELAY_PULSE-%1", "AI-%1", "AO-%1", "RTD-%1", "TC-%1", "VC-%1", "IR-%1", "FIR-%1", nullptr, "BIR-%1", "DWIR-%1",
};
// Both tables are indexed by channel type, and the channel's kind picks the table: type 2 with
// index 5 reads "DO-05", or "DIO-05(DO)" on a DIO channel.
const char* const kDigitalForms[] = {"DI-%1", "COUNTER-%1", "DO-%1", "PULSE-%1"};
const char* const kDioForms[] = {"DIO-%1(DI)", "DIO-%1(Counter)", "DIO-%1(DO)", "DIO-%1(Pulse)"};

// Null when the slot has no I/O property, since dynamic_cast passes a null pointer through;
// callers have to allow for it.
CDeviceIOProperty* IOOf(const CDeviceConfigSlot& slot)
{
    return dynamic_cast<CDeviceIOProperty*>(slot.GetPropertyByType(kPropIO));
}

} // namespace

CSNMPTrapBasePage::CSNMPTrapBasePage(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFSnmpTrapItem::uniqueId, parent)
{
}

QString CSNMPTrapBasePage::GetChannelName(int channelType, const CIOChannelSetting& channel)
{
    // The index is padded to two digits and not cut: 7 gives "07" and 123 stays "123".
    const QString number = QStringLiteral("%1").arg(channel.GetIndexInKind(), 2, 10, QLatin1Char('0'));
    // Guards the table lookups below: a type outside the known range yields an empty name instead
    // of an index past the end.
    if (channelType < 0 || channelType >= kIoTypeCount)
        return {};
    if (channelType == kIoTypeSystem)
        return channel.GetAlias();
    if (channelType <= kIoTypePulse) {
        const char* const* forms = channel.GetKind() == kIoKindDIO ? kDioForms : kDigitalForms;
        return QString::fromLatin1(forms[channelType]).arg(number);
    }
    // The table starts at the relay type, so the type is shifted down by it: a relay channel uses
    // entry 0 and, with index 7, reads "RELAY-07".
    return QString::fromLatin1(kTypeForms[channelType - kIoTypeRelay]).arg(number);
}

QString CSNMPTrapBasePage::SlotText(const CDeviceConfigSlot& slot)
{
    return TFSlotCaption(&slot);
}

// Collects the channels a variable may name, in flat order: no system channels and no VC channel
// that is switched off. The order matters, because the first one listed becomes the default
// binding. A slot without an I/O property gives an empty list. The pointers still belong to the
// I/O property.
std::vector<CIOChannelSetting*> CSNMPTrapBasePage::ListedChannels(const CDeviceConfigSlot& slot)
{
    std::vector<CIOChannelSetting*> listed;
    const CDeviceIOProperty* io = IOOf(slot);
    for (uint32_t flat = 0; io && flat < io->GetChannelCount(); ++flat) {
        CIOChannelSetting* channel = io->GetChannel(flat);
        if (!channel || channel->GetType() == kIoTypeSystem ||
            (channel->GetType() == kIoTypeVC && channel->Virtual().enable == 0))
            continue;
        listed.push_back(channel);
    }
    return listed;
}

// Sets everything a binding says about its target in one go, so pointers, numbers and data
// parameters always describe the same slot and channel. The numbers are needed besides the
// pointers because SlotOf and FillChannelCombo search by them. A null slot or channel is recorded
// with zeros, so a channel index of 0 means a real channel only when the pointer is set. The
// enabled mark is left to the caller.
void CSNMPTrapBasePage::Bind(TFSnmpTrapVariable& binding, CDeviceConfigSlot* slot, CIOChannelSetting* channel)
{
    binding.slotObject = slot;
    binding.slot = slot ? slot->GetSlotIndex() : 0;
    binding.channel = channel;
    binding.channelIndex = channel ? channel->GetFlatIndex() : 0;
    binding.channelType = channel ? channel->GetType() : 0;
    int type = 0;
    int index = 0;
    if (channel)
        channel->GetDataCenterParameter(type, index);
    binding.dataType = type;
    binding.objectIndex = index;
}

std::vector<CServiceListPage::Column> CSNMPTrapBasePage::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CSNMPTrapBasePage::BuildForm(QVBoxLayout* form)
{
    auto* nameRow = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TrapName"));
    m_name->setMaxLength(kNameTypedLimit);
    nameRow->addRow(QStringLiteral("Name"), m_name);
    form->addLayout(nameRow);

    auto* servers = new QGroupBox(QStringLiteral("Server Settings"), this);
    auto* fields = new QFormLayout(servers);
    auto* versions = new QHBoxLayout;
    m_v1 = new QRadioButton(QStringLiteral("v1"), servers);
    m_v2c = new QRadioButton(QStringLiteral("v2c"), servers);
    auto* versionGroup = new QButtonGroup(servers);
    versionGroup->addButton(m_v1);
    versionGroup->addButton(m_v2c);
    m_v1->setChecked(true);
    versions->addWidget(m_v1);
    versions->addWidget(m_v2c);
    versions->addStretch(1);
    fields->addRow(QStringLiteral("Version"), versions);
    // The two arrays run in step: index 0 is "Server 1" on the form and server1 with community1 in
    // the record.
    for (size_t i = 0; i < m_server.size(); ++i) {
        m_server[i] = new CIPAddressCtrl(servers);
        m_server[i]->setMinimumWidth(180);
        SetIPAddressCtrlText(*m_server[i], kNoAddress);
        fields->addRow(QStringLiteral("Server %1 IP Address").arg(i + 1), m_server[i]);
        m_community[i] = new QLineEdit(kDefaultCommunity, servers);
        m_community[i]->setObjectName(QStringLiteral("TrapCommunity%1").arg(i + 1));
        m_community[i]->setMaxLength(kCommunityMaxLength);
        fields->addRow(QStringLiteral("Server %1 Trap Community ").arg(i + 1), m_community[i]);
    }
    m_specificId = new QComboBox(servers);
    m_specificId->setObjectName(QStringLiteral("TrapSpecificId"));
    // The text is padded but the data is the plain number: the first entry shows "01" and carries
    // 1. Loading and storing go by the data.
    for (int id = 1; id <= kSpecificIdCount; ++id)
        m_specificId->addItem(QStringLiteral("%1").arg(id, 2, 10, QLatin1Char('0')), id);
    fields->addRow(QStringLiteral("Select Specific ID"), m_specificId);
    // The servers and the bindings stand side by side, so the message editor fits below them.
    auto* groups = new QHBoxLayout;
    groups->addWidget(servers, 1);
    form->addLayout(groups);
    // clicked comes only from the user, so ShowEntry, which checks a button from code, has to call
    // UpdateSpecificIdState itself.
    connect(m_v1, &QRadioButton::clicked, this, [this] { UpdateSpecificIdState(); });
    connect(m_v2c, &QRadioButton::clicked, this, [this] { UpdateSpecificIdState(); });

    auto* parameters = new QGroupBox(QStringLiteral("Parameter Settings"), this);
    auto* parameterLayout = new QVBoxLayout(parameters);
    m_variables = new CInCellListCtrl(parameters);
    m_variables->setObjectName(QStringLiteral("TrapVariables"));
    m_variables->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_CHECKBOXES |
                                  CListCtrl::LVS_EX_GRIDLINES);
    m_variables->setSelectionMode(QAbstractItemView::SingleSelection);
    m_variables->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_variables->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_variables->InsertColumn(kVariableColumn, LoadStr(kIdsVariableHeading), CListCtrl::LVCFMT_LEFT, kVariableWidth);
    m_variables->InsertColumn(kSlotColumn, LoadStr(kIdsSlotHeading), CListCtrl::LVCFMT_LEFT, kSlotWidth);
    m_variables->InsertColumn(kChannelColumn, LoadStr(kIdsChannelHeading), CListCtrl::LVCFMT_LEFT, kChannelWidth);
    m_variables->setFixedHeight(110);
    parameterLayout->addWidget(m_variables);
    parameterLayout->addStretch(1);
    groups->addWidget(parameters, 1);
    // The in-cell lists stand over the list's cells, in its own colours.
    m_slotList = new CMyComboBox(m_variables->viewport());
    m_slotList->setObjectName(QStringLiteral("TrapSlotList"));
    m_channelList = new CMyComboBox(m_variables->viewport());
    m_channelList->setObjectName(QStringLiteral("TrapChannelList"));
    for (CMyComboBox* list : {m_slotList, m_channelList}) {
        KeepStandardColours(list);
        list->hide();
        list->installEventFilter(this);
    }
    connect(m_slotList, &QComboBox::activated, this, [this](int index) { OnSlotChosen(index); });
    connect(m_channelList, &QComboBox::activated, this, [this](int index) { OnChannelChosen(index); });
    // Slot and channel cells count as hot only while neither in-cell list is open over the table.
    m_variables->SetHotCells([this](int, int column) {
        return (column == kSlotColumn || column == kChannelColumn) && !InCellListShown();
    });
    connect(m_variables, &CInCellListCtrl::CellClicked, this,
            [this](int row, int column) { OnVariableCellClicked(row, column); });

    // Trap messages are ASCII: the editor offers neither UNICODE nor HEX, and no limit is tested.
    m_content = static_cast<CTFContentSetting*>(EmbedContentEditor(new CTFContentSetting(this), form));
    if (m_content)
        m_content->HideUnicodeAndHexOptions();
    // The rows have to exist before ShowEntry(-1), which resets the variables and so sets the
    // check mark and texts of every row.
    for (int row = 0; row < kVariableCount; ++row)
        AddVariableRow(row);
    ShowEntry(-1);
    // Set last, because ShowEntry(-1) has just put "SNMP_Trap" into the edit.
    m_name->setText(QStringLiteral("SNMP_Trap_0"));
}

void CSNMPTrapBasePage::AddVariableRow(int row)
{
    m_variables->AppendItem(QStringLiteral("Variable %1").arg(row), 0);
    m_variables->SetReadOnlyCell(row, kVariableColumn);
    CDeviceConfig* config = DeviceConfig();
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    // Without a configuration or a slot 0 the row keeps only its label; ResetVariables binds it
    // once the page is loaded with one.
    if (!head)
        return;
    const std::vector<CIOChannelSetting*> listed = ListedChannels(*head);
    Bind(m_bindings[size_t(row)], head, listed.empty() ? nullptr : listed.front());
    ShowBinding(row);
}

bool CSNMPTrapBasePage::InCellListShown() const
{
    return m_slotList->isVisible() || m_channelList->isVisible();
}

// Goes by the slot number and not by the binding's slot pointer, so the answer is a slot of the
// present configuration, or null without one.
CDeviceConfigSlot* CSNMPTrapBasePage::SlotOf(const TFSnmpTrapVariable& binding) const
{
    CDeviceConfig* config = DeviceConfig();
    return config ? config->GetSlot(binding.slot) : nullptr;
}

// The slot cell is found by number, the channel cell through the binding's own pointer, which must
// therefore be null or point to a live channel.
void CSNMPTrapBasePage::ShowBinding(int row)
{
    const TFSnmpTrapVariable& binding = m_bindings[size_t(row)];
    const CDeviceConfigSlot* slot = SlotOf(binding);
    m_variables->SetItemText(row, kSlotColumn, slot ? SlotText(*slot) : QString());
    m_variables->SetItemText(row, kChannelColumn,
                             binding.channel ? GetChannelName(binding.channel->GetType(), *binding.channel) : QString());
}

// Brings all rows to their starting state: unticked and, when slot 0 exists, bound to its first
// listed channel. The in-cell lists are hidden first, since they would otherwise stand over cells
// whose texts are changing.
void CSNMPTrapBasePage::ResetVariables()
{
    CDeviceConfig* config = DeviceConfig();
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    m_slotList->hide();
    m_channelList->hide();
    if (head) {
        TFSnmpTrapVariable binding;
        // The items hold slot addresses as data, so the refill makes them those of the present
        // configuration.
        FillSlotCombo(binding);
    }
    for (int row = 0; row < kVariableCount; ++row) {
        TFSnmpTrapVariable& binding = m_bindings[size_t(row)];
        binding.enabled = 0;
        if (head) {
            const std::vector<CIOChannelSetting*> listed = ListedChannels(*head);
            Bind(binding, head, listed.empty() ? nullptr : listed.front());
        }
        m_variables->SetCheck(row, false);
        ShowBinding(row);
    }
}

// Only variables in use replace the form's bindings. If a trap uses variable 2 alone, the other
// rows are unticked and go on showing what they named before; ReadForm takes nothing from them
// unless they are ticked.
void CSNMPTrapBasePage::ShowVariables(const TFSnmpTrapItem& trap)
{
    for (int row = 0; row < kVariableCount; ++row) {
        const TFSnmpTrapVariable& binding = trap.variables[size_t(row)];
        if (!binding.enabled) {
            m_variables->SetCheck(row, false);
            continue;
        }
        m_variables->SetCheck(row, true);
        m_bindings[size_t(row)] = binding;
        ShowBinding(row);
    }
}

void CSNMPTrapBasePage::FillSlotCombo(const TFSnmpTrapVariable& binding)
{
    m_slotList->clear();
    CDeviceConfig* config = DeviceConfig();
    for (int index = 0; config && index < config->GetSlotCount(); ++index) {
        CDeviceConfigSlot* slot = config->GetSlot(index);
        // Empty positions are skipped, so list rows and slot numbers can differ: with slots 0 and
        // 2 filled, slot 2 stands in row 1. That is why the slot's address travels as item data.
        if (!slot)
            continue;
        m_slotList->addItem(SlotText(*slot), QVariant::fromValue<quintptr>(quintptr(slot)));
        // The entry just added is the last one, hence count - 1. Without a match the first entry
        // stays current, as a combo box selects the first item it is given.
        if (slot->GetSlotIndex() == binding.slot)
            m_slotList->setCurrentIndex(m_slotList->count() - 1);
    }
}

// Lists the channels of the binding's slot, found by its number, so the binding must already name
// the right slot. With firstEntry the first channel is selected, or none (-1) when the list is
// empty; otherwise the channel with the binding's flat index.
void CSNMPTrapBasePage::FillChannelCombo(const TFSnmpTrapVariable& binding, bool firstEntry)
{
    m_channelList->clear();
    const CDeviceConfigSlot* slot = SlotOf(binding);
    if (!slot)
        return;
    for (CIOChannelSetting* channel : ListedChannels(*slot)) {
        m_channelList->addItem(GetChannelName(channel->GetType(), *channel),
                               QVariant::fromValue<quintptr>(quintptr(channel)));
        if (!firstEntry && channel->GetFlatIndex() == binding.channelIndex)
            m_channelList->setCurrentIndex(m_channelList->count() - 1);
    }
    if (firstEntry)
        m_channelList->setCurrentIndex(m_channelList->count() > 0 ? 0 : -1);
}

void CSNMPTrapBasePage::PlaceOverCell(CMyComboBox* list, int row, int column)
{
    // The lists are children of the table's viewport, so the cell's rectangle serves directly as
    // their geometry, moved 3 pixels to the right at the same width.
    const QRect cell = m_variables->GetSubItemRect(row, column);
    list->setGeometry(cell.left() + kCellListIndent, cell.top(), cell.width(), cell.height());
    list->show();
    list->raise();
    // The focus is needed for closing as well: eventFilter hides a list when it loses the focus,
    // so one that never had it would stay open when the user goes elsewhere.
    list->setFocus(Qt::MouseFocusReason);
}

void CSNMPTrapBasePage::OnVariableCellClicked(int row, int column)
{
    // Only a ticked row can be edited; a click on an unticked one opens nothing.
    if (row < 0 || row >= kVariableCount || !m_variables->GetCheck(row))
        return;
    const TFSnmpTrapVariable& binding = m_bindings[size_t(row)];
    if (column == kSlotColumn) {
        // Kept for OnSlotChosen and OnChannelChosen, which are told the chosen entry but not the
        // table row it is for.
        m_editRow = row;
        m_channelList->hide();
        FillSlotCombo(binding);
        FillChannelCombo(binding, true);
        PlaceOverCell(m_slotList, row, column);
    } else if (column == kChannelColumn) {
        m_editRow = row;
        m_slotList->hide();
        FillChannelCombo(binding, false);
        PlaceOverCell(m_channelList, row, column);
    }
}

void CSNMPTrapBasePage::OnSlotChosen(int index)
{
    m_slotList->hide();
    if (index < 0 || m_editRow < 0)
        return;
    auto* slot = reinterpret_cast<CDeviceConfigSlot*>(m_slotList->itemData(index).value<quintptr>());
    if (!slot)
        return;
    TFSnmpTrapVariable& binding = m_bindings[size_t(m_editRow)];
    // Bound twice on purpose: FillChannelCombo finds its slot through the binding, so the new slot
    // has to be in place before the channels are listed. Without this step the list would show the
    // old slot's channels, and the second Bind would pair one of them with the new slot.
    Bind(binding, slot, nullptr);
    FillChannelCombo(binding, true);
    // A slot without listed channels leaves the binding naming no channel.
    CIOChannelSetting* first = m_channelList->count() > 0
                                   ? reinterpret_cast<CIOChannelSetting*>(m_channelList->itemData(0).value<quintptr>())
                                   : nullptr;
    Bind(binding, slot, first);
    ShowBinding(m_editRow);
}

void CSNMPTrapBasePage::OnChannelChosen(int index)
{
    m_channelList->hide();
    if (index < 0 || m_editRow < 0)
        return;
    auto* channel = reinterpret_cast<CIOChannelSetting*>(m_channelList->itemData(index).value<quintptr>());
    if (!channel)
        return;
    TFSnmpTrapVariable& binding = m_bindings[size_t(m_editRow)];
    // Only the channel changes; the slot is looked up again from the number the binding already
    // holds.
    Bind(binding, SlotOf(binding), channel);
    ShowBinding(m_editRow);
}

bool CSNMPTrapBasePage::eventFilter(QObject* watched, QEvent* event)
{
    // An in-cell list left without a choice goes away and changes nothing. Opening its own popup
    // moves the focus about too, so whether it was left is asked once those events are done.
    if ((watched == m_slotList || watched == m_channelList) && event->type() == QEvent::FocusOut) {
        auto* list = static_cast<CMyComboBox*>(watched);
        // A zero delay runs the test after the pending focus events. The list is also the timer's
        // context object, so the call is dropped if the list is destroyed first. An open popup
        // counts as still in use, even though the list itself has lost the focus.
        QTimer::singleShot(0, list, [this, list] {
            if (!list->hasFocus() && !list->view()->isVisible()) {
                list->hide();
                m_variables->viewport()->update();
            }
        });
    }
    // The event is only observed and goes on to the base class, so the list still handles its own
    // loss of focus.
    return CServiceListPageOf::eventFilter(watched, event);
}

// The specific id can be chosen for v1 only. Under v2c the list is disabled and put back to its
// first entry, so ReadForm then stores 1.
void CSNMPTrapBasePage::UpdateSpecificIdState()
{
    const bool v1 = m_v1->isChecked();
    m_specificId->setEnabled(v1);
    if (!v1)
        m_specificId->setCurrentIndex(0);
}

void CSNMPTrapBasePage::LoadPage()
{
    if (m_content)
        m_content->SetDeviceConfig(DeviceConfig());
    // The rows are bound to the present configuration's channels before the base class does its
    // part of the loading.
    ResetVariables();
    CServiceListPageOf::LoadPage();
}

QStringList CSNMPTrapBasePage::RowTexts(int entry) const
{
    const TFSnmpTrapItem* trap = EntryAt(entry);
    return {trap ? VisibleName(trap->name) : QString()};
}

// An entry that does not exist, such as -1, gives the form its defaults; the page uses this after
// an empty-list click and after the last deletion.
void CSNMPTrapBasePage::ShowEntry(int entry)
{
    const TFSnmpTrapItem* trap = EntryAt(entry);
    if (!trap) {
        m_name->setText(QStringLiteral("SNMP_Trap"));
        for (size_t i = 0; i < m_server.size(); ++i) {
            SetIPAddressCtrlText(*m_server[i], kNoAddress);
            m_community[i]->setText(kDefaultCommunity);
        }
        m_v1->setChecked(true);
        m_specificId->setEnabled(true);
        m_specificId->setCurrentIndex(0);
        if (m_content)
            m_content->SetContent(TFMessageContent{});
        ResetVariables();
        return;
    }
    SetIPAddressCtrlText(*m_server[0], trap->server1);
    SetIPAddressCtrlText(*m_server[1], trap->server2);
    m_name->setText(VisibleName(trap->name));
    m_community[0]->setText(trap->community1);
    m_community[1]->setText(trap->community2);
    // An id that is not in the list falls back to the first entry.
    const int specific = m_specificId->findData(trap->specificTrap);
    m_specificId->setCurrentIndex(specific >= 0 ? specific : 0);
    (trap->version == 0 ? m_v1 : m_v2c)->setChecked(true);
    // Has to follow both the id and the version: a v2c trap stored with id 5 first selects 05 and
    // is then put back to 01, with the list disabled.
    UpdateSpecificIdState();
    if (m_content)
        m_content->SetContent(TFMessageContent{kTFSendAscii, trap->stringValue});
    ShowVariables(*trap);
}

void CSNMPTrapBasePage::OnEmptyListClick()
{
    ShowEntry(-1);
}

int CSNMPTrapBasePage::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // Without a rule property the limit is 0.
    return rules ? rules->GetSnmpTrapMaxCount() : 0;
}

int CSNMPTrapBasePage::SettingKind() const
{
    return kTFSettingSnmpTrap;
}

TFSnmpTrapItem* CSNMPTrapBasePage::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetSnmpTrapList() : nullptr;
}

QString CSNMPTrapBasePage::AddressText(int index) const
{
    QString text;
    GetIPAddressCtrlText(*m_server[size_t(index)], text);
    // An empty address control reads as the no-address text, so ReadForm needs a single comparison
    // for both cases.
    return text.isEmpty() ? kNoAddress : text;
}

// Writes the target's fields whether or not errors turn up, so a caller that may still refuse the
// form has to pass a scratch record. The id is not touched.
bool CSNMPTrapBasePage::ReadForm(TFSnmpTrapItem& target, QStringList& errors, int editedEntry)
{
    // The list may already hold other errors, so success means that this call added none.
    const qsizetype before = errors.size();
    const QString typed = m_name->text();
    CheckName(typed, editedEntry, errors);
    const QString server1 = AddressText(0);
    const QString server2 = AddressText(1);
    // One server is enough, and a community is required only for a server with an address: with
    // server 2 alone set, an empty community 1 passes and an empty community 2 does not.
    if (server1 == kNoAddress && server2 == kNoAddress)
        errors.append(kNoAddressText);
    target.server1 = server1;
    target.server2 = server2;
    target.interval = 0;
    target.community1 = m_community[0]->text();
    target.community2 = m_community[1]->text();
    if (server1 != kNoAddress && target.community1.isEmpty())
        errors.append(kCommunity1EmptyText);
    if (server2 != kNoAddress && target.community2.isEmpty())
        errors.append(kCommunity2EmptyText);
    target.specificTrap = m_specificId->currentData().toInt();
    target.name = StoredName(typed);
    target.version = m_v1->isChecked() ? 0 : 1;
    if (m_content)
        target.stringValue = m_content->GetContent().text;
    for (int row = 0; row < kVariableCount; ++row) {
        if (m_variables->GetCheck(row)) {
            target.variables[size_t(row)] = m_bindings[size_t(row)];
            // Set after the copy, because the form's binding may still carry the 0 that
            // ResetVariables gave it; the tick alone decides.
            target.variables[size_t(row)].enabled = 1;
        } else {
            // An unticked binding keeps what it named, only no longer in use.
            target.variables[size_t(row)].enabled = 0;
        }
    }
    return errors.size() == before;
}

void CSNMPTrapBasePage::CheckForm(int editedRow, QStringList& errors)
{
    TFSnmpTrapItem scratch;
    // The scratch record starts with the edited trap's variables, so unticked rows keep their
    // stored bindings here just as they will in ApplyForm.
    if (const TFSnmpTrapItem* edited = EntryAt(editedRow))
        scratch.variables = edited->variables;
    ReadForm(scratch, errors, editedRow);
}

void CSNMPTrapBasePage::AddFromForm()
{
    auto trap = std::make_unique<TFSnmpTrapItem>();
    QStringList ignored;
    // An entry of -1 tells the name check that no existing trap is being edited.
    ReadForm(*trap, ignored, -1);
    // The id is set before Append, which takes over the record and leaves the local pointer empty.
    trap->uniqueId = NextId().value_or(0);
    Append(std::move(trap));
}

void CSNMPTrapBasePage::ApplyForm(int row)
{
    // The form passed its checks as read into a scratch record; the id stays.
    if (TFSnmpTrapItem* trap = EntryAt(row)) {
        QStringList ignored;
        ReadForm(*trap, ignored, row);
    }
}

void CSNMPTrapBasePage::DeleteItem(int row)
{
    CServiceListPageOf::DeleteItem(row);
    // Asked after the base class has deleted the row: with no trap left, the form returns to its
    // defaults instead of showing the deleted one.
    if (ItemCount() == 0)
        ShowEntry(-1);
}
