// The "System" item's pages driven through their controls: which main page a head gets and
// whether the daylight-saving page stands below it, the device name's checks in their order, the
// time-zone list storing codes rather than positions, the clock fields stored as typed, the
// K3100 name and location checked at every keystroke, and the daylight-saving lists.

#include "GeneralInfoBasePage.h"
#include "GeneralInfoPages.h"
#include "GeneralInfoSettingDST.h"
#include "GeneralInfoSettingMain.h"
#include "GeneralInfoSettingMain_K3100.h"

#include "BoxPrompter.h"
#include "ModelTestSupport.h"
#include "MyComboBox.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "SettingPageFactory.h"
#include "HeadProperties.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Shared by the four models, so what sets them apart in these tests is their general text, their
// option lists and the K3100 builder.
const QStringList kSettings = {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")};
// Five comma-separated lists feed nine combo boxes: the offset list once, and the month, week, day
// and hour lists twice, for start and end. Their 5, 12, 5, 7 and 5 entries are the numbers the
// counts array of the daylight-saving test repeats, so a list changed here has to be changed there
// too.
const char kDstOptions[] = "\n[GeneralInfo]\nDSTOffsetTime=20 minutes,30 minutes,40 minutes,60 minutes,90 minutes\n"
                           "DSTMonth=January,February,March,April,May,June,July,August,September,October,November,"
                           "December\nDSTWeek=1st,2nd,3rd,4th,Last\n"
                           "DSTDay=Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday\n"
                           "DSTHour=00:00,01:00,02:00,03:00,04:00\n";

// The models are registered in the constructor because the tests add configurations by model name.
// Each test gets a fresh fixture, so names and time zones set in one test do not reach the next.
class GeneralInfoPagesTest : public ModelTest {
protected:
    GeneralInfoPagesTest()
    {
        // The complete daylight-saving model: the page is switched on and its lists have options
        // to show.
        TestModel dst = MakeModel(QStringLiteral("GI-DST"), QStringLiteral("GI-DST"), kSettings);
        dst.general = QStringLiteral("DSTEnable=1\n");
        dst.extra = QString::fromLatin1(kDstOptions);
        AddModel(dst);
        // Without DSTEnable in its general text this model gets the standard main page alone.
        TestModel plain = MakeModel(QStringLiteral("GI-PLAIN"), QStringLiteral("GI-PLAIN"), kSettings);
        plain.hwid = QStringLiteral("0x7002");
        AddModel(plain);
        // Daylight saving is switched on but the option lists are left out, so the page exists
        // with nothing to choose from.
        TestModel bare = MakeModel(QStringLiteral("GI-BARE"), QStringLiteral("GI-BARE"), kSettings);
        bare.hwid = QStringLiteral("0x7003");
        bare.general = QStringLiteral("DSTEnable=1\n");
        AddModel(bare);
        AddK3100Model(QStringLiteral("GI-K3100"), QStringLiteral("GI-K3100"), kSettings);
    }

    // The host as the settings tree opens it, shown in the harness.
    CGeneralInfoBasePage* Open(CDeviceConfig* config)
    {
        // The creation is checked with EXPECT because an ASSERT cannot be used in a function that
        // returns a value. A failed creation is therefore reported, and the page is still shown
        // and returned.
        auto* page = new CGeneralInfoBasePage(config);
        EXPECT_TRUE(page->Create(5013, m_harness.Window()));
        m_harness.Show(page);
        return page;
    }
    // The cast yields null when the host's main page is of another class. The tests use the result
    // unchecked, so this is for models with the standard form; the K3100 test does its own cast.
    CGeneralInfoSettingMain* MainOf(CGeneralInfoBasePage* host)
    {
        return qobject_cast<CGeneralInfoSettingMain*>(host->MainPage());
    }
    static CDeviceGeneralInfoProperty* Info(CDeviceConfig* config) { return GeneralInfoOf(config); }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness;
    // Built from m_harness, so it has to be declared after it. Members are destroyed in reverse
    // order, which also lets it go before the harness.
    CBoxPrompter m_box{m_harness};
};

TEST_F(GeneralInfoPagesTest, EachHeadGetsItsMainPageAndTheDaylightSavingPageOnlyWhereItsModelHasIt)
{
    struct Case {
        const char* model;
        bool k3100;
        bool dst;
    };
    // The three models cover the standard form with the daylight-saving page, the standard form
    // alone and the K3100 form alone.
    for (const Case& c : {Case{"GI-DST", false, true}, Case{"GI-PLAIN", false, false}, Case{"GI-K3100", true, false}}) {
        CDeviceConfig* config = m_group.AddDeviceConfig(QString::fromLatin1(c.model));
        CGeneralInfoBasePage* host = Open(config);
        ASSERT_NE(host->MainPage(), nullptr) << c.model;
        EXPECT_EQ(host->MainPage()->TemplateId(), c.k3100 ? 5036 : 5000) << c.model;
        // Comparing the cast's success with the flag tests both directions: the K3100 head must
        // get this class and the other two must not.
        EXPECT_EQ(qobject_cast<CGeneralInfoSettingMain_K3100*>(host->MainPage()) != nullptr, c.k3100) << c.model;
        EXPECT_EQ(host->MainPage()->pos(), QPoint(0, 0));
        EXPECT_EQ(host->DSTPage() != nullptr, c.dst) << c.model;
        if (host->DSTPage()) {
            EXPECT_EQ(host->DSTPage()->TemplateId(), 5012);
            // The offset is the main page's own height, so with a main page 300 pixels high the
            // lower page would start at y = 300. A changed form height moves it along.
            EXPECT_EQ(host->DSTPage()->pos(), QPoint(0, host->MainPage()->height())) << "directly below the main page";
            // A Qt widget counts as visible only when its ancestors are shown as well, so this
            // depends on Open having shown the host.
            EXPECT_TRUE(host->DSTPage()->isVisible());
        }
        // The host goes before the next round opens its own in the same harness window. Its
        // configuration stays in the group.
        delete host;
    }
}

TEST_F(GeneralInfoPagesTest, TheHostRegistersUnderItsClassWithTheK3100FormAsItsVariant)
{
    RegisterGeneralInfoPages();
    EXPECT_TRUE(RegisteredSettingPageClasses().contains(QStringLiteral("CGeneralInfoBasePage")));
    const QString name = QStringLiteral("CGeneralInfoBasePage");
    // The variant depends on the configuration passed in, not on the class name alone: the same
    // name gives K3100 for one head and an empty variant for a standard one.
    EXPECT_EQ(SettingPageVariant(name, m_group.AddDeviceConfig(QStringLiteral("GI-K3100"))), "K3100");
    EXPECT_EQ(SettingPageVariant(name, m_group.AddDeviceConfig(QStringLiteral("GI-DST"))), "");
    // The registrations were made through free functions and are not part of the fixture, so they
    // are overwritten with empty ones here instead of being left for later tests.
    RegisterSettingPageClass(name, {});
    RegisterSettingPageVariants(name, {});
}

TEST_F(GeneralInfoPagesTest, TheDeviceNameIsCheckedInOrderAndEachRefusalShowsTheStoredName)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-PLAIN"));
    // A second configuration in the same group gives the duplicate check a name to collide with.
    CDeviceConfig* other = m_group.AddDeviceConfig(QStringLiteral("GI-PLAIN"));
    Info(config)->SetServerName(QStringLiteral("Boiler"));
    Info(other)->SetServerName(QStringLiteral("Pump"));
    CGeneralInfoSettingMain* page = MainOf(Open(config));
    QLineEdit* name = page->ServerNameEdit();
    EXPECT_EQ(name->text(), "Boiler");
    EXPECT_EQ(name->maxLength(), 30);

    struct Refusal {
        const char* typed;
        const char* message;
        PromptKind kind;
    };
    // The two refusals differ in prompt kind as well as text: a forbidden character is an Error, a
    // name taken by another configuration an Ok prompt. The line break at the end of the first
    // message is part of the expected text.
    for (const Refusal& r : {Refusal{"Boiler.2", "Character '.' is not allowed.\r\n", PromptKind::Error},
                             Refusal{"Pump", "The Device Name Pump already exists. Please change to different name.",
                                     PromptKind::Ok}}) {
        // Cleared every round, so that a count of one belongs to this refusal and not to the one
        // before.
        m_box.Recorder().Clear();
        m_harness.Retype(name, QString::fromLatin1(r.typed));
        m_harness.Leave();
        ASSERT_EQ(m_box.Count(), 1u) << r.typed;
        EXPECT_EQ(m_box.Recorder().Last().text, QString::fromLatin1(r.message));
        EXPECT_EQ(m_box.Recorder().Last().kind, r.kind);
        // Field and record are both checked, since a refusal must put the old text back and also
        // leave the stored name alone.
        EXPECT_EQ(name->text(), "Boiler") << r.typed;
        EXPECT_EQ(Info(config)->GetServerName(), "Boiler") << r.typed;
    }

    m_box.Recorder().Clear();
    // A space is an allowed character, and the name is accepted without a prompt.
    m_harness.Retype(name, QStringLiteral("Boiler House"));
    m_harness.Leave();
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_EQ(Info(config)->GetServerName(), "Boiler House");

    m_harness.Retype(name, QString());
    m_harness.Leave();
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_EQ(Info(config)->GetServerName(), "") << "an empty name is accepted";
}

