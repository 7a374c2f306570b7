// The data-logging profile editor on the fixture's two slots: what opening it does to the
// property and the pools, Add and Apply with their checks in order, the profile numbers, loading
// a profile's tags into their own slots' pools, Delete with and without rules that use the
// profile, the required memory, and a profile that survives a save and a load.

#include "DataLoggingProfileSetting_New.h"

#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "RecordingLog.h"
#include "TagListPage.h"
#include "TagPageFixture.h"
#include "TagSelection.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFActionData.h"
#include "TFCodeFormats.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFproperty.h"
#include "XMLParser.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>

namespace {

// Tests tick tags in the pools, fill the form, click a button and then read the profile from slot
// 0's property. Profiles of both slots' tags live in that one property.
class DataLoggingProfileSettingTest : public TagPageTest {
protected:
    // A fixed clock makes the release stamp of an added profile predictable. QDateTime without a
    // zone means local time, so the expected stamp repeats the same digits as the values given
    // here.
    DataLoggingProfileSettingTest() { m_clock.SetUnixMs(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)).toMSecsSinceEpoch()); }

    CDataLoggingProfileSetting_New& Open()
    {
        // Ticks and property values set before this call go through whatever opening does to them;
        // ticks meant for Add have to be set afterwards, because opening rebuilds the pools.
        m_editor = std::make_unique<CDataLoggingProfileSetting_New>(nullptr);
        m_editor->SetDeviceConfig(Config());
        EXPECT_TRUE(m_editor->Create(CDataLoggingProfileSetting_New::kTemplateId, m_harness.Window()));
        m_harness.Show(m_editor.get());
        // The log sink is attached and the prompter cleared after the page is shown, so lines and
        // boxes from opening do not enter the counts that the tests check.
        m_editor->SetLogSink(&m_log);
        m_prompter.Clear();
        return *m_editor;
    }
    void FillForm(const QString& name, const QString& maxRecords = QStringLiteral("512"),
                  const QString& perFile = QStringLiteral("1"))
    {
        // setText replaces the whole text without focus or key strokes. The default arguments 512
        // and 1 are the values an empty form shows.
        m_editor->NameEdit()->setText(name);
        m_editor->MaxRecordsEdit()->setText(maxRecords);
        m_editor->RecordsPerFileEdit()->setText(perFile);
    }
    // Adds a profile of that name through the form; the box it showed, empty for none.
    QString Add(const QString& name, const QString& maxRecords = QStringLiteral("512"),
                const QString& perFile = QStringLiteral("1"))
    {
        // The form is rewritten on each call, but the ticks in the pools are left alone, so two
        // calls in a row store the same tags under two names.
        FillForm(name, maxRecords, perFile);
        m_prompter.Clear();
        m_harness.Click(m_editor->AddButton());
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    void SelectRow(int row) { m_editor->ProfileList()->selectRow(row); }
    // The index is the position in the property, which matches the list row. It is not the
    // profile's UniqueID: after a deletion the two can differ.
    CDataLogProfile* Profile(int index) const { return DataLog(0)->GetProfile(static_cast<uint32_t>(index)); }
    QStringList ListColumn(int column) const { return ColumnTexts(m_editor->ProfileList(), column); }
    // The I/O tags of the profile as "slot:channel", serial ones as "slot:S<index>".
    static QStringList TagNames(const CDataLogProfile& profile)
    {
        QStringList names;
        for (const auto& tag : profile.Tags)
            names.append(tag->IsSerial ? QStringLiteral("%1:S%2").arg(tag->slot).arg(tag->TypeOrIndex)
                                       : QStringLiteral("%1:%2").arg(tag->slot).arg(tag->ChannelOrPort));
        return names;
    }
    // A THEN action of a rule that logs with the profile number.
    void UseInRule(int profileNumber)
    {
        // An existing rule 0 and action 0 are reused, so a second call would rewrite the same
        // action. The ASSERTs below leave this helper alone, not the calling test.
        CTFRule* rule = Rules()->GetRuleCount() ? Rules()->FindRule(0) : Rules()->AddRule(0);
        ASSERT_NE(rule, nullptr);
        CTFThenEvent* action = rule->FindThenEvent(0) ? rule->FindThenEvent(0) : rule->AddThenEvent(0);
        ASSERT_NE(action, nullptr);
        TFActionData data;
        data.EventType = kTFEventDevice;
        data.PropertyType = kTFActionDataLog;
        // Rules refer to a profile by its UniqueID, so callers pass that and not the list row.
        data.Word1 = profileNumber;
        *action->GetActionData() = data;
        // The action must be marked as configured; the deletion test later accepts either a
        // removed action or one that has lost this mark.
        action->SetConfigured(1);
    }

    std::unique_ptr<CDataLoggingProfileSetting_New> m_editor;
    CRecordingLog m_log;
};

