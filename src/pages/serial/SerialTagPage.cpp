/*
 * Edits the Modbus tags of one port through a form that works on m_buffer, a copy, so a tag
 * changes only on Add or Apply. Tags are stored as runs: a head entry followed by its
 * continuations, with one list row per head and the head's pointer as row data. Add, Apply and
 * Delete share the same path: find the run, check the form where one is written, confirm what
 * depends on the tags, change the tag list, then bring the rows back in line. Settings elsewhere
 * refer to tags by index, so changing a run's length also means shifting those references.
 */
#include "SerialTagPage.h"

#include "ConfirmDependentChange.h"
#include "FieldBinder.h"
#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "ReportColumns.h"
#include "SerialTagRuns.h"

#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// One entry of a drop-down list: the number stored in the tag and the text shown for it.
struct Choice {
    int value;
    const char* text;
};
const std::array<Choice, 4> kDataTypes = {{{1, "BOOL"}, {3, "WORD"}, {4, "DWORD"}, {6, "FLOAT"}}};
// FillChoices keeps this order, so 1 stands before 0 and 3 before 2. The first entry offered is
// also the fallback that SelectOrFirst takes.
const std::array<Choice, 4> kConversions = {
    {{1, "LoWord & HiWord"}, {0, "HiWord & LoWord"}, {3, "LoByte & HiByte"}, {2, "HiByte & LoByte"}}};
const std::array<Choice, 4> kFunctionCodes = {{{1, "01: Read Coil Status"},
                                               {2, "02: Read Input Status"},
                                               {3, "03: Read Holding Registers"},
                                               {4, "04: Read Input Registers"}}};

// These must equal the values of BOOL and WORD in kDataTypes, since the rebuild methods compare
// the buffer's type with them.
constexpr int kBool = 1;
constexpr int kWord = 3;

const std::array<ReportColumn, CSerialTagPage::kColumnCount> kColumns = {
    {{"No.", 30},
     {"Tag Name", 100},
     {"Data Type", 100},
     {"Data Conversion", 100},
     {"Device ID", 100},
     {"Start Address", 100},
     {"Function Code", 150},
     {"Tag Count", 150}}};

// One to thirty characters, none of them a dot.
inline constexpr ConstPattern kPatternNoDot = "^([^.]){1,30}$";

const QString kMaxTagsText = QStringLiteral("The maximum serial tags for each port are %1.");
const QString kNameLengthText = QStringLiteral("The string length exceeds the maximum length (%1).");
const QString kDeviceIdText = QStringLiteral("The Device ID should be between 1 and 247.");
const QString kExistsText = QStringLiteral("\"%1\" already exists.");
const QString kDotText = QStringLiteral("Character '.' is not allowed.");

template <size_t N>
QString ChoiceText(const std::array<Choice, N>& choices, int value)
{
    for (const Choice& choice : choices) {
        if (choice.value == value)
            return QString::fromLatin1(choice.text);
    }
    // A value outside the table gives an empty text, so a tag with an unknown code gets a blank
    // cell.
    return {};
}

// Fills the list with the entries of those values, in the table's order.
template <size_t N>
void FillChoices(QComboBox* list, const std::array<Choice, N>& choices, const std::vector<int>& values)
{
    list->clear();
    for (const Choice& choice : choices) {
        if (std::find(values.begin(), values.end(), choice.value) != values.end())
            list->addItem(QString::fromLatin1(choice.text), choice.value);
    }
}

// Selects the entry of the value; when none has it, the first, whose value the field takes.
void SelectOrFirst(QComboBox* list, int& field)
{
    // Example: the function code is 3 and the type changes to BOOL, which offers only 1 and 2. The
    // search fails, entry 0 is selected and the field becomes 1, so list and buffer agree. An
    // empty list leaves the field alone and selects nothing.
    int index = list->findData(field);
    if (index < 0 && list->count() > 0) {
        index = 0;
        field = list->itemData(0).toInt();
    }
    list->setCurrentIndex(index);
}

} // namespace

