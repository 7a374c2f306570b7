// "[6. Vantro OPC Server Settings]" of the K3100 device text: the section as the device reads it,
// and its import, which takes every setting the section carries back.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextWriter.h"
#include "VOPCTestSupport.h"

#include <functional>

namespace {

// DI 0-1, DO 0, Relay 0, DIO 0, AI 0, AO 0, RTD 0, TC 0.
QString SmallIOSection()
{
    // Nine channels, one of each kind except for a second DI. That makes the numbering in the
    // section easy to follow: the DIO channel comes after two DIs on the input side, and after one
    // DO and one relay on the output side.
    return QStringLiteral("\n[IOSetting]\nChannelCount=9\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=2\nChannel5=3\n"
                          "Channel6=4\nChannel7=5\nChannel8=6\nChannel9=7\nIRCount=0\nFIRCount=0\nBIRCount=0\nDWIRCount=0\n");
}

class VOPCTextTest : public VOPCTest {
protected:
    // Writes the model file anew and adds one unit of it. A test that needs a second unit of the
    // same model can add it to the group by key alone.
    CDeviceConfig* MakeConfig(int servers = 2, const QString& key = QStringLiteral("K31"))
    {
        VOPCModel model;
        model.key = key;
        model.k3100 = 1;
        model.servers = servers;
        model.io = SmallIOSection();
        AddVOPCModel(model);
        return m_group.AddDeviceConfig(key);
    }
    // Settings away from their defaults wherever the section carries them.
    static void Populate(CDeviceVOPCProperty& vopc)
    {
        vopc.GetModuleSetting()->ModuleEnable = 1;
        vopc.GetModuleSetting()->Heartbeat = 45;
        // The first octet goes in the top byte, giving 192.168.1.10. Server 0 keeps its default
        // port, so the text shows one default port and one changed port.
        vopc.GetServer(0)->IP = (192u << 24) | (168u << 16) | (1u << 8) | 10u;
        vopc.GetServer(1)->IP = (10u << 24) | 2u;
        vopc.GetServer(1)->Port = 9911;
        TagOf(vopc, kIoKindDI, 1)->selected = 1;
        TagOf(vopc, kIoKindRelay, 0)->selected = 1;
        TagOf(vopc, kIoKindDIO, 0)->selected = 1;
        CTagSetting* ai = TagOf(vopc, kIoKindAI, 0);
        // EnableInterval is left alone here and switched off for AO and TC below, so both states
        // appear in the text. The RTD tag is not touched and shows the defaults.
        ai->selected = 1;
        ai->Percentage = 20;
        ai->Interval = 8;
        CTagSetting* ao = TagOf(vopc, kIoKindAO, 0);
        ao->selected = 1;
        // The interval is switched off yet still given a time, because the section writes both
        // values independently.
        ao->EnableInterval = 0;
        ao->Interval = 15;
        CTagSetting* tc = TagOf(vopc, kIoKindTC, 0);
        tc->selected = 1;
        tc->Percentage = 3;
        tc->EnableInterval = 0;
        tc->Interval = 60;
    }
};

// What Populate leads to. DI_TAG_ENABLE counts the DIs and then the DIOs, so 01 is DI 1 and 02 is
// DIO 0. DO_TAG_ENABLE counts DOs, relays and then DIOs, so 01 is Relay 0 and 02 is DIO 0 again.
// The one selected DIO channel therefore sets two lines. The RTD lines hold the values of an
// untouched tag: not selected, 0 percent, interval enabled with time 5. Tabs, blank lines and CRLF
// endings are part of the comparison.
const QByteArray kPopulatedText = "[6. Vantro OPC Server Settings]\r\n"
                                  "------------------------------\r\n"
                                  "OPC_ENABLE\t\t=1\r\n"
                                  "IP00\t\t\t=192.168.1.10\r\n"
                                  "IP01\t\t\t=10.0.0.2\r\n"
                                  "Port00\t\t\t=9900\r\n"
                                  "Port01\t\t\t=9911\r\n"
                                  "DI_TAG_ENABLE00\t\t=0\r\n"
                                  "DI_TAG_ENABLE01\t\t=1\r\n"
                                  "DI_TAG_ENABLE02\t\t=1\r\n"
                                  "\r\n"
                                  "DO_TAG_ENABLE00\t\t=0\r\n"
                                  "DO_TAG_ENABLE01\t\t=1\r\n"
                                  "DO_TAG_ENABLE02\t\t=1\r\n"
                                  "\r\n"
                                  "AITAG_EN00\t\t=1\r\n"
                                  "\r\n"
                                  "AOTAG_EN00\t\t=1\r\n"
                                  "\r\n"
                                  "RTD_TAG_ENABLE00\t\t=0\r\n"
                                  "\r\n"
                                  "TC_TAG_ENABLE00\t\t=1\r\n"
                                  "\r\n"
                                  "HEARTBEAT_INTERVAL\t\t=45\r\n"
                                  "UPDATE_AI_PERCENT2_Ch00\t\t=20\r\n"
                                  "AI_INTERVAL_ENABLE00\t\t=1\r\n"
                                  "AI_INTERVAL_TIME00\t\t=8\r\n"
                                  "AI_INTERVAL_UNIT00\t\t=1\r\n"
                                  "AO_INTERVAL_ENABLE00\t\t=0\r\n"
                                  "AO_INTERVAL_TIME00\t\t=15\r\n"
                                  "AO_INTERVAL_UNIT00\t\t=1\r\n"
                                  "UPDATE_RTD_PERCENT2_Ch00\t\t=0\r\n"
                                  "RTD_INTERVAL_ENABLE00\t\t=1\r\n"
                                  "RTD_INTERVAL_TIME00\t\t=5\r\n"
                                  "RTD_INTERVAL_UNIT00\t\t=1\r\n"
                                  "UPDATE_TC_PERCENT2_Ch00\t\t=3\r\n"
                                  "TC_INTERVAL_ENABLE00\t\t=0\r\n"
                                  "TC_INTERVAL_TIME00\t\t=60\r\n"
                                  "TC_INTERVAL_UNIT00\t\t=1\r\n"
                                  "DIO_INTERVAL_ENABLE\t\t=0\r\n"
                                  "DIO_ONCHANGE_ENABLE\t\t=1\r\n"
                                  "DIO_INTERVAL_TIME\t\t=1\r\n"
                                  "DIO_INTERVAL_UNIT\t\t=1\r\n"
                                  "VOPC_HBEAT_UNIT\t\t\t=1\r\n";

TEST_F(VOPCTextTest, TheSectionStandsAsTheDeviceReadsIt)
{
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(), 0);
    Populate(*vopc);
    EXPECT_EQ(ExportSectionText(*vopc), kPopulatedText);

