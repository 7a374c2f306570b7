// The "VOPC" element of the configuration XML: module settings, servers, the selected tags of
// every slot and the Z3100 upload schedules, written and read back.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "VOPCTestSupport.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <tinyxml2.h>

namespace {

class VOPCXmlTest : public VOPCTest {
protected:
    // Each call writes the model file and reloads the profiles, then adds a new unit. Calling it
    // twice with the same model gives two separate units, which the tests use as source and fresh
    // target.
    CDeviceConfig* MakeConfig(VOPCModel model)
    {
        AddVOPCModel(model);
        return m_group.AddDeviceConfig(model.key);
    }
    // The document's element at the path of names below the root, or null.
    static const tinyxml2::XMLElement* At(const tinyxml2::XMLDocument& doc, std::initializer_list<const char*> path)
    {
        const tinyxml2::XMLElement* e = doc.RootElement();
        // Once a name is not found, the null is carried through the remaining names. An empty path
        // gives the root itself.
        for (const char* name : path)
            e = e ? e->FirstChildElement(name) : nullptr;
        return e;
    }
    // The names come in document order, so comparing the list checks the order of the attributes
    // as well as their presence. A null element gives an empty list.
    static QStringList AttrNames(const tinyxml2::XMLElement* e)
    {
        QStringList names;
        for (const tinyxml2::XMLAttribute* a = e ? e->FirstAttribute() : nullptr; a; a = a->Next())
            names.append(QString::fromUtf8(a->Name()));
        return names;
    }
    static QString Attr(const tinyxml2::XMLElement* e, const char* name)
    {
        // A missing element or attribute becomes a marker text, so a check fails with a readable
        // value instead of reading through null, and an absent attribute differs from an empty
        // one.
        const char* value = e ? e->Attribute(name) : nullptr;
        return value ? QString::fromUtf8(value) : QStringLiteral("<none>");
    }
    // The element is placed under the root as it stands, without escaping, so callers must pass
    // well-formed XML.
    static QByteArray Document(const QByteArray& vopcElement)
    {
        return "<ServiceConfiguration>" + vopcElement + "</ServiceConfiguration>";
    }
};

TEST_F(VOPCXmlTest, ModuleSettingsAndServersAreWrittenInTheirOrder)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    // The initialiser below lists enable flag, server mode, heartbeat, retry times and retry
    // interval, in that order.
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    *vopc->GetModuleSetting() = CVOPCModuleSetting{1, kVOPCSingleServer, 45, 4, 6};
    vopc->GetServer(0)->IP = (192u << 24) | (168u << 16) | (1u << 8) | 2u;
    vopc->GetServer(0)->Port = 9901;
    vopc->GetServer(1)->IP = (10u << 24) | 2u;
    vopc->GetServer(1)->Port = 9902;

    tinyxml2::XMLDocument doc;
    const QByteArray bytes = SavePropertyXml(*vopc);
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* element = At(doc, {"VOPC"});
    EXPECT_EQ(AttrNames(element),
              (QStringList{"ModuleEnable", "OPMode", "Heartbeat", "FailOverRetryTimes", "FailOverRetryInterval"}));
    EXPECT_EQ(Attr(element, "ModuleEnable"), QStringLiteral("1"));
    EXPECT_EQ(Attr(element, "OPMode"), QStringLiteral("0"));
    EXPECT_EQ(Attr(element, "Heartbeat"), QStringLiteral("45"));
    // Single-server mode names one server and still writes both records.
    const tinyxml2::XMLElement* group = At(doc, {"VOPC", "OPCServerGroup"});
    // The count follows the mode and not the number of records: single-server mode gives 1
    // although two OPCServer elements follow.
    EXPECT_EQ(Attr(group, "ServerCount"), QStringLiteral("1"));
    const tinyxml2::XMLElement* first = group->FirstChildElement("OPCServer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AttrNames(first), (QStringList{"Port", "IP"}));
    EXPECT_EQ(Attr(first, "IP"), QStringLiteral("192.168.1.2"));
    EXPECT_EQ(Attr(first, "Port"), QStringLiteral("9901"));
    const tinyxml2::XMLElement* second = first->NextSiblingElement("OPCServer");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Attr(second, "IP"), QStringLiteral("10.0.0.2"));
    // The group ends after the second server.
    EXPECT_EQ(second->NextSiblingElement(), nullptr);
    // The raw bytes fix the quoting and the self-closing form, which the parsed document would not
    // show.
    EXPECT_TRUE(bytes.contains("<OPCServer Port=\"9901\" IP=\"192.168.1.2\"/>"));

