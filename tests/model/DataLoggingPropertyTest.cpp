// The data-logging property: its defaults and model keys, the tag pool, the configuration
// elements written and read back (FTP clients and server login, storage, the VOPC profile), and
// the dependency operations that keep profile tags and schedules consistent.

#include "Base64.h"
#include "DataLogTestSupport.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceDefaults.h"
#include "ProgramSettings.h"
#include "TFproperty.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/VOPCProfile.h"

namespace {

// The root of a saved property document.
const QString kService;

// Gives each login as user/password/enable, joined by semicolons, so one comparison covers count,
// order and content: "a/b/1;c/d/0" is two logins with the first enabled.
QString Logins(const CDeviceDataLoggingProperty& p)
{
    QStringList out;
    for (int i = 0; i < p.GetFtpAccountCount(); ++i) {
        const CDataLogFtpAccount* a = p.GetFtpAccount(static_cast<uint32_t>(i));
        out.append(QStringLiteral("%1/%2/%3").arg(a->Username, a->Password).arg(a->Enable));
    }
    return out.join(u';');
}

// Gives each client as URL|port|user|password|time-out. Port and time-out are texts, so an empty
// time-out shows as nothing after the last bar and differs from "0".
QString Clients(const CDeviceDataLoggingProperty& p)
{
    QStringList out;
    for (int i = 0; i < p.GetFtpServerCount(); ++i) {
        const CDataLogFtpClientSetting* c = p.GetFtpServer(static_cast<uint32_t>(i));
        out.append(QStringLiteral("%1|%2|%3|%4|%5").arg(c->URL, c->Port, c->Username, c->Password, c->ConnectionTimeout));
    }
    return out.join(u';');
}

// Holds one main unit and its data-logging property. Tests call Build themselves, so they can
// write settings or choose a model beforehand; ScheduleDeletionTest does it in SetUp instead.
class DataLoggingPropertyTest : public DataLogTest {
protected:
    // The model file has to exist before the configuration is made from its key, and the property
    // is looked up in slot 0 of that configuration.
    void Build(const DataLogModel& model = DataLogModel::Main())
    {
        AddDataLogModel(model);
        m_config = MakeConfig(model.key);
        m_dataLog = DataLogOf(m_config);
    }

    // Wraps the given elements so that they sit two levels below the top, where the tests expect
    // LoadXML to find them.
    QByteArray Document(const QByteArray& service) const
    {
        return "<Project><ServiceConfiguration>" + service + "</ServiceConfiguration></Project>";
    }

    // Sets the flag directly on the VOPC property of the same unit. The data-logging property
    // takes it into account at the next Save, where it decides whether ProfileVOPC is written.
    void EnableVOPC(int enable) { VOPCOf(m_config)->GetModuleSetting()->ModuleEnable = enable; }

    // The profile tags' (slot, channel-or-port, type-or-index) per profile.
    QStringList TagsOf() const
    {
        // One string per profile, so a profile without tags still shows as an empty entry. An I/O
        // tag on slot 0, channel 2, type 2 reads "0:2:2"; a serial tag on port 0, entry 3 reads
        // "s0:0:3". The selected flag is not shown.
        QStringList out;
        for (int i = 0; i < m_dataLog->GetProfileCount(); ++i) {
            QStringList tags;
            for (const auto& t : m_dataLog->GetProfile(static_cast<uint32_t>(i))->Tags)
                tags.append(QStringLiteral("%1%2:%3:%4").arg(t->IsSerial ? "s" : "").arg(t->slot).arg(t->ChannelOrPort).arg(t->TypeOrIndex));
            out.append(tags.join(u' '));
        }
        return out;
    }

