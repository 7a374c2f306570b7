#include "MyComboBox.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QStyle>

CMyComboBox::CMyComboBox(QWidget* parent) : QComboBox(parent)
{
}

CMyComboBox::~CMyComboBox() = default;

int CMyComboBox::MeasureDroppedWidth() const
{
    const QFontMetrics metrics(font());
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        widest = qMax(widest, metrics.horizontalAdvance(itemText(i)) + scrollBar);
    return widest + metrics.horizontalAdvance(QStringLiteral("0"));
}

void CMyComboBox::showPopup()
{
    QAbstractItemView* list = view();
    // The list's own item margins and frame come on top, so the text is never cut by them.
    const int frame = 2 * list->frameWidth();
    const int itemsNeed = list->sizeHintForColumn(0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    m_droppedWidth = qMax(MeasureDroppedWidth(), itemsNeed) + frame;
    // Never narrower than the box, as a dropped list always is.
    list->setMinimumWidth(qMax(m_droppedWidth, width()));
    QComboBox::showPopup();
}
