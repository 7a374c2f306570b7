// The serial port property: ports from the model file, the tag list and its runs, the
// "SerialFunctionSetting" element written and read back, the flat tag index shared with the
// data store, and the registration of the tags in the real store.

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "ModelTestSupport.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "Folders.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <tinyxml2.h>

#include <vector>

namespace {

// Follows the serial port property from the model file through XML to the data store. MakeProperty
// writes a model and initializes a property from it, which fixes the number of ports and the tag
// limit. Tests then change ports and tags, pass them through Save and Load, and compare the
// outcome as joined strings. A load fills the existing ports and cannot add ports or go past the
// limit. The store tests run between DataCenter_Init and DataCenter_Deinit, and the last test goes
// through the shipped models.
const QString kKey = QStringLiteral("S-MAIN");

// Lists "name=value" in document order, so the comparisons below fix the order of the attributes
// as well as their values. A null element gives an empty list, which shows up as a failed
// comparison instead of a crash.
QStringList Attributes(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        out.append(QStringLiteral("%1=%2").arg(QString::fromUtf8(a->Name()), QString::fromUtf8(a->Value())));
    return out;
}

// Counts elements only; text and comments between them are passed over. A null element gives an
// empty list.
QStringList ChildNames(const tinyxml2::XMLElement* element)
{
    QStringList out;
    for (const tinyxml2::XMLElement* c = element ? element->FirstChildElement() : nullptr; c; c = c->NextSiblingElement())
        out.append(QString::fromUtf8(c->Name()));
    return out;
}

// Latin-1 maps each byte to one character, so the text comes through even when its bytes are not
// valid UTF-8. A missing element and one without text both give a null string.
QString TextOf(const tinyxml2::XMLElement* element)
{
    return element && element->GetText() ? QString::fromLatin1(element->GetText()) : QString();
}

// A parser for one test, released with the test.
class CParser {
public:
    CParser() : m_parser(CXMLParser_New()) {}
    ~CParser() { CXMLParser_Release(m_parser); }
    // Nodes reached through the parser are used only while this object lives; Save and Load
    // therefore finish with them before they return.
    CXMLParser* operator->() const { return m_parser; }

private:
    CXMLParser* m_parser;
};

// The tag a test builds: name, type, conversion, function, address, unit, length.
struct TagFields {
    const char* name;
    int type;
    int conversion;
    int function;
    uint16_t address;
    int device;
    int length;
};

// The list takes ownership of the head and expands it to Length entries itself. IsHead is not set
// here because a new tag already starts as a head.
void AddTag(CSerialTagList& list, const TagFields& tag)
{
    auto head = std::make_unique<CSerialTagSetting>();
    head->TagName = QString::fromUtf8(tag.name);
    head->TagType = tag.type;
    head->DataConversion = tag.conversion;
    head->FunctionCode = tag.function;
    head->StartAddr = tag.address;
    head->DeviceID = tag.device;
    head->Length = tag.length;
    list.AppendRun(std::move(head));
}

// Every field of an entry, in record order.
QString Fields(const CSerialTagSetting& t)
{
    // Joining the fields into one string lets a single comparison cover an entire entry, and a
    // failure prints both sides in full.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
        .arg(t.TagName)
        .arg(t.TagType)
        .arg(t.DataConversion)
        .arg(t.FunctionCode)
        .arg(t.StartAddr)
        .arg(t.DeviceID)
        .arg(t.IsHead)
        .arg(t.Length);
}

QStringList Fields(const CSerialTagList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.append(Fields(*list.GetAt(i)));
    return out;
}

// Every setting of a port but its tags, in record order.
QString Fields(const CSerialPortSetting& p)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11|%12|%13|%14")
        .arg(p.GetPortIndex())
        .arg(p.GetSerialMode())
        .arg(p.GetBaudRate())
        .arg(p.GetStopBits())
        .arg(p.GetFlowControl())
        .arg(p.GetDataBits())
        .arg(p.GetParity())
        .arg(p.GetFunction())
        .arg(p.GetTunnelServerIP(), 8, 16, QLatin1Char('0'))
        .arg(p.GetTunnelServerPort())
        .arg(p.GetTunnelListenPort())
        .arg(p.GetTcpIdleTimeout())
        .arg(p.GetGatewayTimeout())
        .arg(p.GetTagList().GetTimeout());
}

QStringList Names(const CSerialTagList& list)
{
    QStringList out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.append(list.GetAt(i)->TagName);
    return out;
}

class SerialSettingTest : public ModelTest {
protected:
    // A main unit whose model file has the [SerialPort] lines given.
    void AddSerialModel(const QString& serialLines, const QString& key = kKey)
    {
        // The "Serial Port" setting is what makes a slot built from this model carry the serial
        // property; the ports and the limit come from the section appended below.
        TestModel model = MakeModel(key, key, {"Serial Port"});
        model.extra = QStringLiteral("\n[SerialPort]\n") + serialLines;
        AddModel(model);
    }

    // The property has no owner, which is enough for everything but the tests that go through a
    // configuration. Each call writes the model of kKey again, and a property takes up new counts
    // only when InitFromModelIni runs on it.
    std::unique_ptr<CDeviceSerialSettingProperty> MakeProperty(int ports, int limit)
    {
        AddSerialModel(QStringLiteral("PortCount=%1\nSerialTagCount=%2\n").arg(ports).arg(limit));
        auto property = std::make_unique<CDeviceSerialSettingProperty>(nullptr, nullptr);
        property->InitFromModelIni(kKey);
        return property;
    }

    // The document SaveXML writes under a ServiceConfiguration element.
    QByteArray Save(CDeviceSerialSettingProperty& property)
    {
        CParser parser;
        CXMLNode* root = parser->Create(QStringLiteral("Project"));
        // SaveXML is given the parent and adds its own SerialFunctionSetting element below it;
        // LoadXML is likewise given the parent and looks for that element.
        property.SaveXML(root->AddChild(QStringLiteral("ServiceConfiguration")));
        QByteArray bytes;
        // A non-fatal check, because the fatal ones can be used only in functions that return
        // void.
        EXPECT_EQ(parser->Print(bytes), 0);
        return bytes;
    }

    void Load(CDeviceSerialSettingProperty& property, const QByteArray& bytes)
    {
        CParser parser;
        CXMLNode* root = nullptr;
        // A failed parse ends Load only, not the test that called it, so the test goes on with an
        // unchanged property. The check also keeps the null root from being used below.
        ASSERT_EQ(parser->Parse(bytes, &root), 0) << bytes.toStdString();
        property.LoadXML(root->FindElement(QStringLiteral("ServiceConfiguration")));
    }