    // Both pointers are null until Build has run, and the fixture never deletes what they point
    // to.
    CDeviceConfig* m_config = nullptr;
    CDeviceDataLoggingProperty* m_dataLog = nullptr;
};

// ---- Defaults ---------------------------------------------------------------------------------

TEST_F(DataLoggingPropertyTest, FreshPropertyDefaults)
{
    // This model has no [DataLogging] section, so the values below are those the property uses
    // when the model file gives none.
    Build();
    // There are two clients from the start, each with port 21 and time-out 1000 and the other
    // fields empty.
    EXPECT_EQ(Clients(*m_dataLog), QStringLiteral("|21|||1000;|21|||1000"));
    EXPECT_EQ(Logins(*m_dataLog), QStringLiteral("admin/") + GetFactoryDefaultPassword() + QStringLiteral("/0"));
    // The comparison above would also hold for an empty password, so this rules that case out.
    EXPECT_FALSE(GetFactoryDefaultPassword().isEmpty());
    EXPECT_EQ(m_dataLog->GetFSType(), 1);
    EXPECT_EQ(m_dataLog->GetFtpServerStorage(), 1);
    EXPECT_EQ(m_dataLog->GetVOPCProfileStorage(), 1);
    EXPECT_EQ(m_dataLog->GetTSType(), 0);
    EXPECT_EQ(m_dataLog->GetVOPCProfileSize(), 2000);
    EXPECT_EQ(m_dataLog->GetVOPCRecordsPerFile(), 10000);
    EXPECT_EQ(m_dataLog->GetProfileMaxCounter(), 0);
    EXPECT_EQ(m_dataLog->GetExternalMemorySize(), 1);
    EXPECT_EQ(m_dataLog->GetProfileCount(), 0);
    // Each of these indexes is one past the end: no profiles, two clients, one login. The getters
    // answer null instead of failing.
    EXPECT_EQ(m_dataLog->GetProfile(0), nullptr);
    EXPECT_EQ(m_dataLog->GetFtpServer(2), nullptr);
    EXPECT_EQ(m_dataLog->GetFtpAccount(1), nullptr);
    EXPECT_EQ(m_dataLog->GetModelName(), QStringLiteral("DL-MAIN"));
}

TEST_F(DataLoggingPropertyTest, ModelKeysAndTheFactoryPasswordSetting)
{
    // Has to be stored before Build, because the login gets its password while the property is
    // initialised. The assertion stops the test here if the setting could not be written.
    ASSERT_TRUE(WriteSettingValue(GetProfileIniPath(), QStringLiteral("General"), QStringLiteral("FactoryDefaultPassword"),
                                  QStringLiteral("f4ctory")));
    Build(DataLogModel::Main(false, QStringLiteral("ProfileMaxCounter=12\nVOPC_MaxRecordsPerFile=5000\n")));
    EXPECT_EQ(m_dataLog->GetProfileMaxCounter(), 12);
    EXPECT_EQ(m_dataLog->GetVOPCRecordsPerFile(), 5000);
    EXPECT_EQ(Logins(*m_dataLog), QStringLiteral("admin/f4ctory/0"));
    // A second initialisation starts over rather than adding clients and logins.
    m_dataLog->InitFromModelIni(QStringLiteral("DL-MAIN"));
    // Appending on the second call would give four clients and two logins.
    EXPECT_EQ(m_dataLog->GetFtpServerCount(), 2);
    EXPECT_EQ(m_dataLog->GetFtpAccountCount(), 1);
}

// Both profiles start with storage 1, so the change to 0 is visible in them as well as in the
// property.
TEST_F(DataLoggingPropertyTest, StorageSettersAndFtpClientCheck)
{
    Build();
    AddProfile(*m_dataLog, QStringLiteral("A6"), 1)->FSType = 1;
    AddProfile(*m_dataLog, QStringLiteral("B6"), 2)->FSType = 1;
    // One call moves the property itself, the FTP server storage, the VOPC profile storage and the
    // user profiles. With two profiles the expected return value is 2.
    EXPECT_EQ(m_dataLog->SetFSType(0), 2);
    EXPECT_EQ(m_dataLog->GetFSType(), 0);
    EXPECT_EQ(m_dataLog->GetFtpServerStorage(), 0);
    EXPECT_EQ(m_dataLog->GetVOPCProfileStorage(), 0);
    EXPECT_EQ(m_dataLog->GetProfile(1)->FSType, 0);
    EXPECT_EQ(m_dataLog->SetTSType(1), 1);

    // With two profiles, 2 is just past the end; it and -1 remove nothing and give 0. Removing
    // index 0 gives 1 and moves B6 down to index 0. The pointer to a removed profile must not be
    // used any more.
    EXPECT_EQ(m_dataLog->RemoveProfile(2), 0);
    EXPECT_EQ(m_dataLog->RemoveProfile(-1), 0);
    EXPECT_EQ(m_dataLog->RemoveProfile(0), 1);
    EXPECT_EQ(m_dataLog->GetProfile(0)->Name, QStringLiteral("B6"));

    CDataLogFtpClientSetting* client = m_dataLog->GetFtpServer(0);
    client->URL = QStringLiteral("10.1.1.1");
    client->Username = QStringLiteral("u");
    // URL and user are set and the port is 21 by default, so the password is the one field still
    // missing.
    EXPECT_EQ(m_dataLog->IsFtpServerComplete(0), 0);
    client->Password = QStringLiteral("p");
    client->ConnectionTimeout.clear(); // does not count
    EXPECT_EQ(m_dataLog->IsFtpServerComplete(0), 1);
    // The port does count: clearing it alone makes a complete client incomplete again. An index
    // without a client also gives 0.
    client->Port.clear();
    EXPECT_EQ(m_dataLog->IsFtpServerComplete(0), 0);
    EXPECT_EQ(m_dataLog->IsFtpServerComplete(5), 0);
}

// ---- Tag pool ---------------------------------------------------------------------------------

TEST_F(DataLoggingPropertyTest, PoolHasEveryChannelThenEverySerialEntry)
{
    Build();
    EXPECT_EQ(m_dataLog->GetTagCount(), kDataLogChannels) << "no serial entries yet";
    // The type change and the new serial tags come before InitvTag, which rebuilds the pool from
    // the current channels and port entries. The count grows from 6 to 9, so the channels are not
    // added a second time.
    IOOf(m_config)->GetChannel(1)->SetType(kIoTypeCounter);
    AddSerialTags(m_config, 3);
    m_dataLog->InitvTag();
    ASSERT_EQ(m_dataLog->GetTagCount(), kDataLogChannels + 3);
    // selected|Desc|OnChange|Percentage|Interval flag|Interval|serial|channel or port|type or index
    const QStringList expected{
        "0||1|50|0|5|0|0|0", "0||0|50|1|5|0|1|1", "0||1|50|0|5|0|2|2", "0||0|50|1|5|0|3|6", "0||0|50|1|5|0|4|6",
        "0||0|50|1|5|0|5|7", "0||0|50|1|5|1|0|0", "0||0|50|1|5|1|0|1", "0||0|50|1|5|1|0|2",
    };
    QStringList pool;
    for (int i = 0; i < m_dataLog->GetTagCount(); ++i) {
        const CTagSetting* t = m_dataLog->GetTag(static_cast<uint32_t>(i));
        pool.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                        .arg(t->selected)
                        .arg(t->Desc)
                        .arg(t->EnableOnChange)
                        .arg(t->Percentage)
                        .arg(t->EnableInterval)
                        .arg(t->Interval)
                        .arg(t->IsSerial)
                        .arg(t->ChannelOrPort)
                        .arg(t->TypeOrIndex));
    }
    // Types 0 and 2 start with on-change set and the interval flag off. The counter on channel 1,
    // the analog channels and the serial entries start the other way round: "0||0|50|1|5|0|1|1" is
    // channel 1 with type 1 and the interval flag set.
    EXPECT_EQ(pool, expected);
    EXPECT_EQ(m_dataLog->GetTag(static_cast<uint32_t>(kDataLogChannels + 3)), nullptr);
}

