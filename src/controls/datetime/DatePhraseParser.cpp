/*
 * Understands English date phrases by trying a fixed chain of steps on the trimmed, upper-case
 * text; the first step that accepts it gives the date. A step answers false both when the wording
 * is not its own and when it cannot find a date, and the chain then goes on. Offset phrases send
 * their anchor text back through ParseDateText, so phrases can nest. Month and year arithmetic
 * goes through AddMonths and SubtractMonths, which differ in how they treat a day that the month
 * lacks.
 */
#include "DatePhraseParser.h"

#include "DateFormat.h"
#include "DateWords.h"
#include "HolidayCalendar.h"
#include "TimePhraseParser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>

using namespace datewords;

namespace datephrase {

namespace {

// A day amount beyond this many days can hold no date of the value type.
constexpr int kMaxDayAmount = 3615897;
// Counted weekdays look no further than this.
constexpr int kWeekdaySearchDays = 200;

bool IsAnyOf(const QString& text, std::initializer_list<const char*> phrases)
{
    for (const char* p : phrases)
        if (WordEquals(text, QString::fromLatin1(p)))
            return true;
    return false;
}

bool EndsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    for (const char* e : endings)
        if (EndsWithWord(text, QString::fromLatin1(e)))
            return true;
    return false;
}

// The start of the list the text begins with, or a null text.
QString StartingWith(const QString& text, std::initializer_list<const char*> starts)
{
    for (const char* s : starts)
        if (StartsWithWord(text, QString::fromLatin1(s)))
            return QString::fromLatin1(s);
    return QString();
}

QString DayNameUpper(int day)
{
    return EnglishDayName(day).toUpper();
}

// Days from now back to the latest such weekday before today, and forward to the first after.
int DaysBackTo(int today, int weekday)
{
    // Adding 7 keeps the remainder from going negative. From Wednesday (4) back to Monday (2) is 2
    // days; the same weekday gives 0, which becomes a full week, so today is never the answer.
    const int k = (today - weekday + 7) % 7;
    return k == 0 ? 7 : k;
}

int DaysForwardTo(int today, int weekday)
{
    // The mirror case: from Wednesday (4) on to Monday (2) is (2 - 4 + 7) % 7 = 5 days.
    const int k = (weekday - today + 7) % 7;
    return k == 0 ? 7 : k;
}

// An anchor of an offset phrase: a date phrase, else a time phrase.
bool ParseAnchor(const QString& text, const COleDateTimeEx& settings, COleDateTime& anchor)
{
    COleDateTimeEx value;
    value = settings;
    // The anchor may itself be a phrase, as TOMORROW in "2 DAYS AFTER TOMORROW". It is shorter
    // than the phrase it was cut from, so the recursion through ParseDateText ends. A date reading
    // is preferred to a time reading.
    if (ParseDateText(text, value) || timephrase::ParseTimeText(text, value)) {
        anchor = value;
        return true;
    }
    return false;
}

bool Step3Fixed(const QString& text, const COleDateTime& now, COleDateTime& out)
{
    if (IsAnyOf(text, {"today", "now"}))
        out = now;
    else if (IsAnyOf(text, {"yesterday"}))
        out = now.AddDays(-1);
    else if (IsAnyOf(text, {"day before yesterday"}))
        out = now.AddDays(-2);
    else if (IsAnyOf(text, {"tomorrow"}))
        out = now.AddDays(1);
    else if (IsAnyOf(text, {"day after tomorrow"}))
        out = now.AddDays(2);
    else if (IsAnyOf(text, {"next week"}))
        out = now.AddDays(7);
    else if (IsAnyOf(text, {"last week"}))
        out = now.AddDays(-7);
    else
        return false;
    return true;
}

bool Step5Years(const QString& text, const COleDateTime& now, COleDateTime& out)
{
    int delta = 0;
    if (IsAnyOf(text, {"NEXT YEAR", "THIS NEXT YEAR"}))
        delta = 1;
    else if (IsAnyOf(text, {"PAST YEAR", "THIS PAST YEAR", "LAST YEAR", "THIS LAST YEAR"}))
        delta = -1;
    else
        return false;
    out = COleDateTime(now.GetYear() + delta, now.GetMonth(), now.GetDay(), 0, 0, 0);
    return true;
}

bool Step6Weekdays(const QString& text, const COleDateTime& now, COleDateTime& out)
{
    const int today = now.GetDayOfWeek();
    for (int d = 1; d <= 7; ++d) {
        const QString name = DayNameUpper(d);
        if (WordEquals(text, QStringLiteral("LAST ") + name) || WordEquals(text, QStringLiteral("THIS PAST ") + name)
            || WordEquals(text, QStringLiteral("PAST ") + name)) {
            out = now.AddDays(-DaysBackTo(today, d));
            return true;
        }
        // A bare weekday name means the same as NEXT: on a Friday, both FRIDAY and NEXT FRIDAY are
        // seven days ahead.
        if (WordEquals(text, QStringLiteral("NEXT ") + name) || WordEquals(text, name)) {
            out = now.AddDays(DaysForwardTo(today, d));
            return true;
        }
    }
    return false;
}

// "ONE DAY AGO", "A MONTHS FROM NOW" and the like: one unit before or after now.
int OneUnit(const QString& text, const char* unit)
{
    const QString u = QString::fromLatin1(unit);
    // The empty lead accepts "DAY AGO", and the plural form accepts "ONE DAYS AGO". The answer is
    // a direction, -1 or 1, with 0 for no match, so callers can test it and use it as a sign.
    for (const char* lead : {"ONE ", "1 ", "A ", ""}) {
        for (const QString& form : {u, u + u'S'}) {
            const QString phrase = QString::fromLatin1(lead) + form;
            if (WordEquals(text, phrase + QStringLiteral(" AGO")))
                return -1;
            if (WordEquals(text, phrase + QStringLiteral(" FROM NOW")))
                return 1;
        }
    }
    return 0;
}

// Counted months or years ago or from now (unit "MONTH" or "YEAR").
bool CountedMonths(const QString& text, const char* unit, int monthsPerUnit, const COleDateTime& now,
                   COleDateTime& out)
{
    if (!IsFirstWordNumber(text))
        return false;
    const QString u = QString::fromLatin1(unit);
    // Multiplied in 64 bits and then clamped: 200000000 years are 2400000000 months, more than an
    // int holds. The clamped count is harmless to the month loops, which stop at the end of their
    // year range.
    const long long n = static_cast<long long>(PhraseNumber(text)) * monthsPerUnit;
    const int months = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, n)));
    if (EndsWithWord(text, u' ' + u + QStringLiteral("S AGO")) || EndsWithWord(text, u' ' + u + QStringLiteral(" AGO"))) {
        out = SubtractMonths(now, months);
        return true;
    }
    if (EndsWithWord(text, u' ' + u + QStringLiteral("S FROM NOW"))
        || EndsWithWord(text, u' ' + u + QStringLiteral(" FROM NOW"))) {
        out = AddMonths(now, months);
        return true;
    }
    return false;
}

