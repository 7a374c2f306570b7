// The data-logging tag lists on the fixture's two slots: values typed into their cells against
// the logger's bounds, the on/off lists, Select All and Unselect All with each page's tick rule,
// Apply to All into the ticked rows only, and the serial tags a page lists.

#include "DataLoggingTagPages.h"

#include "InCellListCtrl.h"
#include "TagPageFixture.h"

#include "DeviceConfigSlot.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/TagSetting.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// Opens a data-logging page on the fixture's configuration, drives its list through the harness
// and then compares the CTagSetting objects with the cell texts. The tests write straight into the
// tags that TagAt returns, because the page works on the stored tags themselves. A value written
// that way reaches the cells only with the next LoadTags, so a test that needs tag and cell to
// agree reloads the page first.
class DataLoggingTagListTest : public TagPageTest {
protected:
    // A null slot lists the tags of both fixture slots, a given slot its own alone. The checks are
    // EXPECT and not ASSERT because a gtest ASSERT needs a function that returns void.
    template <typename Page>
    std::unique_ptr<Page> Open(CDeviceConfigSlot* slot = nullptr)
    {
        auto page = std::make_unique<Page>();
        EXPECT_TRUE(page->Create(CTagListPage::kTemplateId, m_harness.Window()));
        m_harness.Show(page.get());
        page->LoadTags(Config(), slot);
        return page;
    }
    // Types the text into the cell's edit and ends the edit with Enter.
    void Type(CTagListPage& page, int row, int column, const QString& text)
    {
        m_harness.ClickCell(page.List(), row, column);
        ASSERT_TRUE(page.List()->IsEditing());
        // As pasted: the edit's own filter lets only digits be typed.
        page.List()->CellEdit()->setText(text);
        m_harness.PressEnter();
    }
};

// For a rejected text, value repeats what the test seeds before each case: 50 for the percentage
// and 9 for the interval. Changing a seed means changing these rows too.
struct TypedCase {
    TagCell cell;
    const char* text;
    bool stored;
    int value;           // the tag's value afterwards
    const char* message; // the box shown, empty for none
};

TEST_F(DataLoggingTagListTest, TypedPercentagesAndIntervalsAreCheckedAgainstTheLoggersBounds)
{
    // The numbers sit on both sides of each bound: 0 and 101 fail where 100 passes, 4 and 86401
    // fail where 5 and 86400 pass. An empty text gets the range message, while "1a" gets the
    // format message. Each text fits its edit's maximum length, so setText does not cut it.
    const TypedCase cases[] = {
        {TagCell::Percentage, "0", false, 50, "\"Percentage (%)\" Range: 1-100."},
        {TagCell::Percentage, "101", false, 50, "\"Percentage (%)\" Range: 1-100."},
        {TagCell::Percentage, "", false, 50, "\"Percentage (%)\" Range: 1-100."},
        {TagCell::Percentage, "1a", false, 50, "The data format is not correct!"},
        {TagCell::Percentage, "100", true, 100, ""},
        {TagCell::Percentage, "007", true, 7, ""},
        {TagCell::IntervalTime, "4", false, 9, "\"Interval Time (sec(s))\" Range: 5-86400."},
        {TagCell::IntervalTime, "86401", false, 9, "\"Interval Time (sec(s))\" Range: 5-86400."},
        {TagCell::IntervalTime, "5", true, 5, ""},
        {TagCell::IntervalTime, "86400", true, 86400, ""},
    };
    auto page = Open<CDataLoggingAIPage>();
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTagSetting* tag = page->TagAt(1);
        // An accepted case leaves its value in the tag, for example 100 after "100", so both
        // fields are seeded again and reloaded before every case.
        tag->Percentage = 50;
        tag->Interval = 9;
        page->LoadTags(Config(), nullptr);
        m_prompter.Clear();
        const int column = page->ColumnOf(c.cell);
        // Read after the reload and before the typing, as this is the text a rejected cell must
        // fall back to.
        const QString before = page->List()->GetItemText(1, column);
        Type(*page, 1, column, QString::fromLatin1(c.text));
        EXPECT_EQ(c.cell == TagCell::Percentage ? tag->Percentage : tag->Interval, c.value);
        // An accepted cell keeps the text as typed: after "007" the tag holds 7 but the cell still
        // reads "007".
        EXPECT_EQ(page->List()->GetItemText(1, column), c.stored ? QString::fromLatin1(c.text) : before);
        if (*c.message) {
            // Fatal, so that Last() is not read when no box was recorded.
            ASSERT_EQ(m_prompter.Count(), 1u);
            EXPECT_EQ(m_prompter.Last().text, QString::fromLatin1(c.message));
        } else {
            EXPECT_EQ(m_prompter.Count(), 0u);
        }
        // Enter ends the edit only; the page stays.
        EXPECT_TRUE(page->isVisible());
    }
}

