/*
 * Builds the menus, the toolbar and the three panes, then turns each triggered command into work
 * on the panes, the settings or the project file. Actions sit in one map keyed by command id, and
 * triggers, enabled states and toolbar buttons all go through it, so a state set once shows in
 * both places. The project path is not held in a member: saving, opening, starting anew and the
 * title go through the stored setting. Saving answers 0 on success, and New, Open and closing go
 * on only after a No or that 0.
 */
#include "MainFrame.h"

#include "ConfigCommands.h"
#include "DeviceCommands.h"
#include "DeviceForm.h"
#include "LogForm.h"
#include "PaneAccessors.h"
#include "SettingForm.h"
#include "ShellArt.h"
#include "ShellDialogs.h"

#include "CboSplitterWnd.h"

#include "PaneLogSink.h"

#include "DeviceMgr.h"
#include "FileDialogs.h"
#include "Gateway.h"
#include "GroupMgr.h"
#include "ProjectArchive.h"
#include "ResultCodes.h"
#include "GatewayDeviceEntry.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "StandardPaths.h"
#include "StringTable.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QTreeWidget>
#include <QToolBar>
#include <QUrl>

namespace {

constexpr int kTitleWithPathId = 595;
constexpr int kTitleId = 1011;
constexpr int kInterfaceBufferSize = 512;
constexpr int kProjectFilterId = 553;
constexpr int kCloseQuestionId = 594;
constexpr int kSaveQuestionId = 596;
constexpr int kPackFailedId = 9581;
// The single %s receives the project path as UTF-8 char data, so a changed wording must keep
// exactly one string placeholder.
constexpr char kPackFailedText[] = "The project could not be packed into %s. The previous project file is kept.";
const QString kDefaultProjectName = QStringLiteral("Plexaro.prj");
const QString kGeneral = QStringLiteral("General");
const QString kNetworkInterface = QStringLiteral("NetworkInterface");

// The commands whose work exists; the others stay in the menus, disabled, until theirs does.
bool IsBuilt(int id)
{
    // An id missing here is not necessarily disabled: the configuration rule receives the false as
    // its input, and the device rule can replace it.
    switch (id) {
    case CMainFrame::kCmdOptions:
    case CMainFrame::kCmdNetworkInterface:
    case CMainFrame::kCmdAbout:
    case CMainFrame::kCmdExit:
    case CMainFrame::kCmdSave:
    case CMainFrame::kCmdSaveAs:
    case CMainFrame::kCmdNew:
    case CMainFrame::kCmdOpen:
        return true;
    default:
        return false;
    }
}

} // namespace

// The order matters: the actions must exist before the device commands connect to them, and the
// panes before anything that asks a form for its trees or commands.
CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(kWindowClassName);
    BuildMenus();
    BuildToolBar();

    m_splitter = new CCboSplitterWnd(kPanelColor, this);
    // Each callback both stores the form and returns it, so the three members are set once this
    // call returns; the lines below use them without a null check.
    m_splitter->CreatePanes(
        this, [this](QWidget* owner) { return m_deviceForm = new CDeviceForm(owner); },
        [this](QWidget* owner) { return m_settingForm = new CSettingForm(owner); },
        [this](QWidget* owner) { return m_logForm = new CLogForm(owner); });
    setCentralWidget(m_splitter);

    m_settingForm->Initialize(this);
    m_deviceForm->Initialize(this);
    m_logForm->InitColumns();
    // Until this has run, the pane accessors do not find this window, so a line logged through
    // CPaneLogSink during the steps above does not reach its log pane.
    RegisterMainFrame(this);
    for (QTreeWidget* tree : {m_deviceForm->DeviceTree(), m_deviceForm->ConfigTree()})
        connect(tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateCommandStates(); });
    UpdateTitle();
    UpdateCommandStates();
    // Comes after the builders because it walks m_actions, which they fill. Until it has run,
    // DeviceCommandState() passes the plain state through unchanged.
    InstallDeviceCommands();
}

CMainFrame::~CMainFrame()
{
    // Runs before the base class destroys the child panes, so the accessors no longer lead to this
    // window while its panes are torn down.
    UnregisterMainFrame(this);
}

