#pragma once
// One box of the peer-to-peer map: the rule at a position of the list (none for the empty box
// that stands in while there is no rule), whether it is selected and whether the mouse is over
// its From or To area. Its rectangles follow from its position (P2PMapLayout.h).

#include "P2PMapLayout.h"

class CP2PRule;

class CP2PRuleBox {
public:
    CP2PRuleBox(CP2PRule* rule, int index) : m_rule(rule), m_index(index) {}

    CP2PRule* Rule() const { return m_rule; }
    int Index() const { return m_index; }
    bool IsEmptyBox() const { return m_rule == nullptr; }
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsOverFrom() const { return m_overFrom; }
    bool IsOverTo() const { return m_overTo; }

    // Sets the hover flags from the map point (both cleared outside the box).
    void TrackMouse(QPoint mapPoint);
    // A click at the map point: outside the box it unselects it and meets nothing; inside it
    // selects it and gives the active area under the point.
    EP2PArea Click(QPoint mapPoint);

private:
    CP2PRule* m_rule = nullptr;
    int m_index = 0;
    bool m_selected = false;
    bool m_overFrom = false;
    bool m_overTo = false;
};
