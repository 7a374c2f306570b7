/*
 * Turns typed text into an OLE date number, working on an upper-cased copy. The time is cut out
 * first, so whatever is left must be a date in digits, read by NumericDate, or one with a month
 * name, read by WordDate. Those two readers only assign year, month and day; whether such a day
 * exists is left to COleDateTime::SetDateTime at the end. A failure at any stage refuses the whole
 * text and leaves the caller's value untouched.
 */
#include "StandardDateParser.h"

#include "DateFormat.h"
#include "DateWords.h"
#include "OleDateTime.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

struct TimeOfDay {
    bool present = false;
    int hour = 0, minute = 0, second = 0;
};

int FullYear(const QString& digits)
{
    // The digit count decides, not the value alone: "24" gives 2024 and "85" gives 1985, but
    // "0024" stays 24.
    const int y = digits.toInt();
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

// Takes the time out of the text; false when a time is there but not one.
bool TakeTime(QString& text, TimeOfDay& time)
{
    static const QRegularExpression clock(
        QStringLiteral("(?<![\\d:])(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?(?:\\s*(AM|PM))?(?![\\w:])"));
    // The look-behind keeps the tail of a numeric date from passing as an hour: in "12/25 PM" the
    // 25 follows a slash and is not taken.
    static const QRegularExpression hourOnly(QStringLiteral("(?<![\\d:/.-])(\\d{1,2})\\s*(AM|PM)(?!\\w)"));
    QRegularExpressionMatch m = clock.match(text);
    QString marker;
    if (m.hasMatch()) {
        time.hour = m.captured(1).toInt();
        time.minute = m.captured(2).toInt();
        time.second = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        marker = m.captured(4);
    } else {
        m = hourOnly.match(text);
        if (!m.hasMatch())
            return true;
        time.hour = m.captured(1).toInt();
        marker = m.captured(2);
    }
    time.present = true;
    text.remove(m.capturedStart(), m.capturedLength());
    if (!marker.isEmpty()) {
        if (time.hour < 1 || time.hour > 12)
            return false;
        // 12 wraps to 0 before the shift: 12 AM gives 0, 12 PM gives 12 and 8 PM gives 20.
        time.hour = time.hour % 12 + (marker == QLatin1String("PM") ? 12 : 0);
    }
    return time.hour <= 23 && time.minute <= 59 && time.second <= 59;
}

bool NumericDate(const QStringList& parts, int& year, int& month, int& day)
{
    if (parts.size() == 3 && parts[0].size() == 4) {
        year = parts[0].toInt();
        month = parts[1].toInt();
        day = parts[2].toInt();
        return true;
    }
    const QString order = UserShortDateOrder();
    if (parts.size() == 3) {
        for (int i = 0; i < 3; ++i) {
            const QChar which = order[i];
            if (which == u'y')
                year = FullYear(parts[i]);
            else if (which == u'M')
                month = parts[i].toInt();
            else
                day = parts[i].toInt();
        }
        return true;
    }
    if (parts.size() == 2) {
        // Without the year the order has two letters, whose positions index parts: "dMy" becomes
        // "dM", so 25.12 is day 25 of month 12.
        const QString dayMonth = QString(order).remove(u'y');
        month = parts[dayMonth.indexOf(u'M')].toInt();
        day = parts[dayMonth.indexOf(u'd')].toInt();
        year = COleDateTime::GetCurrentTime().GetYear();
        return true;
    }
    return false;
}

bool WordDate(const QString& text, int& year, int& month, int& day)
{
    static const QRegularExpression token(QStringLiteral("[A-Z]+|\\d+|\\S"));
    QStringList numbers;
    // The caller passes 12 in month, so it is cleared to mean that no month name was seen yet.
    month = 0;
    auto it = token.globalMatch(text);
    bool first = true;
    while (it.hasNext()) {
        const QString t = it.next().captured();
        if (t == QLatin1String(",")) {
            continue;
        } else if (t[0].isDigit()) {
            numbers << t;
        } else if (t[0].isLetter()) {
            const int m = datewords::GetMonthFromName(t);
            // A second month name fails this test and is refused below; a day name passes only as
            // the first token.
            if (m && !month)
                month = m;
            else if (!(first && datewords::GetDayFromName(t)))
                return false;
        } else {
            return false;
        }
        first = false;
    }
    if (!month || numbers.isEmpty() || numbers.size() > 2)
        return false;
    if (numbers.size() == 1) {
        // A lone number is the day, so "December 2024" is refused.
        if (numbers[0].size() > 2)
            return false;
        day = numbers[0].toInt();
        year = COleDateTime::GetCurrentTime().GetYear();
        return true;
    }
    const bool yearFirst = numbers[0].size() > 2;
    day = numbers[yearFirst ? 1 : 0].toInt();
    if (QString(numbers[yearFirst ? 1 : 0]).size() > 2)
        return false;
    year = FullYear(numbers[yearFirst ? 0 : 1]);
    return true;
}

} // namespace

bool ParseStandardDateTime(const QString& input, uint32_t flags, double& value)
{
    QString text = input.trimmed().toUpper();
    if (text.isEmpty())
        return false;
    TimeOfDay time;
    if (!TakeTime(text, time))
        return false;
    text = text.trimmed();
    // A time cut from the end leaves its comma behind: "DECEMBER 25, 2024, 8 PM" is now "DECEMBER
    // 25, 2024,".
    while (text.endsWith(u','))
        text.chop(1);
    text = text.trimmed();

    bool hasDate = false;
    int year = 1899, month = 12, day = 30;
    if (!text.isEmpty()) {
        // The \2 demands the same separator twice, so "12/25-2024" does not match and WordDate
        // then refuses its slash.
        static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})(?:\\2(\\d{1,4}))?$"));
        const QRegularExpressionMatch m = numeric.match(text);
        if (m.hasMatch()) {
            QStringList parts{m.captured(1), m.captured(3)};
            if (!m.captured(4).isEmpty())
                parts << m.captured(4);
            if (parts[0].size() == 3 || (parts.size() == 2 && parts[0].size() > 2))
                return false;
            if (!NumericDate(parts, year, month, day))
                return false;
        } else if (!WordDate(text, year, month, day)) {
            return false;
        }
        hasDate = true;
    }
    if (!hasDate && !time.present)
        return false;
    // With both flags set the date wins: the time is cleared here and the next test leaves the
    // date alone.
    if (flags & kVarDateValueOnly)
        time = TimeOfDay();
    if ((flags & kVarTimeValueOnly) && !(flags & kVarDateValueOnly)) {
        year = 1899;
        month = 12;
        day = 30;
    }
    COleDateTime result;
    if (!result.SetDateTime(year, month, day, time.hour, time.minute, time.second))
        return false;
    value = result.Value();
    return true;
}
