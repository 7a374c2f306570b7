#pragma once
// The month list of the mini calendar, opened by a press on a month title: a column of months
// around the title's month that scrolls while the cursor stays above or below it, and whose row
// under the cursor is the month chosen when the button is released. The calendar keeps the mouse
// and hands every cursor position to Track.

#include <QFont>
#include <QWidget>

class CFPSMiniCalendarListCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CFPSMiniCalendarListCtrl(QWidget* owner);

    void SetMiddle(int month, int year);
    // Odd counts above 2 only.
    bool SetItemCount(int count);
    int ItemCount() const { return m_nItemCount; }
    void SetListFont(const QFont& font);
    // Sizes the list to its rows and centres it on the point (screen coordinates).
    void PlaceAround(const QPoint& globalCentre);

    // A cursor position (screen coordinates): scrolls when it is above or below the list, and
    // chooses the row under it (the first row above the list, the last below).
    void Track(const QPoint& globalPos);
    int MiddleMonth() const { return m_nMiddleMonth; }
    int MiddleYear() const { return m_nMiddleYear; }
    int ChosenMonth() const { return m_nChosenMonth; }
    int ChosenYear() const { return m_nChosenYear; }
    int RowHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RequestScroll(int direction, int step);
    void MonthOfRow(int row, int& month, int& year) const;

    int m_nMiddleMonth = 1, m_nMiddleYear = 2000;
    int m_nItemCount = 7;
    int m_nChosenMonth = 1, m_nChosenYear = 2000;
    int m_nChosenRow = 0;
    QColor m_background = Qt::white, m_text = Qt::black;
    QFont m_font;
    int m_nUpCounter = 0, m_nDownCounter = 0;
};
