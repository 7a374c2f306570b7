// The serial tag page on the shipped two-port model: the list and the form, the lists that follow
// the data type and function code, the checks of Add and Apply in their order, and every change
// keeping the settings that name serial tags by position on the same tags, with what a change
// removes confirmed first and logged.

#include "SerialPageFixture.h"
#include "SerialTagPage.h"

#include "ListCtrlEx.h"

#include "TFRule.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class SerialTagPageTest : public SerialPageTest {
protected:
    // Made here so that a test can add tags and uses before Open fills the page from them.
    SerialTagPageTest() { MakeConfig(); }

    // The page as the serial port page fills and shows it.
    CSerialTagPage& Open(int port = 0)
    {
        // The page is used here without the serial port page around it, so the port is put into
        // tag mode by hand. Fill comes after Create and the log sink, since it writes into the
        // page's controls.
        Port(port)->SetFunction(kSerialModbusTags);
        m_page = std::make_unique<CSerialTagPage>();
        EXPECT_TRUE(m_page->Create(CSerialTagPage::kTemplateId, m_harness.Window()));
        m_page->SetLogSink(&m_logSink);
        m_page->Fill(m_config, Port(port));
        m_harness.Show(m_page.get());
        return *m_page;
    }
    // One row's cells joined.
    QString Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < CSerialTagPage::kColumnCount; ++c)
            cells.append(m_page->List()->GetItemText(row, c));
        // The cells are joined in column order, so one comparison covers the whole row and a
        // failure shows which column differs.
        return cells.join(u'|');
    }
    // The first column holds the position of each tag's first entry, not the row. With runs longer
    // than one the two differ: tags of length 1, 3 and 1 are numbered 0, 1 and 4.
    QStringList Numbers() const
    {
        QStringList numbers;
        for (int row = 0; row < m_page->List()->GetItemCount(); ++row)
            numbers.append(m_page->List()->GetItemText(row, 0));
        return numbers;
    }
    static QStringList Entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }
    // Chooses by the stored value, not by position or text. A value that the list does not offer
    // at the moment fails here, which makes the order of picks matter: the data type decides which
    // function codes can be picked.
    void Pick(QComboBox* list, int value)
    {
        const int index = list->findData(value);
        ASSERT_GE(index, 0) << value;
        list->setCurrentIndex(index);
        // Setting the index from code does not emit activated, so the page would not hear of the
        // choice without this.
        emit list->activated(index);
    }
    // Selecting a row loads its tag into the form, so text set before this call is lost.
    void SelectRow(int row)
    {
        m_page->List()->selectRow(row);
        m_harness.Settle();
    }
    // The form as the user fills it before pressing a button.
    void FillForm(const QString& name, int length = 1, const QString& deviceId = QStringLiteral("1"),
                  const QString& start = QStringLiteral("0"))
    {
        // Only the text fields are set. Data type, function code and conversion stay as the page
        // has them unless a test picks them.
        m_page->NameEdit()->setText(name);
        m_page->DeviceIdEdit()->setText(deviceId);
        m_page->StartAddressEdit()->setText(start);
        m_page->TagCountEdit()->setText(QString::number(length));
    }
    // Empty when no box has come up, so that the failure messages can use it without asking for
    // the last of none.
    QString LastBox() { return m_boxes.Count() ? m_boxes.Recorder().Last().text : QString(); }

    std::unique_ptr<CSerialTagPage> m_page;
};

