/*
 * Maps push-button states and drawing requests onto the QStyle that a widget draws with. A caller
 * gets a handle from OpenThemeData, which is the widget's own style, borrowed and not owned, and
 * passes it back to the drawing calls. The forced classic switch changes the answers of
 * IsAppThemed and IsThemeActive alone; the drawing calls ignore it, so a caller has to ask before
 * it draws.
 */
#include "XThemeHelper.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

// Set to 0 before constructors run at start-up, so the count made by the global helper below is
// not overwritten afterwards.
int CXThemeHelper::s_instances = 0;
bool CXThemeHelper::s_forceClassic = false;

namespace {

CXThemeHelper g_themeHelper;

QStyleOptionButton ButtonOption(int state, const QRect& rect, QWidget* widget)
{
    QStyleOptionButton option;
    if (widget)
        option.initFrom(widget);
    option.rect = rect;
    // initFrom copies the widget's live hover and focus, which are cleared here so that the state
    // argument alone decides the look: PBS_NORMAL draws without a highlight even under the mouse.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    if (state == CXThemeHelper::PBS_DISABLED)
        option.state &= ~QStyle::State_Enabled;
    else
        option.state |= QStyle::State_Enabled;
    // Sunken and raised exclude each other, so the raised flag set above has to go again.
    if (state == CXThemeHelper::PBS_PRESSED) {
        option.state |= QStyle::State_Sunken;
        option.state &= ~QStyle::State_Raised;
    }
    if (state == CXThemeHelper::PBS_HOT)
        option.state |= QStyle::State_MouseOver;
    if (state == CXThemeHelper::PBS_DEFAULTED)
        option.features |= QStyleOptionButton::DefaultButton;
    return option;
}

} // namespace

CXThemeHelper::CXThemeHelper()
{
    ++s_instances;
}

CXThemeHelper::~CXThemeHelper()
{
    --s_instances;
}

bool CXThemeHelper::IsAvailable() const
{
    return s_instances > 0;
}

void CXThemeHelper::SetForceClassic(bool classic)
{
    s_forceClassic = classic;
}

bool CXThemeHelper::IsClassicForced()
{
    return s_forceClassic;
}

CXThemeHelper::HTHEME CXThemeHelper::OpenThemeData(QWidget* widget, const QString&) const
{
    return (IsAvailable() && widget) ? widget->style() : nullptr;
}

// Nothing is released, since the style is borrowed; the answer just tells whether there was a
// handle.
bool CXThemeHelper::CloseThemeData(HTHEME theme) const
{
    return IsAvailable() && theme;
}

bool CXThemeHelper::IsAppThemed() const
{
    return IsAvailable() && !s_forceClassic;
}

bool CXThemeHelper::IsThemeActive() const
{
    return IsAppThemed();
}

bool CXThemeHelper::DrawThemeParentBackground(QWidget* widget, QPainter* painter, const QRect* rect) const
{
    if (!IsAvailable() || !widget || !painter || !rect)
        return false;
    // A top-level widget has no parent and falls back to its own background.
    const QWidget* parent = widget->parentWidget() ? widget->parentWidget() : widget;
    painter->fillRect(*rect, parent->palette().brush(parent->backgroundRole()));
    return true;
}

bool CXThemeHelper::DrawThemeBackground(HTHEME theme, QPainter* painter, int part, int state, const QRect& rect,
                                        QWidget* widget) const
{
    if (!IsAvailable() || !theme || !painter || part != BP_PUSHBUTTON)
        return false;
    const QStyleOptionButton option = ButtonOption(state, rect, widget);
    theme->drawControl(QStyle::CE_PushButtonBevel, &option, painter, widget);
    return true;
}

bool CXThemeHelper::DrawThemeText(HTHEME theme, QPainter* painter, int part, int state, const QString& text,
                                  int flags, const QRect& rect, QWidget* widget) const
{
    if (!IsAvailable() || !theme || !painter || part != BP_PUSHBUTTON)
        return false;
    const QPalette palette = widget ? widget->palette() : theme->standardPalette();
    theme->drawItemText(painter, rect, flags, palette, state != PBS_DISABLED, text, QPalette::ButtonText);
    return true;
}

bool CXThemeHelper::GetThemeBackgroundContentRect(HTHEME theme, int part, int state, const QRect& bounds,
                                                  QRect* content, QWidget* widget) const
{
    if (!IsAvailable() || !theme || !content || part != BP_PUSHBUTTON)
        return false;
    // The same option as for the bevel, so the contents fit the bevel drawn for that state.
    const QStyleOptionButton option = ButtonOption(state, bounds, widget);
    *content = theme->subElementRect(QStyle::SE_PushButtonContents, &option, widget);
    return true;
}

CXThemeHelper& ThemeHelper()
{
    return g_themeHelper;
}
