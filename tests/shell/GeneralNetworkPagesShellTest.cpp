// The "System" item and the "LAN" and "General" items under "Network" of the main window's
// settings tree, on the shipped models, open their pages with the sub-pages each head has, and
// a device name accepted on the System page relabels the configuration in the configuration tree.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "GeneralInfoBasePage.h"
#include "GeneralInfoSettingDST.h"
#include "GeneralInfoSettingMain.h"
#include "GeneralInfoSettingMain_K3100.h"
#include "NetworkGeneralBasePage.h"
#include "NetworkGeneralGeneralSetting.h"
#include "NetworkGeneralMajorSetting.h"
#include "NetworkLanSetting.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "HeadProperties.h"
#include "ModelProfiles.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

namespace {

// A test names a page by two numbers: the position of a configuration in the configuration tree
// and one of these item ids in the settings tree. OpenItem selects both in turn and returns the
// page that appears.
constexpr int kSystemItem = 5201;
constexpr int kLanItem = 5203;
constexpr int kNetworkGeneralItem = 5212;

class GeneralNetworkPagesShellTest : public ShellTest {
protected:
    GeneralNetworkPagesShellTest()
    {
        SetProgramFolder(QString());
        // The profiles have to be loaded before configurations are added, as AddDeviceConfig is
        // given nothing but a model name.
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        // The order of this list fixes the positions used in the tests: 0 is N7600-C8A2, 1 is
        // K3100-D16 and 2 is N7600-L8D. A model that cannot be added gets no item, which would
        // shift the later ones down by one, so its name is reported at once.
        for (const char* model : {"N7600-C8A2", "K3100-D16", "N7600-L8D"}) {
            CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QString::fromLatin1(model));
            EXPECT_NE(config, nullptr) << model;
            if (config)
                Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
        }
        // Drops messages raised during set-up, so that a count of 0 in a test speaks for the
        // test's own steps.
        m_prompter.Clear();
    }

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }
    // Reads the configuration back from the tree item, so the position must be that of an existing
    // child, 0 to 2 here.
    CDeviceConfig* ConfigAt(int position)
    {
        return CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(position)).Config();
    }
    // The page the item opens on the configuration at that position, as clicks on both trees do.
    template <typename Page>
    Page* OpenItem(int position, int itemId)
    {
        // The cast gives null when no page opened and also when the page is of another class, so a
        // non-null result checks both.
        return qobject_cast<Page*>(OpenSettingItem(m_frame, position, itemId));
    }

    CMainFrame m_frame;
};

TEST_F(GeneralNetworkPagesShellTest, SystemOpensTheMainPageOfEachHeadWithDaylightSavingWhereTheModelHasIt)
{
    auto* n7600 = OpenItem<CGeneralInfoBasePage>(0, kSystemItem);
    ASSERT_NE(n7600, nullptr);
    EXPECT_NE(qobject_cast<CGeneralInfoSettingMain*>(n7600->MainPage()), nullptr);
    ASSERT_NE(n7600->DSTPage(), nullptr);
    // The page exists and is filled as well: its start month list already shows a value before
    // anything is entered.
    EXPECT_EQ(n7600->DSTPage()->List(CGeneralInfoSettingDST::kStartMonth)->currentText(), "March");

    auto* k3100 = OpenItem<CGeneralInfoBasePage>(1, kSystemItem);
    ASSERT_NE(k3100, nullptr);
    EXPECT_NE(qobject_cast<CGeneralInfoSettingMain_K3100*>(k3100->MainPage()), nullptr);
    // This model gets its own main page class and no daylight saving page, so callers must be
    // ready for a null DSTPage.
    EXPECT_EQ(k3100->DSTPage(), nullptr);
}

TEST_F(GeneralNetworkPagesShellTest, AnAcceptedDeviceNameRelabelsTheConfigurationInItsTree)
{
    auto* page = OpenItem<CGeneralInfoBasePage>(0, kSystemItem);
    ASSERT_NE(page, nullptr);
    auto* main = qobject_cast<CGeneralInfoSettingMain*>(page->MainPage());
    ASSERT_NE(main, nullptr);
    QLineEdit* name = main->ServerNameEdit();
    name->setText(QStringLiteral("Boiler-House"));
    // setText changes the field without any key press; the Return key is what makes the page
    // accept the name. It then has to arrive in the configuration's general properties and in the
    // label of its tree item.
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(GeneralInfoOf(ConfigAt(0))->GetServerName(), "Boiler-House");
    EXPECT_TRUE(Panel()->ConfigRoot()->child(0)->text(0).contains(QStringLiteral("Boiler-House")))
        << Panel()->ConfigRoot()->child(0)->text(0).toStdString();
    // An accepted name raises no message.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(GeneralNetworkPagesShellTest, NetworkOpensTheLanPageAndTheGeneralPageWithTheHeadsInterfaceChoice)
{
    EXPECT_NE(OpenItem<CNetworkLanSetting>(0, kLanItem), nullptr);
    EXPECT_NE(OpenItem<CNetworkLanSetting>(1, kLanItem), nullptr);

    auto* cellular = OpenItem<CNetworkGeneralBasePage>(0, kNetworkGeneralItem);
    ASSERT_NE(cellular, nullptr);
    EXPECT_NE(cellular->InterfacePage(), nullptr) << "N7600-C8A2 is cellular below the Wi-Fi modes";
    EXPECT_NE(cellular->GeneralPage(), nullptr);
    // Position 2 is an N7600 like position 0 but has no interface page, so the choice depends on
    // the model and not on the family name. The General page itself still opens on both.
    for (int position : {1, 2}) {
        auto* other = OpenItem<CNetworkGeneralBasePage>(position, kNetworkGeneralItem);
        ASSERT_NE(other, nullptr) << position;
        EXPECT_EQ(other->InterfacePage(), nullptr) << position;
    }
}

} // namespace