    CDeviceTextWriter none;
    // With both arguments zero the section writes nothing at all, not even its header.
    vopc->ExportCfgSection(none, 0, 0);
    EXPECT_TRUE(none.Bytes().isEmpty());
}

TEST_F(VOPCTextTest, AUnitWithoutChannelsWritesOnlyTheModuleLines)
{
    VOPCModel model;
    model.key = QStringLiteral("K0");
    model.k3100 = 1;
    // With no channels, the tag lines, their blank separators and the DIO_ lines all drop out.
    // What stays is the header, the enable flag, both servers and the heartbeat, here at their
    // defaults: ports 9900 and heartbeat 30.
    model.io = QStringLiteral("\n[IOSetting]\nChannelCount=0\n");
    AddVOPCModel(model);
    CDeviceVOPCProperty* vopc = VOPCOf(m_group.AddDeviceConfig(model.key), 0);
    EXPECT_EQ(ExportSectionText(*vopc), QByteArray("[6. Vantro OPC Server Settings]\r\n------------------------------\r\n"
                                            "OPC_ENABLE\t\t=0\r\nIP00\t\t\t=0.0.0.0\r\nIP01\t\t\t=0.0.0.0\r\n"
                                            "Port00\t\t\t=9900\r\nPort01\t\t\t=9900\r\nHEARTBEAT_INTERVAL\t\t=30\r\n"
                                            "VOPC_HBEAT_UNIT\t\t\t=1\r\n"));
}

