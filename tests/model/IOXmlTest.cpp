// The channels' "IoSetting" element: its kind elements, the attributes of every kind and type in
// the devices' order, and a save and load that restores what the element carries.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "IOTestSupport.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "XmlChildren.h"

#include <tinyxml2.h>

#include <gtest/gtest.h>

namespace {

// Saves the I/O property of a main unit to bytes, examines those bytes with tinyxml2 and loads
// them into the property of a second configuration to see what arrives. The fixture registers the
// two models and builds a unit with one expansion module. Its helpers then take a property to
// bytes and back, or open the bytes as a tree. Several tests edit the bytes or the tree between
// save and load, to stand for files that are older, damaged or written by hand. Elements point
// into the tinyxml2 document they were read from, so that document has to stay alive as long as
// they are used.
QStringList AttributeNames(const tinyxml2::XMLElement* e)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a; a = a->Next())
        out.append(QString::fromUtf8(a->Name()));
    return out;
}

// Keeps a missing attribute apart from an empty one: missing gives "<absent>", while present but
// empty gives an empty string, which compares equal to QString(). Many checks below depend on that
// difference, because the writer emits empty placeholders.
QString Attr(const tinyxml2::XMLElement* e, const char* name)
{
    const char* value = e->Attribute(name);
    return value ? QString::fromUtf8(value) : QStringLiteral("<absent>");
}

// Adds to IOTest the models and the XML steps that the tests share. The tests run against m_group,
// so the two configurations of a round trip live side by side in one group.
class IOXmlTest : public IOTest {
protected:
    IOXmlTest()
    {
        // Both models are registered here because MakeConfig asks for them by name. EVERY is the
        // main unit with all the kinds. XMOD is the module, with two plain channels followed by
        // one internal register, which puts that register at flat index 2.
        AddIOModel(QStringLiteral("EVERY"), EveryKindIOSection());
        AddIOModel(QStringLiteral("XMOD"), QStringLiteral("\n[IOSetting]\nChannelCount=2\nChannel1=0\nChannel2=0\nIRCount=1\n"),
                   0, 1);
    }
    CDeviceConfig* MakeConfig()
    {
        CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("EVERY"));
        // The module goes into slot 1, so a virtual channel of the main unit can have a source
        // outside its own slot.
        config->AddDeviceConfigSlot(QStringLiteral("XMOD"), 1, false, 1);
        return config;
    }
    // The slot's "IoSetting" printed by the XML layer.
    QByteArray Save(CDeviceIOProperty& io) { return SavePropertyXml(io, QStringLiteral("Slot_0")); }
    void Load(CDeviceIOProperty& io, const QByteArray& bytes) { LoadPropertyXml(io, bytes); }
    const tinyxml2::XMLElement* IoSetting(tinyxml2::XMLDocument& doc, const QByteArray& bytes)
    {
        // EXPECT is used here because the ASSERT macros return without a value and so do not
        // compile in a function that returns a pointer. The byte count is passed along, so parsing
        // does not depend on a terminator.
        EXPECT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
        return doc.RootElement()->FirstChildElement("IoSetting");
    }
};

TEST_F(IOXmlTest, FourteenKindElementsWithTheirCounts)
{
    CDeviceConfig* config = MakeConfig();
    tinyxml2::XMLDocument doc;
    // Saved without PopulateEveryKind, so the counts come from the model alone.
    const tinyxml2::XMLElement* io = IoSetting(doc, Save(*IOOf(config, 0)));
    ASSERT_NE(io, nullptr);
    QStringList kinds;
    for (const tinyxml2::XMLElement* e = io->FirstChildElement(); e; e = e->NextSiblingElement())
        kinds.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(e->Name()), Attr(e, "Count")));
    // The list comparison fixes the order of the kinds as well as their counts. Together they make
    // 33 channels.
    EXPECT_EQ(kinds, (QStringList{"DI=2", "DO=2", "Relay=2", "DIO=4", "AI=2", "AO=2", "RTD=2", "TC=2", "VC=3", "IR=3",
                                  "FIR=2", "SYS=3", "BIR=2", "DWIR=2"}));
    const tinyxml2::XMLElement* sys = io->FirstChildElement("SYS");
    QStringList sets;
    for (const tinyxml2::XMLElement* e = sys->FirstChildElement(); e; e = e->NextSiblingElement())
        sets.append(QString::fromUtf8(e->Name()));
    // The system registers are named by their own index, which has gaps: three elements stand for
    // indexes 0, 3 and 5. A reader that numbered them 0 to 2 would miss the last two.
    EXPECT_EQ(sets, (QStringList{"Set_00", "Set_03", "Set_05"}));
}

