// The data-logging profile editor of Z3100 heads on the shipped Z3100-R6 model with three rule
// schedules: the storage choice with its capacity, the external size and the buffer checked only
// when the engineer commits them, the capacity check of Add and Apply, the upload hours, the
// logging and upload schedules stored by their indexes and ticked back, and the extra columns.

#include "DataLoggingProfileSetting_Z3100.h"

#include "HeadRuleProperty.h"
#include "ListCtrlEx.h"
#include "ModelTestSupport.h"
#include "PageHarness.h"
#include "TagListPage.h"
#include "TagSelection.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "TFScheduleItem.h"
#include "TFproperty.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// This one text answers a maximum of zero as well as one that exceeds the remaining capacity, for
// Add and for Apply.
const QString kMaximumInvalid = QStringLiteral("Maximum \"Value\" is invalid.");
// Logging by schedule and uploading by schedule share this text, so a test has to satisfy one of
// them to see the refusal of the other.
const QString kSelectSchedules = QStringLiteral("Please select schedule(s).");
// The same question is asked for a smaller external size and for the change to internal memory.
const QString kSmallerMemory = QStringLiteral("Warning: Changing to smaller logging memory size will delete all logging "
                                              "profile settings. Do you really want to change it?");

// Tests prepare the property with HoldStorage, Held and AddSchedules, call Open, and then act
// through the form. The property is written directly beforehand, so states can be set up that the
// editor itself would refuse.
class DataLoggingProfileSettingZ3100Test : public ModelTest {
protected:
    DataLoggingProfileSettingZ3100Test()
    {
        SetProgramFolder(QString());
        // The model profiles are loaded before the configuration is added, because the model is
        // requested by its key.
        LoadModelProfiles();
        m_config = m_group.AddDeviceConfig(QStringLiteral("Z3100-R6"));
        EXPECT_NE(m_config, nullptr);
        // dynamic_cast gives null when the property is absent or of another type. EXPECT reports
        // that but does not stop the test from running on.
        m_log = dynamic_cast<CDeviceDataLoggingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging));
        EXPECT_NE(m_log, nullptr);
        m_rules = FindHeadRuleProperty(m_config);
        EXPECT_NE(m_rules, nullptr);
    }

    // Schedules named S100, S101, ... with those indexes, in list order.
    void AddSchedules(std::initializer_list<int> indexes)
    {
        for (int index : indexes) {
            auto schedule = std::make_unique<TFScheduleItem>();
            // The tests use indexes from 100 upwards, which differ from the list rows 0, 1 and 2.
            // A row number stored by mistake in place of an index would therefore be noticed.
            schedule->index = index;
            schedule->name = QStringLiteral("S%1").arg(index);
            m_rules->GetScheduleList()->list.push_back(std::move(schedule));
        }
    }
    // Storage as the property holds it when the editor opens.
    void HoldStorage(int fsType, int gigabytes, int buffer)
    {
        // Type 0 is external memory and 1 internal. The external size counts in units of 1000 of
        // the unit that profiles and buffer are measured in, so a size of 1 holds 1000.
        m_log->SetFSType(fsType);
        m_log->SetExternalMemorySize(gigabytes);
        m_log->SetVOPCProfileSize(buffer);
    }
    CDataLoggingProfileSetting_Z3100& Open()
    {
        // A test may call this repeatedly; the earlier editor is then replaced, so references to
        // it must not be used any more.
        m_editor = std::make_unique<CDataLoggingProfileSetting_Z3100>(nullptr);
        m_editor->SetDeviceConfig(m_config);
        EXPECT_TRUE(m_editor->Create(CDataLoggingProfileSetting_Z3100::kTemplateId, m_harness.Window()));
        m_harness.Show(m_editor.get());
        m_prompter.Clear();
        return *m_editor;
    }
    // Adds (or, with a row, applies) a profile through the form; the box it showed, empty for none.
    QString Store(const QString& name, const QString& maximum, const QString& perFile = QStringLiteral("1"), int row = -1)
    {
        // Selecting comes before the edits are filled, because it loads the stored profile into
        // the form. Settings this helper does not write, such as hours and schedules, are taken as
        // the form holds them.
        if (row >= 0)
            m_editor->ProfileList()->selectRow(row);
        m_editor->NameEdit()->setText(name);
        m_editor->MaxRecordsEdit()->setText(maximum);
        m_editor->RecordsPerFileEdit()->setText(perFile);
        m_prompter.Clear();
        m_harness.Click(row >= 0 ? m_editor->ApplyButton() : m_editor->AddButton());
        return m_prompter.Count() ? m_prompter.Last().text : QString();
    }
    // A profile stored straight into the property, as a loaded configuration holds it.
    CDataLogProfile* Held(const QString& name, int size)
    {
        auto profile = std::make_unique<CDataLogProfile>();
        // The 6 is appended because stored names carry it; a profile without it would not look
        // like one the editor has saved.
        profile->Name = name + u'6';
        profile->TotalSizeMB = size;
        profile->MaxRecordsPerFile = 1000;
        // The count serves as the next free number, which works as long as no profile has been
        // removed before.
        profile->UniqueID = m_log->GetProfileCount();
        // The plain pointer is taken before the profile is moved into the property. It does not
        // own the profile and ends with its removal.
        CDataLogProfile* held = profile.get();
        m_log->AddProfile(std::move(profile));
        return held;
    }
    // The engineer types the text over the edit's and commits it with Enter, then leaves it.
    void Commit(QLineEdit* edit, const QString& text)
    {
        m_harness.Focus(edit);
        m_harness.Retype(edit, text);
        // Enter and the loss of focus could each start a check. Going through both lets the tests
        // verify that one entry is checked once.
        m_harness.PressEnter();
        m_harness.Leave();
    }
    // This sets the tick directly and so works on a disabled list too, which the test of the
    // smaller size relies on.
    void Tick(CListCtrlEx* list, int row, bool on = true) { list->SetCheck(row, on); }
    void PickUpload(int option)
    {
        // The position in the list is also the number stored as the profile's upload option.
        m_editor->UploadList()->setCurrentIndex(option);
    }
    static QStringList Column(const CListCtrl* list, int column)
    {
        QStringList texts;
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.append(list->GetItemText(row, column));
        return texts;
    }
    static std::vector<bool> Ticks(const CListCtrl* list)
    {
        std::vector<bool> ticks;
        for (int row = 0; row < list->GetItemCount(); ++row)
            ticks.push_back(list->GetCheck(row));
        return ticks;
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CDeviceDataLoggingProperty* m_log = nullptr;
    CTFproperty* m_rules = nullptr;
    CPageHarness m_harness{QSize(1000, 800)};
    // Declared after the harness, so the editor is destroyed first, while the window it was
    // created in still exists.
    std::unique_ptr<CDataLoggingProfileSetting_Z3100> m_editor;
};

