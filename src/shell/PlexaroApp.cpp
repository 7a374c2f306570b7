#include "PlexaroApp.h"

#include "CtrlShortcuts.h"
#include "KorvuSettings.h"
#include "LogForm.h"
#include "MainFrame.h"
#include "ShellArt.h"
#include "SingleInstance.h"

#include "AppResources.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "GroupConfigDirectory.h"
#include "GroupMgr.h"
#include "MessageBoxPrompter.h"
#include "ProgramSettings.h"
#include "ProgressWindowHost.h"
#include "RulePropertyRegistration.h"
#include "Prompter.h"
#include "StringTable.h"
#include "SystemUtilities.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>

namespace {

constexpr uint32_t kEmulationXp = 8000;
constexpr uint32_t kEmulationCurrent = 11000;

} // namespace

CPlexaroApp::CPlexaroApp(const QString& instanceFolder)
    : m_instanceFolder(instanceFolder)
{
}

CPlexaroApp::~CPlexaroApp()
{
    if (m_prompter)
        SetPrompter(nullptr);
}

void CPlexaroApp::UseMessageBoxPrompter()
{
    m_prompter = std::make_unique<CMessageBoxPrompter>();
    SetPrompter(m_prompter.get());
}

bool CPlexaroApp::InitInstance()
{
    // Before any configuration is made: the last project is reopened below.
    RegisterRuleProperty();
    // Without its resources the program would start textless and without models: it says
    // where it looked, in English since the texts are among what is missing, and ends.
    if (!HoldsProgramResources(ProgramFolder())) {
        m_resourcesMissing = true;
        Prompt(0, QStringLiteral("Plexaro cannot start: its resource folder (the Model folder and "
                                 "Lang/PlexaroEnu.txt) was not found. It looked in:\n%1\n"
                                 "Reinstall Plexaro, or start it from its build folder.")
                      .arg(ProgramFoldersLookedIn().join(u'\n')),
               PromptKind::Error);
        return false;
    }
    m_instance = std::make_unique<CSingleInstance>(m_instanceFolder);
    if (!m_instance->Acquire())
        return false;
    m_instance->SetRaiseHandler([this] { RaiseMainWindow(); });

    EnableDebugPrivilege();
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName().left(260);
    SetBrowserEmulation(programName, GetWindowsVersionCode() == 1 ? kEmulationXp : kEmulationCurrent);

    // Texts are data, read by absolute path from the program folder; nothing else is loaded.
    LoadStringTable(DefaultStringTablePath());
    ApplyCodePageSetting();
    InitAppResources();
    m_resourcesUp = true;
    m_refusedKorvuKeys = ApplyKorvuSettings();
    m_configDirectory = std::make_unique<CGroupConfigDirectory>();
    SetConfigDirectory(m_configDirectory.get());

    m_frame = std::make_unique<CMainFrame>();
    m_frame->setWindowIcon(ProgramIcon());
    for (const QString& key : m_refusedKorvuKeys)
        m_frame->GetLogForm()->AddLog(
            QStringLiteral("Profile.ini [Korvu] %1 is not a hex value of the right length; the built-in value stays.").arg(key));
    m_frame->InitPanels();
    // The device list's search runs under the tools' progress window from here on.
    CProgressWindowHost::Install();
    m_frame->showMaximized();
    qApp->installEventFilter(this);
    m_filterInstalled = true;
    m_frame->ShowDeviceLibrary();
    return true;
}

int CPlexaroApp::ExitInstance()
{
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
    // The window goes first: its panes hold pointers into both trees.
    m_frame.reset();
    CGroupMgr::ReleaseInstance();
    CDeviceMgr::ReleaseInstance();
    if (m_configDirectory) {
        SetConfigDirectory(nullptr);
        m_configDirectory.reset();
    }
    if (m_resourcesUp) {
        ExitAppResources();
        m_resourcesUp = false;
    }
    return 0;
}

void CPlexaroApp::RaiseMainWindow()
{
    if (!m_frame)
        return;
    if (m_frame->isMinimized())
        m_frame->showNormal();
    QWidget* front = QApplication::activeModalWidget();
    if (!front)
        front = m_frame.get();
    front->raise();
    front->activateWindow();
}

bool CPlexaroApp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && m_frame && watched->isWidgetType()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The shortcut table takes keys meant for the main window, not those of a modal dialog.
        QWidget* window = static_cast<QWidget*>(watched)->window();
        if (window == m_frame.get() && DispatchCtrlKey(key->key(), key->modifiers(), *m_frame))
            return true;
    }
    return QObject::eventFilter(watched, event);
}
