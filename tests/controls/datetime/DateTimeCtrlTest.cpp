// The date/time edit: normalising on leaving the field and on an unfocused text change, the
// drop button, the popup and attaching to a dialog's edit.

#include "DateTestSupport.h"
#include "DateTimeButtonCtrl.h"
#include "DateTimeCtrl.h"
#include "DateTimePopupCtrl.h"
#include "TestFolders.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The clock stands at Wednesday 5 March 2025, 10:30, so relative words give fixed dates. There are
// two line edits because focus needs somewhere to go when the edit loses it.
struct DateTimeEdit : ::testing::Test {
    void SetUp() override
    {
        SetLocalNow(clock, 2025, 3, 5, 10, 30, 0);
        window.resize(400, 200);
        edit = new CFPSDateTimeCtrl(&window);
        other = new QLineEdit(&window);
        edit->setGeometry(10, 10, 120, 24);
        other->setGeometry(10, 60, 120, 24);
    }
    // A widget gets keyboard focus only inside an active window, so showing and activating come
    // before setFocus, and the events are run before a test types.
    void ShowAndFocus()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        edit->setFocus();
        QCoreApplication::processEvents();
    }
    // Runs queued work, a bounded number of rounds.
    static void Settle()
    {
        // Handling one event may queue another, so a single pass is not enough; the fixed count
        // keeps a widget that posts without end from hanging the test.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // Members are destroyed in reverse order, so the window and the child widgets it owns go
    // before the clock and the folders.
    CTestFolders folders;
    CFakeClock clock;
    QWidget window;
    CFPSDateTimeCtrl* edit = nullptr;
    QLineEdit* other = nullptr;
};

} // namespace

TEST_F(DateTimeEdit, LeavingTheFieldRewritesAParsableText)
{
    ShowAndFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "tomorrow");
    EXPECT_EQ(edit->text(), "tomorrow"); // typing is never rewritten
    other->setFocus();
    Settle();
    // One day after the clock's 5 March, written in the default month-first format.
    EXPECT_EQ(edit->text(), "03/06/2025");

    edit->setFocus();
    edit->clear();
    // No date can be read from this word, so the user's text must survive the loss of focus.
    QTest::keyClicks(edit, "whenever");
    other->setFocus();
    Settle();
    EXPECT_EQ(edit->text(), "whenever");
}

TEST_F(DateTimeEdit, SettingTheTextWhileFocusedWaitsForTheFocusToLeave)
{
    ShowAndFocus();
    edit->setText("12/25/24");
    Settle();
    EXPECT_EQ(edit->text(), "12/25/24");
    // The event is delivered directly and handled before sendEvent returns, so the check below
    // needs no Settle.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), "12/25/2024");
}

TEST_F(DateTimeEdit, UnfocusedTextIsRewrittenOnceLater)
{
    QSignalSpy changes(edit, &QLineEdit::textChanged);
    edit->setText("2 days from now");
    EXPECT_EQ(edit->text(), "2 days from now"); // not inside the caller's own change
    Settle();
    EXPECT_EQ(edit->text(), "03/07/2025");
    Settle();
    // One change is the caller's setText and the other is the rewrite. A third would mean that the
    // rewritten text had started another rewrite.
    EXPECT_EQ(changes.count(), 2);
    // A new format leaves the text that is already there alone; it shows once SetDateTime writes
    // the next date.
    edit->SetDisplayFormat("%d.%m.%Y");
    EXPECT_EQ(edit->text(), "03/07/2025");
    edit->SetDateTime(Date(2025, 12, 24));
    Settle();
    EXPECT_EQ(edit->text(), "24.12.2025");
    // An invalid date empties the field at once, without queued work.
    edit->SetDateTime(COleDateTime(0, COleDateTime::invalid));
    EXPECT_EQ(edit->text(), "");
    EXPECT_FALSE(edit->GetDateTime().IsValid());
}

TEST_F(DateTimeEdit, DropButtonOnlyWhenAskedBeforeTheFirstEvent)
{
    auto* late = new CFPSDateTimeCtrl(&window);
    late->setGeometry(200, 10, 100, 24);
    window.show();
    Settle();
    // This edit has already handled events by now, so the request comes too late and no button
    // appears, even after a resize.
    late->SetShowDropButton(true);
    late->resize(110, 24);
    Settle();
    EXPECT_EQ(late->DropButton(), nullptr);
    EXPECT_EQ(edit->DropButton(), nullptr);

    auto* early = new CFPSDateTimeCtrl(&window);
    early->SetShowDropButton(true);
    early->setGeometry(200, 60, 100, 24);
    early->show();
    Settle();
    ASSERT_NE(early->DropButton(), nullptr);
    // The button sits outside the edit, in the window's coordinates: x is 200 + 100 + 1, y is 60 +
    // 1, and the height is 24 - 2. After the move and resize below the same sums give 150 + 80 +
    // 1, 100 + 1 and 30 - 2.
    EXPECT_EQ(early->DropButton()->geometry(), QRect(301, 61, 16, 22));
    early->move(150, 100);
    early->resize(80, 30);
    EXPECT_EQ(early->DropButton()->geometry(), QRect(231, 101, 16, 28));
}

