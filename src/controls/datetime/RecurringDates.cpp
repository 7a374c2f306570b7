/*
 * Turns a recurrence pattern into a list of dates and stores or loads the pattern. GenerateDates
 * picks the generator for the pattern kind; each generator hands Walk a handler that is called for
 * one day after another from the range start. Handlers pass their candidates to Take, which
 * applies the excluded dates and skip rules and appends through AddDate. The Run structure carries
 * the list, the limits and the last date taken through these calls. The list is not cleared first,
 * and its size is what count mode measures, so callers normally pass an empty one.
 */
#include "RecurringDates.h"

#include "Archive.h"
#include "OleDateTimeEx.h"

#include <algorithm>

const char* const CFPSRecurringDates::kDefaultStartTime = "08:00 AM";
const char* const CFPSRecurringDates::kDefaultEndTime = "08:30 AM";

// One generation: where the dates go, when it ends, and the last date taken.
struct CFPSRecurringDates::Run {
    DateList& list;
    int mode;
    int count;
    // Read in until mode only; in count mode it holds a filler value.
    COleDateTime end;
    // Set by Walk from the parsed range start, as is last.
    COleDateTime start;
    // Candidates before this date are refused. It also advances over dropped occurrences.
    COleDateTime last;
};

namespace {

// Parses the default and formats it again, so the stored text has the same "%X" form as other
// formatted times.
QString TimeText(const char* text)
{
    COleDateTimeEx value;
    value.ParseDateTime(QString::fromLatin1(text));
    return value.Format(QStringLiteral("%X"));
}

// The standard parser, as the stored date lists are read.
COleDateTime ParseListDate(const QString& text)
{
    COleDateTime value;
    value.ParseDateTime(text);
    return value;
}

} // namespace

CFPSRecurringDates::CFPSRecurringDates()
    : m_strStartTime(TimeText(kDefaultStartTime)), m_strEndTime(TimeText(kDefaultEndTime))
{
    const QString format = COleDateTimeEx::GetShortDateFormat();
    const COleDateTime today = COleDateTime::GetCurrentTime();
    m_strRangeStart = today.Format(format);
    m_strRangeEnd = today.AddDays(14).Format(format);
    // GetDayOfWeek runs from 1 to 7 and the array from 0 to 6: a model made on a Wednesday (4)
    // sets element 3.
    m_bOnDay[COleDateTime::GetCurrentTime().GetDayOfWeek() - 1] = true;
    m_nYearlyMonth = COleDateTime::GetCurrentTime().GetMonth();
    m_nYearlyWeekdayMonth = COleDateTime::GetCurrentTime().GetMonth();
}

CFPSRecurringDates::~CFPSRecurringDates() = default;

// The text has no time of day, so exclusions compare whole calendar days. Changing the format
// would stop stored exclusions from matching.
QString CFPSRecurringDates::ListText(const COleDateTime& date)
{
    return date.Format(QStringLiteral("%B %d %Y"));
}

bool CFPSRecurringDates::IsDateInList(const DateList& list, const COleDateTime& date) const
{
    return std::any_of(list.begin(), list.end(), [&](const COleDateTime& d) { return d.IsSameInstant(date); });
}

// Generates everything from the range start up to the date, so the cost grows with that distance.
// Additional dates count as occurrences too.
bool CFPSRecurringDates::IsOccurrence(const COleDateTime& date) const
{
    DateList list;
    GenerateUntil(list, date);
    return IsDateInList(list, date);
}

bool CFPSRecurringDates::GenerateCount(DateList& list, int count) const
{
    // The end date is a filler, since count mode does not look at it.
    return GenerateDates(list, kModeCount, count, COleDateTime::GetCurrentTime());
}

bool CFPSRecurringDates::GenerateUntil(DateList& list, const COleDateTime& endDate) const
{
    return GenerateDates(list, kModeUntil, 0, endDate);
}