// Keeps m_busy set for a scope, so selection changes made by the code don't reach the form through
// OnRowSelectionChanged. It restores the earlier value instead of false because scopes nest: Fill
// holds one while SelectRow opens another, and the outer one must still be in force after the
// inner one ends.
class CSerialTagPage::CBusy {
public:
    explicit CBusy(CSerialTagPage& page) : m_page(page), m_was(page.m_busy) { page.m_busy = true; }
    ~CBusy() { m_page.m_busy = m_was; }
    CBusy(const CBusy&) = delete;
    CBusy& operator=(const CBusy&) = delete;

private:
    CSerialTagPage& m_page;
    bool m_was;
};

CSerialTagPage::CSerialTagPage(QWidget* parent) : CSerialModePage(parent) {}

CSerialTagPage::~CSerialTagPage() = default;

QString CSerialTagPage::DataTypeText(int type)
{
    return ChoiceText(kDataTypes, type);
}

QString CSerialTagPage::ConversionText(int conversion)
{
    return ChoiceText(kConversions, conversion);
}

QString CSerialTagPage::FunctionCodeText(int code)
{
    return ChoiceText(kFunctionCodes, code);
}

bool CSerialTagPage::BuildPage()
{
    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("TagList"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    SetUpReportColumns(*m_list, kColumns);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { OnRowSelectionChanged(); });

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("TagName"));
    m_name->setMaxLength(kMaxNameLength);
    m_dataType = new QComboBox(this);
    m_dataType->setObjectName(QStringLiteral("DataType"));
    m_conversion = new QComboBox(this);
    m_conversion->setObjectName(QStringLiteral("DataConversion"));
    // Lets digits or an empty text through but checks no range; CheckForm does that. An empty
    // device ID reads as 0 and is refused there.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    m_deviceId = new QLineEdit(this);
    m_deviceId->setObjectName(QStringLiteral("DeviceID"));
    m_deviceId->setValidator(digits);
    m_startAddress = new QLineEdit(this);
    m_startAddress->setObjectName(QStringLiteral("StartAddress"));
    m_startAddress->setValidator(digits);
    m_functionCode = new QComboBox(this);
    m_functionCode->setObjectName(QStringLiteral("FunctionCode"));
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    m_timeout = new QLineEdit(this);
    m_timeout->setObjectName(QStringLiteral("TagTimeout"));
    m_tagCount = new QLineEdit(this);
    m_tagCount->setObjectName(QStringLiteral("TagCount"));
    m_tagCountLabel = new QLabel(QStringLiteral("Tag Count"), this);

    auto* form = new QGridLayout;
    auto label = [this](const char* text) { return new QLabel(QString::fromLatin1(text), this); };
    form->addWidget(label("Name"), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(label("Data Type"), 0, 2);
    form->addWidget(m_dataType, 0, 3);
    form->addWidget(label("Device ID"), 1, 0);
    form->addWidget(m_deviceId, 1, 1);
    form->addWidget(label("Data Conversion"), 1, 2);
    form->addWidget(m_conversion, 1, 3);
    form->addWidget(label("Start Address"), 2, 0);
    form->addWidget(m_startAddress, 2, 1);
    form->addWidget(label("Function Code"), 2, 2);
    form->addWidget(m_functionCode, 2, 3);
    form->addWidget(m_tagCountLabel, 3, 0);
    form->addWidget(m_tagCount, 3, 1);
    // The tag count is hidden along with its label but still takes part: ShowBuffer writes the
    // length into it, and its text feeds the buffer.
    m_tagCountLabel->hide();
    m_tagCount->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_add);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_delete);
    auto* timeout = new QHBoxLayout;
    timeout->addWidget(label("Timeout Setting (sec(s))"));
    timeout->addWidget(m_timeout);
    timeout->addStretch(1);
    auto* page = new QVBoxLayout(this);
    // Six rows in view, so the form and its buttons fit below the list on a page of its height.
    m_list->setMaximumHeight(150);
    page->addWidget(m_list);
    page->addLayout(form);
    page->addLayout(buttons);
    page->addLayout(timeout);
    page->addStretch(1);

    // The form's edits write into the buffer only, never into a tag.
    BindEditOnLeave(
        m_name, [this] { return m_buffer->TagName; },
        [this](const QString& text) {
            m_buffer->TagName = text;
            return true;
        });
    BindEditOnLeave(
        m_deviceId, [this] { return QString::number(m_buffer->DeviceID); },
        [this](const QString& text) {
            m_buffer->DeviceID = text.toInt();
            return true;
        });
    BindEditOnLeave(
        m_startAddress, [this] { return QString::number(m_buffer->StartAddr); },
        [this](const QString& text) {
            m_buffer->StartAddr = static_cast<uint16_t>(text.toUInt());
            return true;
        });
    // This signal also fires when code sets the text. An empty or unreadable text converts to 0
    // and is raised to 1, so a run keeps at least its head.
    connect(m_tagCount, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_buffer->Length = std::max(1, text.toInt()); });
    connect(m_conversion, &QComboBox::activated, this,
            [this](int index) { m_buffer->DataConversion = m_conversion->itemData(index).toInt(); });
    // The type decides which function codes and conversions are possible, so the dependent lists
    // are rebuilt at once. The activated signal isn't sent for changes made in code, so the
    // rebuild can't call itself again.
    connect(m_dataType, &QComboBox::activated, this, [this](int index) {
        m_buffer->TagType = m_dataType->itemData(index).toInt();
        RunListChain();
    });
    // The function code affects only the conversions, so the type and function code lists can stay
    // as they are.
    connect(m_functionCode, &QComboBox::activated, this, [this](int index) {
        m_buffer->FunctionCode = m_functionCode->itemData(index).toInt();
        RebuildConversions();
    });
    // Unlike the form above, the timeout belongs to the whole tag list and is stored while it is
    // typed, without Add or Apply. Values outside 1 to 65535 are refused.
    BindEditOnEveryEdit(
        m_timeout, [this] { return Port() ? QString::number(Port()->GetTagList().GetTimeout()) : QString(); },
        [this](const QString& text) {
            if (!isVisible() || !Port())
                return true;
            const CLineEditTextSource source(m_timeout);
            if (ValidateUIntEdit(&source, 1, 65535) != S_OK)
                return false;
            Port()->GetTagList().SetTimeout(static_cast<int>(text.toUInt()));
            return true;
        });
    connect(m_add, &QPushButton::clicked, this, [this] { Add(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { Delete(); });
    return true;
}

void CSerialTagPage::Fill(CDeviceConfig* config, CSerialPortSetting* port)
{
    // Emptying and filling the list changes its selection, and the handler would otherwise copy
    // half-loaded data into the form.
    CBusy busy(*this);
    m_config = config;
    CSerialModePage::Fill(port);
    m_list->DeleteAllItems();
    // A fresh buffer gives the form the default values when the port has no tags, instead of those
    // of the port shown before.
    m_buffer = std::make_unique<CSerialTagSetting>();
    m_selectedRow = -1;
    if (port && port->GetTagList().GetCount() > 0) {
        const CSerialTagList& tags = port->GetTagList();
        for (int i = 0; i < tags.GetCount(); ++i) {
            CSerialTagSetting* entry = tags.GetAt(i);
            // The device takes no "." in a tag name.
            entry->TagName.replace(u'.', u'_');
            // Continuations get no row. The number shown is the entry's index in the tag list, so
            // a run of three followed by another head gives rows 0 and 3. The row keeps a plain
            // pointer, and the tag list owns the entry.
            if (entry->IsHead)
                SetRowTexts(m_list->AppendItem(QString::number(i), reinterpret_cast<quintptr>(entry)), *entry);
        }
        tags.GetAt(0)->CopyTo(*m_buffer);
        if (m_list->GetItemCount() > 0)
            SelectRow(0);
    }
    if (port)
        m_timeout->setText(QString::number(port->GetTagList().GetTimeout()));
    ShowBuffer();
    // Looked up on each fill for CheckForm and IsNameTaken. Without the property the permitted
    // number of tags is 0, so the form is refused.
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    m_serial = head ? dynamic_cast<CDeviceSerialSettingProperty*>(head->GetPropertyByType(kPropSerial)) : nullptr;
}

int CSerialTagPage::PortIndex() const
{
    return Port() ? Port()->GetPortIndex() : -1;
}

CSerialTagSetting* CSerialTagPage::HeadAt(int row) const
{
    // A row of -1, meaning no selection, is out of range and gives null, so callers can pass
    // SelectedRow straight in.
    return row >= 0 && row < m_list->GetItemCount() ? reinterpret_cast<CSerialTagSetting*>(m_list->GetItemData(row))
                                                    : nullptr;
}

int CSerialTagPage::SelectedRow() const
{
    const QList<QTableWidgetSelectionRange> ranges = m_list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void CSerialTagPage::SelectRow(int row)
{
    // The guard keeps the selection handler from loading the row into the form, so callers that
    // want its values shown must do that themselves.
    CBusy busy(*this);
    m_list->selectRow(row);
    m_selectedRow = row;
}

void CSerialTagPage::OnRowSelectionChanged()
{
    if (m_busy || !Port())
        return;
    const int row = SelectedRow();
    const bool hasEntries = Port()->GetTagList().GetCount() > 0;
    // While there are tags, a lost selection leaves the form and the remembered row as they were.
    if (hasEntries && row < 0)
        return;
    if (hasEntries) {
        if (CSerialTagSetting* head = HeadAt(row))
            head->CopyTo(*m_buffer);
        m_selectedRow = row;
    } else {
        // With no tags left there is no row to copy from, so the form goes back to default values.
        m_buffer = std::make_unique<CSerialTagSetting>();
        m_selectedRow = -1;
    }
    ShowBuffer();
}

void CSerialTagPage::ShowBuffer()
{
    m_name->setText(m_buffer->TagName);
    m_deviceId->setText(QString::number(m_buffer->DeviceID));
    m_startAddress->setText(QString::number(m_buffer->StartAddr));
    RunListChain();
    m_tagCount->setText(QString::number(m_buffer->Length));
}

void CSerialTagPage::RunListChain()
{
    // The types don't depend on anything, so this list is filled once and later only its selection
    // moves.
    if (m_dataType->count() == 0) {
        for (const Choice& type : kDataTypes)
            m_dataType->addItem(QString::fromLatin1(type.text), type.value);
    }
    m_dataType->setCurrentIndex(m_dataType->findData(m_buffer->TagType));
    // The order matters: the function codes depend on the type, and the conversions on both.
    // Choosing BOOL can change the function code, and the conversions must be built from the
    // corrected one.
    RebuildFunctionCodes();
    RebuildConversions();
}

void CSerialTagPage::RebuildFunctionCodes()
{
    // A bit tag is read from coils or inputs only.
    FillChoices(m_functionCode, kFunctionCodes,
                m_buffer->TagType == kBool ? std::vector<int>{1, 2} : std::vector<int>{1, 2, 3, 4});
    SelectOrFirst(m_functionCode, m_buffer->FunctionCode);
}

void CSerialTagPage::RebuildConversions()
{
    // Codes 1 and 2 read single bits. A BOOL read with either is offered only value 3, a WORD the
    // two byte orders, and the other cases the two word orders.
    const bool bits = m_buffer->FunctionCode == 1 || m_buffer->FunctionCode == 2;
    const int type = m_buffer->TagType;
    std::vector<int> offered;
    if (bits && type == kBool)
        offered = {3};
    else if (type == kWord)
        offered = {3, 2};
    else
        offered = {1, 0};
    FillChoices(m_conversion, kConversions, offered);
    SelectOrFirst(m_conversion, m_buffer->DataConversion);
    // Bits come as they are: the order is shown but not chosen.
    if (bits)
        m_conversion->setCurrentIndex(0);
    m_conversion->setEnabled(!bits);
}

void CSerialTagPage::ReadEdits()
{
    // The bound edits hand over their text when they are left. Reading them again here makes sure
    // that the buffer holds what is on screen when a button's action starts.
    m_buffer->TagName = m_name->text();
    m_buffer->DeviceID = m_deviceId->text().toInt();
    m_buffer->StartAddr = static_cast<uint16_t>(m_startAddress->text().toUInt());
}

QStringList CSerialTagPage::CandidateNames() const
{
    // A run takes one name per entry: the name "Pump" with a length of 3 gives "Pump", "Pump_1"
    // and "Pump_2".
    QStringList names{m_buffer->TagName};
    for (int k = 1; k < m_buffer->Length; ++k)
        names.append(QStringLiteral("%1_%2").arg(m_buffer->TagName).arg(k));
    return names;
}

bool CSerialTagPage::IsNameTaken(const QStringList& candidates, int skipStart, int skipSpan, QString& taken) const
{
    // Tag names must be unique over all ports of the unit, not just this one. The comparison is
    // case-sensitive, so "Pump" and "pump" can both exist.
    for (int p = 0; m_serial && p < m_serial->GetPortCount(); ++p) {
        const CSerialPortSetting* port = m_serial->GetPort(p);
        const bool own = port == Port();
        for (int i = 0; i < port->GetTagList().GetCount(); ++i) {
            // Leaves out the run being replaced, so a tag can keep its own name: a start of 2 and
            // a span of 3 skip entries 2 to 4 of this port. The values -1 and 0 passed by Add skip
            // nothing.
            if (own && i >= skipStart && i < skipStart + skipSpan)
                continue;
            const QString& name = port->GetTagList().GetAt(i)->TagName;
            // An empty name is left to the pattern check, which says what is wrong with it.
            if (!name.isEmpty() && candidates.contains(name)) {
                taken = name;
                return true;
            }
        }
    }
    // Channel aliases of the main unit share the same set of names, so a tag may not take one of
    // them either.
    const CDeviceConfigSlot* head = m_config ? m_config->GetSlot(0) : nullptr;
    const auto* io = head ? dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
    for (const QString& candidate : candidates) {
        for (uint32_t c = 0; io && !candidate.isEmpty() && c < io->GetChannelCount(); ++c) {
            if (io->GetChannel(c)->GetAlias() == candidate) {
                taken = candidate;
                return true;
            }
        }
    }
    return false;
}

bool CSerialTagPage::CheckForm(int entryCount, int skipStart, int skipSpan)
{
    const int maximum = m_serial ? m_serial->GetMaxSerialTagCount() : 0;
    // The caller leaves the run being replaced out of entryCount. With a maximum of 10 and a full
    // list, replacing three entries by three gives 7 + 3 = 10 and passes.
    if (entryCount + m_buffer->Length > maximum) {
        Prompt(0, kMaxTagsText.arg(maximum));
        return false;
    }
    if (m_buffer->TagName.size() > kMaxNameLength) {
        Prompt(0, kNameLengthText.arg(kMaxNameLength));
        return false;
    }
    if (m_buffer->DeviceID < 1 || m_buffer->DeviceID > 247) {
        Prompt(0, kDeviceIdText);
        return false;
    }
    // The range is checked on the edit's text because the buffer holds only 16 bits. A typed 70000
    // is already 4464 there and would look valid.
    const CLineEditTextSource start(m_startAddress);
    if (ValidateUIntEdit(&start, 0, 65535) != S_OK)
        return false;
    QString taken;
    if (IsNameTaken(CandidateNames(), skipStart, skipSpan, taken)) {
        Prompt(0, kExistsText.arg(taken));
        return false;
    }
    if (!RegexMatch(m_buffer->TagName, kPatternNoDot)) {
        Prompt(0, kDotText + QStringLiteral("\r\n"), PromptKind::Error);
        return false;
    }
    return true;
}

std::vector<std::unique_ptr<CSerialTagSetting>> CSerialTagPage::BufferRun() const
{
    // Builds new entries that belong to the caller and leaves the buffer untouched, so the form
    // can be used again for the next tag.
    std::vector<std::unique_ptr<CSerialTagSetting>> run;
    auto head = std::make_unique<CSerialTagSetting>();
    m_buffer->CopyTo(*head);
    head->IsHead = 1;
    head->Length = std::max(1, m_buffer->Length);
    for (int k = 1; k < head->Length; ++k)
        run.push_back(head->MakeContinuation(k));
    // The head goes in last, although it comes first in the run, because moving it leaves the
    // local pointer empty and the loop above still needs it.
    run.insert(run.begin(), std::move(head));
    return run;
}

void CSerialTagPage::SetRowTexts(int row, const CSerialTagSetting& head)
{
    m_list->SetItemText(row, kColName, head.TagName);
    m_list->SetItemText(row, kColDataType, DataTypeText(head.TagType));
    m_list->SetItemText(row, kColConversion, ConversionText(head.DataConversion));
    m_list->SetItemText(row, kColDeviceId, QString::number(head.DeviceID));
    m_list->SetItemText(row, kColStartAddress, QString::number(head.StartAddr));
    m_list->SetItemText(row, kColFunctionCode, FunctionCodeText(head.FunctionCode));
    m_list->SetItemText(row, kColTagCount, QString::number(head.Length));
}

void CSerialTagPage::RenumberRows()
{
    const CSerialTagList& tags = Port()->GetTagList();
    // The number is the head's index in the tag list, not its row, so it changes for later rows
    // whenever a run before them grows, shrinks or goes.
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        m_list->SetItemText(row, kColNo, QString::number(tags.FindIntIndex(HeadAt(row))));
}

bool CSerialTagPage::Add()
{
    if (!Port() || !m_config)
        return false;
    CSerialTagList& tags = Port()->GetTagList();
    ReadEdits();
    // Nothing is changed before this check, so a refused form leaves the tags as they were. There
    // is no run to skip when adding.
    if (!CheckForm(tags.GetCount(), -1, 0))
        return false;
    CBusy busy(*this);
    // Taken before appending, so it is the index of the new head. Entries added at the end don't
    // move the others, which is why Add has no references to shift or confirm.
    const int index = tags.GetCount();
    for (auto& entry : BufferRun())
        tags.Append(std::move(entry));
    CSerialTagSetting* head = tags.GetAt(index);
    const int row = m_list->AppendItem(QString::number(index), reinterpret_cast<quintptr>(head));
    SetRowTexts(row, *head);
    SelectRow(row);
    return true;
}

bool CSerialTagPage::SelectedRun(SelectedTag& selected) const
{
    // Collects what Apply and Delete need to know about the selected row. When it returns false
    // the result must not be used: there is no selection, no port or configuration, or the head is
    // no longer in the list.
    selected.row = SelectedRow();
    selected.head = HeadAt(selected.row);
    if (!Port() || !m_config || !selected.head)
        return false;
    const CSerialTagList& tags = Port()->GetTagList();
    selected.start = tags.FindIntIndex(selected.head);
    selected.length = SerialTagRunSpan(tags, selected.start);
    return selected.start >= 0;
}

bool CSerialTagPage::Apply()
{
    SelectedTag selected;
    if (!SelectedRun(selected))
        return false;
    CBusy busy(*this);
    CSerialTagList& tags = Port()->GetTagList();
    const int row = selected.row;
    CSerialTagSetting* head = selected.head;
    const int u = selected.start;
    const int oldLength = selected.length;
    ReadEdits();
    // The old run is taken out of the count and out of the name search, since the new one replaces
    // it.
    if (!CheckForm(tags.GetCount() - oldLength, u, oldLength))
        return false;
    const int newLength = std::max(1, m_buffer->Length);
    const int port = PortIndex();
    const int type = m_buffer->TagType;
    CDeviceConfig& config = *m_config;

    // Both lists are confirmed before either change is made, so a Cancel at the second leaves
    // the rules as they were too.
    std::vector<DependentChange> changes;
    if (CTFproperty* rules = FindHeadRuleProperty(m_config)) {
        // Makes the two callbacks of the rule change from one body. They differ only in checkOnly,
        // which is 1 when the effects are listed and 0 when they are carried out.
        auto pass = [rules, port, u, type](int checkOnly) {
            return [rules, port, u, type, checkOnly](QStringList& lines) {
                rules->OnSerialTagDataTypeChanged(checkOnly, port, u, type, lines);
            };
        };
        changes.push_back({pass(1), pass(0), LoadStr(kRuleCaptionId), LoadStr(kRuleTitleId)});
    }
    // A shorter run takes the settings that name its last entries; those after it move along.
    const int dropped = std::max(0, oldLength - newLength);
    // Example: a run at 2 shrinks from 5 entries to 3, so references to entries 5 and 6 go and
    // those from 7 on move by -2. If it grows from 3 to 5, nothing is dropped and references from
    // 5 on move by +2.
    changes.push_back(
        {[&config, port, u, newLength, dropped](QStringList& lines) {
             BroadcastSerialTagsRemoved(config, 1, port, u + newLength, dropped, lines);
         },
         [&config, port, u, oldLength, newLength, dropped](QStringList& lines) {
             // The removal uses the old indices, so it must come before the shift; otherwise later
             // tags' references could already have moved into the range being removed.
             BroadcastSerialTagsRemoved(config, 0, port, u + newLength, dropped, lines);
             config.BroadcastShiftSerialTags(port, u + oldLength, newLength - oldLength);
         },
         LoadStr(kDeleteSerialTagCaptionId), LoadStr(kDeleteSerialTagTitleId)});
    if (!ConfirmDependentChanges(changes, m_log))
        return false;

    // The references have been handled by now, and the tag list follows. The old run leaves and
    // the new one goes in at the same start, so the order of the other tags is kept.
    tags.RemoveTagRun(head);
    int position = u;
    for (auto& entry : BufferRun())
        tags.InsertTagAt(position++, std::move(entry));
    CSerialTagSetting* newHead = tags.GetAt(u);
    // The row still points at the removed head. It must get the new pointer before RenumberRows,
    // which looks every row's head up in the tag list.
    m_list->SetItemData(row, reinterpret_cast<quintptr>(newHead));
    SetRowTexts(row, *newHead);
    RenumberRows();
    return true;
}

bool CSerialTagPage::Delete()
{
    SelectedTag selected;
    if (!SelectedRun(selected))
        return false;
    CBusy busy(*this);
    const int row = selected.row;
    const int u = selected.start;
    const int length = selected.length;
    const int port = PortIndex();
    CDeviceConfig& config = *m_config;
    CSerialPortSetting& record = *Port();
    // The first callback lists what uses the entries from u on for the length of the run. The
    // second removes the run and needs only its start.
    const DependentChange removal{
        [&config, port, u, length](QStringList& lines) { BroadcastSerialTagsRemoved(config, 1, port, u, length, lines); },
        [&config, &record, u](QStringList& lines) { RemoveSerialTagRun(config, record, u, lines); },
        LoadStr(kDeleteSerialTagCaptionId), LoadStr(kDeleteSerialTagTitleId)};
    // On Cancel the row, the tags and their dependents all stay.
    if (!ConfirmDependentChanges({removal}, m_log))
        return false;
    // The row's head has left the tag list, so the row must go before the others are numbered
    // again through their pointers.
    m_list->DeleteItem(row);
    RenumberRows();
    if (m_list->GetItemCount() > 0)
        SelectRow(0);
    else
        m_selectedRow = -1;
    return true;
}
