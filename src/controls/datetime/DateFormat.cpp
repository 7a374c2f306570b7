/*
 * Writes dates as text by way of percent codes. A picture from the user's settings is turned into
 * codes by ConvertDatePicture, and FormatDateTime then expands such codes for a value, taking
 * names from the fixed English tables. UserShortDateOrder skips the codes and scans the raw
 * picture, because it needs just the sequence of the parts. Settings that are missing or too long
 * are replaced by built-in defaults.
 */
#include "DateFormat.h"

#include "OleDateTime.h"
#include "Registry.h"

#include <array>

namespace {

constexpr std::array<const char*, 7> kDayNames = {"Sunday", "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"January", "February", "March", "April", "May", "June",
                                                     "July", "August", "September", "October", "November",
                                                     "December"};

// The user's settings are read into a buffer of 100 characters; a longer value is not taken.
constexpr int kPictureBufferSize = 100;

QString Number(int value, int width, bool dropZeros)
{
    // The width is a minimum: 7 with width 2 gives "07", or "7" when zeros are dropped, while a
    // longer number stays whole.
    return dropZeros ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Week of the year with weeks starting on the given weekday (0 Sunday, 1 Monday), as strftime.
int WeekOfYear(int dayOfYear0, int weekday0, int firstDay)
{
    // Days since the week began. If 1 January is a Wednesday (3) and weeks start on Sunday, wd is
    // 3 and (0 + 7 - 3) / 7 gives week 0; Sunday the 5th has wd 0 and (4 + 7) / 7 gives week 1.
    const int wd = (weekday0 - firstDay + 7) % 7;
    return (dayOfYear0 + 7 - wd) / 7;
}

QString UserPicture(const char* name, bool* found)
{
    bool present = false;
    // The text is returned even when it is refused, so callers must look at found before using it.
    const QString picture = RegistryGetString(QString::fromLatin1(kInternationalKey), QString::fromLatin1(name),
                                              QString(), &present);
    *found = present && picture.size() < kPictureBufferSize;
    return picture;
}

QString UserFormat(const char* name, const char* defaultFormat)
{
    bool found = false;
    const QString picture = UserPicture(name, &found);
    return found ? ConvertDatePicture(picture) : QString::fromLatin1(defaultFormat);
}

} // namespace

QString EnglishDayName(int day)
{
    return day >= 1 && day <= 7 ? QString::fromLatin1(kDayNames[day - 1]) : QString();
}

QString EnglishMonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromLatin1(kMonthNames[month - 1]) : QString();
}

QString EnglishDayAbbreviation(int day)
{
    // An out-of-range day has an empty name, and its abbreviation is empty as well.
    return EnglishDayName(day).left(3);
}

QString EnglishMonthAbbreviation(int month)
{
    return EnglishMonthName(month).left(3);
}

