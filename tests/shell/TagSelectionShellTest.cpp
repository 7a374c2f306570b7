// With the program's start-up registrations, the data-logging, tag push and message push items
// of an N7600-C8A2 configuration open their pages in the main window's settings form, where a
// placeholder stood.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "ConfigPage.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"

#include <QTreeWidget>

namespace {

constexpr int kDataLogProfileItem = 5210;
constexpr int kVOPCTagItem = 1027;

class TagSelectionShellTest : public ShellTest {
protected:
    TagSelectionShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        EXPECT_NE(config, nullptr);
        CDeviceForm* panel = m_frame.GetDeviceForm();
        panel->InsertConfigItem(panel->ConfigRoot(), config);
        panel->ShowTree(1);
        panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(0));
    }

    // The page the settings tree shows for the item; null when the tree has no such item.
    CSettingPage* Open(int itemId, QString* parentText)
    {
        QTreeWidget* tree = m_frame.GetSettingForm()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() != itemId)
                continue;
            *parentText = item->parent() ? item->parent()->text(0) : QString();
            tree->setCurrentItem(item);
            return m_frame.GetSettingForm()->SettingTree()->CurrentPage();
        }
        return nullptr;
    }

    CMainFrame m_frame;
};

struct ItemCase {
    int itemId;
    const char* group;
    const char* className;
};

TEST_F(TagSelectionShellTest, EachItemOpensItsPage)
{
    const ItemCase cases[] = {
        {5210, "Data Logging", "CDataLoggingProfileSetting_New"},
        {5211, "Data Logging", "CDataLoggingFtpSetting"},
        {1027, "VOPC", "CVOPCTagSetting"},
        {1026, "VOPC", "CVOPCServerSetting"},
        {60037, "Tapflow Plus", "CVantroMessageBasePage"},
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.className);
        QString group;
        CSettingPage* page = Open(c.itemId, &group);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(group, QString::fromLatin1(c.group));
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
        EXPECT_STREQ(page->metaObject()->className(), c.className);
        EXPECT_TRUE(page->isVisibleTo(m_frame.GetSettingForm()));
        auto* configPage = qobject_cast<CConfigPage*>(page);
        ASSERT_NE(configPage, nullptr);
        EXPECT_EQ(configPage->DeviceConfig(), CGroupMgr::GetInstance()->GetGroup(0)->GetAt(0));
    }
}

} // namespace