TEST_F(IOXmlTest, AttributesOfEveryKindAndTypeInTheDevicesOrder)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    // Gives the channels the types and values that the rows below expect, for example DI 1 as a
    // counter and DO 1 as a pulse output.
    PopulateEveryKind(*io);
    // Set after the populate call, so that the plain input has a filter value to show among its
    // otherwise empty counter attributes.
    io->FindChannel(kIoKindDI, 0)->Input().filter = 3;
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* root = IoSetting(doc, Save(*io));
    ASSERT_NE(root, nullptr);

    // What a channel writes when it is not a counter. It differs from the real counter block in
    // more than its values: it has CntSafeModeStatus, lacks CntPowerOnValue and puts
    // CntPowerFailEnable last. The two lists therefore can't be merged into one.
    const QString counterPlaceholders = QStringLiteral(
        "CntInitValue CntSafeModeStatus CntPowerOnStatus CntTrigger DiFilter CntScalingEnable CntScalingSlope "
        "CntScalingOffset CntScalingIntervalSec CntPowerFailEnable");
    const QString counterBlock = QStringLiteral(
        "CntInitValue CntPowerOnStatus CntPowerFailEnable CntPowerOnValue CntTrigger DiFilter CntScalingEnable "
        "CntScalingSlope CntScalingOffset CntScalingIntervalSec");
    const QString doBlock =
        QStringLiteral("PulseHighWidth PulseLowWidth DoSafeModeStatus DoPowerOnStatus DoPulsePowerOnSeqDelaySec");
    // A pulse output writes the plain output's status attributes as well, after its own, and the
    // checks further down show DoSafeModeStatus empty there.
    const QString pulseBlock = QStringLiteral(
        "PulseOutputCount PulseHighWidth PulseLowWidth PulsePowerOnStatus DoPulsePowerOnSeqDelaySec "
        "PulseSafeModeStatus DoSafeModeStatus DoPowerOnStatus");
    // Used by DIO channels working as inputs. Compared with the plain output block it has
    // PulseOutputCount in front.
    const QString doPlaceholders = QStringLiteral(
        "PulseOutputCount PulseHighWidth PulseLowWidth DoSafeModeStatus DoPowerOnStatus DoPulsePowerOnSeqDelaySec");
    struct Row {
        const char* kind;
        const char* set;
        QString names;
    };
    // One row for each layout. A DIO channel writes the block of its active side first and the
    // placeholders of the other side after it: Set_00 and Set_01 are inputs, Set_02 and Set_03
    // outputs. Note also which kinds carry ChannelNumber: DI, DIO, AI, VC and the registers do,
    // while DO, Relay, AO, RTD and TC do not.
    const Row rows[] = {
        {"DI", "Set_00", "ChannelNumber ChannelAlias " + counterPlaceholders + " DiMode"},
        {"DI", "Set_01", "ChannelNumber ChannelAlias " + counterBlock + " DiMode"},
        {"DO", "Set_00", "ChannelAlias " + doBlock + " DoMode"},
        {"DO", "Set_01", "ChannelAlias " + pulseBlock + " DoMode"},
        {"Relay", "Set_00", "ChannelAlias " + doBlock + " DoMode"},
        {"Relay", "Set_01", "ChannelAlias " + pulseBlock + " DoMode"},
        {"DIO", "Set_00", "ChannelNumber ChannelAlias " + counterPlaceholders + " " + doPlaceholders + " DiMode DoMode DioDirection"},
        {"DIO", "Set_01", "ChannelNumber ChannelAlias " + counterBlock + " " + doPlaceholders + " DiMode DoMode DioDirection"},
        {"DIO", "Set_02", "ChannelNumber ChannelAlias " + doBlock + " " + counterPlaceholders + " DiMode DoMode DioDirection"},
        {"DIO", "Set_03", "ChannelNumber ChannelAlias " + pulseBlock + " " + counterPlaceholders + " DiMode DoMode DioDirection"},
        {"AI", "Set_00", "ChannelNumber ChannelAlias ChannelEnable AiRange BurnoutValue ScaleSlopeM ScaleSlopeD ScaleAliasUnit"},
        {"AO", "Set_01", "ChannelAlias ChannelEnable AORange ScaleSlopeM ScaleSlopeD ScaleAliasUnit PowerOnValue SafeModeValue"},
        {"RTD", "Set_00", "ChannelAlias ChannelEnable SensorType Unit ScaleSlope ScaleOffset"},
        {"TC", "Set_01", "ChannelAlias ChannelEnable SensorType Unit ScaleSlope ScaleOffset"},
        {"VC", "Set_02", "ChannelNumber ChannelAlias ChannelEnable VcSrcSlot VcSrcType VcSrcChannel VcScalingInterval VcTimeInterval VcOperation"},
        {"IR", "Set_01", "ChannelNumber InitialValue ChannelAlias"},
        {"FIR", "Set_01", "ChannelNumber InitialValue ChannelAlias"},
        {"SYS", "Set_03", "ChannelNumber InitialValue ChannelAlias"},
        {"BIR", "Set_00", "ChannelNumber InitialValue ChannelAlias"},
        {"DWIR", "Set_01", "ChannelNumber InitialValue ChannelAlias"},
    };
    for (const Row& row : rows) {
        const tinyxml2::XMLElement* e = root->FirstChildElement(row.kind)->FirstChildElement(row.set);
        ASSERT_NE(e, nullptr) << row.kind << row.set;
        // Comparing the joined names catches a swapped pair as well as a missing or additional
        // attribute.
        EXPECT_EQ(AttributeNames(e).join(u' '), row.names) << row.kind << " " << row.set;
    }
    const tinyxml2::XMLElement* di0 = root->FirstChildElement("DI")->FirstChildElement("Set_00");
    EXPECT_EQ(Attr(di0, "DiFilter"), QStringLiteral("3"));
    // Equal to an empty string means the attribute is there without a value. Had it been left out,
    // Attr would give "<absent>" and this would fail.
    EXPECT_EQ(Attr(di0, "CntInitValue"), QString());
    EXPECT_EQ(Attr(di0, "DiMode"), QStringLiteral("0"));
    const tinyxml2::XMLElement* counter = root->FirstChildElement("DI")->FirstChildElement("Set_01");
    EXPECT_EQ(Attr(counter, "CntTrigger"), QStringLiteral("2"));
    // The value lies above 2147483647, so it shows that the count is written unsigned. Through a
    // signed 32-bit integer it would come out as -294967295.
    EXPECT_EQ(Attr(counter, "CntInitValue"), QStringLiteral("4000000001"));
    const tinyxml2::XMLElement* pulse = root->FirstChildElement("DO")->FirstChildElement("Set_01");
    // For a pulse output the safe mode status belongs in the pulse attribute, and the plain
    // output's attribute stays empty.
    EXPECT_EQ(Attr(pulse, "PulseSafeModeStatus"), QStringLiteral("0"));
    EXPECT_EQ(Attr(pulse, "DoSafeModeStatus"), QString());
    const tinyxml2::XMLElement* ai = root->FirstChildElement("AI");
    EXPECT_EQ(Attr(ai->FirstChildElement("Set_00"), "BurnoutValue"), QStringLiteral("0")); // range 5
    // Analog values are written with six decimals, while the float register below is written with
    // three. Changing either format changes the saved bytes.
    EXPECT_EQ(Attr(ai->FirstChildElement("Set_01"), "BurnoutValue"), QStringLiteral("3.500000"));
    EXPECT_EQ(Attr(ai->FirstChildElement("Set_01"), "ScaleSlopeM"), QStringLiteral("2.500000"));
    EXPECT_EQ(Attr(root->FirstChildElement("FIR")->FirstChildElement("Set_00"), "InitialValue"), QStringLiteral("30.250"));
    const tinyxml2::XMLElement* vc = root->FirstChildElement("VC")->FirstChildElement("Set_00");
    // The source type and the source channel are empty together here, while the operation is still
    // written.
    EXPECT_EQ(Attr(vc, "VcSrcType"), QString());
    EXPECT_EQ(Attr(vc, "VcSrcChannel"), QString());
    EXPECT_EQ(Attr(vc, "VcOperation"), QStringLiteral("2"));
}