    vopc->GetModuleSetting()->OPMode = kVOPCFailover;
    // The enable flag is written as 0 or 1, so 7 comes out as 1.
    vopc->GetModuleSetting()->ModuleEnable = 7;
    const QByteArray failover = SavePropertyXml(*vopc);
    EXPECT_TRUE(failover.contains("<VOPC ModuleEnable=\"1\" OPMode=\"2\" Heartbeat=\"45\""));
    EXPECT_TRUE(failover.contains("<OPCServerGroup ServerCount=\"2\">"));
    // A mode the device does not know is left out.
    vopc->GetModuleSetting()->OPMode = 5;
    // Heartbeat directly after ModuleEnable shows that the OPMode attribute is missing altogether.
    EXPECT_TRUE(SavePropertyXml(*vopc).contains("<VOPC ModuleEnable=\"1\" Heartbeat=\"45\""));
}

TEST_F(VOPCXmlTest, TheServerModeIsReadAsOneOfThree)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceConfig* config = MakeConfig(model);
    // The three known modes are read as they are. Numbers outside them, above or below, become 2,
    // while text that is no number reads as 0.
    const struct {
        const char* text;
        int mode;
    } cases[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"5", 2}, {"-1", 2}, {"x", 0}};
    for (const auto& c : cases) {
        CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
        // 9 is none of the expected results, so each pass shows a mode set by its own load and not
        // one left by the case before.
        vopc->GetModuleSetting()->OPMode = 9;
        LoadPropertyXml(*vopc, Document(QByteArray("<VOPC OPMode=\"") + c.text + "\"/>"));
        EXPECT_EQ(vopc->GetModuleSetting()->OPMode, c.mode) << c.text;
    }
}

TEST_F(VOPCXmlTest, ServersAreReadByPositionAndMissingPartsKeepTheirDefaults)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    // The first child counts as server 0 whatever its name. The second has no IP, so that server's
    // address stays 0. The third has no record to go to and is dropped, and the ServerCount of 9
    // does not make the list longer.
    LoadPropertyXml(*vopc, Document("<VOPC ModuleEnable=\"3\" Heartbeat=\"12\"><OPCServerGroup ServerCount=\"9\">"
                             "<Any IP=\"1.2.3.4\" Port=\"81\"/><OPCServer Port=\"82\"/>"
                             "<OPCServer IP=\"9.9.9.9\" Port=\"83\"/></OPCServerGroup></VOPC>"));
    const CVOPCModuleSetting& module = *vopc->GetModuleSetting();
    // The flag is reduced to 0 or 1 on reading too, so 3 becomes 1.
    EXPECT_EQ(module.ModuleEnable, 1);
    EXPECT_EQ(module.Heartbeat, 12);
    // The element names neither of the retry values nor a mode, so the defaults remain: 3, 3 and
    // single server.
    EXPECT_EQ(module.FailOverRetryTimes, 3);
    EXPECT_EQ(module.FailOverRetryInterval, 3);
    EXPECT_EQ(module.OPMode, kVOPCSingleServer);
    ASSERT_EQ(vopc->GetServerCount(), 2u);
    EXPECT_EQ(vopc->GetServer(0)->IP, (1u << 24) | (2u << 16) | (3u << 8) | 4u);
    EXPECT_EQ(vopc->GetServer(0)->Port, 81);
    EXPECT_EQ(vopc->GetServer(1)->IP, 0u);
    EXPECT_EQ(vopc->GetServer(1)->Port, 82);

    // No VOPC element at all: nothing changes.
    LoadPropertyXml(*vopc, "<ServiceConfiguration><Other/></ServiceConfiguration>");
    // 12 is the value of the earlier load, so a document without the element does not reset the
    // settings either.
    EXPECT_EQ(vopc->GetModuleSetting()->Heartbeat, 12);
}

