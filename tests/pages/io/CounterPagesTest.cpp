// The counter pages: the three column layouts, the initial value locked while scaling is on,
// scaling switched on zeroing the start values and switched off only after the question (the
// virtual channels fed by the counter then take the instantaneous value), the power-on value
// cell while the count is saved, and "Apply to All" converting the filter to each slot's base.

#include "CounterSettingPage.h"
#include "CounterSettingPage_N7600_201.h"
#include "CounterSettingPage_Z3100.h"

#include "ChannelPageTest.h"

#include "StringTable.h"
#include "Validators.h"

#include <gtest/gtest.h>

namespace {

// Runs the three counter pages over one prepared counter, DI 1, and two virtual channels. The
// tests edit cells and then compare the stored record with the cell text, because the two can
// differ: a saved count shows a label while the number stays in the record. Some tests write to
// the record directly, before placing the page or between two edits.
class CounterPagesTest : public ChannelPageTest {
protected:
    // The filter of 6000 µs is 2 units of the main unit's 3 ms base. The power-on count of 77 is
    // hidden at first because the count is saved, and several tests below look for it again.
    CounterPagesTest()
    {
        // DI 1 counts with scaling on, its count saved over a power failure; virtual channel 0
        // averages it, virtual channel 1 reads another channel.
        Counter().Input() = IOInputSettings{6000, 0, kTriggerBoth, 1, 1, 77, 1, 3, 9, 60};
        // Operation 2 on this counter is what must change when scaling goes off. Virtual channel 1
        // reads DIO 1 instead, so it shows whether the change reaches too far.
        Main(kIoKindVC, 0)->Virtual() = IOVirtualSettings{1, 0, Counter().GetFlatIndex(), 2, 5};
        Main(kIoKindVC, 1)->Virtual() = IOVirtualSettings{1, 0, Main(kIoKindDIO, 1)->GetFlatIndex(), 1, 5};
    }
    // Returns the configuration's own record, so a write through it changes the setting without
    // passing the page's checks.
    CIOChannelSetting& Counter() const { return *Main(kIoKindDI, 1); }
    QStringList Headers(const CIOBasePage& page) const
    {
        QStringList headers;
        for (int column = 0; column < page.List()->columnCount(); ++column)
            headers.append(page.List()->horizontalHeaderItem(column)->text());
        return headers;
    }
};

TEST_F(CounterPagesTest, TheThreeLayouts)
{
    // Eight columns are common to the layouts and four scaling columns end each of them. The
    // variants put their own columns in between, so scaling starts at column 8, 10 or 9. That is
    // why the tests ask the page for ScalingColumn() instead of using a constant.
    const QStringList common = {"Slot No.", "Channel No.", "Name", "Filter", LoadStr(65057), "Initial Value",
                                "Trigger Mode", "Power On Status"};
    const QStringList scaling = {"Scaling Enable", "Scaling Slope", "Scaling Offset", "Scaling Interval (sec(s))"};
    CCounterSettingPage plain;
    Place(plain);
    EXPECT_EQ(Headers(plain), common + scaling);
    CCounterSettingPage_N7600_201 later;
    Place(later);
    EXPECT_EQ(Headers(later), (common + QStringList{"Power Off Storage", "Power On Value"} + scaling));
    CCounterSettingPage_Z3100 z3100;
    Place(z3100);
    EXPECT_EQ(Headers(z3100), (common + QStringList{"Power Failure"} + scaling));

    const int row = RowOf(later, &Counter());
    EXPECT_EQ(Cell(later, row, CCounterSettingPage::kFilterColumn), QStringLiteral("2"));
    EXPECT_EQ(Cell(later, row, CCounterSettingPage::kTriggerColumn), QStringLiteral("Both"));
    EXPECT_EQ(Cell(later, row, CCounterSettingPage::kStatusColumn), QStringLiteral("Start"));
    EXPECT_EQ(Cell(later, row, 8), QStringLiteral("Save"));
    // The label stands in for the stored 77 because the count is saved over a power failure.
    EXPECT_EQ(Cell(later, row, 9), QStringLiteral("Storage Value"));
    EXPECT_EQ(Cell(later, row, 10), QStringLiteral("Enabled"));
    EXPECT_EQ(Cell(z3100, RowOf(z3100, &Counter()), 8), QStringLiteral("Save"));
}

TEST_F(CounterPagesTest, TheInitialValueStaysWhileScalingIsOn)
{
    CCounterSettingPage page;
    Place(page);
    const int row = RowOf(page, &Counter());
    // While scaling is on, any value but 0 is expected to be refused: 5 brings the locked message
    // and the 0 entered next passes without one.
    EditCell(page, row, CCounterSettingPage::kInitialColumn, QStringLiteral("5"));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, CCounterSettingPage::kInitialLockedId);
    // Messages add up in the prompter, so it is emptied before the next edit is judged.
    m_prompter.Clear();
    EditCell(page, row, CCounterSettingPage::kInitialColumn, QStringLiteral("0"));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Counter().Input().initialCount, 0u);

    // Without scaling, the whole unsigned range.
    Counter().Input().scalingEnable = 0;
    // This is the largest 32-bit unsigned value. The page was not placed again after scaling was
    // cleared, so the edit has to consult the record and not what was loaded.
    EditCell(page, row, CCounterSettingPage::kInitialColumn, QStringLiteral("4294967295"));
    EXPECT_EQ(Counter().Input().initialCount, 4294967295u);
    EXPECT_EQ(Cell(page, row, CCounterSettingPage::kInitialColumn), QStringLiteral("4294967295"));
    // One more than the field can hold. Cut to 32 bits it would become 0, so the unchanged value
    // below shows that it was refused and not wrapped.
    EditCell(page, row, CCounterSettingPage::kInitialColumn, QStringLiteral("4294967296"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsUIntRange);
    EXPECT_EQ(Counter().Input().initialCount, 4294967295u);
}