TEST_F(VOPCTextTest, AMissingServerIsWrittenWithAFreshRecordsValues)
{
    // The text always has lines for two servers, so a model with none or one has to have the rest
    // filled in. The count is part of the key, which gives each pass a model file of its own, K0
    // and K1.
    for (int servers : {0, 1}) {
        CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(servers, QStringLiteral("K%1").arg(servers)), 0);
        if (servers == 1) {
            // Values unlike the defaults, so that a copy of server 0 in the lines of the missing
            // server 1 would be noticed.
            vopc->GetServer(0)->IP = (1u << 24) | 1u;
            vopc->GetServer(0)->Port = 1;
        }
        const QByteArray text = ExportSectionText(*vopc);
        EXPECT_TRUE(text.contains(servers == 1 ? "IP00\t\t\t=1.0.0.1\r\n" : "IP00\t\t\t=0.0.0.0\r\n")) << servers;
        // Searching across the line end also checks that the ports follow directly after the
        // second address.
        EXPECT_TRUE(text.contains("IP01\t\t\t=0.0.0.0\r\nPort00\t\t\t=")) << servers;
        EXPECT_TRUE(text.contains(servers == 1 ? "Port00\t\t\t=1\r\nPort01\t\t\t=9900\r\n"
                                               : "Port00\t\t\t=9900\r\nPort01\t\t\t=9900\r\n"))
            << servers;
    }
}

TEST_F(VOPCTextTest, EverySettingTheSectionCarriesComesBack)
{
    CDeviceVOPCProperty* source = VOPCOf(MakeConfig(), 0);
    Populate(*source);
    const QByteArray text = ExportSectionText(*source);

    // A second unit of the same model, still at its defaults. Its channels match the source's,
    // which the numbered tag lines rely on.
    CDeviceVOPCProperty* target = VOPCOf(m_group.AddDeviceConfig(QStringLiteral("K31")), 0);
    // The header line itself is read by the configuration; the section's lines follow.
    EXPECT_EQ(ImportSectionText(*target, text.mid(text.indexOf('\n') + 1) + "[7. Peer to peer I/O Settings]\r\nPeer\r\n"),
              QStringLiteral("[7. Peer to peer I/O Settings]"));
    // Comparing the whole text again covers each value the section carries; the checks below name
    // those that are easiest to lose.
    EXPECT_EQ(ExportSectionText(*target), text);
    // The AO tag's selection and interval, which the section carries too, are not lost.
    const CTagSetting* ao = TagOf(*target, kIoKindAO, 0);
    EXPECT_EQ(ao->selected, 1);
    EXPECT_EQ(ao->EnableInterval, 0);
    EXPECT_EQ(ao->Interval, 15);
    // A DIO channel is chosen through both of its numberings.
    EXPECT_EQ(TagOf(*target, kIoKindDIO, 0)->selected, 1);
    // DI 0 was never chosen. It would be set if the DI or DIO lines were read one number off.
    EXPECT_EQ(TagOf(*target, kIoKindDI, 0)->selected, 0);
    EXPECT_EQ(target->GetModuleSetting()->Heartbeat, 45);
}

