/*
 * Reads a time phrase by trying its forms in a fixed order: set words, bare digits, o'clock,
 * offsets from now, then minutes before or after another time. That last form calls Parse again on
 * the rest of the text, so the inner time can be another phrase and follows the same hour mode.
 * Clock times are built on the zero date, while offsets start from the current date and time.
 */
#include "TimePhraseParser.h"

#include "DateWords.h"

#include <initializer_list>

using namespace datewords;

namespace timephrase {

namespace {

int DigitValue(QChar c)
{
    return c.isDigit() ? c.digitValue() : 0;
}

// A time the parser builds itself: "hh:mm" read by the standard parser, on the zero date.
COleDateTime BuiltTime(int hour, int minutes)
{
    const QString hh = QStringLiteral("%1").arg(hour, 2, 10, QLatin1Char('0'));
    const QString mm = QStringLiteral("%1").arg(minutes, 2, 10, QLatin1Char('0')).right(2);
    COleDateTime value;
    value.ParseDateTime(hh + u':' + mm, kVarTimeValueOnly);
    return value;
}

// Typed hours can lie past the end of the day: a bare "45" becomes 23.
int CapHour(int hour)
{
    return hour > 23 ? 23 : hour;
}

// A bare hour through the hour mode; withNoonTest false skips the "below 12" test, which a
// one-digit hour always passes.
int AdjustHour(int hour, const COleDateTimeEx& settings, const COleDateTime& now, bool withNoonTest)
{
    const bool morning = !withNoonTest || hour < 12;
    // For a typed "3", mode 0 gives 15; mode 1 gives 15 once the clock shows 04:00 or later, as
    // only the hours are compared; mode 2 gives 15 when the threshold is above 3. Other modes keep
    // 3.
    switch (settings.GetHourMode()) {
    case 0:
        if (hour < 7)
            hour += 12;
        break;
    case 1:
        if (morning && hour < now.GetHour())
            hour += 12;
        break;
    case 2:
        if (morning && hour < settings.GetPmThreshold())
            hour += 12;
        break;
    default:
        break;
    }
    return CapHour(hour);
}

const char* StartOf(const QString& text, std::initializer_list<const char*> starts)
{
    for (const char* s : starts)
        if (StartsWithWord(text, QString::fromLatin1(s)))
            return s;
    return nullptr;
}

bool Parse(const QString& input, const COleDateTimeEx& settings, COleDateTime& out)
{
    const QString text = input.trimmed().toUpper();
    const COleDateTime now = COleDateTime::GetCurrentTime();
    out = now;
    if (WordEquals(text, QStringLiteral("now")))
        return true;
    if (WordEquals(text, QStringLiteral("noon")) || WordEquals(text, QStringLiteral("midnight"))) {
        COleDateTime value;
        value.ParseDateTime(WordEquals(text, QStringLiteral("noon")) ? QStringLiteral("12:00 PM")
                                                                     : QStringLiteral("12:00 AM"));
        out = value;
        return true;
    }
    if (IsNumber(text)) {
        if (text.size() == 3) {
            const int hour = AdjustHour(DigitValue(text[0]), settings, now, false);
            out = BuiltTime(hour, LeadingNumber(text.mid(1)));
        } else if (text.size() == 4) {
            int hour = LeadingNumber(text.left(2));
            const int mode = settings.GetHourMode();
            // Mode 2 shifts nothing here: "0330" stays 03:30 in it, while mode 0 makes it 15:30.
            if ((mode == 0 && hour < 7) || (mode == 1 && hour < 12 && hour < now.GetHour()))
                hour += 12;
            out = BuiltTime(CapHour(hour), LeadingNumber(text.mid(2)));
        } else {
            out = BuiltTime(AdjustHour(LeadingNumber(text), settings, now, true), 0);
        }
        return true;
    }
    for (const char* oclock : {"OCLOCK", "O'CLOCK", "O CLOCK"}) {
        // Index 2 is the first place that leaves room for a digit and a space, as in "5 O'CLOCK".
        // The hour mode is not asked: hours below 7 move to the afternoon, so 5 gives 17:00.
        if (text.indexOf(QLatin1String(oclock)) >= 2) {
            int hour = PhraseNumber(text);
            if (hour < 7)
                hour += 12;
            out = BuiltTime(CapHour(hour), 0);
            return true;
        }
    }
    const int count = PhraseNumber(text);
    // The offset phrases begin with a number too, so they are tested before the leading-number
    // branch, which would refuse them because no till or past word follows.
    if (EndsWithWord(text, QStringLiteral("MINUTES FROM NOW"))) {
        out = now.AddMinutes(count);
        return true;
    }
    if (EndsWithWord(text, QStringLiteral("HOURS FROM NOW"))) {
        out = now.AddHours(count);
        return true;
    }
    if (EndsWithWord(text, QStringLiteral("MINUTES AGO"))) {
        out = now.AddMinutes(-static_cast<double>(count));
        return true;
    }
    if (EndsWithWord(text, QStringLiteral("HOURS AGO"))) {
        out = now.AddHours(-static_cast<double>(count));
        return true;
    }
    if (IsFirstWordNumber(text)) {
        if (count < 1 || count > 58)
            return false;
        const QString rest = RestAfterFirstWord(text);
        double sign = 0;
        const char* start = StartOf(rest, {"MINUTES TILL ", "TILL ", "TIL ", "MINUTES UNTIL ", "UNTIL "});
        if (start) {
            sign = -1;
        } else if ((start = StartOf(rest, {"MINUTES PAST ", "PAST ", "MINUTES AFTER ", "AFTER "}))) {
            sign = 1;
        } else {
            return false;
        }
        COleDateTime inner;
        // "10 TILL 5" in mode 0: the inner "5" gives 17:00, and minus 10 minutes makes it 16:50.
        if (!Parse(rest.mid(static_cast<qsizetype>(qstrlen(start))), settings, inner))
            return false;
        out = inner.AddMinutes(sign * count);
        return true;
    }
    if (StartsWithWord(text, QStringLiteral("HALF PAST "))) {
        COleDateTime inner;
        // 10 is the length of "HALF PAST " with its last space.
        if (!Parse(text.mid(10), settings, inner))
            return false;
        out = inner.AddMinutes(30);
        return true;
    }
    return false;
}

} // namespace

bool ParseTimeText(const QString& text, COleDateTimeEx& result)
{
    COleDateTime out;
    // result supplies the settings throughout the recursion, so the time goes to a separate
    // object, and a refused phrase leaves result unchanged.
    if (!Parse(text, result, out))
        return false;
    result = out;
    return true;
}

} // namespace timephrase
