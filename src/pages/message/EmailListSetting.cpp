/*
 * Lists the mail address book, singles and groups together, and edits singles in the form while
 * groups go to CEmailGroupListDlg. A list row, an entry number and a book index are the same
 * number, and EntryAt turns it into the record or null. Singles pass through ReadForm twice, first
 * into a scratch record for the errors and then into the book. Groups hold copies of the singles'
 * pairs, tied to them only by name, so deleting a single must also take its name out of the
 * groups. The rule property owns the book, and Book() fetches it anew on each call.
 */
#include "EmailListSetting.h"

#include "EmailGroupListDlg.h"
#include "TFRuleItemDialogs.h"

#include "AddressChecks.h"
#include "ListCtrlEx.h"
#include "StringTable.h"
#include "TFproperty.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kNameColumnWidth = 245;
constexpr int kEmailColumnWidth = 258;
// In the list each address of a group stands on a line of its own.
const QString kMemberSeparator = QStringLiteral(",\r\n");

} // namespace

CEmailListSetting::CEmailListSetting(CDeviceConfig* config, QWidget* parent) : CServiceListPage(config, parent)
{
}

// Null while there is no rule property. A caller that uses the result without a test must already
// know that the book exists.
std::vector<std::unique_ptr<TFMailListItem>>* CEmailListSetting::Book() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? &rules->GetMailListCenter()->list : nullptr;
}

// Null without a book and for a number outside it: a book of three has entries 0 to 2, so -1 and 3
// both give null. The other methods lean on this instead of testing ranges themselves.
TFMailListItem* CEmailListSetting::EntryAt(int entry) const
{
    auto* book = Book();
    return book && entry >= 0 && entry < int(book->size()) ? (*book)[size_t(entry)].get() : nullptr;
}

// A group answers with its bare name, without the mark its row shows, so names compare as they
// were typed.
QString CEmailListSetting::EntryName(const TFMailListItem& entry)
{
    if (entry.isGroup)
        return entry.groupName;
    return entry.members.empty() ? QString() : entry.members.front().first;
}

int CEmailListSetting::ItemCount() const
{
    auto* book = Book();
    return book ? int(book->size()) : 0;
}

QString CEmailListSetting::StoredNameAt(int entry) const
{
    const TFMailListItem* item = EntryAt(entry);
    return item ? EntryName(*item) : QString();
}

// An entry that isn't there gives -1.
int CEmailListSetting::IdAt(int entry) const
{
    const TFMailListItem* item = EntryAt(entry);
    return item ? item->uniqueId : -1;
}

int CEmailListSetting::ModelLimit() const
{
    // The device takes as many address-book entries, singles and groups together, as remote
    // actions.
    const CTFproperty* rules = RuleProperty();
    return rules ? rules->GetRemoteActionMaxCount() : 0;
}

std::vector<CServiceListPage::Column> CEmailListSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}, {kIdsEmailHeading, kEmailColumnWidth}};
}

bool CEmailListSetting::BuildPage()
{
    // The base call has to come first, since it makes the add button and the list that the rest of
    // this method uses.
    if (!CServiceListPage::BuildPage())
        return false;
    AddButton()->setText(QStringLiteral("Add Email"));
    m_addGroup = new QPushButton(QStringLiteral("Add Group"), this);
    m_addGroup->setObjectName(QStringLiteral("AddGroup"));
    m_addGroup->setAutoDefault(false);
    // "Add Group" stands beside "Add Email", in the buttons' row.
    for (QBoxLayout* row : layout()->findChildren<QBoxLayout*>()) {
        // indexOf gives -1 for a row of the layout that doesn't hold the button, so the search
        // goes on. With "Add Email" at position 0 the new button takes position 1 and the rest of
        // that row moves along.
        const int position = row->indexOf(AddButton());
        if (position >= 0) {
            row->insertWidget(position + 1, m_addGroup);
            break;
        }
    }
    connect(m_addGroup, &QPushButton::clicked, this, [this] { OnAddGroup(); });
    // The signal comes from a mouse click, not from a change of the current row, so moving through
    // the list with the keys doesn't open the group editor.
    connect(List(), &QTableWidget::cellClicked, this, [this](int row, int) { OnRowClicked(row); });
    return true;
}

