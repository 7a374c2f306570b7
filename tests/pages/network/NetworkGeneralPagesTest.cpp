// The "General" item under "Network" driven through its controls: which sub-pages a head gets,
// the web console and idle timeout, the first expansion module's address checked against the
// device address and the modules' range, and the interface selection with its enabling, its
// forced "Wake On Call", its numbers and its caller list.

#include "NetworkGeneralBasePage.h"
#include "NetworkGeneralGeneralSetting.h"
#include "NetworkGeneralMajorSetting.h"
#include "NetworkGeneralMajorSetting_N3300.h"
#include "NetworkGeneralPages.h"

#include "NetworkPagesTestSupport.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "SettingPageFactory.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// The two address messages belong to different refusals of the same control: this one for a range
// that would hold the device address, the next for an address outside the modules' own range.
const QString kRangeMessage = QStringLiteral("Device IP address cannot be in the range of expansion slot IP address.");
const QString kSlotRangeMessage =
    QStringLiteral("The IP address only supports an input range from 192.168.0.1 to 192.168.255.220.");
// Holds a line break, and the test compares the whole text, so the break is part of what the box
// must show.
const QString kPhoneMessage = QStringLiteral("Invalid input.\n0-9 or '+' is required in the phone number field.");

// Fixture for the host page and its sub-pages. Tests that need the interface selection use the
// class derived from it below.
class NetworkGeneralPagesTest : public NetworkPagesTest {
protected:
    // The host gets its configuration in the constructor, and its sub-pages can be asked for only
    // after Create. That is why the log sink is handed over last, and only when there is a general
    // page to take it.
    CNetworkGeneralBasePage* Open(CDeviceConfig* config)
    {
        auto* host = new CNetworkGeneralBasePage(config);
        EXPECT_TRUE(host->Create(CNetworkGeneralBasePage::kTemplateId, m_harness.Window()));
        m_harness.Show(host);
        if (host->GeneralPage())
            host->GeneralPage()->SetLogSink(&m_log);
        return host;
    }
    // Reads what the control shows. Several tests compare it with the stored address, since the
    // two may differ after a refusal.
    static QString Shown(CIPAddressCtrl* address)
    {
        QString text;
        GetIPAddressCtrlText(*address, text);
        return text;
    }
};

TEST_F(NetworkGeneralPagesTest, CellularHeadsBelowTheWifiModesGetTheirInterfacePageOnTop)
{
    // One row per head. A null class means that the head gets no interface page, and the template
    // number is then not looked at.
    struct Case {
        const char* model;
        const char* interfaceClass; // null: none
        int interfaceTemplate;
    };
    for (const Case& c : {Case{"NW-CELL", "CNetworkGeneralMajorSetting", 5010},
                          Case{"NW-N3300", "CNetworkGeneralMajorSetting", 5010},
                          Case{"NW-Z3100", "CNetworkGeneralMajorSetting_N3300", 5035}, Case{"NW-WIFI", nullptr, 0},
                          Case{"NW-LAN", nullptr, 0}, Case{"NW-K3100", nullptr, 0}}) {
        CNetworkGeneralBasePage* host = Open(Add(c.model));
        // An ASSERT, because the lines after it use the pointer and a missing page would crash the
        // run.
        ASSERT_NE(host->GeneralPage(), nullptr) << c.model;
        EXPECT_EQ(host->GeneralPage()->TemplateId(), 5009);
        CNetworkGeneralMajorSetting* top = host->InterfacePage();
        if (c.interfaceClass) {
            ASSERT_NE(top, nullptr) << c.model;
            // InterfacePage returns the base type for either form, so the class name from the meta
            // object is what tells them apart.
            EXPECT_STREQ(top->metaObject()->className(), c.interfaceClass);
            EXPECT_EQ(top->TemplateId(), c.interfaceTemplate);
            EXPECT_EQ(top->pos(), QPoint(0, 0));
            // The general page starts where the interface page ends. Without one it moves up to
            // the top, as the other branch checks.
            EXPECT_EQ(host->GeneralPage()->pos(), QPoint(0, top->height())) << c.model;
        } else {
            EXPECT_EQ(top, nullptr) << c.model;
            EXPECT_EQ(host->GeneralPage()->pos(), QPoint(0, 0)) << c.model;
        }
        // Each host is removed before the next head is opened, so the pages of different heads do
        // not pile up in the window.
        delete host;
    }
}

