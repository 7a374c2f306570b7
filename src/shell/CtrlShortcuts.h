#pragma once
// The program-wide Ctrl-key shortcuts, tested before normal key handling in a fixed order: the
// first that matches takes the key. Alt is looked at only for Ctrl+Alt+S, so the other letters
// act with Alt as without it.

#include <Qt>

class IShortcutTarget {
public:
    virtual ~IShortcutTarget() = default;
    // 1 when a tree of the device panel had the focus and so takes Ctrl+Delete.
    virtual int DeleteByFocus() = 0;
    virtual void OpenWebConsole() = 0;
    virtual void SearchDevices() = 0;
    virtual void ImportSelConfigFromFile() = 0;
    virtual void SaveSelConfigToFile() = 0;
    virtual void QuickDuplicate() = 0;
    virtual void FileSave() = 0;
    virtual void NewProject() = 0;
    virtual void OpenProject() = 0;
    virtual void OpenHelp() = 0;
};

// A key press with its modifiers: true when a shortcut took it. Only presses with Ctrl held count.
bool DispatchCtrlKey(int key, Qt::KeyboardModifiers modifiers, IShortcutTarget& target);
