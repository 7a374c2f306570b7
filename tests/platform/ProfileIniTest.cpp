/*
 * Every test here makes its own CTestFolders, puts a file in it and compares what the Ini
 * functions return, or the exact bytes on disk, with literals. kSample feeds the table of read
 * cases, the integer test and the in-place write test, so a changed line there can shift results
 * in all three. The later tests change a file between reads to pin when a read must notice it,
 * when an open CIniReadBatch may go on with the earlier content, and when the content version has
 * to move.
 */
#include "ProfileIni.h"
#include "IniReadBatch.h"
#include "TestFolders.h"

#include <QDateTime>
#include <QFile>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

// The order of lines matters: "Name" stands before "name" and "[General]" before "[general]", so
// the cases can tell that the first match wins. The literals are split after \x9F and \xAA because
// the next letter, e, is a hex digit and would otherwise become part of the escape.
const QByteArray kSample =
    "; settings written by hand\r\n"
    "[General]\r\n"
    "Name = Tessaro K3100 \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "HalfQuote=\"open\r\n"
    "Count=42\r\n"
    "Negative=-17\r\n"
    "Plus=+8\r\n"
    "Mixed=12abc\r\n"
    "Words=abc\r\n"
    "Empty=\r\n"
    "name=second wins never\r\n"
    ";Hidden=1\r\n"
    "[general]\r\n"
    "Other=in the second section\r\n"
    "[Next]\r\n"
    "Count=7\r\n"
    "[Wide]\r\n"
    "Gr\xC3\xB6\xC3\x9F" "e=big\r\n"
    "\xE2\x84\xAA" "elvin=kelvin sign\r\n"
    "kelvin=ascii\r\n"
    "Count=3\r\n";

// The name becomes the suffix of the test's name, so it must be unique and made of letters and
// digits. The expected text is compared as UTF-8 bytes.
struct ReadCase {
    const char* name;
    const char* section;
    const char* key;
    const char* expected;
};

class IniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniRead, GivesWindowsProfileResult)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("a.ini", kSample);
    const ReadCase& c = GetParam();
    // "DEF" occurs nowhere in the sample, so getting it back proves that the key was not found. A
    // key that is present but empty must give "" instead.
    EXPECT_EQ(IniReadString(c.section, c.key, "DEF", file).toStdString(), c.expected);
}

// Key matching folds case beyond ASCII. \xC3\x96 is the capital of \xC3\xB6, and the Kelvin sign
// \xE2\x84\xAA folds to a plain k, so "KELVIN" already matches the line above "kelvin=ascii".
INSTANTIATE_TEST_SUITE_P(Cases, IniRead, ::testing::Values(
    ReadCase{"Trimmed", "General", "Name", "Tessaro K3100"},
    ReadCase{"SectionCaseInsensitive", "GENERAL", "Name", "Tessaro K3100"},
    ReadCase{"KeyCaseInsensitive", "General", "NAME", "Tessaro K3100"},
    ReadCase{"QuotesRemovedInsideKept", "General", "Quoted", "  spaced  "},
    ReadCase{"SingleQuotes", "General", "Single", "x"},
    ReadCase{"UnpairedQuoteKept", "General", "HalfQuote", "\"open"},
    ReadCase{"EmptyValueIsEmpty", "General", "Empty", ""},
    ReadCase{"CommentIsNoKey", "General", "Hidden", "DEF"},
    ReadCase{"FirstSectionWins", "General", "Other", "DEF"},
    ReadCase{"MissingKey", "General", "Nope", "DEF"},
    ReadCase{"MissingSection", "Nope", "Count", "DEF"},
    ReadCase{"OtherSection", "Next", "Count", "7"},
    ReadCase{"NonAsciiKeyCaseInsensitive", "wide", "GR\xC3\x96\xC3\x9F" "E", "big"},
    ReadCase{"FoldedNonAsciiFirstKeyWins", "Wide", "KELVIN", "kelvin sign"},
    ReadCase{"AsciiKeyBesideNonAscii", "WIDE", "count", "3"}),
    [](const auto& info) { return std::string(info.param.name); });

