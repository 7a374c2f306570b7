// The K3100 device text: the 14-line frame in the code page with CR LF, the order in which the
// kinds append their sections, cleaned values, and the reader's fixed order of headers.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "ModelTestSupport.h"
#include "ResultCodes.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QDir>

namespace {

// Exercises the text export of K3100 configurations in both directions. Writing is checked against
// exact bytes, with the fixture's clock set by hand because the export carries a date, and the
// order of sections is read from a log that recording kinds keep of their calls. Reading starts
// from files the tests write themselves and checks which kind receives which lines. Two tests
// without the fixture drive the line reader and the line writer on their own.
class DeviceTextTest : public ModelTest {
protected:
    DeviceTextTest()
    {
        AddK3100Model(QStringLiteral("K3110-TEST"), QStringLiteral("K3110"), {"GeneralInfo"});
        m_path = m_folders.Path(QStringLiteral("out/device.txt"));
        QDir().mkpath(m_folders.Path(QStringLiteral("out")));
    }

    // The result of the cast is used unchecked, so the model in slot 0 has to list GeneralInfo, as
    // the one added in the constructor does.
    CDeviceConfig* MakeConfig(const QString& name, const QString& location)
    {
        CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K3110-TEST"));
        auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
        info->SetServerName(name);
        info->SetServerLocation(location);
        return config;
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    QString m_path;
};

TEST_F(DeviceTextTest, TheFrameIsFourteenCrLfLinesInTheCodePage)
{
    CDeviceConfig* config = MakeConfig(QStringLiteral("Pump 1"), QStringLiteral("Caf\u00e9 hall"));
    // The clock reading becomes the twelve digits 260102030405 of IOEXP_ConfigDate: two digits
    // each for year, month, day, hour, minute and second.
    m_clock.SetUnixMs(1767323045000); // 2026-01-02 03:04:05 UTC
    ASSERT_EQ(config->SaveXML(m_path), S_OK);
    // The accented letter has to come out as the single byte E9, where UTF-8 would give two. The
    // space after \xe9 also ends the hex escape in this literal.
    const QByteArray expected = "Tessaro K3110 Remote Ethernet I/O Server Configuration\r\n"
                                "=========================================================\r\n"
                                "[System Information]\r\n"
                                "Firmware= V2.2 Build00000000\r\n"
                                "FW_Ver=2.2\r\n"
                                "eCOS= V2.3.0\r\n"
                                "IOEXP_ConfigDate = 260102030405\r\n"
                                "\r\n"
                                "[1. Model]\r\n"
                                "----------\r\n"
                                "MOD_TYPE=K3110 -Remote Ethernet I/O Server\r\n"
                                "MOD_LOC=Caf\xe9 hall\r\n"
                                "MOD_NAME=Pump 1\r\n"
                                "\r\n";
    EXPECT_EQ(CTestFolders::ReadFile(m_path), expected);
}

TEST_F(DeviceTextTest, LineBreaksAndZerosInValuesCannotAddLines)
{
    // Line breaks and the zero character are dropped, not replaced, so the text after the break
    // joins the text before it: the name becomes "AMOD_NAME=evil" on one line and the frame keeps
    // its 14 line ends.
    CDeviceConfig* config = MakeConfig(QStringLiteral("A\r\nMOD_NAME=evil"), QString(QStringLiteral("x\ny")) + QChar(0) + u'z');
    const QByteArray bytes = config->GetSlot(0)->MakeTextExport();
    EXPECT_TRUE(bytes.contains("\r\nMOD_NAME=AMOD_NAME=evil\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nMOD_LOC=xyz\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 14);
    EXPECT_EQ(bytes.count('\n'), 14);
    EXPECT_FALSE(bytes.contains('\0'));
}

TEST_F(DeviceTextTest, TwoSavesWithinOneSecondAreIdentical)
{
    CDeviceConfig* config = MakeConfig(QStringLiteral("Pump"), QString());
    // The export's date has whole seconds. The clock starts at 100 ms past the second, 850 ms more
    // gives 950 ms and the same text, and another 100 ms crosses into the next second.
    m_clock.SetUnixMs(1767323045100);
    const QByteArray first = config->GetSlot(0)->MakeTextExport();
    m_clock.Advance(850);
    EXPECT_EQ(config->GetSlot(0)->MakeTextExport(), first);
    m_clock.Advance(100);
    EXPECT_NE(config->GetSlot(0)->MakeTextExport(), first);
}

TEST_F(DeviceTextTest, SectionsAreAskedInTheFrameOrderPeerToPeerOnlyWhenPresent)
{
    RecordAllKinds();
    // The kinds are listed back to front here, so the export order checked below cannot simply be
    // the order of the model's list.
    const QStringList all = {"SNMP Server V1V2C", "VOPC", "NetworkSetting", "Modbus Setting", "IO Setting", "GeneralInfo"};
    AddModel(MakeModel(QStringLiteral("K-P2P"), QStringLiteral("K-P2P"), all, 1));
    AddModel(MakeModel(QStringLiteral("K-NOP2P"), QStringLiteral("K-NoP2P"), all, 0));
    CDeviceConfig* with = m_group.AddDeviceConfig(QStringLiteral("K-P2P"));
    CDeviceConfig* without = m_group.AddDeviceConfig(QStringLiteral("K-NOP2P"));
    m_log.Take();
    const QByteArray bytes = with->GetSlot(0)->MakeTextExport();
    // Kind 2 is asked twice, for part 0 first and for part 1 after kind 1. Kind 9 appears for the
    // first model alone, whose last MakeModel argument is 1 instead of 0.
    EXPECT_EQ(m_log.Take(), (QStringList{"2@0:Export(1,0)", "3@0:Export(1,0)", "1@0:Export(1,0)", "2@0:Export(1,1)",
                                         "4@0:Export(1,0)", "9@0:Export(1,0)", "10@0:Export(1,0)"}));
    EXPECT_TRUE(bytes.contains("MOD_NAME=\r\n\r\n[kind 2 part 0]\r\n")); // right after the frame
    without->GetSlot(0)->MakeTextExport();
    EXPECT_EQ(m_log.Take(), (QStringList{"2@0:Export(1,0)", "3@0:Export(1,0)", "1@0:Export(1,0)", "2@0:Export(1,1)",
                                         "4@0:Export(1,0)", "10@0:Export(1,0)"}));
}

TEST_F(DeviceTextTest, TheReaderHandsEachSectionToItsKindInOnePass)
{
    RecordAllKinds();
    AddModel(MakeModel(QStringLiteral("K-ALL"), QStringLiteral("K-All"),
                       {"GeneralInfo", "IO Setting", "Modbus Setting", "NetworkSetting", "VOPC", "SNMP Server V1V2C"}, 1));
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K-ALL"));
    // Section 5 goes to kind 2 a second time, through its alias call. Section 7 ends in a bare LF
    // to show that this also ends a line, and <END> is no header, so it stays in the last
    // section's lines.
    m_folders.WriteFile(QStringLiteral("out/device.txt"),
                        "Tessaro K-All Remote Ethernet I/O Server Configuration\r\n[System Information]\r\nFW_Ver=2.2\r\n\r\n"
                        "[1. Model]\r\nMOD_NAME=a\r\n[2. I/O Configurations]\r\nC=1\r\n[3. Modbus address table]\r\nM=1\r\n"
                        "[4. Network Settings]\r\nIP=1\r\n[5. Alias Settings]\r\nA=1\r\n[6. Vantro OPC Server Settings]\r\nV=1\r\n"
                        "[7. Peer to peer I/O Settings]\r\nP=1\n[8. SNMP Settings]\r\nS=1\r\n<END>\r\n");
    m_log.Take();
    EXPECT_EQ(config->LoadTextExport(m_path), S_OK);
    EXPECT_EQ(m_log.Lines(), (QStringList{"0@0:Import(MOD_NAME=a)", "2@0:Import(C=1)", "3@0:Import(M=1)", "1@0:Import(IP=1)",
                                          "2@0:Alias(A=1)", "4@0:Import(V=1)", "9@0:Import(P=1)", "10@0:Import(S=1|<END>)"}));
}

TEST_F(DeviceTextTest, AMissingKindIsSkippedAndAnEarlierHeaderHandedBackIsDropped)
{
    RecordAllKinds();
    AddModel(MakeModel(QStringLiteral("K-FEW"), QStringLiteral("K-Few"), {"GeneralInfo", "Modbus Setting", "SNMP Server V1V2C"}));
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K-FEW"));
    // Kind 3 reads M=1 and hands back "[1. Model]", which lies before section 3 in the fixed
    // order, so its name line reaches nobody. Section 7 has no kind in this model and is passed
    // over, and section 8 is still found after it.
    m_folders.WriteFile(QStringLiteral("out/device.txt"),
                        "junk before\r\n[3. Modbus address table]\r\nM=1\r\n[1. Model]\r\nMOD_NAME=late\r\n"
                        "[7. Peer to peer I/O Settings]\r\nP=1\r\n[8. SNMP Settings]\r\nS=1\r\n");
    m_log.Take();
    EXPECT_EQ(config->LoadTextExport(m_path), S_OK);
    EXPECT_EQ(m_log.Lines(), (QStringList{"3@0:Import(M=1)", "10@0:Import(S=1)"}));
}

TEST_F(DeviceTextTest, FileErrorsAreFailures)
{
    CDeviceConfig* config = MakeConfig(QString(), QString());
    EXPECT_EQ(config->LoadTextExport(m_folders.Path(QStringLiteral("out/missing.txt"))), E_FAIL);
    // A plain file stands where the path needs a folder, so the file cannot be created whatever
    // permissions the test runs with.
    m_folders.WriteFile(QStringLiteral("blocker"), "file");
    EXPECT_EQ(config->GetSlot(0)->SaveTextExport(m_folders.Path(QStringLiteral("blocker/x.txt"))), E_FAIL);
}

TEST(DeviceTextReaderTest, LinesComeWithoutTheirEndsAndStopAtAZeroByte)
{
    // The length 9 is given because the constructor would otherwise stop at the leading zero byte.
    // In "c\r\r\n" the first CR ends "c" by itself and the following CR LF ends an empty line.
    CDeviceTextReader reader(QByteArray("a\r\nb\nc\r\r\nlast") + QByteArray("\0hidden\r\n", 9));
    QStringList lines;
    QString line;
    // The bound of ten turns a reader that does not stop into a failed comparison instead of an
    // endless loop.
    for (int guard = 0; guard < 10 && reader.ReadLine(line); ++guard)
        lines.append(line);
    EXPECT_EQ(lines, (QStringList{"a", "b", "c", "", "last"}));
}

TEST(DeviceTextWriterTest, FormattedValuesAreCleanedAndFixedLinesKept)
{
    CDeviceTextWriter writer;
    // The euro sign separates the Windows code page, where it is byte 80, from Latin-1, which has
    // no such character.
    writer.WriteLine(QStringLiteral("KEY=%s;%s"), {QStringLiteral("a\rb"), QStringLiteral("\u20ac")});
    writer.WriteLine(QStringLiteral("plain"));
    EXPECT_EQ(writer.Bytes(), QByteArray("KEY=ab;\x80\r\nplain\r\n"));
}

} // namespace
