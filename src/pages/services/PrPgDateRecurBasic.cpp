/*
 * Edits the time, weekly pattern and date range of a schedule. The constructor builds the widgets
 * and ends with LoadFromSchedule(nullptr) for the defaults; after that LoadFromSchedule copies a
 * schedule into the widgets and SaveToSchedule copies them back, with no state kept besides the
 * widgets. The two number edits share a key filter, and each gets its default back if it is left
 * empty. The positions in m_days and m_endMethods are the values stored in the schedule, so their
 * order must not change.
 */
#include "PrPgDateRecurBasic.h"

#include "DigitsOnly.h"
#include "ScheduleTimes.h"

#include "Prompter.h"
#include "TFScheduleItem.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QTimeEdit* MakeTimePicker(QWidget* parent)
{
    auto* picker = new QTimeEdit(QTime::currentTime(), parent);
    picker->setDisplayFormat(QLatin1String(kScheduleTimeFormat));
    return picker;
}

QDateEdit* MakeDatePicker(QWidget* parent)
{
    auto* picker = new QDateEdit(QDate::currentDate(), parent);
    picker->setDateRange(CPrPgDateRecurBasic::FirstDate(), CPrPgDateRecurBasic::LastDate());
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    return picker;
}

// Keys the number edits take: Backspace, Tab and the digits (the keypad's too); every other key
// is swallowed, arrows, Delete, Home and End among them.
bool IsNumberEditKey(const QKeyEvent* key)
{
    // Modifiers are not looked at: Ctrl+V is judged as V and so does not paste.
    const int code = key->key();
    return code == Qt::Key_Backspace || code == Qt::Key_Tab || (code >= Qt::Key_0 && code <= Qt::Key_9);
}

} // namespace

