/*
 * Lists the tags of one kind from one slot or a whole configuration, and writes ticks and cell
 * edits straight into the tag records. LoadTags stores the configuration, empties the list and
 * fills it slot by slot; each row's item data then points to its CTagSetting, which the handlers
 * read back through TagAt. While rows are built, m_loading makes the change handler ignore
 * signals, and the m_edit members remember the open cell until its editor ends. The free functions
 * at the end gather a slot's tags and map between type string ids and page kinds.
 */
#include "TagListPage.h"

#include "ApplyToAll.h"
#include "DeviceForm.h"
#include "InCellListCtrl.h"
#include "TypeList.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "StringTable.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/SerialTagSetting.h"
#include "properties/TagSetting.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QResizeEvent>

#include <algorithm>
#include <array>

namespace {

constexpr int kPortTextId = 3028;
constexpr int kCheckWidth = 25;
constexpr int kSlotWidth = 150;
constexpr int kColumnWidth = 100;

int HeaderIdOf(TagCell cell)
{
    switch (cell) {
    case TagCell::Slot: return 2134;
    case TagCell::Channel: return 2018;
    case TagCell::Port: return 3027;
    case TagCell::Name: return 8012;
    case TagCell::Desc: return 3030;
    case TagCell::OnChange: return 3017;
    case TagCell::Percentage: return 3025;
    case TagCell::Interval: return 3024;
    case TagCell::IntervalTime: return 3023;
    }
    return 0;
}

CDeviceIOProperty* IOOf(const CDeviceConfigSlot* slot)
{
    // The cast also gives null for a null property, so one test of the result covers a missing
    // slot, a missing property and a property of another class.
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

CDeviceSerialSettingProperty* SerialOf(const CDeviceConfigSlot* slot)
{
    return slot ? dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial)) : nullptr;
}

// The serial tag entry a serial tag record names; null when its port or entry is not there.
const CSerialTagSetting* SerialEntryOf(const CDeviceConfigSlot* slot, const CTagSetting& tag)
{
    const CDeviceSerialSettingProperty* serial = SerialOf(slot);
    const CSerialPortSetting* port = serial ? serial->GetPort(tag.ChannelOrPort) : nullptr;
    // In a serial tag TypeOrIndex is a position in the port's tag list, so 3 against a list of
    // three entries is already past the end.
    if (!port || tag.TypeOrIndex < 0 || tag.TypeOrIndex >= port->GetTagList().GetCount())
        return nullptr;
    return port->GetTagList().GetAt(tag.TypeOrIndex);
}

const CIOChannelSetting* ChannelOf(const CDeviceConfigSlot* slot, const CTagSetting& tag)
{
    const CDeviceIOProperty* io = IOOf(slot);
    // The sign is tested before the cast, since -1 would turn into 4294967295 as a uint32_t.
    return io && tag.ChannelOrPort >= 0 ? io->GetChannel(static_cast<uint32_t>(tag.ChannelOrPort)) : nullptr;
}

QString StateText(int value)
{
    return LoadStr(value ? CTagListPage::kEnabledId : CTagListPage::kDisabledId);
}

// The hosts' I/O types in list order, each with its page kind and the kind flags that offer it.
struct TagType {
    int stringId;
    int kind;
    uint32_t flags;
};
// Types may share a flag, as 3007 and 3008 both hang on KindFlag::DI, but string ids and kinds
// must stay unique, because the lookups at the end of the file return the first match. The size
// has to grow with the table; a size larger than the rows given would leave zeroed entries at the
// end.
constexpr std::array<TagType, 17> kTagTypes = {{
    {3007, kIoTypeDI, KindFlag::DI},
    {3008, kIoTypeCounter, KindFlag::DI},
    {3009, kIoTypeDO, KindFlag::DO},
    {3010, kIoTypePulse, KindFlag::DO},
    {3011, kIoTypeRelay, KindFlag::Relay},
    {3012, kIoTypeRelayPulse, KindFlag::Relay},
    {3013, kIoTypeAI, KindFlag::AI},
    {3014, kIoTypeAO, KindFlag::AO},
    {3015, kIoTypeRTD, KindFlag::RTD},
    {3016, kIoTypeTC, KindFlag::TC},
    {3020, kIoTypeIR, KindFlag::IR},
    {3021, kIoTypeFIR, KindFlag::FIR},
    {5682, kIoTypeBIR, KindFlag::BIR},
    {5683, kIoTypeDWIR, KindFlag::DWIR},
    {3029, kIoTypeVC, KindFlag::VC},
    {3026, kSerialTagKind, KindFlag::Serial},
    {3037, kIoTypeSystem, KindFlag::System},
}};

} // namespace