TEST_F(CounterPagesTest, EnablingScalingZeroesTheStartValuesInRecordAndCells)
{
    CCounterSettingPage_N7600_201 page;
    Place(page);
    Counter().Input().scalingEnable = 0;
    Counter().Input().initialCount = 12;
    Counter().Input().powerFailSave = 0;
    // Placing again refreshes the cells after the direct writes. With the count no longer saved,
    // column 9 shows the number 77 instead of the label.
    Place(page);
    const int row = RowOf(page, &Counter());
    EXPECT_EQ(Cell(page, row, 9), QStringLiteral("77"));
    ASSERT_TRUE(PickCell(page, row, page.ScalingColumn(), QStringLiteral("Enabled")));
    EXPECT_EQ(Counter().Input().scalingEnable, 1);
    // Both start values, 12 and 77, must drop to 0 in the record, and the two cells of the same
    // row must follow without another Place.
    EXPECT_EQ(Counter().Input().initialCount, 0u);
    EXPECT_EQ(Counter().Input().powerOnCount, 0u);
    EXPECT_EQ(Cell(page, row, CCounterSettingPage::kInitialColumn), QStringLiteral("0"));
    EXPECT_EQ(Cell(page, row, 9), QStringLiteral("0"));
    // Switching scaling on asks nothing; the question belongs to switching it off.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(CounterPagesTest, DisablingScalingAsksAndThenMovesItsVirtualChannelsToInstantaneous)
{
    CCounterSettingPage page;
    Place(page);
    const int row = RowOf(page, &Counter());
    // The answer must be queued before the pick that raises the question. It serves one question
    // only, so the second pick further down relies on the prompter accepting when nothing is
    // queued.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    ASSERT_TRUE(PickCell(page, row, page.ScalingColumn(), QStringLiteral("Disabled")));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, CCounterSettingPage::kDisableScalingQuestionId);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);
    EXPECT_EQ(Counter().Input().scalingEnable, 1);
    // After Cancel the cell has to show the old choice again, although the user picked another
    // entry.
    EXPECT_EQ(Cell(page, row, page.ScalingColumn()), QStringLiteral("Enabled"));
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().operation, 2);

    ASSERT_TRUE(PickCell(page, row, page.ScalingColumn(), QStringLiteral("Disabled")));
    EXPECT_EQ(Counter().Input().scalingEnable, 0);
    EXPECT_EQ(Cell(page, row, page.ScalingColumn()), QStringLiteral("Disabled"));
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().operation, CCounterSettingPage::kInstantaneousFunction);
    EXPECT_EQ(Main(kIoKindVC, 1)->Virtual().operation, 1) << "another source keeps its function";
}

TEST_F(CounterPagesTest, DisabledAgainChangesNothing)
{
    Counter().Input().scalingEnable = 0;
    // Nonzero start values make a needless reset visible. Scaling is already off, so the pick must
    // neither ask, nor clear them, nor touch the virtual channel that averages this counter.
    Counter().Input().initialCount = 12;
    Counter().Input().powerOnCount = 34;
    CCounterSettingPage_N7600_201 page;
    Place(page);
    const int row = RowOf(page, &Counter());
    ASSERT_TRUE(PickCell(page, row, page.ScalingColumn(), QStringLiteral("Disabled")));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Counter().Input().initialCount, 12u);
    EXPECT_EQ(Counter().Input().powerOnCount, 34u);
    EXPECT_EQ(Cell(page, row, CCounterSettingPage::kInitialColumn), QStringLiteral("12"));
    EXPECT_EQ(Main(kIoKindVC, 0)->Virtual().operation, 2);
}