TEST_F(SerialTagPageTest, FillListsOneRowPerTagNumberedByItsFirstEntryWithDotsReplaced)
{
    // The arguments after the name are run length, data type and function code. AddTag gives
    // conversion 3 to type 3 and conversion 1 to the others, which is where the fourth column
    // comes from.
    AddTag(0, QStringLiteral("Flow.In"), 1, 4, 3);
    AddTag(0, QStringLiteral("Level"), 3, 3, 4);
    AddTag(0, QStringLiteral("Alarm"), 1, 1, 2);
    Open();
    ASSERT_EQ(m_page->List()->GetItemCount(), 3);
    EXPECT_EQ(Row(0), QStringLiteral("0|Flow_In|DWORD|LoWord & HiWord|1|0|03: Read Holding Registers|1"));
    EXPECT_EQ(Row(1), QStringLiteral("1|Level|WORD|LoByte & HiByte|1|0|04: Read Input Registers|3"));
    // Numbered 4 although it is the third row: Flow_In takes entry 0 and Level the entries 1 to 3.
    EXPECT_EQ(Row(2), QStringLiteral("4|Alarm|BOOL|LoWord & HiWord|1|0|02: Read Input Status|1"));
    // The dot is replaced in the port's record too, not just in the text the list shows.
    EXPECT_EQ(EntryNames(0), (QStringList{"Flow_In", "Level", "Level_1", "Level_2", "Alarm"}));
    // The first tag is in the form and its row selected.
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Flow_In"));
    EXPECT_EQ(m_page->DataTypeList()->currentText(), QStringLiteral("DWORD"));
    EXPECT_EQ(m_page->List()->currentRow(), 0);
    EXPECT_EQ(m_page->TimeoutEdit()->text(), QStringLiteral("5"));

    SelectRow(1);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Level"));
    EXPECT_EQ(m_page->TagCountEdit()->text(), QStringLiteral("3"));
    // The buffer is the page's own copy of the tag in the form; it has to follow the selection
    // along with the edits.
    EXPECT_EQ(m_page->Buffer().Length, 3);
}

TEST_F(SerialTagPageTest, TheListsFollowTheDataTypeAndTheFunctionCode)
{
    Open();
    // A new tag: BOOL, read coils.
    EXPECT_EQ(Entries(m_page->DataTypeList()), (QStringList{"BOOL", "WORD", "DWORD", "FLOAT"}));
    EXPECT_EQ(Entries(m_page->FunctionCodeList()), (QStringList{"01: Read Coil Status", "02: Read Input Status"}));
    EXPECT_EQ(Entries(m_page->ConversionList()), QStringList{"LoByte & HiByte"});
    EXPECT_FALSE(m_page->ConversionList()->isEnabled());

    // The data type goes first, as code 3 is not offered while the type is BOOL.
    Pick(m_page->DataTypeList(), 3);
    Pick(m_page->FunctionCodeList(), 3);
    EXPECT_EQ(Entries(m_page->ConversionList()), (QStringList{"LoByte & HiByte", "HiByte & LoByte"}));
    EXPECT_TRUE(m_page->ConversionList()->isEnabled());
    Pick(m_page->ConversionList(), 2);
    // A pick changes the buffer at once, without Add or Apply.
    EXPECT_EQ(m_page->Buffer().DataConversion, 2);
    // Back to coils: the list shows its first entry and cannot be chosen.
    Pick(m_page->FunctionCodeList(), 1);
    EXPECT_FALSE(m_page->ConversionList()->isEnabled());
    EXPECT_EQ(m_page->ConversionList()->currentText(), QStringLiteral("LoByte & HiByte"));

    Pick(m_page->FunctionCodeList(), 4);
    // Type 6 brings the word orders in place of the byte orders that type 3 had, so the conversion
    // list has to be filled again.
    Pick(m_page->DataTypeList(), 6);
    EXPECT_EQ(Entries(m_page->ConversionList()), (QStringList{"LoWord & HiWord", "HiWord & LoWord"}));
    EXPECT_EQ(m_page->Buffer().DataConversion, 1) << "a conversion not offered becomes the first entry's";
    // BOOL offers no register codes: the code becomes the first offered.
    Pick(m_page->DataTypeList(), 1);
    // Code 4 was picked above. The buffer has to change together with the list, or Add would store
    // a code that the form no longer shows.
    EXPECT_EQ(m_page->Buffer().FunctionCode, 1);
    EXPECT_EQ(m_page->FunctionCodeList()->currentText(), QStringLiteral("01: Read Coil Status"));
}

