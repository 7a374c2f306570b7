// The Deployment tab of the real settings form, with the program's start-up registrations (the
// shell fixture makes them as the program does): the operation container stands in place of the
// placeholder, its shown page follows every change of the device list, and "Submit" runs it.

#include "MassDeployRunSupport.h"

#include "MassDeployChangeIPPage.h"
#include "MassDeployChangeServerNamePage.h"
#include "MassDeployExportCAPage.h"
#include "MassDeployExportPage.h"
#include "MassDeployFwrUpdatePage.h"
#include "MassDeployImportPage.h"
#include "MassDeployLocatePage.h"
#include "MassDeployModifyAccountPage.h"
#include "MassDeployPage.h"
#include "MassDeployReset2DefaultPage.h"
#include "MassDeployRestartPage.h"
#include "MassDeployTimeSyncPage.h"

#include "FwImageBuilder.h"

#include "DeviceCommands.h"
#include "DeviceForm.h"
#include "LogForm.h"
#include "ToolLocateDlg.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "ProgramSettings.h"
#include "InCellListCtrl.h"

#include <QCheckBox>
#include <QDir>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Runs against a whole main frame, so the tab is reached by selecting tree items and the rows come
// from the shared device manager, as in the program.
class DeploymentTabTest : public MassDeployRunTest {
protected:
    // The prompter is cleared last, so nothing it gathered while the panels were built counts in a
    // test.
    DeploymentTabTest()
    {
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_frame.show();
        m_prompter.Clear();
    }

    // The tab follows the device panel's selection: showing tree 0 and making its root current is
    // what brings up the deployment page. Calling it again after another tab was shown brings the
    // page back.
    void OpenDeploymentTab()
    {
        Panel()->ShowTree(0);
        Panel()->DeviceTree()->setCurrentItem(Panel()->DeviceRoot());
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    // Null while the window in the form is something other than the operation container, such as
    // the placeholder, because the cast then fails.
    CMassDeployPage* Container() { return qobject_cast<CMassDeployPage*>(Form()->DeployPage()->Window()); }
    // Asked for afresh on each call, since choosing another operation changes the current page. A
    // pointer kept from before the choice would still mean the earlier page.
    CMassDeployBasePage* Page() { return Container() ? Container()->GetCurrentOperationPage() : nullptr; }
    QStringList Names()
    {
        QStringList names;
        for (int row = 0; row < Page()->DeviceList()->GetItemCount(); ++row)
            names.append(Page()->DeviceList()->GetItemText(row, CMassDeployBasePage::kColDeviceName));
        return names;
    }

    // The log pane's texts, oldest first.
    QStringList LogTexts()
    {
        QStringList texts;
        CGListCtrl* list = m_frame.GetLogForm()->List();
        for (int row = 0; row < list->GetItemCount(); ++row)
            texts.append(list->GetItemText(row, 2));
        return texts;
    }

    // Built after the base fixture and destroyed before it, so what the base sets up is there for
    // the frame's whole life.
    CMainFrame m_frame;
};

TEST_F(DeploymentTabTest, TheDeviceLibraryShowsTheDeviceListUnderItsDeploymentTab)
{
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    // A device behind a gateway: the list is expected to put the gateway's name before its own,
    // giving "GW-North - Pump".
    AddDevice({"Pump", "172.16.0.9", 0x7a01, 2, 0, "GW-North", "10.0.0.1", 9401});
    OpenDeploymentTab();
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kDeploymentTab);
    ASSERT_NE(Container(), nullptr); // not the placeholder
    ASSERT_NE(Page(), nullptr);
    EXPECT_TRUE(Container()->isVisible());
    EXPECT_TRUE(Page()->isVisible());
    EXPECT_TRUE(Form()->SettingTree()->isHidden());
    EXPECT_EQ(Names(), QStringList({"Boiler", "GW-North - Pump"}));
    EXPECT_EQ(DeployPageHost()->GetMassDeployPage(), Form()->GetMassDeployPage());
}

