// The I/O sections of the K3100 device text: the exact lines written for every kind and type, and
// reading them back into a fresh configuration.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IOTestSupport.h"
#include "XMLParser.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// DI 0-1, DO 0-1, Relay 0-1, DIO 0-3, AI 0-1, AO 0, RTD 0, TC 0.
QString K3100Section()
{
    // The array order fixes each channel's flat index, 0 to 14, which the expected texts rely on:
    // the four DIO entries sit at 6 to 9 and the first AI at 10. Inserting a kind in the middle
    // shifts the aliases and the index-based values expected below.
    const int kinds[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 6, 7};
    QString text = QStringLiteral("\n[IOSetting]\nChannelCount=%1\n").arg(std::size(kinds));
    // Model keys count from 1 while flat indices count from 0, so the TC at index 14 is written as
    // Channel15=7.
    for (size_t i = 0; i < std::size(kinds); ++i)
        text += QStringLiteral("Channel%1=%2\n").arg(i + 1).arg(kinds[i]);
    // The relay unit differs from the DO unit on purpose, so a mix-up shows in the text. A relay
    // width of 1500 becomes 1500/500 = 3, while a DO width of 503000 becomes 503000/1000 = 503.
    return text + QStringLiteral("DIFilter=1000\nDOWidth=1000\nRelayPulseWidth=500\n");
}

