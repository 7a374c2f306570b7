/*
 * Edits a group of the mail address book where it stands, or builds a new one that joins the book
 * only on OK. The constructor lists the single addresses with a pointer to each one's book entry
 * as the row's data, and ticks an edited group's members by name. UpdateOk follows the ticks and
 * the name, and accept has StoreInto turn the ticked rows into the group's members. The dialog
 * holds the book by reference and the rows point into it, so the book and its singles must stay in
 * place while the dialog is open.
 */
#include "EmailGroupListDlg.h"

#include "ServiceListPage.h"
#include "TFRuleItemDialogs.h"

#include "ListCtrlEx.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFMailListItem.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : int { kIdsNameTaken = 60074, kIdsNumberHeading = 5445, kIdsNameHeading = 60055, kIdsEmailHeading = 60035 };
constexpr int kNumberWidth = 40;
constexpr int kNameWidth = 255;
constexpr int kEmailWidth = 250;
constexpr int kNameTypedLimit = 30;
constexpr int kLeastMembers = 2;

// A single keeps its name and address as its first member pair, while a group's name stands apart
// from its members. An entry with neither gives an empty name.
QString NameOf(const TFMailListItem& entry)
{
    if (entry.isGroup)
        return entry.groupName;
    return entry.members.empty() ? QString() : entry.members.front().first;
}

} // namespace