// ---- Configuration elements -------------------------------------------------------------------

TEST_F(DataLoggingPropertyTest, SavedElementsWithoutProfilesOrTagPush)
{
    Build();
    CDataLogFtpClientSetting* client = m_dataLog->GetFtpServer(0);
    client->URL = QStringLiteral("10.0.0.9");
    client->Username = QStringLiteral("ftpuser");
    client->Password = QStringLiteral("pw");
    // The login's enable flag is what appears as ModuleEnable=1 on the FTPServer element below;
    // Setting_0 itself carries just the user name and password.
    m_dataLog->GetFtpAccount(0)->Enable = 1;
    m_dataLog->SetTSType(1);
    m_dataLog->SetVOPCProfileSize(300);
    const QByteArray doc = Save(*m_dataLog);
    EXPECT_EQ(ChildNamesAt(doc, kService), (QStringList{"FTPServer", "DataLog", "LogisticsCenter"}));
    EXPECT_EQ(AttrsAt(doc, kService + "/FTPServer"), (QStringList{"ModuleEnable=1", "FSType=1"}));
    const QString admin = GetFactoryDefaultPassword();
    // The password is encoded here rather than written out, because its text comes from the
    // factory setting and is not fixed by this test.
    EXPECT_EQ(AttrsAt(doc, kService + "/FTPServer/Setting_0"),
              (QStringList{"Username=YWRtaW4=", "Password=" + Base64Encode(admin, static_cast<int>(admin.size()))}));
    // ModuleEnable is 0 because there is neither a user profile nor an enabled tag push.
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog"),
              (QStringList{"ModuleEnable=0", "VOPCProfileSize=300", "FSType=1", "TSType=1"}));
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup"), QStringList{"ProfileCount=0"});
    // The empty list means that the group is there without children; a group that was not written
    // would give "missing".
    EXPECT_EQ(ChildNamesAt(doc, kService + "/DataLog/ProfileGroup"), QStringList{});
    // The second client is written too, although it was never filled in.
    EXPECT_EQ(ChildNamesAt(doc, kService + "/LogisticsCenter/MetaData"), (QStringList{"FTPClientInfo", "FTPClientInfo"}));
    // Without "#k" the path leads to the first client. User and password are Base64 text, while
    // URL, port and time-out stay readable.
    EXPECT_EQ(AttrsAt(doc, kService + "/LogisticsCenter/MetaData/FTPClientInfo"),
              (QStringList{"FtpUrl=10.0.0.9", "Port=21", "ConnectionTimeout=1000", "Username=ZnRwdXNlcg==",
                           "Password=cHc="}));
    // Searches the whole document, so the plain user name must not turn up in another element
    // either.
    EXPECT_FALSE(doc.contains("ftpuser"));
}

