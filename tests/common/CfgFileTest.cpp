// The configuration container guards every configuration the program loads: a damaged file must
// be refused and left exactly as it was, a sound one stripped to its XML, and a check on a copy
// must never touch the user's file.

#include "CfgFile.h"

#include "Folders.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kDigits("123456789");
const QByteArray kXml("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project/>\r\n");

// Lays the value out low byte first, as the length fields need it: 16 becomes 10 00 00 00 in hex.
QByteArray U32(uint32_t v)
{
    QByteArray out;
    for (int s = 0; s < 32; s += 8)
        out.append(static_cast<char>((v >> s) & 0xFF));
    return out;
}

// The MD5 form written by older releases, built by hand from a published digest.
QByteArray Md5FormOfDigits()
{
    // The check length is at offset 4, the digest at 8, the marker at 24, the data length at 28
    // and the data from 32.
    return QByteArray("MD5 ") + U32(16) + QByteArray::fromHex("25f9e794323b453885f5181f1b624d0b") + "CNFG"
        + U32(9) + kDigits;
}

// An 18-byte header before the nine digits: check length at offset 4, CRC at 8, marker at 10, data
// length at 14. FormCases changes bytes by these offsets, so the two must be kept in step.
QByteArray Crc16FormOfDigits()
{
    return QByteArray::fromHex("4343313602000000374B434E464709000000") + kDigits;
}