    // A document holding only the SerialTag element's Set_00 with the text given as its content.
    static QByteArray TagDocument(const QByteArray& set00)
    {
        // The time-out of 05 equals the default of 5, so loading such a document leaves the list's
        // time-out at 5.
        return "<Project><ServiceConfiguration><SerialFunctionSetting ModuleEnable=\"1\"><SerialTag>"
               "<Set_00 Timeout=\"05\">" + set00 + "</Set_00></SerialTag></SerialFunctionSetting>"
               "</ServiceConfiguration></Project>";
    }

    // The length is passed as text so that tests can give values such as "x" or "100000". The name
    // is inserted without escaping and must already be valid XML content.
    static QByteArray TagsElement(const QByteArray& length, const QByteArray& name)
    {
        return "<Tags Length=\"" + length + "\"><Tag><TagName>" + name +
               "</TagName><StartAddr>7</StartAddr><TagType>3</TagType><DeviceID>2</DeviceID>"
               "<FunctionCode>3</FunctionCode><HiLoConvert>0</HiLoConvert></Tag></Tags>";
    }
};

// ---- Ports from the model file -----------------------------------------------------------------

TEST_F(SerialSettingTest, PortsAndLimitComeFromTheModelFile)
{
    struct Case {
        const char* what;
        const char* lines; // null: no [SerialPort] section
        int ports;
        int limit;
    };
    // A missing section, an empty one and negative counts all end up at zero, so neither the port
    // count nor the tag limit is ever negative in these rows.
    const Case cases[] = {
        {"no section", nullptr, 0, 0},
        {"empty section", "", 0, 0},
        {"two ports", "PortCount=2\nSerialTagCount=16\n", 2, 16},
        {"one port, no limit", "PortCount=1\n", 1, 0},
        {"negative counts read as none", "PortCount=-3\nSerialTagCount=-1\n", 0, 0},
    };
    for (const Case& c : cases) {
        if (c.lines) {
            AddSerialModel(QString::fromLatin1(c.lines));
        } else {
            // Adds the model without any extra lines, so the file has the "Serial Port" setting
            // but no [SerialPort] section.
            AddModel(MakeModel(kKey, kKey, {"Serial Port"}));
        }
        CDeviceSerialSettingProperty property(nullptr, nullptr);
        property.InitFromModelIni(kKey);
        EXPECT_EQ(property.GetPortCount(), c.ports) << c.what;
        EXPECT_EQ(property.GetMaxSerialTagCount(), c.limit) << c.what;
        for (int p = 0; p < c.ports; ++p)
            EXPECT_EQ(property.GetPort(p)->GetPortIndex(), p) << c.what;
        // The count is the first index past the end. With two ports, 0 and 1 are valid while 2 and
        // -1 give null; with none, index 0 is already outside.
        EXPECT_EQ(property.GetPort(c.ports), nullptr) << c.what;
        EXPECT_EQ(property.GetPort(-1), nullptr) << c.what;
    }
}

TEST_F(SerialSettingTest, ANewPortHasTheDefaults)
{
    auto property = MakeProperty(1, 8);
    const CSerialPortSetting& port = *property->GetPort(0);
    // Index, RS-232, 115200, 1 stop bit, no flow control, 8 data bits, no parity, disabled,
    // 0.0.0.0:1, listening on 4001 with 10 minutes idle, 2500 ms gateway, 5 s tag time-out.
    EXPECT_EQ(Fields(port), QStringLiteral("0|0|115200|1|0|8|2|0|00000000|1|4001|10|2500|5"));
    EXPECT_EQ(port.GetTagList().GetCount(), 0);
    // A fresh tag is the head of a run of one: type 1, conversion 3, function 1, address 0, unit
    // 1. These are the values a loaded tag falls back to when its fields are missing or refused.
    EXPECT_EQ(Fields(CSerialTagSetting()), QStringLiteral("Tag|1|3|1|0|1|1|1"));
}

TEST_F(SerialSettingTest, ASecondInitStartsFromTheModelFileAgain)
{
    auto property = MakeProperty(2, 8);
    AddTag(property->GetPort(0)->GetTagList(), {"A", 3, 1, 3, 0, 1, 2});
    // Rewriting the file changes nothing in the property by itself; the next InitFromModelIni
    // discards the old ports along with the run of two on port 0, then builds a single empty port.
    AddSerialModel(QStringLiteral("PortCount=1\nSerialTagCount=4\n"));
    property->InitFromModelIni(kKey);
    ASSERT_EQ(property->GetPortCount(), 1);
    EXPECT_EQ(property->GetMaxSerialTagCount(), 4);
    EXPECT_EQ(property->GetPort(0)->GetTagList().GetCount(), 0);
}

// ---- The tag list --------------------------------------------------------------------------

TEST(SerialTagListTest, ARunHoldsTheHeadAndNamedContinuations)
{
    CSerialTagList list;
    // Only the head stores the run length of 3. Continuations carry length 1 and head flag 0, so
    // code that needs the length of a run has to look at its head.
    AddTag(list, {"Temp", 4, 0, 3, 40, 9, 3});
    // The address is copied to the continuations, not advanced.
    EXPECT_EQ(Fields(list), (QStringList{"Temp|4|0|3|40|9|1|3", "Temp_1|4|0|3|40|9|0|1", "Temp_2|4|0|3|40|9|0|1"}));
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
}