bool Step13WeekdayOfMonth(const QString& text, COleDateTime& out)
{
    static const char* const kOrdinals[5][4] = {
        {"1ST ", "1 ", "FIRST ", nullptr},
        {"2ND ", "2 ", "SECOND ", nullptr},
        {"3RD ", "3 ", "THIRD ", nullptr},
        {"4TH ", "4 ", "FOURTH ", "FORTH "},
        {"5TH ", "5 ", "FIFTH ", nullptr},
    };
    for (int n = 1; n <= 5; ++n) {
        for (const char* ordinal : kOrdinals[n - 1]) {
            if (!ordinal)
                continue;
            for (int d = 1; d <= 7; ++d) {
                const QString start = QString::fromLatin1(ordinal) + DayNameUpper(d) + QStringLiteral(" IN ");
                if (!StartsWithWord(text, start))
                    continue;
                // The month is taken from the last word alone. An unknown month, or a date that is
                // not valid, ends this step and leaves the phrase to the later ones.
                const int month = GetMonthFromName(LastWord(text));
                if (month == 0)
                    return false;
                const COleDateTime date = holidays::GetUpcomingNthWeekday(n, d, month);
                if (!date.IsStatusValid())
                    return false;
                out = date;
                return true;
            }
        }
    }
    return false;
}