bool CFPSRecurringDates::GenerateAll(DateList& list) const
{
    switch (m_nRangeKind) {
    case kNoEnd:
        return GenerateDates(list, kModeCount, 31, COleDateTime::GetCurrentTime());
    case kEndAfter:
        return GenerateDates(list, kModeCount, m_nOccurrences, COleDateTime::GetCurrentTime());
    case kEndBy: {
        const COleDateTime end = ParseListDate(m_strRangeEnd);
        return end.IsStatusValid() && GenerateDates(list, kModeUntil, 0, end);
    }
    default:
        return false;
    }
}

bool CFPSRecurringDates::GenerateDates(DateList& list, int mode, int count, const COleDateTime& endDate) const
{
    bool result = true;
    switch (m_nPatternKind) {
    case kDaily: result = GenerateDaily(list, mode, count, endDate); break;
    case kWeekly: result = GenerateWeekly(list, mode, count, endDate); break;
    case kMonthly: result = GenerateMonthly(list, mode, count, endDate); break;
    case kYearly: result = GenerateYearly(list, mode, count, endDate); break;
    default: break;
    }
    // Additional dates go in after the pattern is done: they do not use up the count and are not
    // checked against the end date, the exclusions or the skip rules. An unknown pattern kind
    // yields these dates alone.
    for (const QString& text : m_lstAdditionalDates)
        AddDate(ParseListDate(text), list);
    return result;
}

bool CFPSRecurringDates::IsExcludedDate(const COleDateTime& date) const
{
    return m_lstExcludedDates.contains(ListText(date));
}

bool CFPSRecurringDates::GetNamedDayDate(int dayNumber, COleDateTime& date, int year) const
{
    COleDateTimeEx named;
    named.ApplyPair(dayNumber, year);
    if (!named.IsStatusValid())
        return false;
    date = COleDateTime(named.Value(), COleDateTime::valid);
    return true;
}

// The first enabled rule that matches wins, so the order of AddSkip calls matters. Use the return
// value to tell whether a rule matched, since a rule's own action may also be -1.
bool CFPSRecurringDates::FindSkipAction(const COleDateTime& date, int& action) const
{
    action = -1;
    if (!date.IsStatusValid())
        return false;
    for (const auto& rule : m_lstSkips) {
        if (!rule->bEnabled)
            continue;
        COleDateTime day;
        if (rule->nKind == 0)
            day = ParseListDate(rule->strDate);
        else if (!GetNamedDayDate(rule->nKind, day, date.GetYear()))
            continue;
        // Compares instants, not calendar days: a rule day at midnight does not match an
        // occurrence at 09:00.
        if (day.IsStatusValid() && day.IsSameInstant(date)) {
            action = rule->nAction;
            return true;
        }
    }
    return false;
}

void CFPSRecurringDates::ApplySkipAction(COleDateTime& value, int action, Run& run) const
{
    if (action < kDayTypeAny || action > kDayTypeSaturday)
        return; // the occurrence is dropped
    // The search starts on the following day, so the occurrence never stays where it was. Action 1
    // moves a Saturday to Monday, and action 0 moves any day to the next one.
    COleDateTimeEx moved(value.AddDays(1));
    // Every day type comes round within a week.
    for (int i = 0; i < 7 && moved.IsStatusValid() && !moved.IsDayType(action); ++i)
        moved = COleDateTimeEx(moved.AddDays(1));
    if (!moved.IsStatusValid())
        return;
    // The caller gets the moved date even when it is not listed below, and uses it to advance
    // run.last.
    value = moved;
    if (value > run.last && (run.mode != kModeUntil || !(value > run.end)))
        AddDate(value, run.list);
}

bool CFPSRecurringDates::IsGenerationDone(const DateList& list, const COleDateTime& cursor, int mode, int count,
                                          const COleDateTime& endDate) const
{
    switch (mode) {
    // The cast keeps the comparison signed, so a negative count ends the run instead of turning
    // into a huge unsigned number.
    case kModeCount: return static_cast<long long>(list.size()) >= count;
    // The cursor is the next day to handle, so a day equal to the end date is still handled.
    case kModeUntil: return cursor > endDate;
    default: return true;
    }
}

// Pattern dates, moved dates and additional dates all enter the list here, so an override sees
// each of them.
bool CFPSRecurringDates::AddDate(const COleDateTime& date, DateList& list) const
{
    list.push_back(date);
    return true;
}