// lstat looks at the entry itself, so a link standing where a copy should be is not judged by its
// target's mode. A missing path gives 0, as st starts zeroed.
mode_t ModeOf(const QString& path)
{
    struct stat st {};
    lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

class CfgFileTest : public ::testing::Test {
protected:
    CTestFolders m_folders;
};

// Writing the header puts 18 bytes in front of the nine digits, 27 in all; the check in place
// takes them off again, so the file ends as it began.
TEST_F(CfgFileTest, HeaderOfTheDigitsIsThePublishedLayout)
{
    const QString path = m_folders.WriteFile(QStringLiteral("a/Digits.cfg"), kDigits);
    ASSERT_TRUE(WriteCfgFileHeader(path));
    const QByteArray written = CTestFolders::ReadFile(path);
    EXPECT_EQ(written.size(), 27);
    EXPECT_EQ(written, Crc16FormOfDigits());

    QString working;
    EXPECT_TRUE(VerifyCfgFile(path, true, &working));
    EXPECT_EQ(working, path);
    EXPECT_EQ(CTestFolders::ReadFile(path), kDigits);
}

// The second header treats the first container as plain data: 18 + 27 = 45 bytes. One check strips
// one header and leaves the first container still wrapped. The working-path argument may be null.
TEST_F(CfgFileTest, AFileWithAHeaderGetsASecondOne)
{
    const QString path = m_folders.WriteFile(QStringLiteral("Twice.cfg"), kDigits);
    ASSERT_TRUE(WriteCfgFileHeader(path));
    ASSERT_TRUE(WriteCfgFileHeader(path));
    EXPECT_EQ(CTestFolders::ReadFile(path).size(), 45);
    EXPECT_TRUE(VerifyCfgFile(path, true, nullptr));
    EXPECT_EQ(CTestFolders::ReadFile(path), Crc16FormOfDigits());
}

TEST_F(CfgFileTest, WriteHeaderLeavesAMissingFileAlone)
{
    const QString path = m_folders.Path(QStringLiteral("missing.cfg"));
    EXPECT_FALSE(WriteCfgFileHeader(path));
    EXPECT_FALSE(QFileInfo::exists(path));
}

// One input with the verdict expected for it, shared by the in-place and the temporary-copy test.
struct FormCase {
    const char* name;
    QByteArray bytes;
    bool sound;
    QByteArray loaded; // what the working file holds afterwards when sound
};

std::vector<FormCase> FormCases()
{
    QByteArray changedData = Crc16FormOfDigits();
    changedData[20] = 'X';
    QByteArray lengthPastEnd = Crc16FormOfDigits();
    lengthPastEnd[14] = 10;
    QByteArray crcCheckLength3 = Crc16FormOfDigits();
    crcCheckLength3[4] = 3;
    QByteArray md5CheckLength15 = Md5FormOfDigits();
    md5CheckLength15[4] = 15;
    QByteArray md5Changed = Md5FormOfDigits();
    // Offset 32 is the first data byte: the digest stays as it was and the data it covers changes.
    md5Changed[32] = '0';
    QByteArray hugeLength = Crc16FormOfDigits();
    // In 32 bits, header plus length would wrap, 18 + 0xFFFFFFFF giving 17, and seem to fit in the
    // file; the length must be refused all the same.
    hugeLength.replace(14, 4, U32(0xFFFFFFFFu));
    // Five of the nine bytes, with their own CRC: the rest is cut off.
    QByteArray shorter = QByteArray::fromHex("43433136020000000000434E464705000000") + kDigits;
    // Borrows the two CRC bytes from a container built for "12345", since the CRC must cover just
    // the five bytes announced.
    shorter.replace(8, 2, MakeCfgContainer("12345").mid(8, 2));
    QByteArray crcBadCnfg = Crc16FormOfDigits();
    crcBadCnfg.replace(10, 4, "ABCD");

    return {
        {"crc16 form", Crc16FormOfDigits(), true, kDigits},
        {"md5 form", Md5FormOfDigits(), true, kDigits},
        {"plain xml", kXml, true, kXml},
        {"plain xml after a byte-order mark", "\xEF\xBB\xBF" + kXml, true, "\xEF\xBB\xBF" + kXml},
        {"shorter data length cuts the rest", shorter, true, "12345"},
        {"data marker is not checked", crcBadCnfg, true, kDigits},
        {"empty crc16 data", MakeCfgContainer({}), true, {}},
        {"changed data byte", changedData, false, {}},
        {"data length one past the end", lengthPastEnd, false, {}},
        {"data length far past the end", hugeLength, false, {}},
        {"crc16 check length 3", crcCheckLength3, false, {}},
        {"md5 check length 15", md5CheckLength15, false, {}},
        {"md5 digest mismatch", md5Changed, false, {}},
        {"unknown magic", "XX16" + Crc16FormOfDigits().mid(4), false, {}},
        {"xml start with a line break", "<?xml\nversion=\"1.0\"?><Project/>", false, {}},
        {"magic only", "CC16", false, {}},
        {"header cut short", Crc16FormOfDigits().left(17), false, {}},
        {"empty file", {}, false, {}},
    };
}

TEST_F(CfgFileTest, EachFormInPlace)
{
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(c.name);
        const QString path = m_folders.WriteFile(QStringLiteral("inplace.cfg"), c.bytes);
        QString working;
        EXPECT_EQ(VerifyCfgFile(path, true, &working), c.sound);
        // The working path is the given one even when the file is refused.
        EXPECT_EQ(working, path);
        EXPECT_EQ(CTestFolders::ReadFile(path), c.sound ? c.loaded : c.bytes);
    }
}

TEST_F(CfgFileTest, EachFormOnTheTemporaryCopyLeavesTheGivenFileUnchanged)
{
    const QString temp = UserTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    for (const FormCase& c : FormCases()) {
        SCOPED_TRACE(c.name);
        // The name is reused, so from the second round on the previous round's copy is still there
        // and has to be replaced.
        const QString path = m_folders.WriteFile(QStringLiteral("dir/Config0.cfg"), c.bytes);
        const QString copy = temp + QStringLiteral("/Config0.cfg.xml");
        QString working;
        EXPECT_EQ(VerifyCfgFile(path, false, &working), c.sound);
        EXPECT_EQ(CTestFolders::ReadFile(path), c.bytes);
        const CfgForm form = CheckCfgBytes(c.bytes);
        // Plain XML is loaded from the original, though a copy is made as well; for the other
        // forms, refused ones included, the working path is the copy.
        EXPECT_EQ(working, form == CfgForm::Plain ? path : copy);
        ASSERT_TRUE(QFileInfo::exists(copy));
        EXPECT_EQ(ModeOf(copy), 0600u);
        // A sound container leaves its bare data in the copy; plain and refused input stays there
        // byte for byte.
        if (form == CfgForm::Crc16 || form == CfgForm::Md5)
            EXPECT_EQ(CTestFolders::ReadFile(copy), c.loaded);
        else
            EXPECT_EQ(CTestFolders::ReadFile(copy), c.bytes);
    }
}