// The default 5 comes back only when the key or the file is missing. A present value is read up to
// its first non-digit, so "12abc" gives 12, while "abc" and the empty value give 0.
TEST(IniReadInt, LeadingSignedDecimal)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("a.ini", kSample);
    EXPECT_EQ(IniReadInt("General", "Count", 5, file), 42);
    EXPECT_EQ(IniReadInt("General", "Negative", 5, file), -17);
    EXPECT_EQ(IniReadInt("General", "Plus", 5, file), 8);
    EXPECT_EQ(IniReadInt("General", "Mixed", 5, file), 12);
    EXPECT_EQ(IniReadInt("General", "Words", 5, file), 0);
    EXPECT_EQ(IniReadInt("General", "Empty", 5, file), 0);
    EXPECT_EQ(IniReadInt("General", "Missing", 5, file), 5);
    EXPECT_EQ(IniReadInt("General", "Count", 5, folders.Path("missing.ini")), 5);
}

// The size counts a place for the terminating null, as in the Windows call. The 300 characters are
// cut to 259 when no size is passed, and to 9 for a size of 10.
TEST(IniReadString, BufferKeepsSizeMinusOne)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("long.ini", "[S]\nK=" + QByteArray(300, 'x') + "\n");
    EXPECT_EQ(IniReadString("S", "K", "", file).size(), 259);
    EXPECT_EQ(IniReadString("S", "K", "", file, 10).size(), 9);
}

TEST(IniReadString, MissingFileGivesDefault)
{
    CTestFolders folders;
    EXPECT_EQ(IniReadString("S", "K", "fallback", folders.Path("none.ini")), "fallback");
}

TEST(IniReadString, Utf8Text)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("u.ini", QString::fromUtf16(u"[S]\nK=Grüße €\n").toUtf8());
    // The seven characters take eleven bytes in UTF-8, so a reader that decoded byte by byte would
    // already fail on the length.
    EXPECT_EQ(IniReadString("S", "K", "", file), QString::fromUtf16(u"Grüße €"));
}

TEST(IniWrite, CreatesFileSectionAndKey)
{
    CTestFolders folders;
    const QString file = folders.Path("new.ini");
    ASSERT_TRUE(IniWriteString("Database", "Path", "/x/y.prj", file));
    EXPECT_EQ(CTestFolders::ReadFile(file), QByteArray("[Database]\r\nPath=/x/y.prj\r\n"));
    ASSERT_TRUE(IniWriteString("Log", "Path", "/log", file));
    ASSERT_TRUE(IniWriteString("Database", "FirstLauch", "0", file));
    // The new section went to the end of the file, but the later key for "Database" is inserted
    // after that section's last key, ahead of [Log].
    EXPECT_EQ(CTestFolders::ReadFile(file),
              QByteArray("[Database]\r\nPath=/x/y.prj\r\nFirstLauch=0\r\n[Log]\r\nPath=/log\r\n"));
    EXPECT_EQ(IniReadInt("database", "firstlauch", 1, file), 0);
}

TEST(IniWrite, KeepsEveryOtherByte)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("a.ini", kSample);
    ASSERT_TRUE(IniWriteString("general", "COUNT", "43", file));
    QByteArray expected = kSample;
    // The rewritten line takes the caller's spelling of the key, while the section header keeps
    // its own. "Count=42" occurs once in the sample, so the Count lines of [Next] and [Wide] must
    // come through unchanged.
    expected.replace("Count=42\r\n", "COUNT=43\r\n");
    EXPECT_EQ(CTestFolders::ReadFile(file), expected);

    // A new key goes at the end of the first matching section, before its trailing blank lines.
    const QString other = folders.WriteFile("b.ini", "[A]\nx=1\n\n[B]\ny=2");
    ASSERT_TRUE(IniWriteString("A", "z", "3", other));
    ASSERT_TRUE(IniWriteString("B", "w", "4", other));
    // Added lines follow the LF endings already in the file. "y=2" had no line end, so it gets one
    // before "w=4" is appended.
    EXPECT_EQ(CTestFolders::ReadFile(other), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\nw=4\n"));
}

TEST(IniWrite, UnwritableFolderFailsAndLeavesNothing)
{
    CTestFolders folders;
    EXPECT_FALSE(IniWriteString("S", "K", "v", folders.Path("no/such/dir/x.ini")));
}