TEST_F(VOPCXmlTest, SelectedTagsAreWrittenWithTheirChannelsAddressAndRange)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceConfig* config = MakeConfig(model);
    CDeviceIOProperty* io = IOOf(config, 0);
    PopulateEveryKind(*io);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);

    CTagSetting* di = TagOf(*vopc, kIoKindDI, 0);
    di->selected = 1;
    di->Desc = QStringLiteral("Door");
    // A digital tag is given an interval so that the checks below can see it go back to 0.
    di->Interval = 7;
    di->Percentage = 30;
    CTagSetting* ai = TagOf(*vopc, kIoKindAI, 1);
    ai->selected = 1;
    ai->Interval = 7;
    ai->Percentage = 12;
    ai->EnableOnChange = 1;
    // The system channel is found in its table by its alias.
    io->FindChannel(kIoKindSystem, 0)->SetAlias(QStringLiteral("RSSI"));
    CTagSetting* rssi = TagOf(*vopc, kIoKindSystem, 0);
    rssi->selected = 1;
    // Deliberately unlike the percentage in the system channel's table row, to show which of the
    // two is written.
    rssi->Percentage = 40;

    tinyxml2::XMLDocument doc;
    const QByteArray bytes = SavePropertyXml(*vopc);
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* tagGroup = At(doc, {"VOPC", "TagGroup"});
    EXPECT_EQ(Attr(tagGroup, "SlotCount"), QStringLiteral("1"));
    const tinyxml2::XMLElement* slot = tagGroup->FirstChildElement("Slot0");
    ASSERT_NE(slot, nullptr);
    // One each for DI, AI and the system channel. Tags that are not selected are not written.
    EXPECT_EQ(Attr(slot, "TagCount"), QStringLiteral("3"));

    // The tags come in the order of the unit's tag list: DI, then AI, then the system channel.
    const tinyxml2::XMLElement* tag = slot->FirstChildElement("Tag");
    const CIOChannelSetting& diChannel = *io->FindChannel(kIoKindDI, 0);
    int type = -1;
    int index = -1;
    // Type and index are asked of the channel itself, so the test checks that the element agrees
    // with the channel without fixing the numbers here.
    diChannel.GetDataCenterParameter(type, index);
    QString unit;
    diChannel.GetUnitText(unit);
    EXPECT_EQ(AttrNames(tag), (QStringList{"DCType", "DCTypeIndex", "Unit", "Desc", "Name"}));
    EXPECT_EQ(Attr(tag, "DCType"), QString::number(type));
    EXPECT_EQ(Attr(tag, "DCTypeIndex"), QString::number(index));
    EXPECT_EQ(Attr(tag, "Unit"), unit);
    EXPECT_EQ(Attr(tag, "Desc"), QStringLiteral("Door"));
    EXPECT_EQ(Attr(tag, "Name"), diChannel.GetAlias());
    const tinyxml2::XMLElement* onChange = tag->FirstChildElement("Criterion")->FirstChildElement("OnChange");
    EXPECT_EQ(AttrNames(onChange), (QStringList{"Percentage", "EnableOnChange", "MinValue", "MaxValue"}));
    EXPECT_EQ(Attr(onChange, "Percentage"), QStringLiteral("30"));
    EXPECT_EQ(Attr(onChange, "EnableOnChange"), QStringLiteral("1"));
    // A tag without a range gets the fixed texts 0.0 and 1.0, with one decimal. Ranges taken from
    // a table are written with six, as for the AI and system tags below.
    EXPECT_EQ(Attr(onChange, "MinValue"), QStringLiteral("0.0"));
    EXPECT_EQ(Attr(onChange, "MaxValue"), QStringLiteral("1.0"));
    const tinyxml2::XMLElement* interval = tag->FirstChildElement("Criterion")->FirstChildElement("Interval");
    EXPECT_EQ(AttrNames(interval), (QStringList{"Interval", "EnableInterval"}));
    // A digital tag is sent on change only: its interval is written, and kept, as 0.
    EXPECT_EQ(Attr(interval, "Interval"), QStringLiteral("0"));
    EXPECT_EQ(Attr(interval, "EnableInterval"), QStringLiteral("0"));
    // Saving changes the record itself: the 7 set above is gone after the export. Code that reads
    // a digital tag's interval after a save gets 0.
    EXPECT_EQ(di->Interval, 0);

    tag = tag->NextSiblingElement("Tag");
    const CIOChannelSetting& aiChannel = *io->FindChannel(kIoKindAI, 1);
    double minimum = 0;
    double maximum = 0;
    // The scaled range is the expected one, so a change to the channel's scaling moves both sides
    // of the comparison.
    ASSERT_EQ(aiChannel.GetAiScaledRange(minimum, maximum), 0);
    onChange = tag->FirstChildElement("Criterion")->FirstChildElement("OnChange");
    EXPECT_EQ(Attr(onChange, "Percentage"), QStringLiteral("12"));
    EXPECT_EQ(Attr(onChange, "MinValue"), QString::asprintf("%f", minimum));
    EXPECT_EQ(Attr(onChange, "MaxValue"), QString::asprintf("%f", maximum));
    EXPECT_EQ(Attr(tag->FirstChildElement("Criterion")->FirstChildElement("Interval"), "Interval"), QStringLiteral("7"));
    EXPECT_EQ(ai->Interval, 7);

    // The system channel's row gives range and percentage, not the record.
    tag = tag->NextSiblingElement("Tag");
    onChange = tag->FirstChildElement("Criterion")->FirstChildElement("OnChange");
    EXPECT_EQ(Attr(tag, "Name"), QStringLiteral("RSSI"));
    EXPECT_EQ(Attr(onChange, "MinValue"), QStringLiteral("0.000000"));
    EXPECT_EQ(Attr(onChange, "MaxValue"), QStringLiteral("31.000000"));
    EXPECT_EQ(Attr(onChange, "Percentage"), QStringLiteral("1"));
    // The table's value goes to the file only; the record keeps its 40.
    EXPECT_EQ(rssi->Percentage, 40);
    EXPECT_EQ(tag->NextSiblingElement("Tag"), nullptr);

    // A renamed system channel, or an AI range the table does not hold, has no range to give.
    io->FindChannel(kIoKindSystem, 0)->SetAlias(QStringLiteral("Renamed"));
    io->FindChannel(kIoKindAI, 1)->Analog().rangeCode = 999;
    tinyxml2::XMLDocument unranged;
    const QByteArray again = SavePropertyXml(*vopc);
    ASSERT_EQ(unranged.Parse(again.constData(), again.size()), tinyxml2::XML_SUCCESS);
    // All three tags now have the range texts of a tag without a range, the DI tag having had them
    // before.
    for (const tinyxml2::XMLElement* t = At(unranged, {"VOPC", "TagGroup", "Slot0", "Tag"}); t; t = t->NextSiblingElement()) {
        onChange = t->FirstChildElement("Criterion")->FirstChildElement("OnChange");
        EXPECT_EQ(Attr(onChange, "MinValue"), QStringLiteral("0.0"));
        EXPECT_EQ(Attr(onChange, "MaxValue"), QStringLiteral("1.0"));
    }
    // Without a table row the system tag's percentage comes from its record again, so 40 appears
    // where 1 stood before.
    EXPECT_TRUE(again.contains("Percentage=\"40\""));
}

