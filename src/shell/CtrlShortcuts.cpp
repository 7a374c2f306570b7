#include "CtrlShortcuts.h"

bool DispatchCtrlKey(int key, Qt::KeyboardModifiers modifiers, IShortcutTarget& target)
{
    if (!(modifiers & Qt::ControlModifier))
        return false;
    // Ctrl+Delete belongs to the panel only while one of its trees has the focus; elsewhere (an
    // edit, say) the key goes on as usual.
    if (key == Qt::Key_Delete && target.DeleteByFocus())
        return true;
    switch (key) {
    case Qt::Key_W:
        target.OpenWebConsole();
        return true;
    case Qt::Key_F:
        target.SearchDevices();
        return true;
    case Qt::Key_L:
        target.ImportSelConfigFromFile();
        return true;
    default:
        break;
    }
    if (key == Qt::Key_S && (modifiers & Qt::AltModifier)) {
        target.SaveSelConfigToFile();
        return true;
    }
    switch (key) {
    case Qt::Key_D:
        target.QuickDuplicate();
        return true;
    case Qt::Key_S:
        target.FileSave();
        return true;
    case Qt::Key_N:
        target.NewProject();
        return true;
    case Qt::Key_O:
        target.OpenProject();
        return true;
    case Qt::Key_H:
        target.OpenHelp();
        return true;
    default:
        return false;
    }
}