TEST(SerialTagListTest, RemovingARunStopsAtTheNextHead)
{
    CSerialTagList list;
    AddTag(list, {"A", 3, 1, 3, 0, 1, 1});
    AddTag(list, {"B", 4, 1, 3, 0, 1, 3});
    AddTag(list, {"C", 4, 1, 3, 0, 1, 2});
    // The list is A, B, B_1, B_2, C, C_1. Starting from index 1, entries go until the next one
    // flagged as a head, which is C; without that stop the run after B would be lost too.
    list.RemoveTagRun(list.GetAt(1));
    EXPECT_EQ(Names(list), (QStringList{"A", "C", "C_1"}));
    list.RemoveTagRun(list.GetAt(1));
    EXPECT_EQ(Names(list), (QStringList{"A"}));

    // A continuation entry removes itself and the continuations after it.
    AddTag(list, {"D", 4, 1, 3, 0, 1, 4});
    // The list is now A, D, D_1, D_2, D_3, and index 2 is D_1. The removal goes forward only, so
    // the head D stays.
    list.RemoveTagRun(list.GetAt(2));
    EXPECT_EQ(Names(list), (QStringList{"A", "D"}));

    CSerialTagSetting stranger;
    // A pointer that is not in the list, and null, are ignored. The count stays at the 2 entries
    // left above.
    list.RemoveTagRun(&stranger);
    list.RemoveTagRun(nullptr);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(SerialTagListTest, SingleRemovalInsertionAndLookUp)
{
    CSerialTagList list;
    AddTag(list, {"A", 4, 1, 3, 0, 1, 3});
    CSerialTagSetting* second = list.GetAt(1);
    EXPECT_EQ(list.FindIntIndex(second), 1);
    // Takes out the single entry A_1. Unlike RemoveTagRun it leaves the continuation after it,
    // A_2, in place.
    list.RemoveTag(second);
    EXPECT_EQ(Names(list), (QStringList{"A", "A_2"}));
    // From here on the pointer serves only as an address to look for and must not be read through,
    // since its entry has left the list.
    EXPECT_EQ(list.FindIntIndex(second), -1);
    EXPECT_EQ(list.FindIntIndex(nullptr), -1);
    CSerialTagSetting stranger;
    list.RemoveTag(&stranger);
    EXPECT_EQ(list.GetCount(), 2);

    auto named = [](const char* name) {
        auto tag = std::make_unique<CSerialTagSetting>();
        tag->TagName = QString::fromLatin1(name);
        return tag;
    };
    // Valid positions run from 0 to the count, where the count itself means append. From A, A_2
    // the list becomes first, A, A_2, then gains last at the end, and middle goes in at index 2,
    // ahead of A_2.
    EXPECT_TRUE(list.InsertTagAt(0, named("first")));
    EXPECT_TRUE(list.InsertTagAt(list.GetCount(), named("last")));
    EXPECT_TRUE(list.InsertTagAt(2, named("middle")));
    // Positions outside that range and a null tag are refused with false, and the list keeps its
    // order and size.
    EXPECT_FALSE(list.InsertTagAt(list.GetCount() + 1, named("past")));
    EXPECT_FALSE(list.InsertTagAt(-1, named("before")));
    EXPECT_FALSE(list.InsertTagAt(0, nullptr));
    EXPECT_EQ(Names(list), (QStringList{"first", "A", "middle", "A_2", "last"}));

    list.DeleteAll();
    EXPECT_EQ(list.GetCount(), 0);
}

TEST(SerialTagListTest, CopyToTakesEverythingButTheHeadFlag)
{
    CSerialTagSetting source;
    source.TagName = QStringLiteral("Flow");
    source.TagType = 6;
    source.DataConversion = 1;
    source.FunctionCode = 4;
    source.StartAddr = 65535;
    source.DeviceID = 247;
    source.IsHead = 1;
    source.Length = 2;
    CSerialTagSetting target;
    // The flag says where an entry stands in its run, not what it holds. Source and target differ
    // here so that a copied flag would show: the target has to stay 0 although the source has 1.
    target.IsHead = 0;
    source.CopyTo(target);
    EXPECT_EQ(Fields(target), QStringLiteral("Flow|6|1|4|65535|247|0|2"));
}

// ---- "SerialFunctionSetting" -----------------------------------------------------------------

TEST_F(SerialSettingTest, TheElementHoldsFiveChildrenWithOneSetPerPort)
{
    // Port 0 keeps its defaults while port 1 is changed in each setting, so Set_00 and Set_01 show
    // both the default texts and whether each port lands in its own set.
    auto property = MakeProperty(2, 8);
    CSerialPortSetting& port1 = *property->GetPort(1);
    port1.SetParity(kParityEven);
    port1.SetSerialMode(kSerialRs485FourWire);
    port1.SetStopBits(2);
    port1.SetDataBits(7);
    port1.SetBaudRate(9600);
    port1.SetFlowControl(kFlowXonXoff);
    port1.SetFunction(kSerialModbusGateway);
    // The most significant byte comes first in the text: C0 is 192, A8 is 168, 7F is 127 and 05 is
    // 5, giving 192.168.127.5.
    port1.SetTunnelServerIP(0xC0A87F05);
    port1.SetTunnelServerPort(4660);
    port1.SetTunnelListenPort(4002);
    port1.SetTcpIdleTimeout(30);
    port1.SetGatewayTimeout(900);
    port1.GetTagList().SetTimeout(7);
    AddTag(property->GetPort(0)->GetTagList(), {"Temp", 4, 1, 3, 100, 5, 3});
    AddTag(port1.GetTagList(), {"Coil", 1, 3, 1, 2, 1, 1});
    AddTag(port1.GetTagList(), {"Flow", 6, 0, 4, 8, 3, 2});

    tinyxml2::XMLDocument doc;
    const QByteArray bytes = Save(*property);
    // The output is parsed with tinyxml2 directly rather than through Load, so an error shared by
    // the property's writer and reader can't hide itself.
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    const auto* root = doc.RootElement()->FirstChildElement("ServiceConfiguration")->FirstChildElement("SerialFunctionSetting");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Attributes(root), (QStringList{"ModuleEnable=1"}));
    EXPECT_EQ(ChildNames(root), (QStringList{"SerialGeneralSetting", "SerialTunnelClient", "SerialTunnelServer",
                                             "SerialGateway", "SerialTag"}));
    // Each of the five parts has one set per port, numbered from zero with two digits, even for
    // ports whose function makes no use of that part.
    for (const auto* part = root->FirstChildElement(); part; part = part->NextSiblingElement())
        EXPECT_EQ(ChildNames(part), (QStringList{"Set_00", "Set_01"})) << part->Name();

    const auto* general = root->FirstChildElement("SerialGeneralSetting");
    EXPECT_EQ(Attributes(general->FirstChildElement("Set_00")),
              (QStringList{"Parity=N", "SerialMode=SERIAL_MODE_RS232", "StopBitNum=1", "DataBitNum=8", "BaudRate=115200",
                           "FlowControl=NONE", "SerialFuncType=-1"}));
    EXPECT_EQ(Attributes(general->FirstChildElement("Set_01")),
              (QStringList{"Parity=E", "SerialMode=SERIAL_MODE_RS485_4W", "StopBitNum=2", "DataBitNum=7", "BaudRate=9600",
                           "FlowControl=XONXOFF", "SerialFuncType=2"}));
    EXPECT_EQ(Attributes(root->FirstChildElement("SerialTunnelClient")->FirstChildElement("Set_01")),
              (QStringList{"TunnelServerPort=4660", "TunnelServerIP=192.168.127.5"}));
    EXPECT_EQ(Attributes(root->FirstChildElement("SerialTunnelClient")->FirstChildElement("Set_00")),
              (QStringList{"TunnelServerPort=1", "TunnelServerIP=0.0.0.0"}));
    EXPECT_EQ(Attributes(root->FirstChildElement("SerialTunnelServer")->FirstChildElement("Set_01")),
              (QStringList{"TunnelListenPort=4002", "TCPIdleTimeout=30"}));
    EXPECT_EQ(Attributes(root->FirstChildElement("SerialGateway")->FirstChildElement("Set_01")),
              (QStringList{"Timeout=900"}));

    const auto* tags = root->FirstChildElement("SerialTag");
    // Count is the number of entries over all ports, not of runs: 3 for Temp, 1 for Coil and 2 for
    // Flow make 6.
    EXPECT_EQ(Attributes(tags), (QStringList{"ContinuousAddrDetect=0", "Count=6"}));
    const auto* set0 = tags->FirstChildElement("Set_00");
    EXPECT_EQ(Attributes(set0), (QStringList{"Timeout=05"}));
    EXPECT_EQ(ChildNames(set0), (QStringList{"TagQuantity", "Tags"}));
    EXPECT_EQ(TextOf(set0->FirstChildElement("TagQuantity")), QStringLiteral("3"));
    const auto* run = set0->FirstChildElement("Tags");
    // A run is stored as one Tag plus its Length; the continuations are not written out. The
    // reader has to rebuild Temp_1 and Temp_2 from the head.
    EXPECT_EQ(Attributes(run), (QStringList{"Length=3"}));
    EXPECT_EQ(ChildNames(run), (QStringList{"Tag"}));
    const auto* tag = run->FirstChildElement("Tag");
    EXPECT_EQ(ChildNames(tag), (QStringList{"TagName", "StartAddr", "TagType", "DeviceID", "FunctionCode", "HiLoConvert"}));
    QStringList texts;
    for (const auto* c = tag->FirstChildElement(); c; c = c->NextSiblingElement())
        texts.append(TextOf(c));
    // The last text is the HiLoConvert flag: conversion 1 on function code 3 is written as 0.
    EXPECT_EQ(texts, (QStringList{"Temp", "100", "4", "5", "3", "0"}));

    const auto* set1 = tags->FirstChildElement("Set_01");
    EXPECT_EQ(Attributes(set1), (QStringList{"Timeout=07"}));
    // Two runs make two Tags elements, while TagQuantity again counts entries: 1 + 2 = 3.
    EXPECT_EQ(ChildNames(set1), (QStringList{"TagQuantity", "Tags", "Tags"}));
    EXPECT_EQ(TextOf(set1->FirstChildElement("TagQuantity")), QStringLiteral("3"));
}

