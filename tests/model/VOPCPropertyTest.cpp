// The tag push of a slot: its records built from the model file, the tag records' own rules, the
// channel-type labels, and the dependency operations that keep tag selections consistent.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFproperty.h"
#include "VOPCTestSupport.h"
#include "properties/ChannelModeLabel.h"
#include "properties/DeviceGeneralInfoProperty.h"

namespace {

// Shared base of the slot tests. A test describes its unit as a VOPCModel, turns it into a device
// configuration here, and then works on slot 0 through VOPCOf, with IOOf giving the channels that
// the tags have to match.
class VOPCPropertyTest : public VOPCTest {
protected:
    CDeviceConfig* MakeConfig(const VOPCModel& model)
    {
        // The model has to be added first: AddDeviceConfig is given nothing but the key.
        AddVOPCModel(model);
        return m_group.AddDeviceConfig(model.key);
    }
    // A unit with two serial ports of that many tags each.
    CDeviceConfig* MakeSerialConfig(int tagsPerPort)
    {
        VOPCModel model;
        // The tag count is part of the key, so units of different sizes get models of their own,
        // such as SER6 and SER8.
        model.key = QStringLiteral("SER%1").arg(tagsPerPort);
        model.ports = 2;
        model.serialTags = tagsPerPort;
        return MakeConfig(model);
    }
    // Sets the server name that the unselect messages quote in parentheses. It returns void
    // because ASSERT_NE needs that, and a failed ASSERT leaves only this helper, not the test that
    // called it.
    void Name(CDeviceConfig* config, const QString& name)
    {
        auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
        ASSERT_NE(info, nullptr);
        info->SetServerName(name);
    }
};

// The four values that decide when a tag is sent, grouped so that one EXPECT_EQ checks them
// together. The braced values in the tests rely on this field order: {0, 50, 1, 5} is no on-change
// sending, 50 percent, interval sending on, interval 5.
struct Sending {
    int onChange;
    int percentage;
    int intervalOn;
    int interval;
};

// EXPECT_EQ needs this operator. It has to stay in the namespace of Sending to be found from
// inside GoogleTest.
bool operator==(const Sending& a, const Sending& b)
{
    return a.onChange == b.onChange && a.percentage == b.percentage && a.intervalOn == b.intervalOn &&
           a.interval == b.interval;
}

Sending SendingOf(const CTagSetting& tag)
{
    return {tag.EnableOnChange, tag.Percentage, tag.EnableInterval, tag.Interval};
}

// GoogleTest picks this function up by its name and argument types, so that a failed comparison
// prints {1,0,0,5} instead of raw bytes.
void PrintTo(const Sending& s, std::ostream* out)
{
    *out << "{" << s.onChange << "," << s.percentage << "," << s.intervalOn << "," << s.interval << "}";
}

TEST(TagSettingTest, EachChannelTypeStartsWithItsSendingRule)
{
    // The interval value stays at 5 although interval sending is off; only the system rule sets it
    // to 0.
    const Sending digital{1, 0, 0, 5};
    const Sending periodic{0, 0, 1, 5};
    const Sending analog{0, 50, 1, 5};
    const Sending system{1, 0, 0, 0};
    // Indexed by the type number, 0 to 15, so the order matters: the system rule belongs to type
    // 13. If kIoTypeCount grew, the added entries would silently be all zero, so a new type needs
    // its rule written here.
    const Sending expected[kIoTypeCount] = {digital, periodic, digital, digital, digital,  digital, analog,   analog,
                                            periodic, periodic, periodic, periodic, periodic, system,  periodic, periodic};
    for (int type = 0; type < kIoTypeCount; ++type) {
        // A new tag for each type, so that a field which ApplyTypeDefaults failed to set can't
        // pass with a value left by the type before.
        CTagSetting tag;
        tag.ApplyTypeDefaults(type);
        EXPECT_EQ(SendingOf(tag), expected[type]) << "type " << type;
    }
    CTagSetting untouched;
    // None of the rules above uses 9, so an out-of-range type that still wrote defaults would
    // show. Types 16 and -1 have to leave the tag as it was: the constructed 0, 50, 0 and this 9.
    untouched.Interval = 9;
    untouched.ApplyTypeDefaults(16);
    untouched.ApplyTypeDefaults(-1);
    EXPECT_EQ(SendingOf(untouched), (Sending{0, 50, 0, 9}));
}

TEST(TagSettingTest, CopyingTakesTheValuesButNotWhatTheTagRefersTo)
{
    CTagSetting source;
    source.selected = 1;
    source.Desc = QStringLiteral("Boiler");
    source.EnableOnChange = 1;
    source.Percentage = 7;
    source.EnableInterval = 1;
    source.Interval = 60;
    source.IsSerial = 1;
    source.ChannelOrPort = 1;
    source.TypeOrIndex = 4;
    CTagSetting target;
    // Position values that differ from the source's 1 and 4, so that copying them by mistake would
    // be noticed. IsSerial differs as well: 0 here, 1 in the source.
    target.ChannelOrPort = 3;
    target.TypeOrIndex = kIoTypeAI;
    target.CopyFrom(source);
    EXPECT_EQ(target.selected, 1);
    EXPECT_EQ(target.Desc, QStringLiteral("Boiler"));
    EXPECT_EQ(SendingOf(target), (Sending{1, 7, 1, 60}));
    EXPECT_EQ(target.IsSerial, 0);
    EXPECT_EQ(target.ChannelOrPort, 3);
    EXPECT_EQ(target.TypeOrIndex, kIoTypeAI);

    CTagSetting criterion;
    // The narrower copy: the sending values come across, but the description keeps the "Desc" of a
    // newly constructed tag.
    criterion.CopyCriterion(source);
    EXPECT_EQ(criterion.Desc, QStringLiteral("Desc"));
    EXPECT_EQ(SendingOf(criterion), (Sending{1, 7, 1, 60}));

    // Reset clears the description to an empty string, not to the "Desc" of a new tag. It also
    // clears IsSerial, while the channel or port and the type or index stay at 1 and 4.
    source.Reset();
    EXPECT_EQ(source.selected, 0);
    EXPECT_TRUE(source.Desc.isEmpty());
    EXPECT_EQ(SendingOf(source), (Sending{0, 50, 0, 5}));
    EXPECT_EQ(source.IsSerial, 0);
    EXPECT_EQ(source.ChannelOrPort, 1);
    EXPECT_EQ(source.TypeOrIndex, 4);

    CTagSetting longText;
    // SetDesc cuts the text to kDescMax characters. The check proves this only as long as the
    // limit is below 80.
    longText.SetDesc(QString(80, u'x'));
    EXPECT_EQ(longText.Desc.size(), CTagSetting::kDescMax);
}

TEST(ChannelModeLabelTest, EveryTypeWithALabelHasItsIdAndTheRestNone)
{
    // Indexed by type number. The ids don't run on evenly (type 3 has 2025, type 4 has 2059, type
    // 6 has 2026), so a label can't be worked out by adding the type to a base. Types 11 to 15
    // have none. The loop runs to kIoTypeCount and not to the size of this table, so both have to
    // grow together.
    const int expected[] = {2022, 2023, 2024, 2025, 2059, 2060, 2026, 2027, 2028, 2029, 2127, -1, -1, -1, -1, -1};
    for (int type = 0; type < kIoTypeCount; ++type)
        EXPECT_EQ(ChannelModeLabelId(type), expected[type]) << type;
    EXPECT_EQ(ChannelModeLabelId(-1), -1);
    EXPECT_EQ(ChannelModeLabelId(16), -1);
}

TEST(VOPCServerEntryTest, TheAddressIsWrittenFirstOctetFirst)
{
    CVOPCServerEntry server;
    EXPECT_EQ(server.Port, 9900);
    // FormatIp appends to the text it is given, which is why "at " survives here and why the text
    // is cleared before the second call.
    QString text = QStringLiteral("at ");
    server.FormatIp(text);
    EXPECT_EQ(text, QStringLiteral("at 0.0.0.0"));
    // The first octet sits in the highest byte, which gives 0xC0A80102 for 192.168.1.2. The
    // unsigned suffix matters, since 192 shifted by 24 doesn't fit a signed 32-bit int.
    server.IP = (192u << 24) | (168u << 16) | (1u << 8) | 2u;
    text.clear();
    server.FormatIp(text);
    EXPECT_EQ(text, QStringLiteral("192.168.1.2"));
}

// The dual-server mode needs both conditions, a K3100 and a main unit. The other module settings
// start with the same values in all three cases.
TEST_F(VOPCPropertyTest, AK3100MainUnitStartsWithTwoServersAndOthersWithOne)
{
    struct Case {
        const char* name;
        int k3100;
        int expansion;
        int mode;
    };
    const Case cases[] = {
        {"K3100 main unit", 1, 0, kVOPCDualServers},
        {"K3100 expansion module", 1, 1, kVOPCSingleServer},
        {"other main unit", 0, 0, kVOPCSingleServer},
    };
    for (const Case& c : cases) {
        VOPCModel model;
        // Gives the keys M10, M11 and M00, one model for each case.
        model.key = QStringLiteral("M%1%2").arg(c.k3100).arg(c.expansion);
        model.k3100 = c.k3100;
        model.expansion = c.expansion;
        AddVOPCModel(model);
        // The slot is built directly instead of through MakeConfig, so an expansion module can be
        // tested without a main unit in front of it.
        CDeviceConfigSlot slot(nullptr, c.expansion, model.key, c.expansion);
        auto* vopc = dynamic_cast<CDeviceVOPCProperty*>(slot.GetPropertyByType(kPropVOPC));
        ASSERT_NE(vopc, nullptr) << c.name;
        const CVOPCModuleSetting& module = *vopc->GetModuleSetting();
        EXPECT_EQ(module.OPMode, c.mode) << c.name;
        EXPECT_EQ(module.ModuleEnable, 0);
        EXPECT_EQ(module.Heartbeat, 30);
        EXPECT_EQ(module.FailOverRetryTimes, 3);
        EXPECT_EQ(module.FailOverRetryInterval, 3);
    }
}

TEST_F(VOPCPropertyTest, ServersAndTagsAreBuiltFromTheModelFile)
{
    VOPCModel model;
    model.key = QStringLiteral("N1");
    model.servers = 3;
    model.ports = 2;
    model.serialTags = 4;
    CDeviceConfig* config = MakeConfig(model);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    ASSERT_NE(vopc, nullptr);
    ASSERT_EQ(vopc->GetServerCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(vopc->GetServer(i)->IP, 0u);
        EXPECT_EQ(vopc->GetServer(i)->Port, 9900);
    }
    EXPECT_EQ(vopc->GetServer(3), nullptr);
    // This count is per port: 4, although the two ports have 8 serial tags between them.
    EXPECT_EQ(vopc->GetSerialTagCount(), 4);

    CDeviceIOProperty* io = IOOf(config, 0);
    // The tag list holds one tag per channel in channel order, followed by the serial tags port by
    // port. The index arithmetic in both loops below depends on that order.
    ASSERT_EQ(vopc->GetTagCount(), io->GetChannelCount() + 8);
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        const CTagSetting& tag = *vopc->GetTag(i);
        const CIOChannelSetting& channel = *io->GetChannel(i);
        // The expected values come from ApplyTypeDefaults itself, whose rules TagSettingTest
        // checks against fixed numbers. What is tested here is that each tag got the rule of its
        // own channel's type.
        CTagSetting expected;
        expected.ApplyTypeDefaults(channel.GetType());
        EXPECT_EQ(tag.IsSerial, 0);
        EXPECT_EQ(tag.ChannelOrPort, static_cast<int>(i));
        EXPECT_EQ(tag.TypeOrIndex, channel.GetType());
        EXPECT_EQ(SendingOf(tag), SendingOf(expected)) << "channel " << i;
        EXPECT_EQ(tag.selected, 0);
        EXPECT_EQ(tag.Desc, QStringLiteral("Desc"));
    }
    // With 4 tags per port, n = 5 is port 1, index 1. For a serial tag, ChannelOrPort holds the
    // port and TypeOrIndex the index on that port.
    for (int n = 0; n < 8; ++n) {
        const CTagSetting& tag = *vopc->GetTag(io->GetChannelCount() + n);
        EXPECT_EQ(tag.IsSerial, 1);
        EXPECT_EQ(tag.ChannelOrPort, n / 4);
        EXPECT_EQ(tag.TypeOrIndex, n % 4);
        // Serial tags have no channel type and start with a rule of their own: interval sending
        // on, 50 percent.
        EXPECT_EQ(SendingOf(tag), (Sending{0, 50, 1, 5}));
        // Compares addresses: the lookup has to return the record in the list, so that a change
        // made through it reaches the stored tag.
        EXPECT_EQ(vopc->FindSerialTag(n / 4, n % 4), &tag);
    }
    // The ports are 0 and 1, so port 2 finds nothing. A tag index equal to the count gives null in
    // the same way.
    EXPECT_EQ(vopc->FindSerialTag(2, 0), nullptr);
    EXPECT_EQ(vopc->GetTag(vopc->GetTagCount()), nullptr);
    EXPECT_EQ(vopc->SetUploadOption(1), 1);
    EXPECT_EQ(vopc->GetUploadOption(), 1);
    vopc->GetScheduleList()->push_back(7);
    ASSERT_NE(vopc->GetSchedule(0), nullptr);
    EXPECT_EQ(*vopc->GetSchedule(0), 7);
    EXPECT_EQ(vopc->GetSchedule(1), nullptr);
}

