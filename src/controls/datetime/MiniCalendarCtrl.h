#pragma once
// A painted month calendar: one or more months, each with its title, day initials and six weeks
// of days, arrows to page, optional "Today" and "None" buttons, selection of a day or a range,
// a mark on today and special days in their own font. The date logic is CFPSMiniCalendarModel.

#include "MiniCalendarModel.h"

#include <QFont>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <vector>

// Non-zero for a special day; the user value is the one given with the callback.
using SpecialDaysCallback = int (*)(const COleDateTime* day, uint32_t userValue);

class CFPSMiniCalendarListCtrl;

class CFPSMiniCalendarCtrl : public QWidget {
    Q_OBJECT
public:
    // Style bits.
    static constexpr uint32_t kRangeSelect = 0x0040;
    static constexpr uint32_t kNoTodayMark = 0x0080;
    static constexpr uint32_t kTodayButton = 0x0100;
    static constexpr uint32_t kNoneButton = 0x0200;
    static constexpr uint32_t kAutoFitFonts = 0x0400;
    static constexpr uint32_t kNo3DBorder = 0x0800;

    explicit CFPSMiniCalendarCtrl(uint32_t style = 0, QWidget* parent = nullptr);
    ~CFPSMiniCalendarCtrl() override;

    CFPSMiniCalendarModel& Model() { return m_model; }
    const CFPSMiniCalendarModel& Model() const { return m_model; }

    void SetRowsAndColumns(int rows, int cols);
    void SetCurrentMonthAndYear(int month, int year);
    void SetSelectedDate(const COleDateTime& date, bool none = false);
    COleDateTime GetSelectedDate() const { return m_model.GetSelectedDate(); }
    void SelectToday();
    void SelectNone();
    void ScrollRight(int pages = 1);
    void ScrollLeft(int pages = 1);
    void SetMaxSize(int width, int height);
    void SetSpecialDaysCallback(SpecialDaysCallback callback, uint32_t userValue);
    void SetMinFontSize(int size);
    void SetDefaultFontName(const QString& face);
    void SetMonthName(int month, const QString& name);
    QString GetMonthName(int month) const;
    void SetHeaderFont(const QString& face, int size, bool bold, bool italic, bool underline, const QColor& colour);
    void SetDaysOfWeekFont(const QString& face, int size, bool bold, bool italic, bool underline, const QColor& colour);
    void SetDaysFont(const QString& face, int size, bool bold, bool italic, bool underline, const QColor& colour);
    void SetSpecialDaysFont(const QString& face, int size, bool bold, bool italic, bool underline, const QColor& colour);
    QSize ComputeSize();
    void SizeToContent();
    QSize GetBorderSize() const { return {6, 6}; }
    QSize sizeHint() const override;

    // Where a day is drawn (for the owner and tests); an empty rectangle when it is not shown.
    QRect DayRect(const COleDateTime& day) const;
    QRect TodayButtonRect() const { return m_rcTodayButton; }
    QRect NoneButtonRect() const { return m_rcNoneButton; }
    QRect LeftArrowRect() const { return m_rcLeftArrow; }
    QRect RightArrowRect() const { return m_rcRightArrow; }
    // The title of a month cell (0 is the first, row by row); a press there opens the month list.
    QRect TitleRect(int cell) const;
    CFPSMiniCalendarListCtrl* MonthList() const;

signals:
    void clicked();       // a day selection ended, or "Today" or "None" was released
    void doubleClicked(); // a day was double-clicked
    void monthsChanged(); // the shown months moved

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct FontInfo {
        QFont font;
        QColor colour;
    };
    struct DayHit {
        QRect rect;
        COleDateTime date;
    };
    void SetFont(FontInfo& info, const QString& face, int size, bool bold, bool italic, bool underline,
                 const QColor& colour);
    void MeasureCell();
    void AutoFitFonts();
    void Layout();
    const DayHit* DayAt(const QPoint& pos) const;
    bool IsSpecial(const COleDateTime& day) const;
    int ButtonRowHeight() const;
    void OpenMonthList(int cell, const QPoint& globalPos);
    void CloseMonthList();

    CFPSMiniCalendarModel m_model;
    FontInfo m_HeaderFont, m_DaysOfWeekFont, m_DaysFont, m_SpecialDaysFont;
    QColor m_cFaceColor, m_cBackColor, m_cGrayText;
    bool m_bMarkToday = true;
    bool m_bShowTodayButton = false;
    bool m_bShowNoneButton = false;
    bool m_b3DBorder = true;
    bool m_bAutoFitFonts = false;
    QString m_strMonthNames[12];
    int m_nMaxWidth = -1, m_nMaxHeight = -1;
    QString m_strFontFace = QStringLiteral("Tahoma");
    int m_nMinFontSize = 5;
    SpecialDaysCallback m_pfnSpecialDays = nullptr;
    uint32_t m_dwSpecialDaysData = 0;

    bool m_bSelecting = false, m_bScrolling = false;
    bool m_bTodayDown = false, m_bTodayInside = false, m_bNoneDown = false, m_bNoneInside = false;
    QRect m_rcLeftArrow, m_rcRightArrow, m_rcTodayButton, m_rcNoneButton;
    std::vector<DayHit> m_dayHits;
    std::vector<QRect> m_titleRects;
    QPointer<CFPSMiniCalendarListCtrl> m_pMonthList;
    int m_nListCell = -1;
    QTimer m_listTimer;
    QPoint m_lastGlobalPos;

    bool m_bSizeComputed = false;
    int m_nHeaderHeight = 0, m_nDayWidth = 0, m_nDaysOfWeekHeight = 0, m_nDayHeight = 0;
    int m_nCellWidth = 0, m_nCellHeight = 0;
};