TEST_F(VOPCXmlTest, ASerialTagIsNamedByItsEntryAndCountedOverEveryPort)
{
    VOPCModel model;
    model.key = QStringLiteral("SER");
    // Two ports with room for four tags each give eight serial tags in the list. How many of them
    // stand for something depends on the entries added to the ports below.
    model.ports = 2;
    model.serialTags = 4;
    model.serialProperty = true;
    CDeviceConfig* config = MakeConfig(model);
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSerial));
    ASSERT_NE(serial, nullptr);
    for (int port = 0; port < 2; ++port) {
        // Port 0 gets three entries and port 1 gets two. The uneven numbers matter, because the
        // stored index counts over the entries and not over the four places of each port.
        for (int i = 0; i < 3 - port; ++i) {
            auto entry = std::make_unique<CSerialTagSetting>();
            entry->TagName = QStringLiteral("P%1E%2").arg(port).arg(i);
            serial->GetPort(port)->GetTagList().Append(std::move(entry));
        }
    }
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    vopc->FindSerialTag(1, 1)->selected = 1;
    vopc->FindSerialTag(1, 1)->Desc = QStringLiteral("Flow");
    // Entries the ports do not hold are not written: (0, 3) would be stored as port 1's entry 0.
    vopc->FindSerialTag(0, 3)->selected = 1;
    vopc->FindSerialTag(1, 2)->selected = 1;

    tinyxml2::XMLDocument doc;
    const QByteArray bytes = SavePropertyXml(*vopc);
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* tag = At(doc, {"VOPC", "TagGroup", "Slot0", "Tag"});
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(Attr(tag, "DCType"), QStringLiteral("9"));
    // The index runs on over the ports: the three entries of port 0 come first, so entry 1 of port
    // 1 is 3 + 1 = 4.
    EXPECT_EQ(Attr(tag, "DCTypeIndex"), QStringLiteral("4"));
    EXPECT_EQ(Attr(tag, "Unit"), QStringLiteral("Serial"));
    EXPECT_EQ(Attr(tag, "Desc"), QStringLiteral("Flow"));
    EXPECT_EQ(Attr(tag, "Name"), QStringLiteral("P1E1"));
    const tinyxml2::XMLElement* onChange = tag->FirstChildElement("Criterion")->FirstChildElement("OnChange");
    EXPECT_EQ(Attr(onChange, "MinValue"), QStringLiteral("0.0"));
    EXPECT_EQ(Attr(onChange, "MaxValue"), QStringLiteral("1.0"));
    EXPECT_EQ(tag->NextSiblingElement("Tag"), nullptr);
    // Three serial tags are selected, but the count covers only the one that is written.
    EXPECT_EQ(Attr(At(doc, {"VOPC", "TagGroup", "Slot0"}), "TagCount"), QStringLiteral("1"));

    // Read back into a fresh configuration through the store index.
    CDeviceConfig* other = MakeConfig(model);
    auto* otherSerial = dynamic_cast<CDeviceSerialSettingProperty*>(other->GetSlot(0)->GetPropertyByType(kPropSerial));
    // The entries must be in place before the load, because index 4 is turned back into port and
    // entry by their numbers: past the three of port 0, it leaves entry 1 of port 1.
    for (int port = 0; port < 2; ++port) {
        for (int i = 0; i < 3 - port; ++i)
            otherSerial->GetPort(port)->GetTagList().Append(std::make_unique<CSerialTagSetting>());
    }
    CDeviceVOPCProperty* loaded = VOPCOf(other, 0);
    LoadPropertyXml(*loaded, bytes);
    EXPECT_EQ(loaded->FindSerialTag(1, 1)->selected, 1);
    EXPECT_EQ(loaded->FindSerialTag(1, 1)->Desc, QStringLiteral("Flow"));
    // Neighbours that a wrong split of the index could have selected instead.
    EXPECT_EQ(loaded->FindSerialTag(0, 1)->selected, 0);
    EXPECT_EQ(loaded->FindSerialTag(1, 0)->selected, 0);
}

