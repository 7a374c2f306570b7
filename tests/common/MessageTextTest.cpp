/*
 * Checks how the message formatter chooses and fills a printf-style format. The table's text for
 * an id is used if its conversions equal those of the built-in text, which is used otherwise;
 * FormatConversions gives the lists to compare. Two tests run the formatter and QString::asprintf
 * on the same chosen format and require equal results, so their rows need no expected text. The
 * others state the expected text, also for FormatText, which fills text places from a list. The
 * string table is shared state, so a test that loads another one must put the shipped one back.
 */
#include "MessageText.h"

#include "StringTable.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Puts the shipped table back whatever the test did to it.
struct TableGuard {
    // Runs when the test is left early by a failed ASSERT as well, so later tests in the same
    // process do not meet the replaced table.
    ~TableGuard() { LoadStringTable(DefaultStringTablePath()); }
};

// An id the shipped table does not hold: its format is always the built-in text.
constexpr int kNoTableText = 0;

TEST(MessageText, ConversionsInOrder)
{
    struct Case {
        const char* name;
        QString format;
        QString expected;
    };
    // Each conversion is listed as written, with a bar after it, so a changed flag or width makes
    // the lists differ. A percent pair is consumed first: "%%%d" is a pair followed by %d and
    // gives "%d|". Unsupported letters and star widths add nothing to the list, just like plain
    // text.
    const Case cases[] = {
        {"every kind with flags and lengths", "a %d b %.3f c %s %% %lu %-5d", "%d|%.3f|%s|%lu|%-5d|"},
        {"none", "none", ""},
        {"percent pair and a lone percent", "100%% (%) %", ""},
        {"a percent before a conversion", "%%%d", "%d|"},
        {"unknown letters and star widths are no conversions", "%y %*d %n %p %S %qd", ""},
        {"flags, width, precision and length", "%'+08.3Lf %#llx %hhu %zu %-3c", "%'+08.3Lf|%#llx|%hhu|%zu|%-3c|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatConversions(c.format), c.expected);
    }
}

TEST(MessageText, TranslatedTextWithTheSameConversionsIsUsed)
{
    // Declared before the guard and therefore destroyed after it: the shipped table is loaded
    // again while the folder with the test table still exists.
    CTestFolders folders;
    TableGuard guard;
    // A table line holds the id, a tab and the text. The text for 65095 has the list "%d|%d|", the
    // same as the built-in one. The text for 65090 gives "%s|%u|", since %n is not listed, and so
    // differs from "%u|%u|"; using it would read the first number as a text pointer. Id 65091 is
    // left out to test the missing text.
    const QString table = folders.WriteFile(QStringLiteral("t.txt"), "65095\tZahl zwischen %d und %d.\n"
                                                                     "65090\tBad %s %n %u\n");
    ASSERT_TRUE(LoadStringTable(table));
    EXPECT_EQ(FormatStringId(65095, "The number should be between %d and %d.", -1, 5),
              QStringLiteral("Zahl zwischen -1 und 5."));
    // A text whose conversions differ is never used as a format.
    EXPECT_EQ(FormatStringId(65090, "The number should be between %u and %u.", 1u, 2u),
              QStringLiteral("The number should be between 1 and 2."));
    // A missing id falls back too.
    EXPECT_EQ(FormatStringId(65091, "%d", 3), QStringLiteral("3"));
}

// The formatter's text and QString::asprintf's for one call: the format the id resolves to, the
// same arguments.
struct Results {
    // What FormatStringId returned.
    QString formatted;
    // What QString::asprintf returned, taken as the correct text.
    QString printed;
};

// Arguments are taken by value so that string literals decay to const char*, the form a C variable
// argument list needs. That call cannot check types, so a row must pass arguments which asprintf
// can read with the conversions in its format.
template <typename... Args>
Results Both(int id, const char* builtIn, Args... args)
{
    // Asks for the format the formatter itself will settle on, table text or built-in, so that a
    // translation does not make the two results differ. The bytes stay in a named array because
    // asprintf reads them through a bare pointer.
    const QByteArray format = CheckedFormatOf(id, builtIn).toUtf8();
    return {FormatStringId(id, builtIn, args...), QString::asprintf(format.constData(), args...)};
}

// Both has already run when a row is stored, so the name is attached to the comparison and not to
// the formatting itself.
struct SameCase {
    const char* name;
    Results results;
};

// Taking a span lets tables of different lengths share this loop. A mismatch does not stop it, so
// one run reports all differing rows.
void ExpectSame(std::span<const SameCase> cases)
{
    for (const SameCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.results.formatted, c.results.printed);
    }
}