TEST_F(DeploymentTabTest, EveryChangeOfTheDeviceListRebuildsTheRowsAtOnce)
{
    OpenDeploymentTab();
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);

    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    AddDevice({"Pump", "192.168.1.11", 0x7001, 2});
    AddDevice({"Valve", "192.168.1.12", 0x3100, 3});
    // AddDevice goes straight to the manager, so the refresh is asked for here. The removals below
    // ask for none and must update the rows by themselves.
    devices->RefreshDeployPage();
    EXPECT_EQ(Names(), QStringList({"Boiler", "Pump", "Valve"}));

    // Boiler is ticked and Pump removed: Boiler's row stays but its tick is gone, because the rows
    // are rebuilt rather than edited in place.
    Page()->DeviceList()->SetCheck(0, true);
    EXPECT_EQ(devices->Remove(devices->GetAt(1)), 0);
    EXPECT_EQ(Names(), QStringList({"Boiler", "Valve"}));
    EXPECT_FALSE(Page()->HasCheckedRow());
    // Valve was added third and now stands in the second row with number 1, so numbers follow the
    // current list and count from zero.
    EXPECT_EQ(Page()->DeviceList()->GetItemText(1, CMassDeployBasePage::kColNumber), "1");

    EXPECT_EQ(devices->RemoveAll(), 0);
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
}

TEST_F(DeploymentTabTest, AChangeWhileAnotherTabIsShownFillsTheRowsWhenTheTabReturns)
{
    // A configuration item is needed only to have something to select in tree 1, which switches
    // the form to its settings tab.
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    Panel()->ShowTree(1);
    Panel()->ConfigTree()->setCurrentItem(configItem);
    ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSettingsTab);
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->isVisible());

    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    CDeviceMgr::GetInstance()->RefreshDeployPage();
    // While the tab is hidden the refresh leaves the rows alone; Boiler appears only once the tab
    // is opened again.
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
    EXPECT_FALSE(Page()->isVisible());

    OpenDeploymentTab();
    EXPECT_EQ(Names(), QStringList({"Boiler"}));
}

TEST_F(DeploymentTabTest, AProjectThatCannotBeReadLeavesNoRowOfTheDevicesItDropped)
{
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    AddDevice({"Pump", "192.168.1.11", 0x7001, 2});
    OpenDeploymentTab();
    // Two rows before the load make the later zero mean something: they must be dropped, not
    // merely never filled.
    ASSERT_EQ(Page()->DeviceList()->GetItemCount(), 2);

    // The devices go with the project; the broken file brings none back.
    m_folders.WriteFile(QStringLiteral("broken.prj"), QByteArray("no archive"));
    SetProjectPath(m_folders.Path(QStringLiteral("broken.prj")));
    Panel()->LoadDatabase();
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
    // Opening the tab fills the rows from the manager, so this second look also catches a dropped
    // device that would return with the refill.
    OpenDeploymentTab();
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
}

