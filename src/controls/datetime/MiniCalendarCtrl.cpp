/*
 * Paints a grid of months and turns mouse input into scrolling, selection and month picks. The
 * model holds the shown months and the selection; Layout turns them and the measured cell size
 * into rectangles, which painting and hit testing share. Changing a font or a month name marks the
 * sizes stale, and the next Layout measures again. A press starts a mode (scrolling, selecting, a
 * held button or the open month list), moves continue it and the release ends it and tells the
 * owner by signal.
 */
#include "MiniCalendarCtrl.h"

#include "DateFormat.h"
#include "MiniCalendarListCtrl.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

namespace {
// Column headings from Sunday to Saturday, one letter for each of the seven grid columns.
// Measuring walks the string to its terminating null.
const char kDayLetters[] = "SMTWTFS";
const QColor kTodayMark(0x84, 0, 0);

// The second colour is drawn last and so owns the bottom-left and top-right corners. Swapping the
// two colours makes the frame look sunken.
void FrameRaised(QPainter& p, const QRect& r, const QColor& topLeft, const QColor& bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}
} // namespace

CFPSMiniCalendarCtrl::CFPSMiniCalendarCtrl(uint32_t style, QWidget* parent) : QWidget(parent)
{
    const QPalette pal = palette();
    m_cFaceColor = pal.color(QPalette::Button);
    m_cBackColor = pal.color(QPalette::Base);
    m_cGrayText = pal.color(QPalette::Disabled, QPalette::Text);
    const QColor text = pal.color(QPalette::ButtonText);
    SetFont(m_HeaderFont, m_strFontFace, 10, true, false, false, text);
    SetFont(m_DaysOfWeekFont, m_strFontFace, 10, false, false, false, text);
    SetFont(m_DaysFont, m_strFontFace, 10, false, false, false, text);
    SetFont(m_SpecialDaysFont, m_strFontFace, 10, true, false, false, text);
    // The names must be in place before the first measuring below, because the title width is
    // taken from them.
    for (int m = 1; m <= 12; ++m)
        m_strMonthNames[m - 1] = EnglishMonthName(m);
    m_model.SetRangeSelect(style & kRangeSelect);
    m_bMarkToday = !(style & kNoTodayMark);
    m_bShowTodayButton = style & kTodayButton;
    m_bShowNoneButton = style & kNoneButton;
    m_bAutoFitFonts = style & kAutoFitFonts;
    m_b3DBorder = !(style & kNo3DBorder);
    // Without tracking, moves arrive only while a button is held, so mouseMoveEvent can treat them
    // as drags.
    setMouseTracking(false);
    if (m_bAutoFitFonts)
        AutoFitFonts();
    Layout();
    // No move events come while the pointer rests, so the timer repeats Track at the last known
    // position every 30 ms for as long as the list is open.
    m_listTimer.setInterval(30);
    connect(&m_listTimer, &QTimer::timeout, this, [this] {
        if (m_pMonthList)
            m_pMonthList->Track(m_lastGlobalPos);
    });
}

CFPSMiniCalendarCtrl::~CFPSMiniCalendarCtrl()
{
    // Only a list that is still open is held here; CloseMonthList leaves a closed one to
    // deleteLater and sets the pointer to null.
    delete m_pMonthList;
}

QRect CFPSMiniCalendarCtrl::TitleRect(int cell) const
{
    // Cells count row by row from 0; a number outside the grid gives an empty rectangle.
    return cell >= 0 && cell < static_cast<int>(m_titleRects.size()) ? m_titleRects[cell] : QRect();
}

CFPSMiniCalendarListCtrl* CFPSMiniCalendarCtrl::MonthList() const
{
    return m_pMonthList;
}

void CFPSMiniCalendarCtrl::OpenMonthList(int cell, const QPoint& globalPos)
{
    // Closing first keeps a single list alive. It also resets m_nListCell, so the new cell must be
    // stored after it.
    CloseMonthList();
    int month = 0, year = 0;
    m_model.MonthOfCell(cell, month, year);
    m_pMonthList = new CFPSMiniCalendarListCtrl(this);
    m_pMonthList->SetListFont(m_DaysFont.font);
    m_pMonthList->SetMiddle(month, year);
    m_pMonthList->PlaceAround(globalPos);
    m_pMonthList->show();
    m_nListCell = cell;
    m_lastGlobalPos = globalPos;
    m_listTimer.start();
}

