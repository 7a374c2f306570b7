// The "Email" and "SNMP Trap" items of the settings tree open their pages with the program's own
// registrations, on a configuration of a shipped model, through the real settings form: the
// e-mail page with its three tabs on the configuration's records, and the trap page.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int kTapflowRow = 60038;
constexpr int kEmailItem = 60035;
constexpr int kSnmpTrapItem = 60034;

class EmailSnmpPagesShellTest : public ShellTest {
protected:
    EmailSnmpPagesShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        EXPECT_NE(m_config, nullptr);
        if (m_config)
            m_frame.GetDeviceForm()->InsertConfigItem(m_frame.GetDeviceForm()->ConfigRoot(), m_config);
        m_prompter.Clear();
    }

    // Chooses the configuration, then its item with the id under the rule row; the page shown.
    CSettingPage* Open(int itemId)
    {
        CDeviceForm* panel = m_frame.GetDeviceForm();
        panel->ShowTree(1);
        panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(0));
        QTreeWidget* tree = m_frame.GetSettingForm()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            const int parentId = item->parent() ? item->parent()->data(0, CDeviceSettingDlg::kItemIdRole).toInt() : 0;
            if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() != itemId || parentId != kTapflowRow)
                continue;
            tree->setCurrentItem(item);
            return m_frame.GetSettingForm()->SettingTree()->CurrentPage();
        }
        return nullptr;
    }

    CMainFrame m_frame;
    CDeviceConfig* m_config = nullptr;
};

TEST_F(EmailSnmpPagesShellTest, TheEmailItemOpensItsTabbedPage)
{
    CSettingPage* page = Open(kEmailItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    EXPECT_STREQ(page->metaObject()->className(), "CEmailBasePage");
    EXPECT_TRUE(page->isVisibleTo(m_frame.GetSettingForm()));
    EXPECT_EQ(page->TemplateId(), 60509);
    auto* tabs = page->findChild<QTabWidget*>(QStringLiteral("EmailTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("Email Content"));
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(EmailSnmpPagesShellTest, TheSnmpTrapItemOpensItsPage)
{
    CSettingPage* page = Open(kSnmpTrapItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    EXPECT_STREQ(page->metaObject()->className(), "CSNMPTrapBasePage");
    EXPECT_TRUE(page->isVisibleTo(m_frame.GetSettingForm()));
    EXPECT_EQ(page->TemplateId(), 60503);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

} // namespace