void CFPSRecurringDates::Take(const COleDateTime& candidate, Run& run) const
{
    // After a Friday has moved to Monday, the Saturday and Sunday between are refused here.
    // Exclusion is tested before the skip rules, so an excluded date is dropped and not moved.
    if (candidate < run.last || IsExcludedDate(candidate))
        return;
    int action = -1;
    if (!FindSkipAction(candidate, action)) {
        AddDate(candidate, run.list);
        run.last = candidate;
        return;
    }
    // For a dropped occurrence moved stays equal to the candidate, so run.last still advances to
    // that day.
    COleDateTime moved = candidate;
    ApplySkipAction(moved, action, run);
    if (moved > run.last)
        run.last = moved;
}

// Walks the days from the range start until the generation is done, or until the last day the
// value can hold, so a pattern that never yields a date still ends.
template <typename DayHandler>
bool CFPSRecurringDates::Walk(Run& run, DayHandler&& handleDay) const
{
    // This parser also understands English phrases, unlike ParseListDate. A start that does not
    // parse ends the run before any day is handled.
    COleDateTimeEx start;
    if (!start.ParseDateTime(m_strRangeStart) || !start.IsStatusValid())
        return false;
    run.start = start;
    // One day before the start, so that a candidate on the start day itself passes the test in
    // Take.
    run.last = start.AddDays(-1);
    COleDateTime cursor = start;
    bool first = true;
    do {
        // The handler runs before the end test, so the start day is handled whatever the count or
        // end date. The first flag lets the monthly and yearly handlers act on a range that begins
        // in mid-period.
        handleDay(cursor, first);
        first = false;
        cursor = cursor.AddDays(1);
    } while (cursor.IsStatusValid() && !IsGenerationDone(run.list, cursor, run.mode, run.count, run.end));
    return true;
}

namespace {
// Steps an interval counter: up by one, back to 1 past the interval.
void StepCounter(int& counter, int interval)
{
    // For interval 3 the counter runs 3, 1, 2, 3. The generators start it at the interval and act
    // when it equals the interval, so the first period counts. With an interval of 0 or below it
    // goes to 1 and does not match again.
    counter = counter + 1 > interval ? 1 : counter + 1;
}
} // namespace

bool CFPSRecurringDates::GenerateDaily(DateList& list, int mode, int count, const COleDateTime& endDate) const
{
    if (m_nDailyKind != 0 && m_nDailyKind != 1)
        return false;
    Run run{list, mode, count, endDate, {}, {}};
    int counter = m_nDailyInterval;
    return Walk(run, [&](const COleDateTime& day, bool) {
        if (m_nDailyKind == 0) {
            if (counter == m_nDailyInterval)
                Take(day, run);
            // Steps whether or not Take accepted the day, so an exclusion does not shift the
            // rhythm: interval 3 from 1 March gives 1, 4 and 7 March, and excluding the 4th still
            // leaves the 7th.
            StepCounter(counter, m_nDailyInterval);
        } else if (!COleDateTimeEx(day).IsWeekend()) {
            Take(day, run);
        }
    });
}

bool CFPSRecurringDates::GenerateWeekly(DateList& list, int mode, int count, const COleDateTime& endDate) const
{
    Run run{list, mode, count, endDate, {}, {}};
    int counter = m_nWeeklyInterval;
    return Walk(run, [&](const COleDateTime& day, bool) {
        if (counter == m_nWeeklyInterval && m_bOnDay[day.GetDayOfWeek() - 1])
            Take(day, run);
        // Stepped after the test above, so Saturday belongs to the week it ends. With interval 2
        // and a start on Wednesday, that Wednesday to Saturday count, the next full week is passed
        // over and the one after counts.
        if (day.GetDayOfWeek() == 7) // the next day starts a week
            StepCounter(counter, m_nWeeklyInterval);
    });
}

