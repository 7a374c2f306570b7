/*
 * Small stateless helpers for the widgets: opening a whole tree branch, masking a tab widget to
 * its visible shape, sorting screen resolutions into three classes and telling a real loss of
 * focus from a passing one.
 */
#include "WidgetHelpers.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QRegion>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidgetItem>

#include <cmath>

namespace {

// The rectangle from (left, top) to (right, bottom), right and bottom excluded, as regions of
// the window system are given.
QRect Span(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

void ExpandTreeItemRecursive(QTreeWidgetItem* item)
{
    if (!item)
        return;
    item->setExpanded(true);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandTreeItemRecursive(item->child(i));
}

void ClipTabCtrlRegion(QTabWidget* tabs, int tabWidth)
{
    if (!tabs)
        return;
    const QRect client = tabs->rect();
    const int left = client.left();
    const int top = client.top();
    // QRect::right() is left + width - 1, so the excluded edge is computed from the width.
    const int right = left + client.width();
    const int bottom = top + client.height();
    const int n = tabs->count();
    const int s = tabs->currentIndex();

    QRegion region(Span(left, top + 2, right - 2, bottom - 1));
    // Three tabs of 100 pixels end at 300, or at 304 with the last one selected, whose header is 4
    // pixels wider.
    const int x = s == n - 1 ? tabWidth * n + 4 : tabWidth * n;
    region -= QRegion(Span(x, top, right, 27));
    // Without a selected tab there is no header to add back.
    if (s >= 0) {
        // Added after the strip is cut, because the body begins 2 pixels lower: tab 1 of width 100
        // gets back 100 up to 204.
        region += QRegion(Span(tabWidth * s, top, tabWidth * (s + 1) + 4, top + 25));
        if (s != 0)
            region -= QRegion(Span(0, top, 2, top + 27));
    }
    tabs->setMask(region);
    tabs->update();
}

int ScreenDpiClass(int dpiX, int dpiY)
{
    if (dpiX == 96 && dpiY == 96)
        return 0;
    if (dpiX == 120 && dpiY == 120)
        return 1;
    return 2;
}

void GetScreenDpi(int& dpiClass)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        dpiClass = 0;
        return;
    }
    // Rounded first: 95.9 counts as 96, where a bare cast would give 95 and class 2.
    dpiClass = ScreenDpiClass(static_cast<int>(std::lround(screen->logicalDotsPerInchX())),
                              static_cast<int>(std::lround(screen->logicalDotsPerInchY())));
}

bool IsFocusLeave(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}
