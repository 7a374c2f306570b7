// The I/O page as the program reaches it: registered at start, opened from the item "I/O" of the
// settings tree of the main window on a configuration of a shipped model with its modules, and
// made anew on each visit with "All" and "Channel Mode Settings".

#include "IOSetting.h"

#include "IOBasePage.h"
#include "InCellListCtrl.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "MainFrame.h"
#include "ModelProfiles.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "TypeList.h"

#include <QComboBox>
#include <QTreeWidget>

namespace {

constexpr int kIOItem = 2131;

class IOSettingShellTest : public ShellTest {
protected:
    IOSettingShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        m_config->AddDeviceConfigSlot(QStringLiteral("X-A4T4"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("X-D16"), 2, false, 1);
        CDeviceForm* panel = m_frame.GetDeviceForm();
        QTreeWidgetItem* item = panel->InsertConfigItem(panel->ConfigRoot(), m_config);
        panel->ShowTree(1);
        panel->ConfigTree()->setCurrentItem(item);
    }

    CSettingPage* OpenItem(int itemId)
    {
        QTreeWidget* tree = m_frame.GetSettingForm()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == itemId) {
                tree->setCurrentItem(*it);
                return m_frame.GetSettingForm()->SettingTree()->CurrentPage();
            }
        }
        return nullptr;
    }

    CMainFrame m_frame;
    CDeviceConfig* m_config = nullptr;
};

TEST_F(IOSettingShellTest, TheIOItemOpensTheIOPageOnEverySlot)
{
    CSettingPage* page = OpenItem(kIOItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* host = qobject_cast<CIOSetting*>(page);
    ASSERT_NE(host, nullptr) << page->metaObject()->className();
    EXPECT_TRUE(host->isVisibleTo(m_frame.GetSettingForm()));
    EXPECT_EQ(host->ModuleList()->count(), 4);
    EXPECT_EQ(SelectedTypeId(host->TypeList()), CIOSetting::kChannelModeEntry);
    CIOBasePage* channels = host->GetCurrentPage();
    ASSERT_NE(channels, nullptr);
    EXPECT_TRUE(channels->isVisibleTo(host));
    EXPECT_GT(channels->List()->GetItemCount(), 16);

    // Another item and back: a new page, on "All" and channel modes again.
    host->TypeList()->setCurrentIndex(1);
    emit host->TypeList()->activated(1);
    ASSERT_NE(OpenItem(5201), nullptr);
    auto* again = qobject_cast<CIOSetting*>(OpenItem(kIOItem));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ModuleList()->currentIndex(), 0);
    EXPECT_EQ(SelectedTypeId(again->TypeList()), CIOSetting::kChannelModeEntry);
}

} // namespace