CPrPgDateRecurBasic::CPrPgDateRecurBasic(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("RecurrencePage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* time = new QGroupBox(QStringLiteral("Time"), this);
    auto* timeRow = new QHBoxLayout(time);
    m_startTime = MakeTimePicker(time);
    m_endTime = MakeTimePicker(time);
    timeRow->addWidget(new QLabel(QStringLiteral("Starts"), time));
    timeRow->addWidget(m_startTime);
    timeRow->addWidget(new QLabel(QStringLiteral("Ends"), time));
    timeRow->addWidget(m_endTime);
    timeRow->addStretch(1);
    layout->addWidget(time);

    auto* pattern = new QGroupBox(QStringLiteral("Recurrence Pattern"), this);
    auto* patternGrid = new QGridLayout(pattern);
    auto* patterns = new QButtonGroup(pattern);
    int position = 0;
    // All four radios are created, but only Weekly is shown. The loop must come across "Weekly",
    // since m_weekly is used right after it.
    for (const char* name : {"Daily", "Weekly", "Monthly", "Yearly"}) {
        auto* radio = new QRadioButton(QString::fromLatin1(name), pattern);
        patterns->addButton(radio);
        patternGrid->addWidget(radio, position++, 0);
        if (QLatin1String(name) == QLatin1String("Weekly"))
            m_weekly = radio;
        else
            radio->hide();
    }
    m_weekly->setChecked(true);
    auto* every = new QHBoxLayout;
    m_recurEvery = new QLineEdit(QStringLiteral("1"), pattern);
    m_recurEvery->setObjectName(QStringLiteral("RecurEvery"));
    SetDigitsOnly(m_recurEvery, true);
    m_recurEvery->installEventFilter(this);
    every->addWidget(new QLabel(QStringLiteral("Recur every"), pattern));
    every->addWidget(m_recurEvery);
    every->addWidget(new QLabel(QStringLiteral("week(s) on:"), pattern));
    every->addStretch(1);
    patternGrid->addLayout(every, 0, 1, 1, 4);
    const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    for (int day = 0; day < 7; ++day) {
        m_days[size_t(day)] = new QCheckBox(QString::fromLatin1(days[day]), pattern);
        // Four days to a row: Sunday to Wednesday fill row 1, and Thursday, day 4, starts row 2 at
        // column 1.
        patternGrid->addWidget(m_days[size_t(day)], 1 + day / 4, 1 + day % 4);
    }
    layout->addWidget(pattern);

    auto* range = new QGroupBox(QStringLiteral("Range of Recurrence"), this);
    auto* rangeGrid = new QGridLayout(range);
    m_startDate = MakeDatePicker(range);
    m_endDate = MakeDatePicker(range);
    rangeGrid->addWidget(new QLabel(QStringLiteral("Starts on"), range), 0, 0);
    rangeGrid->addWidget(m_startDate, 0, 1);
    auto* ends = new QButtonGroup(range);
    const char* const endNames[] = {"No end date", "Ends after", "Ends by"};
    // The index is the stored endMethod: 0 no end date, 1 after a number of occurrences, 2 by a
    // date.
    for (int method = 0; method < 3; ++method) {
        m_endMethods[size_t(method)] = new QRadioButton(QString::fromLatin1(endNames[method]), range);
        ends->addButton(m_endMethods[size_t(method)], method);
        rangeGrid->addWidget(m_endMethods[size_t(method)], method, 2);
    }
    auto* after = new QHBoxLayout;
    m_occurrences = new QLineEdit(QStringLiteral("10"), range);
    m_occurrences->setObjectName(QStringLiteral("Occurrences"));
    SetDigitsOnly(m_occurrences, true);
    m_occurrences->installEventFilter(this);
    after->addWidget(m_occurrences);
    after->addWidget(new QLabel(QStringLiteral("occurrences"), range));
    rangeGrid->addLayout(after, 1, 3);
    rangeGrid->addWidget(m_endDate, 2, 3);
    rangeGrid->setColumnStretch(4, 1);
    layout->addWidget(range);
    layout->addStretch(1);

    // Only what the engineer types selects "Ends after"; the page's own texts do not.
    connect(m_occurrences, &QLineEdit::textEdited, this, [this] { m_endMethods[1]->setChecked(true); });
    // The key filter swallows Enter in these edits, so editingFinished comes when the focus leaves
    // them.
    connect(m_recurEvery, &QLineEdit::editingFinished, this, &CPrPgDateRecurBasic::OnRecurEveryLeft);
    connect(m_occurrences, &QLineEdit::editingFinished, this, &CPrPgDateRecurBasic::OnOccurrencesLeft);

    // Comes last because it writes to widgets created above. The pickers keep the current date and
    // time they were made with.
    LoadFromSchedule(nullptr);
}

QDate CPrPgDateRecurBasic::FirstDate()
{
    // Counted in Unix seconds, midnight of this day is not negative in any time zone: at UTC+14 it
    // is 86400 - 50400 = 36000.
    return QDate(1970, 1, 2);
}

QDate CPrPgDateRecurBasic::LastDate()
{
    // The last day of the last full year that fits Unix seconds in a signed 32-bit number, which
    // run out on 19 January 2038.
    return QDate(2037, 12, 31);
}

// Null sets the defaults, but only for the end method, the week period and the days. Times, dates
// and the occurrence count keep what they show, so on a page already loaded they remain from the
// earlier schedule.
void CPrPgDateRecurBasic::LoadFromSchedule(const TFScheduleItem* schedule)
{
    m_weekly->setChecked(true);
    if (!schedule) {
        m_endMethods[0]->setChecked(true);
        m_recurEvery->setText(QStringLiteral("1"));
        // Day 0 is Sunday, so 1 to 5 ticks Monday to Friday.
        for (int day = 0; day < 7; ++day)
            m_days[size_t(day)]->setChecked(day >= 1 && day <= 5);
        return;
    }
    // Date and time of day come from separate fields, and just the matching half of each is used.
    m_startDate->setDate(ScheduleLocal(schedule->startDate).date());
    m_startTime->setTime(ScheduleLocal(schedule->startTime).time());
    m_endTime->setTime(ScheduleLocal(schedule->endTime).time());
    // The stored end date counts only with method 2; otherwise the picker starts at the start
    // date, whatever endDate holds.
    m_endDate->setDate(ScheduleLocal(schedule->endMethod == 2 ? schedule->endDate : schedule->startDate).date());
    m_occurrences->setText(schedule->endAfterCount);
    // A value outside 0 to 2 is read as "No end date", which also keeps the array index in range.
    const int method = schedule->endMethod >= 0 && schedule->endMethod <= 2 ? schedule->endMethod : 0;
    m_endMethods[size_t(method)]->setChecked(true);
    m_recurEvery->setText(schedule->weekPeriod);
    for (int day = 0; day < 7; ++day)
        m_days[size_t(day)]->setChecked(schedule->dayFlags[size_t(day)] != 0);
}

// Writes each field whatever the end method is, so endDate and endAfterCount are filled even when
// unused; endMethod tells which one counts. Both numbers are stored as the text in the edits,
// without a check here.
void CPrPgDateRecurBasic::SaveToSchedule(TFScheduleItem& schedule) const
{
    schedule.startTime = TimeOfDaySeconds(m_startTime->time());
    schedule.endTime = TimeOfDaySeconds(m_endTime->time());
    // Constant, because Weekly is the only pattern the page offers.
    schedule.recurrence = 1;
    schedule.startDate = DaySeconds(m_startDate->date());
    schedule.endDate = DaySeconds(m_endDate->date());
    schedule.endMethod = 0;
    for (int method = 0; method < 3; ++method) {
        if (m_endMethods[size_t(method)]->isChecked())
            schedule.endMethod = method;
    }
    schedule.endAfterCount = m_occurrences->text();
    schedule.weekPeriod = m_recurEvery->text();
    // With the default days the flags become 0, 1, 1, 1, 1, 1, 0.
    for (int day = 0; day < 7; ++day)
        schedule.dayFlags[size_t(day)] = m_days[size_t(day)]->isChecked() ? 1 : 0;
}

// Only an empty text is put right; other numbers, 0 included, stay as typed.
void CPrPgDateRecurBasic::OnRecurEveryLeft()
{
    if (!m_recurEvery->text().isEmpty())
        return;
    Prompt(0, kRecurEmptyText, PromptKind::Ok, this);
    m_recurEvery->setText(QStringLiteral("1"));
}

void CPrPgDateRecurBasic::OnOccurrencesLeft()
{
    if (!m_occurrences->text().isEmpty())
        return;
    Prompt(0, kOccurrencesEmptyText, PromptKind::Ok, this);
    m_occurrences->setText(QStringLiteral("10"));
}

bool CPrPgDateRecurBasic::eventFilter(QObject* watched, QEvent* event)
{
    // The type test must come before the cast, since only key events are QKeyEvent objects.
    // Returning true stops the key before the edit sees it; everything else goes on to the base
    // class.
    if ((watched == m_recurEvery || watched == m_occurrences) && event->type() == QEvent::KeyPress &&
        !IsNumberEditKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