// Creates the action, files it under its id and connects its work. Call it once per id: a second
// call would replace the map entry and leave the earlier action connected but out of reach of
// UpdateCommandStates().
QAction* CMainFrame::MakeAction(int id, const QString& text)
{
    auto* action = new QAction(text, this);
    action->setData(id);
    m_actions[id] = action;
    switch (id) {
    case kCmdOptions:
        connect(action, &QAction::triggered, this, [this] { OnOptions(); });
        break;
    case kCmdNetworkInterface:
        connect(action, &QAction::triggered, this, [this] { OnNetworkInterface(); });
        break;
    case kCmdAbout:
        connect(action, &QAction::triggered, this, [this] { OnAbout(); });
        break;
    case kCmdExit:
        connect(action, &QAction::triggered, this, [this] { close(); });
        break;
    case kCmdSave:
        connect(action, &QAction::triggered, this, [this] { OnFileSave(); });
        break;
    case kCmdSaveAs:
        // SaveProject() refreshes the title only on success. The extra call also covers a new path
        // that was stored before its save failed.
        connect(action, &QAction::triggered, this, [this] {
            SaveProjectAs();
            UpdateTitle();
        });
        break;
    case kCmdNew:
        connect(action, &QAction::triggered, this, [this] { OnFileNew(); });
        break;
    case kCmdOpen:
        connect(action, &QAction::triggered, this, [this] { OnFileOpen(); });
        break;
    default:
        // The configuration commands belong to the device panel.
        connect(action, &QAction::triggered, this, [this, id] {
            // The states are refreshed only when Run() answers true. Device commands pass through
            // here too, in addition to the handler that InstallDeviceCommands() connects.
            if (m_deviceForm->ConfigCommands().Run(id))
                UpdateCommandStates();
        });
        break;
    }
    return action;
}

QAction* CMainFrame::AddCommand(QMenu* menu, int id, const QString& text)
{
    QAction* action = MakeAction(id, text);
    menu->addAction(action);
    return action;
}

void CMainFrame::BuildMenus()
{
    // The shortcut texts after the tab are shown only; the keys themselves are taken before
    // normal dispatch by the application's shortcut table.
    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    AddCommand(project, kCmdNew, QStringLiteral("New...\tCtrl+N"));
    AddCommand(project, kCmdOpen, QStringLiteral("Open...\tCtrl+O"));
    AddCommand(project, kCmdSave, QStringLiteral("Save\tCtrl+S"));
    AddCommand(project, kCmdSaveAs, QStringLiteral("Save As..."));
    project->addSeparator();
    AddCommand(project, kCmdExit, QStringLiteral("Exit"));

    QMenu* device = menuBar()->addMenu(QStringLiteral("&Device"));
    AddCommand(device, kCmdSearch, QStringLiteral("Search...\tCtrl+F"));
    AddCommand(device, kCmdWebConsole, QStringLiteral("Web Console...\tCtrl+W"));
    AddCommand(device, kCmdDeleteDevice, QStringLiteral("Delete...\tCtrl+Del"));
    AddCommand(device, kCmdEraseMemory, QStringLiteral("Erase Internal Memory"));

    QMenu* config = menuBar()->addMenu(QStringLiteral("&Configuration"));
    QMenu* add = config->addMenu(kAddMenuText);
    AddCommand(add, kCmdAddConfig, QStringLiteral("Add Configuration..."));
    AddCommand(add, kCmdAddFromFile, QStringLiteral("Add from File..."));
    AddCommand(config, kCmdLoadFromFile, QStringLiteral("Load from File...\tCtrl+L"));
    AddCommand(config, kCmdSaveToFile, QStringLiteral("Save to File...\tCtrl+Alt+S"));
    AddCommand(config, kCmdDuplicate, QStringLiteral("Duplicate...\tCtrl+D"));
    AddCommand(config, kCmdDeleteConfig, QStringLiteral("Delete...\tCtrl+Del"));
    AddCommand(config, kCmdSort, QStringLiteral("Sort..."));

    QMenu* options = menuBar()->addMenu(QStringLiteral("&Options"));
    AddCommand(options, kCmdNetworkInterface, QStringLiteral("Network Interface..."));
    AddCommand(options, kCmdOptions, QStringLiteral("Options..."));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    AddCommand(help, kCmdAbout, QStringLiteral("&About..."));

    // Recomputing just before a menu opens catches changes that moved no tree selection and so
    // raised no signal.
    for (QMenu* menu : {project, device, config, add, options, help})
        connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandStates(); });
}