// Every conversion kind the program's messages hold, and their neighbours, give what asprintf
// gives.
TEST(FormatStringId, GivesWhatAsprintfGivesForEveryConversionKind)
{
    // The rows below depend on this: if the table had a text for this id, that text could take the
    // place of the format written in the row.
    ASSERT_TRUE(LoadStr(kNoTableText).isEmpty());
    // 2.5 is exact in binary, so no rounding of the input can blur the comparison, and the L
    // suffix gives the long double that %Lf reads.
    const long double exactHalf = 2.5L;
    // Several rows rely on the length or sign of a conversion to change the value: %u shows -1 as
    // 4294967295, %d shows 3000000000 as -1294967296, %hd cuts 70000 to 4464 and %hhd cuts 300 to
    // 44. Halves round to the even neighbour, so %.0f gives 2 for 2.5 and 4 for 3.5. In the text
    // rows a precision is an upper limit: %.2s takes "ab" from "abcd".
    const SameCase cases[] = {
        {"%d", Both(kNoTableText, "%d", -7)},
        {"%i", Both(kNoTableText, "%i", 42)},
        {"%u of a large unsigned", Both(kNoTableText, "%u", 4000000000u)},
        {"%u of a negative int wraps", Both(kNoTableText, "%u", -1)},
        {"%d of an unsigned above INT_MAX", Both(kNoTableText, "%d", 3000000000u)},
        {"%02d", Both(kNoTableText, "[Slot %02d]", 3)},
        {"%02d of a wider number", Both(kNoTableText, "%02d", 123)},
        {"%-5d", Both(kNoTableText, "%-5d|", 3)},
        {"%+d and % d", Both(kNoTableText, "%+d % d", 5, 5)},
        {"%05d of a negative", Both(kNoTableText, "%05d", -42)},
        {"%.4d", Both(kNoTableText, "%.4d", 7)},
        {"%'d groups thousands", Both(kNoTableText, "%'d", 1234567)},
        {"%x %X %#x", Both(kNoTableText, "%x %X %#x", 255, 255, 255)},
        {"%o %#o", Both(kNoTableText, "%o %#o", 8, 8)},
        {"%c of ASCII and Latin-1", Both(kNoTableText, "%c%c", 'A', 0xE9)},
        {"%hd and %hhd", Both(kNoTableText, "%hd %hhd", 70000, 300)},
        {"%ld %lu", Both(kNoTableText, "%ld %lu", -5L, ULONG_MAX)},
        {"%lld %llu", Both(kNoTableText, "%lld %llu", LLONG_MIN, ULLONG_MAX)},
        {"%zu %zd", Both(kNoTableText, "%zu %zd", SIZE_MAX, static_cast<ptrdiff_t>(-9))},
        {"%jd %td", Both(kNoTableText, "%jd %td", INTMAX_MIN, static_cast<ptrdiff_t>(-3))},
        {"%.3f", Both(kNoTableText, "%.3f %.3f", 1.23456, -0.0005)},
        {"%f of a large number", Both(kNoTableText, "%f", 1e20)},
        {"%.0f rounds half to even", Both(kNoTableText, "%.0f %.0f", 2.5, 3.5)},
        {"%10.2f and %-10.2f", Both(kNoTableText, "%10.2f|%-10.2f|", 3.14159, 3.14159)},
        {"%e %E", Both(kNoTableText, "%e %E", 12345.678, 0.000123)},
        {"%g %G", Both(kNoTableText, "%g %G", 0.0001, 1e30)},
        {"%a", Both(kNoTableText, "%a", 1.5)},
        {"%Lf", Both(kNoTableText, "%Lf", exactHalf)},
        {"%f of infinity", Both(kNoTableText, "%f", HUGE_VAL)},
        {"%s", Both(kNoTableText, "[%s]", "text")},
        {"%s of UTF-8", Both(kNoTableText, "%s", "Gr\xc3\xbc\xc3\x9f" "e")},
        {"%s of a null pointer", Both(kNoTableText, "<%s>", static_cast<const char*>(nullptr))},
        {"%5s and %-5s", Both(kNoTableText, "%5s|%-5s|", "ab", "ab")},
        {"%.2s", Both(kNoTableText, "%.2s", "abcd")},
        {"%.1s cuts inside a UTF-8 character", Both(kNoTableText, "%.1s", "\xc3\xbc")},
        {"%05s pads with spaces", Both(kNoTableText, "%05s", "ab")},
        {"percent pair", Both(kNoTableText, "File transfer : %d%%", 50)},
        {"lone percents", Both(kNoTableText, "(%) %d %", 1)},
        {"unfinished conversion", Both(kNoTableText, "%d %5", 1)},
        {"unknown letter", Both(kNoTableText, "%y %d", 2)},
        {"flags before a percent", Both(kNoTableText, "%-5%x", 255)},
        {"wide-to-narrow form stays", Both(kNoTableText, "%S %d", 4)},
        {"mixed", Both(kNoTableText, "\"%s\" Range: %d-%d, %.3f %u", "Port", 1, 65535, 0.5, 7u)},
    };
    ExpectSame(cases);
}

