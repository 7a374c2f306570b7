#pragma once
// Helpers for the trees, tab widgets and drawn editors of the pages.

class QFocusEvent;
class QTabWidget;
class QTreeWidgetItem;

// Expands the item, then each of its children in turn, depth first.
void ExpandTreeItemRecursive(QTreeWidgetItem* item);

// Masks a tab widget with fixed-width tabs (tabWidth pixels each) so the strip to the right of
// the tab headers shows the parent's background; pages call it after each resize and selection.
void ClipTabCtrlRegion(QTabWidget* tabs, int tabWidth);

// The scaling class of the drawn editors: 0 at 96 x 96 pixels per inch, 1 at 120 x 120, 2 for
// anything else (a mixed pair included).
int ScreenDpiClass(int dpiX, int dpiY);
// The class of the primary screen (0 without a screen).
void GetScreenDpi(int& dpiClass);

// Whether a control losing its focus was left for another control of the program: a box or
// another window taking the activation, or a popup or menu bar taking the keys, is no leave.
bool IsFocusLeave(const QFocusEvent* event);