void CMainFrame::BuildToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Toolbar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar128"));
    m_toolBar->setIconSize(QSize(32, 32));
    m_toolBar->setMovable(false);
    struct Button {
        int id;
        const char* text;
    };
    const Button buttons[] = {{kCmdNew, "New"},
                              {kCmdOpen, "Open"},
                              {kCmdSave, "Save"},
                              {0, nullptr},
                              {kCmdSearch, "Search"},
                              {kCmdWebConsole, "Web Console"},
                              {0, nullptr},
                              {kCmdAddConfig, "Add Configuration"},
                              {kCmdAddFromFile, "Add from File"},
                              {kCmdSaveToFile, "Save to File"},
                              {0, nullptr},
                              {kCmdToolbarDelete, "Delete"}};
    // Counts pictures, not table rows: a separator takes none. Search is the fifth row but gets
    // picture 3, and Delete, the last row, gets picture 8.
    int picture = 0;
    for (const Button& button : buttons) {
        if (button.id == 0) {
            m_toolBar->addSeparator();
            continue;
        }
        // Commands the menus already made are reused. The toolbar's Delete has no menu entry, so
        // its action is made here, which also files it in m_actions for the state updates.
        QAction* action = m_actions.count(button.id) && button.id != kCmdToolbarDelete
            ? m_actions[button.id]
            : MakeAction(button.id, QString::fromLatin1(button.text));
        // The toolbar buttons share the menu's actions but show a picture and a short tip.
        auto* toolAction = new QAction(ToolbarPicture(picture++), QString::fromLatin1(button.text), this);
        toolAction->setData(button.id);
        // Clicks flow from the button to the shared action, so the work is connected once; the
        // enabled state flows back the other way through changed().
        connect(toolAction, &QAction::triggered, action, &QAction::trigger);
        connect(action, &QAction::changed, toolAction, [toolAction, action] { toolAction->setEnabled(action->isEnabled()); });
        // changed() reports later changes only, so the present state is copied once by hand.
        toolAction->setEnabled(action->isEnabled());
        m_toolBar->addAction(toolAction);
    }
}

std::vector<int> CMainFrame::ToolbarCommands() const
{
    std::vector<int> ids;
    for (const QAction* action : m_toolBar->actions())
        ids.push_back(action->isSeparator() ? 0 : action->data().toInt());
    return ids;
}