void CFPSMiniCalendarCtrl::CloseMonthList()
{
    // The timer stops before the list goes. Deletion is deferred so that a call still running in
    // the list can finish, while the null pointer at once sends mouse events back to the calendar.
    m_listTimer.stop();
    if (m_pMonthList) {
        m_pMonthList->hide();
        m_pMonthList->deleteLater();
        m_pMonthList = nullptr;
    }
    m_nListCell = -1;
}

// A size outside 1 to 72 or an empty face changes nothing, not even the colour. Otherwise the
// sizes are only marked stale; the caller must run Layout to have them measured.
void CFPSMiniCalendarCtrl::SetFont(FontInfo& info, const QString& face, int size, bool bold, bool italic,
                                   bool underline, const QColor& colour)
{
    if (size < 1 || size > 72 || face.isEmpty())
        return;
    info.font = QFont(face, size, bold ? QFont::Bold : QFont::Thin);
    info.font.setItalic(italic);
    info.font.setUnderline(underline);
    info.colour = colour;
    m_bSizeComputed = false;
}

void CFPSMiniCalendarCtrl::SetHeaderFont(const QString& f, int s, bool b, bool i, bool u, const QColor& c)
{
    SetFont(m_HeaderFont, f, s, b, i, u, c);
    Layout();
}
void CFPSMiniCalendarCtrl::SetDaysOfWeekFont(const QString& f, int s, bool b, bool i, bool u, const QColor& c)
{
    SetFont(m_DaysOfWeekFont, f, s, b, i, u, c);
    Layout();
}
void CFPSMiniCalendarCtrl::SetDaysFont(const QString& f, int s, bool b, bool i, bool u, const QColor& c)
{
    SetFont(m_DaysFont, f, s, b, i, u, c);
    Layout();
}
void CFPSMiniCalendarCtrl::SetSpecialDaysFont(const QString& f, int s, bool b, bool i, bool u, const QColor& c)
{
    SetFont(m_SpecialDaysFont, f, s, b, i, u, c);
    Layout();
}

void CFPSMiniCalendarCtrl::SetRowsAndColumns(int rows, int cols)
{
    if (!m_model.SetRowsAndColumns(rows, cols))
        return;
    // The fonts are fitted again because the needed size grows with the number of cells.
    // AutoFitFonts also resizes the widget, so Layout must come after it.
    if (m_bAutoFitFonts)
        AutoFitFonts();
    Layout();
    update();
}

void CFPSMiniCalendarCtrl::SetCurrentMonthAndYear(int month, int year)
{
    m_model.SetCurrentMonthAndYear(month, year);
    Layout();
    update();
}

// Sends no signal, unlike SelectToday and SelectNone, so an owner may call it from its own clicked
// handler without a loop.
void CFPSMiniCalendarCtrl::SetSelectedDate(const COleDateTime& date, bool none)
{
    m_model.SetSelectedDate(date, none);
    update();
}

void CFPSMiniCalendarCtrl::SelectToday()
{
    m_model.SelectToday();
    Layout();
    update();
    emit clicked();
}

void CFPSMiniCalendarCtrl::SelectNone()
{
    m_model.SelectNone();
    Layout();
    update();
    emit clicked();
}

void CFPSMiniCalendarCtrl::ScrollRight(int pages)
{
    m_model.ScrollRight(pages);
    // The rectangles are rebuilt before the signal, so a slot that asks for TitleRect or DayRect
    // gets those of the new months.
    Layout();
    update();
    emit monthsChanged();
}

void CFPSMiniCalendarCtrl::ScrollLeft(int pages)
{
    m_model.ScrollLeft(pages);
    Layout();
    update();
    emit monthsChanged();
}

// Only stores the limits; they take effect when AutoFitFonts next runs. There, -1 for both means
// the room left in the parent and -2 for both means no limit.
void CFPSMiniCalendarCtrl::SetMaxSize(int width, int height)
{
    m_nMaxWidth = width;
    m_nMaxHeight = height;
}

void CFPSMiniCalendarCtrl::SetSpecialDaysCallback(SpecialDaysCallback callback, uint32_t userValue)
{
    // The user value is handed back with each call. A null callback makes all days ordinary.
    m_pfnSpecialDays = callback;
    m_dwSpecialDaysData = userValue;
    update();
}