bool CFPSRecurringDates::GenerateMonthly(DateList& list, int mode, int count, const COleDateTime& endDate) const
{
    if (m_nMonthlyKind < 0 || m_nMonthlyKind > 2)
        return false;
    Run run{list, mode, count, endDate, {}, {}};
    // Each monthly kind has its own interval field, and only the one for the current kind is used.
    const int interval = m_nMonthlyKind == 0   ? m_nMonthlyDayInterval
                         : m_nMonthlyKind == 1 ? m_nMonthlyWeekdayInterval
                                               : m_nMonthlyOffsetInterval;
    int counter = interval;
    return Walk(run, [&](const COleDateTime& day, bool first) {
        const int dayOfMonth = day.GetDay();
        const bool lastOfMonth = dayOfMonth == COleDateTime::DaysInMonth(day.GetMonth(), day.GetYear());
        if (m_nMonthlyKind == 0) {
            // A month without that day yields nothing but still uses up its turn: day 31 with
            // interval 1 gives 31 January, then 31 March.
            if (counter == interval && dayOfMonth == m_nMonthlyDay)
                Take(day, run);
            if (lastOfMonth)
                StepCounter(counter, interval);
            return;
        }
        // The other two kinds place their date once per month, on the 1st or on the first day of
        // the range.
        if (!first && dayOfMonth != 1)
            return;
        if (counter == interval) {
            const bool shifted = m_nMonthlyKind == 2;
            COleDateTimeEx date;
            if (date.SetToDayOfMonth(day.GetMonth(), day.GetYear(), shifted ? m_nMonthlyOffsetWhich : m_nMonthlyWhich,
                                     shifted ? m_nMonthlyOffsetDayType : m_nMonthlyDayType)) {
                COleDateTime candidate = date;
                if (shifted)
                    candidate = candidate.AddDays(m_bMonthlyOffsetBefore ? -m_nMonthlyOffsetDays : m_nMonthlyOffsetDays);
                // The candidate can lie far from the day being walked, and a shift can leave the
                // month: two days before 1 March 2024 is 28 February. Walk checks only its cursor
                // against the end, so the candidate needs its own range checks.
                if (candidate.IsStatusValid() && !(run.mode == kModeUntil && candidate > run.end)
                    && !(candidate < run.start))
                    Take(candidate, run);
            }
        }
        // One step per month looked at, even when its candidate was dropped.
        StepCounter(counter, interval);
    });
}

bool CFPSRecurringDates::GenerateYearly(DateList& list, int mode, int count, const COleDateTime& endDate) const
{
    if (m_nYearlyKind != 0 && m_nYearlyKind != 1)
        return false;
    Run run{list, mode, count, endDate, {}, {}};
    return Walk(run, [&](const COleDateTime& day, bool first) {
        // Each year is worked out once, on 1 January or on the first day of the range.
        if (!first && !(day.GetDay() == 1 && day.GetMonth() == 1))
            return;
        COleDateTime candidate;
        if (m_nYearlyKind == 0) {
            // A day the year lacks, such as 29 February 2023, gives an invalid value and the year
            // is passed over.
            candidate = COleDateTime(day.GetYear(), m_nYearlyMonth, m_nYearlyDay, 0, 0, 0);
        } else {
            COleDateTimeEx date;
            if (!date.SetToDayOfMonth(m_nYearlyWeekdayMonth, day.GetYear(), m_nYearlyWhich, m_nYearlyDayType))
                return;
            candidate = date;
        }
        // In the first year the date may already be past: a range from 10 June 2024 with a yearly
        // 1 March begins with 1 March 2025.
        if (candidate.IsStatusValid() && !(run.mode == kModeUntil && candidate > run.end) && !(candidate < day))
            Take(candidate, run);
    });
}

CFPSRecurringDate_Skip* CFPSRecurringDates::AddSkip(const CFPSRecurringDate_Skip& rule)
{
    // Each rule is allocated on its own, so the returned pointer survives growth of the list and
    // lasts until the rule is removed or the skips are cleared.
    m_lstSkips.push_back(std::make_unique<CFPSRecurringDate_Skip>(rule));
    return m_lstSkips.back().get();
}