QAction* CMainFrame::Action(int id) const
{
    // find() rather than [] keeps a question about an unknown id from inserting a null action,
    // which UpdateCommandStates() would then dereference.
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

bool CMainFrame::IsCommandEnabled(int id) const
{
    // The configuration rule is asked first, with the plain answer as its input. The device rule
    // is not part of this result; UpdateCommandStates() applies it on top.
    if (CConfigCommands::IsConfigCommand(id))
        return m_deviceForm->ConfigCommands().UpdateConfigCommandUI(id, IsBuilt(id));
    if (id == kCmdToolbarDelete)
        return m_deviceForm->CanDelete();
    return IsBuilt(id);
}

void CMainFrame::UpdateCommandStates()
{
    // Setting a state that differs fires the action's changed() signal, through which the matching
    // toolbar button follows.
    for (const auto& [id, action] : m_actions)
        action->setEnabled(DeviceCommandState(id, IsCommandEnabled(id)));
}

void CMainFrame::InitPanels()
{
    m_deviceForm->InitTrees();
    UpdateTitle();
}

void CMainFrame::ShowDeviceLibrary()
{
    m_deviceForm->ShowTree(0);
}

void CMainFrame::UpdateTitle()
{
    const QString path = IniReadString(QStringLiteral("Database"), QStringLiteral("Path"), QString(), GetProfileIniPath());
    // The path is converted to UTF-8 because the %s takes a char pointer; the temporary lives
    // until the whole expression has been evaluated.
    setWindowTitle(path.isEmpty() ? LoadStr(kTitleId)
                                  : FormatStringId(kTitleWithPathId, "Orvak Plexaro - %s", path.toUtf8().constData()));
}

void CMainFrame::OnOptions()
{
    // The dialog reports only whether it was accepted, so a change is found by comparing the
    // stored values from before and after it.
    const QString projectBefore = GetProjectPath();
    const QString logBefore = GetLogFolder();
    if (!ShellDialogs().RunPreferences(this))
        return;
    const QString project = GetProjectPath();
    const QString log = GetLogFolder();
    UpdateTitle();
    if (project != projectBefore)
        m_deviceForm->LoadDatabase();
    if (log != logBefore)
        m_logForm->SetLogFolder(log);
}

void CMainFrame::OnNetworkInterface()
{
    const QString profile = GetProfileIniPath();
    const QString current = IniReadString(kGeneral, kNetworkInterface, QString(), profile, kInterfaceBufferSize);
    QString chosen;
    if (ShellDialogs().RunNetworkInterface(current, this, chosen))
        WriteSettingValue(profile, kGeneral, kNetworkInterface, chosen);
}

void CMainFrame::OpenHelp()
{
    // Only a file found in the program folder is opened, as a file, never as a command.
    const QString path = GetHelpFilePath();
    if (path.isEmpty()) {
        Prompt(0, kNoHelpText, PromptKind::TopmostWarning, this);
        return;
    }
    // fromLocalFile() gives the URL the file scheme; parsed as plain URL text, a path such as
    // "C:/help.pdf" would have "c" taken for its scheme.
    ShellDialogs().OpenUrl(QUrl::fromLocalFile(path));
}

void CMainFrame::OnAbout()
{
    ShellDialogs().ShowAbout(this);
}

void CMainFrame::OnOnlinedeviceAutosearchdevice()
{
    // An installed replacement takes over completely; the built-in dialog runs only while none is
    // set.
    if (m_searchCommand)
        m_searchCommand();
    else
        RunSearchDialog();
}

int CMainFrame::DeleteByFocus()
{
    return m_deviceForm->DeleteByFocus();
}

void CMainFrame::AddNewDevicesToTree()
{
    // Without model profiles no device could be recognised, so the search results are left as they
    // are.
    if (GetModelProfileCount() == 0)
        return;
    for (auto& entry : CDeviceMgr::GetInstance()->GetSearchResults()) {
        if (!entry || entry->treeLink)
            continue;
        // The lookup key is the id in lower-case hex without padding: 26 becomes "0x1a".
        if (FindModelNameByProductId(QString::asprintf("0x%x", entry->record.ModHwId)).isEmpty())
            continue;
        m_deviceForm->AddDeviceItem(*entry);
    }
}

void CMainFrame::AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry)
{
    // The gateway's info is tested here because it is dereferenced below. An entry that already
    // has a tree link is skipped, so repeated calls add no second item for it.
    if (!gateway || !entry || !gateway->GetGatewayInfo() || entry->entry.treeLink || GetModelProfileCount() == 0)
        return;
    if (FindModelNameByProductId(QString::asprintf("0x%x", entry->entry.record.ModHwId)).isEmpty())
        return;
    // Stays null when no device is handed back, which is why it is tested before the id is set.
    CDevice* device = nullptr;
    m_deviceForm->AddGatewayDeviceItem(entry->entry, *gateway->GetGatewayInfo(), &device);
    // The gateway knows the device by this id; a device added without it would be stored as 0.
    if (device)
        device->SetGatewayUniqueID(entry->uniqueId);
}

void CMainFrame::ImportSelConfigFromFile()
{
    m_deviceForm->ConfigCommands().ImportSelConfigFromFile();
}

void CMainFrame::SaveSelConfigToFile()
{
    m_deviceForm->ConfigCommands().SaveSelConfigToFile();
}

void CMainFrame::QuickDuplicate()
{
    m_deviceForm->ConfigCommands().QuickDuplicate();
}

// ---- Project files ----------------------------------------------------------------------------

