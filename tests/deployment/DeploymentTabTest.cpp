// The Deployment tab of the real settings form, with the program's start-up registrations (the
// shell fixture makes them as the program does): the device list stands in place of the
// placeholder and follows every change of the device list.

#include "DeploymentTestSupport.h"
#include "DeviceListPage.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "SettingForm.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "InCellListCtrl.h"

#include <QTreeWidget>

namespace {

class DeploymentTabTest : public DeploymentTest {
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
    CDeviceListPage* Page() { return qobject_cast<CDeviceListPage*>(Form()->DeployPage()->Window()); }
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
    ASSERT_NE(Page(), nullptr); // not the placeholder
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
    EXPECT_TRUE(Page()->isHidden());

    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    CDeviceMgr::GetInstance()->RefreshDeployPage();
    EXPECT_EQ(Page()->DeviceList()->GetItemCount(), 0);
    EXPECT_TRUE(Page()->isHidden());

    OpenDeploymentTab();
    EXPECT_EQ(Names(), QStringList({"Boiler"}));
}

} // namespace
