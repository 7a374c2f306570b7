// The Deployment tab of the real settings form, with the program's start-up registrations (the
// shell fixture makes them as the program does): the operation container stands in place of the
// placeholder, its shown page follows every change of the device list, and "Submit" runs it.

#include "MassDeployRunSupport.h"

#include "MassDeployPage.h"
#include "MassDeployReset2DefaultPage.h"
#include "MassDeployRestartPage.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "ProgramSettings.h"
#include "InCellListCtrl.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class DeploymentTabTest : public MassDeployRunTest {
protected:
    DeploymentTabTest()
    {
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_frame.show();
        m_prompter.Clear();
    }

    void OpenDeploymentTab()
    {
        Panel()->ShowTree(0);
        Panel()->DeviceTree()->setCurrentItem(Panel()->DeviceRoot());
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    CMassDeployPage* Container() { return qobject_cast<CMassDeployPage*>(Form()->DeployPage()->Window()); }
    CMassDeployBasePage* Page() { return Container() ? Container()->GetCurrentOperationPage() : nullptr; }
    QStringList Names()
    {
        QStringList names;
        for (int row = 0; row < Page()->DeviceList()->GetItemCount(); ++row)
            names.append(Page()->DeviceList()->GetItemText(row, CMassDeployBasePage::kColDeviceName));
        return names;
    }

    CMainFrame m_frame;
};

TEST_F(DeploymentTabTest, TheDeviceLibraryShowsTheDeviceListUnderItsDeploymentTab)
{
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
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
    devices->RefreshDeployPage();
    EXPECT_EQ(Names(), QStringList({"Boiler", "Pump", "Valve"}));

    Page()->DeviceList()->SetCheck(0, true);
    EXPECT_EQ(devices->Remove(devices->GetAt(1)), 0);
    EXPECT_EQ(Names(), QStringList({"Boiler", "Valve"}));
    EXPECT_FALSE(Page()->HasCheckedRow());
    EXPECT_EQ(Page()->DeviceList()->GetItemText(1, CMassDeployBasePage::kColNumber), "1");

    EXPECT_EQ(devices->RemoveAll(), 0);
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
}

TEST_F(DeploymentTabTest, AChangeWhileAnotherTabIsShownFillsTheRowsWhenTheTabReturns)
{
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    Panel()->ShowTree(1);
    Panel()->ConfigTree()->setCurrentItem(configItem);
    ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSettingsTab);
    ASSERT_NE(Page(), nullptr);
    EXPECT_FALSE(Page()->isVisible());

    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    CDeviceMgr::GetInstance()->RefreshDeployPage();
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
    ASSERT_EQ(Page()->DeviceList()->GetItemCount(), 2);

    // The devices go with the project; the broken file brings none back.
    m_folders.WriteFile(QStringLiteral("broken.prj"), QByteArray("no archive"));
    SetProjectPath(m_folders.Path(QStringLiteral("broken.prj")));
    Panel()->LoadDatabase();
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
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
    ASSERT_EQ(operations->count(), 2);
    EXPECT_EQ(operations->itemText(0), "Restart Device");
    EXPECT_EQ(operations->itemText(1), "Load Factory Default");
    for (int index : {1, 0}) {
        operations->setCurrentIndex(index);
        emit operations->activated(index);
        CMassDeployBasePage* page = Page();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->DeviceList()->GetItemCount(), 1);
        EXPECT_EQ(index == 0, qobject_cast<CMassDeployRestartPage*>(page) && !qobject_cast<CMassDeployReset2DefaultPage*>(page));
    }
    Page()->DeviceList()->SetCheck(0, true);
    ASSERT_TRUE(Container()->SubmitButton()->isEnabled());
    Container()->SubmitButton()->click();
    EXPECT_EQ(Page()->DeviceList()->GetItemText(0, CMassDeployRestartPage::kColResult), "Success");
    EXPECT_EQ(CountOf(unit.device, 30002), 1u);
}

} // namespace
