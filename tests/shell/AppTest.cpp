// The application object: one copy per user, the start-up and shutdown in their order, and the
// Korvu overrides of the profile.

#include "DeviceForm.h"
#include "KorvuSettings.h"
#include "MainFrame.h"
#include "PlexaroApp.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include "SingleInstance.h"

#include "AppResources.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "PropertyFactory.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QTreeWidget>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the event loop until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, int boundMs = 5000)
{
    QDeadlineTimer deadline(boundMs);
    while (!condition() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

class AppTest : public ShellTest {
protected:
    // Start-up reads the string table from the program folder: the shipped one, so the texts
    // of the rest of the run stay.
    AppTest()
    {
        QDir().mkpath(m_folders.Path("program/Lang"));
        QDir().mkpath(m_folders.Path("program/Model"));
        QFile::copy(QCoreApplication::applicationDirPath() + "/Lang/PlexaroEnu.txt",
                    m_folders.Path("program/Lang/PlexaroEnu.txt"));
    }

    QString Folder()
    {
        const QString folder = m_folders.Path("instance");
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(AppTest, SecondCopyAsksTheFirstToComeForwardAndEnds)
{
    CSingleInstance first(Folder());
    ASSERT_TRUE(first.Acquire());
    int raised = 0;
    first.SetRaiseHandler([&raised] { ++raised; });

    CSingleInstance second(Folder());
    EXPECT_FALSE(second.Acquire());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(WaitFor([&raised] { return raised == 1; }));
}

TEST_F(AppTest, SecondCopyEndsQuietlyWhenTheFirstDoesNotAnswer)
{
    // A lock held by a live copy that has no socket.
    QLockFile held(Folder() + "/plexaro.lock");
    ASSERT_TRUE(held.tryLock(0));
    CSingleInstance second(Folder());
    EXPECT_FALSE(second.Acquire());
}

TEST_F(AppTest, LockOfACrashedCopyDoesNotBlockTheStart)
{
    const QString lockPath = Folder() + "/plexaro.lock";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(lockPath);
        lock.tryLock(0);
        _exit(lock.isLocked() ? 0 : 1); // gone without unlocking
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(lockPath));

    CSingleInstance start(Folder());
    EXPECT_TRUE(start.Acquire());
    EXPECT_TRUE(start.IsHeld());
}

TEST_F(AppTest, StartUpShowsTheMaximisedWindowThenTheDeviceLibraryWithItsQuestion)
{
    m_folders.WriteFile("program/Model/N-A.ini", "[General]\nModel=N-A\nHWID=0x7001\nBrainModel=1\n");
    SetProjectPath(QString());
    WriteSettingValue(GetProfileIniPath(), "Database", "FirstLauch", "0");
    SetAskSearch("1");

    CPlexaroApp app(Folder());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame* frame = app.MainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(frame->windowTitle(), "Orvak Plexaro");
    EXPECT_EQ(GetModelProfileCount(), 1);
    EXPECT_EQ(frame->GetDeviceForm()->DeviceRoot()->text(0), "Device Library");
    EXPECT_FALSE(frame->GetDeviceForm()->DeviceTree()->isHidden());
    EXPECT_EQ(frame->GetSettingForm()->GetCurrentTabKind(), CSettingForm::kDeploymentTab);
    EXPECT_EQ(m_dialogs.searchQuestions, 1);
    EXPECT_EQ(CGroupMgr::GetInstance()->GetGroupCount(), 1);

    // A second start in the same folder raises the first and shows nothing; its shutdown is
    // harmless.
    CPlexaroApp second(Folder());
    EXPECT_FALSE(second.InitInstance());
    EXPECT_EQ(second.MainFrame(), nullptr);
    EXPECT_EQ(second.ExitInstance(), 0);

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(app.MainFrame(), nullptr);
    EXPECT_EQ(GetModelProfileCount(), 0);
    EXPECT_EQ(app.ExitInstance(), 0); // twice is harmless too
}

TEST_F(AppTest, StartUpRegistersTheRulePropertyBeforeAnyConfigurationIsMade)
{
    m_folders.WriteFile("program/Model/N-R.ini", "[General]\nModel=N-R\nHWID=0x7001\nBrainModel=1\nT&FEnable=1\n");
    SetProjectPath(QString());
    WriteSettingValue(GetProfileIniPath(), "Database", "FirstLauch", "0");
    SetAskSearch("1");
    SetRulePropertyMaker(nullptr);

    CPlexaroApp app(Folder());
    ASSERT_TRUE(app.InitInstance());
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    const CDeviceConfigSlot* slot = group.AddDeviceConfig(QStringLiteral("N-R"))->GetSlot(0);
    EXPECT_NE(slot->GetPropertyByType(kPropTapflow), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
}

TEST_F(AppTest, MissingResourceFolderEndsTheStartWithOneMessageNamingIt)
{
    QDir(m_folders.Path("program/Model")).removeRecursively();
    CPlexaroApp app(Folder());
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(app.ResourcesMissing());
    EXPECT_EQ(app.MainFrame(), nullptr);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_TRUE(m_prompter.Last().text.contains(m_folders.ProgramFolder())) << m_prompter.Last().text.toStdString();
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Error);
    EXPECT_EQ(app.ExitInstance(), 0);

    // It takes no lock on the way: a later start with the resources back runs.
    QDir().mkpath(m_folders.Path("program/Model"));
    CPlexaroApp again(Folder());
    EXPECT_TRUE(again.InitInstance());
    EXPECT_FALSE(again.ResourcesMissing());
    EXPECT_EQ(again.ExitInstance(), 0);
}

TEST_F(AppTest, ShortcutsReachTheMainWindowThroughTheApplication)
{
    CPlexaroApp app(Folder());
    ASSERT_TRUE(app.InitInstance());
    m_prompter.Clear(); // the first start's word on the previous project
    QKeyEvent help(QEvent::KeyPress, Qt::Key_H, Qt::ControlModifier);
    QApplication::sendEvent(app.MainFrame()->GetDeviceForm()->ConfigTree(), &help);
    ASSERT_EQ(m_prompter.Count(), 1u); // no help file in the test's program folder
    EXPECT_EQ(m_prompter.Last().text, "Can not found help file.");
    app.ExitInstance();
}

TEST_F(AppTest, KorvuOverridesOfWrongLengthAreRefusedByName)
{
    EXPECT_TRUE(ApplyKorvuSettings().isEmpty());
    const QString profile = GetProfileIniPath();
    WriteSettingValue(profile, "Korvu", "LoginMask", "5A");
    WriteSettingValue(profile, "Korvu", "Q8810Key", "00112233");
    WriteSettingValue(profile, "Korvu", "Q8810IV", "zz112233445566778899aabbccddeeff");
    EXPECT_EQ(ApplyKorvuSettings(), QStringList({"Q8810Key", "Q8810IV"}));
    WriteSettingValue(profile, "Korvu", "Q8810Key", QString(64, u'a'));
    WriteSettingValue(profile, "Korvu", "Q8810IV", QString(32, u'0'));
    EXPECT_TRUE(ApplyKorvuSettings().isEmpty());
    // Back to the build defaults for the rest of the run.
    WriteSettingValue(profile, "Korvu", "LoginMask", "");
    WriteSettingValue(profile, "Korvu", "Q8810Key", "");
    WriteSettingValue(profile, "Korvu", "Q8810IV", "");
    EXPECT_TRUE(ApplyKorvuSettings().isEmpty());
}

} // namespace