TEST_F(SerialSettingTest, SerialFuncTypeIsTheFunctionLessOne)
{
    // Function 0, the disabled port, becomes -1, and functions 1 to 4 become 0 to 3. The reader
    // has to add the one back.
    const QStringList written = {"-1", "0", "1", "2", "3"};
    auto property = MakeProperty(5, 0);
    for (int p = 0; p < 5; ++p)
        property->GetPort(p)->SetFunction(p);
    tinyxml2::XMLDocument doc;
    const QByteArray bytes = Save(*property);
    ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
    const auto* general = doc.RootElement()->FirstChildElement("ServiceConfiguration")->FirstChildElement(
        "SerialFunctionSetting")->FirstChildElement("SerialGeneralSetting");
    int p = 0;
    for (const auto* set = general->FirstChildElement(); set; set = set->NextSiblingElement(), ++p)
        EXPECT_EQ(QString::fromUtf8(set->Attribute("SerialFuncType")), written[p]) << p;
    // Makes sure the loop saw all five sets; with fewer it would pass without having compared the
    // rest.
    EXPECT_EQ(p, 5);

    auto loaded = MakeProperty(5, 0);
    Load(*loaded, bytes);
    for (p = 0; p < 5; ++p)
        EXPECT_EQ(loaded->GetPort(p)->GetFunction(), p);
}

TEST_F(SerialSettingTest, SaveThenLoadRestoresEveryPortSetting)
{
    auto property = MakeProperty(2, 16);
    // Each value differs from the default of a new port, and nearly all differ between the two
    // ports, so a setting that is dropped or read into the wrong port can't pass unnoticed.
    for (int p = 0; p < 2; ++p) {
        CSerialPortSetting& port = *property->GetPort(p);
        port.SetSerialMode(p == 0 ? kSerialRs422 : kSerialRs485TwoWire);
        port.SetBaudRate(p == 0 ? 300 : 57600);
        port.SetStopBits(2);
        port.SetFlowControl(p == 0 ? kFlowRtsCts : kFlowXonXoff);
        port.SetDataBits(p == 0 ? 5 : 6);
        port.SetParity(p == 0 ? kParityOdd : kParityEven);
        port.SetFunction(p == 0 ? kSerialTunnelClient : kSerialModbusTags);
        // The second address has all 32 bits set, which checks that the value survives the dotted
        // text without being taken as negative.
        port.SetTunnelServerIP(p == 0 ? 0x0A000001 : 0xFFFFFFFF);
        port.SetTunnelServerPort(502 + p);
        port.SetTunnelListenPort(4100 + p);
        port.SetTcpIdleTimeout(60 + p);
        port.SetGatewayTimeout(100 + p);
        port.GetTagList().SetTimeout(12 + p);
    }
    // These conversions are ones that survive the HiLoConvert flag: 0 or 1 with function codes 3
    // and 4, and 3 with code 2. Other pairs come back changed, so the comparison of fields below
    // would fail.
    AddTag(property->GetPort(0)->GetTagList(), {"Temp", 4, 0, 3, 1000, 17, 3});
    AddTag(property->GetPort(0)->GetTagList(), {"Alarm", 1, 3, 2, 5, 3, 1});
    AddTag(property->GetPort(1)->GetTagList(), {"Flow", 6, 1, 4, 65535, 247, 2});
    const QByteArray bytes = Save(*property);

    auto loaded = MakeProperty(2, 16);
    // What the load replaces must go, not be appended to.
    AddTag(loaded->GetPort(0)->GetTagList(), {"Old", 3, 1, 3, 0, 1, 2});
    Load(*loaded, bytes);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(Fields(*loaded->GetPort(p)), Fields(*property->GetPort(p))) << p;
        EXPECT_EQ(Fields(loaded->GetPort(p)->GetTagList()), Fields(property->GetPort(p)->GetTagList())) << p;
    }
    // Saving the loaded copy must give the same bytes, so repeated loading and saving does not let
    // a file drift.
    EXPECT_EQ(Save(*loaded), bytes);
}