TEST_F(VOPCXmlTest, TagsOfEveryModuleGoThroughTheConfigurationAndBack)
{
    VOPCModel main;
    main.key = QStringLiteral("MAIN");
    AddVOPCModel(main);
    VOPCModel module;
    module.key = QStringLiteral("XMOD");
    module.expansion = 1;
    // The module has no servers of its own; the servers and module settings checked below are
    // those of slot 0.
    module.servers = 0;
    AddVOPCModel(module);
    CDeviceConfig* config = m_group.AddDeviceConfig(main.key);
    config->AddDeviceConfigSlot(module.key, 1, false, 1);
    // Types other than the kinds' first, so the recorded types are seen to follow the channels.
    IOOf(config, 0)->FindChannel(kIoKindDI, 1)->SetType(kIoTypeCounter);
    IOOf(config, 0)->FindChannel(kIoKindDIO, 2)->SetType(kIoTypeDO);
    IOOf(config, 1)->FindChannel(kIoKindRelay, 0)->SetType(kIoTypeRelayPulse);

    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    *vopc->GetModuleSetting() = CVOPCModuleSetting{1, kVOPCFailover, 50, 5, 9};
    vopc->GetServer(1)->IP = (172u << 24) | (16u << 16) | 5u;
    vopc->GetServer(1)->Port = 1234;
    // The gaps between selected tags let the comparison below notice a tag that comes back one
    // place off.
    for (uint32_t i = 0; i < vopc->GetTagCount(); i += 3) {
        CTagSetting* tag = vopc->GetTag(i);
        tag->selected = 1;
        tag->Desc = QStringLiteral("Main %1").arg(i);
        tag->Percentage = static_cast<int>(i);
        tag->EnableOnChange = 1;
        tag->EnableInterval = 1;
        tag->Interval = 11;
    }
    CDeviceVOPCProperty* second = VOPCOf(config, 1);
    second->GetTag(4)->selected = 1;
    second->GetTag(4)->Desc = QStringLiteral("Module relay");
    second->GetTag(10)->selected = 1;

    const QByteArray xml = config->MakeXML();
    ASSERT_FALSE(xml.isEmpty());
    // The module's tags are written in the same document under an element named after its slot,
    // with a count of its own.
    EXPECT_TRUE(xml.contains("<Slot1 TagCount=\"2\">"));

    // Only the main unit is created here. The second slot has to come from the document, as the
    // slot count below confirms.
    CDeviceConfig* other = m_group.AddDeviceConfig(main.key);
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(xml, &root), 0);
    other->LoadXML(root, 0, 1);
    // The tree is released only after LoadXML has read it.
    CXMLParser_Release(parser);
    ASSERT_EQ(other->GetSlotCount(), 2);
    CDeviceVOPCProperty* loaded = VOPCOf(other, 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetModuleSetting()->OPMode, kVOPCFailover);
    EXPECT_EQ(loaded->GetModuleSetting()->FailOverRetryInterval, 9);
    EXPECT_EQ(loaded->GetServer(1)->IP, vopc->GetServer(1)->IP);
    EXPECT_EQ(loaded->GetServer(1)->Port, 1234);
    for (uint32_t i = 0; i < vopc->GetTagCount(); ++i) {
        const CTagSetting& a = *vopc->GetTag(i);
        const CTagSetting& b = *loaded->GetTag(i);
        EXPECT_EQ(b.selected, a.selected) << i;
        // Tags that are not selected are not in the document, so their other fields cannot come
        // back and are not compared.
        if (!a.selected)
            continue;
        EXPECT_EQ(b.Desc, a.Desc) << i;
        // MakeXML has already set the digital tags' interval of 11 to 0 in the source, so the two
        // sides agree for them as well.
        EXPECT_EQ(b.Interval, a.Interval) << i;
        EXPECT_EQ(b.EnableInterval, a.EnableInterval) << i;
        EXPECT_EQ(b.EnableOnChange, a.EnableOnChange) << i;
        // This model has no serial tags, so ChannelOrPort is a flat channel index throughout. The
        // type must be that of the loaded channel, including those changed above, and not the
        // first type of its kind.
        EXPECT_EQ(b.TypeOrIndex, IOOf(other, 0)->GetChannel(static_cast<uint32_t>(b.ChannelOrPort))->GetType()) << i;
    }
    CDeviceVOPCProperty* loadedSecond = VOPCOf(other, 1);
    ASSERT_NE(loadedSecond, nullptr);
    EXPECT_EQ(loadedSecond->GetTag(4)->selected, 1);
    EXPECT_EQ(loadedSecond->GetTag(4)->Desc, QStringLiteral("Module relay"));
    EXPECT_EQ(loadedSecond->GetTag(10)->selected, 1);
    EXPECT_EQ(loadedSecond->GetTag(5)->selected, 0);
    // With the clock held the document comes out the same.
    const QByteArray again = other->MakeXML();
    // Writing, reading and writing again gives the same bytes, which also covers fields the loop
    // above does not compare.
    EXPECT_EQ(again.toStdString(), xml.toStdString());
}