TEST_F(VOPCPropertyTest, AModelWithoutTheKeysHasNoServersAndNoSerialTags)
{
    VOPCModel model;
    model.key = QStringLiteral("BARE");
    model.servers = -1; // no [VOPC] section
    CDeviceConfig* config = MakeConfig(model);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    EXPECT_EQ(vopc->GetServerCount(), 0u);
    EXPECT_EQ(vopc->GetTagCount(), IOOf(config, 0)->GetChannelCount());
    EXPECT_EQ(vopc->GetServer(0), nullptr);
}

TEST_F(VOPCPropertyTest, TheDeviceTextNumberingRunsOnIntoTheSharedKinds)
{
    VOPCModel model;
    model.key = QStringLiteral("MAP");
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    // The fixture has DI 0-1, DO 0-1, Relay 0-1, DIO 0-3.
    struct Case {
        int kind;
        int index;
        int foundKind;
        int foundIndex;
    };
    // An index past the end of its own kind carries on into the next one. DI goes on to DIO, so DI
    // 5 less the 2 DI channels is DIO 3. DO goes through Relay first, so DO 7 less 2 DO and 2
    // Relay channels is DIO 3.
    const Case cases[] = {
        {kIoKindDI, 1, kIoKindDI, 1},    {kIoKindDI, 2, kIoKindDIO, 0}, {kIoKindDI, 5, kIoKindDIO, 3},
        {kIoKindDO, 1, kIoKindDO, 1},    {kIoKindDO, 2, kIoKindRelay, 0}, {kIoKindDO, 3, kIoKindRelay, 1},
        {kIoKindDO, 4, kIoKindDIO, 0},   {kIoKindDO, 7, kIoKindDIO, 3}, {kIoKindAI, 1, kIoKindAI, 1},
        {kIoKindTC, 0, kIoKindTC, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vopc->FindTagByKindIndex(c.kind, c.index), TagOf(*vopc, c.foundKind, c.foundIndex))
            << c.kind << "/" << c.index;
    // The first index past each run: 2 + 4 = 6 for DI and 2 + 2 + 4 = 8 for DO. AI doesn't run on
    // into another kind, so its index 2 already finds nothing, and a negative index gives null.
    EXPECT_EQ(vopc->FindTagByKindIndex(kIoKindDI, 6), nullptr);
    EXPECT_EQ(vopc->FindTagByKindIndex(kIoKindDO, 8), nullptr);
    EXPECT_EQ(vopc->FindTagByKindIndex(kIoKindAI, 2), nullptr);
    EXPECT_EQ(vopc->FindTagByKindIndex(kIoKindAO, -1), nullptr);
}

// ---- Dependencies ----------------------------------------------------------------------------

TEST_F(VOPCPropertyTest, ASelectedTagOfAChannelChangingTypeIsReportedThenUnselected)
{
    VOPCModel model;
    model.key = QStringLiteral("DEP");
    CDeviceConfig* config = MakeConfig(model);
    Name(config, QStringLiteral("Plant-7"));
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    const CIOChannelSetting* dio = IOOf(config, 0)->FindChannel(kIoKindDIO, 2);
    CTagSetting* tag = TagOf(*vopc, kIoKindDIO, 2);
    tag->selected = 1;
    // A value that no type default uses, so it shows whether the defaults have been applied.
    tag->Interval = 33;

    QStringList messages;
    // The first argument selects the pass. With 1 the call only reports, and the tag has to keep
    // its selection, type and interval, since the change may still be called off.
    vopc->OnChannelTypeChanged(1, nullptr, 0, dio->GetFlatIndex(), kIoTypeDO, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral("[VantroOPC] The active tag is selected!")});
    EXPECT_EQ(tag->selected, 1);
    EXPECT_EQ(tag->TypeOrIndex, kIoTypeDI);
    EXPECT_EQ(tag->Interval, 33);

    messages.clear();
    // With 0 the change is carried out. The message names the tag by the label of its new type and
    // a two-digit index, DO-02, although it was a DI until now. The new type's defaults then
    // replace the interval of 33.
    vopc->OnChannelTypeChanged(0, nullptr, 0, dio->GetFlatIndex(), kIoTypeDO, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "[VantroOPC] The active tag DO-02 of the device configuration (Plant-7) is unselected!")});
    EXPECT_EQ(tag->selected, 0);
    EXPECT_EQ(tag->TypeOrIndex, kIoTypeDO);
    EXPECT_EQ(SendingOf(*tag), (Sending{1, 0, 0, 5}));

    // The same type again is no change.
    messages.clear();
    // Selected again so that a change detected by mistake would be reported. The selection is also
    // needed by the system-type call further down, which reports nothing for an unselected tag.
    tag->selected = 1;
    vopc->OnChannelTypeChanged(0, nullptr, 0, dio->GetFlatIndex(), kIoTypeDO, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(tag->selected, 1);
    // A type without a label still names the channel by its index.
    vopc->OnChannelTypeChanged(0, nullptr, 0, dio->GetFlatIndex(), kIoTypeSystem, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "[VantroOPC] The active tag -02 of the device configuration (Plant-7) is unselected!")});
}