TEST_F(DataLoggingTagListTest, ThePercentageEditTakesThreeCharactersAndTheIntervalFive)
{
    auto page = Open<CDataLoggingAIPage>();
    // Three characters are just enough for 100 and five for 86400. Both limits are read through
    // the same accessor, so the limit has to follow the cell clicked last.
    m_harness.ClickCell(page->List(), 0, page->ColumnOf(TagCell::Percentage));
    EXPECT_EQ(page->List()->CellEdit()->maxLength(), 3);
    m_harness.ClickCell(page->List(), 0, page->ColumnOf(TagCell::IntervalTime));
    EXPECT_EQ(page->List()->CellEdit()->maxLength(), 5);
    // Retype goes through the edit's filter, which drops the "x"; Type sets the text directly and
    // gets past it.
    m_harness.Retype(page->List()->CellEdit(), QStringLiteral("12x"));
    EXPECT_EQ(page->List()->CellEdit()->text(), QStringLiteral("12"));
}

TEST_F(DataLoggingTagListTest, TheOnOffListsStoreTheirChoice)
{
    auto page = Open<CDataLoggingAIPage>();
    CTagSetting* tag = page->TagAt(0);
    // Opposite starting values, so that one list is switched off and the other on, and both picks
    // are real changes.
    tag->EnableOnChange = 1;
    tag->EnableInterval = 0;
    page->LoadTags(Config(), nullptr);
    const int onChange = page->ColumnOf(TagCell::OnChange);
    // The row first, as the engineer puts the focus into the list.
    m_harness.ClickCell(page->List(), 0, page->ColumnOf(TagCell::Name));
    m_harness.ClickCell(page->List(), 0, onChange);
    // Fetched once and used for both columns: the same combo box serves the On Change and the
    // Interval cell.
    QComboBox* list = page->List()->CellList();
    ASSERT_TRUE(list->isVisible());
    ASSERT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), QStringLiteral("Enabled"));
    // Entry order is the reverse of the stored value: entry 0 is "Enabled" and stores 1, entry 1
    // is "Disabled" and stores 0.
    m_harness.PickListEntry(list, 1);
    EXPECT_EQ(tag->EnableOnChange, 0);
    EXPECT_EQ(page->List()->GetItemText(0, onChange), QStringLiteral("Disabled"));
    const int interval = page->ColumnOf(TagCell::Interval);
    m_harness.ClickCell(page->List(), 0, interval);
    EXPECT_EQ(list->currentText(), QStringLiteral("Disabled"));
    m_harness.PickListEntry(list, 0);
    EXPECT_EQ(tag->EnableInterval, 1);
    EXPECT_EQ(page->List()->GetItemText(0, interval), QStringLiteral("Enabled"));
}

TEST_F(DataLoggingTagListTest, SelectAllAndUnselectAllFollowEachPagesTickRule)
{
    auto digital = Open<CDataLoggingDIPage>();
    // A percentage other than 0, so that the 0 expected below can only come from ticking the row.
    for (int row = 0; row < digital->List()->GetItemCount(); ++row)
        digital->TagAt(row)->Percentage = 30;
    digital->SelectAll();
    for (int row = 0; row < digital->List()->GetItemCount(); ++row) {
        EXPECT_TRUE(digital->List()->GetCheck(row));
        EXPECT_EQ(digital->TagAt(row)->selected, 1);
        EXPECT_EQ(digital->TagAt(row)->EnableOnChange, 1);
        EXPECT_EQ(digital->TagAt(row)->Percentage, 0);
    }
    digital->DeselectAll();
    for (int row = 0; row < digital->List()->GetItemCount(); ++row) {
        EXPECT_EQ(digital->TagAt(row)->selected, 0);
        EXPECT_EQ(digital->TagAt(row)->EnableOnChange, 0);
    }

    // Unticking an RTD row stops its interval logging while the cell still reads "Enabled".
    auto rtd = Open<CDataLoggingRTDPage>();
    // Ticks every row first, so that unticking row 0 is a real change and row 1 can show that its
    // neighbour keeps its interval logging.
    rtd->SelectAll();
    rtd->List()->SetCheck(0, false);
    EXPECT_EQ(rtd->TagAt(0)->EnableInterval, 0);
    EXPECT_EQ(rtd->TagAt(1)->EnableInterval, 1);
    EXPECT_EQ(rtd->List()->GetItemText(0, rtd->ColumnOf(TagCell::Interval)), QStringLiteral("Enabled"));
}

