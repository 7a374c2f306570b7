// Building a slot's channels from the model file's [IOSetting], the per-model limits and the
// look-ups by data-store address.

#include "IOTestSupport.h"
#include "ResultCodes.h"
#include "properties/IOLimits.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

class IOChannelBuildTest : public IOTest {
protected:
    std::unique_ptr<CDeviceIOProperty> Build(const QString& ioLines)
    {
        AddIOModel(QStringLiteral("IOFIX"), QStringLiteral("\n[IOSetting]\n") + ioLines);
        return BuildIO(QStringLiteral("IOFIX"));
    }
};

TEST_F(IOChannelBuildTest, IndicesRestartWhenTheKindChanges)
{
    auto io = Build(QStringLiteral("ChannelCount=4\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=0\n"));
    ASSERT_EQ(io->GetChannelCount(), 4u);
    const int kinds[] = {kIoKindDI, kIoKindDI, kIoKindDO, kIoKindDI};
    const int indices[] = {0, 1, 0, 0};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(io->GetChannel(i)->GetKind(), kinds[i]);
        EXPECT_EQ(io->GetChannel(i)->GetIndexInKind(), indices[i]);
        EXPECT_EQ(io->GetChannel(i)->GetFlatIndex(), static_cast<int>(i));
    }
    EXPECT_EQ(io->GetTypeCount(kIoKindDI), 3);
    EXPECT_EQ(io->GetChannel(4), nullptr);
    EXPECT_EQ(io->GetTypeCount(14), 0);
    EXPECT_EQ(io->GetTypeCount(-1), 0);
    EXPECT_TRUE(io->HasOutputChannels()); // a DO exists
}

TEST_F(IOChannelBuildTest, EveryKindWithSystemNamesAndRegisters)
{
    AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection());
    auto io = BuildIO(QStringLiteral("EVERY"));
    ASSERT_EQ(io->GetChannelCount(), static_cast<uint32_t>(kEveryKindChannels));
    struct Row {
        int flat;
        int kind;
        int index;
        const char* alias;
    };
    const Row rows[] = {
        {0, kIoKindDI, 0, "DI-00"},
        {3, kIoKindDO, 1, "DO-01"},
        {4, kIoKindRelay, 0, "Relay-00"},
        {9, kIoKindDIO, 3, "DIO-03"},
        {10, kIoKindAI, 0, "AI-00"},
        {13, kIoKindAO, 1, "AO-01"},
        {14, kIoKindRTD, 0, "RTD-00"},
        {17, kIoKindTC, 1, "TC-01"},
        // The kind-9 entry makes no record: the VCs take the next flat indices and restart at 0.
        {18, kIoKindVC, 0, "Virtual Channel-00"},
        {20, kIoKindVC, 2, "Virtual Channel-02"},
        {21, kIoKindSystem, 0, "RSSI"},
        {22, kIoKindSystem, 3, "I/O Expansion Status Slot 1"},
        {23, kIoKindSystem, 5, "System-02"},
        {24, kIoKindIR, 0, "WORD Internal Register-00"},
        {26, kIoKindIR, 2, "WORD Internal Register-02"},
        {27, kIoKindFIR, 0, "FLOAT Internal Register-00"},
        {29, kIoKindBIR, 0, "BOOL Internal Register-00"},
        {32, kIoKindDWIR, 1, "DWORD Internal Register-01"},
    };
    for (const Row& row : rows) {
        const CIOChannelSetting* c = io->GetChannel(row.flat);
        ASSERT_NE(c, nullptr) << row.flat;
        EXPECT_EQ(c->GetKind(), row.kind) << row.flat;
        EXPECT_EQ(c->GetIndexInKind(), row.index) << row.flat;
        EXPECT_EQ(c->GetAlias(), QLatin1String(row.alias)) << row.flat;
        EXPECT_EQ(c->GetType(), CIOChannelSetting::InitialTypeOfKind(row.kind));
        EXPECT_EQ(io->FindChannel(row.kind, row.index), c);
    }
    const int counts[kIoKindCount] = {2, 2, 2, 4, 2, 2, 2, 2, 3, 3, 2, 3, 2, 2};
    for (int kind = 0; kind < kIoKindCount; ++kind)
        EXPECT_EQ(io->GetTypeCount(kind), counts[kind]) << kind;
    EXPECT_EQ(io->GetIRCount(), 3);
    EXPECT_EQ(io->GetFIRCount(), 2);
    EXPECT_EQ(io->GetBIRCount(), 2);
    EXPECT_EQ(io->GetDWIRCount(), 2);
    EXPECT_EQ(io->GetDIFilter(), 3000);
    EXPECT_EQ(io->GetDOWidth(), 1000);
    EXPECT_EQ(io->GetRelayPulseWidth(), 500);
    EXPECT_TRUE(io->HasOutputChannels());
}

