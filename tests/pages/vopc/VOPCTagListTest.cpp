// The tag-push tag lists on the fixture's two slots: descriptions, percentages and intervals
// typed into their cells against the push's bounds, Apply to All with the description, and the
// counter page switching its tags' interval on.

#include "VOPCTagPages.h"

#include "InCellListCtrl.h"
#include "TagPageFixture.h"

#include "properties/DeviceVOPCProperty.h"
#include "properties/TagSetting.h"

#include <QLineEdit>

namespace {

// Open builds a page of the asked-for class, shows it and loads the tags. Tests that write list
// values into a tag directly call LoadTags again before they use the list, to bring the cells into
// step.
class VOPCTagListTest : public TagPageTest {
protected:
    template <typename Page>
    std::unique_ptr<Page> Open()
    {
        auto page = std::make_unique<Page>();
        EXPECT_TRUE(page->Create(CTagListPage::kTemplateId, m_harness.Window()));
        m_harness.Show(page.get());
        page->LoadTags(Config(), nullptr);
        return page;
    }
};

// One text typed into one kind of cell; stored tells whether it must be accepted or refused with
// the old value kept.
struct TypedCase {
    TagCell cell;
    QString text;
    bool stored;
};

TEST_F(VOPCTagListTest, TypedValuesAreCheckedAgainstThePushBounds)
{
    // The cases sit on both sides of the bounds: a description has 1 to 30 characters, a
    // percentage runs from 1 to 100 and an interval from 1 to 65535.
    const TypedCase cases[] = {
        {TagCell::Desc, QString(), false},
        {TagCell::Desc, QString(31, u'd'), false},
        {TagCell::Desc, QString(30, u'd'), true},
        {TagCell::Desc, QStringLiteral("Tank level"), true},
        {TagCell::Percentage, QStringLiteral("0"), false},
        {TagCell::Percentage, QStringLiteral("101"), false},
        {TagCell::Percentage, QStringLiteral("abc"), false},
        {TagCell::Percentage, QStringLiteral("100"), true},
        {TagCell::IntervalTime, QStringLiteral("0"), false},
        {TagCell::IntervalTime, QStringLiteral("65536"), false},
        {TagCell::IntervalTime, QStringLiteral("1"), true},
        {TagCell::IntervalTime, QStringLiteral("65535"), true},
    };
    auto page = Open<CVOPCAIPage>();
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        CTagSetting* tag = page->TagAt(0);
        // The tag is reset for each case, so a value accepted earlier cannot be taken for this
        // case's result.
        tag->Desc = QStringLiteral("Old");
        tag->Percentage = 50;
        tag->Interval = 9;
        page->LoadTags(Config(), nullptr);
        m_prompter.Clear();
        const int column = page->ColumnOf(c.cell);
        const QString before = page->List()->GetItemText(0, column);
        m_harness.ClickCell(page->List(), 0, column);
        // setText puts the text in whole, past any filter on single keys, so the check made on
        // Enter has to deal with abc itself.
        page->List()->CellEdit()->setText(c.text);
        m_harness.PressEnter();
        EXPECT_EQ(m_prompter.Count(), c.stored ? 0u : 1u);
        EXPECT_EQ(page->List()->GetItemText(0, column), c.stored ? c.text : before);
        switch (c.cell) {
        case TagCell::Desc: EXPECT_EQ(tag->Desc, c.stored ? c.text : QStringLiteral("Old")); break;
        case TagCell::Percentage: EXPECT_EQ(tag->Percentage, c.stored ? c.text.toInt() : 50); break;
        default: EXPECT_EQ(tag->Interval, c.stored ? c.text.toInt() : 9); break;
        }
    }
}

TEST_F(VOPCTagListTest, ApplyToAllCopiesTheDescriptionAndCriteriaIntoTickedRows)
{
    auto page = Open<CVOPCSerialTagPage>();
    CInCellListCtrl* list = page->List();
    ASSERT_EQ(list->GetItemCount(), 5);
    CTagSetting* source = page->TagAt(0);
    source->Desc = QStringLiteral("Flow");
    source->EnableInterval = 1;
    source->Interval = 120;
    page->LoadTags(Config(), nullptr);
    // Row 4 is the ticked target and row 0 the highlighted source.
    list->SetCheck(4, true);
    list->selectRow(0);
    page->CopyToChecked();
    const CTagSetting* target = page->TagAt(4);
    EXPECT_EQ(target->Desc, QStringLiteral("Flow"));
    EXPECT_EQ(target->Interval, 120);
    EXPECT_EQ(target->selected, 1);
    // What identifies the target is not overwritten: type, name and port remain those of row 4.
    // Row 1, which is not ticked, does not receive the description.
    EXPECT_EQ(target->TypeOrIndex, 1);
    EXPECT_EQ(list->GetItemText(4, page->ColumnOf(TagCell::Desc)), QStringLiteral("Flow"));
    EXPECT_EQ(list->GetItemText(4, page->ColumnOf(TagCell::Name)), QStringLiteral("X1"));
    EXPECT_EQ(list->GetItemText(4, page->ColumnOf(TagCell::Port)), QStringLiteral("Port 1"));
    EXPECT_NE(page->TagAt(1)->Desc, QStringLiteral("Flow"));
}

TEST_F(VOPCTagListTest, TheDigitalPagesTickOnChangeAndTheCounterPageSwitchesItsIntervalOn)
{
    auto digital = Open<CVOPCDIPage>();
    // A non-zero percentage is put in first so that its reset by the tick can be seen.
    digital->TagAt(0)->Percentage = 20;
    digital->List()->SetCheck(0, true);
    EXPECT_EQ(digital->TagAt(0)->EnableOnChange, 1);
    EXPECT_EQ(digital->TagAt(0)->Percentage, 0);
    digital->List()->SetCheck(0, false);
    EXPECT_EQ(digital->TagAt(0)->EnableOnChange, 0);
    EXPECT_EQ(digital->TagAt(0)->selected, 0);

    // The intervals are switched off in both slots, so a 1 found later must come from opening the
    // counter page.
    for (int slot = 0; slot < 2; ++slot) {
        for (uint32_t i = 0; i < VOPC(slot)->GetTagCount(); ++i)
            VOPC(slot)->GetTag(i)->EnableInterval = 0;
    }
    auto counter = Open<CVOPCCounterPage>();
    ASSERT_EQ(counter->List()->GetItemCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(counter->TagAt(row)->EnableInterval, 1);
    // This tag is not a row of the counter page, so its interval must still be off.
    EXPECT_EQ(PushTag(0, 10)->EnableInterval, 0);
}

} // namespace