TEST_F(NetworkGeneralPagesTest, TheHostsRegisterWithTheZ3100FormAsTheGeneralPagesVariant)
{
    // The registry is shared by the whole process, so what is registered here would still be there
    // for later tests. The end of this test therefore overwrites the entries with empty ones.
    RegisterNetworkGeneralPages();
    const QStringList classes = RegisteredSettingPageClasses();
    EXPECT_TRUE(classes.contains(QStringLiteral("CNetworkGeneralBasePage")));
    EXPECT_TRUE(classes.contains(QStringLiteral("CNetworkLanSetting")));
    const QString general = QStringLiteral("CNetworkGeneralBasePage");
    // The variant names the form and not the head: a Z3100 head asks for "N3300", the same ending
    // as its interface page's class. An empty text stands for the ordinary form.
    EXPECT_EQ(SettingPageVariant(general, Add("NW-Z3100")), "N3300");
    EXPECT_EQ(SettingPageVariant(general, Add("NW-CELL")), "");
    for (const QString& name : {general, QStringLiteral("CNetworkLanSetting")})
        RegisterSettingPageClass(name, {});
    RegisterSettingPageVariants(general, {});
}

TEST_F(NetworkGeneralPagesTest, K3100AndZ3100HeadsKeepTheirWebConsoleAndShowNoExpansionAddress)
{
    for (const char* model : {"NW-LAN", "NW-K3100", "NW-Z3100"}) {
        // Converted to QByteArray so that the text is compared; two plain character pointers would
        // be compared by address.
        const bool own = QByteArray(model) != "NW-LAN";
        CNetworkGeneralGeneralSetting* page = Open(Add(model))->GeneralPage();
        // This is about whether the box can be changed, not whether it is ticked.
        EXPECT_EQ(page->WebConsoleBox()->isEnabled(), !own) << model;
        EXPECT_EQ(page->ExpansionAddress()->isVisible(), !own) << model;
        EXPECT_EQ(page->ExpansionLabel()->isVisible(), !own) << model;
    }
}