TEST_F(GeneralInfoPagesTest, TheTimeZoneListStoresCodesNotPositions)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-PLAIN"));
    EXPECT_EQ(Info(config)->GetTimeZone(), 22);
    // The code has to be set before the page opens, because the selection checked below is made
    // from the stored value.
    Info(config)->SetTimeZone(36);
    CGeneralInfoSettingMain* page = MainOf(Open(config));
    CMyComboBox* zones = page->TimeZoneList();
    ASSERT_EQ(zones->count(), 63);
    // Code 36 stands at position 35. List order and codes part here, so a page that used the code
    // as an index would show Tehran instead of Moscow.
    EXPECT_EQ(zones->currentIndex(), 35);
    EXPECT_EQ(zones->currentText(), "(GMT+03:00)Moscow, St. Petersburg, Volgograd");
    EXPECT_EQ(zones->itemText(0), "(GMT-12:00)Eniwetok");
    EXPECT_EQ(zones->itemText(62), "(GMT+12:00)Fiji, Kamchatka, Marshall Is., Kwajalein");

    struct Pick {
        int position;
        int code;
    };
    // Position 36 must store 35, the counterpart of the swap seen above. Positions 34, 0 and 62
    // equal their codes and show that the rows around the swap and at both ends are not shifted.
    for (const Pick& p : {Pick{36, 35}, Pick{34, 34}, Pick{0, 0}, Pick{62, 62}}) {
        m_harness.Focus(zones);
        zones->showPopup();
        m_harness.PickListEntry(zones, p.position);
        EXPECT_EQ(Info(config)->GetTimeZone(), p.code) << p.position;
    }
    EXPECT_EQ(zones->itemText(36), "(GMT+03:30)Tehran");

    // Deleting the parent deletes the page and its list with it, so page and zones must not be
    // used after this line.
    delete page->parentWidget();
    Info(config)->SetTimeZone(99);
    // The codes come from 63 rows, and 99 is none of them. An index of -1 is how Qt reports a
    // combo box without a selection.
    EXPECT_EQ(MainOf(Open(config))->TimeZoneList()->currentIndex(), -1) << "a code no row has selects none";
}