TEST_F(VOPCXmlTest, ATagOfALoadedFileThatNamesNoChannelIsSkippedAndLongTextsAreCut)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceConfig* config = MakeConfig(model);
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    // Longer than a description may be, so that the cut at kDescMax shows.
    const QByteArray longDesc(80, 'd');
    // The first tag names DI 1 and is the only one to be taken. The others have an index with no
    // channel, a serial type on a unit without serial tags, or no type at all. Slot7 does not
    // exist in this unit, and the plain Slot element has no number.
    LoadPropertyXml(*vopc, Document("<VOPC><TagGroup SlotCount=\"3\">"
                             "<Slot0><Tag DCType=\"0\" DCTypeIndex=\"1\" Desc=\"" + longDesc + "\">"
                             "<Criterion><OnChange Percentage=\"21\" EnableOnChange=\"5\"/>"
                             "<Interval Interval=\"9\" EnableInterval=\"0\"/></Criterion></Tag>"
                             "<Tag DCType=\"0\" DCTypeIndex=\"99\" Desc=\"lost\"/>"
                             "<Tag DCType=\"9\" DCTypeIndex=\"0\" Desc=\"no serial\"/>"
                             "<Tag DCTypeIndex=\"0\" Desc=\"no type\"/></Slot0>"
                             "<Slot7><Tag DCType=\"0\" DCTypeIndex=\"0\"/></Slot7><Slot/>"
                             "</TagGroup></VOPC>"));
    CTagSetting* di1 = TagOf(*vopc, kIoKindDI, 1);
    EXPECT_EQ(di1->selected, 1);
    EXPECT_EQ(di1->Desc, QString::fromLatin1(longDesc.left(CTagSetting::kDescMax)));
    EXPECT_EQ(di1->Percentage, 21);
    // The flag in the file is 5 and is reduced to 1.
    EXPECT_EQ(di1->EnableOnChange, 1);
    EXPECT_EQ(di1->Interval, 9);
    EXPECT_EQ(di1->EnableInterval, 0);
    int selected = 0;
    for (uint32_t i = 0; i < vopc->GetTagCount(); ++i)
        selected += vopc->GetTag(i)->selected;
    // The sum shows that no other tag was selected, for instance DI 0 by the tag without a type or
    // by the one under Slot7.
    EXPECT_EQ(selected, 1);
}

