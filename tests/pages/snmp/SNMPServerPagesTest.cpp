// The SNMP agent pages driven through their controls: the agent page's lists and edits stored as
// they are chosen and typed, its enabling over every switch, version and protocol combination,
// and the v1/v2c page's switch, edits and version list that stores nothing.

#include "SNMPServerSetting.h"
#include "SNMPServerV1V2CSetting.h"

#include "ModelTestSupport.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

namespace {

// The order of each list matters, because the tests name an entry by its position. Version 0 is
// SNMPv1/v2c, 1 is SNMPv3 and 2 is both; protocol 0 is None in all four protocol lists. Reordering
// an entry here changes what the expectations below mean.
const char kFullOptions[] = "\n[SNMP]\nVersion=SNMPv1/v2c,SNMPv3,SNMPv1/v2c/v3\nRead_Community=public\n"
                            "Write_Community=private\nV3ReadAuthProtocol=None,MD5,SHA\n"
                            "V3ReadPrivacyProtocol=None,DES,AES\nV3RWAuthProtocol=None,MD5,SHA\n"
                            "V3RWPrivacyProtocol=None,DES,AES\nSNMPTrapServerCount=2\n";

// Registers one model with the full options, one with no option text, and one whose SNMP setting
// is the v1/v2c page's. The models are added in the constructor, so a test body can create a
// config by model name straight away.
class SNMPServerPagesTest : public ModelTest {
protected:
    SNMPServerPagesTest()
    {
        TestModel full = MakeModel(QStringLiteral("SN-FULL"), QStringLiteral("SN-FULL"), {QStringLiteral("SNMP Server")});
        full.extra = QString::fromLatin1(kFullOptions);
        AddModel(full);
        TestModel bare = MakeModel(QStringLiteral("SN-BARE"), QStringLiteral("SN-BARE"), {QStringLiteral("SNMP Server")});
        bare.hwid = QStringLiteral("0x7202");
        AddModel(bare);
        TestModel v12 = MakeModel(QStringLiteral("SN-V12"), QStringLiteral("SN-V12"),
                                  {QStringLiteral("SNMP Server V1V2C")});
        v12.hwid = QStringLiteral("0x7203");
        v12.extra = QString::fromLatin1(kFullOptions);
        AddModel(v12);
    }
    // The page gets its config before Create, so the data is already there when the controls come
    // up. Failure is reported with EXPECT because the ASSERT macros need a function returning
    // void. The caller deletes the page if it wants to open another in its place.
    template <typename Page>
    Page* Open(CDeviceConfig* config)
    {
        auto* page = new Page(nullptr);
        page->SetDeviceConfig(config);
        EXPECT_TRUE(page->Create(Page::kTemplateId, m_harness.Window()));
        m_harness.Show(page);
        return page;
    }
    // The cast gives null when slot 0 holds no such property, and the callers don't check. Use it
    // just with models that have the "SNMP Server" setting; SN-V12 needs V12() instead.
    static CDeviceSNMPServerSettingProperty* Agent(CDeviceConfig* config)
    {
        return dynamic_cast<CDeviceSNMPServerSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropSNMP));
    }
    static CDeviceSNMPServerV1V2CSettingProperty* V12(CDeviceConfig* config)
    {
        return dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(
            config->GetSlot(0)->GetPropertyByType(kPropSNMPV1V2C));
    }
    // Goes through the opened popup rather than setCurrentIndex, so a choice reaches the page the
    // way a user's would.
    void Pick(QComboBox* list, int index)
    {
        m_harness.Focus(list);
        list->showPopup();
        m_harness.PickListEntry(list, index);
    }

    // The harness is declared after the group and so destroyed before it: its window goes while
    // the configs' group still exists.
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness;
};

using Page = CSNMPServerSetting;