// The ids of the program's FormatStringId calls with the shipped table's texts, each with
// arguments of the kinds its caller passes.
TEST(FormatStringId, GivesWhatAsprintfGivesForEveryIdTheProgramFormats)
{
    // A row compares against whatever text its id resolves to, so a reworded table text needs no
    // change here as long as its conversions stay the same. If they differ, both sides use the
    // built-in text, and the arguments must fit that one. With the built-in text, slot 0 in the
    // first row gives "[Slot 00 Model: N7600-C8A2] - Plant 1". Rows without arguments belong here
    // too, because a percent pair must still shrink to one percent sign, as in the row on refused
    // characters.
    const SameCase cases[] = {
        {"configuration label", Both(5115, "[Slot %02d Model: %s] - %s", 0, "N7600-C8A2", "Plant 1")},
        {"device label", Both(5116, "%s - %s", "Plant 1", "192.168.1.10")},
        {"gateway device label", Both(5953, "%s - %s - %s", "GW", "Plant 1", "192.168.1.10")},
        {"slot label", Both(2109, "[Slot %02d Model: %s]", 12, "X-D16")},
        {"main module caption", Both(8002, "[Slot 00 Model: %s] - %s", "K3100", "Plant 1")},
        {"service message", Both(7001, "[%s] %s", "Virtual Channel", "1: vc")},
        {"message already in a rule", Both(7003, "The vantro message is already configured in the Tapflow Plus rule.",
                                           "Plant 1", "Message")},
        {"text length range", Both(65089, "The string length should be between %d and %d.", 1, 30)},
        {"unsigned range", Both(65090, "The number should be between %u and %u.", 0u, 4294967295u)},
        {"real range", Both(65091, "The floating-point number should be between %.3f and %.3f.", -10.5, 1e6)},
        {"named length range", Both(65092, "The length of %s should be between %d and %d.", "Name", 1, 28)},
        {"named unsigned range", Both(65093, "The %s number should be between %u and %u.", "Port", 1u, 65535u)},
        {"named real range",
         Both(65094, "The %s floating-point number should be between %.3f and %.3f.", "Offset", -1.0, 1.0)},
        {"whole range", Both(65095, "The number should be between %d and %d.", -100, 100)},
        {"project folder locked",
         Both(580, "Failed to save the project at %s. Please check if the folder is locked.", "/p/a b")},
        {"project member failed",
         Both(9580, "The project was not saved: %s could not be written. The previous project file is kept.", "/p/x")},
        {"log not written", Both(593, "Failed to write the log at %s.", "/l/log.csv")},
        {"title with path", Both(595, "Orvak Plexaro - %s", "/p/project.prj")},
        {"project not packed", Both(9581, "The project could not be packed into %s. The previous project file is kept.",
                                    "/p/project.prj")},
        {"configuration not written", Both(9590, "The configuration could not be written to %s.", "/c/OV_CFG.xml")},
        {"device found", Both(581, "[Auto-Search] Device %s has been found.", "Plant 1")},
        {"devices found", Both(582, "[Auto-Search] A total of %d device(s) have been found.", 3)},
        {"file transfer", Both(2150, "File transfer : %d%%", 75)},
        {"name character set",
         Both(5354, "Invalid \"%s\".\n\"%s\" only supports character set a-z, A-Z, 0-9 and under line (_). "
                    "The first byte should be A-Z or a-z.",
              "User Name", "User Name")},
        {"password character set",
         Both(8000, " Invalid \"%s\".\n\"%s\" only supports hex number between 0x20 and 0x7E.", "Password",
              "Password")},
        {"range", Both(5350, "\"%s\" Range: %d-%d.", "Server Port", 1, 65535)},
        {"identical setting", Both(61302, "No. %d - Have identical setting!", 2)},
        {"holiday time", Both(60108, "No.%d - \"From Time\" cannot be earlier than \"To Time\"!", 5)},
        {"phone book full", Both(65098, "The maximum number of phone numbers is %d.", 10)},
        {"refused characters", Both(61305, "Characters \":\", \" /\", \"?\", \"&\", \"=\", \"%%\", \"@\" "
                                           "are not allowed in CGI Command String field.")},
        {"port", Both(3028, "Port %d", 4)},
        {"no selection", Both(60056, "No item is selected.")},
        {"too many tags",
         Both(1990, "The maximum number of tags can be selected is %d. Now %d tags are selected.", 100, 101)},
        {"name exists", Both(60076, "\"Name\" already exists.")},
        {"value invalid", Both(60077, " \"Value\" is invalid.")},
        {"records per file", Both(2229, "(Max. records should be at least double of the records per file.")},
        {"limit", Both(60097, "Exceeds the limit")},
        {"smaller memory", Both(2224, "Warning: Changing to smaller logging memory size will delete all "
                                      "logging profile settings. Do you really want to change it?")},
        {"select schedules", Both(3174, "Please select schedule(s).")},
        {"incorrect password", Both(8001, "Incorrect password.")},
        {"peer-to-peer rule deleted", Both(590, "The related Peer-to-Peer rule %d is deleted!", 3)},
        {"peer-to-peer rule uses the slot", Both(592, "The Peer-to-Peer rule %d already configured this slot!", 3)},
        {"virtual channel source slot removed", Both(65121, "%s: source slot removed, source cleared.", "1: vc")},
        {"virtual channel reads the slot", Both(65122, "%s reads a channel of this slot.", "1: vc")},
        {"virtual channel reads the channel", Both(65123, "%s reads this channel.", "1: vc")},
        {"virtual channel source changed", Both(65124, "%s: source channel changed, source cleared.", "1: vc")},
        {"condition deleted", Both(61308, "Rule:%d Condition:%d is deleted!", 1, 2)},
        {"condition uses", Both(61309, "Rule:%d Condition:%d uses this channel", 1, 2)},
        {"THEN deleted", Both(61310, "Rule:%d THEN:%d is deleted!", 3, 4)},
        {"THEN uses", Both(61311, "Rule:%d THEN:%d uses this setting", 3, 4)},
        {"ELSE deleted", Both(61312, "Rule:%d ELSE:%d is deleted!", 5, 6)},
        {"ELSE uses", Both(61313, "Rule:%d ELSE:%d uses this setting", 5, 6)},
    };
    ExpectSame(cases);
}

