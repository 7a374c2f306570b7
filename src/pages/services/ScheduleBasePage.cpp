/*
 * Edits the schedules that come from the rule property, each either periodic or a set of holidays.
 * The mode list decides which of two sub-pages is visible, which one fills the form and which
 * checks ReadForm makes. ReadForm writes into the record while checking it, so CheckForm gives it
 * a scratch record, and AddFromForm and ApplyForm then repeat it on the real one without looking
 * at the errors.
 */
#include "ScheduleBasePage.h"

#include "HolidaySettingDlg.h"
#include "InCellListCtrl.h"
#include "PrPgDateRecurBasic.h"
#include "ScheduleTimes.h"

#include "FreeNumber.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "StringTable.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>

#include <algorithm>
#include <QTimeEdit>
#include <QDateTime>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

enum : int {
    kIdsPeriodic = 60083,
    kIdsHoliday = 60084,
    kIdsNoWeekday = 60105,
    kIdsEndDay = 60106,
    kIdsEndTime = 60107,
    kIdsHolidayTime = 60108,
    kIdsNoHoliday = 60087,
};

constexpr int kNameColumnWidth = 488;

// A count typed in digits, within 1 to 99 as an unsigned 32-bit number.
bool IsWithinOneTo99(const QString& digits)
{
    // Empty or non-numeric text fails the conversion and is refused. "1" and "99" pass, "0" and
    // "100" do not.
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok);
    return ok && value <= 0xFFFFFFFFull && value >= 1 && value <= 99;
}

bool IsLaterTime(int64_t first, int64_t second)
{
    // Only the time of day counts, the dates are ignored. From 22:00 to 06:00 is later and so
    // refused as a range, while two equal times pass.
    return ScheduleLocal(first).time() > ScheduleLocal(second).time();
}

} // namespace

CScheduleBasePage::CScheduleBasePage(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &TFScheduleItem::index, parent)
{
}

std::vector<CServiceListPage::Column> CScheduleBasePage::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

void CScheduleBasePage::BuildForm(QVBoxLayout* form)
{
    auto* fields = new QFormLayout;
    m_name = new QLineEdit(QStringLiteral("Periodic_0"), this);
    m_name->setObjectName(QStringLiteral("ScheduleName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Schedule Name"), m_name);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("ScheduleMode"));
    m_mode->addItem(LoadStr(kIdsPeriodic), kPeriodic);
    m_mode->addItem(LoadStr(kIdsHoliday), kHoliday);
    m_mode->setCurrentIndex(0);
    fields->addRow(QStringLiteral("Mode"), m_mode);
    form->addLayout(fields);

    // Both sub-pages stand in the same spot; the mode shows one.
    m_recurrence = new CPrPgDateRecurBasic(this);
    m_holidays = new CHolidaySettingDlg(this);
    m_holidays->setMinimumHeight(260);
    // The in-cell editors stand over the list's own colours.
    KeepStandardColours(m_holidays->List()->CellList());
    KeepStandardColours(m_holidays->TimePicker());
    form->addWidget(m_recurrence);
    form->addWidget(m_holidays);
    m_holidays->hide();
    // Connected last, because OnModeChanged uses both sub-pages. Until the first change, the
    // hidden holiday page matches the periodic mode selected above.
    connect(m_mode, &QComboBox::currentIndexChanged, this, [this] { OnModeChanged(); });
}

int CScheduleBasePage::SelectedMode() const
{
    return m_mode->currentData().toInt();
}

void CScheduleBasePage::OnModeChanged()
{
    const bool holiday = SelectedMode() == kHoliday;
    m_holidays->setVisible(holiday);
    m_recurrence->setVisible(!holiday);
}

QStringList CScheduleBasePage::RowTexts(int entry) const
{
    return {EntryAt(entry)->name};
}

void CScheduleBasePage::ShowEntry(int entry)
{
    const TFScheduleItem* schedule = EntryAt(entry);
    if (!schedule) {
        // The visible sub-page stays; the mode's defaults fill it.
        if (SelectedMode() == kHoliday) {
            m_name->setText(LoadStr(kIdsHoliday));
            m_holidays->ClearList();
        } else {
            m_name->setText(LoadStr(kIdsPeriodic));
            m_recurrence->LoadFromSchedule(nullptr);
        }
        return;
    }
    m_name->setText(schedule->name);
    // Any kind other than kPeriodic is treated as a holiday schedule, here and in ReadForm.
    const bool holiday = schedule->kind != kPeriodic;
    if (holiday)
        m_holidays->LoadFromSchedule(*schedule);
    else
        m_recurrence->LoadFromSchedule(schedule);
    m_mode->setCurrentIndex(m_mode->findData(holiday ? kHoliday : kPeriodic));
    // The mode list sends its signal only when the index changes. The direct call sets the
    // visibility when the mode was already the right one, and repeating it does no harm.
    OnModeChanged();
}