TEST_F(DataLoggingProfileSettingZ3100Test, OpensWithTheStoredStorageAndTheRuleSchedules)
{
    AddSchedules({100, 101, 102});
    HoldStorage(1, 1, 0);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    EXPECT_TRUE(editor.InternalButton()->isChecked());
    // Internal memory has a fixed capacity of 4; the external size of 1 that is also stored has no
    // part in it.
    EXPECT_EQ(editor.LoggingCapacity(), 4);
    EXPECT_FALSE(editor.ExternalSizeEdit()->isEnabled());
    EXPECT_EQ(editor.BufferEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(m_log->GetFSType(), 1) << "opening keeps the storage";
    // Internal memory: one unit at most per profile by default, five thousand records a file.
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("1"));
    EXPECT_EQ(editor.PerFileUnitLabel()->text(), QStringLiteral("x 1,000 records (1 to 5; default: 1)"));
    EXPECT_EQ(editor.UploadHoursEdit()->text(), QStringLiteral("24"));
    EXPECT_FALSE(editor.PowerOnBox()->isVisibleTo(&editor));

    CListCtrl* profiles = editor.ProfileList();
    ASSERT_EQ(profiles->GetHeaderItemCount(), 7);
    EXPECT_EQ(profiles->horizontalHeaderItem(5)->text(), QStringLiteral("Logging Mode"));
    EXPECT_EQ(profiles->horizontalHeaderItem(6)->text(), QStringLiteral("FTP Client"));
    for (CListCtrlEx* list : {editor.LoggingSchedules(), editor.UploadSchedules()}) {
        EXPECT_EQ(Column(list, 1), (QStringList{"0", "1", "2"}));
        EXPECT_EQ(Column(list, 2), (QStringList{"S100", "S101", "S102"}));
        // Both lists are filled but disabled, since logging starts as Always and uploading as
        // Disabled.
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_TRUE(editor.AlwaysButton()->isChecked());
    // The choice is offered because schedules exist; the next test shows it switched off without
    // them.
    EXPECT_TRUE(editor.ByScheduleButton()->isEnabled());
    EXPECT_EQ(editor.UploadList()->currentText(), QStringLiteral("Disabled"));
    EXPECT_EQ(editor.UploadList()->count(), 4);

    // The Boolean and double-word registers are offered but have no list on these heads.
    QComboBox* types = editor.Selection()->Types();
    const int boolRegisters = types->findData(5682);
    ASSERT_GE(boolRegisters, 0);
    types->showPopup();
    // The entry is picked through the opened list, as a user would do it, and not by setting the
    // index.
    m_harness.PickListEntry(types, boolRegisters);
    // A type without a page leaves no current page, so callers of CurrentPage have to expect null.
    EXPECT_EQ(editor.Selection()->CurrentPage(), nullptr);
    EXPECT_EQ(editor.Selection()->Pages().size(), 15u);
}

TEST_F(DataLoggingProfileSettingZ3100Test, WithoutSchedulesLoggingBySchedulesIsOff)
{
    HoldStorage(0, 1, 0);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    EXPECT_FALSE(editor.ByScheduleButton()->isEnabled());
    EXPECT_EQ(editor.LoggingSchedules()->GetItemCount(), 0);
    EXPECT_TRUE(editor.ExternalButton()->isChecked());
    EXPECT_TRUE(editor.ExternalSizeEdit()->isEnabled());
    // External memory starts with other defaults than internal: 512 in place of 1, and up to 65
    // thousand records a file in place of 5.
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("512"));
    EXPECT_EQ(editor.PerFileUnitLabel()->text(), QStringLiteral("x 1,000 (1 to 65; default: 1)"));
}

