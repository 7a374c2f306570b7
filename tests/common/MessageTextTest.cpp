#include "MessageText.h"

#include "StringTable.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

namespace {

// Puts the shipped table back whatever the test did to it.
struct TableGuard {
    ~TableGuard() { LoadStringTable(DefaultStringTablePath()); }
};

TEST(MessageText, ConversionsInOrder)
{
    EXPECT_EQ(FormatConversions(QStringLiteral("a %d b %.3f c %s %% %lu %-5d")),
              QStringLiteral("%d|%.3f|%s|%lu|%-5d|"));
    EXPECT_EQ(FormatConversions(QStringLiteral("none")), QString());
}

TEST(MessageText, TranslatedTextWithTheSameConversionsIsUsed)
{
    CTestFolders folders;
    TableGuard guard;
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

// Filling the "%s" places of program texts.
TEST(FormatText, FillsPlacesInOrder)
{
    struct Case {
        const char* name;
        QString format;
        QStringList arguments;
        QString expected;
    };
    const Case cases[] = {
        {"one place", "Failed to write the log at %s.", {"/a/b.csv"}, "Failed to write the log at /a/b.csv."},
        {"two places", "Delete %s file failed, return %s", {"/p.prj", "Is a directory"},
         "Delete /p.prj file failed, return Is a directory"},
        {"argument holding a place stays as it is", "%s and %s", {"%s", "x"}, "%s and x"},
        {"missing argument leaves the place", "a %s b %s", {"1"}, "a 1 b %s"},
        {"percent pair", "100%% of %s", {"it"}, "100% of it"},
        {"other conversions untouched", "%d %s %", {"x"}, "%d x %"},
        {"no places", "plain", {"unused"}, "plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatText(c.format, c.arguments), c.expected);
    }
}

} // namespace