TEST_F(IOXmlTest, VirtualChannelSourcesAreWrittenAsStoreAddressesAndMappedBack)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    // In memory a virtual channel names its source by the flat index within the slot. The file
    // holds a store type and an address within that store instead, so saving and loading have to
    // convert in opposite directions.
    const int fir1 = io->FindChannel(kIoKindFIR, 1)->GetFlatIndex();
    const int counter = io->FindChannel(kIoKindDIO, 1)->GetFlatIndex();
    io->FindChannel(kIoKindVC, 0)->Virtual().sourceChannel = fir1;
    io->FindChannel(kIoKindVC, 1)->Virtual().sourceChannel = counter;
    // The source channel is 2 because the module's two plain channels come before its register.
    io->FindChannel(kIoKindVC, 2)->Virtual() = IOVirtualSettings{1, 1, 2, 5, 9}; // module IR 0
    // The interval is set on the source, not on the virtual channel. The writer takes
    // VcScalingInterval from the counter it points at, so this has to precede the save.
    io->FindChannel(kIoKindDIO, 1)->Input().scalingInterval = 45;
    const QByteArray bytes = Save(*io);
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* vcs = IoSetting(doc, bytes)->FirstChildElement("VC");
    const tinyxml2::XMLElement* vc0 = vcs->FirstChildElement("Set_00");
    EXPECT_EQ(Attr(vc0, "VcSrcType"), QStringLiteral("8"));
    EXPECT_EQ(Attr(vc0, "VcSrcChannel"), QStringLiteral("4")); // 3 IR, then FIR 1
    // A register source has no scaling interval to pass on, so the attribute stays empty.
    EXPECT_EQ(Attr(vc0, "VcScalingInterval"), QString());
    const tinyxml2::XMLElement* vc1 = vcs->FirstChildElement("Set_01");
    // The counter input is in store 2 at address 1, its index among the DIO channels, whatever its
    // flat index is.
    EXPECT_EQ(Attr(vc1, "VcSrcType"), QStringLiteral("2"));
    EXPECT_EQ(Attr(vc1, "VcSrcChannel"), QStringLiteral("1"));
    EXPECT_EQ(Attr(vc1, "VcScalingInterval"), QStringLiteral("45"));
    const tinyxml2::XMLElement* vc2 = vcs->FirstChildElement("Set_02");
    // Internal registers have store type 8 in the module too, and addresses count from the first
    // register: flat index 2 becomes address 0.
    EXPECT_EQ(Attr(vc2, "VcSrcType"), QStringLiteral("8"));
    EXPECT_EQ(Attr(vc2, "VcSrcChannel"), QStringLiteral("0"));

    // A fresh configuration of the same model has the same flat indexes, so the values of the
    // first one can be compared directly, and nothing left from before the save can make the
    // checks pass.
    CDeviceConfig* other = MakeConfig();
    CDeviceIOProperty* loaded = IOOf(other, 0);
    Load(*loaded, bytes);
    EXPECT_EQ(loaded->FindChannel(kIoKindVC, 0)->Virtual().sourceChannel, fir1);
    EXPECT_EQ(loaded->FindChannel(kIoKindVC, 1)->Virtual().sourceChannel, counter);
    // Address 0 of the register store in slot 1 turns back into flat index 2.
    EXPECT_EQ(loaded->FindChannel(kIoKindVC, 2)->Virtual().sourceChannel, 2);
    EXPECT_EQ(loaded->FindChannel(kIoKindVC, 2)->Virtual().sourceSlot, 1);

    // A source the file names but the configuration lacks becomes "none".
    QByteArray missing = bytes;
    // The configuration has a main unit and a module in slot 1, but nothing in slot 6.
    missing.replace("VcSrcSlot=\"1\"", "VcSrcSlot=\"6\"");
    Load(*loaded, missing);
    // The property still held 2 from the first load. The -1 therefore shows that an unknown source
    // replaces the old one, and also that the text replacement above found its target.
    EXPECT_EQ(loaded->FindChannel(kIoKindVC, 2)->Virtual().sourceChannel, -1);
}

