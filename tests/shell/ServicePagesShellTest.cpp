// The rule service pages open from their items of the settings tree with the program's own
// registrations, on configurations of the shipped models: "Timer", "Schedule" and "Internal
// Register", "CGI Command", "Remote Action" and "SMS" under "Tapflow Plus" (the last three with
// their client pages behind their second tab, the SMS one with its phone book), and on a Z3100
// unit "Schedule" from its own row.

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

#include "TFRuleItemDialogs.h"

#include <QDialog>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Opens pages by the pair of parent row and item id, because an item such as 60023 stands under a
// row on one model and by itself on another. Open turns the outcome into text, either a class name
// or a short reason, so one string comparison covers finding the item, opening it and showing it.
// Tests that need more than the class first assert on Open and then fetch the current page from
// the settings tree. Position 0 is the N7600-C8A2 and position 1 the Z3100-R6.
constexpr int kTapflowRow = 60038;

class ServicePagesShellTest : public ShellTest {
protected:
    ServicePagesShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        // The list order gives the positions passed to Open. A model that failed to add is
        // reported and left out, which would shift the ones after it.
        for (const char* model : {"N7600-C8A2", "Z3100-R6"}) {
            CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QString::fromLatin1(model));
            EXPECT_NE(config, nullptr) << model;
            if (config)
                m_frame.GetDeviceForm()->InsertConfigItem(m_frame.GetDeviceForm()->ConfigRoot(), config);
        }
        m_prompter.Clear();
    }

    // Chooses the configuration, then its item with the id under the row (0: a row of its own);
    // the class of the page shown, or what went wrong.
    QString Open(int position, int rowId, int itemId)
    {
        CDeviceForm* panel = m_frame.GetDeviceForm();
        panel->ShowTree(1);
        panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(position));
        QTreeWidget* tree = m_frame.GetSettingForm()->SettingTree()->Tree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            QTreeWidgetItem* item = *it;
            // A top-level item has no parent and counts as parent id 0, which is how a caller asks
            // for a row of its own.
            const int parentId = item->parent() ? item->parent()->data(0, CDeviceSettingDlg::kItemIdRole).toInt() : 0;
            // Both ids must match. With rowId 60038 and itemId 60023, an item 60023 at the top
            // level has parent id 0 and is passed over.
            if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() != itemId || parentId != rowId)
                continue;
            tree->setCurrentItem(item);
            CSettingPage* page = m_frame.GetSettingForm()->SettingTree()->CurrentPage();
            // Failures come back as text because gtest's fatal assertions cannot be used in a
            // function that returns a value; the reason then appears in the caller's failed
            // comparison.
            if (!page)
                return QStringLiteral("no page");
            if (qobject_cast<CPlaceholderPage*>(page))
                return QStringLiteral("a placeholder");
            // The meta-object names the page's actual class although the pointer is of the base
            // type. A page that is current but not visible in the form gets a suffix, as in
            // "CTimerSetting (hidden)", so it fails the callers' comparison with the bare class
            // name.
            return QString::fromLatin1(page->metaObject()->className()) + (page->isVisibleTo(m_frame.GetSettingForm()) ? "" : " (hidden)");
        }
        return QStringLiteral("no item");
    }

    CMainFrame m_frame;
};

TEST_F(ServicePagesShellTest, TheServiceItemsOpenTheirPages)
{
    EXPECT_EQ(Open(0, kTapflowRow, 60036), QStringLiteral("CTimerSetting"));
    EXPECT_EQ(Open(0, kTapflowRow, 60023), QStringLiteral("CScheduleBasePage"));
    EXPECT_EQ(Open(0, kTapflowRow, 60027), QStringLiteral("CInternalRegisterBasePage"));
    EXPECT_EQ(Open(0, kTapflowRow, 60090), QStringLiteral("CCGICommandSettingBasePage"));
    EXPECT_EQ(Open(0, kTapflowRow, 60093), QStringLiteral("CRemoteActionBasePage"));
    EXPECT_EQ(Open(0, kTapflowRow, 65099), QStringLiteral("CSMSSettingBasePage"));
}