TEST_F(DataLoggingProfileSettingTest, OpeningWithoutProfilesRebuildsThePoolsAndShowsTheBufferAlone)
{
    // A leftover tick and an unusual buffer size are planted before opening to show that opening
    // replaces both.
    LogTag(0, 10)->selected = 1;
    DataLog(0)->SetVOPCProfileSize(500);
    CDataLoggingProfileSetting_New& editor = Open();
    EXPECT_EQ(DataLog(0)->GetFSType(), 0);
    // The tag is looked up again and not kept from before Open, since the pool has been rebuilt in
    // between.
    EXPECT_EQ(LogTag(0, 10)->selected, 0);
    EXPECT_EQ(editor.ProfileList()->GetItemCount(), 0);
    // The planted 500 was raised to 2000. The required memory below is shown in thousands, so 2000
    // reads as 2.
    EXPECT_EQ(DataLog(0)->GetVOPCProfileSize(), 2000);
    EXPECT_TRUE(editor.BufferBox()->isChecked());
    EXPECT_EQ(editor.RequiredMemoryEdit()->text(), QStringLiteral("2"));
    EXPECT_EQ(editor.NameEdit()->text(), QString());
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("512"));
    EXPECT_EQ(editor.RecordsPerFileEdit()->text(), QStringLiteral("1"));
    // The module list names the main unit with its (empty) server name, then every slot.
    QComboBox* modules = editor.Selection()->Modules();
    // Two slots give three entries because index 0 is an entry that stands before the slots.
    ASSERT_EQ(modules->count(), 3);
    EXPECT_EQ(modules->itemText(1), QStringLiteral("[Slot 00 Model: TAG-MAIN] - "));
    EXPECT_EQ(modules->itemText(2), QStringLiteral("[Slot 01 Model: TAG-MOD]"));

    // The buffer box writes the property at once; the timestamp buttons too.
    m_harness.Click(editor.BufferBox());
    EXPECT_EQ(DataLog(0)->GetVOPCProfileSize(), 0);
    EXPECT_EQ(editor.RequiredMemoryEdit()->text(), QStringLiteral("0"));
    m_harness.Click(editor.UtcButton());
    EXPECT_EQ(DataLog(0)->GetTSType(), 1);
    m_harness.Click(editor.LocalTimeButton());
    EXPECT_EQ(DataLog(0)->GetTSType(), 0);
}

TEST_F(DataLoggingProfileSettingTest, ABufferOfNoneOpensUnchecked)
{
    // A stored 0 means no buffer and is left as it is, whereas the 500 in the test above was
    // turned into 2000.
    DataLog(0)->SetVOPCProfileSize(0);
    CDataLoggingProfileSetting_New& editor = Open();
    EXPECT_FALSE(editor.BufferBox()->isChecked());
    EXPECT_EQ(editor.RequiredMemoryEdit()->text(), QStringLiteral("0"));
}