TEST_F(VOPCPropertyTest, AnUnselectedTagTakesTheNewTypeEvenInTheCheckPass)
{
    VOPCModel model;
    model.key = QStringLiteral("DEP");
    CDeviceConfig* config = MakeConfig(model);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    const CIOChannelSetting* di = IOOf(config, 0)->FindChannel(kIoKindDI, 0);
    CTagSetting* tag = TagOf(*vopc, kIoKindDI, 0);
    QStringList messages;
    // An unselected tag has nothing to warn about, so the type and its defaults are taken at once,
    // even with the check flag set. A caller can't count on the check pass leaving every tag
    // untouched.
    vopc->OnChannelTypeChanged(1, nullptr, 0, di->GetFlatIndex(), kIoTypeCounter, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(tag->TypeOrIndex, kIoTypeCounter);
    EXPECT_EQ(SendingOf(*tag), (Sending{0, 0, 1, 5}));
    // Another slot's channel of the same index is not this slot's.
    tag->selected = 1;
    vopc->OnChannelTypeChanged(0, nullptr, 1, di->GetFlatIndex(), kIoTypeDI, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(tag->TypeOrIndex, kIoTypeCounter);
}

TEST_F(VOPCPropertyTest, ChannelsOfFixedKindsTouchNoTag)
{
    VOPCModel model;
    model.key = QStringLiteral("DEP");
    CDeviceConfig* config = MakeConfig(model);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    const int kinds[] = {kIoKindAI, kIoKindAO, kIoKindRTD, kIoKindTC, kIoKindVC, kIoKindIR, kIoKindFIR};
    for (int kind : kinds) {
        const CIOChannelSetting* channel = IOOf(config, 0)->FindChannel(kind, 0);
        ASSERT_NE(channel, nullptr) << kind;
        CTagSetting* tag = TagOf(*vopc, kind, 0);
        // The tag is selected and the call asks for type DI, so a kind that did follow the change
        // would give itself away by a message, a lost selection or new sending values.
        tag->selected = 1;
        const Sending before = SendingOf(*tag);
        // Both passes can run on the same tag because neither may change it.
        for (int checkOnly : {1, 0}) {
            QStringList messages;
            vopc->OnChannelTypeChanged(checkOnly, nullptr, 0, channel->GetFlatIndex(), kIoTypeDI, messages);
            EXPECT_TRUE(messages.isEmpty()) << kind;
        }
        EXPECT_EQ(tag->selected, 1) << kind;
        EXPECT_EQ(tag->TypeOrIndex, channel->GetType()) << kind;
        EXPECT_EQ(SendingOf(*tag), before) << kind;
    }
}

TEST_F(VOPCPropertyTest, ASelectedSerialTagThatIsRemovedIsReportedThenUnselected)
{
    CDeviceConfig* config = MakeSerialConfig(6);
    Name(config, QStringLiteral("Line A"));
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    QStringList messages;
    // The tag isn't selected yet, so there is nothing to report.
    vopc->OnSerialTagRemoved(1, 1, 3, messages);
    EXPECT_TRUE(messages.isEmpty());

    vopc->FindSerialTag(1, 3)->selected = 1;
    vopc->OnSerialTagRemoved(1, 1, 3, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral("[VantroOPC] This serial tag is selected.")});
    EXPECT_EQ(vopc->FindSerialTag(1, 3)->selected, 1);
    messages.clear();
    // Only the selection is dropped. The record stays in the list, and FindSerialTag still finds
    // it afterwards. The message gives port and index zero-based, as they were passed.
    vopc->OnSerialTagRemoved(0, 1, 3, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "[VantroOPC] The active tag Port 1-3 of the device configuration (Line A) is unselected!")});
    EXPECT_EQ(vopc->FindSerialTag(1, 3)->selected, 0);
}

