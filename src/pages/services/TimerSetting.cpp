/*
 * Edits the timers of the rule property through a name, an interval and an initial state. The
 * shared base drives it: ShowEntry copies a record into the form, CheckForm tests the form, and
 * StoreForm copies it back for both Add and Apply. The interval stays text from the edit to the
 * record and is not converted to a number here.
 */
#include "TimerSetting.h"

#include "DigitsOnly.h"

#include "StringTable.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

enum : int {
    kIdsIntervalHeading = 60054,
    kIdsInitialStateHeading = 60053,
    kIdsGroup = 60141,
    kIdsStart = 2057,
    kIdsStop = 2058,
};

constexpr int kColumnWidth = 170;

// Any value other than 1 reads as stopped.
QString StateText(int enable)
{
    return LoadStr(enable == 1 ? kIdsStart : kIdsStop);
}

} // namespace

// Names index as the id field, which the base reads to find free ids and to ask about uses on
// delete.
CTimerSetting::CTimerSetting(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFTimerItem::index, parent)
{
}

std::vector<CServiceListPage::Column> CTimerSetting::PageColumns() const
{
    return {{kIdsNameHeading, kColumnWidth}, {kIdsIntervalHeading, kColumnWidth}, {kIdsInitialStateHeading, kColumnWidth}};
}

void CTimerSetting::BuildForm(QVBoxLayout* form)
{
    auto* group = new QGroupBox(LoadStr(kIdsGroup), this);
    auto* fields = new QFormLayout(group);
    // This name and the interval of 5 are starting values only; the first ShowEntry replaces them.
    m_name = new QLineEdit(QStringLiteral("Timer_0"), group);
    m_name->setObjectName(QStringLiteral("TimerName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Name"), m_name);

    auto* interval = new QHBoxLayout;
    m_interval = new QLineEdit(QStringLiteral("5"), group);
    m_interval->setObjectName(QStringLiteral("TimerInterval"));
    m_interval->setMaxLength(kIntervalMaxDigits);
    SetDigitsOnly(m_interval, true);
    interval->addWidget(m_interval);
    interval->addWidget(new QLabel(QStringLiteral("sec(s)"), group));
    fields->addRow(QStringLiteral("Time Interval"), interval);

    m_initialState = new QComboBox(group);
    m_initialState->setObjectName(QStringLiteral("TimerInitialState"));
    // The item data, not the position, is what goes into the record's enable field: 0 for stop, 1
    // for start.
    m_initialState->addItem(LoadStr(kIdsStop), 0);
    m_initialState->addItem(LoadStr(kIdsStart), 1);
    m_initialState->setCurrentIndex(0);
    fields->addRow(QStringLiteral("Initial State"), m_initialState);
    form->addWidget(group);
}

// The entry must exist, as the record is used without a null test; RefillList stays within
// ItemCount.
QStringList CTimerSetting::RowTexts(int entry) const
{
    const TFTimerItem* timer = EntryAt(entry);
    return {timer->name, timer->seconds, StateText(timer->enable)};
}

void CTimerSetting::ShowEntry(int entry)
{
    const TFTimerItem* timer = EntryAt(entry);
    m_name->setText(timer ? timer->name : QString());
    m_interval->setText(timer ? timer->seconds : QString());
    // findData gives -1 for a value that is neither 0 nor 1, which leaves the box without a
    // choice.
    const int state = timer ? m_initialState->findData(timer->enable) : 0;
    m_initialState->setCurrentIndex(state);
}

int CTimerSetting::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    // A limit of 0 without a rule property means no timer can be added.
    return rules ? rules->GetTimerMaxCount() : 0;
}

int CTimerSetting::SettingKind() const
{
    return kTFSettingTimer;
}

TFTimerItem* CTimerSetting::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetTimerList() : nullptr;
}

// Only an empty interval is refused here. The edit itself admits nothing but digits, five at most,
// so 0 and 99999 both pass.
void CTimerSetting::CheckForm(int editedRow, QStringList& errors)
{
    CheckName(m_name->text(), editedRow, errors);
    if (m_interval->text().isEmpty())
        errors.append(kIntervalEmptyText);
}

// Leaves index alone: rules refer to a timer by that id, so an edited timer must keep it.
void CTimerSetting::StoreForm(TFTimerItem& timer) const
{
    timer.name = StoredName(m_name->text());
    timer.seconds = m_interval->text();
    timer.enable = m_initialState->currentData().toInt();
}

void CTimerSetting::AddFromForm()
{
    auto timer = std::make_unique<TFTimerItem>();
    StoreForm(*timer);
    // The id is chosen before the record joins the list; once appended, its own index would count
    // among those held.
    timer->index = NextId().value_or(0);
    Append(std::move(timer));
}

void CTimerSetting::ApplyForm(int row)
{
    // The form passed its checks as read into a scratch record; the id stays.
    if (TFTimerItem* timer = EntryAt(row))
        StoreForm(*timer);
}
