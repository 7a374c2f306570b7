/*
 * Keeps a box's hover and selection flags by testing map points against the rectangles of its
 * position.
 */
#include "P2PRuleBox.h"

void CP2PRuleBox::TrackMouse(QPoint mapPoint)
{
    const EP2PArea area = P2PAreaAt(m_index, mapPoint);
    m_overFrom = area == EP2PArea::From;
    m_overTo = area == EP2PArea::To;
}

EP2PArea CP2PRuleBox::Click(QPoint mapPoint)
{
    // Plain parts of the box select it too.
    m_selected = P2PBoxRect(m_index).contains(mapPoint);
    return m_selected ? P2PAreaAt(m_index, mapPoint) : EP2PArea::None;
}