TEST_F(VOPCPropertyTest, ShiftingSerialTagsMovesTheirValuesAndKeepsThePositions)
{
    CDeviceConfig* config = MakeSerialConfig(8);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    for (int i = 0; i < 8; ++i) {
        CTagSetting* tag = vopc->FindSerialTag(0, i);
        // Every tag gets values that tell where they came from: tag 3 is selected, with "T3", 13
        // and 103. Port 1 gets texts of its own, to show that a shift on port 0 leaves it alone.
        tag->selected = i % 2;
        tag->Desc = QStringLiteral("T%1").arg(i);
        tag->Percentage = 10 + i;
        tag->Interval = 100 + i;
        vopc->FindSerialTag(1, i)->Desc = QStringLiteral("other %1").arg(i);
    }
    auto descs = [&](int port) {
        QStringList out;
        for (int i = 0; i < 8; ++i)
            out.append(vopc->FindSerialTag(port, i)->Desc);
        return out;
    };
    const QStringList otherPort = descs(1);

    // Two tags inserted at index 3: values 3-5 move to 5-7, tags 3 and 4 are reset.
    vopc->ShiftSerialTags(0, 3, 2);
    EXPECT_EQ(descs(0), (QStringList{"T0", "T1", "T2", "Desc", "Desc", "T3", "T4", "T5"}));
    const CTagSetting* reset = vopc->FindSerialTag(0, 3);
    EXPECT_EQ(reset->selected, 0);
    EXPECT_EQ(SendingOf(*reset), (Sending{0, 50, 0, 5}));
    // Tag 5 now carries all the values of the old tag 3, its selection included: 10 + 3 = 13, and
    // 3 is odd.
    EXPECT_EQ(vopc->FindSerialTag(0, 5)->Percentage, 13);
    EXPECT_EQ(vopc->FindSerialTag(0, 5)->selected, 1);
    // ChannelOrPort and TypeOrIndex say which serial tag a record stands for, so they must not
    // move along with the values.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(vopc->FindSerialTag(0, i)->ChannelOrPort, 0);
        EXPECT_EQ(vopc->FindSerialTag(0, i)->TypeOrIndex, i);
    }
    EXPECT_EQ(descs(1), otherPort);

    // Removing them again (the run ends at 5) moves the values back.
    vopc->ShiftSerialTags(0, 5, -2);
    EXPECT_EQ(descs(0), (QStringList{"T0", "T1", "T2", "T3", "T4", "T5", "Desc", "Desc"}));
    EXPECT_EQ(vopc->FindSerialTag(0, 3)->Interval, 103);
    EXPECT_EQ(descs(1), otherPort);

    vopc->ShiftSerialTags(0, 0, 0);
    EXPECT_EQ(descs(0), (QStringList{"T0", "T1", "T2", "T3", "T4", "T5", "Desc", "Desc"}));
    // Shifts past the end skip the missing tags.
    vopc->ShiftSerialTags(0, 7, 5);
    vopc->ShiftSerialTags(0, 0, -20);
    EXPECT_EQ(vopc->GetTagCount(), IOOf(config, 0)->GetChannelCount() + 16);
}