// Follows the profile list through three states: tag push alone, tag push with two user profiles,
// and user profiles alone.
TEST_F(DataLoggingPropertyTest, TagPushAddsTheVOPCProfile)
{
    Build(DataLogModel::Main(false, QStringLiteral("VOPC_MaxRecordsPerFile=4000\n")));
    EnableVOPC(1);
    m_dataLog->SetVOPCProfileSize(700);
    QByteArray doc = Save(*m_dataLog);
    // value(0) gives an empty string for an empty list, so a missing element fails the comparison
    // instead of ending the run.
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog").value(0), QStringLiteral("ModuleEnable=1"));
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup"), QStringList{"ProfileCount=1"});
    EXPECT_EQ(ChildNamesAt(doc, kService + "/DataLog/ProfileGroup"), QStringList{"ProfileVOPC"});
    // The size 700 comes from the setter, 4000 from the model file, and FSType 1 is the default
    // VOPC storage.
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup/ProfileVOPC"),
              (QStringList{"Name=VOPCLGR6", "TotalSizeMB=700", "StartInstant=1", "MaxRecordsPerFile=4000",
                           "UniqueID=60000", "ReleaseDate=FFFF", "ProfileType=1", "FSType=1"}));
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup/ProfileVOPC/TagGroup"), QStringList{"TagCount=0"});

    // User profiles come first, numbered from 0; the VOPC profile takes the storage set for it.
    AddProfile(*m_dataLog, QStringLiteral("A6"), 1);
    AddProfile(*m_dataLog, QStringLiteral("B6"), 2);
    // ProfileVOPC must not come back as a user profile. If it did, the group saved below would
    // count four profiles instead of three.
    Load(*m_dataLog, Save(*m_dataLog)); // reads the VOPC storage back unchanged
    m_dataLog->SetFSType(0);
    doc = Save(*m_dataLog);
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup"), QStringList{"ProfileCount=3"});
    EXPECT_EQ(ChildNamesAt(doc, kService + "/DataLog/ProfileGroup"),
              (QStringList{"Profile0", "Profile1", "ProfileVOPC"}));
    // FSType is the last of the eight attributes, hence index 7. It follows the SetFSType call
    // after the load.
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog/ProfileGroup/ProfileVOPC").value(7), QStringLiteral("FSType=0"));

    // A user profile alone enables the logger.
    EnableVOPC(0);
    doc = Save(*m_dataLog);
    EXPECT_EQ(AttrsAt(doc, kService + "/DataLog").value(0), QStringLiteral("ModuleEnable=1"));
    EXPECT_EQ(ChildNamesAt(doc, kService + "/DataLog/ProfileGroup"), (QStringList{"Profile0", "Profile1"}));
}

// Saves into a tree that already has a LogisticsCenter, as when another property has written there
// first. The Save helper is not used because the tree must be prepared by hand.
TEST_F(DataLoggingPropertyTest, SaveJoinsAnExistingLogisticsCenter)
{
    Build();
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* service = parser->Create(QStringLiteral("Project"))->AddChild(QStringLiteral("ServiceConfiguration"));
    // The Mark attribute identifies this MetaData element, so the test can tell that it was kept
    // and not replaced by a new one.
    service->AddChild(QStringLiteral("LogisticsCenter"))->AddChild(QStringLiteral("MetaData"))
        ->AddAttr(QStringLiteral("Mark"), QStringLiteral("1"));
    m_dataLog->SaveXML(service);
    QByteArray doc;
    parser->Print(doc);
    // The tree is printed into doc before the parser is released; service must not be used after
    // this.
    CXMLParser_Release(parser);
    // LogisticsCenter stays in first place because it was there before, and no second one is added
    // after DataLog.
    EXPECT_EQ(ChildNamesAt(doc, QStringLiteral("ServiceConfiguration")), (QStringList{"LogisticsCenter", "FTPServer", "DataLog"}));
    EXPECT_EQ(AttrsAt(doc, QStringLiteral("ServiceConfiguration") + "/LogisticsCenter/MetaData"), QStringList{"Mark=1"});
    EXPECT_EQ(ChildNamesAt(doc, QStringLiteral("ServiceConfiguration") + "/LogisticsCenter/MetaData"), (QStringList{"FTPClientInfo", "FTPClientInfo"}));
}

TEST_F(DataLoggingPropertyTest, SettingsComeBackFromTheirElements)
{
    Build();
    // The second client is changed and the first left at its defaults, so clients swapped or lost
    // on the way would show.
    CDataLogFtpClientSetting* c1 = m_dataLog->GetFtpServer(1);
    c1->URL = QStringLiteral("ftp.example.net");
    c1->Port = QStringLiteral("2121");
    c1->Username = QStringLiteral("up");
    c1->Password = QStringLiteral("d0wn");
    c1->ConnectionTimeout = QStringLiteral("3000");
    CDataLogFtpAccount* login = m_dataLog->GetFtpAccount(0);
    login->Username = QStringLiteral("logs");
    login->Password = QStringLiteral("r3ad");
    login->Enable = 1;
    m_dataLog->SetFSType(0);
    m_dataLog->SetTSType(1);
    // Zero checks that the size itself is stored and is not taken as unset, which would bring back
    // the default 2000.
    m_dataLog->SetVOPCProfileSize(0);
    m_dataLog->SetExternalMemorySize(8);
    const QByteArray doc = Save(*m_dataLog);

    // A new configuration of the same model starts from the defaults, so the changed values found
    // in it can only come from the document.
    CDeviceConfig* other = MakeConfig();
    CDeviceDataLoggingProperty* loaded = DataLogOf(other);
    Load(*loaded, doc);
    EXPECT_EQ(Clients(*loaded), Clients(*m_dataLog));
    EXPECT_EQ(Logins(*loaded), QStringLiteral("logs/r3ad/1"));
    EXPECT_EQ(loaded->GetFSType(), 0);
    EXPECT_EQ(loaded->GetFtpServerStorage(), 0);
    EXPECT_EQ(loaded->GetVOPCProfileStorage(), 0);
    EXPECT_EQ(loaded->GetTSType(), 1);
    EXPECT_EQ(loaded->GetVOPCProfileSize(), 0);
    EXPECT_EQ(loaded->GetExternalMemorySize(), 1) << "held in memory only";
    // Saving the loaded property must give the same bytes, which also covers element order and
    // values without a check of their own above.
    EXPECT_EQ(Save(*loaded), doc);
}

