// The "SNMP", "SNMP Server" and "SNMP V1/V2c Trap" items of the main window's settings tree open
// their pages on the shipped models, with the program's own registrations.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "InCellListCtrl.h"
#include "SNMPDigitalChannelPage.h"
#include "SNMPServerSetting.h"
#include "SNMPServerV1V2CSetting.h"
#include "SNMPTrapSetting.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// Builds the main window around one configuration per listed model, then picks tree items in code
// and checks the class and contents of the page that comes up. A test passes OpenItem a position
// and an item id; the position follows the order in which the constructor adds the models, so 0 is
// the N7600-C8A2 and 1 the K3100-R8A4. The page pointer goes through qobject_cast before its own
// members are read. The profiles are loaded and the panels built before the first configuration is
// added by model name.
constexpr int kAgentItem = 5205;
constexpr int kV1V2cItem = 5206;
constexpr int kTrapItem = 65106;

class SNMPPagesShellTest : public ShellTest {
protected:
    SNMPPagesShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        // The order here fixes the positions the tests use. A gtest fatal assertion cannot stand
        // in a constructor, so a failed add is reported by EXPECT_NE and the if keeps the null out
        // of the tree; later models would then move up one position.
        for (const char* model : {"N7600-C8A2", "K3100-R8A4"}) {
            CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QString::fromLatin1(model));
            EXPECT_NE(config, nullptr) << model;
            if (config)
                Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
        }
    }

    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CDeviceConfig* ConfigAt(int position)
    {
        return CDeviceForm::ObjectOf(Panel()->ConfigRoot()->child(position)).Config();
    }
    // The page the item opens on the configuration at that position, as clicks on both trees do.
    CSettingPage* OpenItem(int position, int itemId)
    {
        Panel()->ShowTree(1);
        Panel()->ConfigTree()->setCurrentItem(Panel()->ConfigRoot()->child(position));
        CDeviceSettingDlg* tree = m_frame.GetSettingForm()->SettingTree();
        for (QTreeWidgetItemIterator it(tree->Tree()); *it; ++it) {
            // An item without an id yields an invalid variant, which toInt turns into 0, so it
            // matches none of the ids above.
            if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == itemId) {
                tree->Tree()->setCurrentItem(*it);
                // Read straight after the selection with no event loop turn between, so the page
                // must be opened synchronously by the change of current item.
                return tree->CurrentPage();
            }
        }
        // Null for an absent item looks the same to the caller as an item that opened no page.
        return nullptr;
    }

    CMainFrame m_frame;
};

TEST_F(SNMPPagesShellTest, SNMPOpensTheAgentPageOfTheMainUnit)
{
    CSettingPage* page = OpenItem(0, kAgentItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* agent = qobject_cast<CSNMPServerSetting*>(page);
    ASSERT_NE(agent, nullptr);
    // Compares addresses: the page must work on the very object in the tree, not on an equal copy
    // or on the other configuration.
    EXPECT_EQ(agent->DeviceConfig(), ConfigAt(0));
    EXPECT_EQ(agent->ListAt(CSNMPServerSetting::kVersion)->count(), 3);
    EXPECT_EQ(agent->EditAt(CSNMPServerSetting::kReadCommunity)->text(), "public");
}

TEST_F(SNMPPagesShellTest, TheK3100ItemsOpenTheV1V2cAgentAndTheTrapPage)
{
    CSettingPage* page = OpenItem(1, kV1V2cItem);
    ASSERT_NE(page, nullptr);
    auto* agent = qobject_cast<CSNMPServerV1V2CSetting*>(page);
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->VersionList()->currentIndex(), 0);

    // The variable is reused for the second page; the agent pointer from the first item is not
    // used after this selection.
    page = OpenItem(1, kTrapItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* traps = qobject_cast<CSNMPTrapSetting*>(page);
    ASSERT_NE(traps, nullptr);
    EXPECT_EQ(traps->DeviceConfig(), ConfigAt(1));
    EXPECT_EQ(traps->Types()->itemText(0), "DI");
    EXPECT_EQ(traps->CurrentChannelPage(), traps->DigitalPage());
    EXPECT_EQ(traps->DigitalPage()->List()->GetItemCount(), 8) << "the eight DI channels";
}

} // namespace