// A unit on which a deleted schedule does matter to the tag push: a Z3100 model with module and
// upload both enabled, and two schedules in the upload list. The tests switch off one condition at
// a time or delete a schedule.
class VOPCScheduleTest : public VOPCPropertyTest {
protected:
    void SetUp() override
    {
        VOPCModel model;
        model.key = QStringLiteral("Z31");
        model.z3100 = 1;
        model.tf = 1;
        m_config = MakeConfig(model);
        m_vopc = VOPCOf(m_config, 0);
        auto* rules = dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests never run
        // with half of this state.
        ASSERT_NE(rules, nullptr);
        // The rules property holds the schedules with their names, while the upload list further
        // down holds only the ids. Both need the same ids for a deletion message to find its name.
        for (auto [id, name] : {std::pair{100, "Weekdays"}, std::pair{101, "Holidays"}}) {
            auto item = std::make_unique<TFScheduleItem>();
            item->index = id;
            item->name = QString::fromLatin1(name);
            rules->GetScheduleList()->list.push_back(std::move(item));
        }
        m_vopc->GetModuleSetting()->ModuleEnable = 1;
        m_vopc->SetUploadOption(1);
        *m_vopc->GetScheduleList() = {100, 101};
    }
    CDeviceConfig* m_config = nullptr;
    CDeviceVOPCProperty* m_vopc = nullptr;
};