const TagListMember& FindTagListMember(const std::map<int, TagListMember>& members, int kind)
{
    // The static empty member outlives the call, so the reference returned for an unknown kind
    // stays valid. A found member is a reference into the caller's map and lasts only as long as
    // that entry.
    static const TagListMember none;
    const auto it = members.find(kind);
    return it == members.end() ? none : it->second;
}

CTagListPage::CTagListPage(int kind, TagListMember member, QWidget* parent)
    : CConfigPage(nullptr, parent), m_kind(kind), m_member(std::move(member)), m_list(new CInCellListCtrl(this))
{
    // The editors stand over the list's own colours, not the page's white.
    KeepStandardColours(m_list->CellEdit());
    KeepStandardColours(m_list->CellList());
    m_list->setObjectName(QStringLiteral("TagList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_DOUBLEBUFFER | CListCtrl::LVS_EX_FLATSB | CListCtrl::LVS_EX_FULLROWSELECT
                             | CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_GRIDLINES);
    m_list->SetHotCells([this](int row, int column) {
        const TagColumn* c = ColumnAt(column);
        return row >= 0 && c && c->hover;
    });
    connect(m_list, &CListCtrl::ItemChanged, this,
            [this](int row, int column, unsigned changed) { OnItemChanged(row, column, changed); });
    connect(m_list, &CInCellListCtrl::CellClicked, this, [this](int row, int column) { OnCellClicked(row, column); });
    // The row and column that the two end signals carry are ignored; the handlers use the cell and
    // tag that OnCellClicked stored.
    connect(m_list, &CInCellListCtrl::CellEditEnded, this,
            [this](int, int, const QString& text) { OnCellEditEnded(text); });
    connect(m_list, &CInCellListCtrl::CellListEnded, this, [this](int, int, int index) { OnCellListEnded(index); });
}

CTagListPage::~CTagListPage() = default;

bool CTagListPage::BuildPage()
{
    // Column 0 holds only the check box, so the member's column i stands at list column i + 1:
    // columns[2] is list column 3. ColumnOf and ColumnAt convert between the two.
    m_list->InsertColumn(0, LoadStr(kCheckHeadingId), CListCtrl::LVCFMT_LEFT, kCheckWidth);
    for (size_t i = 0; i < m_member.columns.size(); ++i) {
        const TagCell cell = m_member.columns[i].cell;
        m_list->InsertColumn(static_cast<int>(i) + 1, LoadStr(HeaderIdOf(cell)), CListCtrl::LVCFMT_LEFT,
                             cell == TagCell::Slot ? kSlotWidth : kColumnWidth);
    }
    return true;
}

CTagSetting* CTagListPage::TagAt(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CTagSetting*>(m_list->GetItemData(row));
}

int CTagListPage::ColumnOf(TagCell cell) const
{
    for (size_t i = 0; i < m_member.columns.size(); ++i) {
        if (m_member.columns[i].cell == cell)
            return static_cast<int>(i) + 1;
    }
    return -1;
}

const TagColumn* CTagListPage::ColumnAt(int column) const
{
    if (column < 1 || column > static_cast<int>(m_member.columns.size()))
        return nullptr;
    return &m_member.columns[static_cast<size_t>(column - 1)];
}

// The answer comes from the column's copied flag and decides what CopyToChecked may carry over.
// Whether a click opens an editor is a separate matter, settled by the column's editor in
// OnCellClicked.
bool CTagListPage::IsEditableColumn(int column) const
{
    const TagColumn* c = ColumnAt(column);
    return c && c->copied;
}

void CTagListPage::LoadTags(CDeviceConfig* config, CDeviceConfigSlot* slot)
{
    // Stored before any row is added, because AddRow finds the slot again through m_config. With a
    // null configuration a given slot still loads, but its slot and name texts stay empty and a
    // page in serial tag mode gets no rows.
    m_config = config;
    m_list->DeleteAllItems();
    if (slot) {
        LoadSlotTags(*slot);
    } else {
        for (int position = 0; config && position < config->GetSlotCount(); ++position) {
            if (CDeviceConfigSlot* each = config->GetSlotAt(position))
                LoadSlotTags(*each);
        }
    }
    PrepareCellEdit();
}

void CTagListPage::LoadSlotTags(CDeviceConfigSlot& slot)
{
    const std::vector<CTagSetting*> tags = SlotTags(slot);
    // Done for each slot, so row numbers start over with every slot when the whole configuration
    // is listed.
    ResetRowCounter(0);
    for (size_t j = 0; j < tags.size(); ++j) {
        CTagSetting* tag = tags[j];
        if (!tag)
            continue;
        bool listed = false;
        if (IsSerialTagMode()) {
            listed = tag->IsSerial != 0;
        } else if (tag->IsSerial == 0) {
            // The channel's present type decides, not anything stored in the tag, so a tag whose
            // channel is gone or has changed type is left out here.
            const CIOChannelSetting* channel = ChannelOf(&slot, *tag);
            listed = channel && channel->GetType() == m_kind;
        }
        // The number passed is the tag's position among all of the slot's tags, counting those not
        // listed: if only tags 0 and 3 match, the rows say 0 and 3. With TagNumbering::RowNumber,
        // AddRow replaces them with consecutive numbers.
        if (listed)
            AddRow(*tag, slot.GetSlotIndex(), QString::number(j));
    }
}

void CTagListPage::AddRow(CTagSetting& tag, int slotIndex, const QString& channelText)
{
    const CDeviceConfigSlot* slot = m_config ? m_config->GetSlot(slotIndex) : nullptr;
    // A serial tag past its port's current list has no entry to show.
    if (IsSerialTagMode() && !SerialEntryOf(slot, tag))
        return;
    // A change signal raised while the row is filled must not pass for a user's tick; under
    // TagCheckRule::OnChange it would reset the stored percentage. The early return above comes
    // before this line, so the flag cannot stay set.
    m_loading = true;
    QString number = channelText;
    // The counter moves on only for a row that is really added, so skipped serial tags leave no
    // gap.
    if (m_member.numbering == TagNumbering::RowNumber)
        number = QString::number(m_rowCounter++);
    // Loading itself writes to the record here: on such a page each listed tag gets its interval
    // switched on, even if the user touches nothing.
    if (m_member.setsInterval)
        tag.EnableInterval = 1;
    const int row = m_list->AppendItem(QString(), reinterpret_cast<quintptr>(&tag));
    m_list->SetCheck(row, tag.selected != 0);
    for (size_t i = 0; i < m_member.columns.size(); ++i) {
        const TagColumn& column = m_member.columns[i];
        const int index = static_cast<int>(i) + 1;
        m_list->SetItemText(row, index, CellText(column, tag, slot, number));
        if (column.editor == TagEditor::None)
            m_list->SetReadOnlyCell(row, index);
    }
    m_loading = false;
}

QString CTagListPage::CellText(const TagColumn& column, const CTagSetting& tag, const CDeviceConfigSlot* slot,
                               const QString& channelText) const
{
    auto stateText = [&column](int value) {
        // The rule affects only the text. A stored 0 shows as enabled, as blank or as disabled,
        // while the record keeps its 0.
        switch (column.state) {
        case TagStateText::AlwaysEnabled: return LoadStr(kEnabledId);
        case TagStateText::EnabledOrEmpty: return value ? LoadStr(kEnabledId) : QString();
        case TagStateText::Stored: break;
        }
        return StateText(value);
    };
    switch (column.cell) {
    case TagCell::Slot:
        return slot ? CDeviceForm::SlotLabel(*slot) : QString();
    case TagCell::Channel:
        return channelText;
    case TagCell::Port:
        // Ports are stored from 0 and shown from 1, so a stored 0 is passed on as 1.
        return FormatStringId(kPortTextId, "Port %d", tag.ChannelOrPort + 1);
    case TagCell::Name:
        // The record's own flag decides, because ChannelOrPort is a port in a serial tag and a
        // channel in any other.
        if (tag.IsSerial) {
            const CSerialTagSetting* entry = SerialEntryOf(slot, tag);
            return entry ? entry->TagName : QString();
        } else {
            const CIOChannelSetting* channel = ChannelOf(slot, tag);
            return channel ? channel->GetAlias() : QString();
        }
    case TagCell::Desc:
        return tag.Desc;
    case TagCell::OnChange:
        return stateText(tag.EnableOnChange);
    case TagCell::Percentage:
        return QString::number(tag.Percentage);
    case TagCell::Interval:
        return stateText(tag.EnableInterval);
    case TagCell::IntervalTime:
        return QString::number(tag.Interval);
    }
    return {};
}

void CTagListPage::OnItemChanged(int row, int column, unsigned changed)
{
    // Only a state change in column 0 counts as a tick; text changes and the signals of AddRow end
    // here.
    if (m_loading || column != 0 || (changed & CListCtrl::LVIF_STATE) == 0)
        return;
    CTagSetting* tag = TagAt(row);
    if (!tag)
        return;
    const int checked = m_list->GetCheck(row) ? 1 : 0;
    tag->selected = checked;
    switch (m_member.checkRule) {
    case TagCheckRule::OnChange:
        tag->EnableOnChange = checked;
        // This runs for ticking and unticking alike, so a stored 15 becomes 0 either way.
        tag->Percentage = 0;
        break;
    case TagCheckRule::Interval:
        tag->EnableInterval = checked;
        break;
    case TagCheckRule::Selected:
        break;
    }
}

void CTagListPage::OnCellClicked(int row, int column)
{
    const TagColumn* c = ColumnAt(column);
    CTagSetting* tag = TagAt(row);
    if (!c || !tag || c->editor == TagEditor::None)
        return;
    // The end handlers need to know which cell was open. The tag is kept besides the row, so they
    // can tell when the same row number has come to hold another record.
    m_editRow = row;
    m_editColumn = column;
    m_editTag = tag;
    if (c->editor == TagEditor::Edit) {
        m_list->BeginCellEdit(row, column, ColumnTextLimit(column));
        return;
    }
    QComboBox* list = m_list->CellList();
    // One combo box serves all cells, so entries left from the previous cell are removed first.
    list->clear();
    list->addItem(LoadStr(kEnabledId), 1);
    list->addItem(LoadStr(kDisabledId), 0);
    const int stored = c->cell == TagCell::OnChange ? tag->EnableOnChange : tag->EnableInterval;
    // The stored value is reduced to 1 or 0 before the search, since another non-zero value such
    // as 2 would match no entry and leave nothing selected.
    list->setCurrentIndex(list->findData(stored ? 1 : 0));
    m_list->BeginCellList(row, column);
}

void CTagListPage::OnCellEditEnded(const QString& text)
{
    const TagColumn* c = ColumnAt(m_editColumn);
    // The rows may have been rebuilt while the edit was open.
    if (!c || !m_editTag || TagAt(m_editRow) != m_editTag)
        return;
    const QString header = LoadStr(HeaderIdOf(c->cell));
    // A refused text returns before anything is written, so the cell and the record both keep
    // their old value.
    if (!AcceptCellText(c->cell, header, text))
        return;
    m_list->SetItemText(m_editRow, m_editColumn, text);
    switch (c->cell) {
    case TagCell::Desc: m_editTag->SetDesc(text); break;
    // Text that toInt cannot read becomes 0, so any refusal has to happen in AcceptCellText above.
    case TagCell::Percentage: m_editTag->Percentage = text.toInt(); break;
    case TagCell::IntervalTime: m_editTag->Interval = text.toInt(); break;
    default: break;
    }
}

void CTagListPage::OnCellListEnded(int index)
{
    const TagColumn* c = ColumnAt(m_editColumn);
    // A negative index means no entry was picked and stores nothing. The comparison with m_editTag
    // is the same guard against rebuilt rows as in OnCellEditEnded.
    if (index < 0 || !c || !m_editTag || TagAt(m_editRow) != m_editTag)
        return;
    QComboBox* list = m_list->CellList();
    m_list->SetItemText(m_editRow, m_editColumn, list->itemText(index));
    // The value comes from the entry's item data, so it depends neither on the order of the
    // entries nor on their translated text.
    const int value = list->itemData(index).toInt();
    if (c->cell == TagCell::OnChange)
        m_editTag->EnableOnChange = value;
    else if (c->cell == TagCell::Interval)
        m_editTag->EnableInterval = value;
}

void CTagListPage::SelectAll()
{
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        // The loading flag is not set here, so a change signal raised by this call also applies
        // the page's check rule. The record is marked selected below in any case, even if a row
        // that was already ticked raises no signal.
        m_list->SetCheck(row, true);
        if (CTagSetting* tag = TagAt(row))
            tag->selected = 1;
    }
}

