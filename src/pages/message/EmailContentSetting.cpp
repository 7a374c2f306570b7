/*
 * Keeps the rule property's e-mails as a list beside a form and moves values both ways between the
 * two. ShowEntry fills the form from a stored e-mail; ReadForm does the reverse and gathers the
 * errors. Adding and applying read the form twice: CheckForm reads it into a scratch record for
 * the errors, then AddFromForm or ApplyForm reads it again into the record that is kept. A row of
 * the To list is also an index into the address book, so FillRecipients and ReadForm must agree on
 * the order.
 */
#include "EmailContentSetting.h"

#include "TFContentSetting.h"

#include "AddressChecks.h"
#include "StringTable.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 503;
const QString kGroupMark = QStringLiteral(" (Group)");

} // namespace

CEmailContentSetting::CEmailContentSetting(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFEmailItem::uniqueId, parent)
{
}

std::vector<CServiceListPage::Column> CEmailContentSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CEmailContentSetting::BuildForm(QVBoxLayout* form)
{
    auto* fields = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("EmailName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Name"), m_name);
    form->addLayout(fields);

    auto* group = new QGroupBox(QStringLiteral("Email Information"), this);
    auto* information = new QFormLayout(group);
    m_subject = new QLineEdit(group);
    m_subject->setObjectName(QStringLiteral("EmailSubject"));
    m_subject->setMaxLength(kTextMaxLength);
    information->addRow(QStringLiteral("Subject"), m_subject);
    m_senderName = new QLineEdit(group);
    m_senderName->setObjectName(QStringLiteral("EmailSenderName"));
    m_senderName->setMaxLength(kTextMaxLength);
    information->addRow(QStringLiteral("Sender Name"), m_senderName);
    m_from = new QLineEdit(group);
    m_from->setObjectName(QStringLiteral("EmailFrom"));
    m_from->setMaxLength(kTextMaxLength);
    information->addRow(QStringLiteral("From"), m_from);
    m_to = new QComboBox(group);
    m_to->setObjectName(QStringLiteral("EmailTo"));
    information->addRow(QStringLiteral("To"), m_to);
    form->addWidget(group);

    // The body's editor keeps its own size and stands below the fields; e-mails are sent as
    // ASCII or UNICODE, never as HEX.
    m_content = static_cast<CTFContentSetting*>(EmbedContentEditor(new CTFContentSetting(this), form));
    if (m_content)
        m_content->HideHexOption();
    // This call puts "Email" in the name edit, so the starting name "Email_0" has to be set after
    // it.
    ShowEntry(-1);
    m_name->setText(QStringLiteral("Email_0"));
}

void CEmailContentSetting::LoadPage()
{
    // The editor and the To list are made ready before the base call, because that call shows an
    // e-mail: ShowEntry hands the body to the editor and looks for the recipient in the To list.
    if (m_content)
        m_content->SetDeviceConfig(DeviceConfig());
    FillRecipients();
    CServiceListPageOf::LoadPage();
}

void CEmailContentSetting::FillRecipients()
{
    m_to->clear();
    CTFproperty* rules = RuleProperty();
    if (!rules)
        return;
    // Every book entry gets a row, even a single without members, which shows as an empty line.
    // Skipping one would shift the rows after it: with three entries, row 2 must stay the third,
    // since ReadForm takes the recipient at index 2 of the book.
    for (const auto& entry : rules->GetMailListCenter()->list) {
        if (entry->isGroup)
            m_to->addItem(entry->groupName + kGroupMark, entry->uniqueId);
        else
            m_to->addItem(entry->members.empty() ? QString() : entry->members.front().first, entry->uniqueId);
    }
    // With an empty book nothing is chosen, and ReadForm then reports the missing recipient.
    m_to->setCurrentIndex(m_to->count() > 0 ? 0 : -1);
}

QStringList CEmailContentSetting::RowTexts(int entry) const
{
    const TFEmailItem* email = EntryAt(entry);
    return {email ? VisibleName(email->name) : QString()};
}

