// The container of the Deployment tab: the operations it offers and their order, the rebuild of
// the shown page on every switch, "Restore" and device-list change, the folder row of the file
// operations, the overwrite box, the date and time row and the model filter.

#include "DeploymentTestSupport.h"

#include "MassDeployPage.h"
#include "MassDeployRestartPage.h"

#include "DeviceMgr.h"
#include "InCellListCtrl.h"
#include "MyComboBox.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "RecordingLog.h"
#include "StandardPaths.h"
#include "StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <cstdlib>
#include <ctime>

namespace {

// A page that records the container's date and time calls.
class CTimedPage final : public CMassDeployBasePage {
public:
    // The ids 8 and 9 in this table are the ones the user name and password overrides below answer
    // to, so they have to be changed together.
    explicit CTimedPage(ILogSink* log) : CMassDeployBasePage(log)
    {
        static const MassDeployColumn columns[] = {{7, IDS_LOCK, 40}, {8, IDS_USERNAME, 80}, {9, IDS_PASSWORD, 80}};
        InitColumns(columns, 3);
    }
    // Does nothing, because the tests here look at the container around the page and do not submit
    // a run.
    int Run() override { return 0; }
    void AddDeviceRow(CDevice* device, const QString& index) override { AddStandardRow(device, index); }
    bool IsUserNameColumn(int column) const override { return column == 8; }
    bool IsPasswordColumn(int column) const override { return column == 9; }
    void SetSyncWithPC(bool sync) override { syncCalls.push_back(sync); }
    // Both lists grow by one in the same call, so the same index in each refers to the same
    // moment, once in UTC and once in local time.
    void SetDeployTime(const DeviceDateTime& utc, const DeviceDateTime& local) override
    {
        utcTimes.push_back(utc);
        localTimes.push_back(local);
    }
    // Enables "Restore" from the page's side, as the container shows the button disabled at first.
    // The page has to be added to the container before this is called.
    void EnableRestoreNow() { GetContainer()->EnableRestore(true); }

    std::vector<bool> syncCalls;
    std::vector<DeviceDateTime> utcTimes;
    std::vector<DeviceDateTime> localTimes;
};

class MassDeployPageTest : public DeploymentTest {
protected:
    // Qt reports a child of a hidden window as not visible, so the container is shown before a
    // test asks which controls can be seen.
    MassDeployPageTest()
    {
        m_container.resize(1000, 700);
        m_container.show();
    }
    // Asks the container anew at each call, so the result follows a switch of the operation.
    CMassDeployBasePage* Shown() { return m_container.GetCurrentOperationPage(); }
    QStringList Offered()
    {
        QStringList texts;
        for (int i = 0; i < m_container.OperationList()->count(); ++i)
            texts.append(m_container.OperationList()->itemText(i));
        return texts;
    }
    // Hands a recording page to the container under the given operation. The returned pointer is
    // for reading the recorded calls, and the tests do not delete it.
    CTimedPage* AddTimedPage(int id)
    {
        auto* page = new CTimedPage(&m_log);
        m_container.AddOperationPage(id, page);
        return page;
    }

