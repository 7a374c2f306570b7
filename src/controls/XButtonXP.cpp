/*
 * Draws a push button with icon and caption, either through a theme handle or as a classic
 * bevelled button, and lets it work as a toggle. Setters and events store state and ask for a
 * repaint; DrawItem reads that state, opens the theme when needed and passes the resulting look to
 * DrawIconAndText. Space and Enter become mouse presses and releases, so keyboard and mouse share
 * the base button's click logic. The theme handle stays open between paints until a style change
 * or the destructor closes it.
 */
#include "XButtonXP.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace {

bool IsPressKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

CXButtonXP::CXButtonXP(QWidget* parent) : COddButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

CXButtonXP::~CXButtonXP()
{
    if (m_theme)
        ThemeHelper().CloseThemeData(m_theme);
}

// A pixel becomes the plain average of its red, green and blue with its alpha kept: (200, 100, 30)
// gives 330 / 3 = 110, while white stops at 254. Converting to ARGB32 first guarantees the pixel
// layout that the QRgb cast relies on.
QImage CXButtonXP::GreyCopy(const QImage& image)
{
    QImage grey = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            if (pixel == 0)
                continue;
            const int level = qMin((qRed(pixel) + qGreen(pixel) + qBlue(pixel)) / 3, 254);
            line[x] = qRgba(level, level, level, qAlpha(pixel));
        }
    }
    return grey;
}

// Later drawing uses the icon's first listed size, or 32 x 32 if it lists none. The grey copy is
// made once here, so painting does not convert it again; a null icon leaves both empty.
void CXButtonXP::SetIcon(const QIcon& icon, int alignment)
{
    m_icon = icon;
    m_greyIcon = QPixmap();
    m_iconSize = QSize();
    if (!m_icon.isNull()) {
        const QList<QSize> sizes = m_icon.availableSizes();
        m_iconSize = sizes.isEmpty() ? QSize(32, 32) : sizes.first();
        m_greyIcon = QPixmap::fromImage(GreyCopy(m_icon.pixmap(m_iconSize).toImage()));
    }
    m_iconAlignment = alignment;
    repaint();
}

void CXButtonXP::SetBackgroundColor(const QColor& color)
{
    m_background = color;
    update();
}

void CXButtonXP::SetToggle(bool on)
{
    setCheckable(on);
    setChecked(false);
    update();
}

// Qt ignores setChecked on a button that is not checkable, so SetToggle(true) has to come first;
// calling SetToggle again clears the state.
void CXButtonXP::SetToggleState(bool pressed)
{
    setChecked(pressed);
    update();
}

void CXButtonXP::EnableTheming(bool on)
{
    m_themingEnabled = on;
    update();
}

