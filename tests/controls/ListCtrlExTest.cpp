// The extended list: row records, cell colours, header-click sorting, the header check box,
// column sizing and the cursor.

#include "HeaderCtrlEx.h"
#include "ListCtrlEx.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A shown list with the columns "Tick", "Name", "No."; rows given as (name, number).
class ListCtrlExTest : public ::testing::Test
{
protected:
    // The setup is here and not in a constructor because ASSERT_TRUE returns from the function,
    // and googletest skips the test body after a fatal failure in SetUp. The window has to be
    // exposed first, since later tests click at header positions and grab the painted viewport.
    void SetUp() override
    {
        list.resize(400, 300);
        list.InsertColumn(0, QStringLiteral("Tick"), CListCtrl::LVCFMT_LEFT, 25);
        list.InsertColumn(1, QStringLiteral("Name"), CListCtrl::LVCFMT_LEFT, 120);
        list.InsertColumn(2, QStringLiteral("No."), CListCtrl::LVCFMT_LEFT, 60);
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // Appends by using the current count as row index. The text flag is set while item.text stays
    // empty, so column 0 begins blank; name and number go into columns 1 and 2. Both SetItemText
    // calls can raise ItemChanged, so tests that count changes create their spy after adding rows.
    int AddRow(const QString& name, const QString& number, quintptr data = 0)
    {
        CListCtrl::LVITEM item;
        item.mask = CListCtrl::LVIF_TEXT | CListCtrl::LVIF_PARAM;
        item.iItem = list.GetItemCount();
        item.lParam = data;
        const int row = list.InsertItem(item);
        list.SetItemText(row, 1, name);
        list.SetItemText(row, 2, number);
        return row;
    }

    QStringList Column(int column) const
    {
        QStringList texts;
        for (int row = 0; row < list.GetItemCount(); ++row)
            texts << list.GetItemText(row, column);
        return texts;
    }

    void ClickHeader(int column)
    {
        QHeaderView* header = list.horizontalHeader();
        // Aims at the middle of the section, away from the dividers that take resizing. With
        // columns 25 and 120 wide, column 1 is hit at 25 + 60 = 85.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        // The click goes to the header's viewport because a Qt item view receives its mouse events
        // there.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    CListCtrlEx list;
};

struct InsertCase {
    const char* name;
    unsigned mask;
};

// Without this overload, found through the struct's own namespace, googletest would print the
// parameter as raw bytes.
void PrintTo(const InsertCase& c, std::ostream* out)
{
    *out << c.name;
}

class InsertItemKeepsData : public ListCtrlExTest, public ::testing::WithParamInterface<InsertCase>
{
};

TEST_P(InsertItemKeepsData, WhetherOrNotTheParameterFlagIsSet)
{
    CListCtrl::LVITEM item;
    item.mask = GetParam().mask;
    item.text = QStringLiteral("first");
    // Set in all cases, although two of the masks lack LVIF_PARAM: the row's data must arrive
    // whatever the mask says.
    item.lParam = 0xC0FFEE;
    const int row = list.InsertItem(item);
    ASSERT_EQ(row, 0);
    EXPECT_EQ(list.GetItemData(row), quintptr(0xC0FFEE));
    EXPECT_EQ(list.GetRecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Masks, InsertItemKeepsData,
                         ::testing::Values(InsertCase{"TextOnly", CListCtrl::LVIF_TEXT},
                                           InsertCase{"TextAndParam", CListCtrl::LVIF_TEXT | CListCtrl::LVIF_PARAM},
                                           InsertCase{"Nothing", 0u}),
                         [](const ::testing::TestParamInfo<InsertCase>& info) { return std::string(info.param.name); });

TEST_F(ListCtrlExTest, InsertItemRefusesASubItemOrNegativeRow)
{
    CListCtrl::LVITEM item;
    item.iSubItem = 1;
    // A refusal gives -1 and leaves neither a row nor a record behind, as the two counts below
    // confirm.
    EXPECT_EQ(list.InsertItem(item), -1);
    item.iSubItem = 0;
    item.iItem = -1;
    EXPECT_EQ(list.InsertItem(item), -1);
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetRecordCount(), 0);
    item.iItem = 50; // beyond the end: appended
    // The return value is the row really used, 0 in the empty list, and not the 50 asked for;
    // callers must go on with the returned index.
    EXPECT_EQ(list.InsertItem(item), 0);
}

TEST_F(ListCtrlExTest, ColouringARowWithoutRecordCreatesOneWithDataZero)
{
    list.insertRow(0); // by the table's own means: no record
    EXPECT_EQ(list.GetItemData(0), quintptr(0));
    // Reading the data of a row without a record yields 0 and creates none; the first write, here
    // a colour, does.
    EXPECT_EQ(list.GetRecordCount(), 0);
    EXPECT_TRUE(list.SetCellColors(0, 2, QColor(255, 255, 255), QColor(150, 150, 150)));
    EXPECT_EQ(list.GetRecordCount(), 1);
    EXPECT_EQ(list.GetItemData(0), quintptr(0));
    QColor back, text;
    ASSERT_TRUE(list.GetCellColors(0, 2, &back, &text));
    EXPECT_EQ(text, QColor(150, 150, 150));
}

TEST_F(ListCtrlExTest, ARowsDataCanBeReplacedAndARowWithoutRecordGetsOne)
{
    AddRow(QStringLiteral("a"), QStringLiteral("1"), 5);
    EXPECT_TRUE(list.SetItemData(0, 9));
    EXPECT_EQ(list.GetItemData(0), quintptr(9));
    list.insertRow(1);
    // Row 1 came from insertRow and has no record yet, so this call creates one, which brings the
    // count to 2.
    EXPECT_TRUE(list.SetItemData(1, 7));
    EXPECT_EQ(list.GetItemData(1), quintptr(7));
    EXPECT_EQ(list.GetRecordCount(), 2);
    // Row 2 is one past the end; it is refused just like the negative row, and no record is made
    // for it.
    EXPECT_FALSE(list.SetItemData(2, 1));
    EXPECT_FALSE(list.SetItemData(-1, 1));
}

TEST_F(ListCtrlExTest, OutsideTheRowsOrColumnsNothingChanges)
{
    AddRow(QStringLiteral("a"), QStringLiteral("1"), 5);
    EXPECT_FALSE(list.SetCellColors(1, 0, Qt::red, Qt::red));
    EXPECT_FALSE(list.SetCellColors(-1, 0, Qt::red, Qt::red));
    EXPECT_FALSE(list.SetCellColors(0, 3, Qt::red, Qt::red));
    EXPECT_EQ(list.GetRecordCount(), 1);
    QColor back;
    // A null pointer is accepted for a colour the caller does not want.
    list.GetCellColors(0, 0, &back, nullptr);
    EXPECT_EQ(back, list.palette().color(QPalette::Base));

    EXPECT_FALSE(list.SetColumnSort(3, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT));
    EXPECT_FALSE(list.SetColumnSort(-1, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT));
    EXPECT_FALSE(list.SetColumnSort(1, 0x8, CListCtrlEx::SORT_TEXT)); // no direction or toggle bit
    ASSERT_NE(list.GetColumnSort(1), nullptr);
    // The refused call left column 1 at flags 0. An existing column always has a settings entry
    // here, while null is the answer for a column outside the list.
    EXPECT_EQ(list.GetColumnSort(1)->flags, 0);
    EXPECT_EQ(list.GetColumnSort(3), nullptr);
}

TEST_F(ListCtrlExTest, DeleteOperationsFreeTheRecords)
{
    for (int i = 0; i < 4; ++i)
        AddRow(QString::number(i), QString::number(i), quintptr(100 + i));
    ASSERT_EQ(list.GetRecordCount(), 4);
    EXPECT_TRUE(list.DeleteItem(1));
    EXPECT_EQ(list.GetRecordCount(), 3);
    // Rows carry 100 to 103; with row 1 gone, the former row 2 moves up and brings its 102 along,
    // so records follow their rows and not the row numbers.
    EXPECT_EQ(list.GetItemData(1), quintptr(102));
    EXPECT_FALSE(list.DeleteItem(7));
    EXPECT_EQ(list.GetRecordCount(), 3);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetRecordCount(), 0);
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ListCtrlExTest, CellColoursFallBackToTheListsDefaults)
{
    AddRow(QStringLiteral("a"), QStringLiteral("1"));
    const QColor base = list.palette().color(QPalette::Base);
    const QColor text = list.palette().color(QPalette::Text);
    // An invalid QColor means "use the list's default", and it works for background and text
    // separately: this cell sets just the first, the next one just the second.
    list.SetCellColors(0, 1, QColor(200, 0, 0), QColor());
    list.SetCellColors(0, 2, QColor(), QColor(0, 0, 200));
    QColor back, fore;
    list.GetCellColors(0, 1, &back, &fore);
    EXPECT_EQ(back, QColor(200, 0, 0));
    EXPECT_EQ(fore, text);
    list.GetCellColors(0, 2, &back, &fore);
    EXPECT_EQ(back, base);
    EXPECT_EQ(fore, QColor(0, 0, 200));
    list.GetCellColors(0, 0, &back, &fore);
    EXPECT_EQ(back, base);
    EXPECT_EQ(fore, text);

    // The colour reaches the screen: a point of the cell away from its text is the background.
    list.clearSelection();
    // A selected or current cell may be painted with highlight or focus marks, which would hide
    // the cell's own background from the pixel check.
    list.setCurrentCell(-1, -1);
    const QRect cell = list.GetSubItemRect(0, 1);
    const QImage shot = list.viewport()->grab().toImage();
    // Three pixels from the right edge is well clear of the single letter "a" at the left of the
    // column.
    EXPECT_EQ(QColor(shot.pixel(cell.right() - 3, cell.center().y())), QColor(200, 0, 0));
}

TEST_F(ListCtrlExTest, ToggleColumnSortsAscendingThenDescendingAndTheArrowMoves)
{
    // The data is each name's rank in the alphabet, 2 for "bravo" and 1 for "Alpha", so after an
    // ascending sort the rows must read 1, 2, 3.
    AddRow(QStringLiteral("bravo"), QStringLiteral("10"), 2);
    AddRow(QStringLiteral("Alpha"), QStringLiteral("9"), 1);
    AddRow(QStringLiteral("charlie"), QStringLiteral("100"), 3);
    ASSERT_TRUE(list.SetColumnSort(1, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT_NOCASE));
    ASSERT_TRUE(list.SetColumnSort(2, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_NUMBER_TEXT));
    // Created after the rows are filled, so their text changes are not counted.
    QSignalSpy changes(&list, &CListCtrl::ItemChanged);
    CHeaderCtrlEx* header = list.GetHeaderCtrl();

    ClickHeader(1);
    EXPECT_EQ(Column(1), QStringList({"Alpha", "bravo", "charlie"}));
    EXPECT_EQ(list.GetSortColumn(), 1);
    EXPECT_EQ(header->GetSortArrow(1), CHeaderCtrlEx::SortArrow::Up);
    // The rows' data went with them.
    EXPECT_EQ(list.GetItemData(0), quintptr(1));
    EXPECT_EQ(list.GetItemData(2), quintptr(3));

    ClickHeader(1);
    EXPECT_EQ(Column(1), QStringList({"charlie", "bravo", "Alpha"}));
    EXPECT_EQ(header->GetSortArrow(1), CHeaderCtrlEx::SortArrow::Down);

    // A newly clicked column starts ascending although the last sort was descending. The numbers
    // 10, 9, 100 would come out as "10", "100", "9" if compared as text.
    ClickHeader(2);
    EXPECT_EQ(Column(2), QStringList({"9", "10", "100"}));
    EXPECT_EQ(header->GetSortArrow(1), CHeaderCtrlEx::SortArrow::None);
    EXPECT_EQ(header->GetSortArrow(2), CHeaderCtrlEx::SortArrow::Up);
    EXPECT_EQ(list.GetItemData(0), quintptr(1));

    // Sorting changes no item as far as the owner is concerned.
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(ListCtrlExTest, SelectionFollowsTheSortedRow)
{
    AddRow(QStringLiteral("b"), QString());
    AddRow(QStringLiteral("a"), QString());
    // The sort moves "b" from row 0 to row 1. A selection that stayed with the row number would
    // now be on "a".
    list.selectRow(0); // "b"
    list.SetColumnSort(1, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_TEXT);
    ClickHeader(1);
    ASSERT_EQ(list.selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list.GetItemText(list.selectionModel()->selectedRows().first().row(), 1), QStringLiteral("b"));
}

TEST_F(ListCtrlExTest, FixedDirectionAndUnsortableColumns)
{
    AddRow(QStringLiteral("a"), QStringLiteral("2"));
    AddRow(QStringLiteral("c"), QStringLiteral("1"));
    AddRow(QStringLiteral("b"), QStringLiteral("3"));
    ClickHeader(2); // no sort settings: nothing moves
    EXPECT_EQ(Column(2), QStringList({"2", "1", "3"}));
    EXPECT_EQ(list.GetSortColumn(), -1);

    // With a fixed direction the first click already sorts descending, and a second one gives the
    // same order again.
    list.SetColumnSort(1, CListCtrlEx::SORT_DESCENDING, CListCtrlEx::SORT_TEXT);
    ClickHeader(1);
    ClickHeader(1); // without the toggle bit the direction stays
    EXPECT_EQ(Column(1), QStringList({"c", "b", "a"}));

    // Init clears the sort column and its arrow, so a page that calls it again has to expect the
    // sort mark to be gone.
    list.Init(); // no sort column any more
    EXPECT_EQ(list.GetSortColumn(), -1);
    EXPECT_EQ(list.GetHeaderCtrl()->GetSortArrow(1), CHeaderCtrlEx::SortArrow::None);
}

TEST_F(ListCtrlExTest, HeaderCheckBoxChecksAllRowsAndTheOwnerHearsEachRow)
{
    // The style is added to those already set, and before Init, which is the call that turns the
    // header's box on.
    list.SetExtendedStyle(list.GetExtendedStyle() | CListCtrl::LVS_EX_CHECKBOXES);
    list.Init();
    ASSERT_TRUE(list.IsHeaderCheckBoxOn());
    // In these tests image 1 is the unchecked box, 2 the checked one, and -1 means that the header
    // has no box.
    EXPECT_EQ(list.GetHeaderCheckImage(), 1);
    for (int i = 0; i < 3; ++i)
        AddRow(QString::number(i), QString());
    EXPECT_EQ(list.GetHeaderCheckImage(), 1);
    QSignalSpy changes(&list, &CListCtrl::ItemChanged);

    ClickHeader(0);
    EXPECT_EQ(list.GetHeaderCheckImage(), 2);
    ASSERT_EQ(changes.count(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_TRUE(list.GetCheck(row));
        EXPECT_EQ(changes.at(row).at(0).toInt(), row);
        // The third argument of ItemChanged says what changed: ticks come as LVIF_STATE, texts as
        // LVIF_TEXT. An owner can tell them apart by it.
        EXPECT_EQ(changes.at(row).at(2).toUInt(), CListCtrl::LVIF_STATE);
    }
    // While the box is on, a click on column 0 ticks rows and does not sort.
    EXPECT_EQ(list.GetSortColumn(), -1);

    ClickHeader(0);
    EXPECT_EQ(list.GetHeaderCheckImage(), 1);
    // Unticking tells the owner about the three rows once more, so the running count goes from 3
    // to 6.
    EXPECT_EQ(changes.count(), 6);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(list.GetCheck(row));
}

TEST_F(ListCtrlExTest, HeaderCheckBoxFollowsTheRows)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | CListCtrl::LVS_EX_CHECKBOXES);
    list.Init();
    for (int i = 0; i < 3; ++i) {
        AddRow(QString::number(i), QString());
        list.SetCheck(i, true);
    }
    EXPECT_EQ(list.GetHeaderCheckImage(), 2);
    // One unticked row out of three is enough to uncheck the header; it shows checked again when
    // the last gap is closed.
    list.SetCheck(1, false);
    EXPECT_EQ(list.GetHeaderCheckImage(), 1);
    // As a user's tick does it.
    list.item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(list.GetHeaderCheckImage(), 2);
    list.DeleteAllItems();
    EXPECT_EQ(list.GetHeaderCheckImage(), 2); // an empty list shows the checked box
}

TEST_F(ListCtrlExTest, HeaderCheckBoxStaysOffWithFewerThanThreeImages)
{
    // Taken as squares of its height, the strip holds 32 / 16 = 2 images, one short of what the
    // box needs.
    QPixmap strip(32, 16);
    strip.fill(Qt::white);
    list.SetHeaderBitmap(strip);
    list.Init();
    EXPECT_FALSE(list.IsHeaderCheckBoxOn());
    EXPECT_EQ(list.GetHeaderCheckImage(), -1);
    AddRow(QStringLiteral("b"), QString());
    AddRow(QStringLiteral("a"), QString());
    // AddRow leaves column 0 blank, so the texts to sort by are written separately, in the wrong
    // order on purpose.
    list.SetItemText(0, 0, QStringLiteral("2"));
    list.SetItemText(1, 0, QStringLiteral("1"));
    list.SetColumnSort(0, CListCtrlEx::SORT_ASCENDING, CListCtrlEx::SORT_INTEGER);
    ClickHeader(0); // column 0 is an ordinary column then
    EXPECT_EQ(Column(0), QStringList({"1", "2"}));
    // The header click sorted the rows and must not have ticked them as well.
    EXPECT_FALSE(list.GetCheck(0));
}

TEST_F(ListCtrlExTest, InitTurnsTheBoxOnOnlyOnce)
{
    list.SetExtendedStyle(list.GetExtendedStyle() | CListCtrl::LVS_EX_CHECKBOXES);
    list.Init();
    AddRow(QStringLiteral("a"), QString());
    ClickHeader(0);
    ASSERT_EQ(list.GetHeaderCheckImage(), 2);
    // A repeated Init must keep the checked state reached by the click and must not append the
    // images again, so the count stays at 3.
    list.Init();
    EXPECT_EQ(list.GetHeaderCheckImage(), 2);
    EXPECT_EQ(list.GetHeaderCtrl()->GetImageCount(), 3);
}

TEST_F(ListCtrlExTest, CtrlKeypadPlusSizesEveryColumnToItsContents)
{
    AddRow(QStringLiteral("a rather long name for a narrow column"), QStringLiteral("123456789"));
    for (int column = 0; column < 3; ++column)
        list.setColumnWidth(column, 4);
    // The keypad modifier is what separates this plus from the one on the main keyboard.
    QTest::keyClick(&list, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier);
    // Measured against just part of the name, so the check does not depend on the cell margins.
    EXPECT_GT(list.columnWidth(1), list.fontMetrics().horizontalAdvance(QStringLiteral("a rather long name")));
    EXPECT_GT(list.columnWidth(2), 4);

    list.setColumnWidth(1, 4);
    // Read back instead of assuming 4, because a Qt header can hold a section at its minimum size.
    const int narrow = list.columnWidth(1);
    QTest::keyClick(&list, Qt::Key_Plus, Qt::ControlModifier); // the main keyboard's plus does nothing
    EXPECT_EQ(list.columnWidth(1), narrow);
}

TEST_F(ListCtrlExTest, DividerDoubleClickSizesThatColumn)
{
    AddRow(QStringLiteral("a rather long name for a narrow column"), QStringLiteral("123456789"));
    list.setColumnWidth(1, 30);
    list.setColumnWidth(2, 30);
    QHeaderView* header = list.horizontalHeader();
    // The last pixel inside section 1, where Qt takes the mouse for the divider: a section
    // starting at 25 and 30 wide is hit at 54.
    const int divider = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, QPoint(divider, header->height() / 2));
    EXPECT_GT(list.columnWidth(1), list.fontMetrics().horizontalAdvance(QStringLiteral("a rather long name")));
    // The neighbour on the other side of the divider keeps its width; the double click belongs to
    // the column on the left.
    EXPECT_EQ(list.columnWidth(2), 30);
}