    // Declared before the container and so destroyed after it, because pages in the container hold
    // a pointer to this log.
    CRecordingLog m_log;
    CMassDeployPage m_container;
};

TEST_F(MassDeployPageTest, TheListOffersTheBuiltOperationsInItsOrderAndNeverTheAccountPage)
{
    // The list's order; it offers the operations whose pages the container holds.
    const int order[] = {CMassDeployPage::IDS_LOCATE,          CMassDeployPage::IDS_UPDATE_CONFIG,
                         CMassDeployPage::IDS_GET_CONFIG,      CMassDeployPage::IDS_UPDATE_FIRMWARE,
                         CMassDeployPage::IDS_DATE_TIME,       CMassDeployPage::IDS_SYSTEM_LOG,
                         CMassDeployPage::IDS_RESTART,         CMassDeployPage::IDS_FACTORY_DEFAULT,
                         CMassDeployPage::IDS_CHANGE_IP,       CMassDeployPage::IDS_CHANGE_NAME,
                         CMassDeployPage::IDS_CERTIFICATE};
    // Works out the expected list from the pages held at the moment of the call. It is therefore
    // right both before and after the test adds pages of its own.
    auto expected = [&] {
        QStringList names;
        for (int id : order)
            if (m_container.OperationPage(id))
                names.append(LoadStr(id));
        return names;
    };
    // Two operations are checked by name, because the comparison that follows would also hold if
    // both lists were empty.
    EXPECT_TRUE(Offered().contains("Restart Device"));
    EXPECT_TRUE(Offered().contains("Load Factory Default"));
    EXPECT_EQ(Offered(), expected());
    EXPECT_EQ(m_container.CurrentOperation(), m_container.OperationList()->itemData(0).toInt());
    // The pages are added out of order on purpose: the certificate page comes first here but has
    // to appear last in the list, and the locate page has to move to the top.
    for (int id : {CMassDeployPage::IDS_CERTIFICATE, CMassDeployPage::IDS_ACCOUNT, CMassDeployPage::IDS_LOCATE,
                   CMassDeployPage::IDS_GET_CONFIG})
        AddTimedPage(id);
    EXPECT_EQ(Offered(), expected());
    EXPECT_EQ(Offered().first(), "Locate Device");
    EXPECT_FALSE(Offered().contains(LoadStr(CMassDeployPage::IDS_ACCOUNT)));
    // The account page is held by the container although the list does not offer it.
    EXPECT_NE(m_container.OperationPage(CMassDeployPage::IDS_ACCOUNT), nullptr);
    EXPECT_FALSE(m_container.ApplyToAllButton()->isEnabled());
    EXPECT_FALSE(m_container.SubmitButton()->isEnabled());
    EXPECT_TRUE(m_container.OverwriteBox()->isChecked());
}

TEST_F(MassDeployPageTest, SwitchingRestoreAndDeviceListChangesRebuildTheShownPage)
{
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    AddDevice({"Pump", "192.168.1.11", 0x7001, 2});
    CTimedPage* changeIp = AddTimedPage(CMassDeployPage::IDS_CHANGE_IP);
    m_container.RefreshOperationPage();
    ASSERT_EQ(Shown()->DeviceList()->GetItemCount(), 2);

    // Each rebuild is preceded by a tick that enables the submit button, since without one the
    // checks for a cleared state would prove nothing. A failed assertion in here leaves the lambda
    // and not the whole test.
    auto tickFirst = [this] {
        Shown()->DeviceList()->SetCheck(0, true);
        ASSERT_TRUE(m_container.SubmitButton()->isEnabled());
    };
    // A rebuild shows in the lost tick, and with no row ticked the submit button has to be
    // disabled again.
    auto expectRebuilt = [this](int rows) {
        EXPECT_EQ(Shown()->DeviceList()->GetItemCount(), rows);
        EXPECT_FALSE(Shown()->HasCheckedRow());
        EXPECT_FALSE(m_container.SubmitButton()->isEnabled());
        EXPECT_TRUE(Shown()->isVisible());
    };
    tickFirst();
    m_container.ChooseOperation(CMassDeployPage::IDS_FACTORY_DEFAULT);
    expectRebuilt(2);
    EXPECT_FALSE(m_container.OperationPage(CMassDeployPage::IDS_RESTART)->isVisible());
    // The factory default page offers no "Restore", whereas the address page below shows the
    // button.
    EXPECT_FALSE(m_container.RestoreButton()->isVisible());

    m_container.ChooseOperation(CMassDeployPage::IDS_CHANGE_IP);
    EXPECT_EQ(Shown(), changeIp);
    EXPECT_TRUE(m_container.RestoreButton()->isVisible());
    EXPECT_FALSE(m_container.RestoreButton()->isEnabled());
    // A click on a disabled Qt button has no effect, so the button has to be enabled before it is
    // clicked.
    changeIp->EnableRestoreNow();
    tickFirst();
    m_container.RestoreButton()->click();
    expectRebuilt(2);

    tickFirst();
    // Adding a device is followed by an explicit refresh, which drops the tick and takes the rows
    // from two to three.
    AddDevice({"Valve", "192.168.1.12", 0x7001, 3});
    m_container.RefreshOperationPage();
    expectRebuilt(3);
}

// The three file operations differ in the label but share one stored setting, General/DefaultPath.
// The folder has to agree in the field, the page and the profile.
TEST_F(MassDeployPageTest, TheFolderRowServesTheFileOperationsOnly)
{
    const struct {
        int id;
        const char* label;
    } rows[] = {{CMassDeployPage::IDS_GET_CONFIG, "Configuration File Folder:"},
                {CMassDeployPage::IDS_CERTIFICATE, "Certificate File Folder:"},
                {CMassDeployPage::IDS_SYSTEM_LOG, "System Log Folder:"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CTimedPage* page = AddTimedPage(row.id);
        // Emptied in each pass, because the pass before it leaves "/data/out" in the shared
        // setting and the fallback would not be reached.
        IniWriteString(QStringLiteral("General"), QStringLiteral("DefaultPath"), QString(), GetProfileIniPath());
        m_container.ChooseOperation(row.id);
        EXPECT_TRUE(m_container.FolderLabel()->isVisible());
        EXPECT_TRUE(m_container.FolderButton()->isVisible());
        EXPECT_EQ(m_container.FolderLabel()->text(), row.label);
        // An empty setting falls back to My Documents and is written back.
        EXPECT_EQ(m_container.FolderField()->text(), GetMyDocumentsPath());
        EXPECT_EQ(page->GetFolder(), GetMyDocumentsPath());
        EXPECT_EQ(IniReadString(QStringLiteral("General"), QStringLiteral("DefaultPath"), QString(), GetProfileIniPath()),
                  GetMyDocumentsPath());

        m_files.answers = QStringList({QString()}); // cancelled
        m_container.FolderButton()->click();
        // A cancelled chooser keeps the folder that was there before and does not empty the field.
        EXPECT_EQ(m_container.FolderField()->text(), GetMyDocumentsPath());
        m_files.answers = QStringList({QStringLiteral("/data/out")});
        m_container.FolderButton()->click();
        EXPECT_EQ(m_container.FolderField()->text(), "/data/out");
        EXPECT_EQ(page->GetFolder(), "/data/out");
        EXPECT_EQ(IniReadString(QStringLiteral("General"), QStringLiteral("DefaultPath"), QString(), GetProfileIniPath()),
                  "/data/out");
        // Shown again, the stored folder is read.
        m_container.ChooseOperation(CMassDeployPage::IDS_RESTART);
        // The restart operation has no use for a folder, so its field is hidden until the file
        // operation is chosen again.
        EXPECT_FALSE(m_container.FolderField()->isVisible());
        m_container.ChooseOperation(row.id);
        EXPECT_EQ(m_container.FolderField()->text(), "/data/out");
    }
}

TEST_F(MassDeployPageTest, TheOverwriteBoxServesTheConfigurationUpdateOnly)
{
    CTimedPage* update = AddTimedPage(CMassDeployPage::IDS_UPDATE_CONFIG);
    m_container.ChooseOperation(CMassDeployPage::IDS_RESTART);
    EXPECT_FALSE(m_container.OverwriteBox()->isVisible());
    m_container.ChooseOperation(CMassDeployPage::IDS_UPDATE_CONFIG);
    EXPECT_TRUE(m_container.OverwriteBox()->isVisible());
    // The box starts ticked, and the page knows its state from the moment it is shown. The click
    // further down reaches the page at once.
    EXPECT_EQ(update->GetOverwriteNetwork(), 1);
    m_container.OverwriteBox()->click();
    EXPECT_EQ(update->GetOverwriteNetwork(), 0);
    m_container.ChooseOperation(CMassDeployPage::IDS_RESTART);
    EXPECT_FALSE(m_container.OverwriteBox()->isVisible());
    m_container.ChooseOperation(CMassDeployPage::IDS_UPDATE_CONFIG);
    EXPECT_FALSE(m_container.OverwriteBox()->isChecked()); // the box keeps its state
}

// Local time two hours ahead of UTC while the test runs.
class CFixedZone {
public:
    // In a POSIX zone string the offset is what has to be added to local time to get UTC, so
    // "XST-2" lies two hours ahead. tzset() makes the C library take up the changed variable.
    CFixedZone()
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        setenv("TZ", "XST-2", 1);
        tzset();
    }
    // Puts the former zone back, so tests that run later in the same process do not inherit this
    // one. An empty m_old stands for a variable that was not set, which is then removed again.
    ~CFixedZone()
    {
        if (m_old.empty())
            unsetenv("TZ");
        else
            setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

TEST_F(MassDeployPageTest, TheDateAndTimeRowTellsThePageAndShowsUtc)
{
    // Set up before the page and the controls are used, so the conversions below run in this zone,
    // and undone when the test ends.
    CFixedZone zone;
    CTimedPage* page = AddTimedPage(CMassDeployPage::IDS_DATE_TIME);
    m_container.ChooseOperation(CMassDeployPage::IDS_DATE_TIME);
    EXPECT_TRUE(m_container.SyncWithPcButton()->isVisible());
    EXPECT_TRUE(m_container.SyncWithPcButton()->isChecked());
    EXPECT_FALSE(m_container.DatePicker()->isEnabled());
    EXPECT_FALSE(m_container.RestoreButton()->isVisible());
    EXPECT_FALSE(m_container.FolderField()->isVisible());
    EXPECT_EQ(m_container.UtcLabel()->text(), "(UTC:)");

    // The fixture's clock stands at 2026-01-01 00:00:00 UTC.
    m_container.ManualButton()->click();
    // Leaving the synchronisation sends one false to the page, along with the time that the
    // pickers show.
    EXPECT_EQ(page->syncCalls, std::vector<bool>({false}));
    EXPECT_TRUE(m_container.DatePicker()->isEnabled());
    EXPECT_EQ(m_container.TimePicker()->displayFormat(), "HH:mm:ss");
    // Midnight UTC plus two hours is 02:00 local time, so the picker shows local time and the
    // label shows UTC.
    EXPECT_EQ(m_container.TimePicker()->time(), QTime(2, 0, 0));
    EXPECT_EQ(m_container.UtcLabel()->text(), "(UTC: 01/01/2026 00:00:00)");
    ASSERT_EQ(page->utcTimes.size(), 1u);
    EXPECT_EQ(page->utcTimes[0].hour, 0);
    EXPECT_EQ(page->localTimes[0].hour, 2);
    EXPECT_EQ(page->utcTimes[0].year, 2026);

    // 01:30:15 local time minus two hours is 23:30:15 on the day before, which also takes the
    // month and the year back to 12/31/2025.
    m_container.TimePicker()->setTime(QTime(1, 30, 15));
    EXPECT_EQ(m_container.UtcLabel()->text(), "(UTC: 12/31/2025 23:30:15)");
    // One change of the picker makes one more call to the page, the second after the one from the
    // manual button.
    ASSERT_EQ(page->utcTimes.size(), 2u);
    EXPECT_EQ(page->utcTimes[1].day, 31);
    EXPECT_EQ(page->localTimes[1].minute, 30);

    m_container.SyncWithPcButton()->click();
    // Going back to the synchronisation sends a true, locks the pickers and empties the label.
    EXPECT_EQ(page->syncCalls, std::vector<bool>({false, true}));
    EXPECT_FALSE(m_container.TimePicker()->isEnabled());
    EXPECT_EQ(m_container.UtcLabel()->text(), "(UTC:)");
    m_container.ChooseOperation(CMassDeployPage::IDS_RESTART);
    EXPECT_FALSE(m_container.SyncWithPcButton()->isVisible());
}

TEST_F(MassDeployPageTest, TheModelFilterOffersTheModelsOfTheFoundDevices)
{
    AddDevice({"Boiler", "192.168.1.10", 0x7A01, 1});
    AddDevice({"Valve", "192.168.1.12", 0x3100, 3});
    m_container.RefreshOperationPage();
    CMyComboBox* filter = m_container.ModelFilter();
    QStringList entries;
    for (int i = 0; i < filter->count(); ++i)
        entries.append(filter->itemText(i));
    // One entry for "All" and one for each of the two models found. The order of the models is
    // left open, so they are looked up by text.
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], "All");
    EXPECT_TRUE(entries.contains("N-Main"));
    EXPECT_TRUE(entries.contains("K-Main"));
    EXPECT_FALSE(entries.contains("Q-Main"));

    const int nMain = filter->findText(QStringLiteral("N-Main"));
    // In Qt a change of the index from code does not emit activated(), which stands for a choice
    // by the user, so the test emits it itself.
    filter->setCurrentIndex(nMain);
    emit filter->activated(nMain);
    ASSERT_EQ(Shown()->DeviceList()->GetItemCount(), 1);
    EXPECT_EQ(Shown()->DeviceList()->GetItemText(0, CMassDeployBasePage::kColDeviceName), "Boiler");
    // Index 0 is "All", which has to bring back the row that the filter hid.
    filter->setCurrentIndex(0);
    emit filter->activated(0);
    EXPECT_EQ(Shown()->DeviceList()->GetItemCount(), 2);
}

} // namespace
