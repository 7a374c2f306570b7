// The virtual channel page: the source slot resetting the source, the counter and AI channels of
// the source slot offered, a counter without scaling limiting the functions, the interval in the
// column its function names, its bounds, and "Apply to All".

#include "VCSettingPage.h"

#include "ChannelPageTest.h"

#include "Validators.h"

#include <gtest/gtest.h>

namespace {

using V = CVCSettingPage;

// Each test starts from one seeded channel: the constructor writes the channels' settings, puts
// the page up over them and looks up the row. The tests then act on that row through PickCell and
// EditCell and compare two results, the cells as shown through Row() and the record as stored
// through Vc().Virtual(), since a page could update one without the other.
class VCSettingPageTest : public ChannelPageTest {
protected:
    VCSettingPageTest()
    {
        Main(kIoKindDI, 1)->Input().scalingEnable = 0; // a counter without scaling
        Main(kIoKindDIO, 1)->Input().scalingEnable = 1;
        // The settings stand for enabled, source slot 0, the first AI channel, operation 2 and
        // interval 7, shown as "Enabled", "P-Main", the AI source, "Average" and "7". The channel
        // goes in by its flat index, the number the source texts also carry after "CH".
        Vc().Virtual() = IOVirtualSettings{1, 0, Main(kIoKindAI, 0)->GetFlatIndex(), 2, 7};
        Place(m_page);
        m_row = RowOf(m_page, &Vc());
    }
    CIOChannelSetting& Vc() const { return *Main(kIoKindVC, 0); }
    // Collects the cells from status to sampling, both included, so the columns between them must
    // stay adjacent. Entry 4 is the interval and entry 5 the sampling time; the function decides
    // which of the two is filled and which is empty.
    QStringList Row() const
    {
        QStringList cells;
        for (int column = V::kStatusColumn; column <= V::kSamplingColumn; ++column)
            cells.append(Cell(m_page, m_row, column));
        return cells;
    }
    // The mode is passed in because the kind alone does not give it: a DI or DIO channel appears
    // here as "Counter". A kind other than AI or DI is written as DIO.
    QString Source(const CIOChannelSetting* channel, const char* mode) const
    {
        return QStringLiteral("CH %1 - %2 (%3)")
            .arg(channel->GetFlatIndex())
            .arg(channel->GetKind() == kIoKindAI ? QStringLiteral("AI") : channel->GetKind() == kIoKindDI ? QStringLiteral("DI") : QStringLiteral("DIO"))
            .arg(QString::fromLatin1(mode));
    }

    CVCSettingPage m_page;
    int m_row = -1;
};

TEST_F(VCSettingPageTest, ARowShowsItsSourceFunctionAndInterval)
{
    EXPECT_EQ(Row(), (QStringList{"Enabled", "P-Main", Source(Main(kIoKindAI, 0), "AI"), "Average", "7", ""}));
    for (int column : {0, 1, int(V::kNameColumn)})
        EXPECT_TRUE(IsGrey(m_page, m_row, column));
}

// A star marks the current entry of a list. The sources come in the order None, DI, DIO, AI, and
// an entry's place in the full function list equals its stored operation, so "Average" at place 2
// is operation 2.
TEST_F(VCSettingPageTest, TheSourceListOffersTheCountersAndAIsOfTheSourceSlot)
{
    EXPECT_EQ(CellChoices(m_page, m_row, V::kSourceChannelColumn),
              (QStringList{"None", Source(Main(kIoKindDI, 1), "Counter"), Source(Main(kIoKindDIO, 1), "Counter"),
                           "*" + Source(Main(kIoKindAI, 0), "AI"), Source(Main(kIoKindAI, 1), "AI")}));
    EXPECT_EQ(CellChoices(m_page, m_row, V::kSourceSlotColumn),
              (QStringList{"*P-Main", QStringLiteral("[Slot 01 Model: P-MOD]")}));
    EXPECT_EQ(CellChoices(m_page, m_row, V::kFunctionColumn),
              (QStringList{"Maximum", "Minimum", "*Average", "Accumulation", "Instantaneous", "Incremental"}));
}

TEST_F(VCSettingPageTest, AnotherSourceSlotResetsTheSource)
{
    // The list closes up on its entry also without a pick: the same slot keeps the source.
    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceSlotColumn, QStringLiteral("P-Main")));
    EXPECT_EQ(Vc().Virtual().sourceChannel, Main(kIoKindAI, 0)->GetFlatIndex());
    EXPECT_EQ(Vc().Virtual().operation, 2);
    // A really different slot clears everything that hung on the old one: the channel becomes -1,
    // the row is disabled, the function falls back to "Maximum" and the interval to 1. The source
    // list is then built from the module's own channels.
    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceSlotColumn, QStringLiteral("[Slot 01 Model: P-MOD]")));
    EXPECT_EQ(Vc().Virtual().sourceSlot, 1);
    EXPECT_EQ(Vc().Virtual().sourceChannel, -1);
    EXPECT_EQ(Vc().Virtual().enable, 0);
    EXPECT_EQ(Row(), (QStringList{"Disabled", "[Slot 01 Model: P-MOD]", "None", "Maximum", "1", ""}));
    EXPECT_EQ(CellChoices(m_page, m_row, V::kSourceChannelColumn),
              (QStringList{"*None", Source(Module(kIoKindAI, 0), "AI"), Source(Module(kIoKindAI, 1), "AI")}));
}