// Two tags of the list that stand for the same channel, or the same serial entry: the file's tag
// selects the first of them, as a look-up of the list finds it.
TEST_F(VOPCXmlTest, ATagOfALoadedFileSelectsTheFirstTagThatStandsForItsChannelOrEntry)
{
    // Serial tags and the serial property are both needed here: one gives the tags in the list,
    // the other the port entries that a stored serial index is resolved through.
    CDeviceConfig* config =
        MakeConfig({.key = QStringLiteral("SER"), .ports = 2, .serialTags = 4, .serialProperty = true});
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSerial));
    ASSERT_NE(serial, nullptr);
    for (int port = 0; port < 2; ++port) {
        for (int i = 0; i < 2; ++i)
            serial->GetPort(port)->GetTagList().Append(std::make_unique<CSerialTagSetting>());
    }
    CDeviceVOPCProperty* vopc = VOPCOf(config, 0);
    CTagSetting* di1 = TagOf(*vopc, kIoKindDI, 1);
    CTagSetting* entry = vopc->FindSerialTag(1, 0);
    ASSERT_NE(di1, nullptr);
    ASSERT_NE(entry, nullptr);
    // The list's last channel tag and last serial tag are made to stand for the same ones.
    CTagSetting* lastChannelTag = nullptr;
    CTagSetting* lastSerialTag = nullptr;
    // Each pass overwrites one of the two pointers, so at the end they hold the last tag of each
    // sort.
    for (uint32_t i = 0; i < vopc->GetTagCount(); ++i)
        (vopc->GetTag(i)->IsSerial ? lastSerialTag : lastChannelTag) = vopc->GetTag(i);
    // If either were already the tag looked for, there would be no duplicate and the test would
    // show nothing.
    ASSERT_NE(lastChannelTag, di1);
    ASSERT_NE(lastSerialTag, entry);
    lastChannelTag->ChannelOrPort = di1->ChannelOrPort;
    // For a serial tag these two fields are port and entry, so it now stands for entry 0 of port
    // 1, as the tag found above does.
    lastSerialTag->ChannelOrPort = 1;
    lastSerialTag->TypeOrIndex = 0;

    // Serial index 2 counts over port 0's two entries to port 1's first.
    LoadPropertyXml(*vopc, Document("<VOPC><TagGroup SlotCount=\"1\"><Slot0>"
                                    "<Tag DCType=\"0\" DCTypeIndex=\"1\" Desc=\"channel\"/>"
                                    "<Tag DCType=\"9\" DCTypeIndex=\"2\" Desc=\"entry\"/>"
                                    "</Slot0></TagGroup></VOPC>"));
    EXPECT_EQ(di1->selected, 1);
    EXPECT_EQ(di1->Desc, QStringLiteral("channel"));
    // The later duplicate is left alone; the load stops at the first match and does not select
    // both.
    EXPECT_EQ(lastChannelTag->selected, 0);
    EXPECT_EQ(entry->selected, 1);
    EXPECT_EQ(entry->Desc, QStringLiteral("entry"));
    EXPECT_EQ(lastSerialTag->selected, 0);
}