TEST_F(DataLoggingProfileSettingTest, AddStoresTheTickedTagsOfEverySlotUnderTheNameWithItsSix)
{
    CDataLoggingProfileSetting_New& editor = Open();
    // The ticks are set after Open, because opening would have cleared them. The interval of 30 is
    // set on the pool tag to show that it travels into the profile's copy.
    LogTag(0, 10)->selected = 1;
    LogTag(1, 11)->selected = 1;
    LogTag(1, 11)->Interval = 30;
    editor.PowerOnBox()->setChecked(true);
    EXPECT_EQ(Add(QStringLiteral("LOG1"), QStringLiteral("20"), QStringLiteral("3")), QString());
    ASSERT_EQ(DataLog(0)->GetProfileCount(), 1);
    const CDataLogProfile* profile = Profile(0);
    // The stored name carries an extra 6 at its end, while the list and the form show it without.
    // Code that compares names has to know which of the two forms it holds.
    EXPECT_EQ(profile->Name, QStringLiteral("LOG16"));
    EXPECT_EQ(profile->StartInstant, 1);
    EXPECT_EQ(profile->TotalSizeMB, 20);
    // The form counts records per file in thousands, so 3 is stored as 3000. The maximum is stored
    // as typed.
    EXPECT_EQ(profile->MaxRecordsPerFile, 3000);
    EXPECT_EQ(profile->UniqueID, 0);
    EXPECT_EQ(profile->ProfileType, CDataLogProfile::kUserProfile);
    EXPECT_EQ(profile->FSType, 0);
    EXPECT_EQ(profile->ReleaseDate, QStringLiteral("20260304050607"));
    EXPECT_EQ(TagNames(*profile), (QStringList{"0:10", "1:11"}));
    EXPECT_EQ(profile->Tags[1]->Interval, 30);
    // The total is shown in records at 10000 per unit: 20 units give 200000. The storage type 0
    // reads as External.
    EXPECT_EQ(RowTexts(editor.ProfileList(), 0), (QStringList{"LOG1", "External", "200000", "3000"}));
    EXPECT_EQ(ListColumn(0), QStringList{"0"});
    // The form, the pools and the list's selection stay.
    EXPECT_EQ(editor.NameEdit()->text(), QStringLiteral("LOG1"));
    EXPECT_EQ(LogTag(0, 10)->selected, 1);
    EXPECT_TRUE(editor.ProfileList()->selectionModel()->selectedRows().isEmpty());

    // The same name again is refused; Apply on its own row passes the check.
    EXPECT_EQ(Add(QStringLiteral("LOG1")), QStringLiteral("\"Name\" already exists."));
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 1);
    SelectRow(0);
    // The form is filled after the row is selected, because selecting loads the stored profile
    // into the form and would overwrite it.
    FillForm(QStringLiteral("LOG1"), QStringLiteral("40"));
    m_prompter.Clear();
    m_harness.Click(editor.ApplyButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Profile(0)->TotalSizeMB, 40);
    // Apply changes the size but keeps the number, so rules that refer to the profile stay valid.
    EXPECT_EQ(Profile(0)->UniqueID, 0);
    // The buffer profile's name is taken too.
    EXPECT_EQ(Add(QStringLiteral("VOPCLGR")), QStringLiteral("\"Name\" already exists."));
}

struct FormCase {
    const char* name;
    const char* maxRecords;
    const char* perFile;
    const char* message; // empty: accepted
};