// Enabled state of: version, v1/v2c read community, RO user, RO auth protocol, RO auth password,
// RO privacy protocol, RO privacy password, the same five of the RW user.
std::vector<bool> States(Page* page)
{
    // isEnabled() also takes in every ancestor, whereas isEnabledTo(page) stops at the page and
    // ignores what lies above it.
    std::vector<bool> states = {page->ListAt(Page::kVersion)->isEnabled(),
                                page->EditAt(Page::kReadCommunity)->isEnabled() &&
                                    page->EditAt(Page::kReadCommunity)->isEnabledTo(page)};
    // Relies on the page's constants being consecutive: from the user name edit, +1 is the
    // authentication password and +2 the privacy password; from the authentication list, +1 is the
    // privacy list. Two values above plus five per user make the twelve of each case.
    for (int user = 0; user < 2; ++user) {
        const int edit = user == 0 ? Page::kReadUser : Page::kRWUser;
        const int list = user == 0 ? Page::kReadAuth : Page::kRWAuth;
        // The casts give the braced list a single element type, which line edits and combo boxes
        // mixed would not have.
        for (QWidget* control : {static_cast<QWidget*>(page->EditAt(edit)), static_cast<QWidget*>(page->ListAt(list)),
                                 static_cast<QWidget*>(page->EditAt(edit + 1)),
                                 static_cast<QWidget*>(page->ListAt(list + 1)),
                                 static_cast<QWidget*>(page->EditAt(edit + 2))})
            states.push_back(control->isEnabledTo(page));
    }
    return states;
}

// Covers the rules as applied on loading: each case is written to the property first and the page
// opened afterwards. Changes made on an open page are covered by the next test.
TEST_F(SNMPServerPagesTest, TheAgentPageEnablesItsControlsByTheSwitchTheVersionAndEachUsersProtocols)
{
    struct Case {
        const char* name;
        int enable;
        int version;
        int roAuth, roPrivacy, rwAuth, rwPrivacy;
        std::vector<bool> states;
    };
    const bool T = true, F = false;
    // The rules nest. In "v3 only, no authentication" the read-only user has privacy 2 but
    // authentication 0, so the name and authentication list are on while the privacy list stays
    // off with both passwords. With authentication 1 and privacy 0, the privacy list opens and
    // just its password stays off. Version -1 behaves like v3 alone, so the community is off and
    // the users are on.
    const Case cases[] = {
        {"off", 0, 2, 1, 1, 1, 1, {F, F, F, F, F, F, F, F, F, F, F, F}},
        {"v1/v2c only", 1, 0, 1, 1, 1, 1, {T, T, F, F, F, F, F, F, F, F, F, F}},
        {"v3 only, no authentication", 1, 1, 0, 2, 0, 0, {T, F, T, T, F, F, F, T, T, F, F, F}},
        {"both, authentication without privacy", 1, 2, 1, 0, 2, 0, {T, T, T, T, T, T, F, T, T, T, T, F}},
        {"both, authentication and privacy", 1, 2, 2, 1, 1, 2, {T, T, T, T, T, T, T, T, T, T, T, T}},
        {"no version chosen", 1, -1, 1, 1, 0, 1, {T, F, T, T, T, T, T, T, T, F, F, F}},
    };
    for (const Case& c : cases) {
        // A new config for each case, so no setting carries over from the case before.
        CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("SN-FULL"));
        CDeviceSNMPServerSettingProperty* agent = Agent(config);
        agent->SetModuleEnable(c.enable);
        agent->SetVersionEnable(c.version);
        agent->SetV3ReadAuthProtocol(c.roAuth);
        agent->SetV3ReadPrivacyProtocol(c.roPrivacy);
        agent->SetV3RWAuthProtocol(c.rwAuth);
        agent->SetV3RWPrivacyProtocol(c.rwPrivacy);
        Page* page = Open<Page>(config);
        EXPECT_EQ(page->EnableBox()->isChecked(), c.enable != 0) << c.name;
        EXPECT_EQ(page->ListAt(Page::kVersion)->currentIndex(), c.version) << c.name;
        EXPECT_EQ(States(page), c.states) << c.name;
        delete page;
    }
}