TEST_F(VCSettingPageTest, ACounterWithoutScalingOffersOnlyItsTwoFunctions)
{
    // The stored "Average" is not among the two functions left, so the first one offered takes
    // over. The operation keeps its number from the full list: "Instantaneous" is stored as 4
    // although it now stands at place 0. Its interval restarts at 1 and appears in the sampling
    // column.
    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceChannelColumn, Source(Main(kIoKindDI, 1), "Counter")));
    EXPECT_EQ(Vc().Virtual().operation, 4);
    EXPECT_EQ(Vc().Virtual().timeInterval, 1);
    EXPECT_EQ(Row(), (QStringList{"Enabled", "P-Main", Source(Main(kIoKindDI, 1), "Counter"), "Instantaneous", "", "1"}));
    EXPECT_EQ(CellChoices(m_page, m_row, V::kFunctionColumn), (QStringList{"*Instantaneous", "Incremental"}));

    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceChannelColumn, Source(Main(kIoKindDIO, 1), "Counter")));
    EXPECT_EQ(Vc().Virtual().operation, 0) << "a scaled counter starts at the maximum";
    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceChannelColumn, Source(Main(kIoKindAI, 1), "AI")));
    EXPECT_EQ(Row(), (QStringList{"Enabled", "P-Main", Source(Main(kIoKindAI, 1), "AI"), "Maximum", "1", ""}));
    // Choosing no source also disables the channel, so an enabled row without a source does not
    // come about this way.
    ASSERT_TRUE(PickCell(m_page, m_row, V::kSourceChannelColumn, QStringLiteral("None")));
    EXPECT_EQ(Vc().Virtual().enable, 0);
    EXPECT_EQ(Vc().Virtual().sourceChannel, -1);
    EXPECT_EQ(Row(), (QStringList{"Disabled", "P-Main", "None", "Maximum", "1", ""}));
}

TEST_F(VCSettingPageTest, TheIntervalMovesWithTheFunctionAndKeepsItsBounds)
{
    // Changing only the function keeps the interval of 7 and moves it to the sampling column,
    // unlike a new source, which sets it back to 1.
    ASSERT_TRUE(PickCell(m_page, m_row, V::kFunctionColumn, QStringLiteral("Accumulation")));
    EXPECT_EQ(Vc().Virtual().operation, 3);
    EXPECT_EQ(Row().mid(3), (QStringList{"Accumulation", "", "7"}));
    m_harness.ClickCell(m_page.List(), m_row, V::kIntervalColumn);
    EXPECT_FALSE(m_page.List()->IsEditing()) << "the empty interval cell";
    EditCell(m_page, m_row, V::kSamplingColumn, QStringLiteral("0"));
    EXPECT_EQ(m_prompter.Last().stringId, kIdsUIntRange);
    EXPECT_EQ(Vc().Virtual().timeInterval, 7);
    // The prompt for the refused 0 has to be cleared first; otherwise the count of zero below
    // could not show that 65535, the upper bound, was taken without a question.
    m_prompter.Clear();
    EditCell(m_page, m_row, V::kSamplingColumn, QStringLiteral("65535"));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Vc().Virtual().timeInterval, 65535);
    ASSERT_TRUE(PickCell(m_page, m_row, V::kStatusColumn, QStringLiteral("Disabled")));
    EXPECT_EQ(Vc().Virtual().enable, 0);
}

TEST_F(VCSettingPageTest, ApplyToAllCopiesEverySetting)
{
    // The selected row supplies the values, so it must be selected before ApplyToAll. The copies
    // are checked in the other main unit channels by their records and in the module's channel by
    // its cells, which shows that the rows are redrawn too.
    m_page.List()->selectRow(m_row);
    m_page.ApplyToAll();
    for (int index : {1, 2}) {
        const IOVirtualSettings& copy = Main(kIoKindVC, index)->Virtual();
        EXPECT_EQ(copy.sourceChannel, Vc().Virtual().sourceChannel) << index;
        EXPECT_EQ(copy.operation, 2) << index;
        EXPECT_EQ(copy.timeInterval, 7) << index;
    }
    const int row = RowOf(m_page, Module(kIoKindVC, 0));
    EXPECT_EQ(Cell(m_page, row, V::kFunctionColumn), QStringLiteral("Average"));
    EXPECT_EQ(Cell(m_page, row, V::kIntervalColumn), QStringLiteral("7"));
}

} // namespace
