/*
 * Tests and splits phrases at their spaces and rewrites them into a form that is easier to match:
 * abbreviations become phrases, AM and PM markers get one spelling, runs of spaces shrink to one.
 * Comparisons ignore case and trailing white space. The only shared state is the abbreviation
 * table. Failure shows in the return value: false, 0 or a null text.
 */
#include "DateWords.h"

#include "DateFormat.h"

#include <QHash>

#include <climits>

namespace datewords {

bool IsNumber(const QString& text)
{
    if (text.isEmpty())
        return false;
    // The minus may stand anywhere, so "5-12" passes as well as "-5".
    for (const QChar c : text)
        if (!(c.isDigit() || c == u'-'))
            return false;
    return true;
}

bool IsFirstWordNumber(const QString& text)
{
    const qsizetype space = text.indexOf(u' ');
    // A text that begins with a space has an empty first word and gives false.
    return space >= 0 && IsNumber(text.left(space).trimmed());
}

bool IsLastWordNumber(const QString& text)
{
    const qsizetype space = text.lastIndexOf(u' ');
    return space >= 0 && IsNumber(text.mid(space + 1).trimmed());
}

namespace {
QString TrimRight(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].isSpace())
        --n;
    return text.left(n);
}
} // namespace

bool WordEquals(const QString& text, const QString& word)
{
    return TrimRight(text).compare(TrimRight(word), Qt::CaseInsensitive) == 0;
}

bool StartsWithWord(const QString& text, const QString& word)
{
    // No word boundary is checked: "months" starts with "month". A space at the end of the word
    // asks for one: "next " matches "next week" and a bare "next", but not "nextday".
    return WordEquals(text.left(word.size()), word);
}

bool EndsWithWord(const QString& text, const QString& word)
{
    // The cut is made before trimming, so "2 days ago " with its trailing space does not end with
    // "ago".
    return WordEquals(text.right(word.size()), word);
}

QString TrimText(const QString& text)
{
    return text.trimmed();
}

int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    long long value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i].unicode() - '0');
        // Held just above INT_MAX so that endless digits cannot overflow, while "-2147483648"
        // still reaches INT_MIN; the last line clamps the positive side.
        if (value > INT_MAX)
            value = static_cast<long long>(INT_MAX) + 1;
        ++i;
    }
    value = negative ? -value : value;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, value)));
}

int PhraseNumber(const QString& text)
{
    // "3rd sunday" gives 3, because reading stops at the first letter. A leading space leaves an
    // empty first word and gives 0.
    return LeadingNumber(FirstWord(text));
}

QString FirstWord(const QString& text)
{
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? text : text.left(space);
}

QString RestAfterFirstWord(const QString& text)
{
    const qsizetype space = text.indexOf(u' ');
    return space < 0 ? QString() : text.mid(space + 1).trimmed();
}

QString LastWord(const QString& text)
{
    const qsizetype space = text.lastIndexOf(u' ');
    return space < 0 ? text : text.mid(space + 1);
}

namespace {
// The number of the full name or its three-letter form, or 0.
int NameNumber(const QString& word, QString (*nameOf)(int), int count)
{
    const QString w = TrimRight(word).toUpper();
    for (int n = 1; n <= count; ++n) {
        const QString name = nameOf(n).toUpper();
        // Only the full name or exactly three letters match: "sep" and "September" give 9, "sept"
        // gives 0.
        if (w == name || w == name.left(3))
            return n;
    }
    return 0;
}
} // namespace

int GetMonthFromName(const QString& word)
{
    return NameNumber(word, &EnglishMonthName, 12);
}

int GetDayFromName(const QString& word)
{
    return NameNumber(word, &EnglishDayName, 7);
}

