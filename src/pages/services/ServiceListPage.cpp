/*
 * Runs a page that lists the entries of one service above a form for a single entry. A refill
 * writes one row per record while selection signals are ignored; selecting a row then raises the
 * signal that puts its entry into the form. The buttons go through the shared form editor, which
 * calls back into this page for the selection, the limit, the refill and the question before a
 * delete. List row and entry index are the same number throughout, so rows must keep the order of
 * the records.
 */
#include "ServiceListPage.h"

#include "DigitsOnly.h"
#include "FreeNumber.h"
#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "PaneLogSink.h"
#include "TFContentSettingBase.h"

#include "NumericText.h"
#include "PatternChecks.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "Validators.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNumberColumnWidth = 40;
constexpr int kListHeight = 200;

} // namespace

// The signal is tied to the selection model the list has now; giving the list another model later
// would cut the form off from the selection. The buttons stay null until BuildPage.
CServiceListPage::CServiceListPage(CDeviceConfig* config, QWidget* parent)
    : CConfigPage(config, parent), m_list(new CListCtrlEx(this))
{
    m_list->setObjectName(QStringLiteral("ServiceList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Mouse presses on an item view arrive at its viewport, so a filter on the list itself would
    // miss them.
    m_list->viewport()->installEventFilter(this);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { OnSelectionChanged(); });
}

CServiceListPage::~CServiceListPage() = default;

// Looked up afresh on each call and not kept, so callers must test for null every time.
CTFproperty* CServiceListPage::RuleProperty() const
{
    return FindHeadRuleProperty(DeviceConfig());
}

// PageColumns and BuildForm are pure virtual in this class, so this work cannot be done in the
// constructor.
bool CServiceListPage::BuildPage()
{
    m_list->InsertColumn(0, LoadStr(kIdsNumberHeading), CListCtrl::LVCFMT_LEFT, kNumberColumnWidth);
    // Column 0 is the row number, so a page's first own column is 1; RefillList shifts its texts
    // by the same one.
    int column = 1;
    for (const Column& each : PageColumns())
        m_list->InsertColumn(column++, LoadStr(each.headerId), CListCtrl::LVCFMT_LEFT, each.width);

    auto* layout = new QVBoxLayout(this);
    // The page stands at the top of a tall host: the list keeps its template's height.
    m_list->setFixedHeight(kListHeight);
    layout->addWidget(m_list);
    auto* form = new QVBoxLayout;
    layout->addLayout(form);
    BuildForm(form);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_add = new QPushButton(LoadStr(kIdsAdd), this);
    m_apply = new QPushButton(LoadStr(kIdsApply), this);
    m_delete = new QPushButton(LoadStr(kIdsDelete), this);
    for (QPushButton* button : {m_add, m_apply, m_delete}) {
        // In a dialog, Enter typed in a form field would otherwise press an auto-default button
        // and could add or delete an entry.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    layout->addStretch(1);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    return true;
}

// Selecting row 0 is what fills the form. With an empty list nothing is selected, and the refill
// leaves the form's contents alone.
void CServiceListPage::LoadPage()
{
    CConfigPage::LoadPage();
    RefillList();
    if (ItemCount() > 0)
        SelectRow(0);
}

void CServiceListPage::RefillList()
{
    // Clearing and deleting rows changes the selection; without this flag, OnSelectionChanged
    // would blank what the user has typed.
    m_refilling = true;
    m_list->clearSelection();
    m_list->DeleteAllItems();
    for (int entry = 0; entry < ItemCount(); ++entry) {
        // The row carries the bare address of a record the list owns, so rows must be rebuilt
        // after a record is erased.
        const int row = m_list->AppendItem(QString::number(entry + 1), quintptr(RecordAt(entry)));
        const QStringList texts = RowTexts(entry);
        for (int column = 0; column < texts.size(); ++column)
            m_list->SetItemText(row, column + 1, texts[column]);
    }
    // Done before the flag drops, so that no row is current and the next SelectRow counts as a
    // real change.
    m_list->setCurrentIndex(QModelIndex());
    m_refilling = false;
}

void CServiceListPage::SelectRow(int row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // Raises selectionChanged, and through it ShowEntry, only if the selection really changes;
    // selecting the row already selected does not reload the form.
    m_list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollToItem(m_list->item(row, 0));
    m_list->viewport()->update();
}

int CServiceListPage::SelectedRow() const
{
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

int CServiceListPage::SelectedRowCount() const
{
    return int(m_list->selectionModel()->selectedRows().size());
}

void CServiceListPage::OnSelectionChanged()
{
    if (m_refilling)
        return;
    const int row = SelectedRow();
    if (row >= 0 && SelectedRowCount() == 1) {
        ShowEntry(row);
        return;
    }
    // Reached with no row selected, or with more than one. The current cell is cleared too,
    // because Qt keeps it apart from the selection.
    ShowEntry(-1);
    m_list->setCurrentIndex(QModelIndex());
}

bool CServiceListPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // rowAt answers -1 for a point below the last row. If a row was selected, clearing it
        // blanks the form before OnEmptyListClick runs, so that hook can put its own values there.
        // The press is then consumed.
        if (m_list->rowAt(mouse->position().toPoint().y()) < 0) {
            // As a report list does, a click below the rows leaves no row selected.
            m_list->clearSelection();
            m_list->setCurrentIndex(QModelIndex());
            OnEmptyListClick();
            return true;
        }
    }
    return CConfigPage::eventFilter(watched, event);
}

std::vector<int> CServiceListPage::HeldIds() const
{
    std::vector<int> held;
    for (int entry = 0; entry < ItemCount(); ++entry)
        held.push_back(IdAt(entry));
    return held;
}

// Holding 1, 2 and 4 gives 3 although 0 is free as well; holding 1 to 50 gives 0. An id freed by a
// delete can be given out again.
std::optional<int> CServiceListPage::NextServiceId(const std::vector<int>& held)
{
    if (held.empty())
        return 0;
    if (std::optional<int> free = LowestFreeNumber(held, 1, kLastServiceId))
        return free;
    return LowestFreeNumber(held, 0, 0);
}

std::optional<int> CServiceListPage::NextId() const
{
    return NextServiceId(HeldIds());
}

// When no id is free, the present count is returned as the limit, so the test for fewer entries
// than the limit fails. With ids 0 to 50 all held and a model limit of 64, the answer is 51.
int CServiceListPage::MaxItemCount() const
{
    // With every id taken no entry can be added, whatever the model allows.
    return NextId() ? ModelLimit() : ItemCount();
}

QString CServiceListPage::AsLine(const QString& checkText)
{
    QString line = checkText;
    if (line.endsWith(QStringLiteral("\r\n")))
        line.chop(2);
    return line;
}

// CheckName passes the stored name, so the kind suffix counts towards the 35 characters; the
// typing limit of 30 leaves room for it.
QString CServiceListPage::NameValidationLine(const QString& typedName)
{
    QString text;
    if (ValidateInputData(QStringLiteral("Name"), typedName, kNameMaxLength, kPatternName, text))
        return {};
    return AsLine(text);
}

bool CServiceListPage::IsNameTaken(const QString& typedName, int editedEntry) const
{
    const QString stored = StoredName(typedName);
    // An unchanged name passes at once, even if another entry already has the same one. A negative
    // index means no entry is being edited, and every entry is compared.
    if (editedEntry >= 0 && StoredNameAt(editedEntry) == stored)
        return false;
    for (int entry = 0; entry < ItemCount(); ++entry) {
        if (StoredNameAt(entry) == stored)
            return true;
    }
    return false;
}

// Both checks run whatever the first finds, so one name can add two lines.
void CServiceListPage::CheckName(const QString& typedName, int editedEntry, QStringList& errors) const
{
    if (IsNameTaken(typedName, editedEntry))
        errors.append(LoadStr(kIdsNameExists));
    const QString invalid = NameValidationLine(StoredName(typedName));
    if (!invalid.isEmpty())
        errors.append(invalid);
}

QString CServiceListPage::RangeLine(const QString& text, uint32_t min, uint32_t max, const QString& label)
{
    const CPlainTextSource source(text);
    QString message;
    return FormatRangeMessage(&source, min, max, message, label) == S_OK ? QString() : AsLine(message);
}

// Works on its own copy; the caller's text is unchanged.
QString CServiceListPage::NormalizedInt(QString text)
{
    NormalizeIntText(text);
    return text;
}

QLineEdit* CServiceListPage::MakeNumberEdit(QWidget* parent, int digits, const char* objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(objectName));
    edit->setMaxLength(digits);
    SetDigitsOnly(edit, true);
    return edit;
}