int CMainFrame::SaveProject()
{
    // Takes the focus from any field still being edited, so an editor that commits on focus loss
    // does so before the content is gathered.
    setFocus();
    CProjectArchive::SaveContent content;
    content.groups = CGroupMgr::GetInstance()->ConfigMembers();
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    for (int i = 0; i < devices->GetCount(); ++i) {
        const CDevice* device = devices->GetAt(i);
        // Saving is deferred to a callback, so the device must stay alive until archive.Save() is
        // done. SaveDatabase() gets the folder, not the file: for "/tmp/w/dev.db" it is "/tmp/w".
        // Its 0 for success becomes true.
        content.devices.push_back(
            [device](const QString& path) { return device->SaveDatabase(QFileInfo(path).absolutePath()) == 0; });
    }
    // The archive is given this sink's address; declared first, the sink is destroyed after the
    // archive.
    CPaneLogSink log;
    CProjectArchive archive(&log);
    const CProjectArchive::SaveResult saved = archive.Save(GetProjectPath(), content);
    // Callers that leave the project compare with 0 only, so both 1 and E_FAIL hold them back.
    switch (saved.status) {
    case CProjectArchive::SaveStatus::Saved:
        UpdateTitle();
        return 0;
    case CProjectArchive::SaveStatus::PackFailed:
        Prompt(kPackFailedId, FormatStringId(kPackFailedId, kPackFailedText, qUtf8Printable(saved.path)), PromptKind::Ok,
               this);
        return 1;
    default:
        return E_FAIL;
    }
}

int CMainFrame::OnFileSave()
{
    if (GetProjectPath().isEmpty()) {
        const QString path = SaveFileDialogNamed(LoadStr(kProjectFilterId), GetProjectFilePath());
        if (path.isEmpty())
            return E_FAIL;
        // SaveProject() takes its target from the stored path, so the choice has to be stored
        // before it runs.
        SetProjectPath(path);
    }
    return SaveProject();
}

int CMainFrame::SaveProjectAs()
{
    int result = E_FAIL;
    if (PromptId(kSaveQuestionId, PromptKind::YesNoCancel, this) == PromptAnswer::Yes)
        result = OnFileSave();
    // Read after the question, because the save it ran may have stored a first path; the dialog
    // then proposes that one.
    const QString current = GetProjectPath();
    const QString path = SaveFileDialogNamed(LoadStr(kProjectFilterId), current.isEmpty() ? GetProjectFilePath() : current);
    // A project the first save stored is saved, even when no second name is chosen.
    if (path.isEmpty())
        return result;
    SetProjectPath(path);
    return SaveProject();
}

bool CMainFrame::SaveBeforeLeaving()
{
    // An answer other than these three falls to the default and keeps the project open.
    switch (PromptId(kSaveQuestionId, PromptKind::YesNoCancel, this)) {
    case PromptAnswer::No:
        return true;
    case PromptAnswer::Yes:
    case PromptAnswer::Ok:
        // A project that could not be saved is not left behind.
        return OnFileSave() == 0;
    default:
        return false;
    }
}

void CMainFrame::OnFileNew()
{
    if (!SaveBeforeLeaving())
        return;
    m_deviceForm->ClearConfigTree();
    m_deviceForm->ClearDeviceTree();
    // With no stored path, the next Save asks for a name instead of writing over the project just
    // left.
    SetProjectPath(QString());
    UpdateTitle();
    UpdateCommandStates();
}

void CMainFrame::OnFileOpen()
{
    if (!SaveBeforeLeaving())
        return;
    // Nothing is cleared until a file has been chosen, so cancelling this dialog leaves the open
    // project in place.
    const QString path = OpenFileDialogNamed(LoadStr(kProjectFilterId), kDefaultProjectName);
    if (path.isEmpty())
        return;
    m_deviceForm->ClearConfigTree();
    m_deviceForm->ClearDeviceTree();
    // LoadDatabase() takes no argument, so the new path is stored before it is called.
    SetProjectPath(path);
    m_deviceForm->LoadDatabase();
    UpdateTitle();
    UpdateCommandStates();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Starts as false, so an answer the switch does not name keeps the window open. The Exit
    // command calls close() and therefore passes through here as well.
    bool close = false;
    switch (PromptId(kCloseQuestionId, PromptKind::YesNoCancel, this)) {
    case PromptAnswer::No:
        close = true;
        break;
    case PromptAnswer::Yes:
    case PromptAnswer::Ok:
        // SaveProject() needs a stored path; without one, SaveProjectAs() obtains it first. Either
        // must give 0 for the window to close.
        close = (GetProjectPath().isEmpty() ? SaveProjectAs() : SaveProject()) == 0;
        break;
    default:
        break;
    }
    if (close)
        event->accept();
    else
        event->ignore();
}