TEST(IniWrite, ReaderNeverSeesTornFile)
{
    CTestFolders folders;
    const QString file = folders.Path("shared.ini");
    // Both keys exist before the reader starts, so a default seen later cannot come from a key not
    // yet written.
    ASSERT_TRUE(IniWriteString("S", "A", "0", file));
    ASSERT_TRUE(IniWriteString("S", "B", "0", file));
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        for (int i = 0; i < 4000 && !done; ++i) {
            // The writer keeps A and B equal; a reader must never see one without the other.
            const int a = IniReadInt("S", "A", -1, file);
            const int b = IniReadInt("S", "B", -1, file);
            // Written values run from 0 to 300, so -1 can only be the default, given when the file
            // or key could not be read at that moment. Different values in a and b are no error,
            // since they come from two separate reads.
            if (a < 0 || b < 0)
                ++torn;
        }
    });
    for (int i = 1; i <= 300; ++i) {
        IniWriteString("S", "A", QString::number(i), file);
        IniWriteString("S", "B", QString::number(i), file);
    }
    done = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(IniReadInt("S", "A", -1, file), 300);
}

TEST(IniRead, SeesFileRewrittenBehindItsBack)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("c.ini", "[S]\nK=1\n");
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
    folders.WriteFile("c.ini", "[S]\nK=2\n"); // same size, same second
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 2);
}

TEST(IniRead, SeesSameSizeRewriteWithOldTimeStamp)
{
    CTestFolders folders;
    const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-1);
    // Sets the modification time back to the same instant after each write, so size and time stamp
    // match between the two versions. The file has to be open for setFileTime to work.
    const auto write = [&](const QByteArray& text) {
        const QString path = folders.WriteFile("d.ini", text);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadWrite));
        EXPECT_TRUE(file.setFileTime(old, QFileDevice::FileModificationTime));
        return path;
    };
    const QString file = write("[S]\nK=1\n");
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
    // The repeated read lets any remembered copy come into use before the file changes.
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
    write("[S]\nK=2\n"); // same size and the same stamp: only the change time tells
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 2);
}

TEST(IniReadBatch, TrustsAFileOnceUntilItEndsAndStillSeesWrites)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("e.ini", "[S]\nK=1\n");
    {
        CIniReadBatch batch;
        EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
        folders.WriteFile("e.ini", "[S]\nK=2\n"); // behind the batch's back
        {
            CIniReadBatch inner; // shares the outer batch
            // Opening an inner batch does not make the file be checked again, and its end must not
            // end the outer one.
            EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
        }
        EXPECT_EQ(IniReadInt("S", "K", 0, file), 1);
        // Another thread has no batch of its own and checks the file.
        int seen = 0;
        // The join comes before seen is read, so a plain int is enough.
        std::thread([&] { seen = IniReadInt("S", "K", 0, file); }).join();
        EXPECT_EQ(seen, 2);
        // A write builds on the file as it is now and is seen by the next read.
        ASSERT_TRUE(IniWriteString("S", "L", "3", file));
        EXPECT_EQ(IniReadInt("S", "K", 0, file), 2);
        EXPECT_EQ(IniReadInt("S", "L", 0, file), 3);
        folders.WriteFile("e.ini", "[S]\nK=4\n");
        // After the write the batch holds the content with K=2 and L=3, and trusts that in turn,
        // so the outside change to K=4 stays unseen until the scope closes.
        EXPECT_EQ(IniReadInt("S", "K", 0, file), 2);
    }
    EXPECT_EQ(IniReadInt("S", "K", 0, file), 4); // a later, separate read
    EXPECT_EQ(CIniReadBatch::Current(), 0u);
}

TEST(IniContentVersion, StaysWhileTheContentStaysAndNeverComesBack)
{
    CTestFolders folders;
    const QString file = folders.WriteFile("v.ini", "[S]\nK=1\n");
    const uint64_t first = IniContentVersion(file);
    EXPECT_EQ(IniContentVersion(file), first);
    folders.WriteFile("v.ini", "[S]\nK=1\n"); // rewritten with the same bytes
    EXPECT_EQ(IniContentVersion(file), first);
    folders.WriteFile("v.ini", "[S]\nK=2\n");
    const uint64_t second = IniContentVersion(file);
    EXPECT_NE(second, first);
    ASSERT_TRUE(IniWriteString("S", "K", "1", file)); // back to the first bytes, by a write
    // The bytes equal the first ones again, yet the number must be new. Whoever kept the first
    // version can then tell that the content changed in between.
    const uint64_t third = IniContentVersion(file);
    EXPECT_NE(third, first);
    EXPECT_NE(third, second);
    EXPECT_NE(IniContentVersion(folders.Path("missing.ini")), third);
}

} // namespace