TEST_F(NetworkGeneralPagesTest, TheWebConsoleAndTheIdleTimeoutAreStoredAsClickedAndTyped)
{
    CDeviceConfig* config = Add("NW-LAN");
    CNetworkGeneralGeneralSetting* page = Open(config)->GeneralPage();
    EXPECT_TRUE(page->WebConsoleBox()->isChecked());
    EXPECT_TRUE(page->IdleTimeoutBox()->isChecked());
    EXPECT_TRUE(page->IdleTimeoutEdit()->isEnabled());
    EXPECT_EQ(page->IdleTimeoutEdit()->text(), "60");
    EXPECT_EQ(Shown(page->ExpansionAddress()), "192.168.127.1");

    // The box starts ticked, so one click has to store 0.
    m_harness.Click(page->WebConsoleBox());
    EXPECT_EQ(Network(config)->GetEnableWebAccess(), 0);
    // Clicked twice, because the edit must follow the box in both directions: disabled without a
    // timeout, enabled again with one. The typing below needs it enabled.
    m_harness.Click(page->IdleTimeoutBox());
    EXPECT_EQ(Network(config)->GetEnableServerSocketIdleTimeout(), 0);
    EXPECT_FALSE(page->IdleTimeoutEdit()->isEnabled());
    m_harness.Click(page->IdleTimeoutBox());
    EXPECT_TRUE(page->IdleTimeoutEdit()->isEnabled());

    // The value 300 is within range, and the text keeps its leading zeros because the setting is
    // stored as text and not as a number.
    m_harness.Retype(page->IdleTimeoutEdit(), QStringLiteral("00300"));
    m_harness.Leave();
    EXPECT_EQ(Network(config)->GetValueServerSocketIdleTimeout(), "00300") << "kept as typed";
    // One below the range, nothing at all, and one above the range. An empty edit is refused like
    // a wrong number.
    for (const char* typed : {"0", "", "65536"}) {
        // Cleared in each round so that a count of 1 means this entry alone.
        m_box.Recorder().Clear();
        m_harness.Retype(page->IdleTimeoutEdit(), QString::fromLatin1(typed));
        m_harness.Leave();
        ASSERT_EQ(m_box.Count(), 1u) << typed;
        EXPECT_EQ(m_box.Recorder().Last().text, "The number should be between 1 and 65535.");
        // The edit returns to the last accepted text, zeros included, and takes the focus back
        // although the harness had just left it, so the user can correct the entry.
        EXPECT_EQ(page->IdleTimeoutEdit()->text(), "00300") << typed;
        EXPECT_TRUE(page->IdleTimeoutEdit()->hasFocus()) << typed;
        EXPECT_EQ(Network(config)->GetValueServerSocketIdleTimeout(), "00300");
    }
}

TEST_F(NetworkGeneralPagesTest, TheExpansionRangeMayNotHoldTheDeviceAddress)
{
    CDeviceConfig* config = Add("NW-LAN");
    // The cases below are worked out for this device address and would mean nothing with another,
    // so the test stops if the head starts differently.
    ASSERT_EQ(Network(config)->GetIpAddress(), "192.168.1.40");
    CNetworkGeneralGeneralSetting* page = Open(config)->GeneralPage();
    CIPAddressCtrl* expansion = page->ExpansionAddress();
    struct Case {
        const char* typed;
        bool refused;
    };
    for (const Case& c : {Case{"192.168.1.9", true}, Case{"192.168.1.40", true}, Case{"192.168.1.8", false},
                          Case{"192.168.1.41", false}}) {
        // Stored afresh for each case and unlike any typed address, so both a kept and a replaced
        // value can be recognised. The setter returns 0 when it took the address.
        ASSERT_EQ(Network(config)->SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.5.1")), 0);
        m_box.Recorder().Clear();
        m_log.Clear();
        EnterAddress(expansion, QString::fromLatin1(c.typed));
        // A refused address stays on the screen for the user to change, while the stored one is
        // left alone. Shown and stored then differ.
        EXPECT_EQ(Shown(expansion), QString::fromLatin1(c.typed)) << c.typed;
        if (c.refused) {
            ASSERT_EQ(m_box.Count(), 1u) << c.typed;
            EXPECT_EQ(m_box.Recorder().Last().text, kRangeMessage);
            EXPECT_EQ(m_log.Lines(), QStringList{kRangeMessage});
            EXPECT_EQ(Network(config)->GetPrivateIpFirstSlotSlaveModule(), "192.168.5.1") << c.typed;
        } else {
            EXPECT_EQ(m_box.Count(), 0u) << c.typed;
            EXPECT_EQ(Network(config)->GetPrivateIpFirstSlotSlaveModule(), QString::fromLatin1(c.typed));
        }
    }
}

TEST_F(NetworkGeneralPagesTest, AnAddressOutsideTheModulesRangeShowsItsCorrectionAndKeepsTheStoredOne)
{
    CDeviceConfig* config = Add("NW-LAN");
    CNetworkGeneralGeneralSetting* page = Open(config)->GeneralPage();
    CIPAddressCtrl* expansion = page->ExpansionAddress();
    struct Case {
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"10.0.0.5", "192.168.0.5"}, Case{"192.168.3.221", "192.168.3.220"},
                          Case{"192.168.3.0", "192.168.3.1"}, Case{"", "192.168.0.1"}}) {
        m_box.Recorder().Clear();
        m_log.Clear();
        EnterAddress(expansion, QString::fromLatin1(c.typed));
        ASSERT_EQ(m_box.Count(), 1u) << c.typed;
        EXPECT_EQ(m_box.Recorder().Last().text, kSlotRangeMessage);
        EXPECT_EQ(m_log.Lines(), QStringList{kSlotRangeMessage});
        EXPECT_EQ(Shown(expansion), QString::fromLatin1(c.shown)) << c.typed;
        // Only the screen shows the correction at this point; the configuration keeps the head's
        // first address through all four cases.
        EXPECT_EQ(Network(config)->GetPrivateIpFirstSlotSlaveModule(), "192.168.127.1") << c.typed;
    }
    // The correction itself is stored once the field is left with it.
    m_harness.Focus(expansion->FieldEdit(3));
    m_harness.Leave();
    // This is the correction left by the last case, the blank control. Adding or reordering cases
    // above changes the address expected here.
    EXPECT_EQ(Network(config)->GetPrivateIpFirstSlotSlaveModule(), "192.168.0.1");
}

