/*
 * Plays mouse and keyboard input into a page inside a real, active window and delivers the
 * resulting events before it returns. A test builds the harness, creates its page in the window,
 * calls Show and then uses the input methods, nearly all of which end in Settle. Typed text, Enter
 * and Escape go to whatever has the focus at that moment, while retyping and list picks address
 * their widget directly. A spare line edit in the window takes the focus when a field is to be
 * left.
 */
#include "PageHarness.h"

#include "ListCtrl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Where keys go: the open popup first, as the platform would send them, else the focus.
QWidget* KeyTarget(QWidget* fallback)
{
    // A popup need not have a focused child; it then gets the key itself.
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focus = QApplication::focusWidget())
        return focus;
    return fallback;
}

} // namespace

CPageHarness::CPageHarness(QSize size) : m_window(std::make_unique<QWidget>())
{
    m_window->setObjectName(QStringLiteral("PageHarnessWindow"));
    m_window->resize(size);
    m_other = new QLineEdit(m_window.get());
    m_other->setObjectName(QStringLiteral("PageHarnessOtherField"));
    // With a height of 600 the field starts at 580 and Show ends the page at 576, so the page does
    // not cover it.
    m_other->setGeometry(0, size.height() - 20, 60, 20);
    m_window->show();
    EXPECT_TRUE(Activate()) << "the harness window did not become active";
}

// A popup is a window of its own and is closed first, or it could still take the keys of a later
// harness. Settle runs while the window and its children still exist.
CPageHarness::~CPageHarness()
{
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    m_window->hide();
    Settle();
}

void CPageHarness::Show(QWidget* page)
{
    page->setGeometry(0, 0, m_window->width(), m_window->height() - 24);
    page->show();
    Settle();
}

bool CPageHarness::Activate()
{
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    // Activation may arrive later through the event loop, so this waits up to 2000 ms and returns
    // false if it never comes.
    return QTest::qWaitForWindowActive(m_window.get(), 2000);
}

void CPageHarness::Focus(QWidget* widget)
{
    widget->setFocus(Qt::MouseFocusReason);
    Settle();
}

void CPageHarness::Leave()
{
    Focus(m_other);
}

void CPageHarness::Type(const QString& text)
{
    // Key by key, each to where the focus is then: a control may move it on while typing.
    for (QChar c : text) {
        QTest::keyClicks(KeyTarget(m_window.get()), QString(c));
        Settle();
    }
}

void CPageHarness::Retype(QLineEdit* edit, const QString& text)
{
    Focus(edit);
    edit->selectAll();
    // Typing an empty text would send no key at all and leave the old text, so the selection is
    // deleted instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
    Settle();
}

void CPageHarness::PressEnter()
{
    QTest::keyClick(KeyTarget(m_window.get()), Qt::Key_Return);
    Settle();
}

void CPageHarness::PressEscape()
{
    QTest::keyClick(KeyTarget(m_window.get()), Qt::Key_Escape);
    Settle();
}

void CPageHarness::ClickCell(CListCtrl* list, int row, int column)
{
    const QRect cell = list->GetSubItemRect(row, column);
    // An empty rectangle means there is no such cell, and its centre would put the click somewhere
    // unrelated.
    EXPECT_FALSE(cell.isEmpty()) << "no cell " << row << ", " << column;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
}

// An empty list is clicked at (5, 5). If the last row's bottom is 19, the click lands at y 24.
void CPageHarness::ClickBelowLastRow(CListCtrl* list)
{
    int bottom = 0;
    if (list->GetItemCount() > 0)
        bottom = list->GetSubItemRect(list->GetItemCount() - 1, 0).bottom();
    const QPoint below(5, bottom + 5);
    EXPECT_LT(below.y(), list->viewport()->height()) << "the list has no room below its last row";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
    Settle();
}

void CPageHarness::HoverCell(CListCtrl* list, int row, int column)
{
    const QPoint at = list->GetSubItemRect(row, column).center();
    // No button is held, so the list sees a hover and not a drag. The event goes straight to the
    // viewport and the real cursor stays where it is.
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &move);
    Settle();
}

void CPageHarness::HoverOutside(CListCtrl* list)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(list->viewport(), &leave);
    Settle();
}

void CPageHarness::Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

void CPageHarness::PickListEntry(QComboBox* list, int index)
{
    QAbstractItemView* view = list->view();
    // A failed ASSERT leaves only this method; ChooseListEntry still goes on to activate the
    // window.
    ASSERT_TRUE(view->isVisible()) << "the list is not dropped down";
    // A pick by the keyboard: the popup knows no timer that would swallow it.
    view->setCurrentIndex(list->model()->index(index, list->modelColumn(), list->rootModelIndex()));
    QTest::keyClick(view, Qt::Key_Return);
    Settle();
}

void CPageHarness::ChooseListEntry(QComboBox* list, int index)
{
    Focus(list);
    list->showPopup();
    PickListEntry(list, index);
    EXPECT_TRUE(Activate());
}

void CPageHarness::RetypeAndLeave(QLineEdit* edit, const QString& text)
{
    Retype(edit, text);
    Leave();
}

void CPageHarness::Settle()
{
    // Twice: an event delivered can queue one more (a close-up is told after the pick).
    QApplication::processEvents();
    QApplication::processEvents();
}
