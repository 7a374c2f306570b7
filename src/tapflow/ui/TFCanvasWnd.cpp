/*
 * Passes the window's input to the rule property and paints the image the property renders. The
 * property holds the scroll state; bar actions go to it as scroll codes, and SyncBars copies the
 * result back to the Qt bars. LayoutBars settles which bars show and how much room is left, on
 * each resize and Refresh. An event filter watches the number edit and commits its text when it
 * loses focus.
 */
#include "TFCanvasWnd.h"

#include "ScrollBarAdapter.h"
#include "TFproperty.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

namespace {

const QString kDeleteText = QStringLiteral("Delete...");
constexpr int kDeleteCommandId = 5800;

// Template 135's dialog units in pixels of its 8-point font.
QRect FromDialogUnits(int x, int y, int w, int h)
{
    // Integer division drops fractions: (4, 6, 86, 21) becomes x 6, y 9, width 129, height 34.
    return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8);
}

} // namespace

CTFCanvasWnd::CTFCanvasWnd(CTFproperty* property, QWidget* parent)
    : CSettingPage(parent), m_property(property)
{
    // Qt no longer clears the background before painting, so the image drawn in paintEvent has to
    // cover the client area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held, and OnMouseMove would miss
    // plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_bars = new CScrollBarAdapter(this, nullptr, m_hBar, m_vBar, this);
    connect(m_vBar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnBarAction(true, action); });
    connect(m_hBar, &QAbstractSlider::actionTriggered, this, [this](int action) { OnBarAction(false, action); });

    m_runOnce = new QPushButton(QStringLiteral("Run Once"), this);
    m_runOnce->setGeometry(FromDialogUnits(4, 6, 86, 21));
    m_runOnce->hide();
    m_clear = new QPushButton(QStringLiteral("Clear"), this);
    m_clear->setGeometry(FromDialogUnits(100, 6, 86, 21));
    m_clear->hide();
    connect(m_clear, &QPushButton::clicked, this, [this] { m_property->OnClear(); });
    connect(m_runOnce, &QPushButton::clicked, this, [this] { m_property->OnRunOnce(); });
    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setGeometry(FromDialogUnits(181, 79, 40, 14));
    m_numberEdit->hide();
    m_numberEdit->installEventFilter(this);
}

CTFCanvasWnd::~CTFCanvasWnd()
{
    // Closing must not commit the number edit into rules on their way out.
    m_numberEdit->removeEventFilter(this);
}

QSize CTFCanvasWnd::ClientSize() const
{
    // isHidden tells whether the bar itself was hidden, so the result also holds before the window
    // is on screen, when isVisible would be false for both bars.
    const int w = width() - (m_vBar->isHidden() ? 0 : m_vBar->sizeHint().width());
    const int h = height() - (m_hBar->isHidden() ? 0 : m_hBar->sizeHint().height());
    return {std::max(0, w), std::max(0, h)};
}

void CTFCanvasWnd::SyncBars()
{
    m_bars->SetBar(ScrollBarKind::Vertical, m_property->GetVScroll());
    m_bars->SetBar(ScrollBarKind::Horizontal, m_property->GetHScroll());
}

void CTFCanvasWnd::LayoutBars()
{
    // The vertical range comes from the rules alone; whether the horizontal bar shows depends on
    // the width left beside the vertical one.
    m_property->UpdateScrollRanges();
    const ScrollBarState v = m_property->GetVScroll();
    // A bar is needed when the last reachable position lies above the minimum. With min 0 and max
    // 99, a page of 40 gives 99 - 39 = 60 and shows it; a page of 100 gives 0 and hides it.
    const bool vShown = v.max - (v.page > 0 ? v.page - 1 : 0) > v.min;
    const int barWidth = vShown ? m_vBar->sizeHint().width() : 0;
    const int clientWidth = std::max(0, width() - barWidth);
    // Sized twice: the first call, at full height, lets the property decide on the horizontal bar
    // for the reduced width; the second gives it the height left above that bar.
    m_property->OnSize(QSize(clientWidth, height()));
    const int barHeight = m_property->IsHScrollShown() ? m_hBar->sizeHint().height() : 0;
    const int clientHeight = std::max(0, height() - barHeight);
    m_property->OnSize(QSize(clientWidth, clientHeight));
    // Follows the final OnSize, so the bars take the state for the settled size.
    SyncBars();
    m_vBar->setGeometry(clientWidth, 0, barWidth, clientHeight);
    m_hBar->setGeometry(0, clientHeight, clientWidth, barHeight);
}

void CTFCanvasWnd::Refresh()
{
    LayoutBars();
    update();
}