CTFContentSettingBase* CServiceListPage::EmbedContentEditor(CTFContentSettingBase* editor, QVBoxLayout* form)
{
    // The editor gets its configuration before its controls are created. After a null result the
    // pointer passed in is dangling and must not be used.
    editor->SetDeviceConfig(DeviceConfig());
    if (!editor->CreateInForm(this, form)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

// Removes one suffix at most, so it undoes StoredName even for a typed name that itself ends in
// the kind character. A name without the suffix is shown whole.
QString CServiceListPage::VisibleName(const QString& storedName) const
{
    const QString suffix = KindSuffix();
    return !suffix.isEmpty() && storedName.endsWith(suffix) ? storedName.chopped(suffix.size()) : storedName;
}

bool CServiceListPage::ConfirmDelete(int entry)
{
    CTFproperty* rules = RuleProperty();
    const int kind = SettingKind();
    // Without a rule property or a setting kind there is nothing to ask, and the delete goes
    // ahead.
    if (!rules || kind < 0)
        return true;
    const int id = IdAt(entry);
    // The first argument tells the passes apart: 1 for the check, 0 for the removal.
    return ConfirmWithPasses([rules, id, kind](QStringList& lines) { rules->CheckSettingInUse(1, id, lines, kind); },
                             [rules, id, kind](QStringList& lines) { rules->CheckSettingInUse(0, id, lines, kind); });
}

bool CServiceListPage::ShowLimitReached() const
{
    if (ItemCount() < MaxItemCount())
        return false;
    Prompt(kIdsLimit, LoadStr(kIdsLimit), PromptKind::Ok);
    return true;
}

bool CServiceListPage::ConfirmWithPasses(const DependencyPass& check, const DependencyPass& apply, bool logLines)
{
    QStringList lines;
    check(lines);
    if (lines.isEmpty())
        return true;
    // Cancel returns before the apply pass, which is the one that removes uses.
    if (Prompt(0, CFormListEditor::GatheredText(lines), PromptKind::OkCancel, this) != PromptAnswer::Ok)
        return false;
    apply(lines);
    if (!logLines)
        return true;
    CPaneLogSink pane;
    // The local pane must outlive the loop, since the reference may point to it.
    ILogSink& log = m_log ? *m_log : pane;
    for (const QString& line : lines)
        log.AddLog(line);
    return true;
}