TEST_F(SerialSettingTest, HiLoConvertIsWrittenFromTheConversionAndReadBackByFunctionCode)
{
    struct Case {
        const char* what;
        int type;
        int function;
        int conversion;
        const char* written;
        int loaded;
    };
    // With function codes 1 to 4, conversions 0 and 2 are written as 1, and conversions 1 and 3 as
    // 0. On reading, codes 1 and 2 turn the flag into 2 or 3, and codes 3 and 4 turn it into 0 or
    // 1. Example: conversion 2 with code 3 is written as 1 and read back as 0. With code 5 the
    // flag is 0 even for conversion 0, and 3 comes back.
    const Case cases[] = {
        {"WORD by input status, high byte first", 3, 2, 2, "1", 2},
        {"WORD by input status, low byte first", 3, 2, 3, "0", 3},
        {"DWORD by holding registers, low word first", 4, 3, 1, "0", 1},
        {"DWORD by holding registers, high word first", 4, 3, 0, "1", 0},
        {"FLOAT by input registers, high word first", 6, 4, 0, "1", 0},
        {"BOOL by coil status", 1, 1, 3, "0", 3},
        // The flag maps back by function code alone, so byte orders on registers come back as
        // word orders.
        {"WORD by holding registers, high byte first", 3, 3, 2, "1", 0},
        {"WORD by input registers, low byte first", 3, 4, 3, "0", 1},
        {"a function code outside 1-4", 3, 5, 0, "0", 3},
    };
    for (const Case& c : cases) {
        auto property = MakeProperty(1, 4);
        AddTag(property->GetPort(0)->GetTagList(), {"T", c.type, c.conversion, c.function, 1, 1, 1});
        const QByteArray bytes = Save(*property);
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(bytes.constData(), bytes.size()), tinyxml2::XML_SUCCESS);
        const auto* tag = doc.RootElement()
                              ->FirstChildElement("ServiceConfiguration")
                              ->FirstChildElement("SerialFunctionSetting")
                              ->FirstChildElement("SerialTag")
                              ->FirstChildElement("Set_00")
                              ->FirstChildElement("Tags")
                              ->FirstChildElement("Tag");
        EXPECT_EQ(TextOf(tag->FirstChildElement("HiLoConvert")), QString::fromLatin1(c.written)) << c.what;
        auto loaded = MakeProperty(1, 4);
        Load(*loaded, bytes);
        ASSERT_EQ(loaded->GetPort(0)->GetTagList().GetCount(), 1) << c.what;
        EXPECT_EQ(loaded->GetPort(0)->GetTagList().GetAt(0)->DataConversion, c.loaded) << c.what;
    }
}

TEST_F(SerialSettingTest, ThePortCountComesFromTheModelNotFromTheDocument)
{
    auto wide = MakeProperty(3, 8);
    for (int p = 0; p < 3; ++p) {
        wide->GetPort(p)->SetBaudRate(1200);
        AddTag(wide->GetPort(p)->GetTagList(), {"T", 3, 1, 3, 0, 1, 1});
    }
    const QByteArray bytes = Save(*wide);

    auto narrow = MakeProperty(2, 8);
    // The third set has no port to go to and is passed over. One tag on each of the two remaining
    // ports gives a total of 2.
    Load(*narrow, bytes);
    ASSERT_EQ(narrow->GetPortCount(), 2);
    EXPECT_EQ(narrow->GetPort(1)->GetBaudRate(), 1200);
    EXPECT_EQ(narrow->GetTotalTagCount(), 2);

    // A document for fewer ports leaves the others as they were.
    auto single = MakeProperty(1, 8);
    single->GetPort(0)->SetBaudRate(4800);
    const QByteArray one = Save(*single);
    auto more = MakeProperty(2, 8);
    more->GetPort(1)->SetBaudRate(38400);
    AddTag(more->GetPort(1)->GetTagList(), {"Keep", 3, 1, 3, 0, 1, 2});
    // Only Set_00 exists in this document. Port 1 must keep both its baud rate and its run, so a
    // load may not clear a port's tags before it has found that port's set.
    Load(*more, one);
    EXPECT_EQ(more->GetPort(0)->GetBaudRate(), 4800);
    EXPECT_EQ(more->GetPort(1)->GetBaudRate(), 38400);
    EXPECT_EQ(Names(more->GetPort(1)->GetTagList()), (QStringList{"Keep", "Keep_1"}));
}

TEST_F(SerialSettingTest, TextsAndNumbersThatFitNoSettingLeaveTheFieldAlone)
{
    struct Case {
        const char* what;
        const char* attributes;
        // The expected settings after the load, in the order of the checks at the end of the loop.
        int function, mode, baud, stop, data, flow, parity;
    };
    // The port starts as: tunnel server, RS-422, 9600, 2 stop bits, 7 data bits, RTS/CTS, odd.
    const Case cases[] = {
        {"names match in any case", "SerialFuncType=\"3\" SerialMode=\"serial_mode_rs485_2w\" FlowControl=\"xonxoff\" Parity=\"e\"",
         4, 2, 9600, 2, 7, 2, 0},
        {"unknown texts", "SerialFuncType=\"4\" SerialMode=\"RS232\" FlowControl=\"HW\" Parity=\"X\"", 2, 1, 9600, 2, 7, 1, 1},
        {"numbers outside the port's choices", "BaudRate=\"12345\" StopBitNum=\"3\" DataBitNum=\"9\"", 2, 1, 9600, 2, 7, 1, 1},
        {"numbers it offers", "BaudRate=\"300\" StopBitNum=\"1\" DataBitNum=\"5\"", 2, 1, 300, 1, 5, 1, 1},
        {"a disabled port", "SerialFuncType=\"-1\"", 0, 1, 9600, 2, 7, 1, 1},
        {"nothing given", "", 2, 1, 9600, 2, 7, 1, 1},
    };
    for (const Case& c : cases) {
        auto property = MakeProperty(1, 0);
        CSerialPortSetting& port = *property->GetPort(0);
        // The starting values all differ from the defaults, so a field that was left alone can be
        // told from one that was reset.
        port.SetFunction(kSerialTunnelServer);
        port.SetSerialMode(kSerialRs422);
        port.SetBaudRate(9600);
        port.SetStopBits(2);
        port.SetDataBits(7);
        port.SetFlowControl(kFlowRtsCts);
        port.SetParity(kParityOdd);
        // The element holds just one of its five children and no ModuleEnable; the reader must
        // cope with the others being absent.
        Load(*property, QByteArray("<Project><ServiceConfiguration><SerialFunctionSetting><SerialGeneralSetting><Set_00 ") +
                            c.attributes + "/></SerialGeneralSetting></SerialFunctionSetting></ServiceConfiguration></Project>");
        EXPECT_EQ(port.GetFunction(), c.function) << c.what;
        EXPECT_EQ(port.GetSerialMode(), c.mode) << c.what;
        EXPECT_EQ(port.GetBaudRate(), c.baud) << c.what;
        EXPECT_EQ(port.GetStopBits(), c.stop) << c.what;
        EXPECT_EQ(port.GetDataBits(), c.data) << c.what;
        EXPECT_EQ(port.GetFlowControl(), c.flow) << c.what;
        EXPECT_EQ(port.GetParity(), c.parity) << c.what;
    }
}

