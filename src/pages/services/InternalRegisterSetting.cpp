/*
 * Lists the internal registers of one kind in a three-column table and writes edits straight into
 * the channel objects behind the rows. BuildPage creates the widgets and must run before LoadPage,
 * which adds a row per matching channel and keeps the channel's address as the row's item data;
 * ChannelAt turns a row back into its channel. A click opens the cell edit in OnCellClicked, and
 * OnCellEditEnded passes the text to CommitValue or CommitName. Auto-naming starts from
 * m_selectedRow, which a click in the number column sets. m_kind decides which channels are
 * listed, which register field is used and which range is accepted.
 */
#include "InternalRegisterSetting.h"

#include "DigitsOnly.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "PatternChecks.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

enum : int {
    kIdsNumber = 5445,
    kIdsName = 60055,
    kIdsNameExists = 60076,
    kIdsDotNotAllowed = 1991,
    kIdsNameTooLong = 1472,
};

// 1 to 30 characters, none of them a ".".
constexpr ConstPattern kRegisterNamePattern = "^([^.]){1,30}$";
const QString kSelectFirst = QStringLiteral("Select an Internal Register first.");
constexpr double kFloatLimit = 3.4028234663852886e38;
// The in-cell edit over a column without a limit of its own.
constexpr int kUnlimitedText = 32767;

// Both edit limits are 0 here, so OnCellClicked opens the cells with kUnlimitedText and the length
// of a name is judged only on commit.
const CInternalRegisterSetting::Kind kWordKind = {kIoTypeIR, 3018, 60051, CInternalRegisterSetting::ValueKind::Word, 0, 0};

} // namespace

CInternalRegisterSetting::CInternalRegisterSetting(CDeviceConfig* config, QWidget* parent)
    : CInternalRegisterSetting(kWordKind, config, parent)
{
}

// The kind is copied, so the caller's object need not outlive the page. The widget pointers stay
// null until BuildPage.
CInternalRegisterSetting::CInternalRegisterSetting(const Kind& kind, CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent), m_kind(kind)
{
}

// Looks the property up afresh on each call instead of keeping a pointer. The result is null
// without a configuration, without a slot 0 or when the property is of another class, so callers
// must test it.
CDeviceIOProperty* CInternalRegisterSetting::IO() const
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head ? dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
}

QString CInternalRegisterSetting::Title() const
{
    return LoadStr(m_kind.titleId);
}

// Asks the property, not the list. Without a property the count is 0, which makes OnAutoNaming
// refuse whatever row is selected.
int CInternalRegisterSetting::RegisterCount() const
{
    const CDeviceIOProperty* io = IO();
    if (!io)
        return 0;
    switch (m_kind.value) {
    case ValueKind::Word:
        return io->GetIRCount();
    case ValueKind::Bool:
        return io->GetBIRCount();
    case ValueKind::DWord:
        return io->GetDWIRCount();
    case ValueKind::Float:
        return io->GetFIRCount();
    }
    return 0;
}