TEST_F(DeploymentTabTest, EachOfferedOperationOpensItsPageAndSubmitRunsARestart)
{
    FakeUnit unit("127.0.47.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    AddLoggedIn({"Boiler", "127.0.47.2", 0x7001, 1});
    OpenDeploymentTab();
    ASSERT_NE(Container(), nullptr);
    QComboBox* operations = Container()->OperationList();
    // Every page built so far, in the list's order.
    QStringList offered;
    for (int index = 0; index < operations->count(); ++index)
        offered.append(operations->itemText(index));
    const QStringList order = {"Locate Device", "Update Configuration to Device", "Get Configuration from Device",
                               "Update Firmware", "Set Device Date & Time", "Retrieve System Log", "Restart Device",
                               "Load Factory Default", "Change IP Address", "Change Device Name",
                               "Get Certificate from Device"};
    // Only the names that are offered are taken over from the full order. A missing operation is
    // therefore accepted here, while an unknown name or a wrong order makes the two lists differ.
    QStringList expected;
    for (const QString& name : order)
        if (offered.contains(name))
            expected.append(name);
    EXPECT_EQ(offered, expected);
    EXPECT_TRUE(offered.contains("Restart Device"));
    EXPECT_TRUE(offered.contains("Load Factory Default"));
    for (int index = operations->count() - 1; index >= 0; --index) {
        operations->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so the signal is sent by hand to switch the page.
        emit operations->activated(index);
        CMassDeployBasePage* page = Page();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        // The certificate page lists edge controllers only.
        EXPECT_EQ(page->DeviceList()->GetItemCount(), qobject_cast<CMassDeployExportCAPage*>(page) ? 0 : 1);
    }
    const int restart = operations->findData(int(CMassDeployPage::IDS_RESTART));
    operations->setCurrentIndex(restart);
    emit operations->activated(restart);
    // qobject_cast also accepts subclasses, so the second cast makes sure that the page is the
    // restart page itself and not the factory-default one.
    EXPECT_TRUE(qobject_cast<CMassDeployRestartPage*>(Page()) && !qobject_cast<CMassDeployReset2DefaultPage*>(Page()));
    Page()->DeviceList()->SetCheck(0, true);
    ASSERT_TRUE(Container()->SubmitButton()->isEnabled());
    Container()->SubmitButton()->click();
    // The result is read straight after the click, so the whole run has to finish inside it. The
    // unit must then have received command 30002 exactly once.
    EXPECT_EQ(Page()->DeviceList()->GetItemText(0, CMassDeployRestartPage::kColResult), "Success");
    EXPECT_EQ(CountOf(unit.device, 30002), 1u);
}

TEST_F(DeploymentTabTest, BothUpdatePagesOpenFromTheOperationListWithTheirCellChoosersAndSubmitRunsThem)
{
    FakeUnit unit("127.0.86.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    unit.model.ScriptStates({'2'});
    AddLoggedIn({"Boiler", "127.0.86.2", 0x7001, 1});
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    // The name Plant set here is what the configuration cell shows once the configuration is
    // linked.
    dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo))
        ->SetServerName(QStringLiteral("Plant"));
    OpenDeploymentTab();
    ASSERT_NE(Container(), nullptr);
    QComboBox* operations = Container()->OperationList();
    const int importIndex = operations->findData(int(CMassDeployPage::IDS_UPDATE_CONFIG));
    const int firmwareIndex = operations->findData(int(CMassDeployPage::IDS_UPDATE_FIRMWARE));
    ASSERT_GE(importIndex, 0);
    ASSERT_GE(firmwareIndex, 0);
    EXPECT_EQ(operations->itemText(importIndex), "Update Configuration to Device");
    EXPECT_EQ(operations->itemText(firmwareIndex), "Update Firmware");
    EXPECT_LT(importIndex, firmwareIndex);

    // The configuration update: the drop-down from its cell links the project's configuration.
    operations->setCurrentIndex(importIndex);
    emit operations->activated(importIndex);
    auto* import = qobject_cast<CMassDeployImportPage*>(Page());
    ASSERT_NE(import, nullptr);
    EXPECT_TRUE(import->isVisible());
    EXPECT_TRUE(Container()->OverwriteBox()->isVisible());
    emit import->DeviceList()->CellClicked(0, CMassDeployImportPage::kColConfig);
    ASSERT_TRUE(import->CellCombo()->isVisible());
    ASSERT_EQ(import->CellCombo()->count(), 1);
    import->CellCombo()->setCurrentIndex(0);
    import->DeviceList()->EndCellEdit();
    // Ending the cell edit stores the choice in the device itself, not just in the cell's text.
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetAt(0)->GetConfig(), config);
    EXPECT_EQ(import->DeviceList()->GetItemText(0, CMassDeployImportPage::kColConfig), "Plant");
    import->DeviceList()->SetCheck(0, true);
    ASSERT_TRUE(Container()->SubmitButton()->isEnabled());
    Container()->SubmitButton()->click();
    EXPECT_EQ(import->DeviceList()->GetItemText(0, CMassDeployImportPage::kColResult), "Success") << LogTexts().join('|').toStdString();
    EXPECT_TRUE(unit.model.Completed(5));

    // The firmware update: the file chooser from its cell takes an image for the device.
    operations->setCurrentIndex(firmwareIndex);
    emit operations->activated(firmwareIndex);
    auto* firmware = qobject_cast<CMassDeployFwrUpdatePage*>(Page());
    ASSERT_NE(firmware, nullptr);
    EXPECT_FALSE(Container()->OverwriteBox()->isVisible());
    CFwImageBuilder builder;
    builder.models = {0x80007001u};
    CFwImageBuilder::Section section;
    section.data.assign(64, 0x11);
    section.version = 3;
    builder.sections.push_back(section);
    const std::vector<uint8_t> bytes = builder.Build();
    // The answer has to be queued before the cell is clicked, because the click opens the file
    // chooser, which takes its path from here.
    m_files.answers = QStringList({m_folders.WriteFile(
        QStringLiteral("unit.hfm"), QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())))});
    emit firmware->DeviceList()->CellClicked(0, CMassDeployFwrUpdatePage::kColFile);
    EXPECT_FALSE(firmware->DeviceList()->GetItemText(0, CMassDeployFwrUpdatePage::kColFile).isEmpty());
    firmware->DeviceList()->SetCheck(0, true);
    Container()->SubmitButton()->click();
    EXPECT_EQ(firmware->DeviceList()->GetItemText(0, CMassDeployFwrUpdatePage::kColResult), "Success");
    EXPECT_TRUE(unit.model.Completed(0));
}

