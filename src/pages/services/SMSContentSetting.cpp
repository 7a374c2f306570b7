/*
 * Shows and edits SMS settings, each held as a TFSmsItem that comes from the rule property of the
 * device configuration. ShowEntry moves a record into the form, and ReadForm moves the form back
 * into a record. CheckForm runs ReadForm on a scratch record to gather the errors; AddFromForm and
 * ApplyForm run it on the record that is kept and drop the errors, so they count on a check made
 * before them. The recipient lists mirror the phone book and are refilled on drop-down, on a
 * change of count and after the phone book dialog.
 */
#include "SMSContentSetting.h"

#include "PhoneEdit.h"
#include "TFContentSettingSMS.h"
#include "TFRuleItemDialogs.h"

#include "Prompter.h"
#include "StringTable.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>

namespace {

constexpr int kNameColumnWidth = 503;
constexpr int kTimeDigits = 2;

// A recipient list refilled from the phone book each time it drops down.
class CRecipientList final : public QComboBox {
public:
    CRecipientList(std::function<void()> beforePopup, QWidget* parent)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup))
    {
    }
    void showPopup() override
    {
        // The refill has to come before the base call, which opens the popup with the items the
        // list holds at that moment.
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    // Runs on each drop-down, so whatever it captures must live as long as the list. BuildForm
    // captures the page and the list's index.
    std::function<void()> m_beforePopup;
};

// A recipient copied whole, with the entry's own list.
void CopyPhoneItem(const TFPhoneItem& from, TFPhoneItem& to)
{
    to.uniqueId = from.uniqueId;
    to.name = from.name;
    to.number = from.number;
    to.retry = from.retry;
    to.interval = from.interval;
    // The inner entries are held by unique pointers and cannot be assigned, so each is cloned by
    // recursion to any depth. Source and target must be different objects: clearing the target
    // would otherwise empty the list about to be read.
    to.list.clear();
    for (const auto& inner : from.list) {
        auto copy = std::make_unique<TFPhoneItem>();
        CopyPhoneItem(*inner, *copy);
        to.list.push_back(std::move(copy));
    }
}

} // namespace

CSMSContentSetting::CSMSContentSetting(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFSmsItem::uniqueId, parent)
{
}

QString CSMSContentSetting::SmsStoredName(const QString& visibleName, int uniqueId, int copyIndex)
{
    // "Alarm" with id 3 and copy 12 becomes "Alarm" + "03" + "012" + "9", that is "Alarm030129".
    // The widths pad but do not cut, so the suffix has the six characters SmsVisibleName takes off
    // only while the id is below 100 and the copy number below 1000.
    return visibleName + QStringLiteral("%1").arg(uniqueId, 2, 10, QLatin1Char('0')) +
           QStringLiteral("%1").arg(copyIndex, 3, 10, QLatin1Char('0')) + QLatin1Char('9');
}

QString CSMSContentSetting::SmsVisibleName(const QString& storedName)
{
    // A name of six characters or fewer has nothing in front of the suffix and is shown as empty;
    // "Alarm030129" gives "Alarm".
    return storedName.size() > kNameSuffixLength ? storedName.chopped(kNameSuffixLength) : QString();
}

std::vector<CServiceListPage::Column> CSMSContentSetting::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

QStringList CSMSContentSetting::RowTexts(int entry) const
{
    // The entry is used without a null check, so the row must be an existing one.
    return {SmsVisibleName(EntryAt(entry)->name)};
}

