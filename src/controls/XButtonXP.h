#pragma once
// The device panel's tree buttons: an owner-drawn push button with an icon beside its text, an
// optional toggle (stays pressed while its tree is shown) and hot tracking, drawn in the desktop's
// style or, where that is switched off, in the classic 3-D look.

#include "OddButton.h"
#include "XThemeHelper.h"

#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QPixmap>

class CXButtonXP : public COddButton
{
    Q_OBJECT
public:
    enum : int { ICON_LEFT = 1, ICON_RIGHT = 2 };

    explicit CXButtonXP(QWidget* parent = nullptr);
    ~CXButtonXP() override;

    // Takes the icon (replacing the previous one and its grey copy) and redraws at once.
    void SetIcon(const QIcon& icon, int alignment = ICON_LEFT);
    void SetBackgroundColor(const QColor& color);
    // Toggle mode; also releases the button.
    void SetToggle(bool on);
    // Pressed (true) or released look of a toggle button.
    void SetToggleState(bool pressed);
    bool GetToggle() const { return isCheckable(); }
    bool GetToggleState() const { return isChecked(); }
    void EnableTheming(bool on);
    bool IsThemingEnabled() const { return m_themingEnabled; }

    QPixmap GetGreyIcon() const { return m_greyIcon; }
    QSize GetIconSize() const { return m_iconSize; }
    // Whether the last paint used the desktop's style.
    bool WasDrawnThemed() const { return m_drawnThemed; }

    // The grey copy of an image: every pixel but the fully transparent black ones gets the grey
    // of its average brightness, at most 254, and keeps its alpha.
    static QImage GreyCopy(const QImage& image);

protected:
    void DrawItem(QPainter& painter, const QRect& rect, const DrawItemState& state) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SendMouse(QEvent::Type type);
    void DrawIconAndText(QPainter& painter, const QRect& rect, const DrawItemState& state, bool pressed, bool themed);

    QColor m_background{Qt::white};
    bool m_firstPaint = true;
    bool m_mouseOver = false;
    bool m_themingEnabled = true;
    bool m_drawnThemed = false;
    CXThemeHelper::HTHEME m_theme = nullptr;
    QIcon m_icon;
    QPixmap m_greyIcon;
    QSize m_iconSize;
    int m_iconAlignment = ICON_LEFT;
};
