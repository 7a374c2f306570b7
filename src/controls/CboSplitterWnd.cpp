/*
 * Builds a two-row layout once: a nested horizontal splitter holding two views on top, and one
 * view below. CreatePanes adds the widgets, records sizes with SetPaneInfo, then has RecalcLayout
 * apply them. GetPaneByIndex finds the views by position, so it depends on the order in which they
 * were added.
 */
#include "CboSplitterWnd.h"

#include <QGuiApplication>
#include <QScreen>

CCboSplitterWnd::CCboSplitterWnd(const QColor& barColor, QWidget* parent)
    : CFlatSplitterWnd(barColor, Qt::Vertical, parent)
{
}

CCboSplitterWnd::~CCboSplitterWnd() = default;

int CCboSplitterWnd::CreatePanes(QWidget* parent, const ViewFactory& topLeft, const ViewFactory& topRight,
                                 const ViewFactory& bottom)
{
    if (m_nested)
        return E_FAIL;
    if (parent && parentWidget() != parent)
        setParent(parent);
    m_nested = new CFlatSplitterWnd(GetBarColor(), Qt::Horizontal, this);
    m_nested->setContentsMargins(0, 0, 0, 0);
    addWidget(m_nested);
    auto create = [](const ViewFactory& factory, QWidget* owner) {
        // A missing factory, or one that returns null, yields an empty widget, which keeps the
        // pane positions fixed.
        QWidget* view = factory ? factory(owner) : nullptr;
        return view ? view : new QWidget(owner);
    };
    m_nested->addWidget(create(topLeft, m_nested));
    m_nested->addWidget(create(topRight, m_nested));
    addWidget(create(bottom, this));

    m_nested->SetPaneInfo(0, kLeftWidth, kLeftMinimum);
    // The desktop's full height, not its work area.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int desktopHeight = screen ? screen->geometry().height() : 0;
    // A height of 1080 gives 1080 * 5 / 7 = 771; without a screen the ideal is 0 and the minimum
    // decides.
    SetPaneInfo(0, TopRowHeight(desktopHeight), kTopMinimum);
    // The bottom row takes what is left; a small window must not squeeze it away altogether.
    SetPaneInfo(1, 0, kBottomMinimum);
    m_nested->RecalcLayout();
    RecalcLayout();
    return 0;
}

QWidget* CCboSplitterWnd::GetPaneByIndex(int index) const
{
    if (!m_nested)
        return nullptr;
    switch (index) {
    case 0:
        return m_nested->widget(0);
    case 1:
        return m_nested->widget(1);
    case 2:
        return widget(1);
    default:
        return nullptr;
    }
}