TEST_F(DataLoggingProfileSettingZ3100Test, AReopenedExternalMemoryGrowsToHoldItsProfiles)
{
    HoldStorage(0, 1, 600);
    // Written past the editor's checks, this profile needs more than the stored size of 1 can
    // hold.
    Held(QStringLiteral("A"), 1500);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    // The buffer of 600 and the profile of 1500 need 2100. A size of 2 holds 2000 and is too
    // small, so opening raises it to 3 and keeps the profile.
    EXPECT_EQ(m_log->GetExternalMemorySize(), 3);
    EXPECT_EQ(editor.LoggingCapacity(), 3000);
    EXPECT_EQ(editor.ExternalSizeEdit()->text(), QStringLiteral("3"));
    EXPECT_EQ(m_log->GetProfileCount(), 1);
}

TEST_F(DataLoggingProfileSettingZ3100Test, InternalMemoryHoldsFourUnitsAndFiveThousandRecordsAFile)
{
    HoldStorage(1, 1, 0);
    Open();
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("6")), QStringLiteral("Per log file \"Value\" is invalid."));
    // The maximum of 4 uses up the whole internal memory and 5 is the highest number of thousands
    // per file, so both limits are themselves allowed.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("5")), QString());
    // A has taken all 4 units, so even the smallest profile no longer fits.
    EXPECT_EQ(Store(QStringLiteral("B"), QStringLiteral("1")), kMaximumInvalid);
    // The applied profile's own size is not counted twice.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("4"), QStringLiteral("1"), 0), QString());
    ASSERT_EQ(m_log->GetProfileCount(), 1);
    const CDataLogProfile* profile = m_log->GetProfile(0);
    EXPECT_EQ(profile->TotalSizeMB, 4);
    EXPECT_EQ(profile->MaxRecordsPerFile, 1000);
    EXPECT_EQ(profile->FSType, 1);
    // Logging is set to Always, which stores a start at power-on although the box for it is hidden
    // on these heads.
    EXPECT_EQ(profile->StartInstant, 1);
    EXPECT_EQ(profile->TimeRange, 24);
    EXPECT_EQ(m_editor->ProfileList()->GetItemText(0, 2), QStringLiteral("Internal"));
    // Without its own 4 units counted the whole capacity is free, but 5 is still more than that.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("5"), QStringLiteral("1"), 0), kMaximumInvalid);
}

