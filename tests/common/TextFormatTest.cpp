// Filling the "%s" places of program texts.

#include "TextFormat.h"

#include <gtest/gtest.h>

TEST(FormatText, FillsPlacesInOrder)
{
    struct Case {
        const char* name;
        QString format;
        QStringList arguments;
        QString expected;
    };
    // Inserted text is not scanned again: with "%s" and "x", a repeated replace of the first place
    // would give "x and %s" instead of "%s and x". Places without an argument stay, spare
    // arguments are dropped, and a "%%" pair shrinks to one "%".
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
        // Puts the row's name into a failure, as the rows share one check line.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatText(c.format, c.arguments), c.expected);
    }
}
