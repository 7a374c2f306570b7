// Every member of both tag list families, from its member table row, on the fixture's two slots:
// its headers, which tags it lists and how it numbers them, its grey, editable, hover and copied
// columns, what a tick does and what building its rows changes.

#include "DataLoggingTagPages.h"
#include "VOPCTagPages.h"

#include "InCellListCtrl.h"
#include "TagPageFixture.h"

#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceVOPCProperty.h"
#include "properties/TagSetting.h"

#include <functional>
#include <memory>

namespace {

// The tables below name columns by these header texts, and CheckMember turns what a page does into
// lists of the same texts. QStringList comparison respects order, so each expected list must run
// from left to right as the columns do.
const QString kSlot = QStringLiteral("Slot No.");
const QString kChannel = QStringLiteral("Channel No.");
const QString kPort = QStringLiteral("Port No.");
const QString kName = QStringLiteral("Name");
const QString kDesc = QStringLiteral("Description");
const QString kOnChange = QStringLiteral("On Change");
const QString kPercent = QStringLiteral("Percentage (%)");
const QString kInterval = QStringLiteral("Interval");
const QString kTime = QStringLiteral("Interval Time (sec(s))");

// The tag field that follows the tick besides selected, which follows it on every page. OnChange
// moves EnableOnChange and also clears Percentage, Interval moves EnableInterval, and Selected
// leaves Percentage alone.
enum class Tick { Selected, OnChange, Interval };

// One page and what is expected of it. The editable, copied and hover columns are separate lists
// because they differ: a tag push DI page copies "On Change" though a click opens no editor there,
// and the data-logging RTD page edits its interval time but has no hover column.
struct MemberCase {
    const char* name;
    std::function<std::unique_ptr<CTagListPage>()> make;
    QStringList headers;
    QStringList editable; // a click opens an editor
    // Columns for which the page's IsEditableColumn returns true, whether or not a click opens an
    // editor in them.
    QStringList copied;
    QStringList hover;
    // Both slots together, so a 6 usually means three rows from each.
    int rows;             // on "All" of the fixture
    // With true, six rows read 0, 1, 2, 0, 1, 2; with false, the numbers are the tags' own.
    bool rowNumbers;      // "Channel No." counts the rows of each slot
    Tick tick;
    // Building a row turns EnableInterval on in its tag, before anything is ticked.
    bool setsInterval;
};

// Hands back a factory instead of a page: the tables are built before main runs, when no Qt
// application exists yet for a widget to be created in. It also gives every Open a fresh page.
template <typename Page>
std::function<std::unique_ptr<CTagListPage>()> Make()
{
    return [] { return std::make_unique<Page>(); };
}

// These lists must stay above the tables that copy them, as objects at namespace scope are
// initialised from top to bottom within a file.
const QStringList kLogAnalog = {kSlot, kChannel, kName, kOnChange, kPercent, kInterval, kTime};
const QStringList kLogSampled = {kSlot, kChannel, kName, kInterval, kTime};
const QStringList kLogOnOff = {kSlot, kChannel, kName, kOnChange};
const QStringList kLogAnalogEdits = {kOnChange, kPercent, kInterval, kTime};

// The on/off pages open no editor at all; their On Change value is changed by the tick. RTD and TC
// are the only members whose tick drives the interval. SerialTag copies the Interval column as
// well as the time, unlike the other sampled pages here, which copy the time alone.
const MemberCase kLogCases[] = {
    {"DI", Make<CDataLoggingDIPage>(), kLogOnOff, {}, {}, {}, 4, false, Tick::OnChange, false},
    {"Counter", Make<CDataLoggingCounterPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 4, false, Tick::Selected, true},
    {"DO", Make<CDataLoggingDOPage>(), kLogOnOff, {}, {}, {}, 4, false, Tick::OnChange, false},
    {"Pulse", Make<CDataLoggingPulsePage>(), kLogOnOff, {}, {}, {}, 4, false, Tick::OnChange, false},
    {"Relay", Make<CDataLoggingRelayPage>(), kLogOnOff, {}, {}, {}, 2, false, Tick::OnChange, false},
    {"RelayPulse", Make<CDataLoggingRelayPulsePage>(), kLogOnOff, {}, {}, {}, 2, false, Tick::OnChange, false},
    {"AI", Make<CDataLoggingAIPage>(), kLogAnalog, kLogAnalogEdits, kLogAnalogEdits, kLogAnalogEdits, 4, false,
     Tick::Selected, false},
    {"AO", Make<CDataLoggingAOPage>(), kLogAnalog, kLogAnalogEdits, kLogAnalogEdits, kLogAnalogEdits, 4, false,
     Tick::Selected, false},
    {"RTD", Make<CDataLoggingRTDPage>(), kLogSampled, {kTime}, {kTime}, {}, 4, false, Tick::Interval, true},
    {"TC", Make<CDataLoggingTCPage>(), kLogSampled, {kTime}, {kTime}, {}, 4, false, Tick::Interval, true},
    {"VC", Make<CDataLoggingVCPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 6, false, Tick::Selected, true},
    {"IR", Make<CDataLoggingIRPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 6, true, Tick::Selected, true},
    {"FIR", Make<CDataLoggingFIRPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 4, true, Tick::Selected, true},
    {"SYS", Make<CDataLoggingSYSPage>(), {kSlot, kName, kOnChange}, {}, {}, {}, 6, false, Tick::OnChange, false},
    {"BIR", Make<CDataLoggingBIRPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 4, true, Tick::Selected, true},
    {"DWIR", Make<CDataLoggingDWIRPage>(), kLogSampled, {kTime}, {kTime}, {kTime}, 4, true, Tick::Selected, true},
    {"SerialTag", Make<CDataLoggingSerialTagPage>(), {kSlot, kChannel, kPort, kName, kInterval, kTime}, {kTime},
     {kInterval, kTime}, {kTime}, 5, true, Tick::Selected, false},
};

const QStringList kPushAnalog = {kSlot, kChannel, kName, kDesc, kOnChange, kPercent, kInterval, kTime};
const QStringList kPushSampled = {kSlot, kChannel, kName, kDesc, kInterval, kTime};
const QStringList kPushOnOff = {kSlot, kChannel, kName, kDesc, kOnChange};
// Holds Interval although no sampled push page opens an editor on it: the column is grey but still
// copied.
const QStringList kPushSampledCopied = {kDesc, kInterval, kTime};

// Not a copy of the data-logging table with a description added. Only Counter sets the interval
// while loading, RTD and TC ticks move no interval, VC leaves Interval out of the copied columns,
// and SYS has a plain tick and hovers on its description.
const MemberCase kPushCases[] = {
    {"DI", Make<CVOPCDIPage>(), kPushOnOff, {kDesc}, {kDesc, kOnChange}, {}, 4, false, Tick::OnChange, false},
    {"Counter", Make<CVOPCCounterPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, false,
     Tick::Selected, true},
    {"DO", Make<CVOPCDOPage>(), kPushOnOff, {kDesc}, {kDesc, kOnChange}, {}, 4, false, Tick::OnChange, false},
    {"Pulse", Make<CVOPCPulsePage>(), kPushOnOff, {kDesc}, {kDesc, kOnChange}, {}, 4, false, Tick::OnChange, false},
    {"Relay", Make<CVOPCRelayPage>(), kPushOnOff, {kDesc}, {kDesc, kOnChange}, {}, 2, false, Tick::OnChange, false},
    {"RelayPulse", Make<CVOPCRelayPulsePage>(), kPushOnOff, {kDesc}, {kDesc, kOnChange}, {}, 2, false, Tick::OnChange,
     false},
    {"AI", Make<CVOPCAIPage>(), kPushAnalog, {kDesc, kOnChange, kPercent, kInterval, kTime},
     {kDesc, kOnChange, kPercent, kInterval, kTime}, {kOnChange, kPercent, kInterval, kTime}, 4, false, Tick::Selected,
     false},
    {"AO", Make<CVOPCAOPage>(), kPushAnalog, {kDesc, kOnChange, kPercent, kInterval, kTime},
     {kDesc, kOnChange, kPercent, kInterval, kTime}, {kOnChange, kPercent, kInterval, kTime}, 4, false, Tick::Selected,
     false},
    {"RTD", Make<CVOPCRTDPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, false, Tick::Selected,
     false},
    {"TC", Make<CVOPCTCPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, false, Tick::Selected,
     false},
    {"VC", Make<CVOPCVCPage>(), kPushSampled, {kDesc, kTime}, {kDesc, kTime}, {kTime}, 6, false, Tick::Selected, false},
    {"IR", Make<CVOPCIRPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 6, true, Tick::Selected, false},
    {"FIR", Make<CVOPCFIRPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, true, Tick::Selected,
     false},
    {"SYS", Make<CVOPCSYSPage>(), {kSlot, kName, kDesc, kOnChange}, {kDesc}, {kDesc}, {kDesc}, 6, false, Tick::Selected,
     false},
    {"BIR", Make<CVOPCBIRPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, true, Tick::Selected,
     false},
    {"DWIR", Make<CVOPCDWIRPage>(), kPushSampled, {kDesc, kTime}, kPushSampledCopied, {kTime}, 4, true, Tick::Selected,
     false},
    {"SerialTag", Make<CVOPCSerialTagPage>(), {kSlot, kChannel, kPort, kName, kDesc, kInterval, kTime}, {kDesc, kTime},
     kPushSampledCopied, {kTime}, 5, true, Tick::Selected, false},
};

class TagListMembersTest : public TagPageTest {
protected:
    // The member's page on every slot, shown; the tags its rows build from were reset first.
    std::unique_ptr<CTagListPage> Open(const MemberCase& member)
    {
        std::unique_ptr<CTagListPage> page = member.make();
        EXPECT_TRUE(page->Create(CTagListPage::kTemplateId, m_harness.Window()));
        m_harness.Show(page.get());
        page->LoadTags(Config(), nullptr);
        return page;
    }
    // Collects the headers of the columns that pass the test, starting at 1 because the member's
    // columns begin there with the slot text. The test runs once per column from left to right and
    // may itself click or hover, so it has to put the list back before it returns.
    static QStringList ColumnsWhere(const CTagListPage& page, const std::function<bool(int column)>& test)
    {
        QStringList headers;
        for (int column = 1; column < page.List()->GetHeaderItemCount(); ++column) {
            if (test(column))
                headers.append(page.List()->horizontalHeaderItem(column)->text());
        }
        return headers;
    }