bool Step14Offsets(const QString& text, const COleDateTimeEx& settings, COleDateTime& out)
{
    if (!IsFirstWordNumber(text))
        return false;
    // "3 WEEKS BEFORE TOMORROW" splits into n = 3 and the rest "WEEKS BEFORE TOMORROW"; the start
    // gives the unit and the sign -1, TOMORROW becomes the anchor, and the result is the anchor
    // minus 21 days. Once a start has matched, an anchor that cannot be read ends the step.
    const int n = PhraseNumber(text);
    const QString rest = RestAfterFirstWord(text);
    enum Kind { Days, Weeks, Months, Years };
    struct Start {
        const char* text;
        Kind kind;
        int sign;
    };
    static const Start kStarts[] = {
        {"DAYS FROM ", Days, 1},       {"DAYS AFTER ", Days, 1},     {"DAYS BEFORE ", Days, -1},
        {"WEEKS FROM ", Weeks, 1},     {"WEEKS AFTER ", Weeks, 1},   {"WEEKS BEFORE ", Weeks, -1},
        {"MONTHS BEFORE ", Months, -1}, {"MONTHS FROM ", Months, 1}, {"MONTHS AFTER ", Months, 1},
        {"YEARS BEFORE ", Years, -1},  {"YEARS FROM ", Years, 1},    {"YEARS AFTER ", Years, 1},
    };
    for (const Start& s : kStarts) {
        const QString start = QString::fromLatin1(s.text);
        if (!StartsWithWord(rest, start))
            continue;
        COleDateTime anchor;
        if (!ParseAnchor(rest.mid(start.size()).trimmed(), settings, anchor))
            return false;
        switch (s.kind) {
        case Days: out = anchor.AddDays(s.sign * static_cast<double>(n)); break;
        // The factor 7.0 makes this a floating-point product; in int, 400000000 weeks would
        // overflow.
        case Weeks: out = anchor.AddDays(s.sign * 7.0 * n); break;
        case Months: out = s.sign > 0 ? AddMonths(anchor, n) : SubtractMonths(anchor, n); break;
        case Years: {
            const int months = static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, 12LL * n)));
            out = s.sign > 0 ? AddMonths(anchor, months) : SubtractMonths(anchor, months);
            break;
        }
        }
        return true;
    }
    return false;
}

// A number alone, or a number followed by the unit word: the amount in days.
bool Amount(const QString& side, bool allowBare, const char* unit, int daysPerUnit, double& days)
{
    // The two forms exclude each other: with allowBare the side must be a number and unit is not
    // looked at, so it may be null; otherwise the unit word is required. days is set just on
    // success.
    if (allowBare) {
        if (!IsNumber(side))
            return false;
        days = LeadingNumber(side);
        return true;
    }
    if (!IsFirstWordNumber(side) || !WordEquals(RestAfterFirstWord(side), QString::fromLatin1(unit)))
        return false;
    days = static_cast<double>(PhraseNumber(side)) * daysPerUnit;
    return true;
}

bool Step15PlusMinus(const QString& text, const COleDateTimeEx& settings, COleDateTime& out)
{
    static const char* const kForms[] = {" + ", " +", "+ ", "+", " PLUS ", " - ", "- ", " -", "-", " MINUS "};
    // The first five forms add and the rest subtract, hence the test f < 5. The first form found
    // decides the split, so a text with both signs is split at the plus. In "TODAY - 2 WEEKS" the
    // left side is no amount, the right one is 14 days, and the result is TODAY minus 14. The
    // amount may stand on either side of the sign.
    for (int f = 0; f < 10; ++f) {
        const QString form = QString::fromLatin1(kForms[f]);
        const qsizetype at = text.indexOf(form);
        if (at < 0)
            continue;
        const double sign = f < 5 ? 1.0 : -1.0;
        const QString left = text.left(at).trimmed();
        const QString right = text.mid(at + form.size()).trimmed();
        double days = 0;
        QString anchorText;
        if (Amount(left, true, nullptr, 1, days))
            anchorText = right;
        else if (Amount(right, true, nullptr, 1, days))
            anchorText = left;
        else if (Amount(left, false, "DAYS", 1, days) || Amount(left, false, "WEEKS", 7, days))
            anchorText = right;
        else if (Amount(right, false, "DAYS", 1, days) || Amount(right, false, "WEEKS", 7, days))
            anchorText = left;
        else
            return false;
        COleDateTime anchor;
        if (!ParseAnchor(anchorText, settings, anchor))
            return false;
        out = anchor.AddDays(sign * days);
        return true;
    }
    return false;
}