TEST_F(VOPCScheduleTest, ADeletedUploadScheduleIsListedThenDropped)
{
    QStringList messages;
    // The check pass writes the heading and a line for this service, and leaves the upload list as
    // it is.
    m_vopc->OnScheduleDeleted(1, 101, messages);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("This schedule is selected by below service(s)."),
                                     QStringLiteral("\u2022    VOPC")}));
    EXPECT_EQ(*m_vopc->GetScheduleList(), (std::vector<int32_t>{100, 101}));

    // Another service listed first: only the service line is added.
    messages = QStringList{QStringLiteral("This schedule is selected by below service(s)."), QStringLiteral("x")};
    m_vopc->OnScheduleDeleted(1, 101, messages);
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.last(), QStringLiteral("\u2022    VOPC"));

    messages.clear();
    // The name in the message can only come from the rules property, as the upload list has just
    // the id 101. The schedule must therefore still be in the rules' list when this is called.
    m_vopc->OnScheduleDeleted(0, 101, messages);
    EXPECT_EQ(messages, QStringList{QStringLiteral("[VantroOPC]: Holidays - The schedule is deleted!")});
    EXPECT_EQ(*m_vopc->GetScheduleList(), std::vector<int32_t>{100});

    messages.clear();
    // Schedule 55 isn't in the upload list, so its deletion doesn't concern this service.
    m_vopc->OnScheduleDeleted(1, 55, messages);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(VOPCScheduleTest, TheScheduleListMattersOnlyWhenTheUploadIsOn)
{
    struct Case {
        const char* name;
        int enable;
        int upload;
    };
    // Each case turns off one of the two switches and leaves the other on, so either one alone has
    // to be enough to silence both passes.
    for (const Case& c : {Case{"push off", 0, 1}, Case{"upload off", 1, 0}}) {
        m_vopc->GetModuleSetting()->ModuleEnable = c.enable;
        m_vopc->SetUploadOption(c.upload);
        for (int checkOnly : {1, 0}) {
            QStringList messages;
            m_vopc->OnScheduleDeleted(checkOnly, 100, messages);
            EXPECT_TRUE(messages.isEmpty()) << c.name;
        }
        // The id of the deleted schedule stays in the list here: with the upload off, the list
        // isn't tidied up either.
        EXPECT_EQ(m_vopc->GetScheduleList()->size(), 2u) << c.name;
    }
}

TEST_F(VOPCPropertyTest, OutsideTheZ3100SeriesSchedulesAreNotLookedAt)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    // Both switches are on and the id is in the list, as in VOPCScheduleTest, so it is the model
    // and not a switch that keeps the call from reporting or removing anything.
    vopc->GetModuleSetting()->ModuleEnable = 1;
    vopc->SetUploadOption(1);
    vopc->GetScheduleList()->push_back(100);
    QStringList messages;
    vopc->OnScheduleDeleted(0, 100, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(vopc->GetScheduleList()->size(), 1u);
}

} // namespace