TEST_F(DataLoggingPropertyTest, FtpClientsArePaddedToTwo)
{
    Build();
    // The document has one client. The second is filled in with port 21 and no time-out, unlike a
    // fresh property, whose clients have 1000.
    Load(*m_dataLog, Document("<LogisticsCenter><MetaData><FTPClientInfo FtpUrl=\"h\" Port=\"2100\" Username=\"dQ==\""
                              " Password=\"cA==\" ConnectionTimeout=\"700\"/></MetaData></LogisticsCenter>"));
    EXPECT_EQ(Clients(*m_dataLog), QStringLiteral("h|2100|u|p|700;|21|||"));

    // A client without a time-out takes the one before it; the first one 1000.
    Load(*m_dataLog, Document("<LogisticsCenter><Other/><MetaData><FTPClientInfo FtpUrl=\"a\"/>"
                              "<FTPClientInfo FtpUrl=\"b\" ConnectionTimeout=\"900\"/><FTPClientInfo FtpUrl=\"c\"/>"
                              "<Other FtpUrl=\"d\"/><FTPClientInfo FtpUrl=\"e\"/></MetaData></LogisticsCenter>"));
    // a has no time-out and gets 1000, b brings 900 and c takes it over. The Other element inside
    // MetaData ends the list, so e is not read, while the one before MetaData does no harm. Three
    // clients stay three: two is a minimum, not a limit.
    EXPECT_EQ(Clients(*m_dataLog), QStringLiteral("a|21|||1000;b|21|||900;c|21|||900"));

    // A MetaData element without clients still replaces the three from before, leaving two blank
    // ones.
    Load(*m_dataLog, Document("<LogisticsCenter><MetaData/></LogisticsCenter>"));
    EXPECT_EQ(Clients(*m_dataLog), QStringLiteral("|21|||;|21|||"));
}

TEST_F(DataLoggingPropertyTest, FtpServerLoginsFromAnyChild)
{
    Build();
    // The child's name does not matter, so Another is read like Setting_0. ModuleEnable goes to
    // the first login; the second gets 0.
    Load(*m_dataLog, Document("<FTPServer ModuleEnable=\"1\" FSType=\"0\"><Setting_0 Username=\"YQ==\" Password=\"Yg==\"/>"
                              "<Another Username=\"Yw==\" Password=\"ZA==\"/></FTPServer>"));
    EXPECT_EQ(Logins(*m_dataLog), QStringLiteral("a/b/1;c/d/0"));
    EXPECT_EQ(m_dataLog->GetFtpServerStorage(), 0);

    // Replaces the two logins by one. The missing password becomes empty, and without ModuleEnable
    // the login is off.
    Load(*m_dataLog, Document("<FTPServer FSType=\"1\"><Setting_0 Username=\"YQ==\"/></FTPServer>"));
    EXPECT_EQ(Logins(*m_dataLog), QStringLiteral("a//0"));
    EXPECT_EQ(m_dataLog->GetFtpServerStorage(), 1);

    // No login: the storage stays and nothing of the server is written.
    Load(*m_dataLog, Document("<FTPServer ModuleEnable=\"1\" FSType=\"0\"/>"));
    // The element is present but has no children, so the old login is dropped while its FSType 0
    // is ignored.
    EXPECT_EQ(m_dataLog->GetFtpAccountCount(), 0);
    EXPECT_EQ(m_dataLog->GetFtpServerStorage(), 1);
    EXPECT_EQ(ChildNamesAt(Save(*m_dataLog), kService), (QStringList{"DataLog", "LogisticsCenter"}));
}