TEST_F(SNMPServerPagesTest, TheAgentPageStoresEachChoiceAndKeystrokeAndReappliesItsRules)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("SN-FULL"));
    // Starting at v1/v2c keeps the v3 fields off after the switch is clicked, so the version
    // choice below is what turns them on.
    Agent(config)->SetVersionEnable(0);
    Page* page = Open<Page>(config);
    // Both values come from kFullOptions: its Read_Community and its three versions.
    EXPECT_EQ(page->EditAt(Page::kReadCommunity)->text(), "public");
    EXPECT_EQ(page->ListAt(Page::kVersion)->count(), 3);

    m_harness.Click(page->EnableBox());
    EXPECT_EQ(Agent(config)->GetModuleEnable(), 1);
    EXPECT_EQ(Agent(config)->GetVersionEnable(), 0);
    EXPECT_FALSE(page->EditAt(Page::kReadUser)->isEnabledTo(page));

    // From here each choice opens just the next step: version 2 the user name, SHA the
    // authentication password, DES the privacy password. The check after each pick that the
    // following field is still off shows the rules are applied again every time.
    Pick(page->ListAt(Page::kVersion), 2);
    EXPECT_EQ(Agent(config)->GetVersionEnable(), 2);
    EXPECT_TRUE(page->EditAt(Page::kReadUser)->isEnabledTo(page));
    EXPECT_FALSE(page->EditAt(Page::kReadAuthPassword)->isEnabledTo(page));
    Pick(page->ListAt(Page::kReadAuth), 2);
    EXPECT_EQ(Agent(config)->GetV3ReadAuthProtocol(), 2);
    EXPECT_TRUE(page->EditAt(Page::kReadAuthPassword)->isEnabledTo(page));
    EXPECT_FALSE(page->EditAt(Page::kReadPrivacyPassword)->isEnabledTo(page));
    Pick(page->ListAt(Page::kReadPrivacy), 1);
    EXPECT_EQ(Agent(config)->GetV3ReadPrivacyProtocol(), 1);
    EXPECT_TRUE(page->EditAt(Page::kReadPrivacyPassword)->isEnabledTo(page));
    EXPECT_FALSE(page->EditAt(Page::kRWAuthPassword)->isEnabledTo(page)) << "the other user keeps its own rules";

    // Pairs an edit with the getter of its stored value through a member pointer, so one loop can
    // serve several fields.
    struct Typed {
        int edit;
        QString (CDeviceSNMPServerSettingProperty::*get)() const;
    };
    // Must come after the picks above, since the user name and privacy password accept typing just
    // once the version and protocols have enabled them.
    for (const Typed& t : {Typed{Page::kContact, &CDeviceSNMPServerSettingProperty::GetContact},
                           Typed{Page::kReadCommunity, &CDeviceSNMPServerSettingProperty::GetReadCommunity},
                           Typed{Page::kReadUser, &CDeviceSNMPServerSettingProperty::GetReadOnlyUserName},
                           Typed{Page::kReadPrivacyPassword, &CDeviceSNMPServerSettingProperty::GetReadOnlyPrivatePwd}}) {
        QLineEdit* edit = page->EditAt(t.edit);
        m_harness.Retype(edit, QStringLiteral("ab"));
        EXPECT_EQ((Agent(config)->*t.get)(), "ab") << t.edit;
        // Moves the cursor to the end without selecting, so "c" is appended to "ab" and does not
        // replace it. Focus stays in the edit, so "abc" must have been stored without leaving the
        // field.
        edit->end(false);
        QTest::keyClicks(edit, QStringLiteral("c"));
        EXPECT_EQ((Agent(config)->*t.get)(), "abc") << "stored at every keystroke";
    }
    EXPECT_EQ(page->EditAt(Page::kReadAuthPassword)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(page->EditAt(Page::kRWPrivacyPassword)->echoMode(), QLineEdit::Password);
    // An emptied community is stored as empty and does not fall back to the model's default,
    // "private".
    m_harness.Retype(page->EditAt(Page::kWriteCommunity), QString());
    EXPECT_EQ(Agent(config)->GetWriteCommunity(), "");

    m_harness.Retype(page->EditAt(Page::kLocation), QString(40, u'x'));
    EXPECT_EQ(Agent(config)->GetLocation(), QString(30, u'x')) << "cut to 30";
}