void CEmailListSetting::BuildForm(QVBoxLayout* form)
{
    auto* group = new QGroupBox(QStringLiteral("Email Settings"), this);
    auto* fields = new QFormLayout(group);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("MailName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Name"), m_name);
    m_address = new QLineEdit(group);
    m_address->setObjectName(QStringLiteral("MailAddress"));
    m_address->setMaxLength(kAddressMaxLength);
    fields->addRow(QStringLiteral("Email Address"), m_address);
    form->addWidget(group);
}

// A single shows its name and address. A group shows its marked name and its members' addresses,
// two of them joined by one separator. These are the group's own copies, so a changed single still
// appears there with its old address.
QStringList CEmailListSetting::RowTexts(int entry) const
{
    const TFMailListItem* item = EntryAt(entry);
    if (!item)
        return {};
    if (!item->isGroup)
        return {EntryName(*item), item->members.empty() ? QString() : item->members.front().second};
    QStringList addresses;
    for (const auto& member : item->members)
        addresses.append(member.second);
    return {item->groupName + kGroupMark, addresses.join(kMemberSeparator)};
}

void CEmailListSetting::ShowEntry(int entry)
{
    const TFMailListItem* item = EntryAt(entry);
    if (!item) {
        m_name->clear();
        m_address->clear();
        return;
    }
    // A group is edited in the group editor; its row leaves the form as it is.
    if (item->isGroup || item->members.empty())
        return;
    m_name->setText(item->members.front().first);
    m_address->setText(item->members.front().second);
}

void CEmailListSetting::LoadPage()
{
    CServiceListPage::LoadPage();
    // ShowEntry leaves the form alone for a group, so when the book begins with one, its name is
    // put in here; otherwise the name edit would keep what it held before.
    const TFMailListItem* first = EntryAt(0);
    if (first && first->isGroup)
        m_name->setText(first->groupName);
    update();
}

// Groups count here as well as singles, because both are told apart by name. The comparison is
// exact, so a different case makes a different name.
bool CEmailListSetting::IsNameUnique(const QString& name) const
{
    for (int entry = 0; entry < ItemCount(); ++entry) {
        if (EntryName(*EntryAt(entry)) == name)
            return false;
    }
    return true;
}

// Groups are passed over because their members are only copies. If they counted, an address that a
// group still holds from before a single was changed would be refused although no single has it.
bool CEmailListSetting::IsAddressUnique(const QString& address) const
{
    for (int entry = 0; entry < ItemCount(); ++entry) {
        const TFMailListItem* item = EntryAt(entry);
        if (!item->isGroup && !item->members.empty() && item->members.front().second == address)
            return false;
    }
    return true;
}

// The current entry is the one being edited, null for a new one. Its own name and address are
// allowed to stay: an unchanged name is found in the book by IsNameUnique, but it equals
// currentName, so no error follows.
bool CEmailListSetting::ReadForm(TFMailListItem& target, QStringList& errors, const TFMailListItem* current) const
{
    const QString name = m_name->text();
    const QString address = m_address->text();
    // The old name and address are copied before the target is written, because ApplyForm passes
    // the same record as target and as current. The checks must therefore stay above the
    // assignment to the members.
    const QString currentName = current ? EntryName(*current) : QString();
    const QString currentAddress = current && !current->members.empty() ? current->members.front().second : QString();
    const qsizetype before = errors.size();
    if (!IsNameUnique(name) && (!current || name != currentName))
        errors.append(LoadStr(kIdsNameTaken));
    if (!IsAddressUnique(address) && (!current || address != currentAddress))
        errors.append(LoadStr(kIdsAddressTaken));
    if (!IsValidEmailAddress(address))
        errors.append(LoadStr(kIdsAddressInvalid));
    if (name.isEmpty())
        errors.append(kNameEmptyText);
    if (address.isEmpty())
        errors.append(kAddressEmptyText);
    // This replaces the whole member list with one pair, so the target must never be a stored
    // group: its members would be lost. The kind and the id are left to the caller.
    target.members = {{name, address}};
    return errors.size() == before;
}

