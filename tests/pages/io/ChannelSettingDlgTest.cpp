// The channel mode page: what each row shows, the modes each terminal kind offers and which is
// pre-selected, a mode change confirmed with the settings that depend on the channel (listed,
// removed after OK and logged; nothing at all after Cancel), and the checks of a new name.

#include "ChannelSettingDlg.h"
#include "DISettingDlg.h"
#include "PulseSettingPage.h"

#include "ChannelPageTest.h"

#include "StringTable.h"
#include "Validators.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/P2PRule.h"

#include <gtest/gtest.h>

namespace {

using C = CChannelSettingDlg;

// Drives the mode page through its cells and checks the page, the stored channel settings and
// whatever depends on the channel together. Rows are looked up by channel rather than by a fixed
// number, so a changed configuration does not shift the expectations. The derived fixtures reuse
// the page placed here: one adds dependants of a digital output, the other runs a table of names.
class ChannelSettingDlgTest : public ChannelPageTest {
protected:
    // The cells are filled here from the configuration as it stands. A test that then writes to a
    // setting directly calls Place again before it reads cells, as the two AO tests below do.
    ChannelSettingDlgTest() { Place(m_page); }

    int Row(const CIOChannelSetting* channel) const { return RowOf(m_page, channel); }

    CChannelSettingDlg m_page;
};

TEST_F(ChannelSettingDlgTest, RowsShowTheKindAndTheModeOfEveryChannelButRegistersAndSystemChannels)
{
    // AO 1 is switched off by hand so that both AO displays occur: AO 0 shows its range and AO 1
    // shows "Disabled". The second Place brings the change into the cells.
    Main(kIoKindAO, 1)->Analog().enable = 0;
    Place(m_page);
    struct Case {
        CIOChannelSetting* channel;
        const char* kind;
        const char* mode;
    };
    // The kind is fixed by the terminal while the mode follows the setting: DI 1 still reads "DI"
    // in the type column although it counts. An enabled analog channel shows its range or sensor,
    // a disabled one shows "Disabled" whatever range it stores.
    const Case cases[] = {
        {Main(kIoKindDI, 0), "DI", "DI"},
        {Main(kIoKindDI, 1), "DI", "Counter"},
        {Main(kIoKindDO, 1), "DO", "Pulse"},
        {Main(kIoKindRelay, 1), "Relay", "Relay Pulse"},
        {Main(kIoKindDIO, 2), "DIO", "DO"},
        {Main(kIoKindAI, 1), "AI", "Disabled"},
        {Main(kIoKindAO, 0), "AO", "0-10 V"},
        {Main(kIoKindAO, 1), "AO", "Disabled"},
        {Main(kIoKindRTD, 0), "RTD", "Disabled"},
        {Main(kIoKindTC, 1), "TC", "19.532 mV"},
        {Main(kIoKindVC, 0), "Virtual Channel", "Enabled"},
        {Module(kIoKindAI, 0), "AI", "0-10 V"},
    };
    for (const Case& c : cases) {
        const int row = Row(c.channel);
        // Stops the test for an unlisted channel, because the checks below would otherwise read
        // cells of row -1.
        ASSERT_GE(row, 0) << c.kind << " " << c.mode;
        EXPECT_EQ(Cell(m_page, row, C::kTypeColumn), QString::fromLatin1(c.kind));
        EXPECT_EQ(Cell(m_page, row, C::kModeColumn), QString::fromLatin1(c.mode));
        EXPECT_EQ(Cell(m_page, row, C::kNameColumn), c.channel->GetAlias());
        EXPECT_TRUE(IsGrey(m_page, row, C::kTypeColumn));
        EXPECT_FALSE(IsGrey(m_page, row, C::kNameColumn));
    }
    EXPECT_EQ(Row(Main(kIoKindSystem, 0)), -1);
    EXPECT_EQ(Row(Main(kIoKindIR, 0)), -1);
    // Counts the main unit's rows plus the module's. It catches a row too many that the lookups
    // above would miss, and it has to follow when a listed channel is added to the test
    // configuration.
    EXPECT_EQ(m_page.List()->GetItemCount(), 21 + 6);
}

TEST_F(ChannelSettingDlgTest, EachKindOffersItsModesWithTheStoredOnePreSelected)
{
    // Both channels are disabled to show that the pre-selection differs by kind: AO 1 still
    // pre-selects its stored "4-20 mA", whereas VC 1, which has only the flag, pre-selects
    // "Disabled".
    Main(kIoKindAO, 1)->Analog().enable = 0;
    Main(kIoKindVC, 1)->Virtual().enable = 0;
    Place(m_page);
    struct Case {
        CIOChannelSetting* channel;
        QStringList choices;
    };
    // The star marks the pre-selected entry, and the order of the entries is checked as well. A
    // DIO terminal offers the input and the output modes together, and the two AI rows differ
    // because each slot's model has its own range list.
    const Case cases[] = {
        {Main(kIoKindDI, 1), {"DI", "*Counter"}},
        {Main(kIoKindDO, 0), {"*DO", "Pulse"}},
        {Main(kIoKindRelay, 1), {"Relay", "*Relay Pulse"}},
        {Main(kIoKindDIO, 3), {"DI", "Counter", "DO", "*Pulse"}},
        // The main unit's AI ranges in its model's order; a disabled AI shows "Disabled".
        {Main(kIoKindAI, 1), {"*Disabled", "0-10 V", "4-20 mA", "4-20 mA (Burnout)"}},
        {Module(kIoKindAI, 1), {"Disabled", "*0-10 V"}},
        // A disabled AO, RTD or TC shows its stored code.
        {Main(kIoKindAO, 1), {"Disabled", "*4-20 mA", "0-10 V"}},
        {Main(kIoKindRTD, 1), {"Disabled", "PT50", "PT100", "PT200", "PT500", "PT1000", "Resistance 310 ohms",
                               "Resistance 620 ohms", "*Resistance 1250 ohms", "Resistance 2200 ohms"}},
        {Main(kIoKindVC, 1), {"Enabled", "*Disabled"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CellChoices(m_page, Row(c.channel), C::kModeColumn), c.choices) << c.choices.join(u',').toStdString();
    // For TC only the number of entries is checked, not their labels.
    EXPECT_EQ(CellChoices(m_page, Row(Main(kIoKindTC, 0)), C::kModeColumn).size(), 12);
}

TEST_F(ChannelSettingDlgTest, TheCurrentModeAgainChangesNothingAndAsksNothing)
{
    const struct {
        CIOChannelSetting* channel;
        const char* label;
    } cases[] = {{Main(kIoKindDI, 1), "Counter"},
                 {Main(kIoKindAI, 0), "Disabled"},
                 {Main(kIoKindAO, 0), "0-10 V"},
                 {Main(kIoKindTC, 0), "R Type"},
                 {Main(kIoKindVC, 0), "Enabled"}};
    for (const auto& c : cases) {
        // The settings are compared as one text, so a side effect on any setting written there
        // fails the test, not just a changed mode.
        const QString before = XmlSettingsText(*c.channel);
        // The pick has to succeed, otherwise unchanged settings would prove nothing: a list that
        // never opened leaves them alone too.
        ASSERT_TRUE(PickCell(m_page, Row(c.channel), C::kModeColumn, QString::fromLatin1(c.label))) << c.label;
        EXPECT_EQ(XmlSettingsText(*c.channel), before) << c.label;
    }
    EXPECT_EQ(m_dialogs.runs, 0);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(ChannelSettingDlgTest, ADigitalModeChangeResetsTheSettingsAndMovesTheChannelToItsPage)
{
    CIOChannelSetting* dio = Main(kIoKindDIO, 0);
    ASSERT_TRUE(PickCell(m_page, Row(dio), C::kModeColumn, QStringLiteral("Pulse")));
    EXPECT_EQ(dio->GetType(), kIoTypePulse);
    EXPECT_EQ(Cell(m_page, Row(dio), C::kModeColumn), QStringLiteral("Pulse"));
    // The output settings start afresh with the new mode: the on width is the slot's own DO width
    // and the output count is 0.
    EXPECT_EQ(dio->Output().onWidth, IOOf(m_config, 0)->GetDOWidth());
    EXPECT_EQ(dio->Output().outputCount, 0);

    // Both pages are placed after the change, so their lists are built from the new type. The
    // channel must be missing from the DI page and present on the pulse page.
    CDISettingDlg di;
    Place(di);
    EXPECT_EQ(RowOf(di, dio), -1);
    CPulseSettingPage pulse;
    Place(pulse);
    EXPECT_GE(RowOf(pulse, dio), 0);
}

TEST_F(ChannelSettingDlgTest, AnalogChoicesSetTheRangeSensorOrEnableFlag)
{
    // AI 0 starts disabled, so one pick has to do two things: set the enable flag and store the
    // code of the chosen range. The slope is expected at 1 afterwards.
    ASSERT_TRUE(PickCell(m_page, Row(Main(kIoKindAI, 0)), C::kModeColumn, QStringLiteral("4-20 mA (Burnout)")));
    EXPECT_EQ(Main(kIoKindAI, 0)->Analog().enable, 1);
    EXPECT_EQ(Main(kIoKindAI, 0)->Analog().rangeCode, 7);
    EXPECT_EQ(Main(kIoKindAI, 0)->Analog().slope, 1.0f);
    // "Disabled" clears only the flag. The range code stays at 1, which is what lets a disabled AO
    // pre-select its former range when its list is opened again.
    ASSERT_TRUE(PickCell(m_page, Row(Main(kIoKindAO, 0)), C::kModeColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(Main(kIoKindAO, 0)->Analog().enable, 0);
    EXPECT_EQ(Main(kIoKindAO, 0)->Analog().rangeCode, 1) << "disabling keeps the range";
    // RTD 0 is disabled too, so choosing a sensor also enables it. The resistance range sets the
    // unit to raw along with the sensor code.
    ASSERT_TRUE(PickCell(m_page, Row(Main(kIoKindRTD, 0)), C::kModeColumn, QStringLiteral("Resistance 620 ohms")));
    EXPECT_EQ(Main(kIoKindRTD, 0)->Sensor().enable, 1);
    EXPECT_EQ(Main(kIoKindRTD, 0)->Sensor().sensorCode, 13);
    EXPECT_EQ(Main(kIoKindRTD, 0)->Sensor().unit, kUnitRaw);
    ASSERT_TRUE(PickCell(m_page, Row(Main(kIoKindTC, 0)), C::kModeColumn, QStringLiteral("K Type")));
    EXPECT_EQ(Main(kIoKindTC, 0)->Sensor().sensorCode, 1);
    ASSERT_TRUE(PickCell(m_page, Row(Main(kIoKindVC, 0)), C::kModeColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().enable, 0);
    EXPECT_EQ(Cell(m_page, Row(Main(kIoKindVC, 0)), C::kModeColumn), QStringLiteral("Disabled"));
}

// Gives DO 0 one dependant in each of two properties of slot 0. The tests count them afresh
// through the accessors after the pick, since a confirmed change destroys the tag and the rule.
class ChannelModeConflictTest : public ChannelSettingDlgTest {
protected:
    // DO 0 is logged by a data-logging profile and driven by a peer-to-peer rule.
    ChannelModeConflictTest()
    {
        CIOChannelSetting* do0 = Main(kIoKindDO, 0);
        auto* logging = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QStringLiteral("Plant6");
        auto tag = std::make_unique<DataLoggingTag>();
        tag->selected = 1;
        // The tag names its channel by flat index and type, the rule below by output kind and
        // index within the kind. Both must point at DO 0, or the mode change would find nothing to
        // ask about.
        tag->ChannelOrPort = do0->GetFlatIndex();
        tag->TypeOrIndex = kIoTypeDO;
        profile->Tags.push_back(std::move(tag));
        logging->AddProfile(std::move(profile));
        auto rule = std::make_unique<CP2PRule>();
        rule->OutputType = kP2PKindDO;
        rule->OutputChannel = 0;
        // EXPECT is used because the ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_EQ(P2P()->AddRule(rule), 0);
    }
    CDeviceP2PPropertyEx* P2P() const
    {
        return dynamic_cast<CDeviceP2PPropertyEx*>(m_config->GetSlot(0)->GetPropertyByType(kPropP2P));
    }
    // Reads profile 0, so the profile added above has to be the slot's first. The profile itself
    // must outlive its last tag, because the OK test still reads it and expects 0 tags.
    size_t LoggedTags() const
    {
        auto* logging = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
        return logging->GetProfile(0)->Tags.size();
    }
};

TEST_F(ChannelModeConflictTest, CancelLeavesTheChannelItsRowAndItsDependants)
{
    // Has to be set before the pick, because the conflict dialog runs inside it.
    m_dialogs.answer = false;
    CIOChannelSetting* do0 = Main(kIoKindDO, 0);
    const QString before = XmlSettingsText(*do0);
    // The pick counts as successful although the change is then cancelled: the result tells that
    // the entry was found, not that the mode was taken.
    ASSERT_TRUE(PickCell(m_page, Row(do0), C::kModeColumn, QStringLiteral("Pulse")));
    ASSERT_EQ(m_dialogs.runs, 1);
    // One line for the logging tag and one for the peer-to-peer rule.
    ASSERT_EQ(m_dialogs.shown.size(), 2) << m_dialogs.shown.join(u'|').toStdString();
    EXPECT_EQ(XmlSettingsText(*do0), before);
    EXPECT_EQ(Cell(m_page, Row(do0), C::kModeColumn), QStringLiteral("DO"));
    EXPECT_EQ(P2P()->GetRuleCount(), 1);
    EXPECT_EQ(LoggedTags(), 1u);
    EXPECT_TRUE(m_pageLog.Lines().isEmpty());
    EXPECT_FALSE(m_page.List()->CellList()->isVisible());
}

TEST_F(ChannelModeConflictTest, OkRemovesTheTagAndTheRuleLogsThemAndChangesTheMode)
{
    CIOChannelSetting* do0 = Main(kIoKindDO, 0);
    // The dialog answers OK unless told otherwise, so nothing is set up here.
    ASSERT_TRUE(PickCell(m_page, Row(do0), C::kModeColumn, QStringLiteral("Pulse")));
    ASSERT_EQ(m_dialogs.runs, 1);
    EXPECT_EQ(do0->GetType(), kIoTypePulse);
    EXPECT_EQ(Cell(m_page, Row(do0), C::kModeColumn), QStringLiteral("Pulse"));
    EXPECT_EQ(P2P()->GetRuleCount(), 0);
    EXPECT_EQ(LoggedTags(), 0u);
    const QStringList logged = m_pageLog.Lines();
    ASSERT_EQ(logged.size(), 2) << logged.join(u'|').toStdString();
    // Exactly one of the two lines carries the peer-to-peer mark, which leaves the other for the
    // removed tag.
    EXPECT_TRUE(logged.filter(QStringLiteral("[P2P]")).size() == 1) << logged.join(u'|').toStdString();
}

struct NameCase {
    const char* name;
    const char* text;
    int messageId; // 0: accepted
    bool keepsOldName;
};

// Names are refused for length, for being taken and for a full stop. "ABCDEFGHIJKLM" has 13
// letters where the module allows 12. A serial tag "Flow" of length 2 occupies "Flow" and
// "Flow_1", so "Flow_1" is taken while "Flow_2" is free.
const NameCase kNameCases[] = {
    {"Accepted", "Pump 7", 0, false},
    {"OwnNameAgain", "<own>", 0, false},
    {"Empty", "", kIdsTextLengthRange, true},
    {"LongerThanTheSlotAllows", "ABCDEFGHIJKLM", kIdsTextLengthRange, true},
    {"AnotherChannelsName", "<other>", 60076, true},
    {"ASerialTagsContinuationName", "Flow_1", 60076, true},
    {"BeyondTheSerialRun", "Flow_2", 0, false},
    {"FullStop", "a.b", 1991, true},
};

class ChannelNameTest : public ChannelSettingDlgTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(ChannelNameTest, CheckedInTheirOrder)
{
    // The module's names may be 12 long; its serial tags are the main unit's, so the main unit.
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropSerial));
    ASSERT_NE(serial, nullptr);
    auto tag = std::make_unique<CSerialTagSetting>();
    tag->TagName = QStringLiteral("Flow");
    tag->Length = 2;
    serial->GetPort(0)->GetTagList().AppendRun(std::move(tag));
    const NameCase& c = GetParam();
    // The case's name decides which slot is used, so renaming that table row without changing this
    // line would send the long name to the main unit.
    const bool module = QString::fromLatin1(c.name) == QLatin1String("LongerThanTheSlotAllows");
    CIOChannelSetting* channel = module ? Module(kIoKindDI, 0) : Main(kIoKindDI, 0);
    const QString old = channel->GetAlias();
    QString text = QString::fromLatin1(c.text);
    // The placeholders are replaced here because the aliases are known only once the configuration
    // exists.
    if (text == QLatin1String("<own>"))
        text = old;
    if (text == QLatin1String("<other>"))
        text = Main(kIoKindDO, 1)->GetAlias();
    const int row = Row(channel);
    EditCell(m_page, row, C::kNameColumn, text);
    if (c.messageId == 0) {
        EXPECT_EQ(m_prompter.Count(), 0u);
    } else {
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().stringId, c.messageId);
    }
    const QString expected = c.keepsOldName ? old : text;
    EXPECT_EQ(channel->GetAlias(), expected);
    EXPECT_EQ(Cell(m_page, row, C::kNameColumn), expected);
}

// The name field becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Names, ChannelNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A model that lists no AI ranges offers only "Disabled" for its AI channels.
TEST_F(ChannelSettingDlgTest, AnAIWithoutARangeListCanOnlyBeDisabled)
{
    // The model must be registered before the slot that uses it is added. Its text declares one
    // channel and no AI ranges.
    AddIOModel(QStringLiteral("P-NORANGE"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=4\n"), 0, 1);
    CDeviceConfigSlot* slot = m_config->AddDeviceConfigSlot(QStringLiteral("P-NORANGE"), 2, false, 1);
    ASSERT_NE(slot, nullptr);
    // With a slot given, the page lists that slot's channels alone, hence the single row expected
    // next.
    Place(m_page, slot);
    ASSERT_EQ(m_page.List()->GetItemCount(), 1);
    const QStringList choices = CellChoices(m_page, 0, C::kModeColumn);
    ASSERT_EQ(choices.size(), 1);
    // Only the end is compared, because CellChoices puts a star before a pre-selected entry.
    EXPECT_TRUE(choices[0].endsWith(QStringLiteral("Disabled")));
}

} // namespace