// One press of Add: the tags already there, the form's fields and the box expected. With no setup
// both ports are empty, and a null form stands for the channel's alias as the name, which is known
// only at run time.
struct AddCase {
    const char* name;
    std::function<void(SerialTagPageTest&)> setup;
    const char* form; // name|length|device id|start address
    QString message;  // empty: accepted
    PromptKind kind = PromptKind::Ok;
};

TEST_F(SerialTagPageTest, AddChecksTheFormInItsOrderAndAppendsTheRun)
{
    // The first IO channel's alias shares the name check with the serial tags. It is read from the
    // configuration so that the case does not depend on its text.
    const QString alias = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO))
                              ->GetChannel(0)
                              ->GetAlias();
    ASSERT_FALSE(alias.isEmpty());
    auto fill = [this](int count) {
        for (int i = 0; i < count; ++i)
            AddTag(0, QStringLiteral("T%1").arg(i));
    };
    const QString full = QStringLiteral("The maximum serial tags for each port are 32.");
    const QString exists = QStringLiteral("\"%1\" already exists.");
    const QString dot = QStringLiteral("Character '.' is not allowed.\r\n");
    // The limit counts entries, not tags: 30 entries and a run of 3 make 33 and are refused, while
    // 29 and 3 make exactly 32 and fit. Device ids are tried on both sides of 1 and 247, and start
    // addresses at 65535 and 65536.
    const std::vector<AddCase> cases = {
        {"a full port", [&](SerialTagPageTest&) { fill(32); }, "New|1|1|0", full},
        {"the run does not fit", [&](SerialTagPageTest&) { fill(30); }, "New|3|1|0", full},
        {"the run just fits", [&](SerialTagPageTest&) { fill(29); }, "New|3|1|0", {}},
        {"device id 0", {}, "New|1|0|0", QStringLiteral("The Device ID should be between 1 and 247.")},
        {"device id 248", {}, "New|1|248|0", QStringLiteral("The Device ID should be between 1 and 247.")},
        {"device id 1", {}, "New|1|1|0", {}},
        {"device id 247", {}, "New|1|247|65535", {}},
        {"start address 65536", {}, "New|1|1|65536", QStringLiteral("The number should be between 0 and 65535.")},
        {"a name of the other port", [this](SerialTagPageTest&) { AddTag(1, QStringLiteral("Flow")); }, "Flow|1|1|0",
         exists.arg(QStringLiteral("Flow"))},
        {"a run name of the other port", [this](SerialTagPageTest&) { AddTag(1, QStringLiteral("Flow_2")); },
         "Flow|3|1|0", exists.arg(QStringLiteral("Flow_2"))},
        {"a channel alias", {}, nullptr, exists.arg(alias)},
        {"an empty name", {}, "|1|1|0", dot, PromptKind::Error},
        {"a dot", {}, "a.b|1|1|0", dot, PromptKind::Error},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one configuration, so both lists are emptied first; a name or a full
        // port left by one case would change the result of the next.
        Port(0)->GetTagList().DeleteAll();
        Port(1)->GetTagList().DeleteAll();
        if (c.setup)
            c.setup(*this);
        Open();
        const int before = Port(0)->GetTagList().GetCount();
        // Splitting keeps empty parts, so a form that starts with a bar gives an empty name and
        // still has four fields.
        const QStringList form = c.form ? QString::fromLatin1(c.form).split(u'|') : QStringList{alias, "1", "1", "0"};
        FillForm(form[0], form[1].toInt(), form[2], form[3]);
        // Cleared after Open and the form, so that the boxes counted are those of the click on
        // Add.
        m_boxes.Recorder().Clear();
        m_harness.Click(m_page->AddButton());
        if (c.message.isEmpty()) {
            EXPECT_EQ(m_boxes.Count(), 0u) << LastBox().toStdString();
            // An ASSERT, as the lookups below need the new entries to be there.
            ASSERT_EQ(Port(0)->GetTagList().GetCount(), before + form[1].toInt());
            const int row = m_page->List()->GetItemCount() - 1;
            // The new row's number is the count of entries before it. After 29 single tags the run
            // starts at entry 29.
            EXPECT_EQ(m_page->List()->GetItemText(row, 0), QString::number(before));
            EXPECT_EQ(m_page->List()->currentRow(), row);
            EXPECT_EQ(Port(0)->GetTagList().GetAt(before)->Length, form[1].toInt());
        } else {
            ASSERT_EQ(m_boxes.Count(), 1u);
            EXPECT_EQ(LastBox(), c.message);
            // Tells errors from everything else; the other kinds are not told apart.
            EXPECT_EQ(m_boxes.Recorder().Last().kind == PromptKind::Error, c.kind == PromptKind::Error);
            EXPECT_EQ(Port(0)->GetTagList().GetCount(), before);
        }
    }
}

