#pragma once
// Draws buttons in the desktop's visual style, or tells them to draw the classic 3-D look. The
// style is Qt's, so it is always there; a process-wide switch forces the classic look (tests and
// users who want it). Every drawing call answers false and draws nothing without a style handle.

#include <QRect>
#include <QString>

class QPainter;
class QStyle;
class QWidget;

class CXThemeHelper
{
public:
    // A style handle: the style a widget draws with.
    using HTHEME = const QStyle*;
    // The push-button part and its states.
    enum : int { BP_PUSHBUTTON = 1 };
    enum : int { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };

    CXThemeHelper();
    ~CXThemeHelper();
    CXThemeHelper(const CXThemeHelper&) = delete;
    CXThemeHelper& operator=(const CXThemeHelper&) = delete;

    bool IsAvailable() const;
    // Classic drawing for every button of the process while set.
    static void SetForceClassic(bool classic);
    static bool IsClassicForced();

    HTHEME OpenThemeData(QWidget* widget, const QString& className) const;
    bool CloseThemeData(HTHEME theme) const;
    bool IsAppThemed() const;
    bool IsThemeActive() const;
    // Fills the rectangle with the background of the widget's parent.
    bool DrawThemeParentBackground(QWidget* widget, QPainter* painter, const QRect* rect) const;
    bool DrawThemeBackground(HTHEME theme, QPainter* painter, int part, int state, const QRect& rect,
                             QWidget* widget) const;
    // flags: Qt alignment and text flags.
    bool DrawThemeText(HTHEME theme, QPainter* painter, int part, int state, const QString& text, int flags,
                       const QRect& rect, QWidget* widget) const;
    bool GetThemeBackgroundContentRect(HTHEME theme, int part, int state, const QRect& bounds, QRect* content,
                                       QWidget* widget) const;

private:
    static int s_instances;
    static bool s_forceClassic;
};

// The process-wide instance, alive for the whole run.
CXThemeHelper& ThemeHelper();