// The 30-character limit holds for typing, not for what is already stored. QLineEdit cuts a text
// set beyond its maximum length, so seeing all 35 characters means that the contact edit's limit
// did not apply to the loaded text.
TEST_F(SNMPServerPagesTest, ALongStoredTextIsShownWholeAndAnEmptyLoadSelectsNoVersion)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("SN-FULL"));
    Agent(config)->SetContact(QString(35, u'c'));
    Page* page = Open<Page>(config);
    EXPECT_EQ(page->EditAt(Page::kContact)->text(), QString(35, u'c'));
    EXPECT_EQ(page->EditAt(Page::kLocation)->maxLength(), 30);

    CDeviceConfig* bare = m_group.AddDeviceConfig(QStringLiteral("SN-BARE"));
    // Switched on, so that the states checked below follow from the missing version and not from
    // the switch.
    Agent(bare)->SetModuleEnable(1);
    Agent(bare)->SetVersionEnable(-1);
    Page* empty = Open<Page>(bare);
    EXPECT_EQ(empty->ListAt(Page::kVersion)->currentIndex(), -1);
    EXPECT_FALSE(empty->EditAt(Page::kReadCommunity)->isEnabledTo(empty)) << "no version counts as v3 only";
    EXPECT_TRUE(empty->EditAt(Page::kReadUser)->isEnabledTo(empty));
}

TEST_F(SNMPServerPagesTest, TheV1V2cPageShowsTheFirstVersionStoresNoneAndEnablesByItsSwitch)
{
    using V12Page = CSNMPServerV1V2CSetting;
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("SN-V12"));
    // A stored 2 differs from the first entry, so index 0 on the page cannot have been read from
    // the property.
    V12(config)->SetVersionEnable(2);
    V12Page* page = Open<V12Page>(config);
    EXPECT_EQ(page->VersionList()->count(), 3);
    EXPECT_EQ(page->VersionList()->currentIndex(), 0);
    EXPECT_FALSE(page->EnableBox()->isChecked());
    for (int edit = 0; edit < V12Page::kEditCount; ++edit)
        EXPECT_FALSE(page->EditAt(edit)->isEnabledTo(page)) << edit;
    EXPECT_FALSE(page->VersionList()->isEnabled());

    m_harness.Click(page->EnableBox());
    EXPECT_EQ(V12(config)->GetModuleEnable(), 1);
    for (int edit = 0; edit < V12Page::kEditCount; ++edit)
        EXPECT_TRUE(page->EditAt(edit)->isEnabledTo(page)) << edit;
    // Moves the list off its first entry; without this, finding index 0 after reopening would
    // prove nothing.
    Pick(page->VersionList(), 1);
    m_harness.Retype(page->EditAt(V12Page::kReadCommunity), QString());
    EXPECT_EQ(V12(config)->GetReadCommunity(), "");
    m_harness.Retype(page->EditAt(V12Page::kContact), QString(40, u'k'));
    EXPECT_EQ(V12(config)->GetContact(), QString(40, u'k')) << "no length limit";

    // Reopens on the same config. The edits are enabled at once because the click above stored the
    // switch as 1.
    delete page;
    page = Open<V12Page>(config);
    EXPECT_EQ(page->VersionList()->currentIndex(), 0) << "reopened, the first entry again";
    EXPECT_TRUE(page->EditAt(V12Page::kContact)->isEnabledTo(page));
}

} // namespace