    // Returns void so that ASSERT can be used: a fatal failure ends this member's checks, and the
    // loop in the test goes on to the next. The column probes come before the ticks, since ticking
    // changes the tag's values.
    void CheckMember(const MemberCase& member)
    {
        SCOPED_TRACE(member.name);
        std::unique_ptr<CTagListPage> page = Open(member);
        CInCellListCtrl* list = page->List();
        EXPECT_EQ(HeaderTexts(list), member.headers);
        ASSERT_EQ(list->GetItemCount(), member.rows);

        // Rows of the first slot come first; each row's slot text names its own slot.
        EXPECT_TRUE(list->GetItemText(0, 1).startsWith(QStringLiteral("[Slot 00 Model: TAG-MAIN]")));
        EXPECT_TRUE(list->GetItemText(member.rows - 1, 1).startsWith(QStringLiteral("[Slot 01 Model: TAG-MOD]")));
        const int channelColumn = page->ColumnOf(TagCell::Channel);
        // The SYS pages have no "Channel No." column and skip the numbering checks.
        if (channelColumn > 0) {
            const QStringList numbers = ColumnTexts(list, channelColumn);
            // The slots share the rows equally except for serial tags, where five rows split into
            // three and two. Half of five would be 2, which is still a row of the first slot and
            // reads "2" where a restart at "0" is expected.
            const int firstSlotRows = member.name == QLatin1String("SerialTag") ? kMainSerialTags : member.rows / 2;
            if (member.rowNumbers) {
                EXPECT_EQ(numbers.front(), QStringLiteral("0"));
                EXPECT_EQ(numbers[firstSlotRows], QStringLiteral("0"));
                // With six rows, entry 2 must read "2" and entry 3 "0", so the count runs to the
                // end of the first slot and then restarts.
                EXPECT_EQ(numbers[firstSlotRows - 1], QString::number(firstSlotRows - 1));
            } else {
                // The tag's index in its slot's pool: the second slot repeats the first slot's.
                EXPECT_EQ(numbers.mid(0, firstSlotRows), numbers.mid(firstSlotRows));
            }
        }

        // Grey exactly where nothing is edited; a click opens an editor exactly there.
        const QStringList grey = ColumnsWhere(*page, [&](int column) {
            QColor background;
            QColor text;
            return list->GetCellColors(0, column, &background, &text) && text == CInCellListCtrl::kReadOnlyText;
        });
        // Removing the editable headers keeps the rest in column order, which the comparison
        // needs. For RTD in data logging this leaves slot, channel, name and interval.
        QStringList notEdited = member.headers;
        for (const QString& header : member.editable)
            notEdited.removeAll(header);
        EXPECT_EQ(grey, notEdited);
        const QStringList opens = ColumnsWhere(*page, [&](int column) {
            m_harness.ClickCell(list, 0, column);
            const bool open = list->IsEditing();
            // Closes the editor before the next column is clicked, so that an editor left open is
            // not counted there, and drops any box recorded on the way.
            list->EndCellEdit();
            m_prompter.Clear();
            return open;
        });
        EXPECT_EQ(opens, member.editable);
        // Compared with the copied columns, not with those that open an editor.
        EXPECT_EQ(ColumnsWhere(*page, [&](int column) { return page->IsEditableColumn(column); }), member.copied);
        const QStringList hover = ColumnsWhere(*page, [&](int column) {
            m_harness.HoverCell(list, 1, column);
            // Read while the pointer is still on the cell; moving outside afterwards clears the
            // way for the next column.
            const bool hot = list->HotColumn() == column;
            m_harness.HoverOutside(list);
            return hot;
        });
        EXPECT_EQ(hover, member.hover);

        // Ticking and unticking the first row.
        CTagSetting* tag = page->TagAt(0);
        ASSERT_NE(tag, nullptr);
        // Has to come before the first tick, because on the Interval pages ticking sets the same
        // field and would hide what loading did.
        if (member.setsInterval) {
            EXPECT_EQ(tag->EnableInterval, 1);
        }
        // A known value other than 0: the OnChange pages must clear it, the others must keep it at
        // 40.
        tag->Percentage = 40;
        // Ticked first so that the untick after it is a real change, whatever state the row was
        // loaded in.
        list->SetCheck(0, true);
        EXPECT_EQ(tag->selected, 1);
        list->SetCheck(0, false);
        EXPECT_EQ(tag->selected, 0);
        // The row is unticked at this point, so each case checks the "off" side first; OnChange
        // and Interval then tick again to see their field come back on.
        switch (member.tick) {
        case Tick::OnChange:
            EXPECT_EQ(tag->EnableOnChange, 0);
            EXPECT_EQ(tag->Percentage, 0);
            list->SetCheck(0, true);
            EXPECT_EQ(tag->EnableOnChange, 1);
            break;
        case Tick::Interval:
            EXPECT_EQ(tag->EnableInterval, 0);
            EXPECT_EQ(tag->Percentage, 40);
            list->SetCheck(0, true);
            EXPECT_EQ(tag->EnableInterval, 1);
            break;
        case Tick::Selected:
            EXPECT_EQ(tag->Percentage, 40);
            break;
        }
    }
};

TEST_F(TagListMembersTest, EveryDataLoggingMemberFollowsItsTableRow)
{
    // All members run on one fixture, so what one leaves in the configuration is still there for
    // the next.
    for (const MemberCase& member : kLogCases)
        CheckMember(member);
}

TEST_F(TagListMembersTest, EveryTagPushMemberFollowsItsTableRow)
{
    for (const MemberCase& member : kPushCases)
        CheckMember(member);
}

// Only the pages whose table says so change a tag while its row is built.
TEST_F(TagListMembersTest, LoadingChangesOnlyTheIntervalOfTheSampledDataLoggingPages)
{
    // Clears the field in both properties of both slots, so that a 1 found later was written while
    // a page loaded.
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < DataLog(slot)->GetTagCount(); ++i)
            DataLog(slot)->GetTag(static_cast<uint32_t>(i))->EnableInterval = 0;
        for (uint32_t i = 0; i < VOPC(slot)->GetTagCount(); ++i)
            VOPC(slot)->GetTag(i)->EnableInterval = 0;
    }
    for (const MemberCase& member : kLogCases) {
        // Opening the page is the only action; no row is ticked or edited. The tags are not
        // cleared again between members, so a page that should change nothing also fails if an
        // earlier one turned on a tag it lists.
        std::unique_ptr<CTagListPage> page = Open(member);
        for (int row = 0; row < page->List()->GetItemCount(); ++row)
            EXPECT_EQ(page->TagAt(row)->EnableInterval, member.setsInterval ? 1 : 0) << member.name;
    }
    // The same check on the push pages, where Counter alone is expected to show 1.
    for (const MemberCase& member : kPushCases) {
        std::unique_ptr<CTagListPage> page = Open(member);
        for (int row = 0; row < page->List()->GetItemCount(); ++row)
            EXPECT_EQ(page->TagAt(row)->EnableInterval, member.setsInterval ? 1 : 0) << member.name;
    }
}

} // namespace