// Where the formatter does less than asprintf would: it never reads an argument that is not
// there or not of the conversion's kind.
TEST(FormatStringId, ConversionsWithoutAFittingArgumentStay)
{
    struct Case {
        const char* name;
        // Filled while the table is built, with FormatStringId called directly. There is no
        // asprintf result beside it, since asprintf would read arguments that were not passed or
        // have another type.
        QString formatted;
        QString expected;
    };
    // An argument waits for the next conversion of its kind, and a conversion that does not fit is
    // copied unchanged. In "%d %s" with "x", %d stays and "x" goes on to %s, giving "%d x". In
    // "%*d|%d" the star form takes nothing, so 5 is left for the second place. Inserted text is
    // not scanned again: an argument "%d" stays as it is and 7 fills the format's own %d. QString
    // arguments are padded like C strings, so %-6s puts four blanks after "ab".
    const Case cases[] = {
        {"missing argument", FormatStringId(kNoTableText, "%d and %d", 1), "1 and %d"},
        {"text waits for a text conversion", FormatStringId(kNoTableText, "%d %s", "x"), "%d x"},
        {"real number waits for a real conversion", FormatStringId(kNoTableText, "%d|%.1f", 2.5), "%d|2.5"},
        {"whole number is no text", FormatStringId(kNoTableText, "%s %d", 7), "%s 7"},
        {"star width", FormatStringId(kNoTableText, "%*d|%d", 5), "%*d|5"},
        {"%n and %p", FormatStringId(kNoTableText, "%n%p%s", "x"), "%n%px"},
        {"long double length of a whole number", FormatStringId(kNoTableText, "%Ld %d", 5), "%Ld 5"},
        {"text with a length", FormatStringId(kNoTableText, "%ls %s", "x"), "%ls x"},
        {"conversion inside an argument", FormatStringId(kNoTableText, "%s %d", "%d", 7), "%d 7"},
        {"QString arguments", FormatStringId(kNoTableText, "%s|%-6s|", QStringLiteral("Gr\u00fc\u00dfe"),
                                             QStringLiteral("ab")),
         QStringLiteral("Gr\u00fc\u00dfe|ab    |")},
        {"enumerator", FormatStringId(kNoTableText, "%d", kNoTableText), "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.formatted, c.expected);
    }
}

// Filling the "%s" places of program texts.
TEST(FormatText, FillsPlacesInOrder)
{
    struct Case {
        const char* name;
        QString format;
        // Used from the front, one for each text place. Extra entries are ignored, and a place
        // without an entry keeps its "%s".
        QStringList arguments;
        QString expected;
    };
    // Only text places take an argument; %d and a lone percent are copied, and a percent pair
    // becomes one percent sign. The format is gone through once, so with "%s" and "x" for "%s and
    // %s" the inserted "%s" is not filled by "x". A width pads on the left and a minus on the
    // right: "%-4s|%3s" with "ab" and "c" puts two blanks after "ab" and two before "c".
    const Case cases[] = {
        {"one place", "Failed to write the log at %s.", {"/a/b.csv"}, "Failed to write the log at /a/b.csv."},
        {"two places", "Delete %s file failed, return %s", {"/p.prj", "Is a directory"},
         "Delete /p.prj file failed, return Is a directory"},
        {"argument holding a place stays as it is", "%s and %s", {"%s", "x"}, "%s and x"},
        {"missing argument leaves the place", "a %s b %s", {"1"}, "a 1 b %s"},
        {"percent pair", "100%% of %s", {"it"}, "100% of it"},
        {"other conversions untouched", "%d %s %", {"x"}, "%d x %"},
        {"no places", "plain", {"unused"}, "plain"},
        {"a lone percent before a place", "Percentage (%) %s", {"x"}, "Percentage (%) x"},
        {"width pads as printf does", "%-4s|%3s", {"ab", "c"}, "ab  |  c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatText(c.format, c.arguments), c.expected);
    }
}

} // namespace