TEST_F(GeneralInfoPagesTest, TimeServerAndIntervalAreStoredAtEveryEditAsTyped)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-PLAIN"));
    CGeneralInfoSettingMain* page = MainOf(Open(config));
    EXPECT_EQ(page->IntervalEdit()->text(), "1440");
    EXPECT_EQ(page->TimeServerEdit()->text(), Info(config)->GetTimeServerLocation());

    // The focus stays in the field, so the value read next was stored by the edit itself and not
    // on leaving.
    m_harness.Retype(page->TimeServerEdit(), QStringLiteral("ntp.example"));
    EXPECT_EQ(Info(config)->GetTimeServerLocation(), "ntp.example");

    m_harness.Retype(page->IntervalEdit(), QStringLiteral("60"));
    EXPECT_EQ(Info(config)->GetTimeServerSyncMin(), "60");
    // Appended to the 60 already there, giving 60000, which is still within the range.
    m_harness.Type(QStringLiteral("000"));
    EXPECT_EQ(Info(config)->GetTimeServerSyncMin(), "60000");
    // A sixth digit would make 600000. The length limit drops it before the range check could
    // prompt, which the single prompt counted below confirms.
    m_harness.Type(QStringLiteral("0"));
    EXPECT_EQ(page->IntervalEdit()->text(), "60000") << "five digits at most";

    // The digits arrive one at a time: 6, 65, 655 and 6553 pass and are stored, then the last 6
    // makes 65536 and is refused. That is why field and record fall back to 6553 and not to the
    // earlier 60000.
    m_harness.Retype(page->IntervalEdit(), QStringLiteral("65536"));
    ASSERT_EQ(m_box.Count(), 1u) << "65536 is out of range";
    EXPECT_EQ(m_box.Recorder().Last().text, "The number should be between 0 and 65535.");
    EXPECT_EQ(page->IntervalEdit()->text(), "6553");
    EXPECT_EQ(Info(config)->GetTimeServerSyncMin(), "6553");
    m_harness.Type(QStringLiteral("x"));
    EXPECT_EQ(page->IntervalEdit()->text(), "6553") << "digits only";

    // The interval is kept as text, so clearing the field stores an empty string and not a zero,
    // and no range prompt appears.
    m_harness.Retype(page->IntervalEdit(), QString());
    EXPECT_EQ(Info(config)->GetTimeServerSyncMin(), "") << "an empty text is stored as it stands";
    EXPECT_EQ(m_box.Count(), 1u);
}

