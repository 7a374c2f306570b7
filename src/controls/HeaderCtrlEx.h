#pragma once
// The header of the extended list: an image list whose images a section can show at its left
// (the header check box), and a sort arrow per section that the list sets itself.

#include <QHeaderView>
#include <QList>
#include <QMap>
#include <QPixmap>

class CHeaderCtrlEx : public QHeaderView
{
    Q_OBJECT
public:
    enum class SortArrow { None, Up, Down };

    explicit CHeaderCtrlEx(QWidget* parent = nullptr);

    // Cuts a strip into square images of the strip's height; pixels of the mask colour become
    // transparent. An empty strip gives no images.
    static QList<QPixmap> ImageListFromStrip(const QPixmap& strip, const QColor& maskColor);

    void SetImageList(const QList<QPixmap>& images);
    int GetImageCount() const { return int(m_images.size()); }
    // The image a section shows, -1 for none; an index outside the image list shows nothing.
    void SetItemImage(int section, int image);
    int GetItemImage(int section) const;

    void SetSortArrow(int section, SortArrow arrow);
    SortArrow GetSortArrow(int section) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;

private:
    QList<QPixmap> m_images;
    QMap<int, int> m_sectionImages;
    QMap<int, SortArrow> m_sortArrows;
};