void CTagListPage::DeselectAll()
{
    // As in SelectAll, each record is updated directly besides whatever the change signal does.
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        m_list->SetCheck(row, false);
        if (CTagSetting* tag = TagAt(row))
            tag->selected = 0;
    }
}

void CTagListPage::CopyToChecked()
{
    // The helper gets two callbacks: the first says which columns may be copied, the second copies
    // the values between the records of two rows. The second returns false and changes nothing
    // when either row has no tag.
    ApplyHighlightedRowToChecked(
        *m_list, [this](int column) { return IsEditableColumn(column); },
        [this](int source, int target) {
            const CTagSetting* from = TagAt(source);
            CTagSetting* to = TagAt(target);
            if (!from || !to)
                return false;
            CopyTagValues(*to, *from);
            to->selected = 1;
            return true;
        });
}

void CTagListPage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    m_list->setGeometry(rect());
}

std::vector<int> TagTypeListOf(const CDeviceConfig* config, const CDeviceConfigSlot* slot,
                               const std::function<std::vector<CTagSetting*>(const CDeviceConfigSlot&)>& tagsOf)
{
    auto flagsOf = [&tagsOf](const CDeviceConfigSlot& s) {
        uint32_t flags = 0;
        for (const CTagSetting* tag : tagsOf(s)) {
            // Serial tags are passed over because their ChannelOrPort is a port number and would
            // be taken for a channel.
            if (tag && tag->IsSerial == 0) {
                if (const CIOChannelSetting* channel = ChannelOf(&s, *tag))
                    flags |= IoKindFlags(channel->GetKind());
            }
        }
        // The serial flag depends on the slot having the property, not on its tags, so a slot
        // without a single serial tag still contributes it.
        if (SerialOf(&s))
            flags |= KindFlag::Serial;
        return flags;
    };
    uint32_t flags = 0;
    if (slot) {
        flags = flagsOf(*slot);
    } else {
        // The flags of all slots are merged: one slot with DI and another with AO give both flags,
        // and a type found in several slots still counts once.
        for (int position = 0; config && position < config->GetSlotCount(); ++position) {
            if (const CDeviceConfigSlot* each = config->GetSlotAt(position))
                flags |= flagsOf(*each);
        }
    }
    std::vector<TypeListRule> rules;
    for (const TagType& type : kTagTypes)
        rules.push_back({type.stringId, type.flags});
    // The flags come from the channels' GetKind while LoadSlotTags compares GetType, so an offered
    // type can lead to a page without rows.
    return BuildTypeList(flags, rules);
}

