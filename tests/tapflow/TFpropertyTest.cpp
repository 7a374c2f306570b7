// The rule property as the configuration sees it: its kind, its per-model limits, its schedule
// list, and a device-text role that does nothing.

#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "ModelProfiles.h"
#include "TFproperty.h"
#include "TestFolders.h"
#include "XMLNode.h"
#include "XMLParser.h"

#include <gtest/gtest.h>

namespace {

// Nine limits held together so that one EXPECT_EQ compares them all. Values are matched by
// position and all are int, so this order, the order in LimitsOf and that of the braced literals
// below must change together.
struct Limits {
    int timer, schedule, remoteAction, cgi, tcpUdp, snmpTrap, rules, sms, email;
    bool operator==(const Limits&) const = default;
};

Limits LimitsOf(const CTFproperty& p)
{
    return {p.GetTimerMaxCount(),    p.GetScheduleMaxCount(), p.GetRemoteActionMaxCount(),
            p.GetCgiMaxCount(),      p.GetTcpUdpMaxCount(),   p.GetSnmpTrapMaxCount(),
            p.GetRulesSum(),         p.GetSmsMaxCount(),      p.GetEmailMaxCount()};
}

class TFpropertyTest : public ::testing::Test {
protected:
    // The loaded profiles are not part of the test object, so they are freed here; otherwise the
    // next test would still find T-RULES.
    ~TFpropertyTest() override { FreeModelProfiles(); }

    void WriteModel(const QByteArray& tfSection)
    {
        m_folders.WriteFile(QStringLiteral("program/Model/T-RULES.ini"),
                            "[General]\nModel=T-Rules\nHWID=0x7777\nT&FEnable=1\n\n" + tfSection);
        // Exactly one profile must load. A failed ASSERT returns only from WriteModel, not from
        // the test that called it.
        ASSERT_EQ(LoadModelProfiles(), 1);
    }

    CTestFolders m_folders;
};

TEST_F(TFpropertyTest, IsTheServiceKindSevenWithThePresetLimits)
{
    // No model is read here, so the limits are the constructor's own: 24 remote actions and 48 for
    // the rest.
    CTFproperty property(nullptr, nullptr);
    EXPECT_EQ(property.GetType(), kPropTapflow);
    EXPECT_EQ(property.IsModule(), 1);
    EXPECT_EQ(LimitsOf(property), (Limits{48, 48, 24, 48, 48, 48, 48, 48, 48}));
    ASSERT_NE(property.GetScheduleList(), nullptr);
    EXPECT_TRUE(property.GetScheduleList()->list.empty());
}

TEST_F(TFpropertyTest, TheModelsLimitsReplaceThePresetsAndAMissingKeyGivesZero)
{
    // The eight values 10 to 17 all differ, so two swapped keys would show. EmailMaxCount is left
    // out, and its preset of 48 becomes 0.
    WriteModel("[TFSetting]\nTimerMaxCount=10\nScheduleMaxCount=11\nRemoteActionMaxCount=12\nCGIMaxCount=13\n"
               "TCPUDPMaxCount=14\nSNMPTrapMaxCount=15\nRulesSum=16\nSMSMaxCount=17\n");
    CTFproperty property(nullptr, nullptr);
    property.InitFromModelIni(QStringLiteral("T-RULES"));
    EXPECT_EQ(LimitsOf(property), (Limits{10, 11, 12, 13, 14, 15, 16, 17, 0}));

    // A model name without a profile does not keep the presets either: all nine limits drop to 0.
    CTFproperty unknown(nullptr, nullptr);
    unknown.InitFromModelIni(QStringLiteral("NO-SUCH-MODEL"));
    EXPECT_EQ(LimitsOf(unknown), (Limits{0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(TFpropertyTest, HasNoDeviceTextSection)
{
    CTFproperty property(nullptr, nullptr);
    CDeviceTextWriter writer;
    EXPECT_EQ(property.ExportCfgSection(writer, 1, 0), 0);
    EXPECT_TRUE(writer.Bytes().isEmpty());
    // A plain line stands before the section header, so an import that skipped ahead to the header
    // would lose A=1.
    CDeviceTextReader reader(QByteArray("A=1\r\n[8. SNMP Settings]\r\n"));
    QString next = QStringLiteral("untouched?");
    EXPECT_EQ(property.ImportCfgSection(reader, next), 0);
    QString line;
    ASSERT_TRUE(reader.ReadLine(line));
    EXPECT_EQ(line, QStringLiteral("A=1")); // nothing was consumed
}

TEST_F(TFpropertyTest, WritesTheRuleSubtreeBesideTheServiceRecords)
{
    CXMLParser* parser = CXMLParser_New();
    ASSERT_NE(parser, nullptr);
    CXMLNode* service = parser->Create(QStringLiteral("ServiceConfiguration"));
    CTFproperty property(nullptr, nullptr);
    EXPECT_EQ(property.SaveXML(service), 0);
    QByteArray bytes;
    ASSERT_EQ(parser->Print(bytes), 0);
    EXPECT_TRUE(bytes.contains("<Tapflow>")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("<TimeScheduler>")) << bytes.constData();
    // indexOf gives -1 for a missing tag, so these two comparisons also fail when LogisticsCenter
    // or RemoteActionServer is absent.
    EXPECT_LT(bytes.indexOf("<Tapflow>"), bytes.indexOf("<LogisticsCenter")) << bytes.constData();
    EXPECT_LT(bytes.indexOf("<LogisticsCenter"), bytes.indexOf("<RemoteActionServer")) << bytes.constData();
    CXMLParser_Release(parser);
}

} // namespace