void CFPSMiniCalendarCtrl::SetMinFontSize(int size)
{
    // This is the floor at which AutoFitFonts stops shrinking; the present fonts stay as they are.
    // A value outside 0 to 72 is ignored.
    if (size >= 0 && size <= 72)
        m_nMinFontSize = size;
}

void CFPSMiniCalendarCtrl::SetDefaultFontName(const QString& face)
{
    // Fonts already set keep their face; the new name is used when AutoFitFonts next rebuilds
    // them.
    if (!face.isEmpty())
        m_strFontFace = face;
}

void CFPSMiniCalendarCtrl::SetMonthName(int month, const QString& name)
{
    if (month >= 1 && month <= 12) {
        m_strMonthNames[month - 1] = name;
        // A longer name can widen the titles and with them the whole cell.
        m_bSizeComputed = false;
        Layout();
    }
}

QString CFPSMiniCalendarCtrl::GetMonthName(int month) const
{
    return month >= 1 && month <= 12 ? m_strMonthNames[month - 1] : QString();
}

// Finds one cell size that fits the widest content, so that months and special days can change
// without moving the grid. It measures without looking at m_bSizeComputed, which Layout checks
// before calling.
void CFPSMiniCalendarCtrl::MeasureCell()
{
    const QFontMetrics days(m_DaysFont.font), special(m_SpecialDaysFont.font), dow(m_DaysOfWeekFont.font),
        header(m_HeaderFont.font);
    m_nDayWidth = m_nDayHeight = m_nDaysOfWeekHeight = 0;
    for (int d = 1; d <= 31; ++d) {
        // Day numbers are measured padded to two digits and in both day fonts, since a day can be
        // ordinary or special.
        const QString text = QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
        m_nDayWidth = std::max({m_nDayWidth, days.horizontalAdvance(text), special.horizontalAdvance(text)});
        m_nDayHeight = std::max({m_nDayHeight, days.height(), special.height()});
    }
    int letterWidth = 0;
    for (const char* c = kDayLetters; *c; ++c)
        letterWidth = std::max(letterWidth, dow.horizontalAdvance(QChar(*c)));
    m_nDayWidth = std::max(m_nDayWidth, letterWidth);
    m_nDaysOfWeekHeight = dow.height();
    int titleWidth = 0;
    const int titleHeight = header.height();
    // Digits can differ in width, so the titles are tried for ten years on either side of the
    // model's year.
    for (int year = m_model.Year() - 10; year <= m_model.Year() + 10; ++year)
        for (const QString& name : m_strMonthNames)
            titleWidth = std::max(titleWidth, header.horizontalAdvance(name + u' ' + QString::number(year)));
    m_nHeaderHeight = titleHeight + 6;
    // The largest of three needs wins: a title 100 wide, letters 10 and days 14 give 130, 130 and
    // 158, so 158. The grid itself takes 7 * 14 plus six gaps of 5, or 128, which leaves 15 on
    // each side.
    m_nCellWidth = std::max({titleWidth + 30, 7 * letterWidth + 60, 7 * m_nDayWidth + 60});
    // Of the 30 extra pixels, 6 belong to the header, 4 lie above the first day row and 12 are the
    // 2-pixel gaps of six rows; 8 remain below.
    m_nCellHeight = titleHeight + 6 * m_nDayHeight + m_nDaysOfWeekHeight + 30;
    m_bSizeComputed = true;
}

int CFPSMiniCalendarCtrl::ButtonRowHeight() const
{
    if (!m_bShowTodayButton && !m_bShowNoneButton)
        return 0;
    // The buttons are the font height plus 6, so 9 pixels stay free under them.
    return QFontMetrics(m_DaysOfWeekFont.font).height() + 15;
}

QSize CFPSMiniCalendarCtrl::ComputeSize()
{
    MeasureCell();
    QSize size(m_nCellWidth * m_model.Cols(), m_nCellHeight * m_model.Rows() + ButtonRowHeight());
    if (m_b3DBorder)
        size += QSize(6, 6);
    return size;
}

QSize CFPSMiniCalendarCtrl::sizeHint() const
{
    // Measuring rewrites the cached sizes, hence the cast.
    return const_cast<CFPSMiniCalendarCtrl*>(this)->ComputeSize();
}

void CFPSMiniCalendarCtrl::SizeToContent()
{
    // The resize comes first because Layout centres the buttons on the widget's width.
    resize(ComputeSize());
    Layout();
}