TEST_F(CounterPagesTest, ThePowerOnValueCellIsInertWhileTheCountIsSaved)
{
    CCounterSettingPage_N7600_201 page;
    Place(page);
    const int row = RowOf(page, &Counter());
    // A bare click is used because no editor is expected to open.
    m_harness.ClickCell(page.List(), row, page.PowerOnValueColumn());
    EXPECT_FALSE(page.List()->IsEditing());
    ASSERT_TRUE(PickCell(page, row, page.PowerFailColumn(), QStringLiteral("Discard")));
    EXPECT_EQ(Counter().Input().powerFailSave, 0);
    // The number was kept in the record while the label was shown, so discarding the saved count
    // brings 77 back.
    EXPECT_EQ(Cell(page, row, page.PowerOnValueColumn()), QStringLiteral("77"));
    // The value lies above 2147483647, so it survives only if entry, storage and display all treat
    // it as unsigned.
    EditCell(page, row, page.PowerOnValueColumn(), QStringLiteral("3000000000"));
    EXPECT_EQ(Counter().Input().powerOnCount, 3000000000u);
    // Placing again rebuilds the cell from the record, so this checks the display of the stored
    // value and not the text just typed.
    Place(page);
    EXPECT_EQ(Cell(page, row, page.PowerOnValueColumn()), QStringLiteral("3000000000"));
}

TEST_F(CounterPagesTest, EditedColumnsTakeTheirBounds)
{
    CCounterSettingPage page;
    Place(page);
    const int row = RowOf(page, &Counter());
    struct Case {
        int column;
        const char* refused;
        const char* taken;
    };
    // Each row pairs a value just outside one bound with one that must be taken. Filter and
    // interval start at 1, the offset at 0, and the slope reaches the full unsigned range.
    const Case cases[] = {
        {CCounterSettingPage::kFilterColumn, "0", "65535"},
        {page.SlopeColumn(), "4294967296", "4294967295"},
        {page.OffsetColumn(), "-1", "100"},
        {page.IntervalColumn(), "0", "65535"},
    };
    for (const Case& c : cases) {
        m_prompter.Clear();
        EditCell(page, row, c.column, QString::fromLatin1(c.refused));
        ASSERT_EQ(m_prompter.Count(), 1u) << c.column;
        EXPECT_EQ(m_prompter.Last().stringId, kIdsUIntRange);
        m_prompter.Clear();
        EditCell(page, row, c.column, QString::fromLatin1(c.taken));
        EXPECT_EQ(m_prompter.Count(), 0u) << c.column;
        EXPECT_EQ(Cell(page, row, c.column), QString::fromLatin1(c.taken));
    }
    // The filter is typed in units and stored in microseconds: 65535 units of 3000 give 196605000,
    // which fits a signed 32-bit field. The offset and the interval are stored as typed.
    EXPECT_EQ(Counter().Input().filter, 65535 * 3000);
    EXPECT_EQ(Counter().Input().scalingOffset, 100);
    EXPECT_EQ(Counter().Input().scalingInterval, 65535);
    ASSERT_TRUE(PickCell(page, row, CCounterSettingPage::kTriggerColumn, QStringLiteral("Falling edge")));
    EXPECT_EQ(Counter().Input().trigger, kTriggerFalling);
    ASSERT_TRUE(PickCell(page, row, CCounterSettingPage::kStatusColumn, QStringLiteral("Stop")));
    EXPECT_EQ(Counter().Input().powerOnStatus, 0);
}

TEST_F(CounterPagesTest, ApplyToAllConvertsTheFilterToEachSlotsBase)
{
    // The module's channel must be a counter before the page is placed, or it would not be listed
    // and Apply to All could not reach it.
    Module(kIoKindDI, 0)->SetType(kIoTypeCounter);
    CCounterSettingPage_N7600_201 page;
    Place(page);
    // The selected row is the source of the values.
    page.List()->selectRow(RowOf(page, &Counter()));
    page.ApplyToAll();
    const CIOChannelSetting* module = Module(kIoKindDI, 0);
    // The number of units is carried over, not the time: 6000 / 3000 = 2 units, and 2 × 100 = 200
    // on the module. DIO 1 has the source's base and so takes 6000 as it is.
    EXPECT_EQ(module->Input().filter, 200) << "2 units of 100 µs";
    EXPECT_EQ(module->Input().scalingEnable, 1);
    // The hidden power-on count is copied as a number, although the source and the target cell
    // both show the label.
    EXPECT_EQ(module->Input().powerOnCount, 77u);
    const int row = RowOf(page, module);
    EXPECT_EQ(Cell(page, row, CCounterSettingPage::kFilterColumn), QStringLiteral("2"));
    EXPECT_EQ(Cell(page, row, page.PowerOnValueColumn()), QStringLiteral("Storage Value"));
    EXPECT_EQ(Main(kIoKindDIO, 1)->Input().filter, 6000);
}

} // namespace