// Both bars share the same codes, so kLineUp means one step left on the horizontal bar. Qt has
// already moved sliderPosition when this signal arrives, but not yet the bar's value.
void CTFCanvasWnd::OnBarAction(bool vertical, int action)
{
    int code = 0;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = CTFproperty::kLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: code = CTFproperty::kLineDown; break;
    case QAbstractSlider::SliderPageStepSub: code = CTFproperty::kPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: code = CTFproperty::kPageDown; break;
    case QAbstractSlider::SliderToMinimum: code = CTFproperty::kTop; break;
    case QAbstractSlider::SliderToMaximum: code = CTFproperty::kBottom; break;
    case QAbstractSlider::SliderMove: code = CTFproperty::kThumbTrack; break;
    default: return;
    }
    QScrollBar* bar = vertical ? m_vBar : m_hBar;
    if (vertical)
        m_property->OnVScroll(code, bar->sliderPosition());
    else
        m_property->OnHScroll(code, bar->sliderPosition());
    // The bar applies the position it holds once this returns: the canvas's own step.
    bar->setSliderPosition(vertical ? m_property->GetVScroll().pos : m_property->GetHScroll().pos);
}

void CTFCanvasWnd::paintEvent(QPaintEvent*)
{
    // The image is drawn at the window's origin, which is why the mouse handlers pass their points
    // on without an offset. The bars are synced after rendering, so they match the state just
    // drawn.
    const QImage canvas = m_property->RenderCanvas(ClientSize());
    SyncBars();
    QPainter painter(this);
    painter.drawImage(0, 0, canvas);
}

void CTFCanvasWnd::resizeEvent(QResizeEvent* event)
{
    CSettingPage::resizeEvent(event);
    LayoutBars();
}

void CTFCanvasWnd::mousePressEvent(QMouseEvent* event)
{
    // Takes the focus from the number edit first, so its text is committed before the property
    // handles the click.
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton)
        m_property->OnLButtonDown(event->position().toPoint());
    event->accept();
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so the
// property gets OnLButtonDown once and then OnLButtonDblClk.
void CTFCanvasWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_property->OnLButtonDblClk(event->position().toPoint());
    event->accept();
}

void CTFCanvasWnd::mouseMoveEvent(QMouseEvent* event)
{
    m_property->OnMouseMove(event->position().toPoint());
    event->accept();
}

void CTFCanvasWnd::wheelEvent(QWheelEvent* event)
{
    // Only vertical turning is passed on, in eighths of a degree; a common wheel gives 120 for one
    // notch, positive when turned away from the user.
    m_property->OnMouseWheel(event->angleDelta().y());
    event->accept();
}

void CTFCanvasWnd::contextMenuEvent(QContextMenuEvent* event)
{
    // The pointer is already null if the last menu closed and deleted itself, and deleting null
    // does nothing.
    delete m_menu.data();
    const int entries = m_property->OnContextMenu(event->pos());
    event->accept();
    if (entries == 0)
        return;
    m_menu = new QMenu(this);
    m_menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int i = 0; i < entries; ++i) {
        QAction* item = m_menu->addAction(kDeleteText);
        item->setData(kDeleteCommandId);
        // Acts on the property's selection at the time the entry is chosen; the menu keeps no item
        // of its own.
        connect(item, &QAction::triggered, this, [this] { m_property->DeleteSelectedItem(); });
    }
    // popup returns at once, so the menu must outlive this handler; WA_DeleteOnClose frees it
    // later.
    m_menu->popup(event->globalPos());
}

bool CTFCanvasWnd::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QRect tip = m_property->GetToolTipRect();
        QString text = m_property->GetToolTipText();
        if (!text.isEmpty() && tip.contains(help->pos())) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            // Passing the rectangle makes Qt hide the tip once the mouse leaves it.
            QToolTip::showText(help->globalPos(), text, this, tip);
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return CSettingPage::event(event);
}

bool CTFCanvasWnd::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_numberEdit) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key the property claims is swallowed before the edit sees it. FocusOut is never
            // swallowed, so the edit still finishes its own focus handling after the commit.
            if (m_property->FilterNumberEditKey(key->key()))
                return true;
        } else if (event->type() == QEvent::FocusOut) {
            CommitNumberEdit();
        }
    }
    return CSettingPage::eventFilter(watched, event);
}

void CTFCanvasWnd::CommitNumberEdit()
{
    // Read first, because the edit is emptied at the end. The property receives the text even if
    // the edit is already hidden.
    const QString text = m_numberEdit->text();
    if (m_numberEdit->isVisible()) {
        m_numberEdit->hide();
        update();
    }
    m_property->CommitNumberEdit(text);
    m_numberEdit->selectAll();
    m_numberEdit->clear();
}