TEST_F(VOPCXmlTest, AZ3100MainUnitKeepsItsUploadSchedules)
{
    VOPCModel model;
    model.key = QStringLiteral("Z31");
    model.z3100 = 1;
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    // A Z3100 unit writes the Upload element even when it has no schedules, with option 0 and a
    // count of 0.
    const QByteArray empty = SavePropertyXml(*vopc);
    EXPECT_TRUE(empty.contains("<Upload Option=\"0\">"));
    EXPECT_TRUE(empty.contains("<Schedule Count=\"0\"/>"));
    // The option is written as 0 or 1, so 4 is stored and read back as 1.
    vopc->SetUploadOption(4);
    *vopc->GetScheduleList() = {100, 105};
    const QByteArray bytes = SavePropertyXml(*vopc);
    EXPECT_TRUE(bytes.contains("<Upload Option=\"1\">"));
    EXPECT_TRUE(bytes.contains("<Schedule Count=\"2\" Schedule0=\"100\" Schedule1=\"105\"/>"));

    CDeviceVOPCProperty* fresh = VOPCOf(MakeConfig(model), 0);
    LoadPropertyXml(*fresh, bytes);
    EXPECT_EQ(fresh->GetUploadOption(), 1);
    EXPECT_EQ(*fresh->GetScheduleList(), (std::vector<int32_t>{100, 105}));
    // A count beyond the ids the element holds reads only those.
    LoadPropertyXml(*fresh, Document("<VOPC><Upload Option=\"0\"><Schedule Count=\"2000000000\" Schedule0=\"7\"/></Upload></VOPC>"));
    EXPECT_EQ(fresh->GetUploadOption(), 0);
    // Loading adds to the list and does not clear it: 100 and 105 are from the first load and 7 is
    // from the second. A caller that wants only the file's schedules needs a list that starts
    // empty.
    EXPECT_EQ(*fresh->GetScheduleList(), (std::vector<int32_t>{100, 105, 7}));
}

TEST_F(VOPCXmlTest, OtherModelsWriteNoUploadAndIgnoreOne)
{
    VOPCModel model;
    model.key = QStringLiteral("N76");
    CDeviceVOPCProperty* vopc = VOPCOf(MakeConfig(model), 0);
    // Both values are set, so it is the model that keeps the element out and not a lack of data.
    vopc->SetUploadOption(1);
    vopc->GetScheduleList()->push_back(100);
    EXPECT_FALSE(SavePropertyXml(*vopc).contains("Upload"));
    // A new unit, because the first already holds an option and a schedule that would hide what
    // the load does.
    CDeviceVOPCProperty* fresh = VOPCOf(MakeConfig(model), 0);
    LoadPropertyXml(*fresh, Document("<VOPC><Upload Option=\"1\"><Schedule Count=\"1\" Schedule0=\"7\"/></Upload></VOPC>"));
    EXPECT_EQ(fresh->GetUploadOption(), 0);
    EXPECT_TRUE(fresh->GetScheduleList()->empty());
}

} // namespace