TEST_F(SerialSettingTest, ALoadedRunNeverReachesPastThePortsLimit)
{
    struct Case {
        const char* what;
        QByteArray content;
        QStringList names;
    };
    // The limit is 4 entries. In the second row A takes 3, B asks for 5 but gets the 1 that is
    // left, and C gets none. In the 65537 row a length cut to 16 bits would become 1 and leave
    // room for B, so the clamp has to act on the full number.
    const Case cases[] = {
        {"runs that fit", TagsElement("2", "A") + TagsElement("2", "B"), {"A", "A_1", "B", "B_1"}},
        {"a run cut to the room left, the next one dropped", TagsElement("3", "A") + TagsElement("5", "B") + TagsElement("2", "C"),
         {"A", "A_1", "A_2", "B"}},
        {"a huge length", TagsElement("100000", "A"), {"A", "A_1", "A_2", "A_3"}},
        {"a length past 16 bits", TagsElement("65537", "A") + TagsElement("1", "B"), {"A", "A_1", "A_2", "A_3"}},
        {"zero and negative lengths make one entry", TagsElement("0", "A") + TagsElement("-4", "B") + TagsElement("x", "C"),
         {"A", "B", "C"}},
        {"no length", QByteArray("<Tags><Tag><TagName>N</TagName></Tag></Tags>"), {"N"}},
        {"a run without its Tag is skipped", QByteArray("<Tags Length=\"2\"/>") + TagsElement("1", "A"), {"A"}},
        {"other children and any case of Tags", QByteArray("<TagQuantity>9</TagQuantity><Other/>") +
                                                    TagsElement("1", "A").replace("<Tags ", "<TAGS ").replace("</Tags>", "</TAGS>"),
         {"A"}},
    };
    for (const Case& c : cases) {
        auto property = MakeProperty(1, 4);
        Load(*property, TagDocument(c.content));
        const CSerialTagList& list = property->GetPort(0)->GetTagList();
        EXPECT_EQ(Names(list), c.names) << c.what;
        // A run that was cut must have its head's length cut too. In the second row the heads have
        // to say 3 and 1, which add up to the 4 entries; if B still said 5, the next save would
        // write a length that its entries don't match.
        int entries = 0;
        for (int i = 0; i < list.GetCount(); ++i)
            entries += list.GetAt(i)->IsHead ? list.GetAt(i)->Length : 0;
        EXPECT_EQ(entries, list.GetCount()) << c.what << ": every head's length matches its entries";
    }

    // No limit in the model file: the port takes no tags at all.
    auto none = MakeProperty(1, 0);
    // A limit of 0 means no room, not unlimited room.
    Load(*none, TagDocument(TagsElement("1", "A")));
    EXPECT_EQ(none->GetPort(0)->GetTagList().GetCount(), 0);
}

TEST_F(SerialSettingTest, TagFieldsThatAreMissingOrOutOfRangeKeepTheDefaults)
{
    auto property = MakeProperty(1, 4);
    // The address has to fit 16 bits, so 70000 and -1 are both refused and it stays 0. The other
    // fields of the same tag are still taken: the first gets type 4 and keeps the default name,
    // the second gets its name B.
    Load(*property, TagDocument("<Tags Length=\"1\"><Tag><StartAddr>70000</StartAddr><TagType>4</TagType></Tag></Tags>"
                                "<Tags Length=\"1\"><Tag><TagName>B</TagName><StartAddr>-1</StartAddr></Tag></Tags>"));
    const CSerialTagList& list = property->GetPort(0)->GetTagList();
    EXPECT_EQ(Fields(list), (QStringList{"Tag|4|3|1|0|1|1|1", "B|1|3|1|0|1|1|1"}));
    EXPECT_EQ(list.GetTimeout(), 5);
}

TEST_F(SerialSettingTest, TagNamesAreCodePageTextWithoutLineBreaks)
{
    auto property = MakeProperty(1, 8);
    CSerialTagList& list = property->GetPort(0)->GetTagList();
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // C would otherwise become part of the escape.
    AddTag(list, {"Temp\xC2\xB0" "C", 3, 1, 3, 0, 1, 1});   // the degree sign is in the code page
    AddTag(list, {"Line\r\nTwo\xE2\x82\xAC", 3, 1, 3, 0, 1, 2});
    AddTag(list, {"\xE6\xB8\xA9", 3, 1, 3, 0, 1, 1});        // not in the code page
    const QByteArray bytes = Save(*property);
    // The file holds one byte per character in this text: the degree sign, two bytes in UTF-8, is
    // written as B0, and the euro sign, three bytes in UTF-8, as 80. The CR and LF are gone, and a
    // character with no place in the code page turns into a question mark.
    EXPECT_TRUE(bytes.contains("<TagName>Temp\xB0" "C</TagName>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<TagName>LineTwo\x80</TagName>")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("<TagName>?</TagName>")) << bytes.toStdString();

    auto loaded = MakeProperty(1, 8);
    Load(*loaded, bytes);
    // The name of the continuation is built again from the loaded head, so it has the euro sign
    // followed by _1. The question mark stays: that character can't be recovered.
    EXPECT_EQ(Names(loaded->GetPort(0)->GetTagList()),
              (QStringList{QString::fromUtf8("Temp\xC2\xB0" "C"), QString::fromUtf8("LineTwo\xE2\x82\xAC"),
                           QString::fromUtf8("LineTwo\xE2\x82\xAC_1"), "?"}));

    // A name that reaches the program with line breaks in it loses them too.
    Load(*loaded, TagDocument("<Tags Length=\"2\"><Tag><TagName>A&#13;&#10;B</TagName></Tag></Tags>"));
    EXPECT_EQ(Names(loaded->GetPort(0)->GetTagList()), (QStringList{"AB", "AB_1"}));
}