// Gives the four fonts the default face at one common size and shrinks it until the calendar fits
// its limits. Colours are kept, but faces, weights, italics and underlines set earlier are
// replaced. It ends with a resize and leaves the rectangles old, so callers run Layout next.
void CFPSMiniCalendarCtrl::AutoFitFonts()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1280;
    // The starting size follows the screen width: 1100 pixels start at 12, 1920 at 14. Without a
    // screen 1280 is assumed, which also gives 14.
    int size = screenWidth < 800 ? 9 : screenWidth < 1024 ? 10 : screenWidth < 1280 ? 12 : 14;
    auto reset = [&](int s) {
        SetFont(m_HeaderFont, m_strFontFace, s, true, false, false, m_HeaderFont.colour);
        SetFont(m_DaysOfWeekFont, m_strFontFace, s, false, false, false, m_DaysOfWeekFont.colour);
        SetFont(m_DaysFont, m_strFontFace, s, false, false, false, m_DaysFont.colour);
        SetFont(m_SpecialDaysFont, m_strFontFace, s, true, false, false, m_SpecialDaysFont.colour);
    };
    reset(size);
    int maxWidth = m_nMaxWidth, maxHeight = m_nMaxHeight;
    if (maxWidth == -2 && maxHeight == -2) {
        maxWidth = maxHeight = INT_MAX;
    } else if (maxWidth == -1 && maxHeight == -1) {
        // The room runs from this widget's position to the parent's far edges: at x 150 in a
        // parent 600 wide, 450 remain. Without a parent there is no limit.
        const QWidget* host = parentWidget();
        maxWidth = host ? host->width() - x() : INT_MAX;
        maxHeight = host ? host->height() - y() : INT_MAX;
    }
    QSize needed = ComputeSize();
    // Stops at the first size that fits or at the minimum, even if that is still too large. From
    // 14 with a minimum of 8, sizes 13 down to 8 are tried.
    while ((needed.width() > maxWidth || needed.height() > maxHeight) && size > m_nMinFontSize) {
        --size;
        // With a minimum of 0 the size can reach 0, which no font can have; the fonts then stay at
        // 1 and the loop ends.
        if (size >= 1 && size <= 72)
            reset(size);
        needed = ComputeSize();
    }
    resize(needed);
}

// The hit rectangles of arrows, buttons and days, in the same places painting puts them.
void CFPSMiniCalendarCtrl::Layout()
{
    if (!m_bSizeComputed)
        MeasureCell();
    // The border is four nested one-pixel frames, so the content starts 4 pixels in.
    const int origin = m_b3DBorder ? 4 : 0;
    // DayAt returns pointers into m_dayHits, so none of them may be used after a call to Layout.
    m_dayHits.clear();
    m_titleRects.clear();
    const int h = m_nHeaderHeight / 4;
    for (int row = 0; row < m_model.Rows(); ++row) {
        for (int col = 0; col < m_model.Cols(); ++col) {
            const int cell = row * m_model.Cols() + col;
            const int left = origin + col * m_nCellWidth, top = origin + row * m_nCellHeight;
            const int midY = top + m_nHeaderHeight / 2;
            m_titleRects.push_back(
                QRect(QPoint(left + 10, top + 1), QPoint(left + m_nCellWidth - 20, top + m_nHeaderHeight - 2)));
            // Only the top row carries arrows, the left one in its first cell and the right one in
            // its last; a single column has both in one cell.
            if (row == 0 && col == 0)
                m_rcLeftArrow = QRect(QPoint(left + 6 - 1, midY - h - 1), QPoint(left + 6 + h + 1, midY + h + 1));
            if (row == 0 && col == m_model.Cols() - 1) {
                const int tip = left + m_nCellWidth - 10;
                m_rcRightArrow = QRect(QPoint(tip - h - 1, midY - h - 1), QPoint(tip + 1, midY + h + 1));
            }
            // The offset of the day grid is repeated in paintEvent for the weekday letters and
            // must be changed in both places.
            const int gridLeft = left + m_nCellWidth / 2 - (7 * m_nDayWidth + 30) / 2;
            const int daysTop = top + m_nHeaderHeight + m_nDaysOfWeekHeight + 4;
            const auto days = m_model.DayCells(cell);
            for (int i = 0; i < CFPSMiniCalendarModel::kDayCells; ++i) {
                // A cell that is not shown gets no rectangle, so it is neither painted nor
                // clickable.
                if (!days[i].shown)
                    continue;
                const int x = gridLeft + (i % 7) * (m_nDayWidth + 5);
                const int y = daysTop + (i / 7) * (m_nDayHeight + 2);
                // Neighbouring rectangles share their border pixels, as each is one wider than the
                // column step and one taller than the row step. A drag therefore crosses no gaps,
                // and on a shared pixel DayAt picks the earlier day.
                m_dayHits.push_back({QRect(QPoint(x - 3, y), QPoint(x + m_nDayWidth + 2, y + m_nDayHeight + 2)),
                                     days[i].date});
            }
        }
    }
    // Hidden buttons keep a null rectangle, which contains no point and which drawButton skips.
    m_rcTodayButton = m_rcNoneButton = QRect();
    if (m_bShowTodayButton || m_bShowNoneButton) {
        const QFontMetrics fm(m_DaysOfWeekFont.font);
        // Both buttons take their width from "Today" so that they match.
        const QSize button(fm.horizontalAdvance(QStringLiteral("Today")) + 12, fm.height() + 6);
        const int count = (m_bShowTodayButton ? 1 : 0) + (m_bShowNoneButton ? 1 : 0);
        const int total = count * button.width() + (count - 1) * 10;
        // Two buttons of 50 with a gap of 10 make 110; in a width of 400 they start at 145.
        int x = (std::max(width(), m_nCellWidth * m_model.Cols() + 2 * origin) - total) / 2;
        const int y = origin + m_nCellHeight * m_model.Rows();
        if (m_bShowTodayButton) {
            m_rcTodayButton = QRect(QPoint(x, y), button);
            x += button.width() + 10;
        }
        if (m_bShowNoneButton)
            m_rcNoneButton = QRect(QPoint(x, y), button);
    }
}