TEST_F(GeneralInfoPagesTest, TheK3100PageChecksNameAndLocationAtEveryKeystrokeWithoutTheGroup)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-K3100"));
    CDeviceConfig* other = m_group.AddDeviceConfig(QStringLiteral("GI-K3100"));
    Info(config)->SetServerName(QStringLiteral("Line"));
    Info(config)->SetServerLocation(QStringLiteral("Hall"));
    Info(other)->SetServerName(QStringLiteral("Line2"));
    auto* page = qobject_cast<CGeneralInfoSettingMain_K3100*>(Open(config)->MainPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ServerNameEdit()->text(), "Line");
    EXPECT_EQ(page->ServerLocationEdit()->text(), "Hall");
    EXPECT_EQ(page->ServerNameEdit()->maxLength(), 60);
    EXPECT_EQ(page->ServerLocationEdit()->maxLength(), 60);
    // The search covers nested children too, so the time-zone list is absent from the whole form
    // and not merely from its top level.
    EXPECT_TRUE(page->findChildren<QComboBox*>().isEmpty()) << "no time fields";

    m_harness.Focus(page->ServerNameEdit());
    // Puts the caret at the end with nothing selected, so the typed character is added to Line
    // instead of replacing it.
    page->ServerNameEdit()->end(false);
    m_harness.Type(QStringLiteral("2"));
    EXPECT_EQ(Info(config)->GetServerName(), "Line2") << "another configuration's name is no refusal here";
    // Line2 was already stored by the keystroke before, so this refusal costs the dot alone.
    m_harness.Type(QStringLiteral("."));
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, "Character '.' is not allowed.\r\n");
    EXPECT_EQ(page->ServerNameEdit()->text(), "Line2");

    m_harness.Focus(page->ServerLocationEdit());
    page->ServerLocationEdit()->end(false);
    m_harness.Type(QStringLiteral(" A"));
    EXPECT_EQ(Info(config)->GetServerLocation(), "Hall A");
    // The location refuses the dot as the name does, and the count rises from one to two because
    // the recorder is not cleared in between.
    m_harness.Type(QStringLiteral("."));
    EXPECT_EQ(m_box.Count(), 2u);
    EXPECT_EQ(page->ServerLocationEdit()->text(), "Hall A");
    EXPECT_EQ(Info(config)->GetServerLocation(), "Hall A");
}