TEST_F(DateTimeEdit, PopupOpensAtTheLowerLeftAndClosesOnEscape)
{
    ShowAndFocus();
    edit->setText("12/25/2024");
    edit->ShowPopup();
    CFPSDateTimePopupCtrl* popup = edit->Popup();
    ASSERT_NE(popup, nullptr);
    // The popup starts two pixels left of the edit's lower left corner, in screen coordinates.
    EXPECT_EQ(popup->geometry().topLeft(), edit->mapToGlobal(QPoint(-2, edit->height())));
    EXPECT_EQ(popup->size(), popup->Calendar()->size());
    EXPECT_EQ(Describe(popup->Calendar()->GetSelectedDate()), "2024-12-25 00:00:00");
    // The month comes from the edit's text, not from the clock, which stands in March.
    EXPECT_EQ(popup->Calendar()->Model().Month(), 12);
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(edit->Popup(), nullptr);
    EXPECT_EQ(edit->text(), "12/25/2024");
}

TEST_F(DateTimeEdit, PopupDayTodayAndNoneWriteTheEdit)
{
    ShowAndFocus();
    edit->setText("12/25/2024");
    edit->ShowPopup();
    CFPSMiniCalendarCtrl* calendar = edit->Popup()->Calendar();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->DayRect(Date(2024, 12, 3)).center());
    Settle();
    EXPECT_EQ(edit->Popup(), nullptr);
    EXPECT_EQ(edit->text(), "12/03/2024");

    edit->ShowPopup();
    // The earlier popup has been let go, so its calendar pointer must not be used again and is
    // fetched from the new popup.
    calendar = edit->Popup()->Calendar();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->TodayButtonRect().center());
    Settle();
    EXPECT_EQ(edit->text(), "03/05/2025");

    edit->ShowPopup();
    calendar = edit->Popup()->Calendar();
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->NoneButtonRect().center());
    Settle();
    EXPECT_EQ(edit->Popup(), nullptr);
    EXPECT_EQ(edit->text(), "");
}

TEST_F(DateTimeEdit, PopupClosedByTheDesktopIsLetGo)
{
    ShowAndFocus();
    edit->ShowPopup();
    ASSERT_NE(edit->Popup(), nullptr);
    // The popup closes without the edit asking for it, so the edit must notice this and drop its
    // pointer.
    edit->Popup()->close(); // what a click outside a popup does
    Settle();
    EXPECT_EQ(edit->Popup(), nullptr);
    edit->ShowPopup();
    edit->ShowPopup(); // a second click replaces the popup
    Settle();
    // The first popup's closing must not clear the pointer that by now refers to the second.
    EXPECT_NE(edit->Popup(), nullptr);
}

TEST_F(DateTimeEdit, AttachesToADialogsEdit)
{
    auto* placeholder = new QLineEdit(&window);
    placeholder->setObjectName("rangeStart");
    placeholder->setGeometry(5, 120, 90, 20);
    placeholder->setText("kept");
    CFPSDateTimeCtrl attached;
    // A failed attach, for an unknown name or no dialog, leaves the control usable for the next
    // try.
    EXPECT_FALSE(attached.AttachToDlgItem(&window, "missing"));
    EXPECT_FALSE(attached.AttachToDlgItem(nullptr, "rangeStart"));
    ASSERT_TRUE(attached.AttachToDlgItem(&window, "rangeStart"));
    EXPECT_EQ(attached.parentWidget(), &window);
    EXPECT_EQ(attached.geometry(), QRect(5, 120, 90, 20));
    EXPECT_EQ(attached.text(), "kept");
    // The control takes over the placeholder's object name as well as its place and text, so the
    // dialog finds it by that name.
    EXPECT_EQ(window.findChild<CFPSDateTimeCtrl*>("rangeStart"), &attached);
    // A parent deletes its children, and this control lives on the stack, so it leaves the window
    // before either is destroyed.
    attached.setParent(nullptr);
}