void CScheduleBasePage::OnEmptyListClick()
{
    // Row -1 has no entry, so the form returns to the defaults of the mode now selected.
    ShowEntry(-1);
}

int CScheduleBasePage::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    return rules ? rules->GetScheduleMaxCount() : 0;
}

int CScheduleBasePage::SettingKind() const
{
    return kTFSettingSchedule;
}

std::optional<int> CScheduleBasePage::NextId() const
{
    const std::vector<int> held = HeldIds();
    // The upper bound grows with the number of ids held: n ids cannot fill the n + 1 numbers from
    // the first id up to first + n. Gaps are reused, so with the first and third number held the
    // second is next.
    return LowestFreeNumber(held, kFirstScheduleId, kFirstScheduleId + int(held.size()));
}

TFScheduleItem* CScheduleBasePage::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetScheduleList() : nullptr;
}

bool CScheduleBasePage::ConfirmDelete(int entry)
{
    CDeviceConfig* config = DeviceConfig();
    // With no configuration or an empty first slot the model is unknown, and the ordinary
    // confirmation is used.
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    if (!head || !head->IsZ3100Model())
        return CServiceListPage::ConfirmDelete(entry);
    // A Z3100 unit's rules are made from the tag-push and data-logging schedules: those are asked.
    const int id = IdAt(entry);
    // Both passes send the schedule's id rather than its row, and differ only in the leading 1 or
    // 0. The lambdas capture by value and collect their lines in the list they are given.
    return ConfirmWithPasses([config, id](QStringList& lines) { config->BroadcastScheduleDeleted(1, id, lines); },
                             [config, id](QStringList& lines) { config->BroadcastScheduleDeleted(0, id, lines); });
}

void CScheduleBasePage::ReadForm(TFScheduleItem& target, int editedEntry, QStringList& errors)
{
    target.kind = SelectedMode();
    const QString name = m_name->text();
    if (IsNameTaken(name, editedEntry))
        errors.append(LoadStr(kIdsNameExists));
    const QString invalid = NameValidationLine(StoredName(name));
    if (!invalid.isEmpty()) {
        // An invalid name replaces the errors found so far and ends the reading, so it is reported
        // alone. At that point only the kind has been written to the target.
        errors = QStringList{invalid};
        return;
    }
    if (target.kind == kPeriodic) {
        // Saved first, because the checks below read the target and not the sub-page.
        m_recurrence->SaveToSchedule(target);
        if (std::all_of(target.dayFlags.begin(), target.dayFlags.end(), [](int flag) { return flag == 0; }))
            errors.append(LoadStr(kIdsNoWeekday));
        if (!IsWithinOneTo99(target.weekPeriod))
            errors.append(kRecurRangeText);
        if (target.endMethod == 1 && !IsWithinOneTo99(target.endAfterCount))
            errors.append(kOccurrencesRangeText);
        // The end date matters only for end method 2, as the count does only for method 1. Whole
        // days are compared, so a schedule may end on the day it starts.
        if (target.endMethod == 2 && ScheduleLocal(target.startDate).date() > ScheduleLocal(target.endDate).date())
            errors.append(LoadStr(kIdsEndDay));
        if (IsLaterTime(target.startTime, target.endTime))
            errors.append(LoadStr(kIdsEndTime));
    } else {
        if (!m_holidays->HasAnyHoliday())
            errors.append(LoadStr(kIdsNoHoliday));
        target.days = m_holidays->GetEntries();
        for (int row = 0; row < CHolidaySettingDlg::kRowCount; ++row) {
            const TFHolidayDay& day = target.days[size_t(row)];
            // Rows that are not enabled may hold any times.
            if (day.enabled && IsLaterTime(day.startTime, day.endTime))
                errors.append(FormatStringId(kIdsHolidayTime, "No.%d - \"From Time\" cannot be earlier than \"To Time\"!", row));
        }
    }
    // The name is written only without errors, unlike the other fields, which are already in the
    // target by now.
    if (errors.isEmpty())
        target.name = name;
}

void CScheduleBasePage::CheckForm(int editedRow, QStringList& errors)
{
    // The form writes its fields into the record it reads, so it is checked in a scratch one.
    TFScheduleItem scratch;
    // The errors are the only result kept; the scratch record is dropped on return.
    ReadForm(scratch, editedRow, errors);
}

void CScheduleBasePage::AddFromForm()
{
    auto schedule = std::make_unique<TFScheduleItem>();
    QStringList errors;
    ReadForm(*schedule, -1, errors);
    // The id can be set after ReadForm, as a schedule's name does not contain it. It must be set
    // before Append, so that NextId does not count the new schedule among those held.
    schedule->index = NextId().value_or(kFirstScheduleId);
    Append(std::move(schedule));
}

void CScheduleBasePage::ApplyForm(int row)
{
    if (TFScheduleItem* schedule = EntryAt(row)) {
        QStringList errors;
        // Writes straight into the stored schedule, so the form must have passed CheckForm for the
        // same row.
        ReadForm(*schedule, row, errors);
    }
}
