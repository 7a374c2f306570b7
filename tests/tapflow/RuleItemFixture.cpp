/*
 * Builds a small device configuration on disk and in memory for each test, then hands out rule
 * items bound to it. The constructor writes model files, loads them as profiles, creates the main
 * unit with its expansion slot, and fills in aliases, tags, an account and data-log entries that
 * rule items can refer to. The Make functions create items on slot 0's rule property with the
 * shared fake lookup, and the attribute helpers turn written XML into lists and text that are easy
 * to compare.
 */
#include "RuleItemFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "TFproperty.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the global namespace
// with QString; failed comparisons then show quoted text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The expansion flag flips three keys together: 1 gives BrainModel=0, ExpansionModel=1 and
// T&FEnable=0. The extra text lands at the end of [General], so it may add keys there and then
// open a section of its own, as T-MAIN does with [SerialPort].
QByteArray ModelFile(const char* model, int expansion, const char* settings, const char* channels, const char* extra)
{
    return QByteArray("[General]\nModel=") + model + "\nHWID=0x7101\nBrainModel=" + (expansion ? "0" : "1") +
           "\nExpansionModel=" + (expansion ? "1" : "0") + "\nConfigVersion=2.1.0\nT&FEnable=" +
           (expansion ? "0" : "1") + "\n" + extra + "\n[Setting]\n" + settings + "\n[IOSetting]\n" + channels;
}

void AddTag(CDeviceSerialSettingProperty* serial, int port, const QString& name)
{
    auto tag = std::make_unique<CSerialTagSetting>();
    tag->TagName = name;
    serial->GetPort(port)->GetTagList().Append(std::move(tag));
}

} // namespace

RuleItemTest::RuleItemTest()
{
    // The channel order here fixes the MainChannel indexes: nine listed channels take 0 to 8, then
    // two IR, one FIR, one BIR and one DWIR take 9 to 13. Changing a count or the order means
    // changing that enum too.
    m_folders.WriteFile(QStringLiteral("program/Model/T-MAIN.ini"),
                        ModelFile("T-Main", 0,
                                  "SettingCount=4\nSetting1=IO Setting\nSetting2=DataLogging\n"
                                  "Setting3=GeneralInfo\nSetting4=Serial Port\n",
                                  "ChannelCount=9\nChannel1=0\nChannel2=0\nChannel3=1\nChannel4=2\nChannel5=4\n"
                                  "Channel6=5\nChannel7=6\nChannel8=7\nChannel9=8\n"
                                  "IRCount=2\nFIRCount=1\nBIRCount=1\nDWIRCount=1\n",
                                  "CellularEnable=1\nCellularMode=5\n\n[SerialPort]\nPortCount=2\nSerialTagCount=8\n"));
    m_folders.WriteFile(QStringLiteral("program/Model/T-EXP.ini"),
                        ModelFile("T-Exp", 1, "SettingCount=1\nSetting1=IO Setting\n",
                                  "ChannelCount=4\nChannel1=0\nChannel2=1\nChannel3=2\nChannel4=4\n", ""));
    const char* mainChannels = "ChannelCount=1\nChannel1=0\n";
    // This model and the next differ from T-MAIN in their cellular keys and are only written and
    // loaded; no device is created from them here.
    m_folders.WriteFile(QStringLiteral("program/Model/T-WIFI.ini"),
                        ModelFile("T-Wifi", 0, "SettingCount=1\nSetting1=IO Setting\n", mainChannels,
                                  "CellularEnable=1\nCellularMode=20\n"));
    m_folders.WriteFile(QStringLiteral("program/Model/T-NOCELL.ini"),
                        ModelFile("T-NoCell", 0, "SettingCount=1\nSetting1=IO Setting\n", mainChannels,
                                  "CellularEnable=0\nCellularMode=5\n"));
    // The model files must all be written before this call, and the devices below are created by
    // model name after it.
    LoadModelProfiles();
    m_config = m_group.AddDeviceConfig(QStringLiteral("T-MAIN"));
    m_config->AddDeviceConfigSlot(QStringLiteral("T-EXP"), 1, false, 1);

    auto* io = static_cast<CDeviceIOProperty*>(Slot(0)->GetPropertyByType(kPropIO));
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i)
        io->GetChannel(i)->SetAlias(QStringLiteral("M%1").arg(i));
    // Channels 0 and 1 have the same code in the model file; only this call makes index 1 the
    // counter that kChCounter promises.
    io->GetChannel(kChCounter)->SetType(kIoTypeCounter);
    auto* xio = static_cast<CDeviceIOProperty*>(Slot(1)->GetPropertyByType(kPropIO));
    for (uint32_t i = 0; i < xio->GetChannelCount(); ++i)
        xio->GetChannel(i)->SetAlias(QStringLiteral("X%1").arg(i));

    auto* serial = static_cast<CDeviceSerialSettingProperty*>(Slot(0)->GetPropertyByType(kPropSerial));
    // Tags are appended, so call order sets their indexes: Level is tag 1 of port 0 and Load is
    // tag 2 of port 1.
    AddTag(serial, 0, QStringLiteral("Flow"));
    AddTag(serial, 0, QStringLiteral("Level"));
    AddTag(serial, 1, QStringLiteral("Speed"));
    AddTag(serial, 1, QStringLiteral("Torque"));
    AddTag(serial, 1, QStringLiteral("Load"));

    auto* general = static_cast<CDeviceGeneralInfoProperty*>(Slot(0)->GetPropertyByType(kPropGeneralInfo));
    general->GetAccount(0)->SetUsername(QStringLiteral("admin"));
    // The %s must come through unchanged; text passed as a printf format would alter it.
    general->GetAccount(0)->SetPassword(QStringLiteral("Secret%s9"));

    CDeviceDataLoggingProperty* dataLog = DataLog();
    auto profile = std::make_unique<CDataLogProfile>();
    profile->Name = QStringLiteral("Trend6");
    profile->UniqueID = 3;
    dataLog->AddProfile(std::move(profile));
    CDataLogFtpClientSetting* ftp = dataLog->GetFtpServer(1);
    ftp->URL = QStringLiteral("192.0.2.7");
    ftp->Port = QStringLiteral("2121");
    ftp->Username = QStringLiteral("logger");
    ftp->Password = QStringLiteral("ftp-pass");

    m_parser = CXMLParser_New();
    m_root = m_parser->Create(QStringLiteral("Test"));
}