TEST_F(SerialTagPageTest, AddAppendsTheContinuationEntries)
{
    Open();
    FillForm(QStringLiteral("Pump"), 3, QStringLiteral("7"), QStringLiteral("100"));
    // Set before the function code, since a new tag starts as BOOL and would not offer code 3.
    Pick(m_page->DataTypeList(), 3);
    Pick(m_page->FunctionCodeList(), 3);
    m_harness.Click(m_page->AddButton());
    EXPECT_EQ(EntryNames(0), (QStringList{"Pump", "Pump_1", "Pump_2"}));
    const CSerialTagSetting* last = Port(0)->GetTagList().GetAt(2);
    // A continuation entry is no head and has length 1, whatever the run's length. It carries the
    // head's device id and start address unchanged: the third entry has 100 too, not an address
    // moved on by its place.
    EXPECT_EQ(last->IsHead, 0);
    EXPECT_EQ(last->Length, 1);
    EXPECT_EQ(last->DeviceID, 7);
    EXPECT_EQ(last->StartAddr, 100);
    EXPECT_EQ(Row(0), QStringLiteral("0|Pump|WORD|LoByte & HiByte|7|100|03: Read Holding Registers|3"));
}

TEST_F(SerialTagPageTest, ApplyAtTheMaximumKeepsItsOwnNameWhileTheRunDoesNotGrow)
{
    // 30 single tags and a run of 2 fill the port to 32 entries. Add would be refused now, but
    // Apply must count the tag's own entries as its own.
    for (int i = 0; i < 30; ++i)
        AddTag(0, QStringLiteral("T%1").arg(i));
    AddTag(0, QStringLiteral("Last"), 2);
    Open();
    SelectRow(30);
    ASSERT_EQ(m_page->NameEdit()->text(), QStringLiteral("Last"));
    m_page->DeviceIdEdit()->setText(QStringLiteral("9"));
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_boxes.Count(), 0u) << LastBox().toStdString();
    EXPECT_EQ(Port(0)->GetTagList().GetAt(30)->DeviceID, 9);
    // Entry 31 is the continuation of Last, so the new device id has to reach the whole run and
    // not just its head.
    EXPECT_EQ(Port(0)->GetTagList().GetAt(31)->DeviceID, 9);
    EXPECT_EQ(m_page->List()->GetItemText(30, CSerialTagPage::kColDeviceId), QStringLiteral("9"));

    // One entry more would make 33. The run may keep its length at the maximum but not grow, and
    // the refusal leaves all 32 entries.
    m_page->TagCountEdit()->setText(QStringLiteral("3"));
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(LastBox(), QStringLiteral("The maximum serial tags for each port are 32."));
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 32);
}