struct CapacityCase {
    const char* name;
    int gigabytes;
    int buffer;
    const char* maximum;
    bool accepted;
};

TEST_F(DataLoggingProfileSettingZ3100Test, AddFitsTheCapacityTheBufferAndProfilesLeave)
{
    // Beside a buffer of 600, a size of 1 leaves 1000 - 600 = 400, so 400 passes and 401 fails. A
    // size of 2 leaves 2000 - 600 = 1400. Zero is refused although there is room for it.
    const CapacityCase cases[] = {
        {"FitsBesideTheBuffer", 1, 600, "400", true},
        {"OneUnitTooMany", 1, 600, "401", false},
        {"WithoutBuffer", 1, 0, "1000", true},
        {"LargerCard", 2, 600, "1400", true},
        {"NoneIsNothing", 1, 0, "0", false},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without profiles, since one left from the case before would take up
        // capacity and already own the name A.
        while (m_log->GetProfileCount())
            m_log->RemoveProfile(0);
        // The storage is written before Open, so the new editor works out its capacity from this
        // case's values.
        HoldStorage(0, c.gigabytes, c.buffer);
        Open();
        EXPECT_EQ(Store(QStringLiteral("A"), QString::fromLatin1(c.maximum)), c.accepted ? QString() : kMaximumInvalid);
        EXPECT_EQ(m_log->GetProfileCount(), c.accepted ? 1 : 0);
    }
}

TEST_F(DataLoggingProfileSettingZ3100Test, TheBufferIsCheckedWhenCommittedWithinWhatTheProfilesLeave)
{
    HoldStorage(0, 1, 0);
    // With a capacity of 1000 this profile leaves 300 for the buffer, the boundary that is tested
    // at the end.
    Held(QStringLiteral("A"), 700);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    QLineEdit* buffer = editor.BufferEdit();
    // Typing checks nothing yet.
    m_harness.Focus(buffer);
    m_harness.Retype(buffer, QStringLiteral("2001"));
    // Intermediate texts must stay unchecked, because the first digits of a valid number can be
    // invalid by themselves.
    EXPECT_EQ(m_prompter.Count(), 0u);
    m_harness.PressEnter();
    m_harness.Leave();
    ASSERT_EQ(m_prompter.Count(), 1u) << "Enter and the leave that follows check once";
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Data buffer for network failure \"Value\" is invalid."));
    // A refused buffer is replaced in the edit by the stored one, so page and property agree
    // again.
    EXPECT_EQ(buffer->text(), QStringLiteral("0"));
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 0);

    Commit(buffer, QStringLiteral("301"));
    EXPECT_EQ(m_prompter.Count(), 2u) << "1000 - 700 left";
    EXPECT_EQ(buffer->text(), QStringLiteral("0"));
    Commit(buffer, QStringLiteral("300"));
    // 300 is exactly what remains and is accepted, so the count of boxes stays at 2.
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 300);
}

