#pragma once
// Which tab of a host page's tab control is chosen, by the string id of its label rather than by
// its position, and the configuration handed to the chosen tab's page again on every choice (a
// tab page looks its property up then; its controls keep what they show).

#include <functional>
#include <vector>

class CTabSelection {
public:
    struct Tab {
        int stringId = -1;
        std::function<void()> handConfig; // gives the tab's page the configuration again
    };

    // Appends a tab; its position is the order of the calls.
    void AddTab(Tab tab);
    int Count() const { return static_cast<int>(m_tabs.size()); }
    // The string id of the tab at the position, -1 outside.
    int IdAt(int position) const;
    // The position of the tab with the id, -1 when none has it.
    int PositionOf(int stringId) const;
    // Chooses the tab at the position and hands its page the configuration again; a position
    // outside chooses none.
    void Choose(int position);
    int CurrentId() const { return IdAt(m_current); }
    int CurrentPosition() const { return m_current; }

private:
    std::vector<Tab> m_tabs;
    int m_current = -1;
};