TEST_F(GeneralInfoPagesTest, DaylightSavingListsShowTheDefaultsAndTheBoxEnablesThemWithoutStoring)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-DST"));
    CGeneralInfoSettingDST* page = Open(config)->DSTPage();
    ASSERT_NE(page, nullptr);
    // Positions in the nine lists: offset, then month, week, day and hour of the start, then the
    // same four of the end. Read against the model's options they give 60 minutes, from the last
    // Sunday of March at 02:00 to the 2nd Sunday of October at 02:00.
    const int defaults[] = {3, 2, 4, 6, 2, 9, 1, 6, 2};
    const int counts[] = {5, 12, 5, 7, 5, 12, 5, 7, 5};
    for (int list = 0; list < CGeneralInfoSettingDST::kListCount; ++list) {
        EXPECT_EQ(page->List(list)->count(), counts[list]) << list;
        EXPECT_EQ(page->List(list)->currentIndex(), defaults[list]) << list;
        // The defaults are already selected while the lists are disabled, so a user sees them
        // before switching daylight saving on.
        EXPECT_FALSE(page->List(list)->isEnabled()) << list;
        EXPECT_FALSE(page->Label(list)->isEnabled()) << list;
    }
    EXPECT_EQ(page->List(CGeneralInfoSettingDST::kStartMonth)->currentText(), "March");
    EXPECT_FALSE(page->EnableBox()->isChecked());

    // The click stores the flag at once. It enables lists and labels without moving a selection.
    m_harness.Click(page->EnableBox());
    EXPECT_EQ(Info(config)->GetDayLightSavingEnabled(), 1);
    for (int list = 0; list < CGeneralInfoSettingDST::kListCount; ++list) {
        EXPECT_TRUE(page->List(list)->isEnabled()) << list;
        EXPECT_TRUE(page->Label(list)->isEnabled()) << list;
        EXPECT_EQ(page->List(list)->currentIndex(), defaults[list]) << list;
    }
    // Months are stored as positions from zero, so 2 is March.
    EXPECT_EQ(Info(config)->GetStartDateMonth(), 2);

    QComboBox* endMonth = page->List(CGeneralInfoSettingDST::kEndMonth);
    m_harness.Focus(endMonth);
    endMonth->showPopup();
    // January, position 0, replaces the default 9. Unlike the time zones, these lists store the
    // position itself.
    m_harness.PickListEntry(endMonth, 0);
    EXPECT_EQ(Info(config)->GetEndDateMonth(), 0);
    QComboBox* startHour = page->List(CGeneralInfoSettingDST::kStartHour);
    m_harness.Focus(startHour);
    startHour->showPopup();
    m_harness.PickListEntry(startHour, 4);
    EXPECT_EQ(Info(config)->GetStartDateHour(), 4);

    m_harness.Click(page->EnableBox());
    EXPECT_EQ(Info(config)->GetDayLightSavingEnabled(), 0);
    EXPECT_FALSE(endMonth->isEnabled());
    // Switching off clears the flag and disables the lists, but the picked month stays 0 and does
    // not return to its default.
    EXPECT_EQ(Info(config)->GetEndDateMonth(), 0);
}

TEST_F(GeneralInfoPagesTest, AnIndexOutsideItsListSelectsNothingAndListsWithoutOptionsStayEmpty)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("GI-DST"));
    // The offset list has five entries, positions 0 to 4, so 5 is the first index outside it.
    Info(config)->SetDSTOffsetTime(5);
    Info(config)->SetDayLightSavingEnabled(1);
    CGeneralInfoSettingDST* page = Open(config)->DSTPage();
    EXPECT_EQ(page->List(CGeneralInfoSettingDST::kOffset)->currentIndex(), -1);
    EXPECT_TRUE(page->EnableBox()->isChecked());
    EXPECT_TRUE(page->List(CGeneralInfoSettingDST::kOffset)->isEnabled());
    // Showing no selection must not write -1 back: merely opening the page leaves the stored 5 as
    // it was.
    EXPECT_EQ(Info(config)->GetDSTOffsetTime(), 5);

    CDeviceConfig* bare = m_group.AddDeviceConfig(QStringLiteral("GI-BARE"));
    CGeneralInfoSettingDST* empty = Open(bare)->DSTPage();
    ASSERT_NE(empty, nullptr);
    for (int list = 0; list < CGeneralInfoSettingDST::kListCount; ++list)
        EXPECT_EQ(empty->List(list)->currentText(), QString()) << list;
    // Index 4 is kept although this model has no week list to find it in.
    EXPECT_EQ(Info(bare)->GetStartDateWeek(), 4) << "the stored indexes stay";
}

} // namespace