TEST_F(DataLoggingProfileSettingTest, TheFormsFirstFailedCheckIsShown)
{
    // One unit of the maximum is 10000 records and one unit per file is 1000. Case A has 10000
    // records and needs twice 6000, so it fails; case E has 20000 and needs twice 10000, which
    // just passes. Case D uses a large maximum so that 66 fails for its own range and not for the
    // doubling rule.
    const FormCase cases[] = {
        {"log1", "512", "1",
         "Invalid \"Name\".\n\"Name\" only supports character set A-Z, 0-9 and under line (_). The first byte should be A-Z.\r\n"},
        {"A", "1", "6", "Maximum records(Max. records should be at least double of the records per file."},
        {"B", "0", "1", "Maximum records \"Value\" is invalid."},
        {"C", "2", "0", "Records per file \"Value\" is invalid."},
        {"D", "999", "66", "Records per file \"Value\" is invalid."},
        {"E", "2", "10", ""},
    };
    Open();
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Add(QString::fromLatin1(c.name), QString::fromLatin1(c.maxRecords), QString::fromLatin1(c.perFile)),
                  QString::fromLatin1(c.message));
        // Checking stops at the first failure, so one click shows at most one box even where a
        // later check would fail as well.
        EXPECT_LE(m_prompter.Count(), 1u);
    }
    // Of the six cases only E was accepted, so no refused form has left a profile behind.
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 1);
    // An empty number field gives the number check's own text.
    EXPECT_FALSE(Add(QStringLiteral("F"), QString()).isEmpty());
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 1);
}

TEST_F(DataLoggingProfileSettingTest, MoreThanAHundredTickedTagsAreRefused)
{
    // 71 tags on the fixture; 30 more serial tags make 101.
    AddSerialTags(0, 30, QStringLiteral("T"));
    // The extra serial tags are added before opening so that the rebuilt pools contain them.
    Open();
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < DataLog(slot)->GetTagCount(); ++i)
            DataLog(slot)->GetTag(static_cast<uint32_t>(i))->selected = 1;
    }
    EXPECT_EQ(Add(QStringLiteral("ALL")),
              QStringLiteral("The maximum number of tags can be selected is 100. Now 101 tags are selected."));
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 0);
    // Unticking a single tag brings the count from 101 to 100, which is accepted: the limit itself
    // is allowed.
    DataLog(0)->GetTag(0)->selected = 0;
    EXPECT_EQ(Add(QStringLiteral("ALL")), QString());
    EXPECT_EQ(Profile(0)->Tags.size(), 100u);
}

TEST_F(DataLoggingProfileSettingTest, NumbersAreTheLowestFreeAndTheModelLimitsTheCount)
{
    CDataLoggingProfileSetting_New& editor = Open();
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(Add(QString::fromLatin1(name)), QString());
    EXPECT_EQ(Profile(2)->UniqueID, 2);
    // Row 1 is B, whose number is 1. Deleting it leaves a gap between A with 0 and C with 2.
    SelectRow(1);
    m_harness.Click(editor.DeleteButton());
    // The first column is the row position and closes up after a deletion: C now shows 1 although
    // its UniqueID is still 2.
    EXPECT_EQ(ListColumn(0), (QStringList{"0", "1"}));
    EXPECT_EQ(ListColumn(1), (QStringList{"A", "C"}));
    EXPECT_EQ(Add(QStringLiteral("D")), QString());
    // D is third in the list but takes number 1, the gap B left. With 0, 1 and 2 in use, E then
    // gets 3.
    EXPECT_EQ(Profile(2)->UniqueID, 1);
    EXPECT_EQ(Add(QStringLiteral("E")), QString());
    EXPECT_EQ(Profile(3)->UniqueID, 3);
    // The model allows four.
    EXPECT_EQ(Add(QStringLiteral("F")), QStringLiteral("Exceeds the limit"));
    EXPECT_EQ(DataLog(0)->GetProfileCount(), kProfileMax);
}

TEST_F(DataLoggingProfileSettingTest, ApplyAndDeleteWithoutASelectionSaySo)
{
    CDataLoggingProfileSetting_New& editor = Open();
    m_harness.Click(editor.ApplyButton());
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("No item is selected."));
    m_harness.Click(editor.DeleteButton());
    // Two boxes for two clicks: Open cleared the prompter, so each button has shown exactly one.
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("No item is selected."));
}