// Releasing the parser ends the life of m_root and every element from NewElement. This body runs
// before the members are destroyed, so m_group still exists when the profiles are freed.
RuleItemTest::~RuleItemTest()
{
    CXMLParser_Release(m_parser);
    FreeModelProfiles();
}

CDeviceConfigSlot* RuleItemTest::Slot(int index) const
{
    return m_config->GetSlot(index);
}

CIOChannelSetting* RuleItemTest::Channel(int slot, int flatIndex) const
{
    auto* io = static_cast<CDeviceIOProperty*>(Slot(slot)->GetPropertyByType(kPropIO));
    return io->GetChannel(static_cast<uint32_t>(flatIndex));
}

CDeviceDataLoggingProperty* RuleItemTest::DataLog() const
{
    return static_cast<CDeviceDataLoggingProperty*>(Slot(0)->GetPropertyByType(kPropDataLogging));
}

// The item has no owning rule, only the page and the rule number. The lookup is set before Init,
// and the item keeps using fixture members, so it must not outlive the test.
std::unique_ptr<CTFTrigger> RuleItemTest::MakeTrigger(int ownId, int ruleId)
{
    auto page = static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow));
    auto trigger = std::make_unique<CTFTrigger>(ownId, nullptr, page, ruleId, nullptr);
    trigger->SetSettingLookup(&m_lookup);
    trigger->Init(&m_originY);
    return trigger;
}

std::unique_ptr<CTFThenEvent> RuleItemTest::MakeThen(int ownId, int ruleId)
{
    auto page = static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow));
    auto action = std::make_unique<CTFThenEvent>(ownId, nullptr, page, ruleId, nullptr);
    action->SetSettingLookup(&m_lookup);
    action->Init(&m_originY);
    return action;
}