// ---- Interface selection ----------------------------------------------------------------------

class InterfacePageTest : public NetworkGeneralPagesTest {
protected:
    // The host is not returned, but it is the parent of the page, which is how a test can reach it
    // to delete it.
    CNetworkGeneralMajorSetting* OpenInterface(CDeviceConfig* config)
    {
        CNetworkGeneralMajorSetting* page = Open(config)->InterfacePage();
        EXPECT_NE(page, nullptr);
        return page;
    }
    // The enabled state of: always on, on demand, by Tapflow, wake on call, caller list, the
    // connection check's nine controls (all alike).
    static std::vector<bool> States(CNetworkGeneralMajorSetting* page)
    {
        std::vector<bool> states = {page->AlwaysOnRadio()->isEnabled(), page->OnDemandRadio()->isEnabled(),
                                    page->ByTapflowBox()->isEnabled(), page->WakeOnCallBox()->isEnabled(),
                                    page->CallerList()->isEnabled()};
        // The first control stands for the group, and the loop checks the others against it. That
        // lets a single value describe the whole connection check.
        const bool check = page->ConnectionCheckControls().front()->isEnabled();
        for (QWidget* control : page->ConnectionCheckControls())
            EXPECT_EQ(control->isEnabled(), check);
        states.push_back(check);
        return states;
    }
};

TEST_F(InterfacePageTest, TheTwoChoicesEnableTheirControlsOnEveryHead)
{
    struct Case {
        const char* name;
        const char* model;
        int cellularOnly;
        int alwaysOn;
        std::vector<bool> states;
    };
    // With cellular only, the two connection radios are enabled, and on demand adds the settings
    // that go with it, except "Wake On Call" on N3300 and Z3100 heads. With the LAN first all of
    // these are off and just the connection check is enabled, whatever the always-on setting says.
    const Case cases[] = {
        {"cellular only, always on", "NW-CELL", 1, 1, {true, true, false, false, false, false}},
        {"cellular only, on demand", "NW-CELL", 1, 0, {true, true, true, true, true, false}},
        {"LAN first, always on", "NW-CELL", 0, 1, {false, false, false, false, false, true}},
        {"LAN first, on demand", "NW-CELL", 0, 0, {false, false, false, false, false, true}},
        {"N3300 on demand", "NW-N3300", 1, 0, {true, true, true, false, true, false}},
        {"N3300 LAN first", "NW-N3300", 0, 0, {false, false, false, false, false, true}},
        {"Z3100 on demand", "NW-Z3100", 1, 0, {true, true, true, false, true, false}},
        {"Z3100 always on", "NW-Z3100", 1, 1, {true, true, false, false, false, false}},
    };
    for (const Case& c : cases) {
        CDeviceConfig* config = Add(c.model);
        // Both choices are stored before the page opens, so this test covers the first fill of the
        // page; the next one covers changes by click.
        Network(config)->SetCellularAsPrimary(c.cellularOnly);
        Network(config)->SetCellularAlwaysOn(c.alwaysOn);
        CNetworkGeneralMajorSetting* page = OpenInterface(config);
        EXPECT_EQ(page->CellularOnlyRadio()->isChecked(), c.cellularOnly != 0) << c.name;
        // The checked radios follow the stored values even where they are disabled, as with the
        // LAN first.
        EXPECT_EQ(page->LanPrimaryRadio()->isChecked(), c.cellularOnly == 0) << c.name;
        EXPECT_EQ(page->AlwaysOnRadio()->isChecked(), c.alwaysOn != 0) << c.name;
        EXPECT_EQ(page->OnDemandRadio()->isChecked(), c.alwaysOn == 0) << c.name;
        EXPECT_EQ(States(page), c.states) << c.name;
        // Deletes the host, and Qt deletes the page together with its parent.
        delete page->parentWidget();
    }
}