// Compares whole days, as the time of the given date is cut off. A day not on view gives a null
// rectangle.
QRect CFPSMiniCalendarCtrl::DayRect(const COleDateTime& day) const
{
    for (const DayHit& hit : m_dayHits)
        if (hit.date.IsSameInstant(day.DatePart()))
            return hit.rect;
    return QRect();
}

const CFPSMiniCalendarCtrl::DayHit* CFPSMiniCalendarCtrl::DayAt(const QPoint& pos) const
{
    for (const DayHit& hit : m_dayHits)
        if (hit.rect.contains(pos))
            return &hit;
    return nullptr;
}

bool CFPSMiniCalendarCtrl::IsSpecial(const COleDateTime& day) const
{
    if (!m_pfnSpecialDays)
        return false;
    try {
        // Painting asks this for the days it draws, so a slow callback slows each repaint.
        return m_pfnSpecialDays(&day, m_dwSpecialDaysData) != 0;
    } catch (...) {
        return false; // a failing callback makes the day an ordinary one
    }
}

void CFPSMiniCalendarCtrl::paintEvent(QPaintEvent*)
{
    // Laying out again here catches changes that did not do it themselves, such as a resize, which
    // moves the centred buttons.
    Layout();
    QPainter p(this);
    const QPalette pal = palette();
    const QColor face = pal.color(QPalette::Button), shadow = pal.color(QPalette::Dark),
                 window = pal.color(QPalette::Window), buttonText = pal.color(QPalette::ButtonText);
    p.fillRect(rect(), m_cBackColor);
    if (m_b3DBorder) {
        FrameRaised(p, rect().adjusted(0, 0, -1, -1), face, buttonText);
        FrameRaised(p, rect().adjusted(1, 1, -2, -2), window, shadow);
        FrameRaised(p, rect().adjusted(2, 2, -3, -3), face, face);
        FrameRaised(p, rect().adjusted(3, 3, -4, -4), shadow, window);
    }
    const int origin = m_b3DBorder ? 4 : 0;
    const COleDateTime today = COleDateTime::GetCurrentTime().DatePart();
    for (int row = 0; row < m_model.Rows(); ++row) {
        for (int col = 0; col < m_model.Cols(); ++col) {
            const int cell = row * m_model.Cols() + col;
            int month = 0, year = 0;
            m_model.MonthOfCell(cell, month, year);
            const int left = origin + col * m_nCellWidth, top = origin + row * m_nCellHeight;
            const QRect title(left, top, m_nCellWidth - 1, m_nHeaderHeight);
            p.fillRect(title, face);
            FrameRaised(p, title, window, shadow);
            p.setFont(m_HeaderFont.font);
            p.setPen(m_HeaderFont.colour);
            p.drawText(QRect(QPoint(left + 1, top + 1), QPoint(left + m_nCellWidth - 10, top + m_nHeaderHeight - 2)),
                       Qt::AlignCenter, GetMonthName(month) + u' ' + QString::number(year));
            p.setBrush(buttonText);
            p.setPen(buttonText);
            if (row == 0 && col == 0) {
                // The hit rectangle is one pixel larger on each side than the drawn arrow.
                const QRect r = m_rcLeftArrow.adjusted(1, 1, -1, -1);
                p.drawPolygon(QPolygon({QPoint(r.left(), r.center().y()), r.topRight(), r.bottomRight()}));
            }
            if (row == 0 && col == m_model.Cols() - 1) {
                const QRect r = m_rcRightArrow.adjusted(1, 1, -1, -1);
                p.drawPolygon(QPolygon({QPoint(r.right(), r.center().y()), r.topLeft(), r.bottomLeft()}));
            }
            // The arrows were filled; without this reset the outline around today would be filled
            // too and cover its number.
            p.setBrush(Qt::NoBrush);
            const int gridLeft = left + m_nCellWidth / 2 - (7 * m_nDayWidth + 30) / 2;
            const int dowTop = top + m_nHeaderHeight;
            p.setFont(m_DaysOfWeekFont.font);
            p.setPen(m_DaysOfWeekFont.colour);
            for (int d = 0; d < 7; ++d)
                p.drawText(QRect(gridLeft + d * (m_nDayWidth + 5), dowTop + 1, m_nDayWidth, m_nDaysOfWeekHeight + 1),
                           Qt::AlignRight | Qt::AlignBottom, QString(QChar(kDayLetters[d])));
            p.setPen(shadow);
            p.drawLine(gridLeft, dowTop + m_nDaysOfWeekHeight + 3, gridLeft + 7 * m_nDayWidth + 30,
                       dowTop + m_nDaysOfWeekHeight + 3);
            for (const auto& day : m_model.DayCells(cell)) {
                const QRect hit = day.shown ? DayRect(day.date) : QRect();
                if (hit.isNull())
                    continue;
                const QRect box(hit.left() + 3, hit.top(), m_nDayWidth, m_nDayHeight);
                const bool special = IsSpecial(day.date);
                const FontInfo& font = special ? m_SpecialDaysFont : m_DaysFont;
                // A special day takes the face colour in whichever month it falls; other days
                // outside the month are grey. Selection must override both, because its box is
                // filled with the face colour and a special number would vanish in it.
                QColor colour = special ? m_cFaceColor : day.inMonth ? font.colour : m_cGrayText;
                if (m_model.IsDateSelected(day.date)) {
                    p.fillRect(QRect(hit.left(), hit.top(), m_nDayWidth + 5, m_nDayHeight + 3), face);
                    colour = m_cBackColor;
                }
                p.setFont(font.font);
                p.setPen(colour);
                p.drawText(box, Qt::AlignRight | Qt::AlignBottom, QString::number(day.date.GetDay()));
                // Drawn after the selection box, so today keeps its mark while selected.
                if (m_bMarkToday && day.date.IsSameInstant(today)) {
                    p.setPen(kTodayMark);
                    p.drawRect(QRect(hit.left(), hit.top(), m_nDayWidth + 4, m_nDayHeight));
                }
            }
        }
    }
    p.setFont(m_DaysOfWeekFont.font);
    // A held button looks sunken only while the pointer is over it: the frame colours swap and the
    // caption moves by 2 pixels.
    auto drawButton = [&](const QRect& r, const QString& caption, bool sunken) {
        if (r.isNull())
            return;
        p.fillRect(r, face);
        FrameRaised(p, r.adjusted(0, 0, -1, -1), sunken ? buttonText : face, sunken ? face : buttonText);
        FrameRaised(p, r.adjusted(1, 1, -2, -2), sunken ? shadow : window, sunken ? window : shadow);
        p.setPen(m_DaysOfWeekFont.colour);
        p.drawText(sunken ? r.translated(2, 2) : r, Qt::AlignCenter, caption);
    };
    drawButton(m_rcTodayButton, tr("Today"), m_bTodayDown && m_bTodayInside);
    drawButton(m_rcNoneButton, tr("None"), m_bNoneDown && m_bNoneInside);
}