// Tags A (entry 0), B (entries 1-3), C (4) and D (5-6); settings name C, D and D's second entry.
class SerialTagIndexTest : public SerialTagPageTest {
protected:
    SerialTagIndexTest()
    {
        AddTag(0, QStringLiteral("A"));
        AddTag(0, QStringLiteral("B"), 3);
        AddTag(0, QStringLiteral("C"));
        AddTag(0, QStringLiteral("D"), 2);
        // The three uses lie behind B, one in each kind of setting, so a change of B's length has
        // to move them all. They are made before Open, and B is then selected because the tests
        // change or delete it.
        UseInDataLogging(0, 4);
        UseInTagPush(0, 5);
        UseInRule(0, 6);
        Open();
        SelectRow(1);
    }
    // Checks the stored positions and also what now stands there. The positions alone could be
    // right while the entries had not moved, or the other way round.
    void ExpectReferencesMovedBy(int delta)
    {
        EXPECT_EQ(DataLoggingEntries(0), std::vector<int>{4 + delta});
        EXPECT_EQ(TagPushEntries(0), std::vector<int>{5 + delta});
        EXPECT_EQ(RuleEntries(0), std::vector<int>{6 + delta});
        EXPECT_EQ(Port(0)->GetTagList().GetAt(4 + delta)->TagName, QStringLiteral("C"));
        EXPECT_EQ(Port(0)->GetTagList().GetAt(6 + delta)->TagName, QStringLiteral("D_1"));
    }
};

TEST_F(SerialTagIndexTest, ALongerRunMovesTheLaterReferencesUp)
{
    // B grows from 3 entries to 5, so what follows it moves up by 2: C from 4 to 6, D from 5 to 7
    // and D_1 from 6 to 8. No use is lost, so nothing is asked.
    m_page->TagCountEdit()->setText(QStringLiteral("5"));
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_dialogs.conflictRuns, 0);
    EXPECT_EQ(EntryNames(0), (QStringList{"A", "B", "B_1", "B_2", "B_3", "B_4", "C", "D", "D_1"}));
    ExpectReferencesMovedBy(2);
    EXPECT_EQ(Numbers(), (QStringList{"0", "1", "6", "7"}));
    EXPECT_EQ(m_page->List()->GetItemText(1, CSerialTagPage::kColTagCount), QStringLiteral("5"));
}

TEST_F(SerialTagIndexTest, AShorterRunRemovesTheUsesOfItsLastEntriesAndMovesTheLaterOnesDown)
{
    // Entry 2 is B_1. Shortening B to one entry drops the entries 2 and 3, so this use is lost
    // while those of C and D only move.
    UseInDataLogging(0, 2);
    m_page->TagCountEdit()->setText(QStringLiteral("1"));
    m_dialogs.conflictAnswer = false;
    m_harness.Click(m_page->ApplyButton());
    ASSERT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_EQ(m_dialogs.conflictCaption, LoadStr(602));
    // Only the use that would be removed is listed, not the three that move.
    EXPECT_EQ(m_dialogs.conflictLines.size(), 1);
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 7);
    // After Cancel the logging tags are as before, in the order they were made: 4 from the
    // constructor, then 2.
    EXPECT_EQ(DataLoggingEntries(0), (std::vector<int>{4, 2}));

    m_dialogs.conflictAnswer = true;
    // The count of 1 is still in the form after the Cancel, so the same change is asked again.
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(EntryNames(0), (QStringList{"A", "B", "C", "D", "D_1"}));
    // This 2 is C, moved down from 4. The old use of entry 2 has to be removed before the later
    // ones move, or the two could not be told apart.
    EXPECT_EQ(DataLoggingEntries(0), std::vector<int>{2});
    EXPECT_EQ(TagPushEntries(0), std::vector<int>{3});
    // Two entries are gone, so the tag push goes from 5 to 3 and the rule from 6 to 4.
    EXPECT_EQ(RuleEntries(0), std::vector<int>{4});
    EXPECT_EQ(m_logSink.Lines().size(), 1);
    EXPECT_EQ(Numbers(), (QStringList{"0", "1", "2", "3"}));
}