TEST_F(DataLoggingProfileSettingZ3100Test, ALargerSizeTypedDigitByDigitDeletesNothing)
{
    HoldStorage(0, 8, 500);
    Held(QStringLiteral("A"), 512);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    // While 16 is typed the edit holds 1 for a moment, which is smaller than 8. A check on each
    // key would ask to delete the profiles at that point.
    Commit(editor.ExternalSizeEdit(), QStringLiteral("16"));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(m_log->GetExternalMemorySize(), 16);
    EXPECT_EQ(editor.LoggingCapacity(), 16000);
    EXPECT_EQ(m_log->GetProfileCount(), 1);
    // Growing the memory leaves the buffer as it is; a smaller size sets it to 0, as the next test
    // shows.
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 500);
}

TEST_F(DataLoggingProfileSettingZ3100Test, ASmallerSizeWithProfilesAsksBeforeDeletingThemAll)
{
    AddSchedules({100});
    HoldStorage(0, 8, 500);
    Held(QStringLiteral("A"), 512);
    Held(QStringLiteral("B"), 512);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    QLineEdit* size = editor.ExternalSizeEdit();

    // This answer serves the first commit. The second one finds no answer queued, and the
    // prompter's default accepts the deletion.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    Commit(size, QStringLiteral("4"));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, kSmallerMemory);
    // Cancelling puts the stored size back into the edit, otherwise the page would show 4 while
    // the property holds 8.
    EXPECT_EQ(size->text(), QStringLiteral("8"));
    EXPECT_EQ(m_log->GetExternalMemorySize(), 8);
    EXPECT_EQ(m_log->GetProfileCount(), 2);

    // The tick is there to show that the deletion also resets the form. The list is disabled at
    // this moment, which does not prevent ticking it.
    Tick(editor.LoggingSchedules(), 0);
    Commit(size, QStringLiteral("4"));
    EXPECT_EQ(m_prompter.Count(), 2u);
    // The profiles and the buffer need 512 + 512 + 500 = 1524 and would have fitted into 4000.
    // They are deleted because the size shrinks, not because space runs out.
    EXPECT_EQ(m_log->GetProfileCount(), 0);
    EXPECT_EQ(editor.ProfileList()->GetItemCount(), 0);
    EXPECT_EQ(Ticks(editor.LoggingSchedules()), std::vector<bool>{false});
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 0);
    EXPECT_EQ(editor.BufferEdit()->text(), QStringLiteral("0"));
    EXPECT_EQ(editor.LoggingCapacity(), 4000);
    EXPECT_EQ(m_log->GetExternalMemorySize(), 4);

    // Without profiles a smaller size asks nothing and still empties the buffer.
    m_log->SetVOPCProfileSize(100);
    Commit(size, QStringLiteral("2"));
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 0);
    EXPECT_EQ(m_log->GetExternalMemorySize(), 2);
}

TEST_F(DataLoggingProfileSettingZ3100Test, ASizeOutsideOneToThirtyTwoPutsTheStoredOneBack)
{
    HoldStorage(0, 8, 0);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    for (const char* text : {"", "0", "33"}) {
        SCOPED_TRACE(text);
        // The prompter is cleared for each text so that the count of 1 below belongs to that text
        // alone.
        m_prompter.Clear();
        Commit(editor.ExternalSizeEdit(), QString::fromLatin1(text));
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().text, QStringLiteral("External memory \"Value\" is invalid."));
        // The stored 8 returns to the edit after each refusal, so the cases do not influence one
        // another.
        EXPECT_EQ(editor.ExternalSizeEdit()->text(), QStringLiteral("8"));
        EXPECT_EQ(m_log->GetExternalMemorySize(), 8);
    }
}

