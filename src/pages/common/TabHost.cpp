/*
 * Keeps a tab widget and its tab selection in step: both hold the tabs in the same order, so a
 * position means the same in each. A change of the current tab goes through OnCurrentChanged,
 * which records the choice and clips the control.
 */
#include "TabHost.h"

#include "StringTable.h"
#include "WidgetHelpers.h"

#include <QEvent>
#include <QTabBar>
#include <QTabWidget>

CTabHost::CTabHost(QTabWidget* tabs, int tabWidth) : QObject(tabs), m_tabs(tabs), m_tabWidth(tabWidth)
{
    tabs->installEventFilter(this);
    connect(tabs, &QTabWidget::currentChanged, this, [this](int position) { OnCurrentChanged(position); });
}

void CTabHost::AddTab(int stringId, QWidget* page, std::function<void()> handConfig)
{
    // Registered before addTab, because the first tab raises currentChanged while it is being
    // added and Choose needs the entry by then.
    m_selection.AddTab({stringId, std::move(handConfig)});
    // The first tab becomes current as it is added, which is its first choice.
    const int position = m_tabs->addTab(page, LoadStr(stringId));
    m_tabs->tabBar()->setTabData(position, stringId);
    if (m_selection.CurrentPosition() != m_tabs->currentIndex())
        OnCurrentChanged(m_tabs->currentIndex());
}

bool CTabHost::ChooseTab(int stringId)
{
    const int position = m_selection.PositionOf(stringId);
    if (position < 0)
        return false;
    m_tabs->setCurrentIndex(position);
    return true;
}

bool CTabHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tabs && event->type() == QEvent::Resize)
        ClipTabCtrlRegion(m_tabs, m_tabWidth);
    return QObject::eventFilter(watched, event);
}

void CTabHost::OnCurrentChanged(int position)
{
    m_selection.Choose(position);
    ClipTabCtrlRegion(m_tabs, m_tabWidth);
}
