/*
 * Lays out panes from recorded sizes and replaces the standard splitter bars with flat ones.
 * SetPaneInfo only stores numbers; RecalcLayout turns them into minimums, stretch factors and
 * sizes, so it has to run after the panes are added and their sizes recorded. The bars come from
 * createHandle, read their colour from the splitter, and move the panes once, on release.
 */
#include "FlatSplitterWnd.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSplitterHandle>

namespace {

// A bar that is one flat strip of the splitter's colour. A drag shows nothing on the way; the
// panes move when the bar is let go.
class FlatHandle : public QSplitterHandle
{
public:
    FlatHandle(Qt::Orientation orientation, CFlatSplitterWnd* parent) : QSplitterHandle(orientation, parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton) {
            // The grip is the distance from the bar's own edge to the press point, kept so that
            // the bar does not jump on release.
            m_grip = Pick(event->position().toPoint());
            m_dragging = true;
        }
        event->accept();
    }
    // Moves are swallowed because the base handler would start resizing or show its tracking line.
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_dragging) {
            m_dragging = false;
            // The release point is taken in the splitter's coordinates, which moveSplitter
            // expects. A bar gripped at 2 and released at 302 goes to 300.
            moveSplitter(Pick(parentWidget()->mapFromGlobal(event->globalPosition().toPoint())) - m_grip);
        }
        event->accept();
    }
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        // The cast holds because the constructor accepts only a CFlatSplitterWnd as parent.
        painter.fillRect(event->rect(), static_cast<CFlatSplitterWnd*>(splitter())->GetBarColor());
    }

private:
    int Pick(const QPoint& point) const { return orientation() == Qt::Horizontal ? point.x() : point.y(); }

    int m_grip = 0;
    bool m_dragging = false;
};

} // namespace

CFlatSplitterWnd::CFlatSplitterWnd(const QColor& barColor, Qt::Orientation orientation, QWidget* parent)
    : QSplitter(orientation, parent), m_barColor(barColor)
{
    setHandleWidth(kBarWidth);
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    setFrameShape(QFrame::NoFrame);
    setChildrenCollapsible(false);
    setOpaqueResize(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFlatSplitterWnd::~CFlatSplitterWnd() = default;

void CFlatSplitterWnd::SetPaneInfo(int index, int ideal, int minimum)
{
    if (index < 0)
        return;
    // Panes may be described in any order; skipped indexes get zero for both values.
    while (m_paneInfo.size() <= index)
        m_paneInfo.append(PaneInfo{});
    m_paneInfo[index] = PaneInfo{ideal, minimum};
}

void CFlatSplitterWnd::RecalcLayout()
{
    QList<int> sizes;
    const int panes = count();
    for (int i = 0; i < panes; ++i) {
        const PaneInfo info = i < m_paneInfo.size() ? m_paneInfo.at(i) : PaneInfo{};
        QWidget* pane = widget(i);
        if (orientation() == Qt::Horizontal)
            pane->setMinimumWidth(info.minimum);
        else
            pane->setMinimumHeight(info.minimum);
        // Only the last pane grows with the window; the others keep their sizes.
        setStretchFactor(i, i == panes - 1 ? 1 : 0);
        sizes.append(info.ideal);
    }
    if (panes > 0) {
        const int total = orientation() == Qt::Horizontal ? contentsRect().width() : contentsRect().height();
        int used = 0;
        for (int i = 0; i < panes - 1; ++i)
            used += sizes.at(i) + handleWidth();
        // With a width of 800, a first pane of 240 and a bar of 5, the last pane gets 800 - 245 =
        // 555. When the others already use up the space, it keeps its ideal size.
        sizes.last() = qMax(sizes.last(), total - used);
        setSizes(sizes);
    }
}

QSplitterHandle* CFlatSplitterWnd::createHandle()
{
    return new FlatHandle(orientation(), this);
}

void CFlatSplitterWnd::paintEvent(QPaintEvent* event)
{
    // The border around the panes is the bar colour; the panes cover the rest.
    QPainter painter(this);
    painter.fillRect(event->rect(), m_barColor);
}