TEST_F(DataLoggingProfileSettingZ3100Test, InternalMemoryWithProfilesAsksAndExternalKeepsThem)
{
    HoldStorage(0, 1, 200);
    Held(QStringLiteral("A"), 100);
    CDataLoggingProfileSetting_Z3100& editor = Open();

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    m_harness.Click(editor.InternalButton());
    EXPECT_EQ(m_prompter.Last().text, kSmallerMemory);
    // The click had already moved the choice to internal, so cancelling has to switch the button
    // back as well as leave the property alone.
    EXPECT_TRUE(editor.ExternalButton()->isChecked());
    EXPECT_EQ(m_log->GetFSType(), 0);
    EXPECT_EQ(m_log->GetProfileCount(), 1);

    m_harness.Click(editor.InternalButton());
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_log->GetProfileCount(), 0);
    EXPECT_EQ(m_log->GetFSType(), 1);
    // Accepting removes the profiles and the buffer together, and the capacity drops from 1000 to
    // 4.
    EXPECT_EQ(m_log->GetVOPCProfileSize(), 0);
    EXPECT_EQ(editor.LoggingCapacity(), 4);
    EXPECT_FALSE(editor.ExternalSizeEdit()->isEnabled());
    EXPECT_EQ(editor.MaxRecordsEdit()->text(), QStringLiteral("1"));

    // Back to external memory: nothing asked, the profiles stay and show the new storage.
    EXPECT_EQ(Store(QStringLiteral("B"), QStringLiteral("2")), QString());
    m_prompter.Clear();
    m_harness.Click(editor.ExternalButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(m_log->GetFSType(), 0);
    // The storage type is kept in each profile as well as in the property, so a change of storage
    // has to update both.
    EXPECT_EQ(m_log->GetProfile(0)->FSType, 0);
    EXPECT_EQ(editor.ProfileList()->GetItemText(0, 2), QStringLiteral("External"));
    EXPECT_TRUE(editor.ExternalSizeEdit()->isEnabled());
    // The external size of 1 was kept while internal memory was in use, so the capacity returns to
    // 1000.
    EXPECT_EQ(editor.LoggingCapacity(), 1000);
}

