// The main window: its title, the Options and Network Interface commands, Help, About, the
// command states and the toolbar, and the program-wide Ctrl shortcuts.

#include "AboutDlg.h"
#include "CtrlShortcuts.h"
#include "DeviceForm.h"
#include "LogForm.h"
#include "MainFrame.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "ProfileIni.h"
#include "ProgramSettings.h"

#include <QAction>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

// Runs the main window's commands against fake dialogs and a recording prompter, and checks what
// they change: the title, the stored settings, the loads of the device form and the enabled
// actions. A test first sets the answer a dialog is to give, then calls the command, then reads
// the counters the fakes kept. The shortcut table is tested apart from the window, by sending keys
// to a recorder that notes which action ran. One last test ties the two together by asking the
// real window who owns the Delete key.
class MainFrameTest : public ShellTest {
protected:
    // As a member of the derived fixture, the window is built after the ShellTest part and
    // destroyed before it, so whatever the base sets up outlives it.
    CMainFrame m_frame;
};

TEST_F(MainFrameTest, TitleWithAndWithoutProjectPath)
{
    // An empty path gives the bare program name, without the dash that otherwise joins name and
    // path.
    SetProjectPath(QString());
    m_frame.UpdateTitle();
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro");
    SetProjectPath(QStringLiteral("/srv/plant/Line 2.prj"));
    m_frame.UpdateTitle();
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro - /srv/plant/Line 2.prj");
    EXPECT_EQ(m_frame.objectName(), "Plexaro");
}

TEST_F(MainFrameTest, OptionsReloadsOnlyForAChangedProjectPathAndMovesTheLog)
{
    m_frame.InitPanels();
    SetProjectPath(m_folders.Path("a.prj"));
    SetLogFolder(m_folders.Path("logs"));
    // The spy is attached after InitPanels, so it counts only loads caused by the Options command.
    QSignalSpy loads(m_frame.GetDeviceForm(), &CDeviceForm::databaseLoaded);

    m_dialogs.preferencesAnswer = false;
    // The cancelled dialog is set up to change the path as well, so the command has to go by the
    // dialog's answer and not merely by a path that differs.
    m_dialogs.onPreferences = [this] { SetProjectPath(m_folders.Path("cancelled.prj")); };
    m_frame.OnOptions();
    EXPECT_EQ(loads.count(), 0);

    m_dialogs.preferencesAnswer = true;
    m_dialogs.onPreferences = [] {};
    // Puts the path back after the cancelled run, so this accepted run starts and ends with a.prj.
    // No load follows, but the title is still refreshed.
    SetProjectPath(m_folders.Path("a.prj"));
    m_frame.OnOptions();
    EXPECT_EQ(loads.count(), 0);
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro - " + m_folders.Path("a.prj"));

    m_dialogs.onPreferences = [this] { SetProjectPath(m_folders.Path("b.prj")); };
    m_frame.OnOptions();
    // The path went from a.prj to b.prj while the dialog ran, which is the one change here that
    // causes a load.
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(m_frame.windowTitle(), "Orvak Plexaro - " + m_folders.Path("b.prj"));

    m_dialogs.onPreferences = [this] { SetLogFolder(m_folders.Path("moved logs")); };
    m_frame.OnOptions();
    // Still 1: a new log folder reaches the log form without loading the project again.
    EXPECT_EQ(loads.count(), 1);
    EXPECT_EQ(m_frame.GetLogForm()->LogFolder(), m_folders.Path("moved logs"));
    EXPECT_EQ(m_dialogs.preferencesRuns, 4);
}