TEST_F(ListCtrlExTest, TheOwnerChoosesTheCursor)
{
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::ArrowCursor);
    list.SetHotCursor(QCursor(Qt::IBeamCursor));
    // The cursor is set on the viewport, the widget under the mouse over the cells.
    EXPECT_EQ(list.viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(list.GetHotCursor().shape(), Qt::IBeamCursor);
}

TEST_F(ListCtrlExTest, TextChangesReachTheOwnerOncePerCell)
{
    AddRow(QStringLiteral("a"), QStringLiteral("1"));
    QSignalSpy changes(&list, &CListCtrl::ItemChanged);
    list.SetItemText(0, 2, QStringLiteral("2"));
    list.SetCellColors(0, 2, Qt::red, Qt::blue); // colours are no item change
    // A single entry covers both calls above, so the one change is the text of column 2 and the
    // colours added nothing.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(1).toInt(), 2);
    EXPECT_EQ(changes.at(0).at(2).toUInt(), CListCtrl::LVIF_TEXT);
}

TEST_F(ListCtrlExTest, ColumnsInsertedBeforeKeepSortAndColoursOnTheirColumns)
{
    AddRow(QStringLiteral("b"), QStringLiteral("1"));
    AddRow(QStringLiteral("a"), QStringLiteral("2"));
    list.SetColumnSort(2, CListCtrlEx::SORT_TOGGLE, CListCtrlEx::SORT_INTEGER);
    list.SetCellColors(0, 2, QColor(1, 2, 3), QColor());
    // Inserting at index 1 moves the old column 2 to 3. Its sort flags and colour must move along,
    // and index 2, now the "Name" column, must show flags 0.
    list.InsertColumn(1, QStringLiteral("New"));
    ASSERT_NE(list.GetColumnSort(3), nullptr);
    EXPECT_EQ(list.GetColumnSort(3)->flags, CListCtrlEx::SORT_TOGGLE);
    EXPECT_EQ(list.GetColumnSort(2)->flags, 0);
    QColor back;
    list.GetCellColors(0, 3, &back, nullptr);
    EXPECT_EQ(back, QColor(1, 2, 3));
    // Removing the column takes its settings with it: three columns remain, so index 3 is out of
    // range again, and column 2 must not inherit the deleted colour.
    list.DeleteColumn(3);
    EXPECT_EQ(list.GetColumnSort(3), nullptr);
    list.GetCellColors(0, 2, &back, nullptr);
    EXPECT_EQ(back, list.palette().color(QPalette::Base));
}

} // namespace