TEST_F(SerialSettingTest, ADocumentWithoutTheElementChangesNothing)
{
    auto property = MakeProperty(1, 8);
    property->GetPort(0)->SetBaudRate(1800);
    AddTag(property->GetPort(0)->GetTagList(), {"Keep", 3, 1, 3, 0, 1, 1});
    // The parent exists but has no SerialFunctionSetting child, so the load must end before it
    // resets a port or clears a list.
    Load(*property, "<Project><ServiceConfiguration><Other/></ServiceConfiguration></Project>");
    EXPECT_EQ(property->GetPort(0)->GetBaudRate(), 1800);
    EXPECT_EQ(property->GetPort(0)->GetTagList().GetCount(), 1);
    // A null parent counts as nothing to do and returns 0, the same result as success.
    EXPECT_EQ(property->LoadXML(nullptr), 0);
    EXPECT_EQ(property->SaveXML(nullptr), 0);
}

// ---- Flat tag indices and the gateway port ---------------------------------------------------

TEST_F(SerialSettingTest, TheFlatIndexCountsTheEntriesOfEarlierPortsAndMapsBack)
{
    // Port 1 is left without tags on purpose, so the mapping has to step over an empty port. The
    // ports start at flat indices 0, 3, 3 and 6.
    auto property = MakeProperty(4, 8);
    AddTag(property->GetPort(0)->GetTagList(), {"A", 4, 1, 3, 0, 1, 3});
    AddTag(property->GetPort(2)->GetTagList(), {"B", 3, 1, 3, 0, 1, 1});
    AddTag(property->GetPort(2)->GetTagList(), {"C", 4, 1, 3, 0, 1, 2});
    AddTag(property->GetPort(3)->GetTagList(), {"D", 3, 1, 3, 0, 1, 1});
    int flat = 0;
    for (int p = 0; p < property->GetPortCount(); ++p) {
        // Goes through the entries in port order and keeps its own running index. For example port
        // 2, entry 2 must be 3 + 0 + 2 = 5, and 5 must map back to that same port and entry.
        for (int e = 0; e < property->GetPort(p)->GetTagList().GetCount(); ++e, ++flat) {
            int kind = -1;
            int index = -1;
            property->GetDataCenterParameter(p, e, kind, index);
            EXPECT_EQ(kind, 9);
            EXPECT_EQ(index, flat) << p << ':' << e;
            int port = -1;
            int entry = -1;
            property->MapSerialTagIndex(kind, index, port, entry);
            EXPECT_EQ(port, p) << flat;
            EXPECT_EQ(entry, e) << flat;
        }
    }
    EXPECT_EQ(flat, 7);
    EXPECT_EQ(property->GetTotalTagCount(), 7);

    // Valid indices are 0 to 6, so 7 is the first one outside. The call reports no error; both
    // outputs keep what they held, which is why callers need to preset them to something
    // recognizable.
    for (int outside : {7, 100, -1}) {
        int port = 42;
        int entry = 43;
        property->MapSerialTagIndex(9, outside, port, entry);
        EXPECT_EQ(port, 42) << outside;
        EXPECT_EQ(entry, 43) << outside;
    }
}

TEST_F(SerialSettingTest, TwoPortsWithThreeAndTwoEntries)
{
    auto property = MakeProperty(2, 8);
    AddTag(property->GetPort(0)->GetTagList(), {"A", 4, 1, 3, 0, 1, 3});
    AddTag(property->GetPort(1)->GetTagList(), {"B", 4, 1, 3, 0, 1, 2});
    int kind = 0;
    int index = 0;
    // The first entry of port 1 follows the 3 entries of port 0, so its index is 3.
    property->GetDataCenterParameter(1, 0, kind, index);
    EXPECT_EQ(kind, 9);
    EXPECT_EQ(index, 3);
    int port = -1;
    int entry = -1;
    // Index 4 less the 3 entries of port 0 is entry 1 of port 1. The kind passed here is 0 instead
    // of 9, and the mapping is the same.
    property->MapSerialTagIndex(0, 4, port, entry);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(entry, 1);
    EXPECT_TRUE(Save(*property).contains("Count=\"5\""));
}

TEST_F(SerialSettingTest, TheGatewayPortIsTheFirstInGatewayMode)
{
    auto property = MakeProperty(3, 0);
    // A starting value that is no valid index shows that a failed search leaves the output
    // untouched.
    int index = -7;
    EXPECT_FALSE(property->FindGatewayPort(index));
    EXPECT_EQ(index, -7);
    property->GetPort(0)->SetFunction(kSerialModbusTags);
    property->GetPort(1)->SetFunction(kSerialModbusGateway);
    property->GetPort(2)->SetFunction(kSerialModbusGateway);
    EXPECT_TRUE(property->FindGatewayPort(index));
    // Ports 1 and 2 are both gateways, and the lower index wins; port 0 polls tags and does not
    // count.
    EXPECT_EQ(index, 1);
}

// ---- The data store ----------------------------------------------------------------------------

class SerialDataCenterTest : public SerialSettingTest {
protected:
    // The store is reached through plain functions without a handle, so its state outlives a
    // single test. Each test therefore opens it here and closes it again in the destructor.
    SerialDataCenterTest()
    {
        static const uint8_t kContext[96] = {};
        DataCenter_Init(kContext);
    }
    // This body runs before the members are destroyed, so the store is closed before m_group and
    // its configurations go.
    ~SerialDataCenterTest() override { DataCenter_Deinit(); }

    // The serial property of a new configuration's main unit.
    CDeviceSerialSettingProperty* MainUnitSerial(int ports)
    {
        AddSerialModel(QStringLiteral("PortCount=%1\nSerialTagCount=8\n").arg(ports));
        m_config = m_group.AddDeviceConfig(kKey);
        // The slot holds its properties by base type, so the cast also proves that the factory
        // built the real serial property. The result can be null, and callers check it before use.
        auto* property = dynamic_cast<CDeviceSerialSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropSerial));
        EXPECT_NE(property, nullptr);
        EXPECT_EQ(property ? property->GetPortCount() : 0, ports);
        return property;
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // Set by MainUnitSerial and refers to the configuration just added to m_group.
    CDeviceConfig* m_config = nullptr;
};

