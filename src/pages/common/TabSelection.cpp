/*
 * Holds the tabs in a vector whose index is the tab position, and remembers the chosen position or
 * -1.
 */
#include "TabSelection.h"

void CTabSelection::AddTab(Tab tab)
{
    m_tabs.push_back(std::move(tab));
}

int CTabSelection::IdAt(int position) const
{
    if (position < 0 || position >= Count())
        return -1;
    return m_tabs[static_cast<size_t>(position)].stringId;
}

int CTabSelection::PositionOf(int stringId) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_tabs[static_cast<size_t>(i)].stringId == stringId)
            return i;
    }
    return -1;
}

void CTabSelection::Choose(int position)
{
    m_current = (position >= 0 && position < Count()) ? position : -1;
    if (m_current < 0)
        return;
    const Tab& tab = m_tabs[static_cast<size_t>(m_current)];
    // Choosing the current tab again calls this again, since no test compares the new position
    // with the old.
    if (tab.handConfig)
        tab.handConfig();
}