TEST_F(MainFrameTest, NetworkInterfaceStoresTheChoiceAndCancelNothing)
{
    WriteSettingValue(GetProfileIniPath(), "General", "NetworkInterface", "eth0");
    // The fake has a new choice ready even while it answers cancel, so the unchanged eth0 below
    // shows that the choice is dropped on cancel. The dialog must also have been shown the stored
    // value.
    m_dialogs.interfaceChoice = "enp3s0";
    m_dialogs.interfaceAnswer = false;
    m_frame.OnNetworkInterface();
    EXPECT_EQ(m_dialogs.interfaceShown, "eth0");
    EXPECT_EQ(IniReadString("General", "NetworkInterface", QString(), GetProfileIniPath()), "eth0");

    m_dialogs.interfaceAnswer = true;
    m_frame.OnNetworkInterface();
    EXPECT_EQ(IniReadString("General", "NetworkInterface", QString(), GetProfileIniPath()), "enp3s0");
}

TEST_F(MainFrameTest, HelpOpensTheFileBesideTheProgramOrSaysItIsMissing)
{
    // No help file has been written yet, so the command prompts and opens nothing.
    m_frame.OpenHelp();
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, "Can not found help file.");
    EXPECT_TRUE(m_dialogs.opened.isEmpty());

    const QString path = m_folders.WriteFile("program/Plexaro Help.chm", "help");
    m_frame.OpenHelp();
    // The count is still the 1 from the missing file; the second call opens the file without a
    // prompt.
    EXPECT_EQ(m_prompter.Count(), 1u);
    ASSERT_EQ(m_dialogs.opened.size(), 1);
    EXPECT_EQ(m_dialogs.opened.front(), QUrl::fromLocalFile(path).toString());
}

TEST_F(MainFrameTest, AboutShowsTheVersionOfInfoIniOrNothing)
{
    EXPECT_EQ(CAboutDlg().VersionText(), "");
    m_folders.WriteFile("program/Info.ini", "[Other]\nVersion=9\n");
    // A Version key in another section does not count, so the text stays empty just as it does
    // with no file at all.
    EXPECT_EQ(CAboutDlg().VersionText(), "");
    m_folders.WriteFile("program/Info.ini", "[Info]\nVersion=1.4.2\n");
    EXPECT_EQ(CAboutDlg().VersionText(), "1.4.2");
    // The version stands one space after the fixed label, on its line.
    CAboutDlg about;
    about.show();
    const QLabel* title = about.findChild<QLabel*>(QStringLiteral("VersionTitle"));
    const QLabel* version = about.findChild<QLabel*>(QStringLiteral("Control1005"));
    ASSERT_TRUE(title && version);
    EXPECT_EQ(title->text(), "Orvak Plexaro Version");
    // The gap runs from the right edge of the title to the left edge of the version, and is
    // measured in the title's own font, so it holds whatever font the platform supplies.
    EXPECT_EQ(version->x() - (title->x() + title->width()), title->fontMetrics().horizontalAdvance(u' '));
    EXPECT_EQ(version->y(), title->y());
    m_frame.Action(CMainFrame::kCmdAbout)->trigger();
    EXPECT_EQ(m_dialogs.aboutRuns, 1);
}

TEST_F(MainFrameTest, OptionsCommandsAreEnabledAndUnbuiltOnesWait)
{
    m_frame.UpdateCommandStates();
    // The id is streamed into the failure message because the loop would otherwise not tell which
    // action failed.
    for (int id : {5801, 5802, 57664, 57665, 5803, 32876, 32875, 32877})
        EXPECT_TRUE(m_frame.Action(id)->isEnabled()) << id;
    for (int id : {5811, 5827, 5902, 5914, 5921})
        EXPECT_FALSE(m_frame.Action(id)->isEnabled()) << id;
    // The whole vector is compared, so the order of the commands and the places of the zeros count
    // as well as the ids.
    EXPECT_EQ(m_frame.ToolbarCommands(),
              (std::vector<int>{32876, 32875, 5803, 0, 5811, 5827, 0, 5902, 5912, 5905, 0, 5921}));
}

