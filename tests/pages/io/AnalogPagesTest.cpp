// The analog channel pages: range and sensor changes (confirmed with the settings that depend
// on the channel), the burn-out cells of the burn-out range, the AI bounds and equal-float
// shortcut, AO values bounded by the scaled range and moved to its minimum by a new slope or
// offset, the RTD and TC units, and AI "Apply to All" skipping modules without the range.

#include "AISettingPage.h"
#include "AOSettingPage.h"
#include "RTDSettingPage.h"
#include "TCSettingPage.h"

#include "ChannelPageTest.h"

#include "StringTable.h"
#include "Validators.h"

#include <gtest/gtest.h>

namespace {

using AI = CAISettingPage;
using AO = CAOSettingPage;
using RTD = CRTDSettingPage;

// Adds nothing to the base and serves to give these tests their own suite name. The unit, the
// module and the prompt recorder come from ChannelPageTest, built anew for each test.
class AnalogPagesTest : public ChannelPageTest {};

TEST_F(AnalogPagesTest, TheBurnoutRangeOpensTheBurnoutCells)
{
    CAISettingPage page;
    Place(page);
    CIOChannelSetting* ai = Main(kIoKindAI, 0);
    const int row = RowOf(page, ai);
    EXPECT_EQ(Cell(page, row, AI::kModeColumn), QStringLiteral("Disabled"));
    EXPECT_TRUE(IsGrey(page, row, AI::kBurnoutColumn));
    // Clicked directly and not through EditCell, which would fail the test when no edit opens.
    // Here the closed cell is the expected result.
    m_harness.ClickCell(page.List(), row, AI::kBurnoutColumn);
    EXPECT_FALSE(page.List()->IsEditing());

    // Picking a range also enables the channel and fills in defaults: slope 1 and a burn-out value
    // of 2.
    ASSERT_TRUE(PickCell(page, row, AI::kModeColumn, QStringLiteral("4-20 mA (Burnout)")));
    EXPECT_EQ(ai->Analog().enable, 1);
    EXPECT_EQ(ai->Analog().rangeCode, 7);
    EXPECT_EQ(Cell(page, row, AI::kSlopeColumn), QStringLiteral("1.000000"));
    EXPECT_EQ(Cell(page, row, AI::kBurnoutColumn), QStringLiteral("2.000000"));
    EXPECT_EQ(Cell(page, row, AI::kScaledBurnoutColumn), QStringLiteral("2.000000"));
    EXPECT_FALSE(IsGrey(page, row, AI::kBurnoutColumn));

    // 4 is refused while 3.5 passes further down. The refusal leaves the record at 2.
    EditCell(page, row, AI::kBurnoutColumn, QStringLiteral("4"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsDoubleRange);
    EXPECT_EQ(ai->Analog().burnoutValue, 2.0f);
    m_prompter.Clear();
    // The slope is changed first so that the scaled cell differs from the raw one: 3.5 times 2
    // shows as 7.000000, while the record keeps the unscaled 3.5.
    EditCell(page, row, AI::kSlopeColumn, QStringLiteral("2"));
    EditCell(page, row, AI::kBurnoutColumn, QStringLiteral("3.5"));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(ai->Analog().burnoutValue, 3.5f);
    EXPECT_EQ(Cell(page, row, AI::kScaledBurnoutColumn), QStringLiteral("7.000000"));

    // Leaving the burn-out range empties both burn-out cells, and the unit cell must again agree
    // with the record.
    ASSERT_TRUE(PickCell(page, row, AI::kModeColumn, QStringLiteral("0-10 V")));
    EXPECT_EQ(Cell(page, row, AI::kBurnoutColumn), QString());
    EXPECT_EQ(Cell(page, row, AI::kScaledBurnoutColumn), QString());
    EXPECT_EQ(Cell(page, row, AI::kUnitColumn), ai->Analog().unitText);
}

TEST_F(AnalogPagesTest, AISlopeOffsetAndUnitBounds)
{
    CAISettingPage page;
    Place(page);
    CIOChannelSetting* ai = Module(kIoKindAI, 0);
    const int row = RowOf(page, ai);
    // The refused slope must leave the record at its default of 1, which the repeated-slope step
    // below relies on.
    EditCell(page, row, AI::kSlopeColumn, QStringLiteral("2147483.648"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsDoubleRange);
    EXPECT_EQ(ai->Analog().slope, 1.0f);
    m_prompter.Clear();
    // -12.5 has an exact float form, so the record can be compared for equality without a
    // tolerance.
    EditCell(page, row, AI::kOffsetColumn, QStringLiteral("-12.5"));
    EXPECT_EQ(ai->Analog().offset, -12.5f);
    // The same slope again: the cell takes the text, the record is as it was.
    EditCell(page, row, AI::kSlopeColumn, QStringLiteral("1.0"));
    EXPECT_EQ(Cell(page, row, AI::kSlopeColumn), QStringLiteral("1.0"));
    EXPECT_EQ(ai->Analog().slope, 1.0f);
    EditCell(page, row, AI::kUnitColumn, QString(31, u'u'));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsTextLengthRange);
    m_prompter.Clear();
    EditCell(page, row, AI::kUnitColumn, QStringLiteral("bar"));
    EXPECT_EQ(ai->Analog().unitText, QStringLiteral("bar"));
    // Counted since the last clear, so it covers the unit text alone.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(AnalogPagesTest, AIApplyToAllSkipsModulesWithoutTheRangeAndSaysSoOnce)
{
    // The source channel is prepared in the record before Place, because the page fills its rows
    // when it loads.
    Main(kIoKindAI, 1)->SetAiRange(7);
    Main(kIoKindAI, 1)->Analog().slope = 3.0f;
    CAISettingPage page;
    Place(page);
    // The selected row is the source whose settings are applied to the other channels.
    page.List()->selectRow(RowOf(page, Main(kIoKindAI, 1)));
    page.ApplyToAll();
    // Both module channels are skipped, yet one prompt is expected: the message is given per run
    // and not per channel.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, AI::kRangeNotSupportedId);
    EXPECT_EQ(Main(kIoKindAI, 0)->Analog().rangeCode, 7);
    EXPECT_EQ(Main(kIoKindAI, 0)->Analog().slope, 3.0f);
    EXPECT_EQ(Cell(page, RowOf(page, Main(kIoKindAI, 0)), AI::kModeColumn), QStringLiteral("4-20 mA (Burnout)"));
    for (int index : {0, 1}) {
        // The module's model lists input range 6 alone, so range 7 cannot be applied and both
        // channels keep 0-10 V.
        EXPECT_EQ(Module(kIoKindAI, index)->Analog().rangeCode, 6) << index;
        EXPECT_EQ(Cell(page, RowOf(page, Module(kIoKindAI, index)), AI::kModeColumn), QStringLiteral("0-10 V"));
    }
}

TEST_F(AnalogPagesTest, ARangeChangeIsConfirmedWithTheSettingsThatReadTheChannel)
{
    // A virtual channel reads the AI: a new range lists it, though the type stays.
    CIOChannelSetting* ai = Main(kIoKindAI, 0);
    // The third value is the source channel, given as a flat index. It ties the virtual channel to
    // this AI and makes it a dependent setting.
    Main(kIoKindVC, 0)->Virtual() = IOVirtualSettings{1, 0, ai->GetFlatIndex(), 0, 1};
    // The answer has to be set before the pick, since the dialog runs while the pick is being
    // handled.
    m_dialogs.answer = false;
    CAISettingPage page;
    Place(page);
    const int row = RowOf(page, ai);
    // PickCell reports that the entry was found and picked, not that the change was accepted, so
    // it is true although the dialog is declined.
    ASSERT_TRUE(PickCell(page, row, AI::kModeColumn, QStringLiteral("0-10 V")));
    ASSERT_EQ(m_dialogs.runs, 1);
    EXPECT_EQ(m_dialogs.shown.size(), 1);
    // Declining must restore everything: the channel stays disabled, the cell shows the old mode
    // again and the virtual channel keeps its source.
    EXPECT_EQ(ai->Analog().enable, 0);
    EXPECT_EQ(Cell(page, row, AI::kModeColumn), QStringLiteral("Disabled"));
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().sourceChannel, ai->GetFlatIndex());

    m_dialogs.answer = true;
    ASSERT_TRUE(PickCell(page, row, AI::kModeColumn, QStringLiteral("0-10 V")));
    EXPECT_EQ(ai->Analog().rangeCode, 6);
    EXPECT_EQ(Cell(page, row, AI::kModeColumn), QStringLiteral("0-10 V"));
    // Once confirmed, the dependent channel is detached: its source becomes -1.
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().sourceChannel, -1);
    // One line for the two attempts together.
    EXPECT_EQ(m_pageLog.Lines().size(), 1);
}

TEST_F(AnalogPagesTest, AOValuesFollowTheScaledRange)
{
    CAOSettingPage page;
    Place(page);
    CIOChannelSetting* ao = Main(kIoKindAO, 0); // 0-10 V, slope 2, offset 1: 1 to 21
    const int row = RowOf(page, ao);
    EXPECT_EQ(Cell(page, row, AO::kModeColumn), QStringLiteral("0-10 V"));
    // The star is put there by CellChoices and marks the entry that is current when the list
    // opens.
    EXPECT_EQ(CellChoices(page, row, AO::kModeColumn), (QStringList{"Disabled", "4-20 mA", "*0-10 V"}));
    // 22 lies just above the upper bound 10 * 2 + 1 = 21. The next two edits use 21 and 1, so both
    // bounds themselves are allowed.
    EditCell(page, row, AO::kPowerOnColumn, QStringLiteral("22"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsDoubleRange);
    m_prompter.Clear();
    EditCell(page, row, AO::kPowerOnColumn, QStringLiteral("21"));
    EditCell(page, row, AO::kSafeModeColumn, QStringLiteral("1"));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(ao->Analog().powerOnValue, 21.0f);
    EXPECT_EQ(ao->Analog().safeModeValue, 1.0f);

    // The scaled range becomes 3 to 23. The old power-on value 21 would still fit, yet both values
    // move to the new minimum: a new offset resets them and does not merely clamp them.
    EditCell(page, row, AO::kOffsetColumn, QStringLiteral("3"));
    EXPECT_EQ(ao->Analog().offset, 3.0f);
    EXPECT_EQ(ao->Analog().powerOnValue, 3.0f);
    EXPECT_EQ(ao->Analog().safeModeValue, 3.0f);
    EXPECT_EQ(Cell(page, row, AO::kPowerOnColumn), QStringLiteral("3.000000"));
    EXPECT_EQ(Cell(page, row, AO::kSafeModeColumn), QStringLiteral("3.000000"));

    // A new range puts the slope back to 1, so the power-on value lands on the unscaled minimum of
    // 4.
    ASSERT_TRUE(PickCell(page, row, AO::kModeColumn, QStringLiteral("4-20 mA")));
    EXPECT_EQ(ao->Analog().rangeCode, 0);
    EXPECT_EQ(Cell(page, row, AO::kSlopeColumn), QStringLiteral("1.000000"));
    EXPECT_EQ(Cell(page, row, AO::kPowerOnColumn), QStringLiteral("4.000000"));
    // Disabling clears the flag and keeps the range code, so the list still opens on 4-20 mA.
    ASSERT_TRUE(PickCell(page, row, AO::kModeColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(ao->Analog().enable, 0);
    EXPECT_EQ(CellChoices(page, row, AO::kModeColumn), (QStringList{"Disabled", "*4-20 mA", "0-10 V"}));

    // A range code without a row: the fixed bounds.
    ao->Analog().rangeCode = 9;
    // The code was changed in the record after the page had loaded, so the bounds are worked out
    // at the edit. 1000 would be far outside 4 to 20.
    EditCell(page, row, AO::kPowerOnColumn, QStringLiteral("1000"));
    EXPECT_EQ(ao->Analog().powerOnValue, 1000.0f);
}

TEST_F(AnalogPagesTest, RTDSensorsChooseTheirUnits)
{
    CRTDSettingPage page;
    Place(page);
    CIOChannelSetting* rtd = Main(kIoKindRTD, 0);
    const int row = RowOf(page, rtd);
    // A resistance sensor has no temperature unit: the raw unit is set and O is the one choice.
    ASSERT_TRUE(PickCell(page, row, RTD::kModeColumn, QStringLiteral("Resistance 310 ohms")));
    EXPECT_EQ(rtd->Sensor().enable, 1);
    EXPECT_EQ(rtd->Sensor().sensorCode, 12);
    EXPECT_EQ(rtd->Sensor().unit, kUnitRaw);
    EXPECT_EQ(Cell(page, row, RTD::kUnitColumn), QStringLiteral("O"));
    EXPECT_EQ(CellChoices(page, row, RTD::kUnitColumn), QStringList{"*O"});

    // A temperature sensor starts in Celsius, whatever unit the sensor before it had.
    ASSERT_TRUE(PickCell(page, row, RTD::kModeColumn, QStringLiteral("PT100")));
    EXPECT_EQ(rtd->Sensor().unit, kUnitCelsius);
    EXPECT_EQ(CellChoices(page, row, RTD::kUnitColumn), (QStringList{"*C", "F"}));
    // The pick has to update the unit code and the unit text together, as both are kept in the
    // record.
    ASSERT_TRUE(PickCell(page, row, RTD::kUnitColumn, QStringLiteral("F")));
    EXPECT_EQ(rtd->Sensor().unit, kUnitFahrenheit);
    EXPECT_EQ(rtd->Sensor().unitText, QStringLiteral("F"));

    ASSERT_TRUE(PickCell(page, row, RTD::kModeColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(rtd->Sensor().enable, 0);
    EXPECT_EQ(rtd->Sensor().unit, kUnitFahrenheit) << "disabling an RTD changes nothing else";
    EditCell(page, row, RTD::kSlopeColumn, QStringLiteral("-2147483.649"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsDoubleRange);
    // The channel is still disabled, and its offset can be edited all the same.
    EditCell(page, row, RTD::kOffsetColumn, QStringLiteral("0.5"));
    EXPECT_EQ(rtd->Sensor().offset, 0.5f);
}

TEST_F(AnalogPagesTest, ADisabledMillivoltTCKeepsItsMillivolts)
{
    CTCSettingPage page;
    Place(page);
    // The RTD column constants serve for the TC page as well, so a change to that column order
    // affects this test too.
    CIOChannelSetting* tc = Main(kIoKindTC, 1); // 19.532 mV
    const int row = RowOf(page, tc);
    EXPECT_EQ(Cell(page, row, RTD::kUnitColumn), QStringLiteral("mV"));
    // Disabling keeps the raw unit and its mV text, so the cell does not fall back to Celsius.
    ASSERT_TRUE(PickCell(page, row, RTD::kModeColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(tc->Sensor().enable, 0);
    EXPECT_EQ(tc->Sensor().unit, kUnitRaw);
    EXPECT_EQ(Cell(page, row, RTD::kUnitColumn), QStringLiteral("mV"));
    // Choosing a thermocouple type drops the millivolts: the unit becomes Celsius and the list
    // offers C and F.
    ASSERT_TRUE(PickCell(page, row, RTD::kModeColumn, QStringLiteral("J Type")));
    EXPECT_EQ(tc->Sensor().unit, kUnitCelsius);
    EXPECT_EQ(CellChoices(page, row, RTD::kUnitColumn), (QStringList{"*C", "F"}));

    page.List()->selectRow(row);
    page.ApplyToAll();
    // Sensor code 0 is the J Type just picked, now copied to the other TC channel along with its
    // cell text.
    EXPECT_EQ(Main(kIoKindTC, 0)->Sensor().sensorCode, 0);
    EXPECT_EQ(Cell(page, RowOf(page, Main(kIoKindTC, 0)), RTD::kModeColumn), QStringLiteral("J Type"));
}

} // namespace