void CEmailContentSetting::ShowEntry(int entry)
{
    // A null entry, as for -1, resets the text fields and the body but leaves the To list's choice
    // alone.
    const TFEmailItem* email = EntryAt(entry);
    if (!email) {
        m_name->setText(QStringLiteral("Email"));
        m_subject->clear();
        m_from->clear();
        m_senderName->clear();
        if (m_content)
            m_content->SetContent(TFMessageContent{});
        return;
    }
    m_name->setText(VisibleName(email->name));
    m_subject->setText(email->subject);
    m_from->setText(email->senderAddress);
    m_senderName->setText(email->senderName);
    // The recipient is looked up by its id, not by a row, because rows shift when an earlier entry
    // leaves the book while the id stays the same.
    const int recipient = m_to->findData(email->mailUniqueId);
    if (recipient >= 0)
        m_to->setCurrentIndex(recipient);
    if (m_content)
        m_content->SetContent(TFMessageContent{email->charset, email->content});
}

int CEmailContentSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    return rules ? rules->GetEmailMaxCount() : 0;
}

int CEmailContentSetting::SettingKind() const
{
    return kTFSettingEmail;
}

TFEmailItem* CEmailContentSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetEmailList() : nullptr;
}

bool CEmailContentSetting::ReadForm(TFEmailItem& target, QStringList& errors, int editedEntry)
{
    // The caller's list may already hold errors, so success means that this call added none: two
    // errors before and two after give true.
    const qsizetype before = errors.size();
    // A failed check doesn't stop the reading. The later checks still run, so the engineer sees
    // all errors at once, and the target is filled even when the result is false.
    if (!IsValidEmailAddress(m_from->text()))
        errors.append(kFromInvalidText);
    const QString typed = m_name->text();
    CheckName(typed, editedEntry, errors);
    if (m_subject->text().isEmpty())
        errors.append(kSubjectEmptyText);
    if (m_senderName->text().isEmpty())
        errors.append(kSenderEmptyText);
    // The name is checked as typed but kept in the form StoredName gives it; the list and the form
    // show it through VisibleName.
    target.name = StoredName(typed);
    // The form has no field for the interval, so each read sets it to zero, also for an e-mail
    // being edited.
    target.interval = 0;
    target.subject = m_subject->text();
    target.senderAddress = m_from->text();
    target.senderName = m_senderName->text();
    CTFproperty* rules = RuleProperty();
    auto* book = rules ? &rules->GetMailListCenter()->list : nullptr;
    // The To list was filled when the tab was last loaded, so its row is tested against the book
    // as it is now. Row 3 of a book that has shrunk to three entries counts as no recipient
    // instead of reading past the end.
    const int recipient = m_to->currentIndex();
    if (!book || recipient < 0 || recipient >= int(book->size())) {
        errors.append(kNoRecipientText);
    } else {
        target.mailUniqueId = (*book)[size_t(recipient)]->uniqueId;
        // The pointer is borrowed: the book owns the entry, so it holds only while the entry stays
        // there. ShowEntry goes by the id.
        target.recipient = (*book)[size_t(recipient)].get();
    }
    if (m_content) {
        // The text goes into the target before its length is judged, so a body over the limit is
        // copied too and only the error tells of it.
        const TFMessageContent content = m_content->GetContent();
        target.charset = content.sendMode;
        target.content = content.text;
        if (!m_content->IsWithinLimit())
            errors.append(kContentLimitText);
    }
    if (rules)
        rules->CheckEmailServerSetting(errors);
    return errors.size() == before;
}

void CEmailContentSetting::CheckForm(int editedRow, QStringList& errors)
{
    // The scratch record is dropped afterwards, so a form that fails leaves the stored e-mails
    // untouched.
    TFEmailItem scratch;
    ReadForm(scratch, errors, editedRow);
}

bool CEmailContentSetting::OnAdd()
{
    if (ShowLimitReached())
        return false;
    return CServiceListPageOf::OnAdd();
}

void CEmailContentSetting::AddFromForm()
{
    auto email = std::make_unique<TFEmailItem>();
    // CheckForm has already gathered these errors, so the second reading throws them away.
    QStringList ignored;
    ReadForm(*email, ignored, -1);
    // ReadForm doesn't touch the id, so a new e-mail has to be given one here before it joins the
    // list.
    email->uniqueId = NextId().value_or(0);
    Append(std::move(email));
}

void CEmailContentSetting::ApplyForm(int row)
{
    // The form passed its checks as read into a scratch record; the id stays.
    if (TFEmailItem* email = EntryAt(row)) {
        QStringList ignored;
        ReadForm(*email, ignored, row);
    }
}