TEST_F(IOChannelBuildTest, AnOverlongSystemNameIsCutToTheAliasField)
{
    auto io = Build(QStringLiteral("ChannelCount=1\nChannel1=11\nChannel1_Name=%1\n").arg(QString(70, u'n')));
    ASSERT_EQ(io->GetChannelCount(), 1u);
    EXPECT_EQ(io->GetChannel(0)->GetAlias(), QString(59, u'n'));
}

TEST_F(IOChannelBuildTest, InputOnlyModelsHaveNoOutputs)
{
    auto io = Build(QStringLiteral("ChannelCount=3\nChannel1=0\nChannel2=4\nChannel3=6\n"));
    EXPECT_FALSE(io->HasOutputChannels());
}

TEST_F(IOChannelBuildTest, MapDataCenterIndexInvertsEveryChannelsAddress)
{
    AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection());
    auto io = BuildIO(QStringLiteral("EVERY"));
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        int type = -1, index = -1;
        io->GetChannel(i)->GetDataCenterParameter(type, index);
        EXPECT_EQ(io->MapDataCenterIndex(type, index), static_cast<int>(i)) << type << "/" << index;
    }
    EXPECT_EQ(io->MapDataCenterIndex(8, io->GetIRCount()), io->FindChannel(kIoKindFIR, 0)->GetFlatIndex());
    for (int type : {-1, 9, 11, 36, 43, 99})
        EXPECT_EQ(io->MapDataCenterIndex(type, 0), -1) << type;
    EXPECT_EQ(io->MapDataCenterIndex(0, 2), -1);
    EXPECT_EQ(io->MapDataCenterIndex(8, 9), -1); // past the last DWIR
    EXPECT_EQ(io->MapDataCenterIndex(10, 1), -1); // no SYSTEM with index 1
}