TEST_F(IOXmlTest, SaveThenLoadRestoresEveryKindAndType)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    // Points a virtual channel at an analog input, a source that the address test does not cover.
    io->FindChannel(kIoKindVC, 1)->Virtual().sourceChannel = io->FindChannel(kIoKindAI, 1)->GetFlatIndex();
    const QByteArray bytes = Save(*io);

    CDeviceConfig* other = MakeConfig();
    CDeviceIOProperty* loaded = IOOf(other, 0);
    Load(*loaded, bytes);
    // Has to be an ASSERT: the loop takes channels from both properties by the same index and
    // would run past the end of a shorter one.
    ASSERT_EQ(loaded->GetChannelCount(), io->GetChannelCount());
    // Comparing channel by channel first makes a failure name the index, which the byte comparison
    // after it can't do.
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i)
        EXPECT_EQ(XmlSettingsText(*loaded->GetChannel(i)), XmlSettingsText(*io->GetChannel(i))) << i;
    // Saving the loaded property again also catches differences that show up in the written form
    // alone, such as the order of attributes or the number of decimals.
    EXPECT_EQ(Save(*loaded), bytes);
}

// The file keeps only the sensor code; the unit the tag lists show must follow it on load.
TEST_F(IOXmlTest, SensorUnitTextsFollowTheSensorsLoaded)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    const QByteArray bytes = Save(*io);
    CDeviceIOProperty* loaded = IOOf(MakeConfig(), 0);
    Load(*loaded, bytes);
    // Counts the channels really compared, so the loop can't pass by skipping all of them.
    int sensors = 0;
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        const CIOChannelSetting& channel = *io->GetChannel(i);
        if (channel.GetKind() != kIoKindRTD && channel.GetKind() != kIoKindTC)
            continue;
        ++sensors;
        QString before;
        QString after;
        channel.GetUnitText(before);
        // The loaded property never went through PopulateEveryKind, so its unit text has to come
        // from the sensor code that was read.
        loaded->GetChannel(i)->GetUnitText(after);
        EXPECT_EQ(after, before) << "channel " << i << " sensor " << channel.Sensor().sensorCode;
    }
    // Two RTD and two TC channels.
    EXPECT_EQ(sensors, 4);
}