// Records which shortcut action ran.
class CShortcutRecorder final : public IShortcutTarget {
public:
    // Notes the call even when it returns 0. That separates an action that was tried from a key
    // that was consumed, and the first two table rows depend on the difference.
    int DeleteByFocus() override
    {
        ran.append("DeleteQuery");
        return treeHasFocus;
    }
    void OpenWebConsole() override { ran.append("WebConsole"); }
    void SearchDevices() override { ran.append("Search"); }
    void ImportSelConfigFromFile() override { ran.append("LoadConfig"); }
    void SaveSelConfigToFile() override { ran.append("SaveConfig"); }
    void QuickDuplicate() override { ran.append("Duplicate"); }
    void FileSave() override { ran.append("SaveProject"); }
    void NewProject() override { ran.append("New"); }
    void OpenProject() override { ran.append("Open"); }
    void OpenHelp() override { ran.append("Help"); }

    int treeHasFocus = 0;
    QStringList ran;
};

TEST(CtrlShortcuts, TableInItsOrder)
{
    const auto ctrl = Qt::ControlModifier;
    const auto ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    // Delete is consumed only if the target returns nonzero, though the target is asked either
    // way. For S the Alt key chooses between saving the configuration and saving the project,
    // whereas for N and W it makes no difference. Without Ctrl, or with an unlisted key such as Q,
    // nothing runs and the key is left to others.
    struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int treeFocus;
        bool consumed;
        const char* ran;
    } rows[] = {
        {Qt::Key_Delete, ctrl, 1, true, "DeleteQuery"},
        {Qt::Key_Delete, ctrl, 0, false, "DeleteQuery"},
        {Qt::Key_W, ctrl, 0, true, "WebConsole"},
        {Qt::Key_F, ctrl, 0, true, "Search"},
        {Qt::Key_L, ctrl, 0, true, "LoadConfig"},
        {Qt::Key_S, ctrlAlt, 0, true, "SaveConfig"},
        {Qt::Key_S, ctrl, 0, true, "SaveProject"},
        {Qt::Key_D, ctrl, 0, true, "Duplicate"},
        {Qt::Key_N, ctrl, 0, true, "New"},
        {Qt::Key_N, ctrlAlt, 0, true, "New"},
        {Qt::Key_O, ctrlAlt, 0, true, "Open"},
        {Qt::Key_H, ctrl, 0, true, "Help"},
        {Qt::Key_W, ctrlAlt, 0, true, "WebConsole"},
        {Qt::Key_S, Qt::AltModifier, 0, false, ""},
        {Qt::Key_N, Qt::NoModifier, 0, false, ""},
        {Qt::Key_Q, ctrl, 0, false, ""},
    };
    for (const auto& row : rows) {
        // A fresh recorder for each row keeps earlier actions out of the joined text, which is
        // empty when nothing ran.
        CShortcutRecorder target;
        target.treeHasFocus = row.treeFocus;
        EXPECT_EQ(DispatchCtrlKey(row.key, row.modifiers, target), row.consumed) << row.key;
        EXPECT_EQ(target.ran.join(u','), row.ran) << row.key;
    }
}

TEST_F(MainFrameTest, CtrlDeleteBelongsToThePanelOnlyWhileATreeHasTheFocus)
{
    m_frame.InitPanels();
    m_frame.show();
    m_frame.activateWindow();
    // Gives the focus somewhere to go outside the trees. As a local it is destroyed before the
    // window and takes itself off the parent's child list, so the parent does not delete it again.
    QWidget other(&m_frame);
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.setFocus();
    QApplication::processEvents();
    EXPECT_EQ(m_frame.DeleteByFocus(), 0);
    m_frame.GetDeviceForm()->ConfigTree()->setFocus();
    QApplication::processEvents();
    // The check for 1 needs real focus, so without it the test is skipped rather than failed. The
    // check for 0 above has already run by then.
    if (!m_frame.GetDeviceForm()->ConfigTree()->hasFocus())
        GTEST_SKIP() << "this platform gives no keyboard focus to an inactive window";
    EXPECT_EQ(m_frame.DeleteByFocus(), 1);
}

} // namespace