bool Step16CountedWeekdays(const QString& text, COleDateTime& out)
{
    if (!IsFirstWordNumber(text))
        return false;
    const int n = PhraseNumber(text);
    for (int d = 1; d <= 7; ++d) {
        // "3 FRIDAYS FROM NOW" is the third Friday after today; today is not counted even if it is
        // a Friday.
        const QString plural = DayNameUpper(d) + u'S';
        if (EndsWithWord(text, plural + QStringLiteral(" AGO")))
            return GetPreviousWeekday(n, d, out);
        if (EndsWithWord(text, plural + QStringLiteral(" FROM NOW"))
            || EndsWithWord(text, plural + QStringLiteral(" FROM TODAY")))
            return GetNextWeekday(n, d, out);
    }
    return false;
}

bool Step17NextOrLastHoliday(const QString& text, COleDateTime& out)
{
    const QString start = StartingWith(text, {"NEXT ", "THIS NEXT ", "LAST ", "PAST ", "THIS LAST ", "THIS PAST "});
    if (start.isNull())
        return false;
    const QString name = text.mid(start.size()).trimmed();
    // Checked before the search, so that NEXT or LAST before some other word is left to the
    // remaining steps.
    if (!holidays::IsHolidayName(name))
        return false;
    return holidays::GetHolidayNextOrLast(out, name, start.contains(QLatin1String("NEXT")));
}

bool Step18HolidayAndYear(const QString& text, COleDateTime& out)
{
    // Splits at the last space, so a holiday name may have several words; what follows has to be a
    // number, which is used as the year.
    const qsizetype space = text.lastIndexOf(u' ');
    if (space < 0 || !IsNumber(text.mid(space + 1).trimmed()))
        return false;
    return holidays::GetHoliday(out, text.left(space).trimmed(), LeadingNumber(text.mid(space + 1)));
}

bool Step19CountedUnits(const QString& input, const COleDateTime& now, COleDateTime& out)
{
    // "IN 3 WEEKS" and plain "3 WEEKS" both count forward from now.
    const QString text = StartsWithWord(input, QStringLiteral("IN ")) ? input.mid(3).trimmed() : input;
    const long long n = PhraseNumber(text);
    auto days = [&](long long amount) {
        // An amount past the limit, such as 600000 weeks or 4200000 days, still counts as
        // understood but yields an invalid date. Holding n in 64 bits keeps the products 7 * n and
        // 12 * n exact.
        out = std::llabs(amount) > kMaxDayAmount ? COleDateTime(now.Value(), COleDateTime::invalid)
                                                 : now.AddDays(static_cast<double>(amount));
        return true;
    };
    auto months = [](long long m) {
        return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, m)));
    };
    if (EndsWithWord(text, QStringLiteral(" DAYS")))
        return days(n);
    if (EndsWithWord(text, QStringLiteral(" WEEKS")))
        return days(7 * n);
    if (EndsWithWord(text, QStringLiteral(" MONTHS"))) {
        out = AddMonths(now, months(n));
        return true;
    }
    if (EndsWithWord(text, QStringLiteral(" YEARS"))) {
        out = AddMonths(now, months(12 * n));
        return true;
    }
    return false;
}

bool ParsePhrase(const QString& text, const COleDateTimeEx& settings, COleDateTime& out)
{
    // Step 1: compact numeric dates in the user's order.
    if (IsNumber(text) && (text.size() == 6 || text.size() == 8)) {
        // "010225" becomes "01/02/25" and "01022025" becomes "01/02/2025". If that does not give a
        // date, the phrase goes on through the other steps.
        const QString rewritten = text.mid(0, 2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4);
        COleDateTime value;
        if (value.ParseDateTime(rewritten, kVarDateValueOnly) && !value.IsOnZeroDate()) {
            out = value;
            return true;
        }
    }
    // Read once, so the steps that receive it agree on the day even if midnight passes meanwhile.
    const COleDateTime now = COleDateTime::GetCurrentTime();
    if (Step3Fixed(text, now, out) || holidays::GetHolidayAlone(out, text) || Step5Years(text, now, out)
        || Step6Weekdays(text, now, out))
        return true;
    // Has to come before the counted days: "A DAY AGO" also ends in " DAY AGO" but carries no
    // figure to count with.
    if (const int one = OneUnit(text, "DAY")) {
        out = now.AddDays(one);
        return true;
    }
    const int n = PhraseNumber(text);
    if (EndsWithAny(text, {" DAYS AGO", " DAY AGO"})) {
        out = now.AddDays(-static_cast<double>(n));
        return true;
    }
    if (EndsWithAny(text, {" DAYS FROM NOW", " DAY FROM NOW"})) {
        out = now.AddDays(n);
        return true;
    }
    if (EndsWithAny(text, {"WEEKS AGO", "WEEK AGO"})) {
        out = now.AddDays(-7.0 * n);
        return true;
    }
    if (EndsWithAny(text, {"WEEKS FROM NOW", "WEEK FROM NOW"})) {
        out = now.AddDays(7.0 * n);
        return true;
    }
    if (const int one = OneUnit(text, "MONTH")) {
        out = one < 0 ? SubtractMonths(now, 1) : AddMonths(now, 1);
        return true;
    }
    if (CountedMonths(text, "MONTH", 1, now, out))
        return true;
    if (const int one = OneUnit(text, "YEAR")) {
        out = one < 0 ? SubtractMonths(now, 12) : AddMonths(now, 12);
        return true;
    }
    // The order matters. Step19CountedUnits looks at little more than the ending, so it comes
    // last: tried earlier, it would take "MONDAY + 3 DAYS" for three days from now, where
    // Step15PlusMinus counts from Monday.
    return CountedMonths(text, "YEAR", 12, now, out) || Step13WeekdayOfMonth(text, out)
        || Step14Offsets(text, settings, out) || Step15PlusMinus(text, settings, out)
        || Step16CountedWeekdays(text, out) || Step17NextOrLastHoliday(text, out)
        || Step18HolidayAndYear(text, out) || Step19CountedUnits(text, now, out);
}