// A row outside the book turns into a new group, so m_row can later index the book without another
// test: in a book of four, row 3 is edited and row 4 gives kNewGroup.
CEmailGroupListDlg::CEmailGroupListDlg(Book& book, int row, QWidget* parent)
    : QDialog(parent), m_book(book), m_row(row >= 0 && row < int(book.size()) ? row : kNewGroup)
{
    setWindowTitle(QStringLiteral("Group Mail Settings"));
    GiveDialogWhiteBackground(*this);
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("GroupName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Group Name"), m_name);
    layout->addLayout(fields);

    m_list = new CListCtrlEx(this);
    m_list->setObjectName(QStringLiteral("GroupMembers"));
    m_list->SetExtendedStyle(CListCtrl::LVS_EX_CHECKBOXES | CListCtrl::LVS_EX_FULLROWSELECT |
                             CListCtrl::LVS_EX_GRIDLINES);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->InsertColumn(0, LoadStr(kIdsNumberHeading), CListCtrl::LVCFMT_LEFT, kNumberWidth);
    m_list->InsertColumn(1, LoadStr(kIdsNameHeading), CListCtrl::LVCFMT_LEFT, kNameWidth);
    m_list->InsertColumn(2, LoadStr(kIdsEmailHeading), CListCtrl::LVCFMT_LEFT, kEmailWidth);
    layout->addWidget(m_list);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    for (QPushButton* button : {m_ok, m_cancel}) {
        // Push buttons in a dialog are auto-default, so Enter in the name edit would otherwise
        // press one of them.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CEmailGroupListDlg::accept);
    connect(m_cancel, &QPushButton::clicked, this, &CEmailGroupListDlg::reject);

    int number = 0;
    for (const auto& entry : m_book) {
        // Groups are left out, so a group never holds another group, and an entry without members
        // has no pair to show. The numbers count only the listed rows: a book of five with two
        // groups among them is numbered 1 to 3.
        if (entry->isGroup || entry->members.empty())
            continue;
        // The row keeps the address of the entry itself, not of its place in the vector, so it
        // stays valid even if the vector grows.
        const int added = m_list->AppendItem(QString::number(++number), quintptr(entry.get()));
        m_list->SetItemText(added, 1, entry->members.front().first);
        m_list->SetItemText(added, 2, entry->members.front().second);
    }
    if (m_row != kNewGroup) {
        const TFMailListItem& group = *m_book[size_t(m_row)];
        m_name->setText(group.groupName);
        for (int each = 0; each < m_list->GetItemCount(); ++each) {
            // Members are matched by name alone. One whose address has changed since is still
            // ticked, and OK then takes its present address; one that was renamed isn't ticked.
            const QString name = m_list->GetItemText(each, 1);
            const bool member = std::any_of(group.members.begin(), group.members.end(),
                                            [&name](const auto& pair) { return pair.first == name; });
            m_list->SetCheck(each, member);
        }
    }
    // The signals are connected only after the rows are filled and ticked, so the setup itself
    // doesn't set off UpdateOk for each change.
    connect(m_list, &CListCtrl::ItemChanged, this, [this](int, int, unsigned changed) {
        if (changed & CListCtrl::LVIF_STATE)
            UpdateOk();
    });
    connect(m_name, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    // A new group starts without a name, so OK begins disabled. An edited one was ticked before
    // the signals were connected and needs UpdateOk called once by hand.
    m_ok->setEnabled(false);
    if (m_row != kNewGroup)
        UpdateOk();
    resize(580, 360);
}

CEmailGroupListDlg::~CEmailGroupListDlg() = default;

void CEmailGroupListDlg::UpdateOk()
{
    int ticked = 0;
    for (int row = 0; row < m_list->GetItemCount(); ++row)
        ticked += m_list->GetCheck(row) ? 1 : 0;
    m_ok->setEnabled(ticked >= kLeastMembers && !m_name->text().isEmpty());
}

void CEmailGroupListDlg::CheckGroupName(const QString& name, QStringList& errors) const
{
    // Singles and groups share one set of names. The search ends at the first match, so the error
    // is added only once.
    for (const auto& entry : m_book) {
        if (NameOf(*entry) == name) {
            errors.append(LoadStr(kIdsNameTaken));
            return;
        }
    }
}

std::optional<int> CEmailGroupListDlg::NewGroupId(const Book& book)
{
    std::vector<int> held;
    for (const auto& entry : book)
        held.push_back(entry->uniqueId);
    // An empty book has no last entry to count from, so this test must come before back() is
    // called.
    if (book.empty())
        return 0;
    // With ids 5 and 2 in book order the new id is 3. With ids 3 and 2 it would be 3 again, which
    // is held, so NextServiceId chooses from the free ones.
    const int next = book.back()->uniqueId + 1;
    // An e-mail finds its recipient by id, so a group never takes an id another entry holds.
    if (next <= CServiceListPage::kLastServiceId && std::find(held.begin(), held.end(), next) == held.end())
        return next;
    return CServiceListPage::NextServiceId(held);
}

// Rebuilds the members from the ticks, in row order. The id isn't touched, so e-mails sent to an
// edited group still find it.
void CEmailGroupListDlg::StoreInto(TFMailListItem& group) const
{
    group.isGroup = 1;
    group.groupName = m_name->text();
    group.members.clear();
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        const auto* single = reinterpret_cast<const TFMailListItem*>(m_list->GetItemData(row));
        // The pair is copied, so a later change to the single doesn't reach the group.
        if (m_list->GetCheck(row) && single && !single->members.empty())
            group.members.push_back(single->members.front());
    }
}

void CEmailGroupListDlg::accept()
{
    // accept is public and can be called without the button, so the rule UpdateOk keeps is tested
    // here too.
    if (!m_ok->isEnabled())
        return;
    if (m_row != kNewGroup) {
        StoreInto(*m_book[size_t(m_row)]);
        QDialog::accept();
        return;
    }
    QStringList errors;
    CheckGroupName(m_name->text(), errors);
    if (!errors.isEmpty()) {
        Prompt(kIdsNameTaken, CFormListEditor::GatheredText(errors), PromptKind::Ok, this);
        return;
    }
    // The name and the id are both settled before a record is made, so a failure of either leaves
    // the book unchanged and the dialog open.
    const std::optional<int> id = NewGroupId(m_book);
    if (!id) {
        Prompt(CServiceListPage::kIdsLimit, LoadStr(CServiceListPage::kIdsLimit), PromptKind::Ok, this);
        return;
    }
    auto group = std::make_unique<TFMailListItem>();
    StoreInto(*group);
    group->uniqueId = *id;
    m_book.push_back(std::move(group));
    QDialog::accept();
}