TEST_F(InterfacePageTest, TheRadiosAndBoxesStoreWhatIsClickedAndReEnableTheControls)
{
    CDeviceConfig* config = Add("NW-CELL");
    CNetworkGeneralMajorSetting* page = OpenInterface(config);
    // The head's starting point: cellular only and always on.
    EXPECT_EQ(States(page), (std::vector<bool>{true, true, false, false, false, false}));
    EXPECT_TRUE(page->ByTapflowBox()->isVisible());

    m_harness.Click(page->OnDemandRadio());
    EXPECT_EQ(Network(config)->GetCellularAlwaysOn(), 0);
    EXPECT_TRUE(page->AlwaysOnRadio()->isEnabled());
    EXPECT_TRUE(page->CellularOnlyRadio()->isChecked()) << "the pairs exclude only their own partner";
    EXPECT_EQ(States(page), (std::vector<bool>{true, true, true, true, true, false}));

    // This box starts ticked and "Wake On Call" does not, so one click each stores 0 for the first
    // and 1 for the second. Both can be clicked only now that the link is on demand.
    m_harness.Click(page->ByTapflowBox());
    EXPECT_EQ(Network(config)->GetByTapflow(), 0);
    m_harness.Click(page->WakeOnCallBox());
    EXPECT_EQ(Network(config)->GetWakeOnCall(), 1);

    m_harness.Click(page->LanPrimaryRadio());
    EXPECT_EQ(Network(config)->GetCellularAsPrimary(), 0);
    // With the LAN first the connection radios are disabled but not reset, so the earlier choice
    // is still there on return.
    EXPECT_TRUE(page->OnDemandRadio()->isChecked());
    EXPECT_EQ(States(page), (std::vector<bool>{false, false, false, false, false, true}));
    // Has to come before the click on the always-on radio, which is disabled for as long as the
    // LAN is first.
    m_harness.Click(page->CellularOnlyRadio());
    EXPECT_EQ(Network(config)->GetCellularAsPrimary(), 1);
    m_harness.Click(page->AlwaysOnRadio());
    EXPECT_EQ(Network(config)->GetCellularAlwaysOn(), 1);
}