void CFPSMiniCalendarCtrl::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setFocus();
    // The arrows are tested before the titles because the left one can reach into the title's
    // rectangle: with a header 22 high it spans 5 to 12, while the title starts at 10.
    if (m_rcLeftArrow.contains(pos)) {
        m_bScrolling = true;
        ScrollLeft(1);
    } else if (m_rcRightArrow.contains(pos)) {
        m_bScrolling = true;
        ScrollRight(1);
    } else if (m_rcTodayButton.contains(pos)) {
        // Today and None act on release, so the user can still drag off the button to cancel.
        m_bTodayDown = m_bTodayInside = true;
    } else if (m_rcNoneButton.contains(pos)) {
        m_bNoneDown = m_bNoneInside = true;
    } else if (const auto title = std::find_if(m_titleRects.begin(), m_titleRects.end(),
                                               [&](const QRect& r) { return r.contains(pos); });
               title != m_titleRects.end()) {
        // Layout stores one title rectangle for each cell in cell order, so the index is the cell
        // number.
        OpenMonthList(static_cast<int>(title - m_titleRects.begin()), event->globalPosition().toPoint());
    } else if (const DayHit* hit = DayAt(pos)) {
        m_model.BeginSelection(hit->date);
        m_bSelecting = true;
    }
    update();
}