TEST_F(ServicePagesShellTest, TheTwoSidedHostsShowTheirClientPageFromTheSecondTab)
{
    // One row per page with two tabs: the item id, the class of the page itself, and the classes
    // expected under its first and second tab.
    const struct {
        int itemId;
        const char* host;
        const char* server;
        const char* client;
    } hosts[] = {
        {60090, "CCGICommandSettingBasePage", "CCGICommandServerSetting", "CCGICommandSetting"},
        {60093, "CRemoteActionBasePage", "CRemoteActionServerSetting", "CRemoteActionSetting"},
        {65099, "CSMSSettingBasePage", "CSMSServerSetting", "CSMSContentSetting"},
    };
    for (const auto& host : hosts) {
        SCOPED_TRACE(host.host);
        ASSERT_EQ(Open(0, kTapflowRow, host.itemId), QString::fromLatin1(host.host));
        CSettingPage* page = m_frame.GetSettingForm()->SettingTree()->CurrentPage();
        // findChild searches all descendants, so the tab widget need not be a direct child of the
        // page.
        auto* tabs = page->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        ASSERT_EQ(tabs->count(), 2);
        EXPECT_EQ(tabs->tabText(0), QStringLiteral("As Server"));
        EXPECT_EQ(tabs->tabText(1), QStringLiteral("As Client"));
        // Checked before any click: the server side has to be the tab in front when the page
        // opens.
        EXPECT_STREQ(tabs->currentWidget()->metaObject()->className(), host.server);
        // A real mouse click at the centre of the second tab, in the tab bar's own coordinates, so
        // the tab must be laid out and enabled, which setting the index in code would not require.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_STREQ(tabs->currentWidget()->metaObject()->className(), host.client);
        EXPECT_TRUE(tabs->currentWidget()->isVisibleTo(page));
        // The page left behind must be hidden, not just covered by the client page.
        EXPECT_FALSE(tabs->widget(0)->isVisibleTo(page));
    }
}

TEST_F(ServicePagesShellTest, TheSmsClientPageOpensThePhoneBook)
{
    ASSERT_EQ(Open(0, kTapflowRow, 65099), QStringLiteral("CSMSSettingBasePage"));
    CSettingPage* page = m_frame.GetSettingForm()->SettingTree()->CurrentPage();
    auto* tabs = page->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(1).center());
    // Looked up by object name below the current tab's widget, so a button of that name on the
    // server page would not be found.
    auto* button = tabs->currentWidget()->findChild<QPushButton*>(QStringLiteral("PhoneBookButton"));
    ASSERT_NE(button, nullptr);
    QString opened;
    // The runner stands in for showing the dialog: it notes the class and title and answers as if
    // the user had cancelled, without starting a modal loop that would wait for input.
    SetTFDialogRunner([&opened](QDialog& dialog) {
        opened = QString::fromLatin1(dialog.metaObject()->className()) + u' ' + dialog.windowTitle();
        return int(QDialog::Rejected);
    });
    button->click();
    // The runner holds a reference to the local string, so it is taken out before the test ends.
    // It also goes before the check, so it is gone whatever the result.
    SetTFDialogRunner({});
    // Class name and window title joined by a space. If the button opened nothing, the string
    // stays empty and the comparison fails.
    EXPECT_EQ(opened, QStringLiteral("CPhoneEdit Phone Book"));
}

TEST_F(ServicePagesShellTest, AZ3100UnitOpensTheSchedulePageFromItsOwnRow)
{
    // Row 0 asks for a top-level item, whereas the same id is looked up under 60038 on the first
    // configuration.
    EXPECT_EQ(Open(1, 0, 60023), QStringLiteral("CScheduleBasePage"));
}

} // namespace