TEST_F(SerialTagIndexTest, DeleteConfirmsTheUsesAndNumbersTheRowsByTheirFirstEntry)
{
    // Entry 3 is B_2, the last of the run: deleting B has to find uses of any of its entries, not
    // just the head. It becomes a second condition of the same rule, beside the one on entry 6.
    UseInRule(0, 3);
    m_dialogs.conflictAnswer = false;
    m_harness.Click(m_page->DeleteButton());
    ASSERT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 7);
    EXPECT_EQ(RuleEntries(0), (std::vector<int>{6, 3}));

    m_dialogs.conflictAnswer = true;
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(EntryNames(0), (QStringList{"A", "C", "D", "D_1"}));
    // All three of B's entries go, so C moves from 4 to 1, D from 5 to 2 and D_1 from 6 to 3.
    ExpectReferencesMovedBy(-3);
    EXPECT_EQ(m_logSink.Lines().size(), 1) << m_logSink.Lines().join(u'|').toStdString();
    // Each row keeps the number other settings know its tag by.
    EXPECT_EQ(Numbers(), (QStringList{"0", "1", "2"}));
    EXPECT_EQ(m_page->List()->currentRow(), 0);
    // Row 2 is D with the entries 2 and 3. The dialog's answer is still OK, so its tag push and
    // rule condition go with it.
    SelectRow(2);
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(Numbers(), (QStringList{"0", "1"}));
    EXPECT_EQ(EntryNames(0), (QStringList{"A", "C"}));
    EXPECT_TRUE(TagPushEntries(0).empty());
}

TEST_F(SerialTagPageTest, DeletingTheOnlyTagEmptiesTheListAndKeepsTheForm)
{
    AddTag(0, QStringLiteral("Only"));
    Open();
    // The text differs from the stored name, so the check below can tell whether the page wrote
    // into the form again.
    m_page->NameEdit()->setText(QStringLiteral("Typed"));
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(m_page->List()->GetItemCount(), 0);
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 0);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Typed"));
    // With an empty list there is no tag to delete, and the button does nothing without a box.
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(SerialTagPageTest, ANewDataTypeRemovesTheRuleItemsItBreaksOnlyAfterOk)
{
    AddTag(0, QStringLiteral("A"));
    AddTag(0, QStringLiteral("B"), 1, 3, 3);
    // A comparison condition on entry 1, which is B with data type 3. Changing B to type 1 breaks
    // it.
    UseInRule(0, 1, true);
    Open();
    SelectRow(1);
    // The pick reaches only the form. The stored tag keeps type 3 until Apply, which is why the
    // Cancel below has nothing to take back in the record.
    Pick(m_page->DataTypeList(), 1);

    m_dialogs.conflictAnswer = false;
    m_harness.Click(m_page->ApplyButton());
    ASSERT_EQ(m_dialogs.conflictRuns, 1);
    // Caption and title differ from those of a deletion, as the tag stays and only the rule items
    // go.
    EXPECT_EQ(m_dialogs.conflictCaption, QStringLiteral("Change Data Type of this Serial Tag"));
    EXPECT_EQ(m_dialogs.conflictTitle, LoadStr(65125));
    EXPECT_EQ(m_dialogs.conflictLines.size(), 1);
    EXPECT_EQ(RuleEntries(0), std::vector<int>{1});
    EXPECT_EQ(Port(0)->GetTagList().GetAt(1)->TagType, 3);

    m_dialogs.conflictAnswer = true;
    m_harness.Click(m_page->ApplyButton());
    EXPECT_TRUE(RuleEntries(0).empty());
    // The type is stored only once the dialog is answered with OK, together with the removal of
    // the condition.
    EXPECT_EQ(Port(0)->GetTagList().GetAt(1)->TagType, 1);
    EXPECT_EQ(m_logSink.Lines().size(), 1);
    EXPECT_EQ(m_page->List()->GetItemText(1, CSerialTagPage::kColDataType), QStringLiteral("BOOL"));
}