bool StepWeekday(int count, int weekday, int direction, COleDateTime& result)
{
    const COleDateTime now = COleDateTime::GetCurrentTime();
    int found = 0;
    // Starts at 1 to leave today out. 200 days hold 28 full weeks and 4 days, so a count up to 28
    // is reached, 29 just when the weekday falls within those extra days, and a higher one gives
    // false.
    for (int step = 1; step <= kWeekdaySearchDays; ++step) {
        const COleDateTime day = now.AddDays(direction * step);
        if (!day.IsStatusValid())
            return false;
        if (day.GetDayOfWeek() == weekday)
            ++found;
        if (found >= count) {
            result = day;
            return true;
        }
    }
    return false;
}

} // namespace

bool ParseDateText(const QString& input, COleDateTimeEx& result)
{
    // Upper case is needed because the steps search the text directly for words such as " PLUS ",
    // " MINUS " and "NEXT".
    const QString text = input.trimmed().toUpper();
    if (text.isEmpty())
        return false;
    COleDateTime out;
    // True means that the phrase was understood, not that the date is valid, so callers still have
    // to check the status. On false, result keeps its old value.
    if (!ParsePhrase(text, result, out))
        return false;
    result = out;
    return true;
}

COleDateTime AddMonths(const COleDateTime& start, int count)
{
    if (!start.IsStatusValid() || start.GetYear() < 0)
        return COleDateTime(start.Value(), COleDateTime::invalid);
    int day = start.GetDay(), month = start.GetMonth(), year = start.GetYear();
    // The year limit ends the loop early for huge counts. A count of 0 skips it and gives the
    // start day at midnight.
    for (int i = 0; i < count && year <= 9999; ++i) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
        const int length = COleDateTime::DaysInMonth(month, year);
        // Surplus days spill into the following month: 31 January plus one month, in a year with
        // 28 days in February, is 3 March. The changed day stays for later rounds, so plus two
        // months is 3 April.
        if (day > length) {
            day -= length;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return COleDateTime(year, month, day, 0, 0, 0);
}

COleDateTime SubtractMonths(const COleDateTime& start, int count)
{
    if (!start.IsStatusValid() || start.GetYear() < 0)
        return COleDateTime(start.Value(), COleDateTime::invalid);
    const int day = start.GetDay();
    int month = start.GetMonth(), year = start.GetYear();
    for (int i = 0; i < count && year >= 100; ++i) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        // Going back, a month too short for the day is skipped and the day is kept: 31 March minus
        // one month is 31 January, minus two is 31 December. One extra step is enough, since the
        // month before a short one has 31 days.
        if (day > COleDateTime::DaysInMonth(month, year) && --month < 1) {
            month = 12;
            --year;
        }
    }
    return COleDateTime(year, month, day, 0, 0, 0);
}

bool GetNextWeekday(int count, int weekday, COleDateTime& result)
{
    return StepWeekday(count, weekday, 1, result);
}

bool GetPreviousWeekday(int count, int weekday, COleDateTime& result)
{
    return StepWeekday(count, weekday, -1, result);
}

} // namespace datephrase