bool CInternalRegisterSetting::BuildPage()
{
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(Title(), this);
    layout->addWidget(m_title);
    m_list = new CInCellListCtrl(this);
    m_list->setObjectName(QStringLiteral("RegisterList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt's own item editors stay off; a cell is edited only through BeginCellEdit, so that
    // OnCellEditEnded sees the text.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    KeepStandardColours(m_list->CellEdit());
    m_list->InsertColumn(kNumberColumn, LoadStr(kIdsNumber), CListCtrl::LVCFMT_LEFT, 29);
    m_list->InsertColumn(kNameColumn, LoadStr(kIdsName), CListCtrl::LVCFMT_LEFT, 170);
    m_list->InsertColumn(kValueColumn, LoadStr(m_kind.valueHeaderId), CListCtrl::LVCFMT_LEFT, 100);
    m_list->SetHotCells([](int, int column) { return column == kNameColumn || column == kValueColumn; });
    connect(m_list, &CInCellListCtrl::CellClicked, this, &CInternalRegisterSetting::OnCellClicked);
    connect(m_list, &CInCellListCtrl::CellEditEnded, this, &CInternalRegisterSetting::OnCellEditEnded);
    layout->addWidget(m_list, 1);

    auto* naming = new QGridLayout;
    m_startPostfix = new QLineEdit(QStringLiteral("0"), this);
    m_startPostfix->setObjectName(QStringLiteral("StartPostfix"));
    m_length = new QLineEdit(QStringLiteral("2"), this);
    m_length->setObjectName(QStringLiteral("Length"));
    // Two digits cap the start at 99, but a length such as 60 can still be typed; OnLengthLeft
    // deals with that.
    for (QLineEdit* edit : {m_startPostfix, m_length}) {
        edit->setMaxLength(2);
        SetDigitsOnly(edit, true);
    }
    m_autoNaming = new QPushButton(QStringLiteral("Auto-naming"), this);
    // In a dialog, Enter would otherwise press the button and rename registers while a number is
    // being typed.
    m_autoNaming->setAutoDefault(false);
    naming->addWidget(new QLabel(QStringLiteral("Start Postfix No."), this), 0, 0);
    naming->addWidget(m_startPostfix, 0, 1);
    naming->addWidget(new QLabel(QStringLiteral("Length"), this), 0, 2);
    naming->addWidget(m_length, 0, 3);
    naming->addWidget(m_autoNaming, 0, 4);
    naming->setColumnStretch(5, 1);
    layout->addLayout(naming);
    connect(m_autoNaming, &QPushButton::clicked, this, &CInternalRegisterSetting::OnAutoNaming);
    connect(m_length, &QLineEdit::editingFinished, this, &CInternalRegisterSetting::OnLengthLeft);
    connect(m_startPostfix, &QLineEdit::editingFinished, this, &CInternalRegisterSetting::OnStartPostfixLeft);
    return true;
}

void CInternalRegisterSetting::LoadPage()
{
    CConfigPage::LoadPage();
    m_list->DeleteAllItems();
    // The rows are rebuilt, so an old row number could point at another register. Auto-naming
    // needs a new click in the number column after each load.
    m_selectedRow = -1;
    CDeviceIOProperty* io = IO();
    for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i) {
        CIOChannelSetting* channel = io->GetChannel(i);
        if (!channel || channel->GetType() != m_kind.channelType)
            continue;
        // A "." would break the device's "name.field" addressing of the register.
        QString alias = channel->GetAlias();
        // The changed alias goes back into the channel, so merely loading the page can alter the
        // configuration: "a.b" becomes "a_b".
        if (alias.contains(u'.')) {
            alias.replace(u'.', u'_');
            channel->SetAlias(alias);
        }
        // The count is read before the row is added, so numbering starts at 0. The row holds a
        // plain pointer and does not own the channel.
        const int row = m_list->AppendItem(QString::number(m_list->GetItemCount()), quintptr(channel));
        m_list->SetItemText(row, kNameColumn, channel->GetAlias());
        m_list->SetItemText(row, kValueColumn, ValueText(*channel));
        m_list->SetReadOnlyCell(row, kNumberColumn);
    }
    m_startPostfix->setText(QStringLiteral("0"));
    m_length->setText(QStringLiteral("2"));
}

CIOChannelSetting* CInternalRegisterSetting::ChannelAt(int row) const
{
    if (row < 0 || row >= m_list->GetItemCount())
        return nullptr;
    return reinterpret_cast<CIOChannelSetting*>(m_list->GetItemData(row));
}

// Reads the field that CommitValue writes for the same kind; the two switches must stay in step. A
// Float of 1.5 is shown as "1.500".
QString CInternalRegisterSetting::ValueText(const CIOChannelSetting& channel) const
{
    const IORegisterSettings& value = channel.Register();
    switch (m_kind.value) {
    case ValueKind::Word:
    case ValueKind::Bool:
        return QString::asprintf("%d", value.value);
    case ValueKind::DWord:
        return QString::asprintf("%u", value.unsignedValue);
    case ValueKind::Float:
        return QString::asprintf("%0.3f", value.realValue);
    }
    return {};
}

void CInternalRegisterSetting::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    // The number column opens no edit; it only marks where Auto-naming starts. Clicks in the other
    // columns leave that mark alone.
    if (column == kNumberColumn) {
        m_selectedRow = row;
        return;
    }
    QLineEdit* edit = m_list->CellEdit();
    int limit = column == kNameColumn ? m_kind.nameEditLimit : m_kind.valueEditLimit;
    // One edit serves both columns, so the digit filter has to be switched at each click: on for
    // the value, off for the name. Float pages leave it alone, since their values need a sign and
    // a decimal point.
    if (m_kind.value != ValueKind::Float)
        SetDigitsOnly(edit, column == kValueColumn);
    m_editChannel = channel;
    m_list->BeginCellEdit(row, column, limit > 0 ? limit : kUnlimitedText, QMargins(-3, -2, 3, 2));
}

void CInternalRegisterSetting::OnCellEditEnded(int row, int column, const QString& text)
{
    CIOChannelSetting* channel = ChannelAt(row);
    // Drops the text if the row is gone or now holds another channel than the one the edit was
    // opened on.
    if (!channel || channel != m_editChannel)
        return;
    update();
    if (column == kValueColumn)
        CommitValue(row, *channel, text);
    else if (column == kNameColumn)
        CommitName(row, *channel, text);
}

void CInternalRegisterSetting::CommitValue(int row, CIOChannelSetting& channel, const QString& text)
{
    const CPlainTextSource source(text);
    // The range follows the kind: 0 to 1 for Bool, 0 to 65535 for Word, the full 32 bits for
    // DWord. Rejected text returns before anything is stored.
    const bool accepted = m_kind.value == ValueKind::Float ? ValidateDoubleEdit(&source, -kFloatLimit, kFloatLimit) == S_OK
                          : m_kind.value == ValueKind::DWord ? ValidateUIntEdit(&source, 0, 0xFFFFFFFFu) == S_OK
                          : ValidateUIntEdit(&source, 0, m_kind.value == ValueKind::Bool ? 1 : 65535) == S_OK;
    if (!accepted)
        return;
    const QString value = text.isEmpty() ? QStringLiteral("0") : text;
    IORegisterSettings& stored = channel.Register();
    switch (m_kind.value) {
    case ValueKind::Word:
    case ValueKind::Bool:
        stored.value = value.toInt();
        break;
    // DWord has its own unsigned field because values above 2147483647 do not fit an int.
    case ValueKind::DWord:
        stored.unsignedValue = value.toUInt();
        break;
    case ValueKind::Float:
        // Stored as shown, at three decimals.
        stored.realValue = QString::asprintf("%0.3f", value.toDouble()).toDouble();
        break;
    }
    // The cell is filled from the stored value, not the typed text: on a Float page "1.23456" is
    // stored and shown as 1.235.
    m_list->SetItemText(row, kValueColumn, ValueText(channel));
}