TEST_F(SerialDataCenterTest, EveryEntryBecomesOneObjectOfItsKindInFlatOrder)
{
    CDeviceSerialSettingProperty* property = MainUnitSerial(2);
    ASSERT_NE(property, nullptr);
    // Tag type to the store's subtype: 1 and 2 BYTE, 3 WORD, 4 DWORD, 5 int, 6 float.
    AddTag(property->GetPort(0)->GetTagList(), {"Bool", 1, 3, 1, 0, 1, 1});
    AddTag(property->GetPort(0)->GetTagList(), {"Dword", 4, 1, 3, 0, 1, 2});
    AddTag(property->GetPort(1)->GetTagList(), {"Two", 2, 3, 1, 0, 1, 1});
    AddTag(property->GetPort(1)->GetTagList(), {"Word", 3, 3, 3, 0, 1, 1});
    AddTag(property->GetPort(1)->GetTagList(), {"Int", 5, 1, 3, 0, 1, 1});
    AddTag(property->GetPort(1)->GetTagList(), {"Float", 6, 1, 4, 0, 1, 1});
    // One subtype per entry in flat order: Bool 0, the Dword run of two 2 and 2, then from port 1
    // Two 0, Word 1, Int 3 and Float 4. A continuation gets the subtype of its head.
    const std::vector<uint8_t> expected = {0, 2, 2, 0, 1, 3, 4};

    // When the property is registered directly, the slot it belongs to has to be added first.
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    ASSERT_EQ(property->RegisterWithDataCenter(), 0);
    DataCenterInfo info{};
    ASSERT_EQ(DataCenter_GetInfo(0, 9, &info), 0);
    EXPECT_EQ(info.count, expected.size());
    std::vector<DataCenterValue> values(expected.size());
    ASSERT_EQ(DataCenter_GetValues(0, 9, 0, static_cast<uint16_t>(values.size()), values.data()), 0);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(values[i].subtype, expected[i]) << i;
        EXPECT_NE(values[i].dataType, DATACENTER_DT_NONE) << i << ": the store accepted the subtype";
    }
    DataCenter_FreeTexts(values.data(), static_cast<uint32_t>(values.size()));
}

TEST_F(SerialDataCenterTest, TheConfigurationRegistersTheTagsOfItsMainUnit)
{
    CDeviceSerialSettingProperty* property = MainUnitSerial(1);
    ASSERT_NE(property, nullptr);
    AddTag(property->GetPort(0)->GetTagList(), {"Word", 3, 3, 3, 0, 1, 3});
    // No slot is added by hand here; InitDataCenter takes care of that before the properties
    // register their tables.
    ASSERT_EQ(m_config->InitDataCenter(), 0);
    DataCenterInfo info{};
    ASSERT_EQ(DataCenter_GetInfo(0, 9, &info), 0);
    EXPECT_EQ(info.count, 3);
    DataCenterValue last{};
    // The run of three fills indices 0 to 2. Index 2 is the last one that can be read, and 3 is
    // answered with a range error.
    EXPECT_EQ(DataCenter_GetValues(0, 9, 2, 1, &last), 0);
    EXPECT_EQ(last.subtype, 1);
    EXPECT_EQ(DataCenter_GetValues(0, 9, 3, 1, &last), DATACENTER_ERR_RANGE);
}

TEST_F(SerialDataCenterTest, NoEntriesMakeAnEmptyTable)
{
    auto property = MakeProperty(2, 8);
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    ASSERT_EQ(property->RegisterWithDataCenter(), 0);
    DataCenterInfo info{};
    // A table with no entries still exists: GetInfo succeeds and reports 0. That differs from a
    // refused registration, after which GetInfo fails.
    ASSERT_EQ(DataCenter_GetInfo(0, 9, &info), 0);
    EXPECT_EQ(info.count, 0);
}

TEST_F(SerialDataCenterTest, MoreEntriesThanTheStoreCanCountAreRefused)
{
    auto property = MakeProperty(2, 40000);
    for (int p = 0; p < 2; ++p)
        AddTag(property->GetPort(p)->GetTagList(), {"Big", 3, 1, 3, 0, 1, 33000});
    ASSERT_EQ(DataCenter_AddSlot(0, "Slot"), 0);
    EXPECT_EQ(property->RegisterWithDataCenter(), DATACENTER_ERR_RANGE);
    DataCenterInfo info{};
    EXPECT_NE(DataCenter_GetInfo(0, 9, &info), 0) << "no table of a wrapped count";
}

// ---- The shipped model files -------------------------------------------------------------------

TEST(SerialShippedModelsTest, EveryModelWithSerialPortsDeclaresItsPortsAndTagLimit)
{
    SetProgramFolder(QString());
    ASSERT_GT(LoadModelProfiles(), 0);
    int serialModels = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        // The profile is used only inside the loop; FreeModelProfiles at the end gives the loaded
        // profiles up.
        const ModelProfile* profile = GetModelProfile(i);
        const QString path = profile->IniPath;
        const int named = IniReadInt(QStringLiteral("Setting"), QStringLiteral("SettingCount"), 0, path);
        bool hasSerial = false;
        // The setting keys are numbered from 1, so the loop includes the count itself. The
        // comparison ignores case, as the slot factory does.
        for (int k = 1; k <= named; ++k) {
            hasSerial = hasSerial || IniReadString(QStringLiteral("Setting"), QStringLiteral("Setting%1").arg(k), QString(), path)
                                             .compare(QLatin1String("Serial Port"), Qt::CaseInsensitive) == 0;
        }
        // The default of -1 tells a missing key from a written 0. A model without serial ports may
        // have either, while one with them needs a real count and a real limit.
        const int ports = IniReadInt(QStringLiteral("SerialPort"), QStringLiteral("PortCount"), -1, path);
        const int limit = IniReadInt(QStringLiteral("SerialPort"), QStringLiteral("SerialTagCount"), -1, path);
        const std::string name = profile->Name.toStdString();
        if (!hasSerial) {
            EXPECT_LE(ports, 0) << name;
            continue;
        }
        ++serialModels;
        EXPECT_GT(ports, 0) << name;
        EXPECT_GT(limit, 0) << name;
        CDeviceSerialSettingProperty property(nullptr, nullptr);
        property.InitFromModelIni(profile->Name);
        EXPECT_EQ(property.GetPortCount(), ports) << name;
        EXPECT_EQ(property.GetMaxSerialTagCount(), limit) << name;
        // Every port full still fits the store's 16-bit count.
        EXPECT_LE(ports * limit, 65535) << name;
    }
    // Guards against a run in which no model names the setting and the checks above are skipped
    // throughout.
    EXPECT_GT(serialModels, 0);
    FreeModelProfiles();
}

} // namespace
