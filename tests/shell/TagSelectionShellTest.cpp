// With the program's start-up registrations, "Profile" under "Data Logging" and "Tag Selection"
// under "VOPC" of an N7600-C8A2 configuration open the profile editor and the tag selection in
// the main window's settings form, where a placeholder stood.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DataLoggingProfileSetting_New.h"
#include "VOPCTagSetting.h"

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

TEST_F(TagSelectionShellTest, ProfileOpensTheProfileEditor)
{
    QString group;
    CSettingPage* page = Open(kDataLogProfileItem, &group);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(group, QStringLiteral("Data Logging"));
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* editor = qobject_cast<CDataLoggingProfileSetting_New*>(page);
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisibleTo(m_frame.GetSettingForm()));
    EXPECT_EQ(editor->DeviceConfig(), CGroupMgr::GetInstance()->GetGroup(0)->GetAt(0));
}

TEST_F(TagSelectionShellTest, TagSelectionOpensTheTagSelectionPage)
{
    QString group;
    CSettingPage* page = Open(kVOPCTagItem, &group);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(group, QStringLiteral("VOPC"));
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* tags = qobject_cast<CVOPCTagSetting*>(page);
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->isVisibleTo(m_frame.GetSettingForm()));
    EXPECT_EQ(tags->DeviceConfig(), CGroupMgr::GetInstance()->GetGroup(0)->GetAt(0));
}

} // namespace
