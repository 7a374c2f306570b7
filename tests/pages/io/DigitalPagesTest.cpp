// The digital channel pages: times shown and entered as units of the slot model's base and
// stored in microseconds, the base texts, the bounds of every edited column from the slot's
// limits (lowered where the time would not fit the stored field), the DI page's own check of a
// plain integer, the DO safe-mode choices, the pulse safe mode that always stops, and "Apply to
// All" (the DI page keeping the count across bases).

#include "DISettingDlg.h"
#include "DOSettingPage.h"
#include "PulseSettingPage.h"
#include "RelayPulseSettingPage.h"
#include "RelaySettingPage.h"

#include "ChannelPageTest.h"

#include "StringTable.h"
#include "Validators.h"

#include <gtest/gtest.h>

namespace {

// Checks what the digital pages show and store for channels of two slots with different time
// bases. Most tests place a page, find the row of a channel, edit or pick in a cell, and compare
// the stored field with the cell. The Apply to All tests select a source row first and then look
// at other channels. The filters set here start at known counts, so each conversion can be
// followed in numbers.
class DigitalPagesTest : public ChannelPageTest {
protected:
    DigitalPagesTest()
    {
        Main(kIoKindDI, 0)->Input().filter = 15000; // 5 units of 3 ms
        Module(kIoKindDI, 0)->Input().filter = 500;  // 5 units of 100 µs
        // This is 9 units, unlike the 5 of the other two, so that Apply to All has something to
        // change.
        Module(kIoKindDI, 1)->Input().filter = 900;
    }
    // Edits the cell and tells the message shown (0: none, -1: a text of no id).
    int EditAndAnswer(CIOBasePage& page, int row, int column, const QString& text)
    {
        // Emptied first, so the result and a later look at the last message belong to this edit
        // alone.
        m_prompter.Clear();
        EditCell(page, row, column, text);
        return m_prompter.Count() == 0 ? 0 : m_prompter.Last().stringId == 0 ? -1 : m_prompter.Last().stringId;
    }
};

TEST_F(DigitalPagesTest, DIFiltersShowAndTakeUnitsOfTheSlotsBase)
{
    CDISettingDlg page;
    Place(page);
    const int main = RowOf(page, Main(kIoKindDI, 0));
    const int module = RowOf(page, Module(kIoKindDI, 0));
    EXPECT_EQ(Cell(page, main, CDISettingDlg::kFilterColumn), QStringLiteral("5"));
    EXPECT_EQ(Cell(page, main, CDISettingDlg::kBaseColumn), QStringLiteral("3.0 ms"));
    // The module's base text uses the micro sign, whereas the relay pulse base further down is
    // written "us".
    EXPECT_EQ(Cell(page, module, CDISettingDlg::kBaseColumn), QStringLiteral("100 \u00B5s"));
    EXPECT_TRUE(IsGrey(page, main, CDISettingDlg::kNameColumn));
    EXPECT_EQ(page.List()->horizontalHeaderItem(CDISettingDlg::kBaseColumn)->text(), LoadStr(65056));

    // 7 units of 100 µs are stored as 700.
    EXPECT_EQ(EditAndAnswer(page, module, CDISettingDlg::kFilterColumn, QStringLiteral("7")), 0);
    EXPECT_EQ(Module(kIoKindDI, 0)->Input().filter, 700);
    // The largest count times 3000 is 196605000, well inside a signed 32-bit field, so the main
    // unit's bound is not lowered.
    EXPECT_EQ(EditAndAnswer(page, main, CDISettingDlg::kFilterColumn, QStringLiteral("65535")), 0);
    EXPECT_EQ(Main(kIoKindDI, 0)->Input().filter, 65535 * 3000);
    EXPECT_EQ(Cell(page, main, CDISettingDlg::kFilterColumn), QStringLiteral("65535"));
}

TEST_F(DigitalPagesTest, ADIFilterThatIsNoPlainIntegerGetsThePagesOwnMessage)
{
    CDISettingDlg page;
    Place(page);
    const int row = RowOf(page, Module(kIoKindDI, 0));
    // "07", "+7" and " 7" would pass as 7 in a lenient conversion, so they show that the page
    // looks at the form of the text before its value.
    for (const char* text : {"", "07", "+7", " 7", "7a", "x"}) {
        EXPECT_EQ(EditAndAnswer(page, row, CDISettingDlg::kFilterColumn, QString::fromLatin1(text)), -1) << text;
        EXPECT_EQ(m_prompter.Last().text, CDISettingDlg::kNotPlainNumberText);
        EXPECT_EQ(Module(kIoKindDI, 0)->Input().filter, 500) << text;
        // A refused text must not stay in the cell: the old count of 5 returns.
        EXPECT_EQ(Cell(page, row, CDISettingDlg::kFilterColumn), QStringLiteral("5")) << text;
    }
    // These are plain integers outside 1 to 65535, so they get the range message and not the
    // page's own. "-3" belongs here because a minus sign is still a plain form.
    for (const char* text : {"0", "65536", "-3"}) {
        EXPECT_EQ(EditAndAnswer(page, row, CDISettingDlg::kFilterColumn, QString::fromLatin1(text)), kIdsUIntRange)
            << text;
        EXPECT_EQ(Module(kIoKindDI, 0)->Input().filter, 500) << text;
    }
}

TEST_F(DigitalPagesTest, DIApplyToAllKeepsTheCountAcrossBases)
{
    CDISettingDlg page;
    Place(page);
    // Without a selected row there is no source, so the call must leave the filters alone.
    page.ApplyToAll();
    EXPECT_EQ(Module(kIoKindDI, 1)->Input().filter, 900) << "nothing without a selected row";
    page.List()->selectRow(RowOf(page, Module(kIoKindDI, 0)));
    page.ApplyToAll();
    for (int row = 0; row < page.List()->GetItemCount(); ++row) {
        const CIOChannelSetting* channel = page.ChannelAt(row);
        EXPECT_EQ(Cell(page, row, CDISettingDlg::kFilterColumn), QStringLiteral("5")) << row;
        // The expected time is worked out from each channel's own slot: 5 × 3000 = 15000 on the
        // main unit and 5 × 100 = 500 on the module.
        EXPECT_EQ(channel->Input().filter, 5 * channel->GetOwner()->GetDIFilter()) << row;
    }
}

TEST_F(DigitalPagesTest, DOCellsListsBoundsAndTheThirdSafeModeChoice)
{
    CDOSettingPage page;
    Place(page);
    CIOChannelSetting* do0 = Main(kIoKindDO, 0);
    const int row = RowOf(page, do0);
    ASSERT_EQ(page.List()->columnCount(), 6);
    EXPECT_EQ(Cell(page, row, page.StatusColumn()), QStringLiteral("On"));
    EXPECT_EQ(Cell(page, row, page.DelayColumn()), QString::number(do0->Output().powerOnDelay));
    EXPECT_EQ(Cell(page, row, page.SafeModeColumn()), LoadStr(65117));
    // The third choice takes its text from the string table and is stored as 2. The star shows
    // that DO 0 starts with it.
    EXPECT_EQ(CellChoices(page, row, page.SafeModeColumn()), (QStringList{"On", "Off", "*" + LoadStr(65117)}));
    EXPECT_EQ(CellChoices(page, row, page.StatusColumn()), (QStringList{"*On", "Off"}));

    ASSERT_TRUE(PickCell(page, row, page.StatusColumn(), QStringLiteral("Off")));
    EXPECT_EQ(do0->Output().powerOnStatus, 0);
    ASSERT_TRUE(PickCell(page, row, page.SafeModeColumn(), QStringLiteral("On")));
    EXPECT_EQ(do0->Output().safeModeStatus, 1);
    // The upper bound is tried from both sides. The delay has no time base, so 65535 is stored
    // exactly as typed.
    EXPECT_EQ(EditAndAnswer(page, row, page.DelayColumn(), QStringLiteral("65536")), kIdsUIntRange);
    EXPECT_EQ(EditAndAnswer(page, row, page.DelayColumn(), QStringLiteral("65535")), 0);
    EXPECT_EQ(do0->Output().powerOnDelay, 65535);
}

TEST_F(DigitalPagesTest, DOApplyToAllKeepsTheThirdSafeModeChoice)
{
    CDOSettingPage page;
    Place(page);
    // DIO 2 runs in DO mode, so this page lists it next to the DO channels.
    CIOChannelSetting* target = Main(kIoKindDIO, 2);
    // Cleared to the defaults so that the values found afterwards come from the copy. The page is
    // placed again to show the cleared state before the row is selected.
    target->Output() = IOOutputSettings{};
    Place(page);
    page.List()->selectRow(RowOf(page, Main(kIoKindDO, 0)));
    page.ApplyToAll();
    EXPECT_EQ(target->Output().safeModeStatus, 2);
    EXPECT_EQ(target->Output().powerOnStatus, 1);
    EXPECT_EQ(Cell(page, RowOf(page, target), page.SafeModeColumn()), LoadStr(65117));
}

TEST_F(DigitalPagesTest, TheRelayPageHasNoNameColumnAndTheRelayDelayBounds)
{
    CRelaySettingPage page;
    Place(page);
    ASSERT_EQ(page.List()->columnCount(), 5);
    // With no name column the status moves up to column 2. The column accessors differ between
    // pages, so an index from the DO page must not be reused here.
    EXPECT_EQ(page.StatusColumn(), 2);
    EXPECT_EQ(page.List()->horizontalHeaderItem(2)->text(), LoadStr(2048));
    const int row = RowOf(page, Module(kIoKindRelay, 0));
    ASSERT_GE(row, 0);
    EXPECT_FALSE(IsGrey(page, row, 2));
    // The module lowers the DO delay bound, which relays do not take.
    EXPECT_EQ(EditAndAnswer(page, row, page.DelayColumn(), QStringLiteral("500")), 0);
    EXPECT_EQ(Module(kIoKindRelay, 0)->Output().powerOnDelay, 500);
    ASSERT_TRUE(PickCell(page, row, page.SafeModeColumn(), LoadStr(65117)));
    EXPECT_EQ(Module(kIoKindRelay, 0)->Output().safeModeStatus, 2);
}

// Every edited column of the pulse page: its lower bound refused, its upper bound taken, and a
// time stored in microseconds of the base.
TEST_F(DigitalPagesTest, PulseColumnsTakeTheirBoundsAndStoreTimesInMicroseconds)
{
    CPulseSettingPage page;
    Place(page);
    CIOChannelSetting* pulse = Main(kIoKindDO, 1);
    const int row = RowOf(page, pulse);
    // The stored width is in microseconds and the base is 1 ms, so the cell shows it divided by
    // 1000.
    EXPECT_EQ(Cell(page, row, CPulseSettingPage::kOnWidthColumn), QString::number(pulse->Output().onWidth / 1000));
    EXPECT_EQ(Cell(page, row, CPulseSettingPage::kBaseColumn), QStringLiteral("1.0 ms"));
    EXPECT_EQ(Cell(page, row, CPulseSettingPage::kSafeModeColumn), QStringLiteral("Stop"));
    EXPECT_TRUE(IsGrey(page, row, CPulseSettingPage::kSafeModeColumn));
    // The safe mode of a pulse output is fixed, so a click on its grey cell must open no editor.
    m_harness.ClickCell(page.List(), row, CPulseSettingPage::kSafeModeColumn);
    EXPECT_FALSE(page.List()->IsEditing());

    struct Case {
        int column;
        const char* refused;
        const char* taken;
        // A pointer to the member lets one loop check a different field for each column.
        int32_t IOOutputSettings::*field;
        int32_t stored;
    };
    // The widths refuse 0, while the count and the delay refuse 65536 and the count accepts 0.
    // Only the widths are multiplied by the base, so 12 becomes 12000; the count and the delay are
    // stored as typed.
    const Case cases[] = {
        {CPulseSettingPage::kOnWidthColumn, "0", "65535", &IOOutputSettings::onWidth, 65535 * 1000},
        {CPulseSettingPage::kOffWidthColumn, "0", "12", &IOOutputSettings::offWidth, 12000},
        {CPulseSettingPage::kCountColumn, "65536", "0", &IOOutputSettings::outputCount, 0},
        {CPulseSettingPage::kDelayColumn, "65536", "65535", &IOOutputSettings::powerOnDelay, 65535},
    };
    for (const Case& c : cases) {
        // Remembered because a refused text must leave the field as it was, whatever the row
        // before it did.
        const int32_t before = pulse->Output().*c.field;
        EXPECT_EQ(EditAndAnswer(page, row, c.column, QString::fromLatin1(c.refused)), kIdsUIntRange) << c.column;
        EXPECT_EQ(pulse->Output().*c.field, before) << c.column;
        EXPECT_EQ(EditAndAnswer(page, row, c.column, QString::fromLatin1(c.taken)), 0) << c.column;
        EXPECT_EQ(pulse->Output().*c.field, c.stored) << c.column;
        EXPECT_EQ(Cell(page, row, c.column), QString::fromLatin1(c.taken)) << c.column;
    }
    ASSERT_TRUE(PickCell(page, row, CPulseSettingPage::kStatusColumn, QStringLiteral("Stop")));
    EXPECT_EQ(pulse->Output().powerOnStatus, 0);
}

TEST_F(DigitalPagesTest, PulseApplyToAllCopiesEverySetting)
{
    CPulseSettingPage page;
    Place(page);
    page.List()->selectRow(RowOf(page, Main(kIoKindDO, 1)));
    page.ApplyToAll();
    // DIO 3 is in pulse mode and lies in the source's slot, so the width is copied without a
    // conversion between bases.
    const CIOChannelSetting* target = Main(kIoKindDIO, 3);
    EXPECT_EQ(target->Output().onWidth, Main(kIoKindDO, 1)->Output().onWidth);
    EXPECT_EQ(target->Output().outputCount, Main(kIoKindDO, 1)->Output().outputCount);
    for (int column : {3, 4, 6, 7, 8, 9})
        EXPECT_EQ(Cell(page, RowOf(page, target), column), Cell(page, RowOf(page, Main(kIoKindDO, 1)), column)) << column;
}

// Relay pulse bases run in whole seconds on the module: a count whose time would not fit the
// 32-bit field is refused with the real limit named.
TEST_F(DigitalPagesTest, RelayPulseWidthsInSecondsStopWhereTheFieldEnds)
{
    // The type must change before the page is placed, or the module's relay would have no row.
    Module(kIoKindRelay, 0)->SetType(kIoTypeRelayPulse);
    CRelayPulseSettingPage page;
    Place(page);
    // The relay pulse page keeps the column numbers of the pulse page and gives the two width
    // columns headers of its own.
    EXPECT_EQ(page.List()->horizontalHeaderItem(CPulseSettingPage::kOnWidthColumn)->text(), LoadStr(65103));
    EXPECT_EQ(page.List()->horizontalHeaderItem(CPulseSettingPage::kOffWidthColumn)->text(), LoadStr(65104));
    const int mainRow = RowOf(page, Main(kIoKindRelay, 1));
    EXPECT_EQ(Cell(page, mainRow, CPulseSettingPage::kBaseColumn), QStringLiteral("500 us"));
    EXPECT_EQ(Cell(page, mainRow, CPulseSettingPage::kOnWidthColumn), QStringLiteral("3"));
    const int row = RowOf(page, Module(kIoKindRelay, 0));
    EXPECT_EQ(Cell(page, row, CPulseSettingPage::kBaseColumn), QStringLiteral("1.0 s"));
    EXPECT_EQ(Cell(page, row, CPulseSettingPage::kOnWidthColumn), QStringLiteral("1"));

    // 2148 seconds are 2148000000 µs, more than the 2147483647 a signed 32-bit field holds, so the
    // bound falls from 65535 to 2147. 2147 seconds give 2147000000 and fit.
    EXPECT_EQ(EditAndAnswer(page, row, CPulseSettingPage::kOnWidthColumn, QStringLiteral("2148")), kIdsUIntRange);
    // The message must name the lowered limit, since the usual 65535 would mislead the user.
    EXPECT_TRUE(m_prompter.Last().text.contains(QStringLiteral("2147"))) << m_prompter.Last().text.toStdString();
    EXPECT_EQ(Module(kIoKindRelay, 0)->Output().onWidth, 1000000);
    EXPECT_EQ(EditAndAnswer(page, row, CPulseSettingPage::kOnWidthColumn, QStringLiteral("2147")), 0);
    EXPECT_EQ(Module(kIoKindRelay, 0)->Output().onWidth, 2147000000);
}

} // namespace