TEST_F(InterfacePageTest, N3300AndZ3100HeadsShowWakeOnCallForcedWithoutStoringIt)
{
    for (const char* model : {"NW-N3300", "NW-Z3100"}) {
        CDeviceConfig* config = Add(model);
        // On demand is the state in which other heads enable "Wake On Call". Finding the box
        // disabled here shows that the head locks it, and not the always-on setting.
        Network(config)->SetCellularAlwaysOn(0);
        CNetworkGeneralMajorSetting* page = OpenInterface(config);
        EXPECT_FALSE(page->ByTapflowBox()->isVisible()) << model;
        EXPECT_TRUE(page->WakeOnCallBox()->isChecked()) << model;
        EXPECT_FALSE(page->WakeOnCallBox()->isEnabled()) << model;
        // The tick is for display only: opening the page must not write it to the configuration.
        EXPECT_EQ(Network(config)->GetWakeOnCall(), 0) << model;
        // Going to always on and back runs the enabling again, which on other heads would unlock
        // the box. Tick, lock and stored 0 all have to survive it.
        m_harness.Click(page->AlwaysOnRadio());
        m_harness.Click(page->OnDemandRadio());
        EXPECT_TRUE(page->WakeOnCallBox()->isChecked()) << model;
        EXPECT_FALSE(page->WakeOnCallBox()->isEnabled()) << model;
        EXPECT_EQ(Network(config)->GetWakeOnCall(), 0) << model;
    }
    // The Z3100 form puts "Wake On Call" where the others show "By Tapflow Plus".
    CNetworkGeneralMajorSetting* z3100 = OpenInterface(Add("NW-Z3100"));
    CNetworkGeneralMajorSetting* other = OpenInterface(Add("NW-CELL"));
    EXPECT_LT(z3100->WakeOnCallBox()->y(), z3100->CallerList()->y());
    EXPECT_LT(other->ByTapflowBox()->y(), other->WakeOnCallBox()->y());
    // Positions are relative to each page's own parent, so they can be compared between the two
    // forms.
    EXPECT_EQ(z3100->WakeOnCallBox()->y(), other->ByTapflowBox()->y());
}

TEST_F(InterfacePageTest, TheConnectionCheckStoresItsDestinationAsTypedAndItsNumbersWithinRange)
{
    CDeviceConfig* config = Add("NW-CELL");
    // The connection check is enabled only with the LAN first; with cellular only its edits could
    // not be typed into.
    Network(config)->SetCellularAsPrimary(0);
    CNetworkGeneralMajorSetting* page = OpenInterface(config);
    EXPECT_EQ(page->CheckCountEdit()->text(), "3");
    EXPECT_EQ(page->RetryIntervalEdit()->text(), "30");
    EXPECT_EQ(page->DestinationEdit()->maxLength(), 60);

    // The destination is free text: no form is required of it, only the limit of 60 characters
    // applies.
    m_harness.Retype(page->DestinationEdit(), QStringLiteral("not a url at all"));
    m_harness.Leave();
    EXPECT_EQ(Network(config)->GetDestURL(), "not a url at all");

    struct Case {
        QLineEdit* edit;
        const char* typed;
        bool refused;
        const char* message;
    };
    // The cases run in order and build on each other. Each edit first takes a valid value, and the
    // refusals after it must fall back to that one. 0 lies just below the count's range, and 9 and
    // 601 lie just outside 10 to 600.
    const Case cases[] = {
        {page->CheckCountEdit(), "255", false, ""},
        {page->CheckCountEdit(), "0", true, "The number should be between 1 and 255."},
        {page->CheckCountEdit(), "", true, "The number should be between 1 and 255."},
        {page->RetryIntervalEdit(), "10", false, ""},
        {page->RetryIntervalEdit(), "9", true, "The number should be between 10 and 600."},
        {page->RetryIntervalEdit(), "601", true, "The number should be between 10 and 600."},
    };
    for (const Case& c : cases) {
        // Taken before typing, so a refused "0" is expected to go back to the 255 of the case
        // before it.
        const QString before = c.edit->text();
        m_box.Recorder().Clear();
        m_harness.Retype(c.edit, QString::fromLatin1(c.typed));
        m_harness.Leave();
        if (c.refused) {
            ASSERT_EQ(m_box.Count(), 1u) << c.typed;
            EXPECT_EQ(m_box.Recorder().Last().text, QString::fromLatin1(c.message));
            EXPECT_EQ(c.edit->text(), before) << c.typed;
            EXPECT_TRUE(c.edit->hasFocus()) << c.typed;
        } else {
            EXPECT_EQ(m_box.Count(), 0u) << c.typed;
        }
    }
    // The last accepted values, so none of the refused entries reached the configuration in
    // between.
    EXPECT_EQ(Network(config)->GetContinuousCheckCount(), 255);
    EXPECT_EQ(Network(config)->GetRetryInterval(), 10);
}