void CSMSContentSetting::BuildForm(QVBoxLayout* form)
{
    auto* nameRow = new QHBoxLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("SmsName"));
    m_name->setMaxLength(kNameTypedLimit);
    nameRow->addWidget(new QLabel(QStringLiteral("Name"), this));
    nameRow->addWidget(m_name, 1);
    form->addLayout(nameRow);

    auto* group = new QGroupBox(QStringLiteral("SMS Information"), this);
    auto* grid = new QGridLayout(group);
    m_count = new QComboBox(group);
    m_count->setObjectName(QStringLiteral("RecipientCount"));
    // The activated signal comes only from the user's choice, not from setCurrentIndex. Code that
    // sets the count itself, such as LoadPage and ShowRecipients, therefore calls
    // ApplyRecipientCount afterwards.
    connect(m_count, &QComboBox::activated, this, [this] { ApplyRecipientCount(); });
    grid->addWidget(new QLabel(QStringLiteral("Recipient Count"), group), 0, 0);
    grid->addWidget(m_count, 0, 1);
    m_phoneBook = new QPushButton(QStringLiteral("Phone Book"), group);
    m_phoneBook->setObjectName(QStringLiteral("PhoneBookButton"));
    connect(m_phoneBook, &QPushButton::clicked, this, [this] { OnPhoneBook(); });
    grid->addWidget(m_phoneBook, 0, 2);
    for (int i = 0; i < TFSmsItem::kMaxRecipients; ++i) {
        // The index is captured by value, because the loop variable is gone by the time the list
        // drops down.
        m_recipients[i] = new CRecipientList([this, i] { FillRecipientList(i); }, group);
        m_recipients[i]->setObjectName(QStringLiteral("Recipient%1").arg(i + 1));
        m_recipients[i]->setMinimumWidth(200);
        grid->addWidget(new QLabel(QStringLiteral("Recipient %1").arg(i + 1), group), i + 1, 0);
        grid->addWidget(m_recipients[i], i + 1, 1);
    }

    auto* modes = new QButtonGroup(this);
    const char* const titles[] = {"Send All Recipients", "Escalation"};
    for (int mode = kSendAll; mode <= kEscalation; ++mode) {
        m_modes[mode] = new QRadioButton(QString::fromLatin1(titles[mode]), group);
        modes->addButton(m_modes[mode], mode);
        // SetSendMode checks a radio button itself. Listening to clicked, which setChecked does
        // not emit, keeps that call from coming back here.
        connect(m_modes[mode], &QRadioButton::clicked, this, [this] { SetSendMode(CheckedMode()); });
    }
    m_retry = MakeNumberEdit(group, kNumberDigits, "SmsRetry");
    m_interval = MakeNumberEdit(group, kNumberDigits, "SmsInterval");
    m_hour = MakeNumberEdit(group, kTimeDigits, "SmsHour");
    m_minute = MakeNumberEdit(group, kTimeDigits, "SmsMinute");
    m_second = MakeNumberEdit(group, kTimeDigits, "SmsSecond");
    m_loop = MakeNumberEdit(group, kNumberDigits, "SmsLoop");
    // The radios at their own size: one as wide as its cell would take clicks only on its text.
    grid->addWidget(m_modes[kSendAll], 4, 0, 1, 3, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Retry Count"), group), 5, 0);
    grid->addWidget(m_retry, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Interval"), group), 6, 0);
    grid->addWidget(m_interval, 6, 1);
    grid->addWidget(new QLabel(QStringLiteral("sec(s)"), group), 6, 2);
    grid->addWidget(m_modes[kEscalation], 7, 0, 1, 3, Qt::AlignLeft);
    auto* timeout = new QHBoxLayout;
    const struct {
        QLineEdit* edit;
        const char* unit;
    } parts[] = {{m_hour, "Hour"}, {m_minute, "Min"}, {m_second, "Sec"}};
    for (const auto& part : parts) {
        part.edit->setMaximumWidth(40);
        timeout->addWidget(part.edit);
        timeout->addWidget(new QLabel(QString::fromLatin1(part.unit), group));
    }
    timeout->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Acknowledgement Timeout"), group), 8, 0);
    grid->addLayout(timeout, 8, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Retry loop Count"), group), 9, 0);
    grid->addWidget(m_loop, 9, 1);
    grid->setColumnStretch(3, 1);
    form->addWidget(group);

    // The content editor stands below the settings.
    m_content = static_cast<CTFContentSettingSMS*>(EmbedContentEditor(new CTFContentSettingSMS(this), form));
    // The form's defaults go in last, because ShowEntry writes to the edits, the radio buttons and
    // the content editor created above. It also sets the name to "SMS", so the starting name has
    // to follow it.
    ShowEntry(-1);
    m_name->setText(QStringLiteral("SMS_0"));
}

void CSMSContentSetting::LoadPage()
{
    if (m_content) {
        m_content->SetDeviceConfig(DeviceConfig());
        m_content->SetCharacterLimit(kContentLimit);
    }
    // Clearing first keeps a repeated load from doubling the counts. Each item shows two digits,
    // such as "02", and carries the plain number as data, which RecipientCount reads and
    // ShowRecipients searches for. The list must therefore be filled before a stored setting is
    // shown.
    m_count->clear();
    for (int count = 1; count <= TFSmsItem::kMaxRecipients; ++count)
        m_count->addItem(QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0')), count);
    m_count->setCurrentIndex(0);
    ApplyRecipientCount();
    CServiceListPageOf::LoadPage();
}

int CSMSContentSetting::CheckedMode() const
{
    return m_modes[kEscalation]->isChecked() ? kEscalation : kSendAll;
}

void CSMSContentSetting::SetSendMode(int mode)
{
    // The two modes use separate fields: escalation takes the time-out and the loop count, sending
    // to all takes the retry count and the interval. Fields of the other mode are disabled but
    // keep their text, so ReadForm picks its values by mode and not by what the edits hold.
    const bool escalation = mode == kEscalation;
    for (QLineEdit* edit : {m_hour, m_minute, m_second, m_loop})
        edit->setEnabled(escalation);
    for (QLineEdit* edit : {m_retry, m_interval})
        edit->setEnabled(!escalation);
    if (m_content)
        m_content->SetFixedLimit(escalation ? 1 : 0);
    m_modes[escalation ? kEscalation : kSendAll]->setChecked(true);
}

int CSMSContentSetting::RecipientCount() const
{
    // With no item selected the data is an invalid variant that converts to 0, which leaves every
    // recipient list disabled. The clamp keeps the result usable as a bound for the recipient
    // arrays.
    const int count = m_count->currentData().toInt();
    return std::clamp(count, 0, int(TFSmsItem::kMaxRecipients));
}

void CSMSContentSetting::ApplyRecipientCount()
{
    // Lists below the count are enabled and filled, the others emptied. With a count of 2, lists 0
    // and 1 get the phone book and list 2 is cleared, which also makes RefreshRecipientList pass
    // over it.
    const int count = RecipientCount();
    for (int i = 0; i < TFSmsItem::kMaxRecipients; ++i) {
        const bool enabled = i < count;
        m_recipients[i]->setEnabled(enabled);
        if (enabled)
            FillRecipientList(i);
        else
            m_recipients[i]->clear();
    }
}

void CSMSContentSetting::FillRecipientList(int index)
{
    QComboBox* list = m_recipients[index];
    // The shown name has to be read before the list is cleared, as clearing loses it. The
    // selection is carried over by name, so an entry renamed in the phone book is not found again
    // here.
    const QString shown = list->currentText();
    list->clear();
    if (CTFproperty* rules = RuleProperty()) {
        for (const auto& entry : rules->GetPhoneBook()->list)
            list->addItem(entry->name, entry->uniqueId);
    }
    const int found = list->findText(shown);
    list->setCurrentIndex(found >= 0 ? found : (list->count() > 0 ? 0 : -1));
}

void CSMSContentSetting::RefreshRecipientList(int index)
{
    QComboBox* list = m_recipients[index];
    // No selection means a list that is disabled or was filled from an empty phone book; it stays
    // as it is.
    if (list->currentIndex() < 0)
        return;
    const QString shown = list->currentText();
    list->clear();
    if (CTFproperty* rules = RuleProperty()) {
        for (const auto& entry : rules->GetPhoneBook()->list)
            list->addItem(entry->name, entry->uniqueId);
    }
    // A QComboBox selects the first item added to an empty list by itself. Setting the index in
    // every case replaces that choice, with -1 when the name is not found.
    list->setCurrentIndex(list->findText(shown));
}

void CSMSContentSetting::ShowRecipients(const TFSmsItem& setting)
{
    const int count = m_count->findData(setting.recipientCount);
    if (count >= 0)
        m_count->setCurrentIndex(count);
    // The lists must be filled for the new count before the entries can be looked up in them.
    ApplyRecipientCount();
    const int shown = std::clamp(setting.recipientCount, 0, int(TFSmsItem::kMaxRecipients));
    for (int i = 0; i < shown; ++i) {
        // The lookup goes by id, so a recipient is found even after its phone book entry was given
        // another name.
        const int found = m_recipients[i]->findData(setting.recipients[size_t(i)].uniqueId);
        if (found >= 0)
            m_recipients[i]->setCurrentIndex(found);
    }
}

void CSMSContentSetting::ShowEntry(int entry)
{
    const TFSmsItem* setting = EntryAt(entry);
    // Without a setting the form falls back to sending to all, a time-out of 15 minutes and zeros
    // elsewhere. The recipient count and the chosen recipients stay as they were.
    if (!setting) {
        SetSendMode(kSendAll);
        m_name->setText(QStringLiteral("SMS"));
        m_hour->setText(QStringLiteral("0"));
        m_minute->setText(QStringLiteral("15"));
        m_second->setText(QStringLiteral("0"));
        for (QLineEdit* edit : {m_loop, m_retry, m_interval})
            edit->setText(QStringLiteral("0"));
        if (m_content)
            m_content->SetContent(TFMessageContent{});
        return;
    }
    m_name->setText(SmsVisibleName(setting->name));
    ShowRecipients(*setting);
    if (m_content)
        m_content->SetContent(TFMessageContent{setting->contentType, setting->content});
    const bool escalation = setting->escalation != 0;
    SetSendMode(escalation ? kEscalation : kSendAll);
    // Only the values of the stored mode are shown. The other mode's edits get the defaults, so
    // switching the mode by hand starts from those and not from values of the entry shown before.
    if (escalation) {
        m_hour->setText(setting->hour);
        m_minute->setText(setting->minute);
        m_second->setText(setting->second);
        m_loop->setText(setting->escalationRetry);
        m_retry->setText(QStringLiteral("0"));
        m_interval->setText(QStringLiteral("0"));
    } else {
        m_retry->setText(setting->synchronicityRetry);
        m_interval->setText(setting->interval);
        m_hour->setText(QStringLiteral("0"));
        m_minute->setText(QStringLiteral("15"));
        m_second->setText(QStringLiteral("0"));
        m_loop->setText(QStringLiteral("0"));
    }
}

int CSMSContentSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // Without a rule property the limit is 0, and CheckForm then turns down each new setting.
    return rules ? rules->GetSmsMaxCount() : 0;
}

int CSMSContentSetting::SettingKind() const
{
    return kTFSettingSms;
}

TFSmsItem* CSMSContentSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetSmsList() : nullptr;
}

bool CSMSContentSetting::IsVisibleNameTaken(const QString& typedName) const
{
    // Visible names are compared because the stored ones differ by id even when they look alike:
    // "Alarm010009" and "Alarm020009" are both shown as "Alarm". The comparison is case-sensitive.
    for (int entry = 0; entry < ItemCount(); ++entry) {
        if (SmsVisibleName(EntryAt(entry)->name) == typedName)
            return true;
    }
    return false;
}

void CSMSContentSetting::ReadForm(TFSmsItem& target, int editedRow, QStringList& errors)
{
    // Fills the target and gathers the errors in one pass. The target is written even when errors
    // are found, which is why CheckForm hands in a scratch record.
    const int mode = CheckedMode();
    const QString typed = m_name->text();
    QString hour = m_hour->text();
    QString minute = m_minute->text();
    QString second = m_second->text();
    QString loop = m_loop->text();
    QString retry = m_retry->text();
    QString interval = m_interval->text();
    // The id and copy number go into the name, so the caller must have set both in the target
    // beforehand.
    const QString stored = SmsStoredName(typed, target.uniqueId, target.copyIndex);

    const TFSmsItem* edited = EntryAt(editedRow);
    // The search also meets the setting being edited. Its own unchanged name is therefore let
    // through, while a new setting has no such exception.
    if (IsVisibleNameTaken(typed) && (!edited || typed != SmsVisibleName(edited->name)))
        errors.append(LoadStr(kIdsNameExists));
    const QString invalid = NameValidationLine(stored);
    if (!invalid.isEmpty())
        errors.append(invalid);
    auto range = [&errors](const QString& text, uint32_t min, uint32_t max, const char* label) {
        const QString line = RangeLine(text, min, max, QString::fromLatin1(label));
        if (!line.isEmpty())
            errors.append(line);
    };
    // Hour "0" with minute "4" is refused and with "5" is accepted; an empty minute counts as 0
    // and is refused too. Once the hour is above 0, the minute only has to lie within 0 to 59.
    if (mode == kEscalation) {
        retry = QStringLiteral("0");
        range(hour, 0, 23, "Hour");
        // Any hour of value 0 ("0", "00") leaves the minutes to carry the five-minute minimum.
        if (!hour.isEmpty() && hour.toInt() == 0 && minute.toInt() < 5)
            errors.append(QStringLiteral("The minimum timeout value can't less than 5 minute"));
        else
            range(minute, 0, 59, "Min");
        range(second, 0, 59, "Sec");
        range(loop, 0, 65535, "Retry loop Count");
        if (hour.isEmpty())
            errors.append(QStringLiteral("Hour is empty"));
        if (second.isEmpty())
            errors.append(QStringLiteral("Sec is empty"));
    } else {
        range(retry, 0, 65535, "Retry Count");
        range(interval, 0, 65535, "Interval");
        // The time-out edits are disabled in this mode and may hold leftover text, so the stored
        // values are fixed. They match the defaults ShowEntry displays.
        hour = QStringLiteral("0");
        minute = QStringLiteral("15");
        second = QStringLiteral("0");
        loop = QStringLiteral("0");
    }
    const int count = RecipientCount();
    for (int i = 0; i < count; ++i) {
        const QComboBox* list = m_recipients[i];
        const TFPhoneItem* entry = nullptr;
        // The list carries just the id, so the entry is looked up again in the phone book as it
        // stands now. One deleted since the list was filled is reported as empty.
        if (CTFproperty* rules = RuleProperty(); rules && list->currentIndex() >= 0) {
            const int id = list->currentData().toInt();
            for (const auto& each : rules->GetPhoneBook()->list) {
                if (each->uniqueId == id)
                    entry = each.get();
            }
        }
        if (!entry) {
            errors.append(QStringLiteral("Recipient%1 is empty").arg(i + 1));
            continue;
        }
        // The setting keeps its own copy of id, name and number. Slots at or beyond the count are
        // not touched, so readers must go by recipientCount.
        TFPhoneItem& recipient = target.recipients[size_t(i)];
        recipient.uniqueId = entry->uniqueId;
        recipient.name = entry->name;
        recipient.number = entry->number;
    }
    target.name = stored;
    target.hour = hour;
    target.minute = minute;
    target.second = second;
    target.escalationRetry = loop;
    target.escalation = mode;
    target.recipientCount = count;
    target.synchronicityRetry = retry;
    target.interval = interval;
    if (m_content) {
        const TFMessageContent content = m_content->GetContent();
        target.contentType = content.sendMode;
        target.content = content.text;
        if (!m_content->IsWithinLimit())
            errors.append(QStringLiteral("[SMS Content] Exceeds the character limit"));
    }
}

void CSMSContentSetting::CheckForm(int editedRow, QStringList& errors)
{
    // Reset on every check, so that an earlier refusal does not hold back a later form.
    m_refused = false;
    TFSmsItem scratch;
    if (editedRow < 0) {
        // The id is part of the stored name, so the limit and a free id come before the form.
        const std::optional<int> id = NextId();
        // A refusal shows its own prompt and leaves the error list empty. The m_refused flag,
        // passed on by FormRefused, is what tells it apart from a form without errors.
        if (ItemCount() >= ModelLimit() || !id) {
            Prompt(0, LoadStr(kIdsLimit), PromptKind::Ok, this);
            m_refused = true;
            return;
        }
        scratch.uniqueId = *id;
    } else if (const TFSmsItem* edited = EntryAt(editedRow)) {
        // With the edited setting's id and copy number, the scratch record yields the same stored
        // name that ApplyForm will write.
        scratch.uniqueId = edited->uniqueId;
        scratch.copyIndex = edited->copyIndex;
    }
    ReadForm(scratch, editedRow, errors);
}

void CSMSContentSetting::AddFromForm()
{
    auto setting = std::make_unique<TFSmsItem>();
    // The id must be set before ReadForm, which builds the stored name from it.
    setting->uniqueId = NextId().value_or(0);
    QStringList errors;
    ReadForm(*setting, -1, errors);
    Append(std::move(setting));
}

void CSMSContentSetting::ApplyForm(int row)
{
    TFSmsItem* setting = EntryAt(row);
    if (!setting)
        return;
    QStringList errors;
    ReadForm(*setting, row, errors);
    // Runs after ReadForm, since the copies take their values and their visible name from the
    // updated setting.
    PropagateToCopies(*setting);
}

void CSMSContentSetting::PropagateToCopies(TFSmsItem& setting)
{
    CTFproperty* rules = RuleProperty();
    const QString visible = SmsVisibleName(setting.name);
    for (const auto& copy : setting.copies) {
        copy->escalation = setting.escalation;
        copy->contentType = setting.contentType;
        copy->content = setting.content;
        copy->recipientCount = setting.recipientCount;
        copy->uniqueId = setting.uniqueId;
        copy->hour = setting.hour;
        copy->minute = setting.minute;
        copy->second = setting.second;
        copy->escalationRetry = setting.escalationRetry;
        copy->synchronicityRetry = setting.synchronicityRetry;
        copy->interval = setting.interval;
        // The stored count is clamped before it serves as an index bound for both recipient
        // arrays.
        const int shown = std::clamp(setting.recipientCount, 0, int(TFSmsItem::kMaxRecipients));
        for (int i = 0; i < shown; ++i)
            CopyPhoneItem(setting.recipients[size_t(i)], copy->recipients[size_t(i)]);
        // The copy keeps its own copy number, so copies of one setting stay distinct. Renaming
        // "Alarm" to "Fire" turns "Alarm030019" into "Fire030019".
        const QString renamed = SmsStoredName(visible, copy->uniqueId, copy->copyIndex);
        // The rule actions name their copy: they follow it to its new name.
        if (rules && renamed != copy->name)
            rules->RenameSmsCopy(copy->name, renamed, copy->uniqueId);
        // Assigned only after RenameSmsCopy, which needs the old name to be passed along with the
        // new one.
        copy->name = renamed;
    }
}

void CSMSContentSetting::OnPhoneBook()
{
    // The row is remembered before the dialog and the refill, and selected again only if the list
    // still reaches that far.
    const int marked = SelectedRow();
    CPhoneEdit dialog(DeviceConfig(), this);
    RunTFDialog(dialog);
    RefillList();
    ApplyRecipientCount();
    for (int i = 0; i < TFSmsItem::kMaxRecipients; ++i)
        RefreshRecipientList(i);
    if (marked >= 0 && marked < ItemCount())
        SelectRow(marked);
}