TEST_F(DataLoggingProfileSettingTest, SelectingAProfileMarksEachCopyInItsOwnSlotOnly)
{
    CDataLoggingProfileSetting_New& editor = Open();
    // Channel 10 of the module and the module's first serial tag.
    LogTag(1, 10)->selected = 1;
    LogTag(1, 10)->Interval = 45;
    // LogTag addresses channels, so the serial tag has to be searched for in the pool. Both slots
    // have a serial tag with index 0, which makes the slot the only thing telling them apart.
    CTagSetting* moduleSerial = nullptr;
    for (int i = 0; i < DataLog(1)->GetTagCount(); ++i) {
        CTagSetting* tag = DataLog(1)->GetTag(static_cast<uint32_t>(i));
        if (tag->IsSerial && tag->TypeOrIndex == 0 && !moduleSerial)
            moduleSerial = tag;
    }
    ASSERT_NE(moduleSerial, nullptr);
    moduleSerial->selected = 1;
    ASSERT_EQ(Add(QStringLiteral("MOD"), QStringLiteral("300")), QString());
    EXPECT_EQ(TagNames(*Profile(0)), (QStringList{"1:10", "1:S0"}));

    // Losing the selection resets the form and the pools.
    SelectRow(0);
    // Adding leaves no row selected, so the row is selected first to have a selection that can be
    // lost.
    editor.ProfileList()->clearSelection();
    EXPECT_EQ(editor.NameEdit()->text(), QString());
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("512"));
    EXPECT_EQ(LogTag(1, 10)->selected, 0);

    SelectRow(0);
    EXPECT_EQ(editor.NameEdit()->text(), QStringLiteral("MOD"));
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("300"));
    EXPECT_EQ(editor.RecordsPerFileEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(LogTag(1, 10)->selected, 1);
    EXPECT_EQ(LogTag(1, 10)->Interval, 45);
    // The main unit has a channel 10 as well. It must stay unticked, because a stored tag is
    // matched by slot and channel together.
    EXPECT_EQ(LogTag(0, 10)->selected, 0);
    // Counting the ticked serial tags per slot would reveal a tag matched by its index alone: the
    // main unit would then show 1 instead of 0.
    int selectedSerial[2] = {};
    for (int slot = 0; slot < 2; ++slot) {
        for (int i = 0; i < DataLog(slot)->GetTagCount(); ++i) {
            const CTagSetting* tag = DataLog(slot)->GetTag(static_cast<uint32_t>(i));
            selectedSerial[slot] += tag->IsSerial && tag->selected ? 1 : 0;
        }
    }
    EXPECT_EQ(selectedSerial[0], 0);
    EXPECT_EQ(selectedSerial[1], 1);

    // Apply stores the same two tags again, not a copy in the main unit.
    m_harness.Click(editor.ApplyButton());
    // Apply collects its tags from the pools again, so a wrong tick in the main unit would appear
    // here as a third tag.
    EXPECT_EQ(TagNames(*Profile(0)), (QStringList{"1:10", "1:S0"}));
}

TEST_F(DataLoggingProfileSettingTest, DeleteAsksWhenRulesUseTheProfile)
{
    CDataLoggingProfileSetting_New& editor = Open();
    ASSERT_EQ(Add(QStringLiteral("A"), QStringLiteral("512")), QString());
    ASSERT_EQ(Add(QStringLiteral("B"), QStringLiteral("600")), QString());
    // The buffer accounts for 2 and the two profiles for the other 2. Once the profile of 600 is
    // deleted, 3 remains.
    EXPECT_EQ(editor.RequiredMemoryEdit()->text(), QStringLiteral("4"));
    UseInRule(Profile(1)->UniqueID);

    SelectRow(1);
    m_prompter.Clear();
    // One answer is queued, for the first click. The second click below finds none queued, and the
    // prompter's default lets the deletion go through.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    m_harness.Click(editor.DeleteButton());
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);
    EXPECT_TRUE(m_prompter.Last().text.contains(QStringLiteral("uses this setting")));
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 2);
    EXPECT_NE(Rules()->FindRule(0)->FindThenEvent(0), nullptr);
    // A cancelled deletion must leave no trace: both profiles, the rule's action and the empty log
    // are unchanged.
    EXPECT_TRUE(m_log.Lines().isEmpty());

    m_harness.Click(editor.DeleteButton());
    EXPECT_EQ(DataLog(0)->GetProfileCount(), 1);
    EXPECT_EQ(ListColumn(1), QStringList{"A"});
    const CTFThenEvent* action = Rules()->FindRule(0)->FindThenEvent(0);
    // Both outcomes are accepted, an action that is gone and one that remains but is no longer
    // configured. What matters is that no rule still logs with the deleted profile.
    EXPECT_TRUE(action == nullptr || !action->IsConfigured());
    const QStringList lines = m_log.Lines();
    // The log gets the notice about the rules first and the deletion second.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("uses this setting")));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("is deleted!")));
    EXPECT_EQ(editor.RequiredMemoryEdit()->text(), QStringLiteral("3"));
}