TEST_F(IOXmlTest, OlderConfigurationsHaveNoPowerOnCount)
{
    CDeviceConfig* config = MakeConfig();
    // (2.0.4 would not do: the version comparison calls an even third number another layout.)
    config->GetSlot(0)->SetConfigVersion(QStringLiteral("2.0.3"));
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    const QByteArray bytes = Save(*io);
    tinyxml2::XMLDocument doc;
    const tinyxml2::XMLElement* counter = IoSetting(doc, bytes)->FirstChildElement("DI")->FirstChildElement("Set_01");
    // The attribute has to be missing altogether. An empty one would also be a change to the older
    // layout, and Attr tells the two apart.
    EXPECT_EQ(Attr(counter, "CntPowerOnValue"), QStringLiteral("<absent>"));

    CDeviceConfig* other = MakeConfig();
    CDeviceIOProperty* loaded = IOOf(other, 0);
    loaded->FindChannel(kIoKindDI, 1)->SetType(kIoTypeCounter);
    // A value that is neither zero nor the one in the file, so the check after the load can tell a
    // field that was filled from one left alone.
    loaded->FindChannel(kIoKindDI, 1)->Input().powerOnCount = 5;
    Load(*loaded, bytes);
    // With no power-on count in the file, the loaded one takes the initial count, 4000000001,
    // instead of keeping the 5.
    EXPECT_EQ(loaded->FindChannel(kIoKindDI, 1)->Input().powerOnCount, 4000000001u);
}