TEST_F(InterfacePageTest, TheCallerListHasARowPerCallerAndEditsOnlyThePhoneNumbers)
{
    CDeviceConfig* config = Add("NW-CELL");
    // Stored before the page opens and in the second row, so the list has to place the number by
    // its index. It is also the value that a refused edit of that row must return to.
    Network(config)->SetCallerId(1, QStringLiteral("+4930123"));
    CNetworkGeneralMajorSetting* page = OpenInterface(config);
    CInCellListCtrl* list = page->CallerList();
    ASSERT_EQ(list->GetItemCount(), 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(list->GetItemText(row, 0), QString::number(row));
    EXPECT_EQ(list->GetItemText(1, 1), "+4930123");
    EXPECT_EQ(list->GetColumnWidth(0), 60);
    EXPECT_EQ(list->GetColumnWidth(1), 254);
    // The number of rows depends on the head: three here against five above. The first page stays
    // open beside this one and is used again below.
    EXPECT_EQ(OpenInterface(Add("NW-N3300"))->CallerList()->GetItemCount(), 3);

    // The list is disabled while the cellular link is always on.
    m_harness.Click(page->OnDemandRadio());
    m_harness.ClickCell(list, 0, 0);
    EXPECT_FALSE(list->IsEditing()) << "the index is not edited";

    struct Case {
        int row;
        const char* typed;
        const char* stored;
        bool refused;
    };
    // The hyphen makes "12-34" invalid, and row 2 stays empty. A lone "5" is refused too, though
    // it is a digit, and row 1 keeps its number. Twenty digits just fit. An empty text is accepted
    // and clears row 1, so that case must stay behind the "5", which still needs the old number.
    const Case cases[] = {
        {0, "+491701234567", "+491701234567", false}, {2, "12-34", "", true},      {1, "5", "+4930123", true},
        {3, "12345678901234567890", "12345678901234567890", false},                {1, "", "", false},
    };
    for (const Case& c : cases) {
        m_box.Recorder().Clear();
        m_harness.ClickCell(list, c.row, 1);
        // Stops the test when no editor opened, since the lines below use the cell's edit.
        ASSERT_TRUE(list->IsEditing()) << c.typed;
        EXPECT_EQ(list->CellEdit()->maxLength(), 20);
        m_harness.Retype(list->CellEdit(), QString::fromLatin1(c.typed));
        m_harness.Leave();
        EXPECT_FALSE(list->IsEditing());
        // The list holds pointers, so the entry is dereferenced to compare the number itself. The
        // row on the screen is checked next and must agree, after a refusal as well.
        EXPECT_EQ(*Network(config)->GetCallerIdList()[size_t(c.row)], QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(list->GetItemText(c.row, 1), QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(m_box.Count(), c.refused ? 1u : 0u) << c.typed;
        if (c.refused) {
            EXPECT_EQ(m_box.Recorder().Last().text, kPhoneMessage);
        }
    }
    EXPECT_TRUE(m_log.Lines().isEmpty()) << "a refused number is not logged";

    // Only the phone column can be hot, as only it can be edited. Moving to the index in the same
    // row takes the mark away, and -1 means that no row has it.
    m_harness.HoverCell(list, 2, 1);
    EXPECT_EQ(list->HotRow(), 2);
    EXPECT_EQ(list->HotColumn(), 1);
    m_harness.HoverCell(list, 2, 0);
    EXPECT_EQ(list->HotRow(), -1);
}

} // namespace