TEST_F(IOChannelBuildTest, AiInputRangesFromTheModel)
{
    AddIOModel(QStringLiteral("AIS"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=4\n") + AiRangeSection());
    auto io = BuildIO(QStringLiteral("AIS"));
    std::vector<int> ranges{1};
    EXPECT_EQ(io->LoadAiInputRanges(ranges), 0);
    EXPECT_EQ(ranges, (std::vector<int>{1, 6, 5, 7}));
    EXPECT_EQ(io->IsAiRangeAllowed(7), 1);
    EXPECT_EQ(io->IsAiRangeAllowed(0), 0);
}

TEST_F(IOChannelBuildTest, LimitsTakeTheirDefaultsAndTheModelsOverrides)
{
    const IOLimits defaults = Build(QStringLiteral("ChannelCount=0\n"))->GetLimits();
    struct Row {
        int position;
        int kind;
        int intMin, intMax;
        double realMin, realMax;
    };
    const double big = std::numeric_limits<float>::max();
    const Row rows[] = {
        {kLimitAliasLength, kLimitLength, 1, 30, 0, 0},
        {kLimitDIFilter, kLimitInteger, 1, 65535, 0, 0},
        {kLimitCounterSlope, kLimitInteger, 0, -1, 0, 0},
        {kLimitCounterSlope2, kLimitInteger, 0, -1, 0, 0},
        {kLimitCounterOffset, kLimitInteger, 0, -1, 0, 0},
        {kLimitDOPowerOnDelay, kLimitInteger, 0, 65535, 0, 0},
        {kLimitPulseOnWidth, kLimitInteger, 1, 65535, 0, 0},
        {kLimitRelayPulseCount, kLimitInteger, 0, 65535, 0, 0},
        {kLimitRelayPulsePowerOnDelay, kLimitInteger, 0, 65535, 0, 0},
        {kLimitAIBurnout, kLimitReal, 0, 0, 0.0, static_cast<double>(3.999f)},
        {kLimitAISlope, kLimitReal, 0, 0, -2147483.648, 2147483.647},
        {kLimitAIUnitLength, kLimitLength, 1, 30, 0, 0},
        {kLimitAOUnitLength, kLimitLength, 1, 30, 0, 0},
        {kLimitReserved24, kLimitReal, 0, 0, -big, big},
        {kLimitReserved25, kLimitReal, 0, 0, -big, big},
        {kLimitTCOffset, kLimitReal, 0, 0, -2147483.648, 2147483.647},
        {kLimitVCInterval, kLimitInteger, 1, 65535, 0, 0},
    };
    for (const Row& row : rows) {
        const IOLimit& limit = defaults[row.position];
        EXPECT_EQ(limit.kind, row.kind) << row.position;
        if (row.kind == kLimitReal) {
            EXPECT_EQ(limit.realMinimum, row.realMin) << row.position;
            EXPECT_EQ(limit.realMaximum, row.realMax) << row.position;
        } else {
            EXPECT_EQ(limit.intMinimum, row.intMin) << row.position;
            EXPECT_EQ(limit.intMaximum, row.intMax) << row.position;
        }
    }
    EXPECT_EQ(defaults[kLimitAIBurnout].realMaximum, 3.999000072479248);

    struct Override {
        const char* lines;
        int position;
        int intMin, intMax;
        double realMax;
    };
    const Override overrides[] = {
        {"AIBurnOutLimit_Max=3.5\n", kLimitAIBurnout, 0, 0, 3.5},
        {"AIBurnOutLimit_Max=\n", kLimitAIBurnout, 0, 0, 3.999000072479248},
        {"PulsePowerOnDelayLimit_Max=100\n", kLimitPulsePowerOnDelay, 0, 100, 0},
        {"PulsePowerOnDelayLimit_Max=100\n", kLimitRelayPulsePowerOnDelay, 0, 100, 0},
        {"CounterSlopeLimit_Min=5\n", kLimitCounterSlope, 5, -1, 0},
        {"CounterSlopeLimit_Min=5\n", kLimitCounterSlope2, 5, -1, 0},
        {"NameLenLimit_Max=12\n", kLimitAliasLength, 1, 12, 0},
        {"AOUnitLimit_Min=2\n", kLimitAOUnitLength, 2, 30, 0},
        {"VCIntervalLimit_Max=60\n", kLimitVCInterval, 1, 60, 0},
    };
    for (const Override& o : overrides) {
        const IOLimits limits = Build(QStringLiteral("ChannelCount=0\n") + QLatin1String(o.lines))->GetLimits();
        const IOLimit& limit = limits[o.position];
        if (limit.kind == kLimitReal) {
            EXPECT_EQ(limit.realMaximum, o.realMax) << o.lines;
        } else {
            EXPECT_EQ(limit.intMinimum, o.intMin) << o.lines;
            EXPECT_EQ(limit.intMaximum, o.intMax) << o.lines;
        }
        // Nothing else moves.
        for (int p = 0; p < kIOLimitCount; ++p) {
            if (p == o.position || (o.position == kLimitPulsePowerOnDelay && p == kLimitRelayPulsePowerOnDelay) ||
                (o.position == kLimitRelayPulsePowerOnDelay && p == kLimitPulsePowerOnDelay) ||
                (o.position == kLimitCounterSlope && p == kLimitCounterSlope2) ||
                (o.position == kLimitCounterSlope2 && p == kLimitCounterSlope))
                continue;
            EXPECT_EQ(limits[p].intMaximum, defaults[p].intMaximum) << o.lines << p;
            EXPECT_EQ(limits[p].realMaximum, defaults[p].realMaximum) << o.lines << p;
        }
    }
    // Slopes and offsets of AI, AO, RTD and TC are fixed whatever the file says.
    const IOLimits fixed = Build(QStringLiteral("ChannelCount=0\nAISlopeLimit_Max=5\n"))->GetLimits();
    EXPECT_EQ(fixed[kLimitAISlope].realMaximum, 2147483.647);
}

} // namespace