TEST_F(IOXmlTest, AFileWithoutTheOptionalKindsKeepsTheirChannels)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    QByteArray bytes = Save(*io);
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* ioSetting = doc.RootElement()->FirstChildElement("IoSetting");
    for (const char* kind : {"SYS", "BIR", "DWIR"})
        ioSetting->DeleteChild(ioSetting->FirstChildElement(kind));
    // A damaged element: a channel the model lacks, and an AI without its attributes.
    tinyxml2::XMLElement* ai = ioSetting->FirstChildElement("AI");
    // Set_00 is swapped for an element of the same name without attributes. It now stands after
    // Set_01, which makes no difference to a reader that looks channels up by name.
    ai->DeleteChild(ai->FirstChildElement("Set_00"));
    ai->InsertEndChild(doc.NewElement("Set_00"));
    // AI has channels 0 and 1 only, so index 9 belongs to no channel.
    ai->InsertEndChild(doc.NewElement("Set_09"))->ToElement()->SetAttribute("ChannelAlias", "ghost");
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // Copies the text out of the printer's buffer, which lasts no longer than the printer.
    bytes = QByteArray(printer.CStr());

    CDeviceConfig* other = MakeConfig();
    CDeviceIOProperty* loaded = IOOf(other, 0);
    Load(*loaded, bytes);
    // The alias and the two zeros below are what the new configuration started with. A kind
    // missing from the file is left alone, not cleared or reported.
    EXPECT_EQ(loaded->FindChannel(kIoKindSystem, 0)->GetAlias(), QStringLiteral("RSSI"));
    EXPECT_EQ(loaded->FindChannel(kIoKindBIR, 1)->Register().value, 0);
    EXPECT_EQ(loaded->FindChannel(kIoKindDWIR, 1)->Register().unsignedValue, 0u);
    EXPECT_EQ(loaded->FindChannel(kIoKindAI, 0)->GetAlias(), QStringLiteral("AI-00"));
    // The saved AI 0 had range 5. Finding 6 here shows that an element without attributes leaves
    // the channel as the model made it.
    EXPECT_EQ(loaded->FindChannel(kIoKindAI, 0)->Analog().rangeCode, 6);
    // Undamaged kinds in the same file are still loaded, so one bad element does not end the
    // reading.
    EXPECT_EQ(loaded->FindChannel(kIoKindIR, 1)->Register().value, io->FindChannel(kIoKindIR, 1)->Register().value);
    // The element for index 9 has not added a channel.
    EXPECT_EQ(loaded->GetChannelCount(), static_cast<uint32_t>(kEveryKindChannels));

    // No "IoSetting" at all: nothing changes.
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = parser->Create(QStringLiteral("Slot_0"));
    // A missing element counts as success, not as an error. The parser is released after this call
    // because the node passed in belongs to its document.
    EXPECT_EQ(loaded->LoadXML(root), 0);
    CXMLParser_Release(parser);
    EXPECT_EQ(loaded->FindChannel(kIoKindIR, 1)->Register().value, io->FindChannel(kIoKindIR, 1)->Register().value);
}