TEST_F(DeploymentTabTest, TheRetrievalAndClockPagesOpenWithTheirRowsAndSubmitFetchesAConfiguration)
{
    FakeUnit unit("127.0.103.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    // The same 2000 bytes are looked for in the saved file at the end of the test.
    unit.model.PutFile(1, fakedev::Bytes(2000, 0x42));
    AddLoggedIn({"Boiler", "127.0.103.2", 0x7001, 1});
    // The second device makes the row counts differ: the certificate page lists this edge
    // controller alone, the other three pages list both devices. It is never ticked, so no fake
    // unit stands behind it.
    AddLoggedIn({"Edge", "127.0.103.3", 0x8810, 2});
    const QString out = m_folders.Path(QStringLiteral("out"));
    QDir().mkpath(out);
    m_files.answers = QStringList({out});
    OpenDeploymentTab();
    ASSERT_NE(Container(), nullptr);
    // The expected view for each operation: whether the folder button and the manual clock button
    // show, and how many devices are listed.
    const struct {
        int id;
        bool folder;
        bool clock;
        int rows;
    } operations[] = {
        {CMassDeployPage::IDS_GET_CONFIG, true, false, 2},
        {CMassDeployPage::IDS_CERTIFICATE, true, false, 1},
        {CMassDeployPage::IDS_SYSTEM_LOG, true, false, 2},
        {CMassDeployPage::IDS_DATE_TIME, false, true, 2},
    };
    for (const auto& o : operations) {
        // Adds the operation's id to any failure in this round, as the checks below are the same
        // for all four.
        SCOPED_TRACE(o.id);
        const int index = Container()->OperationList()->findData(o.id);
        ASSERT_GE(index, 0);
        Container()->OperationList()->setCurrentIndex(index);
        emit Container()->OperationList()->activated(index);
        EXPECT_EQ(Page()->DeviceList()->GetItemCount(), o.rows);
        EXPECT_EQ(Container()->FolderButton()->isVisible(), o.folder);
        EXPECT_EQ(Container()->ManualButton()->isVisible(), o.clock);
    }
    // The clock operation comes last in the table, so its page is still the current one after the
    // loop.
    EXPECT_NE(qobject_cast<CMassDeployTimeSyncPage*>(Page()), nullptr);
    Container()->ChooseOperation(CMassDeployPage::IDS_GET_CONFIG);
    auto* page = qobject_cast<CMassDeployExportPage*>(Page());
    ASSERT_NE(page, nullptr);
    Container()->FolderButton()->click();
    EXPECT_EQ(page->GetFolder(), out);
    page->DeviceList()->SetCheck(0, true);
    Container()->SubmitButton()->click();
    EXPECT_EQ(page->DeviceList()->GetItemText(0, CMassDeployExportPage::kColResult), "Success");
    // The name is made of model, address and MAC: N-Main from the fixture's model entry, and a MAC
    // ending in 01 because Boiler was added with 1 as its last byte.
    EXPECT_EQ(CTestFolders::ReadFile(out + "/N-Main_127.0.103.2_00-D0-C9-AB-0C-01.cfg"), QByteArray(2000, 0x42));
}

// Opens each locate dialog it is given, lets its signal start and closes it.
class CClosingLocateRunner final : public IDeviceToolRunner {
public:
    // Installs itself as the runner for as long as it lives. The destructor sets null instead of
    // the runner that was there before, so an earlier runner does not come back after this one.
    CClosingLocateRunner() { SetDeviceToolRunner(this); }
    ~CClosingLocateRunner() override { SetDeviceToolRunner(nullptr); }
    // Never enters a modal loop, which would block the test. InitDialog is called by hand and
    // reject closes the dialog, so a locate dialog returns Rejected; for another dialog only the
    // class name is noted and its result passed on.
    int Run(QDialog& dialog) override
    {
        classes.append(QString::fromLatin1(dialog.metaObject()->className()));
        if (auto* locate = qobject_cast<CToolLocateDlg*>(&dialog)) {
            locate->InitDialog();
            locate->reject();
        }
        return dialog.result();
    }
    QStringList classes;
};

TEST_F(DeploymentTabTest, TheAddressNameAndLocatePagesOpenFromTheOperationListAndSubmitRunsThem)
{
    FakeUnit unit("127.0.101.2", kTestMask);
    START_DEVICE_FAKE_OR_SKIP(unit, 1);
    CDevice* device = AddLoggedIn({"Boiler", "127.0.101.2", 0x7001, 1});
    AddLoggedIn({"Edge", "127.0.101.3", 0x8810, 3});
    // Only Boiler gets an item in the device panel, so child 0 of the root is Boiler in all the
    // label checks below.
    Panel()->AddDeviceItemFromDevice(device);
    OpenDeploymentTab();
    ASSERT_NE(Container(), nullptr);
    QComboBox* operations = Container()->OperationList();
    auto choose = [&](int id) {
        const int index = operations->findData(id);
        EXPECT_GE(index, 0) << id;
        operations->setCurrentIndex(index);
        emit operations->activated(index);
    };
    EXPECT_EQ(operations->itemText(0), "Locate Device");
    EXPECT_GE(operations->findText(QStringLiteral("Change IP Address")), 0);
    EXPECT_GE(operations->findText(QStringLiteral("Change Device Name")), 0);
    // The account page is made but never offered.
    EXPECT_EQ(operations->findData(int(CMassDeployPage::IDS_ACCOUNT)), -1);
    EXPECT_NE(qobject_cast<CMassDeployModifyAccountPage*>(Container()->OperationPage(CMassDeployPage::IDS_ACCOUNT)), nullptr);

    // Locate: the edge controller is not listed; "Submit" opens the dialog for the ticked row.
    choose(CMassDeployPage::IDS_LOCATE);
    auto* locate = qobject_cast<CMassDeployLocatePage*>(Page());
    ASSERT_NE(locate, nullptr);
    EXPECT_TRUE(locate->isVisible());
    EXPECT_EQ(Names(), QStringList({"Boiler"}));
    EXPECT_FALSE(Container()->RestoreButton()->isVisible());
    locate->DeviceList()->SetCheck(0, true);
    ASSERT_TRUE(Container()->SubmitButton()->isEnabled());
    // Has to be in place before the submit, which hands it the locate dialog.
    CClosingLocateRunner runner;
    Container()->SubmitButton()->click();
    EXPECT_EQ(runner.classes, QStringList({"CToolLocateDlg"}));
    // The one dialog, initialised and then rejected, leaves two 30600 commands on the unit.
    EXPECT_EQ(CountOf(unit.device, 30600), 2u);
    EXPECT_EQ(LogTexts().last(), CMassDeployLocatePage::kFinalLine);

    // The name page lists every device, with "Restore"; a new name relabels the device panel.
    choose(CMassDeployPage::IDS_CHANGE_NAME);
    auto* name = qobject_cast<CMassDeployChangeServerNamePage*>(Page());
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(Names(), QStringList({"Boiler", "Edge"}));
    EXPECT_TRUE(Container()->RestoreButton()->isVisible());
    emit name->DeviceList()->CellClicked(0, CMassDeployChangeServerNamePage::kColDeviceName);
    ASSERT_TRUE(name->CellEdit()->isVisible());
    name->CellEdit()->setText(QStringLiteral("Boiler-2"));
    name->DeviceList()->EndCellEdit();
    EXPECT_TRUE(Container()->RestoreButton()->isEnabled());
    name->DeviceList()->SetCheck(0, true);
    Container()->SubmitButton()->click();
    EXPECT_EQ(name->DeviceList()->GetItemText(0, CMassDeployChangeServerNamePage::kColResult), "Success")
        << LogTexts().join('|').toStdString();
    // A successful submit changes three places together: the result cell, the device's record and
    // the label in the device panel.
    EXPECT_STREQ(device->GetRecord().ServerName, "Boiler-2");
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), "Boiler-2 - 127.0.101.2");
    EXPECT_EQ(LogTexts().last(), CMassDeployChangeServerNamePage::kFinalLine);

    // The address page: a typed address enables "Restore", which drops it again.
    choose(CMassDeployPage::IDS_CHANGE_IP);
    auto* address = qobject_cast<CMassDeployChangeIPPage*>(Page());
    ASSERT_NE(address, nullptr);
    // Captures address by reference, so it works on whichever page the variable holds after it is
    // looked up again below. The ASSERT inside leaves only the lambda, not the test.
    auto type = [&](const QString& text) {
        emit address->DeviceList()->CellClicked(0, CMassDeployChangeIPPage::kColAddress);
        ASSERT_TRUE(address->CellEdit()->isVisible());
        address->CellEdit()->setText(text);
        address->DeviceList()->EndCellEdit();
    };
    EXPECT_TRUE(Container()->RestoreButton()->isVisible());
    EXPECT_FALSE(Container()->RestoreButton()->isEnabled());
    type(QStringLiteral("127.0.101.50"));
    EXPECT_TRUE(Container()->RestoreButton()->isEnabled());
    Container()->RestoreButton()->click();
    // The page is looked up again after Restore, so no pointer from before the click is relied on.
    address = qobject_cast<CMassDeployChangeIPPage*>(Page());
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->DeviceList()->GetItemText(0, CMassDeployChangeIPPage::kColAddress), "127.0.101.2");
    EXPECT_FALSE(Container()->RestoreButton()->isEnabled());

    // Submit moves the device; the device panel shows it at its new address.
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), "Boiler-2 - 127.0.101.2");
    type(QStringLiteral("127.0.101.9"));
    address->DeviceList()->SetCheck(0, true);
    ASSERT_TRUE(Container()->SubmitButton()->isEnabled());
    Container()->SubmitButton()->click();
    EXPECT_EQ(address->DeviceList()->GetItemText(0, CMassDeployChangeIPPage::kColResult), "Success")
        << LogTexts().join('|').toStdString();
    EXPECT_STREQ(device->GetRecord().IP, "127.0.101.9");
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), "Boiler-2 - 127.0.101.9");
    // Exactly one 30601 command: the address that was typed and restored earlier was never sent.
    EXPECT_EQ(CountOf(unit.device, 30601), 1u);
    EXPECT_EQ(LogTexts().last(), CMassDeployChangeIPPage::kFinalLine);
}

} // namespace