TEST_F(DataLoggingTagListTest, ALoadShowsTheStoredChoiceAndWritesNoCheckState)
{
    // One tag in each slot, on different channels. The rows run slot 0 channels 10 and 11, then
    // slot 1 channels 10 and 11, which gives the ticks true, false, false, true.
    LogTag(0, 10)->selected = 1;
    LogTag(1, 11)->selected = 1;
    auto page = Open<CDataLoggingAIPage>();
    ASSERT_EQ(page->List()->GetItemCount(), 4);
    // Compares pointers: the page lists the property's own tag objects, not copies.
    EXPECT_EQ(page->TagAt(0), LogTag(0, 10));
    const bool checks[] = {true, false, false, true};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(page->List()->GetCheck(row), checks[row]) << row;
    // Setting the checks during a load must not run the tick rule, or the stored choice would
    // change just by opening the page.
    EXPECT_EQ(LogTag(0, 10)->selected, 1);
    EXPECT_EQ(LogTag(0, 11)->selected, 0);
    // One slot: its rows alone.
    page->LoadTags(Config(), Slot(1));
    EXPECT_EQ(ColumnTexts(page->List(), page->ColumnOf(TagCell::Channel)), (QStringList{"10", "11"}));
}

TEST_F(DataLoggingTagListTest, ApplyToAllCopiesTheCriteriaIntoTheTickedRowsOnly)
{
    auto page = Open<CDataLoggingAIPage>();
    CInCellListCtrl* list = page->List();
    CTagSetting* source = page->TagAt(0);
    source->EnableOnChange = 0;
    source->Percentage = 12;
    source->EnableInterval = 1;
    source->Interval = 600;
    page->LoadTags(Config(), nullptr);
    // Rows 1 and 2 are the targets; row 3 stays unticked as the control.
    list->SetCheck(1, true);
    list->SetCheck(2, true);
    const QStringList untouched = RowTexts(list, 3);
    const QStringList slotAndName = {list->GetItemText(1, 1), list->GetItemText(1, 2), list->GetItemText(1, 3)};

    // Nothing without a highlighted row.
    list->clearSelection();
    // Row 1 is already ticked here, so only the missing highlight keeps 600 out of it.
    page->CopyToChecked();
    EXPECT_NE(page->TagAt(1)->Interval, 600);

    // The highlighted row is the source, the ticked rows are the targets.
    list->selectRow(0);
    page->CopyToChecked();
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const CTagSetting* tag = page->TagAt(row);
        EXPECT_EQ(tag->EnableOnChange, 0);
        EXPECT_EQ(tag->Percentage, 12);
        EXPECT_EQ(tag->EnableInterval, 1);
        EXPECT_EQ(tag->Interval, 600);
        EXPECT_EQ(tag->selected, 1);
        // The first three texts are skipped because slot, channel and name belong to each row; the
        // cells after them must match the source without a reload.
        EXPECT_EQ(RowTexts(list, row).mid(3), RowTexts(list, 0).mid(3));
    }
    EXPECT_EQ((QStringList{list->GetItemText(1, 1), list->GetItemText(1, 2), list->GetItemText(1, 3)}), slotAndName);
    EXPECT_EQ(page->TagAt(1)->ChannelOrPort, 11);
    EXPECT_EQ(RowTexts(list, 3), untouched);
    EXPECT_NE(page->TagAt(3)->Interval, 600);
}

TEST_F(DataLoggingTagListTest, SerialTagsKeepTheirPortsAndThoseBeyondTheirPortsListAreNotListed)
{
    auto page = Open<CDataLoggingSerialTagPage>();
    CInCellListCtrl* list = page->List();
    EXPECT_EQ(ColumnTexts(list, page->ColumnOf(TagCell::Name)), (QStringList{"M0", "M1", "M2", "X0", "X1"}));
    EXPECT_EQ(ColumnTexts(list, page->ColumnOf(TagCell::Port)), QStringList(5, QStringLiteral("Port 1")));
    EXPECT_EQ(ColumnTexts(list, page->ColumnOf(TagCell::Channel)), (QStringList{"0", "1", "2", "0", "1"}));

    // Row 3 is X0, the first tag of the second slot, so the copy crosses from one slot to the
    // other.
    list->SetCheck(3, true);
    // Not followed by a reload, so the 77 that arrives in row 3 comes from the source tag and not
    // from its cell text.
    page->TagAt(0)->Interval = 77;
    list->selectRow(0);
    page->CopyToChecked();
    EXPECT_EQ(page->TagAt(3)->Interval, 77);
    EXPECT_EQ(page->TagAt(3)->TypeOrIndex, 0);
    EXPECT_EQ(list->GetItemText(3, page->ColumnOf(TagCell::Name)), QStringLiteral("X0"));

    // The main unit's port loses its last entry; its pool still has the tag.
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(Slot(0)->GetPropertyByType(kPropSerial));
    CSerialTagList& tags = serial->GetPort(0)->GetTagList();
    // Takes M2 out of the port's list only. After the reload its row is gone, and the second
    // slot's numbers still start at 0.
    tags.RemoveTagRun(tags.GetAt(2));
    page->LoadTags(Config(), nullptr);
    EXPECT_EQ(ColumnTexts(list, page->ColumnOf(TagCell::Name)), (QStringList{"M0", "M1", "X0", "X1"}));
    EXPECT_EQ(ColumnTexts(list, page->ColumnOf(TagCell::Channel)), (QStringList{"0", "1", "0", "1"}));
}

} // namespace