void CEmailListSetting::CheckForm(int editedRow, QStringList& errors)
{
    TFMailListItem scratch;
    // A row that names no entry gives null here, so the form is checked as a new address.
    ReadForm(scratch, errors, EntryAt(editedRow));
}

bool CEmailListSetting::OnAdd()
{
    if (ShowLimitReached())
        return false;
    return CServiceListPage::OnAdd();
}

void CEmailListSetting::AddFromForm()
{
    auto entry = std::make_unique<TFMailListItem>();
    QStringList ignored;
    ReadForm(*entry, ignored, nullptr);
    // ReadForm fills only the name and address pair, so the kind and the id are set here before
    // the entry joins the book.
    entry->isGroup = 0;
    entry->uniqueId = NextId().value_or(0);
    Book()->push_back(std::move(entry));
}

bool CEmailListSetting::OnApply()
{
    // A selected group is turned away, since ReadForm would put the form's single pair in place of
    // its members. With no row or several selected, the base class decides.
    const TFMailListItem* selected = SelectedRowCount() == 1 ? EntryAt(SelectedRow()) : nullptr;
    if (selected && selected->isGroup)
        return false;
    return CServiceListPage::OnApply();
}

void CEmailListSetting::ApplyForm(int row)
{
    // The groups that hold the entry keep their copy of its old pair.
    if (TFMailListItem* entry = EntryAt(row)) {
        // The id stays as it was, so e-mails sent to this entry still find it after a change of
        // name or address.
        QStringList ignored;
        ReadForm(*entry, ignored, entry);
    }
}

bool CEmailListSetting::ConfirmDelete(int entry)
{
    CTFproperty* rules = RuleProperty();
    if (!rules)
        return true;
    // The two passes capture the id by value instead of the entry, so they hold no pointer into
    // the book.
    const int id = IdAt(entry);
    // The e-mails sent to the entry and the rule actions that send them go with it; the address
    // book writes nothing to the log.
    return ConfirmWithPasses([rules, id](QStringList& lines) { rules->CheckMailEntryInUse(1, id, lines); },
                             [rules, id](QStringList& lines) { rules->CheckMailEntryInUse(0, id, lines); }, false);
}

void CEmailListSetting::DeleteItem(int row)
{
    TFMailListItem* entry = EntryAt(row);
    if (!entry)
        return;
    // This reads the entry, so it must run before the erase that destroys it. After the erase the
    // later entries move up: with row 1 gone, the former row 2 is row 1.
    RemoveFromGroups(*entry);
    Book()->erase(Book()->begin() + row);
}

void CEmailListSetting::RemoveFromGroups(const TFMailListItem& entry)
{
    if (entry.members.empty() || !Book())
        return;
    // A group's member has no link back to its single, so the name is all there is to match. The
    // minimum number of members is tested only in the group editor, so a group of two is left with
    // one.
    const QString name = entry.members.front().first;
    for (const auto& group : *Book()) {
        if (group->isGroup && group.get() != &entry)
            std::erase_if(group->members, [&name](const auto& pair) { return pair.first == name; });
    }
}

bool CEmailListSetting::OnAddGroup()
{
    // A group counts against the book's limit as a single address does.
    if (!Book() || ShowLimitReached())
        return false;
    return RunGroupEditor(CEmailGroupListDlg::kNewGroup);
}

// A single, or a row without an entry, gives false and opens nothing, so every click can be passed
// on here.
bool CEmailListSetting::EditGroup(int row)
{
    const TFMailListItem* entry = EntryAt(row);
    return entry && entry->isGroup && RunGroupEditor(row);
}

void CEmailListSetting::OnRowClicked(int row)
{
    EditGroup(row);
}

// Needs an existing book: OnAddGroup has tested for one, and EditGroup has found an entry in it. A
// cancelled editor has changed nothing, so the list is refilled only after OK.
bool CEmailListSetting::RunGroupEditor(int row)
{
    CEmailGroupListDlg editor(*Book(), row, this);
    if (RunTFDialog(editor) != QDialog::Accepted)
        return false;
    RefillList();
    return true;
}
