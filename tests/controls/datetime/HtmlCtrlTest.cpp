// The browser view: "app:" links become posted commands in table order, other links navigate,
// the context-menu flag, and writing HTML text.

#include "HtmlCtrl.h"
#include "TestFolders.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {
// Drives the browser view as its owner would and checks the signals and page state that come back.
// A link with the "app" scheme is looked up in the table set on the view and comes out as commands
// through the event loop, so a test sets the table, navigates and lets events run before it
// counts. Other links are checked through the page source and text. The table ends at the entry
// with a null name.
const HtmlCtrlLink kLinks[] = {
    {u"Open", 11}, {u"Close", 12}, {u"OPEN", 13}, {nullptr, 0},
};

std::vector<uint32_t> Commands(const QSignalSpy& spy)
{
    std::vector<uint32_t> ids;
    for (const QList<QVariant>& args : spy)
        ids.push_back(args.at(0).value<uint32_t>());
    return ids;
}

// Posted commands are delivered when the event loop runs. Several passes also catch events that
// are posted while an earlier pass is being handled.
void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST(HtmlCtrl, AppLinksPostEveryMatchingCommandInTableOrder)
{
    CHtmlCtrl view;
    QSignalSpy spy(&view, &CHtmlCtrl::command);
    view.Navigate(QUrl("APP:open"));
    EXPECT_EQ(spy.count(), 0); // posted, after the navigation returns
    Settle();
    EXPECT_EQ(Commands(spy), (std::vector<uint32_t>{}));

    view.m_pLinkTable = kLinks;
    view.Navigate(QUrl("APP:open"));
    Settle();
    // The names are compared without regard to case, so "open" finds both 11 and 13 and skips
    // "Close".
    EXPECT_EQ(Commands(spy), (std::vector<uint32_t>{11, 13}));
    view.Navigate(QUrl("app:nothing"));
    Settle();
    // The spy still holds 11 and 13 from before, so a count of 2 means the unknown name added
    // nothing.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_TRUE(view.source().isEmpty()); // no navigation happened
}

TEST(HtmlCtrl, OtherLinksNavigate)
{
    CTestFolders folders;
    const QString page = folders.WriteFile("page.html", "<html><body>Local page</body></html>");
    CHtmlCtrl view;
    view.m_pLinkTable = kLinks;
    QSignalSpy spy(&view, &CHtmlCtrl::command);
    view.Navigate(QUrl::fromLocalFile(page));
    Settle();
    EXPECT_EQ(view.source(), QUrl::fromLocalFile(page));
    EXPECT_TRUE(view.toPlainText().contains("Local page"));
    EXPECT_EQ(spy.count(), 0);
    // A scheme the view neither shows nor hands on changes nothing.
    view.Navigate(QUrl("javascript:alert(1)"));
    EXPECT_EQ(view.source(), QUrl::fromLocalFile(page));
}

TEST(HtmlCtrl, ContextMenuFlagHandsTheClickToTheOwner)
{
    CHtmlCtrl view;
    view.show();
    view.m_bHideContextMenu = 1;
    QSignalSpy spy(&view, &CHtmlCtrl::contextMenuRequested);
    // The local and global points differ on purpose: the signal must carry the global one, (105,
    // 205), which the owner needs to place its own menu.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(105, 205));
    QApplication::sendEvent(view.viewport(), &event);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toPoint(), QPoint(105, 205));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(HtmlCtrl, WritesHtmlText)
{
    CHtmlCtrl view;
    EXPECT_EQ(view.WriteHtmlText("<p><b>Hello</b> there</p>"), 0);
    EXPECT_EQ(view.toPlainText(), "Hello there");
    EXPECT_EQ(view.WriteHtmlText(QString()), 0);
    EXPECT_EQ(view.toPlainText(), "");
}

TEST(HtmlCtrl, TakesThePlaceOfAPlaceholder)
{
    QWidget dialog;
    auto* label = new QLabel(&dialog);
    label->setObjectName("browserPlace");
    label->setGeometry(10, 20, 300, 200);
    CHtmlCtrl view;
    EXPECT_FALSE(view.CreateOverPlaceholder("missing", &dialog));
    ASSERT_TRUE(view.CreateOverPlaceholder("browserPlace", &dialog));
    EXPECT_EQ(view.geometry(), QRect(10, 20, 300, 200));
    EXPECT_EQ(view.parentWidget(), &dialog);
    // The view is a stack object, while a parent widget deletes its children. Detaching it ends
    // the dialog's claim on it.
    view.setParent(nullptr);
}