QString FormatDateTime(const COleDateTime& value, const QString& format)
{
    if (!value.IsStatusValid())
        return QString();
    const int year = value.GetYear();
    if (year < 0)
        return QString();
    const int month = value.GetMonth(), day = value.GetDay();
    const int hour = value.GetHour(), minute = value.GetMinute(), second = value.GetSecond();
    const int weekday = value.GetDayOfWeek(), dayOfYear = value.GetDayOfYear();
    // Midnight and noon both show as 12; 15 becomes 3.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;

    QString out;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        // A percent sign at the very end has no code after it and is copied as text.
        if (c != u'%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        const bool alt = format[j] == u'#';
        // j moves on to the code letter. In a format ending in "%#" it stays on the "#", which
        // then counts as an unknown code and is copied.
        if (alt && j + 1 < format.size())
            ++j;
        switch (format[j].unicode()) {
        case 'a': out += EnglishDayAbbreviation(weekday); break;
        case 'A': out += EnglishDayName(weekday); break;
        case 'b': out += EnglishMonthAbbreviation(month); break;
        case 'B': out += EnglishMonthName(month); break;
        // The inner formats contain neither %c nor %x, so the recursion is one level deep.
        case 'c':
            out += FormatDateTime(value, alt ? QStringLiteral("%A, %B %#d, %Y %H:%M:%S")
                                             : QStringLiteral("%m/%d/%y %H:%M:%S"));
            break;
        case 'd': out += Number(day, 2, alt); break;
        case 'H': out += Number(hour, 2, alt); break;
        case 'I': out += Number(hour12, 2, alt); break;
        case 'j': out += Number(dayOfYear, 3, alt); break;
        case 'm': out += Number(month, 2, alt); break;
        case 'M': out += Number(minute, 2, alt); break;
        case 'p': out += hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
        case 'S': out += Number(second, 2, alt); break;
        // Weekday and day of the year count from 1 here, while WeekOfYear wants both from 0.
        case 'U': out += Number(WeekOfYear(dayOfYear - 1, weekday - 1, 0), 2, alt); break;
        case 'w': out += QString::number(weekday - 1); break;
        case 'W': out += Number(WeekOfYear(dayOfYear - 1, weekday - 1, 1), 2, alt); break;
        case 'x':
            out += FormatDateTime(value, alt ? QStringLiteral("%A, %B %#d, %Y") : QStringLiteral("%m/%d/%y"));
            break;
        case 'X': out += FormatDateTime(value, QStringLiteral("%H:%M:%S")); break;
        case 'y': out += Number(year % 100, 2, alt); break;
        case 'Y': out += Number(year, 4, alt); break;
        case 'z':
        case 'Z': break;
        case '%': out += u'%'; break;
        // Copies from the percent sign up to the letter, including a "#" between them.
        default: out += format.mid(i, j - i + 1); break;
        }
        i = j;
    }
    return out;
}

QString ConvertDatePicture(const QString& picture)
{
    struct Row {
        const char* picture;
        const char* codes;
    };
    // Longest pictures first: the first row that matches at a position applies.
    static const Row kRows[] = {
        {"dddd", "%A"}, {"MMMM", "%B"}, {"yyyy", "%Y"}, {"ddd", "%a"}, {"MMM", "%b"}, {"dd", "%d"},
        {"MM", "%m"},   {"yy", "%y"},   {"''", "'"},    {"hh", "%I"},  {"HH", "%H"},  {"mm", "%M"},
        {"ss", "%S"},   {"tt", "%p"},   {"h", "%#I"},   {"H", "%#H"},  {"m", "%#M"},  {"s", "%#S"},
        {"t", "%p"},    {"d", "%#d"},   {"M", "%#m"},   {"y", "%#y"},
    };
    QString out;
    qsizetype i = 0;
    while (i < picture.size()) {
        bool matched = false;
        // Matching is case-sensitive, which keeps month (M) and minute (m) apart. "d 'de' MMMM"
        // becomes "%#d de %B".
        for (const Row& row : kRows) {
            const QString key = QString::fromLatin1(row.picture);
            if (QStringView(picture).mid(i).startsWith(key)) {
                out += QString::fromLatin1(row.codes);
                i += key.size();
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        // Quoted text is copied without its quotes, and an unclosed quote runs to the end. A
        // doubled quote was already taken by its table row and gives one apostrophe.
        if (picture[i] == u'\'') {
            const qsizetype close = picture.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? picture.size() : close;
            out += picture.mid(i + 1, end - i - 1);
            i = close < 0 ? picture.size() : close + 1;
            continue;
        }
        out += picture[i++];
    }
    return out;
}

QString UserShortDateFormat()
{
    return UserFormat("sShortDate", "%m/%d/%Y");
}

QString UserLongDateFormat()
{
    return UserFormat("sLongDate", "%A %B %d, %Y");
}

QString UserShortDateOrder()
{
    bool found = false;
    QString picture = UserPicture("sShortDate", &found);
    if (!found)
        picture = QStringLiteral("M/d/yyyy");
    // Takes a letter at its first appearance outside quotes: "dd/MM/yyyy" gives "dMy", and the d
    // of a quoted 'de' does not count.
    QString order;
    bool quoted = false;
    for (const QChar c : picture) {
        if (c == u'\'')
            quoted = !quoted;
        else if (!quoted && (c == u'M' || c == u'd' || c == u'y') && !order.contains(c))
            order += c;
    }
    // A picture without all three parts is read in the default order.
    return order.size() == 3 ? order : QStringLiteral("Mdy");
}