// Both lists are asked before anything is changed: a Cancel at the second leaves the rules too.
TEST_F(SerialTagPageTest, CancelAtTheRunListAfterTheRuleListChangesNothing)
{
    // Both changes are made in one Apply: the new type breaks the condition on B, and the shorter
    // run drops B_1, which data logging uses. Each has a list of its own to confirm.
    AddTag(0, QStringLiteral("B"), 2, 3, 3);
    UseInRule(0, 0, true);
    UseInDataLogging(0, 1);
    Open();
    Pick(m_page->DataTypeList(), 1);
    m_page->TagCountEdit()->setText(QStringLiteral("1"));
    // The answers are taken in turn: OK for the rule items, then Cancel for the run.
    m_dialogs.conflictAnswers = {true, false};
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_dialogs.conflictRuns, 2);
    // The OK at the first list must not have removed the condition yet, as the whole change was
    // given up at the second.
    EXPECT_EQ(RuleEntries(0), std::vector<int>{0});
    EXPECT_EQ(DataLoggingEntries(0), std::vector<int>{1});
    EXPECT_EQ(EntryNames(0), (QStringList{"B", "B_1"}));
    EXPECT_EQ(Port(0)->GetTagList().GetAt(0)->TagType, 3);
    EXPECT_TRUE(m_logSink.Lines().isEmpty());
}

TEST_F(SerialTagPageTest, WithoutRulesOnTheMainUnitTheDataTypeChangesAtOnce)
{
    QByteArray model = CTestFolders::ReadFile(m_folders.ProgramFolder() + QStringLiteral("/Model/N7600-C8A2.ini"));
    // A copy of the shipped model under its own name with T&FEnable off, so that its main unit has
    // no rules property. It has to be written before MakeConfig, which loads the profiles again.
    model.replace("Model=N7600-C8A2", "Model=N-NORULE").replace("T&FEnable=1", "T&FEnable=0").replace("CHWID=0x76c2", "CHWID=0x76c9");
    m_folders.WriteFile(QStringLiteral("program/Model/N-NORULE.ini"), model);
    MakeConfig(QStringLiteral("N-NORULE"));
    // Checked before Rules(), which goes through m_config. From here the helpers work on this
    // configuration and not on the one from the constructor.
    ASSERT_NE(m_config, nullptr);
    ASSERT_EQ(Rules(), nullptr);
    AddTag(0, QStringLiteral("B"), 1, 3, 3);
    Open();
    Pick(m_page->DataTypeList(), 1);
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_dialogs.conflictRuns, 0);
    // Without rules there is nothing the new type could break, so Apply stores it with no dialog
    // and has to cope with the null property.
    EXPECT_EQ(Port(0)->GetTagList().GetAt(0)->TagType, 1);
}

TEST_F(SerialTagPageTest, TheTimeoutIsCheckedAndStoredOnEveryChange)
{
    Open();
    m_harness.Focus(m_page->TimeoutEdit());
    m_harness.Retype(m_page->TimeoutEdit(), QStringLiteral("30"));
    EXPECT_EQ(Port(0)->GetTagList().GetTimeout(), 30);
    // 0 is refused as soon as it is typed, without leaving the edit: one box comes up, and the
    // stored 30 returns to the text.
    m_harness.Retype(m_page->TimeoutEdit(), QStringLiteral("0"));
    EXPECT_EQ(Port(0)->GetTagList().GetTimeout(), 30);
    EXPECT_EQ(m_page->TimeoutEdit()->text(), QStringLiteral("30"));
    EXPECT_EQ(m_boxes.Count(), 1u);
}

} // namespace