// The excluded channel is identified by its flat index; -1 is passed when there is none to leave
// out. Without a head unit no name counts as used.
bool CInternalRegisterSetting::IsNameInUse(const QString& name, const CIOChannelSetting* excluded) const
{
    CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    return head && IsChannelNameInUse(head, name, excluded ? excluded->GetFlatIndex() : -1);
}

// The channel itself is left out of the search, so confirming an unchanged name raises no clash.
void CInternalRegisterSetting::CommitName(int row, CIOChannelSetting& channel, const QString& text)
{
    if (IsNameInUse(text, &channel)) {
        PromptId(kIdsNameExists, PromptKind::Ok, this);
        return;
    }
    // An emptied cell means "keep the old name". The pattern also rejects more than 30 characters,
    // with the same message as for a dot, and the old alias is then put back in the cell.
    QString name = text.isEmpty() ? channel.GetAlias() : text;
    if (!RegexMatch(name, kRegisterNamePattern)) {
        Prompt(kIdsDotNotAllowed, LoadStr(kIdsDotNotAllowed) + QStringLiteral("\r\n"), PromptKind::Error, this);
        name = channel.GetAlias();
    }
    m_list->SetItemText(row, kNameColumn, name);
    channel.SetAlias(name);
}

// Appends a running number to the selected register's alias: base "R", start 5 and length 2 give
// "R5" and "R6". The number is not padded, so a start typed as "05" gives the same names.
void CInternalRegisterSetting::OnAutoNaming()
{
    const int start = m_startPostfix->text().toInt();
    const int length = m_length->text().toInt();
    if (m_selectedRow < 0 || m_selectedRow >= RegisterCount() || !ChannelAt(m_selectedRow)) {
        Prompt(0, kSelectFirst, PromptKind::Ok, this);
        return;
    }
    // Copied before the loops because the first rename overwrites this very alias.
    const QString base = ChannelAt(m_selectedRow)->GetAlias();
    auto nameAt = [&](int k) { return base + QString::number(start + k); };
    // Testing only: nothing is renamed unless every name can be given.
    const CIOChannelSetting* excluded = nullptr;
    // Names past the last register are tested too, so one of them can stop the whole run. For
    // those rows, excluded stays at the last channel found.
    for (int k = 0; k < length; ++k) {
        if (CIOChannelSetting* channel = ChannelAt(m_selectedRow + k))
            excluded = channel;
        const QString name = nameAt(k);
        if (name.size() > kNameMax) {
            PromptId(kIdsNameTooLong, PromptKind::Ok, this);
            return;
        }
        if (IsNameInUse(name, excluded)) {
            PromptId(kIdsNameExists, PromptKind::Ok, this);
            return;
        }
    }
    // With 10 registers, row 8 selected and length 4, rows 8 and 9 are renamed and the last two
    // names end up here to be reported.
    QStringList left;
    for (int k = 0; k < length; ++k) {
        CIOChannelSetting* channel = ChannelAt(m_selectedRow + k);
        if (!channel) {
            left.append(nameAt(k));
            continue;
        }
        m_list->SetItemText(m_selectedRow + k, kNameColumn, nameAt(k));
        channel->SetAlias(nameAt(k));
    }
    if (left.size() >= 2)
        Prompt(0, QStringLiteral("Exceed IR total number.\r\n%1 to %2 is not applicable.").arg(left.front(), left.back()),
               PromptKind::Ok, this);
    else if (left.size() == 1)
        Prompt(0, QStringLiteral("Exceed IR total number.\r\n%1 is not applicable.").arg(left.front()), PromptKind::Ok, this);
}

// A blank, "1" or "60" falls back to 2; 48 is kept. setText does not emit editingFinished, so this
// does not call itself.
void CInternalRegisterSetting::OnLengthLeft()
{
    const CPlainTextSource source(m_length->text());
    if (m_length->text().isEmpty() || ValidateUIntEdit(&source, kLengthMin, kLengthMax) != S_OK)
        m_length->setText(QStringLiteral("2"));
}

void CInternalRegisterSetting::OnStartPostfixLeft()
{
    const CPlainTextSource source(m_startPostfix->text());
    if (m_startPostfix->text().isEmpty() || ValidateUIntEdit(&source, 0, kPostfixMax) != S_OK)
        m_startPostfix->setText(QStringLiteral("0"));
}