TEST_F(DataLoggingPropertyTest, MissingElementsAndAttributesKeepTheirValues)
{
    Build();
    // Neither 1 nor 55 is a default (those are 0 and 2000), so a reset during loading would be
    // noticed.
    m_dataLog->SetTSType(1);
    m_dataLog->SetVOPCProfileSize(55);
    AddProfile(*m_dataLog, QStringLiteral("KEEP6"), 1);
    const QString clients = Clients(*m_dataLog);
    Load(*m_dataLog, Document("<Other/>"));
    EXPECT_EQ(m_dataLog->GetTSType(), 1);
    EXPECT_EQ(m_dataLog->GetProfileCount(), 1);
    EXPECT_EQ(Clients(*m_dataLog), clients);
    EXPECT_EQ(m_dataLog->GetFtpAccountCount(), 1);

    // DataLog is present with a single attribute: the storage changes, and the absent ones leave
    // their values alone.
    Load(*m_dataLog, Document("<DataLog FSType=\"0\"/>"));
    EXPECT_EQ(m_dataLog->GetTSType(), 1);
    EXPECT_EQ(m_dataLog->GetVOPCProfileSize(), 55);
    EXPECT_EQ(m_dataLog->GetFSType(), 0);
    EXPECT_EQ(m_dataLog->GetProfileCount(), 1) << "no ProfileGroup: the profiles stay";

    // A group read twice gives its profiles once.
    const QByteArray doc = Document("<DataLog><ProfileGroup><Profile0 Name=\"A6\"/><Profile1 Name=\"B6\"/>"
                                    "</ProfileGroup></DataLog>");
    // A ProfileGroup replaces the profiles that are there. KEEP6 goes with the first load, and the
    // second does not add to the first, so the count is 2 and not 3 or 4.
    Load(*m_dataLog, doc);
    Load(*m_dataLog, doc);
    EXPECT_EQ(m_dataLog->GetProfileCount(), 2);
}