TEST_F(DataLoggingProfileSettingZ3100Test, SchedulesAreStoredByIndexAndTickedBack)
{
    AddSchedules({100, 101, 102});
    HoldStorage(0, 1, 0);
    CDataLoggingProfileSetting_Z3100& editor = Open();

    m_harness.Click(editor.ByScheduleButton());
    EXPECT_TRUE(editor.LoggingSchedules()->isEnabled());
    // Choosing logging by schedule without ticking one is refused, so no profile is stored yet.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10")), kSelectSchedules);
    // Row 2 is ticked before row 0 to show that the stored order follows the rows and not the
    // clicks.
    Tick(editor.LoggingSchedules(), 2);
    Tick(editor.LoggingSchedules(), 0);
    PickUpload(3);
    EXPECT_TRUE(editor.UploadSchedules()->isEnabled());
    // The logging schedules are now ticked, so this refusal comes from the upload side, where
    // option 3 needs a schedule too.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10")), kSelectSchedules);
    Tick(editor.UploadSchedules(), 1);
    // 720 is the upper limit of the hours. Store does not touch this edit, so the value stays
    // until the click.
    editor.UploadHoursEdit()->setText(QStringLiteral("720"));
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10")), QString());
    ASSERT_EQ(m_log->GetProfileCount(), 1);
    const CDataLogProfile* profile = m_log->GetProfile(0);
    EXPECT_EQ(profile->LoggingOption, 1);
    // Logging by schedule stores no start at power-on; the change to Always below turns this back
    // to 1.
    EXPECT_EQ(profile->StartInstant, 0);
    EXPECT_EQ(profile->LoggingSchedules, (std::vector<int32_t>{100, 102})) << "in row order";
    EXPECT_EQ(profile->UploadOption, 3);
    // Row 1 carries index 101, and the index is what the profile stores.
    EXPECT_EQ(profile->UploadSchedules, std::vector<int32_t>{101});
    EXPECT_EQ(profile->TimeRange, 720);
    EXPECT_EQ(editor.ProfileList()->GetItemText(0, 5), QStringLiteral("by schedule"));
    EXPECT_EQ(editor.ProfileList()->GetItemText(0, 6), QStringLiteral("Both"));

    // A tick in a list switched off still counts.
    editor.ProfileList()->selectRow(0);
    EXPECT_TRUE(editor.ByScheduleButton()->isChecked());
    m_harness.Click(editor.AlwaysButton());
    EXPECT_FALSE(editor.LoggingSchedules()->isEnabled());
    // Store selects row 0 once more, but it is already selected, so the stored choice is not
    // loaded over the click on Always.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10"), QStringLiteral("1"), 0), QString());
    // The pointer obtained before Apply is read again, which relies on Apply changing the held
    // profile in place and not replacing it.
    EXPECT_EQ(profile->LoggingOption, 0);
    EXPECT_EQ(profile->StartInstant, 1);
    EXPECT_EQ(profile->LoggingSchedules, (std::vector<int32_t>{100, 102}));
    EXPECT_EQ(editor.ProfileList()->GetItemText(0, 5), QStringLiteral("Always"));

    // No selection clears the form; selecting the profile ticks its schedules back, an index no
    // schedule has ticking nothing.
    m_log->GetProfile(0)->UploadSchedules = {999, 102};
    editor.ProfileList()->clearSelection();
    EXPECT_EQ(Ticks(editor.LoggingSchedules()), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(editor.UploadList()->currentIndex(), 0);
    EXPECT_FALSE(editor.UploadSchedules()->isEnabled());
    EXPECT_EQ(editor.UploadHoursEdit()->text(), QStringLiteral("24"));
    // The cleared selection makes this a real change of selection, so the form loads the profile
    // again, including the list written above.
    editor.ProfileList()->selectRow(0);
    EXPECT_EQ(Ticks(editor.LoggingSchedules()), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(Ticks(editor.UploadSchedules()), (std::vector<bool>{false, false, true}));
    // The logging ticks came back although the profile logs always, so turning to schedules again
    // finds the earlier choice.
    EXPECT_TRUE(editor.AlwaysButton()->isChecked());
    EXPECT_EQ(editor.UploadList()->currentIndex(), 3);
    EXPECT_TRUE(editor.UploadSchedules()->isEnabled());
    EXPECT_EQ(editor.UploadHoursEdit()->text(), QStringLiteral("720"));
}

TEST_F(DataLoggingProfileSettingZ3100Test, UploadHoursLieInOneToSevenHundredTwenty)
{
    HoldStorage(0, 1, 0);
    CDataLoggingProfileSetting_Z3100& editor = Open();
    const QString invalid = QStringLiteral("Upload files in the past                hr(s) (1 to 720; default 24) \"Value\" is invalid.");
    // These are the values just outside the range on either side; 720 itself is accepted in the
    // test above.
    for (const char* hours : {"0", "721"}) {
        SCOPED_TRACE(hours);
        editor.UploadHoursEdit()->setText(QString::fromLatin1(hours));
        EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10")), invalid);
    }
    editor.UploadHoursEdit()->setText(QStringLiteral("1"));
    // The same name is accepted after two refusals, which shows that neither of them stored a
    // profile.
    EXPECT_EQ(Store(QStringLiteral("A"), QStringLiteral("10")), QString());
    EXPECT_EQ(m_log->GetProfile(0)->TimeRange, 1);
}

} // namespace
