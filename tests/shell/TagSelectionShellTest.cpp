// With the program's start-up registrations, the data-logging, tag push and message push items
// of an N7600-C8A2 and of a Z3100-R6 configuration open their pages in the main window's settings
// form, where a placeholder stood.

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

// One expected result: the item id to look up, the text of its parent item, and the exact class
// name of the page.
struct ItemCase {
    int itemId;
    const char* group;
    const char* className;
};

class TagSelectionShellTest : public ShellTest {
protected:
    // The order matters: the models are loaded before a configuration is made from one, and the
    // panels exist before Select uses the device form. The N7600-C8A2 added here is the
    // configuration EachItemOpensItsPage gets back with GetAt(0).
    TagSelectionShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        Select(QStringLiteral("N7600-C8A2"));
    }

    // A new configuration of the model, chosen in the configuration tree.
    CDeviceConfig* Select(const QString& model)
    {
        CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(model);
        // A fatal ASSERT cannot be used here, because it needs a function that returns void.
        EXPECT_NE(config, nullptr);
        CDeviceForm* panel = m_frame.GetDeviceForm();
        panel->InsertConfigItem(panel->ConfigRoot(), config);
        panel->ShowTree(1);
        // The last child is taken to be the item just inserted, so this works only while new
        // configurations go to the end of the tree.
        panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(panel->ConfigRoot()->childCount() - 1));
        return config;
    }
    void ExpectPages(const CDeviceConfig* config, std::initializer_list<ItemCase> cases);

    // The page the settings tree shows for the item; null when the tree has no such item.
    CSettingPage* Open(int itemId, QString* parentText)
    {
        QTreeWidget* tree = m_frame.GetSettingForm()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            // The first item with the id wins; parentText is written only on a match and is empty
            // for a top-level item.
            if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() != itemId)
                continue;
            *parentText = item->parent() ? item->parent()->text(0) : QString();
            tree->setCurrentItem(item);
            return m_frame.GetSettingForm()->SettingTree()->CurrentPage();
        }
        return nullptr;
    }

    // Destroyed before the members of ShellTest, so the fake dialogs, prompter and clock outlive
    // the window.
    CMainFrame m_frame;
};

// A failed ASSERT leaves only this function: the remaining cases are skipped, but the calling test
// runs on.
void TagSelectionShellTest::ExpectPages(const CDeviceConfig* config, std::initializer_list<ItemCase> cases)
{
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.className);
        QString group;
        CSettingPage* page = Open(c.itemId, &group);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(group, QString::fromLatin1(c.group));
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
        // The name must match exactly, so a page of a derived class with its own Q_OBJECT fails
        // too.
        EXPECT_STREQ(page->metaObject()->className(), c.className);
        // Asks whether the page would show if the form did, so the main window need not be on
        // screen.
        EXPECT_TRUE(page->isVisibleTo(m_frame.GetSettingForm()));
        auto* configPage = qobject_cast<CConfigPage*>(page);
        ASSERT_NE(configPage, nullptr);
        // Compares pointers: the page must edit the selected configuration itself, not another of
        // the same model.
        EXPECT_EQ(configPage->DeviceConfig(), config);
    }
}

TEST_F(TagSelectionShellTest, EachItemOpensItsPage)
{
    ExpectPages(CGroupMgr::GetInstance()->GetGroup(0)->GetAt(0),
                {
                    {5210, "Data Logging", "CDataLoggingProfileSetting_New"},
                    {5211, "Data Logging", "CDataLoggingFtpSetting"},
                    {1027, "VOPC", "CVOPCTagSetting"},
                    {1026, "VOPC", "CVOPCServerSetting"},
                    {60037, "Tapflow Plus", "CVantroMessageBasePage"},
                });
}

TEST_F(TagSelectionShellTest, AZ3100HeadOpensItsOwnProfileEditor)
{
    // The N7600-C8A2 from the fixture stays in the group, so the returned pointer is used rather
    // than position 0.
    const CDeviceConfig* config = Select(QStringLiteral("Z3100-R6"));
    ExpectPages(config, {
                            {5210, "Data Logging", "CDataLoggingProfileSetting_Z3100"},
                            {5211, "Data Logging", "CDataLoggingFtpSetting"},
                            {1026, "VOPC", "CVOPCServerSetting"},
                        });
    // These heads send no messages of their own.
    QString group;
    EXPECT_EQ(Open(60037, &group), nullptr);
}

} // namespace
