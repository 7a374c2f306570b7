/*
 * Draws a column of months around a middle month and turns the cursor's height into a chosen
 * month. Painting and choosing both derive a row's month through MonthOfRow, from the middle month
 * and the row count. Font and row count must be set before PlaceAround, which sizes the window
 * from them, and the row count before SetMiddle, which takes the centre row from it.
 */
#include "MiniCalendarListCtrl.h"

#include "DateFormat.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// A scroll request moves the list only after this many.
constexpr int kScrollDelay = 9;
// Pixels beyond the edge; farther out, a request counts double and moves two months.
constexpr int kFastScrollDistance = 15;
} // namespace

CFPSMiniCalendarListCtrl::CFPSMiniCalendarListCtrl(QWidget* owner)
    : QWidget(owner, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void CFPSMiniCalendarListCtrl::SetMiddle(int month, int year)
{
    m_nMiddleMonth = m_nChosenMonth = month;
    m_nMiddleYear = m_nChosenYear = year;
    m_nChosenRow = m_nItemCount / 2;
    update();
}

bool CFPSMiniCalendarListCtrl::SetItemCount(int count)
{
    // An odd count leaves as many rows above the middle month as below it.
    if (count <= 2 || count % 2 == 0)
        return false;
    m_nItemCount = count;
    return true;
}

void CFPSMiniCalendarListCtrl::SetListFont(const QFont& font)
{
    m_font = font;
}

int CFPSMiniCalendarListCtrl::RowHeight() const
{
    return QFontMetrics(m_font).boundingRect(
                                   QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        .height();
}

void CFPSMiniCalendarListCtrl::PlaceAround(const QPoint& globalCentre)
{
    const QFontMetrics fm(m_font);
    int widest = 0;
    for (int m = 1; m <= 12; ++m)
        widest = std::max(widest, fm.horizontalAdvance(EnglishMonthName(m) + QStringLiteral(" 0000")));
    const QSize size(widest + 20, m_nItemCount * RowHeight() + 3);
    setGeometry(QRect(globalCentre - QPoint(size.width() / 2, size.height() / 2), size));
}

void CFPSMiniCalendarListCtrl::MonthOfRow(int row, int& month, int& year) const
{
    // Months are counted from year 0 so that year ends need no special case. With 7 rows around
    // January 2024, row 0 gives 24288 - 3 = 24285, which is year 2023, remainder 9: October 2023.
    const int index = m_nMiddleYear * 12 + (m_nMiddleMonth - 1) - m_nItemCount / 2 + row;
    year = index / 12;
    month = index % 12 + 1;
}

void CFPSMiniCalendarListCtrl::RequestScroll(int direction, int step)
{
    int& counter = direction < 0 ? m_nUpCounter : m_nDownCounter;
    (direction < 0 ? m_nDownCounter : m_nUpCounter) = 0;
    // Calls are counted, not time: with step 1 the tenth request moves the list one month, with
    // step 2 the fifth brings the counter to 10 and moves it two.
    counter += step;
    if (counter <= kScrollDelay)
        return;
    counter = 0;
    const int index = m_nMiddleYear * 12 + (m_nMiddleMonth - 1) + direction * step;
    // The list stays within the years 100 to 9999.
    if (index < 100 * 12 || index > 9999 * 12 + 11)
        return;
    m_nMiddleYear = index / 12;
    m_nMiddleMonth = index % 12 + 1;
}

void CFPSMiniCalendarListCtrl::Track(const QPoint& globalPos)
{
    const QRect area = geometry();
    if (globalPos.y() < area.top()) {
        RequestScroll(-1, area.top() - globalPos.y() > kFastScrollDistance ? 2 : 1);
        m_nChosenRow = 0;
    } else if (globalPos.y() > area.bottom()) {
        RequestScroll(1, globalPos.y() - area.bottom() > kFastScrollDistance ? 2 : 1);
        m_nChosenRow = m_nItemCount - 1;
    } else {
        m_nUpCounter = m_nDownCounter = 0;
        // The window is 3 pixels taller than its rows, so the clamp keeps the lowest pixels on the
        // last row.
        m_nChosenRow = std::clamp((globalPos.y() - area.top()) / std::max(1, RowHeight()), 0, m_nItemCount - 1);
    }
    // Must follow the scroll, which may have changed the middle month that the row is counted
    // from.
    MonthOfRow(m_nChosenRow, m_nChosenMonth, m_nChosenYear);
    update();
}

void CFPSMiniCalendarListCtrl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.setFont(m_font);
    const int h = RowHeight();
    for (int row = 0; row < m_nItemCount; ++row) {
        int month = 0, year = 0;
        MonthOfRow(row, month, year);
        const QRect line(0, 1 + row * h, width(), h);
        const bool chosen = row == m_nChosenRow;
        if (chosen)
            p.fillRect(line, m_text);
        p.setPen(chosen ? m_background : m_text);
        p.drawText(line.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   EnglishMonthName(month) + u' ' + QString::number(year));
    }
}