// Joins the lines with CR LF after each one, the last included, so a following header can be
// appended directly to the result. An empty string gives the blank line that separates two groups.
QByteArray Lines(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// DI and DO numbers run on across kinds. DI02 to DI05 are DIO 0-3, DO02 and DO03 are the relays,
// and DO04 to DO07 are DIO 0-3 again. A DIO entry therefore has a line in both groups: the side it
// does not use gets a plain placeholder, such as DI04 with filter 0 or DO04 with safe value 2, and
// its DIOnn line gives the direction. In the relay line, ON_W=3,(1ms) is 1500 in units of 500,
// with the label cut down to whole milliseconds.
const QByteArray kSection2 = Lines({
    "[2. I/O Configurations]",
    "-----------------------",
    "DI00=0,(DI),\t\tDI00_FILTER=2,(2ms)",
    "DI01=1,(Counter), DI01_PWN=1,(Start), DI01_SAFE=1,(Start), DI01_FILTER=6,(6ms), DI01_TRIGGER=2,(BOTH), "
    "DI01_SAVE=1, DI01_COUNTER_INIT=4000000001, ",
    "DI02=0,(DI),\t\tDI02_FILTER=8,(8ms)",
    "DI03=1,(Counter), DI03_PWN=1,(Start), DI03_SAFE=1,(Start), DI03_FILTER=12,(12ms), DI03_TRIGGER=2,(BOTH), "
    "DI03_SAVE=1, DI03_COUNTER_INIT=4000000007, ",
    "DI04=0,(DI),\t\tDI04_FILTER=0,(0ms)",
    "DI05=0,(DI),\t\tDI05_FILTER=0,(0ms)",
    "",
    "DO00=0,(DO), DO00_PWN=1,(On), DO00_PWSEQ=2,(Sec), DO00_SAFE=2,(Hold Last), ",
    "DO01=1,(Pulse), DO01_PWN=1,(Start), DO01_PWSEQ=4,(Sec), DO01_SAFE=0,(Stop), DO01_ON_W=503,(503ms), "
    "DO01_OFF_W=700,(700ms), DO01_CNT=36, ",
    "DO02=0,(DO), DO02_PWN=1,(On), DO02_PWSEQ=4,(Sec), DO02_SAFE=2,(Hold Last), ",
    "DO03=1,(Pulse), DO03_PWN=1,(Start), DO03_PWSEQ=6,(Sec), DO03_SAFE=0,(Stop), DO03_ON_W=3,(1ms), "
    "DO03_OFF_W=5,(2ms), DO03_CNT=12, ",
    "DO04=0,(DO),\t\tDO04_PWN=0,(Off),\tDO04_SAFE=2,(Hold Last)",
    "DO05=0,(DO),\t\tDO05_PWN=0,(Off),\tDO05_SAFE=2,(Hold Last)",
    "DO06=0,(DO), DO06_PWN=1,(On), DO06_PWSEQ=8,(Sec), DO06_SAFE=2,(Hold Last), ",
    "DO07=1,(Pulse), DO07_PWN=1,(Start), DO07_PWSEQ=4,(Sec), DO07_SAFE=0,(Stop), DO07_ON_W=509,(509ms), "
    "DO07_OFF_W=700,(700ms), DO07_CNT=42, ",
    "",
    "DIO00=0,(DI)",
    "DIO01=0,(DI)",
    "DIO02=1,(DO)",
    "DIO03=1,(DO)",
    "",
    "COUNTERSCALE_Enable00=0",
    "COUNTERSCALE_Enable01=1",
    "COUNTERSCALE_Enable02=0",
    "COUNTERSCALE_Enable03=1",
    "COUNTERSCALE_Enable04=0",
    "COUNTERSCALE_Enable05=0",
    "",
    "COUNTERSCALE_Interval00=0",
    "COUNTERSCALE_Interval01=60",
    "COUNTERSCALE_Interval02=0",
    "COUNTERSCALE_Interval03=60",
    "COUNTERSCALE_Interval04=0",
    "COUNTERSCALE_Interval05=0",
    "",
    "COUNTERSCALE_Slope00=0",
    "COUNTERSCALE_Slope01=-3",
    "COUNTERSCALE_Slope02=0",
    "COUNTERSCALE_Slope03=-3",
    "COUNTERSCALE_Slope04=0",
    "COUNTERSCALE_Slope05=0",
    "",
    "COUNTERSCALE_Offset00=0",
    "COUNTERSCALE_Offset01=9",
    "COUNTERSCALE_Offset02=0",
    "COUNTERSCALE_Offset03=9",
    "COUNTERSCALE_Offset04=0",
    "COUNTERSCALE_Offset05=0",
    "",
    "AI00=1,\t(4-20mA),\tAI00_EN=0",
    "AI01=4,\t(4-20mA),\tAI01_EN=0",
    "AI00_SCALEN=2,\t AI00_ACTmin=4.000,\t AI00_ACTmax=20.000,\tAI00_SCALmin=4.000,\tAI00_SCALmax=20.000,\tAI00_UNIT=bar DI AI",
    "AI01_SCALEN=2,\t AI01_ACTmin=4.000,\t AI01_ACTmax=20.000,\tAI01_SCALmin=4.000,\tAI01_SCALmax=20.000,\tAI01_UNIT=bar DI AI",
    "AI00_SCALE2_M=2.500,\tAI00_SCALE2_D=-1.250,\t",
    "AI01_SCALE2_M=2.500,\tAI01_SCALE2_D=-1.250,\t",
    "AI_StatusX00=3.500,(mA)",
    "AI_StatusX01=3.500,(mA)",
    "",
    "AO00_EN=1, AO00=0,(0-10V),\t\t\tAO00_PWN=2047,(RAW),\t\tAO00_SAFE=819,(RAW), ",
    "AO00_SCALEN=2,\t AO00_ACTmin=0.000,\t AO00_ACTmax=10.000,\tAO00_SCALmin=0.000,\tAO00_SCALmax=10.000,\tAO00_UNIT=TC%",
    "AO00_SCALE2_M=2.000,\tAO00_SCALE2_D=1.000,\t",
    "",
    "RTD00=2,(\xE2\x84\x83) ,Sensor Type=16,(Resistance) ,Enable=0, Offset=0.250000,  Slope=1.500000",
    "",
    "TC00=0,(\xE2\x84\x83) ,Sensor Type=4,(R TYPE) ,Enable=1, Offset=-2.000000, Slope=0.500000",
    "",
});

// The number in each name is the channel's flat index, which shows how the groups map to channels.
// DIO 0 has index 6 and so appears as Name 6 under both DI02 and DO04, while DO02 is Relay 0 with
// Name 4. Both copies of a DIO alias have to agree for the text to survive a reload.
const QByteArray kSection5 = Lines({
    "[5. Alias Settings]",
    "--------------------",
    "DI00\t\t=Name 0 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DI01\t\t=Name 1 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DI02\t\t=Name 6 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DI03\t\t=Name 7 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DI04\t\t=Name 8 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DI05\t\t=Name 9 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "",
    "DO00\t\t=Name 2 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO01\t\t=Name 3 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO02\t\t=Name 4 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO03\t\t=Name 5 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO04\t\t=Name 6 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO05\t\t=Name 7 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO06\t\t=Name 8 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "DO07\t\t=Name 9 DI DO AI TC", "Logic0\t\t=Off", "Logic1\t\t=On",
    "",
    "AI00=Name 10 DI DO AI TC",
    "AI01=Name 11 DI DO AI TC",
    "",
    "AO00=Name 12 DI DO AI TC",
    "",
    "RTD00=Name 13 DI DO AI TC",
    "",
    "TC00=Name 14 DI DO AI TC",
    "",
});

// Holds one fully populated property, m_io, as the source of the expected text. Tests that read
// text back build a second property from the same model, which starts from the model's defaults,
// so a value found there must have come through the text.
class IOTextTest : public IOTest {
protected:
    IOTextTest()
    {
        // The model has to be written before BuildIO reads it, and the channels have to exist
        // before PopulateEveryKind fills them. The 1 marks the model as a K3100.
        AddIOModel(QStringLiteral("K3FIX"), K3100Section(), 1);
        m_io = BuildIO(QStringLiteral("K3FIX"));
        PopulateEveryKind(*m_io);
    }
    // Part 0 gives section 2 and part 1 gives section 5; part 2 gives no bytes. The fixed 1 is the
    // argument that turns writing on, since a call with 0 in its place leaves the writer empty.
    QByteArray Export(const CDeviceIOProperty& io, int part)
    {
        CDeviceTextWriter writer;
        const_cast<CDeviceIOProperty&>(io).ExportCfgSection(writer, 1, part);
        return writer.Bytes();
    }
    // Reads a text the way the frame does: the header line, then the section's reader.
    QString Import(CDeviceIOProperty& io, const QByteArray& text, bool alias)
    {
        CDeviceTextReader reader(text);
        QString header;
        // The first line is consumed here and not passed on, so a text handed to Import must begin
        // with its own section header. Without one, its first data line would be lost.
        reader.ReadLine(header);
        QString next;
        if (alias)
            io.ImportAliasSection(reader, next);
        else
            io.ImportCfgSection(reader, next);
        // Holds the header of the following section, at which the reader stopped, or an empty
        // string when the text ended first.
        return next;
    }

    std::unique_ptr<CDeviceIOProperty> m_io;
};

TEST_F(IOTextTest, SectionsTwoAndFiveByteForByte)
{
    EXPECT_EQ(Export(*m_io, 0), kSection2);
    EXPECT_EQ(Export(*m_io, 1), kSection5);
    EXPECT_TRUE(Export(*m_io, 2).isEmpty());
    // A direct call is needed here because Export has no way to pass 0 as the second argument.
    CDeviceTextWriter writer;
    m_io->ExportCfgSection(writer, 0, 0);
    EXPECT_TRUE(writer.Bytes().isEmpty());
}

TEST_F(IOTextTest, ImportRestoresWhatTheTextCarries)
{
    auto fresh = BuildIO(QStringLiteral("K3FIX"));
    // The header of section 3 is appended because the digital channels are taken over only once a
    // following header is met. The same string must come back, so that a caller can go on with the
    // next section.
    EXPECT_EQ(Import(*fresh, kSection2 + "[3. Modbus address table]\r\n", false), QStringLiteral("[3. Modbus address table]"));
    EXPECT_EQ(Import(*fresh, kSection5 + "[6. Vantro OPC Server Settings]\r\n", true),
              QStringLiteral("[6. Vantro OPC Server Settings]"));
    // The text itself is the measure: what it carries comes back the same.
    EXPECT_EQ(Export(*fresh, 0), kSection2);
    EXPECT_EQ(Export(*fresh, 1), kSection5);

    // The second export cannot show a type or alias that the writer itself got wrong, so both are
    // also compared with the source object, channel by channel.
    for (uint32_t i = 0; i < m_io->GetChannelCount(); ++i) {
        const CIOChannelSetting& a = *m_io->GetChannel(i);
        const CIOChannelSetting& b = *fresh->GetChannel(i);
        EXPECT_EQ(b.GetType(), a.GetType()) << i;
        EXPECT_EQ(b.GetAlias(), a.GetAlias()) << i;
    }
    const IOInputSettings& counter = fresh->FindChannel(kIoKindDI, 1)->Input();
    EXPECT_EQ(counter.filter, 6000);
    EXPECT_EQ(counter.trigger, kTriggerBoth);
    // This count is above 2147483647, the largest signed 32-bit value, so parsing it as a signed
    // int would fail or change it.
    EXPECT_EQ(counter.initialCount, 4000000001u);
    EXPECT_EQ(counter.powerFailSave, 1) << "the power-fail flag the text writes is read back";
    EXPECT_EQ(counter.scalingSlope, -3);
    EXPECT_EQ(counter.scalingInterval, 60);
    const IOOutputSettings& pulse = fresh->FindChannel(kIoKindDO, 1)->Output();
    // The text holds 503 and the model's DOWidth of 1000 brings it back to 503000.
    EXPECT_EQ(pulse.onWidth, 503000);
    EXPECT_EQ(pulse.offWidth, 700000);
    EXPECT_EQ(pulse.outputCount, 36);
    EXPECT_EQ(pulse.powerOnDelay, 4);
    const IOOutputSettings& relayPulse = fresh->FindChannel(kIoKindRelay, 1)->Output();
    // The reader has to multiply by the model's relay unit: 3 * 500 = 1500 and 5 * 500 = 2500.
    // Taking the figures in brackets, 1ms and 2ms, would give 1000 and 2000 instead.
    EXPECT_EQ(relayPulse.onWidth, 1500);
    EXPECT_EQ(relayPulse.offWidth, 2500);
    EXPECT_EQ(fresh->FindChannel(kIoKindDIO, 2)->Output().safeModeStatus, 2);
    // DIO 3 is found under DO07, after two DO and two relay entries and DIO 0-2, so this also
    // checks the offset between DO numbers and DIO indices.
    EXPECT_EQ(fresh->FindChannel(kIoKindDIO, 3)->Output().onWidth, 509000);
    const IOAnalogSettings& ai = fresh->FindChannel(kIoKindAI, 1)->Analog();
    // The text has its own numbering for ranges: AI01=4 stands for range code 7 in the model. The
    // reader must map it back, not store the 4.
    EXPECT_EQ(ai.rangeCode, 7);
    EXPECT_EQ(ai.enable, 0);
    EXPECT_EQ(ai.slope, 2.5f);
    EXPECT_EQ(ai.offset, -1.25f);
    EXPECT_EQ(ai.unitText, QStringLiteral("bar DI AI"));
    EXPECT_EQ(ai.burnoutValue, 3.5f) << "stored as written";
    const IOAnalogSettings& ao = fresh->FindChannel(kIoKindAO, 0)->Analog();
    EXPECT_EQ(ao.rangeCode, 1);
    // With slope 2 and offset 1, 11.0 is (11 - 1) / 2 = 5 before scaling, and 5 / 10 * 4095 =
    // 2047.5 is cut to 2047. Reading that back gives about 10.9976, so an exact comparison would
    // fail.
    EXPECT_NEAR(ao.powerOnValue, 11.0, 2 * 10.0 / 4095 + 1e-5); // within one 12-bit step, scaled
    // This value hits a whole step: (5 - 1) / 2 = 2 and 2 / 10 * 4095 = 819, so it returns without
    // a rounding loss.
    EXPECT_NEAR(ao.safeModeValue, 5.0, 1e-5);
    EXPECT_EQ(ao.unitText, QStringLiteral("TC%"));
    const IOSensorSettings& rtd = fresh->FindChannel(kIoKindRTD, 0)->Sensor();
    // Sensor codes are translated as well: the RTD line writes 16 for the model's code 14, while
    // the TC code 4 below is the same on both sides.
    EXPECT_EQ(rtd.sensorCode, 14);
    EXPECT_EQ(rtd.unit, kUnitRaw);
    EXPECT_EQ(rtd.enable, 0);
    EXPECT_EQ(rtd.offset, 0.25f);
    EXPECT_EQ(rtd.slope, 1.5f);
    EXPECT_EQ(fresh->FindChannel(kIoKindTC, 0)->Sensor().sensorCode, 4);
}

TEST_F(IOTextTest, AoRawValuesFromTheDevicesTwelveBits)
{
    auto io = BuildIO(QStringLiteral("K3FIX"));
    IOAnalogSettings& ao = io->FindChannel(kIoKindAO, 0)->Analog();
    ao.powerOnValue = 5.0f;
    // Values outside the range are clamped before they are converted, so -3 is written as raw 0
    // and not as a negative number.
    ao.safeModeValue = -3.0f; // below the range
    const QByteArray text = Export(*io, 0);
    EXPECT_TRUE(text.contains("AO00_PWN=2047,(RAW)")) << text.constData();
    EXPECT_TRUE(text.contains("AO00_SAFE=0,(RAW)"));
    auto fresh = BuildIO(QStringLiteral("K3FIX"));
    Import(*fresh, text + "[3. Modbus address table]\r\n", false);
    // The default scaling leaves the value as it is, so the result is 2047 / 4095 * 10 = 4.998779
    // and not the 5.0 that was set.
    EXPECT_NEAR(fresh->FindChannel(kIoKindAO, 0)->Analog().powerOnValue, 4.998779, 1e-5);

    // A zero slope writes raw 0 instead of dividing by it.
    ao.slope = 0.0f;
    EXPECT_TRUE(Export(*io, 0).contains("AO00_PWN=0,(RAW)"));
}

// A value read back from the text is a hair below its raw value in single precision; a second
// export must still give the same raw value, however often the text goes round.
TEST_F(IOTextTest, AoRawValuesStayPutThroughRepeatedReloads)
{
    struct Row {
        const char* name;
        int range;
        float slope, offset, powerOn, safe;
    };
    // The rows vary the range and the scaling. In the last one the values land exactly on the
    // limits, (28 + 2) / 3 = 10 and (-2 + 2) / 3 = 0, where a rounding error could leave the
    // range. The negative slope turns the direction round: (15 - 20) / -0.5 = 10.
    const Row rows[] = {
        {"scaled 4-20 mA", 1, 2.0f, 1.0f, 17.0f, 11.0f},
        {"plain 0-10 V", 0, 1.0f, 0.0f, 3.3f, 7.77f},
        {"negative slope", 1, -0.5f, 20.0f, 15.0f, 11.5f},
        {"range ends", 0, 3.0f, -2.0f, 28.0f, -2.0f},
    };
    for (const Row& row : rows) {
        auto io = BuildIO(QStringLiteral("K3FIX"));
        CIOChannelSetting& channel = *io->FindChannel(kIoKindAO, 0);
        channel.SetAoRange(row.range);
        channel.Analog().slope = row.slope;
        channel.Analog().offset = row.offset;
        channel.Analog().powerOnValue = row.powerOn;
        channel.Analog().safeModeValue = row.safe;
        QByteArray first;
        QByteArray text = Export(*io, 0);
        // Each round feeds the previous export into a fresh property, so a loss of one step per
        // reload would add up. For 3.3 the raw value is 1351, from 1351.35; if the value read back
        // came out as 1350.9999 and were simply cut, the next export would say 1350.
        for (int round = 0; round < 3; ++round) {
            auto fresh = BuildIO(QStringLiteral("K3FIX"));
            Import(*fresh, text + "[3. Modbus address table]\r\n", false);
            const QByteArray again = Export(*fresh, 0);
            if (round == 0)
                first = again;
            // Round 0 compares with the original export and later rounds with the first re-export,
            // so a failure tells a loss on the first reload from a drift that starts later.
            EXPECT_EQ(again, round == 0 ? text : first) << row.name << " round " << round;
            text = again;
        }
    }
}

TEST_F(IOTextTest, ARelayPulseWithoutAWidthUnitIsWrittenInMilliseconds)
{
    // This model leaves out RelayPulseWidth. With the unit of 500 from K3FIX the width of 4000
    // below would be written as 8; here it must be 4000 / 1000 = 4. The relay is the model's first
    // output, hence DO00.
    AddIOModel(QStringLiteral("K3NOW"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=2\nDOWidth=1000\n"), 1);
    auto io = BuildIO(QStringLiteral("K3NOW"));
    CIOChannelSetting& relay = *io->GetChannel(0);
    relay.SetType(kIoTypeRelayPulse);
    relay.Output().onWidth = 4000;
    relay.Output().offWidth = 6000;
    const QByteArray text = Export(*io, 0);
    EXPECT_TRUE(text.contains("DO00_ON_W=4,(4ms), DO00_OFF_W=6,(6ms)")) << text.constData();
    auto fresh = BuildIO(QStringLiteral("K3NOW"));
    Import(*fresh, text + "[3. Modbus address table]\r\n", false);
    EXPECT_EQ(fresh->GetChannel(0)->GetType(), kIoTypeRelayPulse);
    EXPECT_EQ(fresh->GetChannel(0)->Output().onWidth, 4000);
    EXPECT_EQ(fresh->GetChannel(0)->Output().offWidth, 6000);
}

TEST_F(IOTextTest, ASectionWithoutItsClosingHeaderChangesOnlyTheAnalogChannels)
{
    auto fresh = BuildIO(QStringLiteral("K3FIX"));
    // The digital lines are held back until a following header confirms the section, while analog
    // and sensor lines take effect as they are read. A text that breaks off therefore leaves the
    // digital settings at the model's defaults.
    EXPECT_EQ(Import(*fresh, kSection2, false), QString());
    for (uint32_t i = 0; i < fresh->GetChannelCount(); ++i) {
        const CIOChannelSetting& c = *fresh->GetChannel(i);
        const int kind = c.GetKind();
        if (kind == kIoKindDI || kind == kIoKindDO || kind == kIoKindRelay || kind == kIoKindDIO) {
            EXPECT_EQ(c.GetType(), CIOChannelSetting::InitialTypeOfKind(kind)) << i;
        }
    }
    // DI 0 has the type DI before and after a full import, so its type proves nothing here. The
    // filter does: the text says 2 ms, which would be 2000, and the model's default is 1000.
    EXPECT_EQ(fresh->FindChannel(kIoKindDI, 0)->Input().filter, 1000);
    EXPECT_EQ(fresh->FindChannel(kIoKindAI, 1)->Analog().rangeCode, 7);
    EXPECT_EQ(fresh->FindChannel(kIoKindAO, 0)->Analog().unitText, QStringLiteral("TC%"));
    EXPECT_EQ(fresh->FindChannel(kIoKindTC, 0)->Sensor().slope, 0.5f);
}

TEST_F(IOTextTest, LinesAreClassifiedByTheirKeyAndUnknownChannelsSkipped)
{
    auto fresh = BuildIO(QStringLiteral("K3FIX"));
    // The aliases contain other channel prefixes, so a reader that searched the whole line would
    // pick the wrong channel. The name ends at the first equals sign, which keeps RTD00=x whole as
    // the alias of TC 0. XDI00 must not match as DI00, and the AO00 line lies beyond the header
    // that ends the section.
    const QByteArray aliases = Lines({
        "[5. Alias Settings]",
        "--------------------",
        "DI00\t\t=has DO inside",
        "Logic0\t\t=Off",
        "Logic1\t\t=On",
        "DO00\t\t=AI and DI and TC",
        "AI01=DO DI",
        "AI07=ghost",
        "DI99\t\t=ghost",
        "TC00=RTD00=x",
        "XDI00=ghost",
        "[7. Peer to peer I/O Settings]",
        "AO00=after the section",
    });
    EXPECT_EQ(Import(*fresh, aliases, true), QStringLiteral("[7. Peer to peer I/O Settings]"));
    EXPECT_EQ(fresh->FindChannel(kIoKindDI, 0)->GetAlias(), QStringLiteral("has DO inside"));
    EXPECT_EQ(fresh->FindChannel(kIoKindDO, 0)->GetAlias(), QStringLiteral("AI and DI and TC"));
    EXPECT_EQ(fresh->FindChannel(kIoKindAI, 1)->GetAlias(), QStringLiteral("DO DI"));
    // An untouched default alias shows that AI07=ghost did not fall back to another AI channel.
    EXPECT_EQ(fresh->FindChannel(kIoKindAI, 0)->GetAlias(), QStringLiteral("AI-00"));
    EXPECT_EQ(fresh->FindChannel(kIoKindTC, 0)->GetAlias(), QStringLiteral("RTD00=x"));
    EXPECT_EQ(fresh->FindChannel(kIoKindAO, 0)->GetAlias(), QStringLiteral("AO-00"));

    // A channel line naming a channel the model lacks is skipped; a DIO name goes to the entry of
    // its direction only.
    const QByteArray channels = Lines({
        "-----------------------",
        "AI09=0,\t(0-10V),\tAI09_EN=1",
        "RTD05=1,(x) ,Sensor Type=1,(PT 100) ,Enable=1, Offset=0.000000,  Slope=1.000000",
        "AI_StatusX07=1.000,(mA)",
        "AI00_SCALEN=0,\t AI00_ACTmin=0.000,\tAI00_UNIT=psi, DO and AI=",
        "DI00=0,(DI),\t\tDI00_FILTER=99999999,(99999999ms)",
        "[3. Modbus address table]",
    });
    EXPECT_EQ(Import(*fresh, "[2. I/O Configurations]\r\n" + channels, false), QStringLiteral("[3. Modbus address table]"));
    // The unit is the last field and runs to the end of the line, so commas and equals signs
    // belong to it.
    EXPECT_EQ(fresh->FindChannel(kIoKindAI, 0)->Analog().unitText, QStringLiteral("psi, DO and AI="));
    // 99999999 ms times 1000 is 99999999000, far beyond 32 bits, so the result stays at the upper
    // limit and does not wrap round.
    EXPECT_EQ(fresh->FindChannel(kIoKindDI, 0)->Input().filter, std::numeric_limits<int32_t>::max()) << "saturated";
}

TEST_F(IOTextTest, UserTextsCannotAddLinesOfTheirOwn)
{
    auto io = BuildIO(QStringLiteral("K3FIX"));
    // If the line break were kept, the second half would be read back as an alias line for DO 0.
    // Only the break is removed; the tabs and the equals sign stay, and the text remains part of
    // the AI00 line.
    io->FindChannel(kIoKindAI, 0)->SetAlias(QStringLiteral("two\r\nDO00\t\t=lines"));
    io->FindChannel(kIoKindAI, 0)->Analog().unitText = QStringLiteral("m\n/s");
    const QByteArray aliases = Export(*io, 1);
    EXPECT_TRUE(aliases.contains("AI00=twoDO00\t\t=lines\r\n")) << aliases.constData();
    EXPECT_TRUE(Export(*io, 0).contains("AI00_UNIT=m/s\r\n"));
}

TEST_F(IOTextTest, CounterTriggersBothWays)
{
    struct Row {
        int trigger;
        const char* written;
    };
    const Row rows[] = {{kTriggerBoth, "DI00_TRIGGER=2,(BOTH)"}, {kTriggerRising, "DI00_TRIGGER=0,(L2H)"},
                        {kTriggerFalling, "DI00_TRIGGER=1,(H2L)"}};
    for (const Row& row : rows) {
        auto io = BuildIO(QStringLiteral("K3FIX"));
        CIOChannelSetting& counter = *io->FindChannel(kIoKindDI, 0);
        counter.SetType(kIoTypeCounter);
        counter.Input().filter = 5000;
        counter.Input().trigger = row.trigger;
        counter.Input().initialCount = 10;
        const QByteArray text = Export(*io, 0);
        // The search string joins filter and trigger, so it also fixes their order and the
        // separator between them.
        EXPECT_TRUE(text.contains(QByteArray("DI00_FILTER=5,(5ms), ") + row.written + ", ")) << text.constData();
        EXPECT_TRUE(text.contains("DI00_COUNTER_INIT=10, "));
        auto fresh = BuildIO(QStringLiteral("K3FIX"));
        Import(*fresh, text + "[3. Modbus address table]\r\n", false);
        const IOInputSettings& in = fresh->FindChannel(kIoKindDI, 0)->Input();
        EXPECT_EQ(in.trigger, row.trigger) << row.written;
        EXPECT_EQ(in.filter, 5000);
        EXPECT_EQ(in.initialCount, 10u);
    }
}

TEST_F(IOTextTest, AnExpansionModuleKeepsItsChannelsThroughTheConfigurationFile)
{
    // A module's text has sections 2 and 5 only: the channel section ends at the alias header.
    AddIOModel(QStringLiteral("XMOD"), K3100Section(), 0, 1);
    AddIOModel(QStringLiteral("MAIN"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=0\n"));
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("MAIN"));
    config->AddDeviceConfigSlot(QStringLiteral("XMOD"), 1, false, 1);
    CDeviceIOProperty* module = IOOf(config, 1);
    PopulateEveryKind(*module);
    const QByteArray xml = config->MakeXML();
    ASSERT_FALSE(xml.isEmpty());

    CDeviceConfig* other = m_group.AddDeviceConfig(QStringLiteral("MAIN"));
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(xml, &root), 0);
    // The node tree is read before the parser is released and is not used afterwards.
    other->LoadXML(root, 0, 0);
    CXMLParser_Release(parser);
    ASSERT_EQ(other->GetSlotCount(), 2);
    CDeviceIOProperty* loaded = IOOf(other, 1);
    ASSERT_NE(loaded, nullptr);
    // Comparing the exports covers the settings that the text carries in one step. The type and
    // alias checks that follow guard against two exports that agree only because both channel sets
    // are at their defaults.
    EXPECT_EQ(Export(*loaded, 0), Export(*module, 0));
    EXPECT_EQ(Export(*loaded, 1), Export(*module, 1));
    EXPECT_EQ(loaded->FindChannel(kIoKindDI, 1)->GetType(), kIoTypeCounter);
    EXPECT_EQ(loaded->FindChannel(kIoKindRelay, 1)->GetAlias(), QStringLiteral("Name 5 DI DO AI TC"));
}

} // namespace