void CXButtonXP::DrawItem(QPainter& painter, const QRect& rect, const DrawItemState& state)
{
    CXThemeHelper& helper = ThemeHelper();
    painter.fillRect(rect, m_background);
    // Opening waits for a paint and is then skipped until changeEvent sets m_firstPaint again.
    // While the helper is unavailable the flag stays set, so later paints try again.
    if (m_firstPaint && helper.IsAvailable()) {
        if (m_theme)
            helper.CloseThemeData(m_theme);
        m_theme = helper.OpenThemeData(this, QStringLiteral("Button"));
        m_firstPaint = false;
    }
    // A toggle shows its state; while the mouse holds it inside, the state it would flip to.
    const bool pressed = isCheckable() ? (isChecked() != state.selected) : state.selected;
    const bool themed = m_theme && m_themingEnabled && helper.IsAppThemed();
    m_drawnThemed = themed;

    QRect face = rect;
    if (themed) {
        helper.DrawThemeParentBackground(this, &painter, &rect);
        // The first match wins: a disabled button ignores press and hover, and a focused button
        // under the mouse looks hot, not defaulted.
        int part = CXThemeHelper::PBS_NORMAL;
        if (state.disabled)
            part = CXThemeHelper::PBS_DISABLED;
        else if (pressed)
            part = CXThemeHelper::PBS_PRESSED;
        else if (m_mouseOver)
            part = CXThemeHelper::PBS_HOT;
        else if (state.focus || state.isDefault)
            part = CXThemeHelper::PBS_DEFAULTED;
        helper.DrawThemeBackground(m_theme, &painter, CXThemeHelper::BP_PUSHBUTTON, part, rect, this);
    } else {
        painter.fillRect(rect.adjusted(1, 1, -1, -1), palette().color(QPalette::Button));
        // The black frame takes the outermost pixel on each side, so the bevel moves in by one: an
        // 80 x 24 button leaves it 78 x 22. A pressed toggle gets no frame.
        if ((state.focus || state.isDefault) && !(isCheckable() && pressed)) {
            painter.setPen(Qt::black);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(face.adjusted(0, 0, -1, -1));
            face.adjust(1, 1, -1, -1);
        }
        qDrawWinButton(&painter, face, palette(), pressed, nullptr);
    }
    DrawIconAndText(painter, rect, state, pressed, themed);

    if (state.focus && !state.noFocusRect) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect.adjusted(3, 3, -3, -3);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void CXButtonXP::DrawIconAndText(QPainter& painter, const QRect& rect, const DrawItemState& state, bool pressed,
                                 bool themed)
{
    const QString caption = text();
    const QPoint shift = (pressed && !themed) ? QPoint(1, 1) : QPoint(0, 0);
    QRect textRect = rect;
    if (!m_icon.isNull()) {
        const QSize size = m_iconSize;
        int x = rect.left() + (rect.width() - size.width()) / 2;
        // Beside a caption the icon keeps half its width as outer margin and the text gets the
        // space on its other side. In a button 100 wide starting at 0, a 32 wide icon on the right
        // starts at 100 - 16 - 32 = 52 and the text ends at 51; on the left they start at 16 and
        // 48.
        if (!caption.isEmpty()) {
            if (m_iconAlignment == ICON_RIGHT) {
                x = rect.right() + 1 - size.width() / 2 - size.width();
                textRect.setRight(x - 1);
            } else {
                x = rect.left() + size.width() / 2;
                textRect.setLeft(x + size.width());
            }
        }
        const QPoint at = QPoint(x, rect.top() + (rect.height() - size.height()) / 2) + shift;
        if (state.disabled && !m_greyIcon.isNull())
            painter.drawPixmap(at, m_greyIcon);
        else
            painter.drawPixmap(at, m_icon.pixmap(size, state.disabled ? QIcon::Disabled : QIcon::Normal));
    }
    if (caption.isEmpty())
        return;
    const int flags = Qt::TextSingleLine | Qt::AlignVCenter | (m_icon.isNull() ? Qt::AlignHCenter : Qt::AlignLeft);
    textRect.translate(shift);
    if (themed) {
        ThemeHelper().DrawThemeText(m_theme, &painter, CXThemeHelper::BP_PUSHBUTTON,
                                    state.disabled ? CXThemeHelper::PBS_DISABLED : CXThemeHelper::PBS_NORMAL,
                                    caption, flags, textRect, this);
    } else if (state.disabled) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(textRect.translated(1, 1), flags, caption);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawText(textRect, flags, caption);
    } else {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(textRect, flags, caption);
    }
}

void CXButtonXP::SendMouse(QEvent::Type type)
{
    // A key press is a click at the button's corner, so toggling works as with the mouse.
    const QPointF at(1, 1);
    QMouseEvent event(type, at, mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // The handlers are called directly, not through the event queue, so isDown() is already
    // current when this returns.
    if (type == QEvent::MouseButtonPress)
        mousePressEvent(&event);
    else
        mouseReleaseEvent(&event);
}

void CXButtonXP::keyPressEvent(QKeyEvent* event)
{
    // Repeats of any held key end here, so holding Space gives one press and, on release, one
    // click.
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (IsPressKey(event->key())) {
        SendMouse(QEvent::MouseButtonPress);
        event->accept();
        return;
    }
    COddButton::keyPressEvent(event);
}

void CXButtonXP::keyReleaseEvent(QKeyEvent* event)
{
    if (event->isAutoRepeat()) {
        event->accept();
        return;
    }
    if (IsPressKey(event->key())) {
        // Without a press still in force, for example when the key went down in another control,
        // the release does nothing.
        if (isDown())
            SendMouse(QEvent::MouseButtonRelease);
        event->accept();
        return;
    }
    COddButton::keyReleaseEvent(event);
}

void CXButtonXP::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A toggle flips once for a double-click; a plain button counts it as a second click.
    if (isCheckable()) {
        event->accept();
        return;
    }
    COddButton::mouseDoubleClickEvent(event);
}

void CXButtonXP::enterEvent(QEnterEvent* event)
{
    if (!m_mouseOver) {
        m_mouseOver = true;
        update();
    }
    COddButton::enterEvent(event);
}

void CXButtonXP::leaveEvent(QEvent* event)
{
    if (m_mouseOver) {
        m_mouseOver = false;
        update();
    }
    COddButton::leaveEvent(event);
}

void CXButtonXP::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::ThemeChange) {
        // The style may be another one now; it is taken again at the next paint.
        if (m_theme) {
            ThemeHelper().CloseThemeData(m_theme);
            m_theme = nullptr;
        }
        // With the handle cleared, this flag is what makes DrawItem open a new one; without it the
        // button would stay in the classic look.
        m_firstPaint = true;
        update();
    }
    COddButton::changeEvent(event);
}