TEST_F(DataLoggingProfileSettingTest, AnAddedProfileComesBackFromASavedConfiguration)
{
    CDataLoggingProfileSetting_New& editor = Open();
    LogTag(0, 10)->selected = 1;
    LogTag(1, 12)->selected = 1;
    ASSERT_EQ(Add(QStringLiteral("KEEP")), QString());
    ASSERT_EQ(Add(QStringLiteral("NEXT")), QString());
    // Deleting the first profile leaves NEXT at position 0 with number 1. A loader that numbered
    // profiles by position would give 0 and fail below.
    SelectRow(0);
    m_harness.Click(editor.DeleteButton());
    ASSERT_EQ(Profile(0)->UniqueID, 1);

    const QByteArray xml = Config()->MakeXML();
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(xml, &root), 0);
    // The loaded configuration is a second one in the same group, so the checks cannot be met by
    // values still held in the edited one.
    CDeviceConfig* loaded = m_group.AddDeviceConfig(kMainKey);
    ASSERT_EQ(loaded->LoadXML(root, 0, 1), 0);
    // The parser is released after LoadXML has finished reading the node tree it produced.
    CXMLParser_Release(parser);
    auto* log = dynamic_cast<CDeviceDataLoggingProperty*>(loaded->GetSlot(0)->GetPropertyByType(kPropDataLogging));
    ASSERT_EQ(log->GetProfileCount(), 1);
    EXPECT_EQ(log->GetProfile(0)->GetDisplayName(), QStringLiteral("NEXT"));
    EXPECT_EQ(log->GetProfile(0)->UniqueID, 1);
    // NEXT has both tags because the ticks in the pools survive an Add. Finding 1:12 shows that
    // tags of the module are saved along with the main unit's.
    EXPECT_EQ(TagNames(*log->GetProfile(0)), (QStringList{"0:10", "1:12"}));
}

TEST_F(DataLoggingProfileSettingTest, TheTypeListFollowsTheChosenModule)
{
    CDataLoggingProfileSetting_New& editor = Open();
    QComboBox* types = editor.Selection()->Types();
    EXPECT_EQ(types->count(), 17);
    EXPECT_EQ(types->itemText(0), QStringLiteral("DI"));
    ASSERT_NE(editor.Selection()->CurrentPage(), nullptr);
    // Kind 0 is the page that belongs to the first entry, DI, so the shown page and the list agree
    // from the start.
    EXPECT_EQ(editor.Selection()->CurrentPage()->Kind(), 0);
    EXPECT_TRUE(editor.Selection()->CurrentPage()->isVisible());
    // "Select All" reaches the shown page.
    m_harness.Click(editor.Selection()->SelectAllButton());
    EXPECT_EQ(LogTag(0, 0)->selected, 1);
    // No module was picked, so the click ticks the inputs of both slots and not just those of the
    // main unit.
    EXPECT_EQ(LogTag(1, 0)->selected, 1);
}

} // namespace
