/*
 * Edits the phone book held by the head unit's rule property, with the list as a view of it: row n
 * stands for entry n. OnAdd, OnModify and OnDelete check the input, change the book, then call
 * RefreshList to rebuild the rows and SelectRow to restore a selection. Selecting a row fills the
 * name and number fields through OnSelectionChanged, which m_refilling silences during a rebuild.
 * Without a rule property the dialog still opens, but the list stays empty and the three buttons
 * change nothing.
 */
#include "PhoneEdit.h"

#include "FormListEditor.h"
#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "ServiceListPage.h"

#include "AddressChecks.h"
#include "MessageText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFproperty.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kNumberColumnWidth = 40;
// The frame is included: with a frame width of 1, name and number each get (440 - 2 - 40) / 2 =
// 199.
constexpr int kListWidth = 440;
constexpr int kNameTypedLimit = 30;

} // namespace

CPhoneEdit::CPhoneEdit(CDeviceConfig* config, QWidget* parent)
    : QDialog(parent), m_rules(FindHeadRuleProperty(config)), m_list(new CListCtrlEx(this))
{
    setWindowTitle(QStringLiteral("Phone Book"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_list->setObjectName(QStringLiteral("PhoneBookList"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_FULLROWSELECT | CListCtrl::LVS_EX_GRIDLINES);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setFixedWidth(kListWidth);
    // Name and number share what the "No." column leaves of the list's client width.
    const int half = (kListWidth - 2 * m_list->frameWidth() - kNumberColumnWidth) / 2;
    m_list->InsertColumn(0, LoadStr(kIdsNumberHeading), CListCtrl::LVCFMT_LEFT, kNumberColumnWidth);
    m_list->InsertColumn(1, LoadStr(kIdsNameHeading), CListCtrl::LVCFMT_LEFT, half);
    m_list->InsertColumn(2, LoadStr(kIdsPhoneHeading), CListCtrl::LVCFMT_LEFT, half);
    // The signal carries only the newly selected cells, not the whole selection. Taking one row
    // out of a multiple selection therefore arrives as empty and clears the fields, though other
    // rows are still selected.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection&) {
                OnSelectionChanged(!selected.isEmpty(), selected.isEmpty() ? -1 : selected.indexes().front().row());
            });

    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("PhoneName"));
    m_name->setMaxLength(kNameTypedLimit);
    m_number = new QLineEdit(this);
    m_number->setObjectName(QStringLiteral("PhoneNumber"));
    m_add = new QPushButton(QStringLiteral("Add"), this);
    m_modify = new QPushButton(QStringLiteral("Modify"), this);
    m_delete = new QPushButton(QStringLiteral("Delete"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { OnModify(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Name"), this), 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Phone No."), this), 1, 0);
    fields->addWidget(m_number, 1, 1);
    auto* edits = new QHBoxLayout;
    edits->addWidget(m_add);
    edits->addWidget(m_modify);
    edits->addWidget(m_delete);
    edits->addStretch(1);
    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    closing->addWidget(ok);
    closing->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(fields);
    layout->addLayout(edits);
    layout->addLayout(closing);

    // Has to come after the fields are created, because RefreshList clears them.
    if (m_rules && !m_rules->GetPhoneBook()->list.empty())
        RefreshList();
}

void CPhoneEdit::Tell(const QString& text)
{
    Prompt(0, text, PromptKind::Ok, this);
}

// Rebuilds the rows from the book. The rows carry raw pointers to entries the book owns, so this
// must follow each change to the book, above all an erase.
void CPhoneEdit::RefreshList()
{
    // Clearing and refilling changes the selection while rows and book may disagree; the flag
    // keeps OnSelectionChanged from reading an entry by a stale row number.
    m_refilling = true;
    m_list->clearSelection();
    m_list->DeleteAllItems();
    if (m_rules) {
        int row = 0;
        for (const auto& entry : m_rules->GetPhoneBook()->list) {
            m_list->AppendItem(QString::number(row + 1), quintptr(entry.get()));
            m_list->SetItemText(row, 1, entry->name);
            m_list->SetItemText(row, 2, entry->number);
            ++row;
        }
    }
    m_list->setCurrentIndex(QModelIndex());
    m_refilling = false;
    // Done by hand because the handler was silenced. Callers must therefore read the fields before
    // they refresh.
    m_name->clear();
    m_number->clear();
}

void CPhoneEdit::SelectRow(int row)
{
    if (row < 0 || row >= m_list->GetItemCount())
        return;
    // Changes the selection and so brings the chosen entry back into the two fields through
    // OnSelectionChanged. A row out of range returns earlier and leaves everything as it is.
    m_list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list->scrollToItem(m_list->item(row, 0));
    m_list->viewport()->update();
}

// Sorted ascending because the selection model promises no order, and OnDelete's index arithmetic
// depends on it.
QList<int> CPhoneEdit::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CPhoneEdit::OnSelectionChanged(bool selected, int row)
{
    if (m_refilling)
        return;
    const auto* book = m_rules ? &m_rules->GetPhoneBook()->list : nullptr;
    if (selected && book && row >= 0 && row < int(book->size())) {
        m_name->setText((*book)[size_t(row)]->name);
        m_number->setText((*book)[size_t(row)]->number);
        return;
    }
    m_name->clear();
    m_number->clear();
}

bool CPhoneEdit::OnAdd()
{
    if (!m_rules)
        return false;
    auto& book = m_rules->GetPhoneBook()->list;
    // Rows and entries match one to one, so the row count stands for the size of the book. The
    // 20th entry is still accepted, the next one is refused.
    if (m_list->GetItemCount() >= kMaxEntries) {
        Tell(FormatStringId(kIdsBookFull, "The maximum number of phone numbers is %d.", kMaxEntries));
        return false;
    }
    const QString name = m_name->text();
    const QString number = m_number->text();
    if (name.isEmpty()) {
        Tell(LoadStr(kIdsNameRequired));
        return false;
    }
    if (number.isEmpty()) {
        Tell(LoadStr(kIdsNumberRequired));
        return false;
    }
    if (!IsValidPhoneNumber(number)) {
        Tell(LoadStr(kIdsInvalidNumber));
        m_number->setFocus();
        return false;
    }
    // The new id is worked out from those already in the book. Other code finds an entry by this
    // id, not by its position, which shifts on deletion.
    std::vector<int> held;
    for (const auto& entry : book)
        held.push_back(entry->uniqueId);
    const std::optional<int> id = CServiceListPage::NextServiceId(held);
    if (!id) {
        Tell(LoadStr(CServiceListPage::kIdsLimit));
        return false;
    }
    auto entry = std::make_unique<TFPhoneItem>();
    entry->uniqueId = *id;
    entry->name = name;
    entry->number = number;
    book.push_back(std::move(entry));
    RefreshList();
    // The new entry was pushed to the end, so its row is the size less one. Selecting it refills
    // the fields that RefreshList has just emptied.
    SelectRow(int(book.size()) - 1);
    return true;
}

bool CPhoneEdit::OnModify()
{
    const QList<int> rows = SelectedRows();
    auto* book = m_rules ? &m_rules->GetPhoneBook()->list : nullptr;
    // Exactly one row must be selected; none or several give the same message. The last test keeps
    // the row inside the book.
    if (!book || rows.size() != 1 || rows.front() >= int(book->size())) {
        Tell(LoadStr(kIdsNoSelection));
        return false;
    }
    const QString name = m_name->text();
    const QString number = m_number->text();
    if (name.isEmpty()) {
        Tell(LoadStr(kIdsNameRequired));
        m_name->setFocus();
        return false;
    }
    if (number.isEmpty())
        return false;
    if (!IsValidPhoneNumber(number)) {
        Tell(LoadStr(kIdsInvalidNumber));
        m_number->setFocus();
        return false;
    }
    const int row = rows.front();
    // The entry is changed in place and keeps its uniqueId, so whatever refers to it by id still
    // finds it.
    TFPhoneItem& entry = *(*book)[size_t(row)];
    entry.name = name;
    entry.number = number;
    RefreshList();
    SelectRow(row);
    return true;
}

// Deletes the selected entries from the top down, asking first for each one that is in use. Cancel
// ends the run: entries already removed stay removed, and the rest are kept.
bool CPhoneEdit::OnDelete()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty() || !m_rules)
        return false;
    auto& book = m_rules->GetPhoneBook()->list;
    int removed = 0;
    int lastHandled = -1;
    for (int row : rows) {
        // Each erase moves later entries up by one. For rows 1, 3 and 4 the indexes are 1, then 3
        // - 1 = 2, then 4 - 2 = 2.
        const int index = row - removed;
        if (index < 0 || index >= int(book.size()))
            break;
        lastHandled = index;
        const int id = book[size_t(index)]->uniqueId;
        QStringList lines;
        // The call with 1 gathers the lines for the question; the call with 0 follows only after
        // OK and while the entry still exists. An entry without lines is erased without asking.
        m_rules->CheckPhoneEntryInUse(1, id, lines);
        if (!lines.isEmpty()) {
            if (Prompt(0, CFormListEditor::GatheredText(lines), PromptKind::OkCancel, this) != PromptAnswer::Ok)
                break;
            m_rules->CheckPhoneEntryInUse(0, id, lines);
        }
        book.erase(book.begin() + index);
        ++removed;
    }
    RefreshList();
    const int count = m_list->GetItemCount();
    // Selects what now stands where the last handled entry was, or the last row if that place is
    // gone. After a Cancel this is the entry that was kept.
    if (count > 0)
        SelectRow(lastHandled >= 0 && lastHandled < count ? lastHandled : count - 1);
    return removed > 0;
}