std::vector<CTagSetting*> SlotTagPool(const CDeviceConfigSlot& slot, int propertyKind)
{
    std::vector<CTagSetting*> tags;
    // The class of the property found decides how its tags are read; a missing property or one of
    // another class gives an empty result. The pointers still belong to the property, and callers
    // here test each one for null.
    const CDeviceConfigProperty* property = slot.GetPropertyByType(propertyKind);
    if (const auto* log = dynamic_cast<const CDeviceDataLoggingProperty*>(property)) {
        for (int i = 0; i < log->GetTagCount(); ++i)
            tags.push_back(log->GetTag(static_cast<uint32_t>(i)));
    } else if (const auto* vopc = dynamic_cast<const CDeviceVOPCProperty*>(property)) {
        for (uint32_t i = 0; i < vopc->GetTagCount(); ++i)
            tags.push_back(vopc->GetTag(i));
    }
    return tags;
}

// Searches the type table, so 3008 gives kIoTypeCounter and an id outside the table gives -1.
int TagPageKindOfType(int stringId)
{
    for (const TagType& type : kTagTypes) {
        if (type.stringId == stringId)
            return type.kind;
    }
    return -1;
}

// The reverse of TagPageKindOfType; the -1 for an unknown kind is also what
// CPageSelection::SelectType takes as no page.
int TagTypeOfPageKind(int kind)
{
    for (const TagType& type : kTagTypes) {
        if (type.kind == kind)
            return type.stringId;
    }
    return -1;
}
