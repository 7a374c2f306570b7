#pragma once
// The program's only top-level window: the menu bar, the toolbar and the three panes in one
// splitter (the device panel on the left, the settings form on the right, the log pane below
// them). It keeps the title in step with the project path and receives every menu, toolbar and
// shortcut command. It registers itself as its thread's main window, through which the pane
// accessors find the panes.

#include "CtrlShortcuts.h"

#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class CCboSplitterWnd;
class CDeviceCommands;
class CDeviceForm;
class CGateway;
class CLogForm;
class CSettingForm;
class QAction;
class QToolBar;
struct GatewayDeviceEntry;

class CMainFrame : public QMainWindow, public IShortcutTarget {
    Q_OBJECT
public:
    // The program's window class name, kept as the window's object name.
    static inline const QString kWindowClassName = QStringLiteral("Plexaro");
    static inline const QString kAddMenuText = QStringLiteral("Add");
    static inline const QString kNoHelpText = QStringLiteral("Can not found help file.");

    // Menu commands.
    enum Command : int {
        kCmdOptions = 5801,
        kCmdNetworkInterface = 5802,
        kCmdSave = 5803,
        kCmdSearch = 5811,
        kCmdEraseMemory = 5825,
        kCmdDeleteDevice = 5826,
        kCmdWebConsole = 5827,
        kCmdAddConfig = 5902,
        kCmdDuplicate = 5903,
        kCmdSaveToFile = 5905,
        kCmdLoadFromFile = 5910,
        kCmdAddFromFile = 5912,
        kCmdDeleteConfig = 5914,
        kCmdSort = 5915,
        kCmdToolbarDelete = 5921,
        kCmdOpen = 32875,
        kCmdNew = 32876,
        kCmdSaveAs = 32877,
        kCmdAbout = 57664,
        kCmdExit = 57665,
    };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Builds both trees; once, by start-up.
    void InitPanels();
    // Shows the Device Library; once, after the window is shown.
    void ShowDeviceLibrary();
    // String 595 with the project path, or string 1011 without one.
    void UpdateTitle();

    CDeviceForm* GetDeviceForm() const { return m_deviceForm; }
    CSettingForm* GetSettingForm() const { return m_settingForm; }
    CLogForm* GetLogForm() const { return m_logForm; }
    CDeviceForm* DeviceForm() const { return m_deviceForm; }
    CSettingForm* SettingForm() const { return m_settingForm; }
    CLogForm* LogForm() const { return m_logForm; }
    CCboSplitterWnd* Splitter() const { return m_splitter; }
    QToolBar* ToolBar() const { return m_toolBar; }

    // The action of a menu or toolbar command; null for an id the window does not have.
    QAction* Action(int id) const;
    // The toolbar's commands in button order, 0 for a separator.
    std::vector<int> ToolbarCommands() const;
    // Whether the command can be chosen now.
    bool IsCommandEnabled(int id) const;
    void UpdateCommandStates();

    // Options: reloads the project only when its path changed, and hands a changed log folder
    // to the log pane.
    void OnOptions();
    // Network Interface: stores the chosen name; Cancel stores nothing.
    void OnNetworkInterface();
    void OnAbout();
    // The device search command.
    void OnOnlinedeviceAutosearchdevice();
    // Replaces what the search command runs (the search dialog, when it is built).
    void SetDeviceSearchCommand(std::function<void()> command) { m_searchCommand = std::move(command); }

    // Puts the devices of the last search that have no tree item yet and whose model is known
    // into the Device Library; the others stay unmarked for the next call.
    void AddNewDevicesToTree();
    void AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry);

    // IShortcutTarget
    int DeleteByFocus() override;
    void OpenWebConsole() override;
    void SearchDevices() override { OnOnlinedeviceAutosearchdevice(); }
    void ImportSelConfigFromFile() override;
    void SaveSelConfigToFile() override;
    void QuickDuplicate() override;
    void FileSave() override { OnFileSave(); }
    void NewProject() override { OnFileNew(); }
    void OpenProject() override { OnFileOpen(); }
    void OpenHelp() override;

    // ---- Project files ----
    // Packs every configuration and device into the project file of the stored path. 0 saved;
    // 1 not packed (message shown; the previous project file is kept); E_FAIL when the work
    // folder, a member or the replacement of the old file failed (message shown).
    int SaveProject();
    // Save: to the stored path, or to one chosen first. 0 saved; E_FAIL when the dialog was
    // cancelled; else Save's result.
    int OnFileSave();
    // Offers to save, then saves under a chosen name. Save's result for the chosen name; without
    // one, the result of the save the question ran (E_FAIL when it ran none).
    int SaveProjectAs();
    void OnFileNew();
    void OnFileOpen();

protected:
    // Asks whether to save first; closes only after No or a save that completed.
    void closeEvent(QCloseEvent* event) override;

private:
    // The save question before the project is left: true to go on (No, or Yes and saved).
    bool SaveBeforeLeaving();
    void BuildMenus();
    void BuildToolBar();
    QAction* AddCommand(QMenu* menu, int id, const QString& text);
    QAction* MakeAction(int id, const QString& text);

    std::map<int, QAction*> m_actions;
    QToolBar* m_toolBar = nullptr;
    CCboSplitterWnd* m_splitter = nullptr;
    CDeviceForm* m_deviceForm = nullptr;
    CSettingForm* m_settingForm = nullptr;
    CLogForm* m_logForm = nullptr;
    std::function<void()> m_searchCommand;

    // The device commands: their actions, their update rule and the search dialog.
    void InstallDeviceCommands();
    // The state of a device command by the update rule; enabled as it is for any other command.
    bool DeviceCommandState(int id, bool enabled) const;
    // The search dialog without a parent, its tabs reaching the Device Library through this window.
    void RunSearchDialog();
    std::unique_ptr<CDeviceCommands> m_deviceCommands;

public:
    CDeviceCommands* DeviceCommands() const { return m_deviceCommands.get(); }
};