TEST_F(DataLoggingPropertyTest, AnExpansionModuleKeepsOnlyItsPool)
{
    Build();
    // The module's model has to be loaded before a slot can be made from its key.
    AddDataLogModel(DataLogModel::Module(QStringLiteral("DL-MOD")));
    m_config->AddDeviceConfigSlot(QStringLiteral("DL-MOD"), 1, false, 1);
    CDeviceDataLoggingProperty* module = DataLogOf(m_config, 1);
    ASSERT_NE(module, nullptr);
    // The module has no serial port, so its pool is just the six channels.
    EXPECT_EQ(module->GetTagCount(), kDataLogChannels);
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* service = parser->Create(QStringLiteral("Project"))->AddChild(QStringLiteral("ServiceConfiguration"));
    module->SaveXML(service);
    // SaveXML adds nothing at all for a module, not even empty elements.
    EXPECT_EQ(service->GetFirstChild(), nullptr);
    CXMLParser_Release(parser);

    // Gives the module a profile by hand, so the calls below would have a tag to act on. On the
    // main unit the same type change would delete this tag with a message.
    CDataLogProfile* profile = AddProfile(*module, QStringLiteral("X6"), 1);
    AddIOTag(*profile, m_config, 1, 0);
    QStringList messages;
    module->OnChannelTypeChanged(0, nullptr, 1, 0, kIoTypeCounter, messages);
    module->ShiftSerialTags(0, 0, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(profile->Tags.size(), 1u);
}

// ---- Dependencies -----------------------------------------------------------------------------

TEST_F(DataLoggingPropertyTest, ChannelTypeChangeReportsThenDeletesEveryUse)
{
    Build();
    // Messages leave out the last character of the stored name, so LOGA6 appears as LOGA.
    CDataLogProfile* a = AddProfile(*m_dataLog, QStringLiteral("LOGA6"), 1);
    CDataLogProfile* b = AddProfile(*m_dataLog, QStringLiteral("LOGB6"), 2);
    AddIOTag(*a, m_config, 0, 1);
    AddIOTag(*a, m_config, 0, 2);
    AddIOTag(*b, m_config, 0, 1);
    AddIOTag(*b, m_config, 0, 1)->slot = 1; // another slot's channel 1
    AddSerialTag(*b, 1, 0);       // port 1 is no channel
    // Same slot and channel as a tag that will be deleted, but not selected: it is neither
    // reported nor removed, and is the final "0:1:0" of the second profile.
    AddIOTag(*b, m_config, 0, 1)->selected = 0;

    QStringList messages;
    // The first argument selects the pass: 1 reports the uses and changes nothing, 0 deletes them.
    // The new type equals the recorded one here, so there is nothing to report.
    m_dataLog->OnChannelTypeChanged(1, nullptr, 0, 1, kIoTypeDI, messages);
    EXPECT_TRUE(messages.isEmpty()) << "the type the tags recorded";
    m_dataLog->OnChannelTypeChanged(1, nullptr, 0, 1, kIoTypeCounter, messages);
    EXPECT_EQ(messages, (QStringList{"[Data Logging] Profile:LOGA's Tag uses this channel",
                                     "[Data Logging] Profile:LOGB's Tag uses this channel"}));
    // The tags are still complete after the check pass.
    EXPECT_EQ(TagsOf(), (QStringList{"0:1:0 0:2:2", "0:1:0 1:1:0 s0:1:0 0:1:0"}));
    messages.clear();
    m_dataLog->OnChannelTypeChanged(0, nullptr, 0, 1, kIoTypeCounter, messages);
    EXPECT_EQ(messages, (QStringList{"[Data Logging] Profile:LOGA's Tag is deleted!",
                                     "[Data Logging] Profile:LOGB's Tag is deleted!"}));
    // Each profile lost one tag. In the second, the tag of slot 1, the serial tag and the
    // unselected tag remain.
    EXPECT_EQ(TagsOf(), (QStringList{"0:2:2", "1:1:0 s0:1:0 0:1:0"}));
}

TEST_F(DataLoggingPropertyTest, SerialTagRemovalAndShift)
{
    Build();
    CDataLogProfile* a = AddProfile(*m_dataLog, QStringLiteral("SER6"), 1);
    // Port 0 gets entries 3 to 7, so there are entries before, at and after the removed ones. The
    // same entry number on port 1 and an I/O tag serve as bystanders.
    for (int entry : {3, 4, 5, 6, 7})
        AddSerialTag(*a, 0, entry);
    AddSerialTag(*a, 1, 6);
    AddIOTag(*a, m_config, 0, 0); // channel 0 is no port
    a->Tags[4]->selected = 0;     // removal does not look at the choice

    QStringList messages;
    m_dataLog->OnSerialTagRemoved(1, 0, 4, messages);
    EXPECT_EQ(messages, QStringList{"[Data Logging] Profile:SER's Tag uses this Tag"});
    messages.clear();
    // Removing does not renumber: after entry 4 is gone, the next one is still addressed as 5.
    // Closing the gap is left to ShiftSerialTags.
    for (int entry : {4, 5})
        m_dataLog->OnSerialTagRemoved(0, 0, entry, messages);
    EXPECT_EQ(messages, (QStringList{"[Data Logging] Profile:SER's Tag is deleted!",
                                     "[Data Logging] Profile:SER's Tag is deleted!"}));
    // Entries from 6 upward on port 0 move by -2, so 6 becomes 4 and 7 becomes 5, the latter
    // although it is not selected. Entry 3 lies before the start, and entry 6 on port 1 belongs to
    // another port.
    m_dataLog->ShiftSerialTags(0, 6, -2);
    EXPECT_EQ(TagsOf(), QStringList{"s0:0:3 s0:0:4 s0:0:5 s0:1:6 0:0:0"});
}

TEST_F(DataLoggingPropertyTest, SlotRemovalAndRenumbering)
{
    Build();
    CDataLogProfile* a = AddProfile(*m_dataLog, QStringLiteral("SLOTS6"), 1);
    AddIOTag(*a, m_config, 0, 0);
    // Built by hand because slots 2 and 3 hold no module here, and AddIOTag would read a channel's
    // type from them.
    for (int slot : {2, 3, 2}) {
        auto tag = std::make_unique<DataLoggingTag>();
        tag->selected = 1;
        tag->slot = slot;
        tag->ChannelOrPort = 1;
        a->Tags.push_back(std::move(tag));
    }
    AddSerialTag(*a, 0, 2)->slot = 2; // serial tags are not the slot's channels

    QStringList messages;
    // There is one message per matching tag, so the profile with two tags on slot 2 is named
    // twice.
    m_dataLog->OnSlotRemoved(1, m_config, 2, messages);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.value(0), QStringLiteral("[Data Logging] Profile:SLOTS's Tag uses this slot"));
    messages.clear();
    m_dataLog->OnSlotRemoved(0, m_config, 2, messages);
    EXPECT_EQ(messages.size(), 2);
    // Runs after the removal; before it, the tag moving from slot 3 to 2 would be taken for one of
    // the removed slot's. The serial tag keeps its slot value 2 throughout.
    m_dataLog->OnSlotIndexChanged(m_config, 3, 2);
    EXPECT_EQ(TagsOf(), QStringList{"0:0:0 2:1:0 s2:0:2"});
}

TEST_F(DataLoggingPropertyTest, ReorderedModulesTakeTheirTagsAlong)
{
    Build();
    AddDataLogModel(DataLogModel::Module(QStringLiteral("DL-MOD")));
    for (int slot : {1, 2, 3})
        m_config->AddDeviceConfigSlot(QStringLiteral("DL-MOD"), slot, false, 1);
    CDataLogProfile* profile = AddProfile(*m_dataLog, QStringLiteral("ROTATE6"), 1);
    // Channel numbers equal the original slot, so after the move "3:1:0" shows that the tag from
    // slot 1 is now on slot 3.
    for (int slot : {1, 2, 3}) {
        auto tag = std::make_unique<DataLoggingTag>();
        tag->selected = 1;
        tag->slot = slot;
        tag->ChannelOrPort = slot; // marks whose tag it was
        profile->Tags.push_back(std::move(tag));
    }
    // Module 1 to 3, 2 to 1, 3 to 2.
    m_config->GetSlot(1)->SetUserData(3);
    m_config->GetSlot(2)->SetUserData(1);
    m_config->GetSlot(3)->SetUserData(2);
    // The targets form a ring, so renumbering slot by slot on the same tags would go wrong: a tag
    // moved from 1 to 3 would then be caught by the move from 3 to 2.
    m_config->ApplyExpansionOrder();
    EXPECT_EQ(TagsOf(), QStringList{"3:1:0 1:2:0 2:3:0"});
}