std::unique_ptr<CTFElseEvent> RuleItemTest::MakeElse(int ownId, int ruleId)
{
    auto page = static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow));
    auto action = std::make_unique<CTFElseEvent>(ownId, nullptr, page, ruleId, nullptr);
    action->SetSettingLookup(&m_lookup);
    action->Init(&m_originY, 100);
    return action;
}

QByteArray RuleItemTest::PrintDocument() const
{
    QByteArray bytes;
    m_parser->Print(bytes);
    return bytes;
}

// Elements are siblings under one root, so PrintDocument shows all those made so far in the test.
CXMLNode* RuleItemTest::NewElement(const QString& name)
{
    return m_root->AddChild(name);
}

// A null element gives an empty list. The walk position lives in the element, so don't start a
// second walk over the same element inside this one.
AttrList RuleItemTest::Attrs(CXMLNode* element)
{
    AttrList out;
    for (CXMLNodeAttr* a = element ? element->GetFirstAttr() : nullptr; a; a = element->GetNextAttr())
        out.emplace_back(a->GetName(), a->GetValue());
    return out;
}

QStringList RuleItemTest::AttrNames(CXMLNode* element)
{
    QStringList names;
    for (const auto& [name, value] : Attrs(element))
        names << name;
    return names;
}

QString RuleItemTest::AttrText(CXMLNode* element)
{
    QStringList pairs;
    for (const auto& [name, value] : Attrs(element))
        pairs << name + u'=' + value;
    return pairs.join(QStringLiteral(", "));
}

// The lookup starts empty; a test that skips this call sees every setting as not found.
void RuleItemTest::AddSettingNames()
{
    m_lookup.AddName(kTFSettingSchedule, 105, QStringLiteral("Night"));
    m_lookup.AddName(kTFSettingTimer, 4, QStringLiteral("T%s%n1"));
    m_lookup.AddName(kTFSettingRemoteActionServer, 9, QStringLiteral("Gate3"));
    m_lookup.AddServer(9, 5, 2);
    m_lookup.AddName(kTFSettingCgiServer, 6, QStringLiteral("Door5"));
    m_lookup.AddName(kTFSettingCgiServer, 16, QStringLiteral("5"));
    m_lookup.AddName(kTFSettingSmsServer, 7, QStringLiteral("Sms5"));
    m_lookup.AddName(kTFSettingRemoteAction, 12, QStringLiteral("Pump3"));
    m_lookup.AddName(kTFSettingSnmpTrap, 20, QStringLiteral("Trap0"));
    m_lookup.AddName(kTFSettingTcpUdpMessage, 21, QStringLiteral("Msg1"));
    m_lookup.AddName(kTFSettingEmail, 22, QStringLiteral("Mail2"));
    m_lookup.AddName(kTFSettingCgiCommand, 23, QStringLiteral("Cgi5"));
    // Each shorter name is a suffix of the longer ones: "80009" ends "080009", which ends
    // "Alarm080009". A match on the ending alone would therefore confuse IDs 8, 9 and 10.
    m_lookup.AddName(kTFSettingSms, 8, QStringLiteral("Alarm080009"));
    m_lookup.AddName(kTFSettingSms, 9, QStringLiteral("080009"));
    m_lookup.AddName(kTFSettingSms, 10, QStringLiteral("80009"));
}

// Words fill Word1 onward: {7, 0, 3} sets Word1 to 7, Word2 to 0 and Word3 to 3, while Word4 to
// Word8 keep the record's defaults. A ninth word or later is dropped silently.
TFActionData RuleItemTest::ActionOf(int eventType, int kind, std::initializer_list<int32_t> words, const QString& text)
{
    TFActionData d;
    d.EventType = eventType;
    d.PropertyType = kind;
    int32_t* wordRefs[] = {&d.Word1, &d.Word2, &d.Word3, &d.Word4, &d.Word5, &d.Word6, &d.Word7, &d.Word8};
    size_t i = 0;
    for (int32_t w : words) {
        if (i < std::size(wordRefs))
            *wordRefs[i++] = w;
    }
    d.Text = text;
    return d;
}