void CFPSMiniCalendarCtrl::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // While the list is open the drag that began on the title belongs to it. Positions are passed
    // in global coordinates and the calendar below stays as it is.
    if (m_pMonthList) {
        m_lastGlobalPos = event->globalPosition().toPoint();
        m_pMonthList->Track(m_lastGlobalPos);
        return;
    }
    if (m_bSelecting) {
        // Off the days the range stays as the last day crossed left it.
        if (const DayHit* hit = DayAt(pos))
            m_model.DragTo(hit->date);
    } else if (m_bScrolling) {
        // The press scrolled one page; each further move over an arrow scrolls another.
        if (m_rcLeftArrow.contains(pos))
            ScrollLeft(1);
        else if (m_rcRightArrow.contains(pos))
            ScrollRight(1);
    }
    if (m_bTodayDown)
        m_bTodayInside = m_rcTodayButton.contains(pos);
    if (m_bNoneDown)
        m_bNoneInside = m_rcNoneButton.contains(pos);
    update();
}

void CFPSMiniCalendarCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (m_pMonthList) {
        // The cell whose title opened the list shows the chosen month.
        m_pMonthList->Track(event->globalPosition().toPoint());
        // Counts in months to step back from the chosen cell to the first: January 2024 in cell 2
        // gives 2024 * 12 + 0 - 2 = 24286, which is November 2023. This must precede
        // CloseMonthList, which resets m_nListCell.
        const int index = m_pMonthList->ChosenYear() * 12 + (m_pMonthList->ChosenMonth() - 1) - m_nListCell;
        m_model.SetCurrentMonthAndYear(index % 12 + 1, index / 12);
        CloseMonthList();
        Layout();
        update();
        emit monthsChanged();
        return;
    }
    // The release ends the selection wherever the pointer is, even off the days.
    if (m_bSelecting) {
        m_bSelecting = false;
        update();
        emit clicked();
    } else if (m_bScrolling) {
        m_bScrolling = false;
        update();
        emit monthsChanged();
    } else if (m_bTodayDown) {
        // The flags drop before SelectToday sends clicked, so a slot that repaints finds the
        // button raised.
        m_bTodayDown = m_bTodayInside = false;
        if (m_rcTodayButton.contains(pos))
            SelectToday();
        update();
    } else if (m_bNoneDown) {
        m_bNoneDown = m_bNoneInside = false;
        if (m_rcNoneButton.contains(pos))
            SelectNone();
        update();
    }
}

// Qt sends this in place of the second press, so no mode is started and the release that follows
// sends no further clicked. The selection shrinks to the one day first, so the owner can read it
// when the signal comes.
void CFPSMiniCalendarCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (const DayHit* hit = DayAt(event->position().toPoint())) {
        m_model.SetSelectedRange(hit->date, hit->date);
        update();
        emit doubleClicked();
    }
}