// Sets up three profiles that use schedule 101 in different ways: A for logging and upload, B for
// upload, and C in a list its option leaves unused.
class ScheduleDeletionTest : public DataLoggingPropertyTest {
protected:
    void SetUp() override
    {
        // Built as a Z3100, since schedule deletion has no effect on other models.
        Build(DataLogModel::Main(true));
        auto* rules = dynamic_cast<CTFproperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropTapflow));
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // schedule list and the profiles.
        ASSERT_NE(rules, nullptr);
        // The number 101 is given twice under different names. The messages are expected to show
        // Weekend, the first match.
        for (auto [id, name] : {std::pair{100, "Night"}, std::pair{101, "Weekend"}, std::pair{101, "Later"}}) {
            auto item = std::make_unique<TFScheduleItem>();
            item->index = id;
            item->name = QString::fromLatin1(name);
            rules->GetScheduleList()->list.push_back(std::move(item));
        }
        m_a = AddProfile(*m_dataLog, QStringLiteral("A6"), 1);
        m_b = AddProfile(*m_dataLog, QStringLiteral("B6"), 2);
        m_c = AddProfile(*m_dataLog, QStringLiteral("C6"), 3);
        m_a->LoggingOption = 1;
        // 101 is listed twice on purpose, to show how many entries one deletion takes out.
        m_a->LoggingSchedules = {100, 101, 101};
        m_a->UploadOption = 1;
        m_a->UploadSchedules = {101};
        m_b->UploadOption = 2;
        m_b->UploadSchedules = {101};
        m_c->LoggingOption = 0; // logging always: its schedules are not in use
        m_c->LoggingSchedules = {101};
    }

    CDataLogProfile* m_a = nullptr;
    CDataLogProfile* m_b = nullptr;
    CDataLogProfile* m_c = nullptr;
};

TEST_F(ScheduleDeletionTest, CheckPassNamesEachProfileOnce)
{
    QStringList messages;
    m_dataLog->OnScheduleDeleted(1, 101, messages);
    // A uses 101 in both of its lists but is named once, and C is left out because its logging
    // option is 0.
    EXPECT_EQ(messages, (QStringList{"This schedule is selected by below service(s).",
                                     "\u2022    Data Logging: A, B"}));
    // After another service's lines the heading is not repeated.
    messages = QStringList{"[VantroOPC] uses it"};
    // The list already has a line, so just the bullet line is added. B does not use schedule 100
    // and is not named.
    m_dataLog->OnScheduleDeleted(1, 100, messages);
    EXPECT_EQ(messages, (QStringList{"[VantroOPC] uses it", "\u2022    Data Logging: A"}));
    messages.clear();
    // A schedule that no profile uses gives no heading either.
    m_dataLog->OnScheduleDeleted(1, 555, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(m_a->LoggingSchedules, (std::vector<int32_t>{100, 101, 101}));
}

TEST_F(ScheduleDeletionTest, ApplyPassDropsTheFirstEntryOfEachList)
{
    QStringList messages;
    m_dataLog->OnScheduleDeleted(0, 101, messages);
    // The messages follow the profiles in order, logging before upload, and give the schedule's
    // name. A gets one for its logging list although 101 is in it twice.
    EXPECT_EQ(messages, (QStringList{"[Data Logging - A : Log]: Weekend - The schedule is deleted!",
                                     "[Data Logging - A : Upload]: Weekend - The schedule is deleted!",
                                     "[Data Logging - B : Upload]: Weekend - The schedule is deleted!"}));
    // Of 100, 101, 101 the first 101 is taken out and the second stays. The lists with a single
    // 101 become empty.
    EXPECT_EQ(m_a->LoggingSchedules, (std::vector<int32_t>{100, 101}));
    EXPECT_TRUE(m_a->UploadSchedules.empty());
    EXPECT_TRUE(m_b->UploadSchedules.empty());
    // C keeps its entry, because a list that is not in use is not touched.
    EXPECT_EQ(m_c->LoggingSchedules, (std::vector<int32_t>{101}));
}

TEST_F(DataLoggingPropertyTest, SchedulesAreOnlyLookedAtOnZ3100)
{
    Build();
    CDataLogProfile* a = AddProfile(*m_dataLog, QStringLiteral("A6"), 1);
    // With option 1 and schedule 100 listed, this profile would be reported and changed on a
    // Z3100, so the empty result comes from the model alone.
    a->LoggingOption = 1;
    a->LoggingSchedules = {100};
    QStringList messages;
    m_dataLog->OnScheduleDeleted(1, 100, messages);
    m_dataLog->OnScheduleDeleted(0, 100, messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(a->LoggingSchedules, std::vector<int32_t>{100});
}

} // namespace