TEST_F(VOPCTextTest, LinesAreReadByTheFirstKeyTheyHold)
{
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(), 0);
    struct Case {
        const char* line;
        // Called after the line has been imported, so it reads the value as the import left it.
        std::function<int()> value;
        int expected;
    };
    // The cases share one unit and their effects add up, but each reads only the value its own
    // line sets. A space before the number is accepted, a negative heartbeat is kept as it is, and
    // a value that is no number reads as 0, which replaces the default interval of 5.
    const Case cases[] = {
        {"OPC_ENABLE\t\t=1", [&] { return vopc->GetModuleSetting()->ModuleEnable; }, 1},
        {"IP01\t\t\t=10.0.0.2", [&] { return static_cast<int>(vopc->GetServer(1)->IP); }, (10 << 24) | 2},
        {"Port00\t\t\t= 502", [&] { return vopc->GetServer(0)->Port; }, 502},
        {"HEARTBEAT_INTERVAL\t\t=-4", [&] { return vopc->GetModuleSetting()->Heartbeat; }, -4},
        {"DO_TAG_ENABLE02\t\t=1", [&] { return TagOf(*vopc, kIoKindDIO, 0)->selected; }, 1},
        {"DO_TAG_ENABLE01\t\t=1", [&] { return TagOf(*vopc, kIoKindRelay, 0)->selected; }, 1},
        {"RTD_TAG_ENABLE00\t\t=1", [&] { return TagOf(*vopc, kIoKindRTD, 0)->selected; }, 1},
        {"UPDATE_RTD_PERCENT2_Ch00\t\t=77", [&] { return TagOf(*vopc, kIoKindRTD, 0)->Percentage; }, 77},
        {"TC_INTERVAL_TIME00\t\t=x", [&] { return TagOf(*vopc, kIoKindTC, 0)->Interval; }, 0},
        {"AI_INTERVAL_ENABLE00\t\t=0", [&] { return TagOf(*vopc, kIoKindAI, 0)->EnableInterval; }, 0},
    };
    for (const Case& c : cases) {
        ImportSectionText(*vopc, QByteArray(c.line) + "\r\n");
        EXPECT_EQ(c.value(), c.expected) << c.line;
    }
}

TEST_F(VOPCTextTest, LinesForServersAndTagsThatDoNotExistChangeNothing)
{
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(), 0);
    // The numbers are one past the end: servers stop at 01, AI at 00, and DI at 02, since two DIs
    // and one DIO share that numbering. The unit and DIO interval lines leave the tags' own
    // intervals alone, and the last line holds no key. No further section header follows, so the
    // returned line is empty.
    EXPECT_EQ(ImportSectionText(*vopc, "Port02\t\t\t=1\r\nIP02\t\t\t=1.1.1.1\r\nAITAG_EN01\t\t=1\r\nDI_TAG_ENABLE03\t\t=1\r\n"
                                "AI_INTERVAL_UNIT00\t\t=7\r\nDIO_INTERVAL_TIME\t\t=9\r\nnothing here\r\n"),
              QString());
    // Address 0, port 9900, not selected and interval 5 are the values of untouched records.
    for (uint32_t i = 0; i < vopc->GetServerCount(); ++i) {
        EXPECT_EQ(vopc->GetServer(i)->IP, 0u);
        EXPECT_EQ(vopc->GetServer(i)->Port, 9900);
    }
    for (uint32_t i = 0; i < vopc->GetTagCount(); ++i) {
        EXPECT_EQ(vopc->GetTag(i)->selected, 0) << i;
        EXPECT_EQ(vopc->GetTag(i)->Interval, 5) << i;
    }
}

TEST_F(VOPCTextTest, TheNextSectionEndsTheReadingEvenWithoutPeerToPeer)
{
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(), 0);
    // The header that stops the reading is handed back to the caller. The enable line before it
    // takes effect, while the heartbeat line after it is not read and the default of 30 stays.
    EXPECT_EQ(ImportSectionText(*vopc, "OPC_ENABLE\t\t=1\r\n[8. SNMP Settings]\r\nHEARTBEAT_INTERVAL\t\t=9\r\n"),
              QStringLiteral("[8. SNMP Settings]"));
    EXPECT_EQ(vopc->GetModuleSetting()->ModuleEnable, 1);
    EXPECT_EQ(vopc->GetModuleSetting()->Heartbeat, 30);
}

TEST_F(VOPCTextTest, TheDeviceTextOfAConfigurationKeepsItsTagPush)
{
    CDeviceConfig* source = MakeConfig();
    Populate(*VOPCOf(source, 0));
    const QString path = m_folders.Path(QStringLiteral("k.txt"));
    ASSERT_EQ(source->GetSlot(0)->SaveTextExport(path), 0);
    // The file is loaded into a second unit of the same model, so the values can only come from
    // the text.
    CDeviceConfig* target = m_group.AddDeviceConfig(QStringLiteral("K31"));
    ASSERT_EQ(target->LoadTextExport(path), 0);
    // Comparing with the fixed text rather than with the source's export also catches a change
    // that saving might make to the source.
    EXPECT_EQ(ExportSectionText(*VOPCOf(target, 0)), kPopulatedText);
}

} // namespace
