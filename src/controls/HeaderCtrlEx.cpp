/*
 * Keeps an image index and a sort arrow per section and feeds them into the style option when Qt
 * paints the header. The setters only store the value and ask for a repaint;
 * initStyleOptionForIndex does the actual lookup. Both maps are keyed by logical index, so the
 * settings follow a section that is moved.
 */
#include "HeaderCtrlEx.h"

#include <QBitmap>
#include <QStyleOptionHeader>

CHeaderCtrlEx::CHeaderCtrlEx(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QList<QPixmap> CHeaderCtrlEx::ImageListFromStrip(const QPixmap& strip, const QColor& maskColor)
{
    QList<QPixmap> images;
    const int side = strip.height();
    if (strip.isNull() || side <= 0)
        return images;
    // A strip of 48 by 16 gives three images, at x = 0, 16 and 32. A remainder narrower than the
    // height is dropped.
    for (int x = 0; x + side <= strip.width(); x += side) {
        QPixmap image = strip.copy(x, 0, side, side);
        image.setMask(image.createMaskFromColor(maskColor, Qt::MaskInColor));
        images.append(image);
    }
    return images;
}

void CHeaderCtrlEx::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    viewport()->update();
}

void CHeaderCtrlEx::SetItemImage(int section, int image)
{
    // Removing the entry makes GetItemImage fall back to -1.
    if (image < 0)
        m_sectionImages.remove(section);
    else
        m_sectionImages.insert(section, image);
    updateSection(section);
}

int CHeaderCtrlEx::GetItemImage(int section) const
{
    return m_sectionImages.value(section, -1);
}

void CHeaderCtrlEx::SetSortArrow(int section, SortArrow arrow)
{
    if (arrow == SortArrow::None)
        m_sortArrows.remove(section);
    else
        m_sortArrows.insert(section, arrow);
    updateSection(section);
}

CHeaderCtrlEx::SortArrow CHeaderCtrlEx::GetSortArrow(int section) const
{
    return m_sortArrows.value(section, SortArrow::None);
}

void CHeaderCtrlEx::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    // The base call comes first because it fills in the whole option, including a sort indicator
    // that the code below replaces.
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The arrows are the list's own; Qt's single sort indicator plays no part.
    switch (GetSortArrow(logicalIndex)) {
    case SortArrow::Up:
        option->sortIndicator = QStyleOptionHeader::SortUp;
        break;
    case SortArrow::Down:
        option->sortIndicator = QStyleOptionHeader::SortDown;
        break;
    case SortArrow::None:
        option->sortIndicator = QStyleOptionHeader::None;
        break;
    }
    const int image = GetItemImage(logicalIndex);
    // The index is checked here and not when it is set, so a section's image may be chosen before
    // the image list arrives.
    if (image >= 0 && image < m_images.size()) {
        option->icon = QIcon(m_images.at(image));
        option->iconAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    }
}