bool CFPSRecurringDates::RemoveSkip(const CFPSRecurringDate_Skip* rule)
{
    // Matches by address, not by content: a copy with equal fields is not found.
    const auto it = std::find_if(m_lstSkips.begin(), m_lstSkips.end(), [&](const auto& r) { return r.get() == rule; });
    if (it == m_lstSkips.end())
        return false;
    m_lstSkips.erase(it);
    return true;
}

namespace {

// One stored field: its width and where it lives.
struct FieldIo {
    CArchive& ar;
    // Once a read fails this stays false, later reads are skipped and their fields keep their
    // values.
    bool ok = true;

    void Word(int16_t& field)
    {
        if (ar.IsStoring()) {
            ar.WriteWord(static_cast<uint16_t>(field));
        } else {
            uint16_t v = 0;
            ok = ok && ar.ReadWord(v);
            if (ok)
                field = static_cast<int16_t>(v);
        }
    }
    void Dword(int32_t& field)
    {
        if (ar.IsStoring()) {
            ar.WriteDword(static_cast<uint32_t>(field));
        } else {
            uint32_t v = 0;
            ok = ok && ar.ReadDword(v);
            if (ok)
                field = static_cast<int32_t>(v);
        }
    }
    void Flag(bool& field)
    {
        // Stored as a 32-bit number; any non-zero value loads as true. After a failed read v is
        // unchanged, so the field is too.
        int32_t v = field ? 1 : 0;
        Dword(v);
        field = v != 0;
    }
    void Text(QString& field)
    {
        if (ar.IsStoring())
            ar.WriteString(field);
        else
            ok = ok && ar.ReadString(field);
    }
    void List(QStringList& field)
    {
        if (ar.IsStoring())
            ar.WriteStringList(field);
        else
            ok = ok && ar.ReadStringList(field);
    }
};

} // namespace

// The stored fields in their stored order and widths.
template <typename Model, typename Io>
void CFPSRecurringDates::VisitStoredFields(Model& m, Io& io)
{
    // Storing and loading share this one sequence, so they cannot drift apart. Moving, adding or
    // resizing a field makes existing archives unreadable or shifts their values.
    io.Word(m.m_nPatternKind);
    io.Text(m.m_strStartTime);
    io.Text(m.m_strEndTime);
    io.Word(m.m_nRangeKind);
    io.Text(m.m_strRangeStart);
    io.Text(m.m_strRangeEnd);
    io.Dword(m.m_nOccurrences);
    io.Word(m.m_nDailyKind);
    io.Dword(m.m_nDailyInterval);
    io.Dword(m.m_nWeeklyInterval);
    for (bool& on : m.m_bOnDay)
        io.Flag(on);
    io.Word(m.m_nMonthlyKind);
    io.Dword(m.m_nMonthlyDay);
    io.Dword(m.m_nMonthlyDayInterval);
    io.Dword(m.m_nMonthlyWhich);
    io.Dword(m.m_nMonthlyDayType);
    io.Dword(m.m_nMonthlyWeekdayInterval);
    io.Word(m.m_nYearlyKind);
    io.Dword(m.m_nYearlyMonth);
    io.Dword(m.m_nYearlyDay);
    io.Dword(m.m_nYearlyWhich);
    io.Dword(m.m_nYearlyDayType);
    io.Dword(m.m_nYearlyWeekdayMonth);
    io.List(m.m_lstAdditionalDates);
    io.List(m.m_lstExcludedDates);
}

bool CFPSRecurringDates::Serialize(CArchive& archive)
{
    if (archive.IsStoring()) {
        FieldIo io{archive};
        VisitStoredFields(*this, io);
        return true;
    }
    // A trial load into a scratch model first, so a damaged archive changes nothing here.
    const qsizetype start = archive.Position();
    CFPSRecurringDates scratch;
    FieldIo trial{archive};
    VisitStoredFields(scratch, trial);
    // Rewinds before the result is checked, so a failed load leaves the archive where it began and
    // a good one is read again from the same place, this time into the model.
    archive.Seek(start);
    if (!trial.ok)
        return false;
    FieldIo io{archive};
    VisitStoredFields(*this, io);
    return io.ok;
}