QString NormalizeAmPm(const QString& text)
{
    // The first five mean AM and the last five PM; the test k < 5 below depends on this split.
    // "A.M." stands before "A.M" so that its last dot is removed too.
    static const char* const kMarkers[] = {"A.M.", "A M", "A.M", "A M.", "AM.", "P.M.", "P M", "P.M", "P M.", "PM."};
    const QString upper = text.toUpper();
    for (int k = 0; k < 10; ++k) {
        const QString marker = QString::fromLatin1(kMarkers[k]);
        const qsizetype at = upper.indexOf(marker);
        // A marker at the very start has no hour before it and is passed over like a missing one.
        if (at <= 0)
            continue;
        QString before = upper.left(at);
        while (!before.isEmpty() && before.back() == u' ')
            before.chop(1);
        QString after = upper.mid(at + marker.size());
        while (!after.isEmpty() && after.front() == u' ')
            after.remove(0, 1);
        // Both parts come from the upper-cased text, where the position was found: "5 p.m. friday"
        // becomes "5 PM FRIDAY".
        return before + (k < 5 ? QStringLiteral(" AM ") : QStringLiteral(" PM ")) + after;
    }
    return text;
}

QString CollapseSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (!(c == u' ' && !out.isEmpty() && out.back() == u' '))
            out += c;
    return out;
}

QString LookupAbbreviation(const QString& word)
{
    // Built once, thread-safely, and only read afterwards.
    static const QHash<QString, QString> kTable = [] {
        static const char* const kPairs[][2] = {
            {"T", "TODAY"},           {"N", "NOW"},          {"Y", "YESTERDAY"},
            {"TM", "TOMORROW"},       {"NW", "NEXT WEEK"},   {"NM", "NEXT MONTH"},
            {"N1", "NEXT SUNDAY"},    {"N2", "NEXT MONDAY"}, {"N3", "NEXT TUESDAY"},
            {"N4", "NEXT WEDNESDAY"}, {"N5", "NEXT THURSDAY"}, {"N6", "NEXT FRIDAY"},
            {"N7", "NEXT SATURDAY"},  {"L1", "LAST SUNDAY"}, {"L2", "LAST MONDAY"},
            {"L3", "LAST TUESDAY"},   {"L4", "LAST WEDNESDAY"}, {"L5", "LAST THURSDAY"},
            {"L6", "LAST FRIDAY"},    {"L7", "LAST SATURDAY"}, {"LW", "LAST WEEK"},
            {"LM", "LAST MONTH"},     {"DY", "DAY BEFORE YESTERDAY"}, {"DT", "DAY AFTER TOMORROW"},
            {"X", "CHRISTMAS"},       {"XE", "CHRISTMAS EVE"}, {"E", "EASTER"},
            {"GF", "GOOD FRIDAY"},    {"AW", "ASH WEDNESDAY"}, {"H", "HALLOWEEN"},
            {"NY", "NEW YEARS"},      {"NYE", "NEW YEARS EVE"}, {"J4", "JULY 4TH"},
            {"MD", "MEMORIAL DAY"},   {"LD", "LABOR DAY"},   {"VD", "VETERANS DAY"},
            {"CD", "COLUMBUS DAY"},   {"TH", "THANKSGIVING"}, {"PD", "PRESIDENTS DAY"},
        };
        QHash<QString, QString> table;
        for (const auto& pair : kPairs)
            table.insert(QString::fromLatin1(pair[0]), QString::fromLatin1(pair[1]));
        return table;
    }();
    // An unknown word gives a null text, which ExpandAbbreviations takes as the sign to keep the
    // word as typed.
    return kTable.value(word.toUpper());
}

QString ExpandAbbreviations(const QString& text)
{
    QString out;
    QString word;
    auto flush = [&] {
        const QString phrase = LookupAbbreviation(word);
        out += phrase.isNull() ? word : phrase;
        word.clear();
    };
    for (const QChar c : text) {
        // Digits belong to the word, so "n1" is looked up whole, while "t+3" splits at the plus
        // and becomes "TODAY+3".
        if (c.isLetterOrNumber()) {
            word += c;
        } else {
            flush();
            out += c;
        }
    }
    // The last word has no separator after it to flush it. Flushing an empty word adds nothing.
    flush();
    return out;
}

} // namespace datewords