// A channel reads the first element of its own name wherever it stands among its kind's
// elements; names the writer makes for no index are no channel's.
TEST_F(IOXmlTest, EachChannelReadsTheFirstElementOfItsOwnName)
{
    CDeviceConfig* config = MakeConfig();
    QByteArray bytes = Save(*IOOf(config, 0));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    tinyxml2::XMLElement* ai = doc.RootElement()->FirstChildElement("IoSetting")->FirstChildElement("AI");
    tinyxml2::XMLElement* zero = ai->FirstChildElement("Set_00");
    tinyxml2::XMLElement* one = ai->FirstChildElement("Set_01");
    ASSERT_NE(zero, nullptr);
    ASSERT_NE(one, nullptr);
    // The aliases serve as markers: after the load they tell which element each channel read.
    zero->SetAttribute("ChannelAlias", "zero");
    one->SetAttribute("ChannelAlias", "one");
    // AI 0's element goes last, after a second element of AI 1's name and near names first.
    ai->InsertEndChild(doc.NewElement("Set_01"))->ToElement()->SetAttribute("ChannelAlias", "second one");
    // Inserting a node that is already in the document moves it, so AI 0 still has exactly one
    // element, now the last.
    ai->InsertEndChild(zero);
    // Each name is put in front of the one before, so "SET_00" ends up first and a reader going by
    // position would take it for AI 0. The others would satisfy a looser match: "Set_0" and
    // "Set_000" read as number 0, "Set_1" and "Set_001" as 1, and "Set_01.0" begins with a real
    // name.
    for (const char* near : {"Set_0", "Set_000", "Set_001", "Set_1", "Set_-1", "Set_01.0", "Set_", "SET_00"})
        ai->InsertFirstChild(doc.NewElement(near))->ToElement()->SetAttribute("ChannelAlias", near);
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    bytes = QByteArray(printer.CStr());

    CDeviceIOProperty* loaded = IOOf(MakeConfig(), 0);
    Load(*loaded, bytes);
    EXPECT_EQ(loaded->FindChannel(kIoKindAI, 0)->GetAlias(), QStringLiteral("zero"));
    // Two elements are named Set_01. The earlier one counts, so "second one" must not appear.
    EXPECT_EQ(loaded->FindChannel(kIoKindAI, 1)->GetAlias(), QStringLiteral("one"));
}

TEST_F(IOXmlTest, OverlongTextsAreCutToTheirFields)
{
    CDeviceConfig* config = MakeConfig();
    CDeviceIOProperty* io = IOOf(config, 0);
    QByteArray bytes = Save(*io);
    // Both replacements rely on the defaults of the model, alias "AI-00" and unit "V". Should
    // those change, nothing is replaced and the checks below fail.
    bytes.replace("ChannelAlias=\"AI-00\"", "ChannelAlias=\"" + QByteArray(80, 'a') + "\"");
    bytes.replace("ScaleAliasUnit=\"V\"", "ScaleAliasUnit=\"" + QByteArray(70, 'u') + "\"");
    Load(*io, bytes);
    // Of the 80 characters 59 remain, and of the 70 in the unit text 59 as well. The load shortens
    // a long text and does not reject it.
    EXPECT_EQ(io->FindChannel(kIoKindAI, 0)->GetAlias(), QString(59, u'a'));
    EXPECT_EQ(io->FindChannel(kIoKindAI, 0)->Analog().unitText, QString(59, u'u'));
}

} // namespace