TEST_F(CfgFileTest, AnOlderCopyThatIsALinkIsRemovedNotFollowed)
{
    const QString temp = UserTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    const QString victim = m_folders.WriteFile(QStringLiteral("victim.txt"), "keep me");
    const QString copy = temp + QStringLiteral("/Linked.cfg.xml");
    // symlink() fails when the name is taken, so an earlier copy must go first.
    QFile::remove(copy);
    ASSERT_EQ(symlink(QFile::encodeName(victim).constData(), QFile::encodeName(copy).constData()), 0);

    const QString path = m_folders.WriteFile(QStringLiteral("Linked.cfg"), Crc16FormOfDigits());
    QString working;
    EXPECT_TRUE(VerifyCfgFile(path, false, &working));
    EXPECT_EQ(working, copy);
    EXPECT_EQ(CTestFolders::ReadFile(victim), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(copy).isSymLink());
    EXPECT_EQ(CTestFolders::ReadFile(copy), kDigits);
}

// A missing file is not reported as damaged: the check returns true in both modes. In copy mode
// the working path then leads to no existing file, so the failure shows when the caller tries to
// load it.
TEST_F(CfgFileTest, AnUnreadableFileIsLeftToTheLoad)
{
    const QString path = m_folders.Path(QStringLiteral("absent.cfg"));
    QString working;
    EXPECT_TRUE(VerifyCfgFile(path, true, &working));
    EXPECT_EQ(working, path);
    EXPECT_TRUE(VerifyCfgFile(path, false, &working));
    EXPECT_FALSE(QFileInfo::exists(working));
}

TEST_F(CfgFileTest, ARefusedTemporaryFolderIsNeverWrittenInto)
{
    const QString temp = UserTempFolder();
    ASSERT_FALSE(temp.isEmpty());
    // A temporary folder others can enter is not private any more; nothing is copied there.
    ASSERT_TRUE(QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                | QFileDevice::ReadOther | QFileDevice::ExeOther));
    const QString path = m_folders.WriteFile(QStringLiteral("Refused.cfg"), Crc16FormOfDigits());
    // Preset so that the empty path expected below must come from the call. The return value is
    // true here, so a caller has to look at the working path as well.
    QString working = QStringLiteral("unchanged");
    const bool result = VerifyCfgFile(path, false, &working);
    const bool copied = QFileInfo::exists(temp + QStringLiteral("/Refused.cfg.xml"));
    // The owner-only permissions go back before anything is checked; the results wait in locals
    // until then.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(result);
    EXPECT_TRUE(working.isEmpty());
    EXPECT_FALSE(copied);
    EXPECT_EQ(CTestFolders::ReadFile(path), Crc16FormOfDigits());
}

TEST_F(CfgFileTest, ContainerRoundTripsThroughBothModes)
{
    // The data is 52 + 5000 = 5052 bytes, or 0x13BC, so the length field needs more than its low
    // byte.
    const QByteArray xml = kXml + QByteArray(5000, 'x');
    const QString path = m_folders.WriteFile(QStringLiteral("Round.cfg"), xml);
    ASSERT_TRUE(WriteCfgFileHeader(path));
    const QByteArray container = CTestFolders::ReadFile(path);
    EXPECT_EQ(container, MakeCfgContainer(xml));
    QString working;
    // The copy mode goes first because the in-place mode strips the container that both need as
    // input.
    ASSERT_TRUE(VerifyCfgFile(path, false, &working));
    EXPECT_EQ(CTestFolders::ReadFile(working), xml);
    EXPECT_EQ(CTestFolders::ReadFile(path), container);
    ASSERT_TRUE(VerifyCfgFile(path, true, &working));
    EXPECT_EQ(CTestFolders::ReadFile(path), xml);
}

} // namespace
