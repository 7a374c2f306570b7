// The log pane: rows, the daily CSV file, columns, painting.

#include "LogForm.h"

#include "GListCtrl.h"

#include "FakeClock.h"
#include "ProgramSettings.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the log form through its public calls and checks three results side by side: the rows in
// the list, the bytes of the daily CSV file and the prompts raised on a failed write. The fixture
// sets a fake clock to a fixed local time, so the dates, times and file names in the expectations
// are exact strings. MakeForm gives a form with its columns and a log folder under the test
// folders; AddLog then feeds the list and the file, and FileOf reads the file back. Times are
// built as local time, because rows and file names show the local date.
int64_t LocalMs(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toMSecsSinceEpoch();
}

// Counts the paint events a widget receives.
class CPaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Counts and then passes the event to the base filter, which lets it through, so the watched
    // widget still paints as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

class LogFormTest : public ::testing::Test {
protected:
    // The body runs after the members are constructed, so the clock can be set here although it is
    // declared last. 13:04:05 on 5 March gives each field a leading zero to check.
    LogFormTest() { m_clock.SetUnixMs(LocalMs(2024, 3, 5, 13, 4, 5)); }

    QString Folder() const { return m_folders.Path(QStringLiteral("logs/new sub")); }
    QByteArray FileOf(const char* name) const
    {
        return CTestFolders::ReadFile(Folder() + u'/' + QString::fromLatin1(name));
    }
    // A form as the main window makes it: with its columns.
    std::unique_ptr<CLogForm> MakeForm() const
    {
        auto form = std::make_unique<CLogForm>();
        form->InitColumns();
        // The constructor starts with the configured folder, so it must be replaced before the
        // first AddLog or the lines would land there and FileOf would not find them.
        form->SetLogFolder(Folder());
        return form;
    }

    CTestFolders m_folders;
    CRecordingPrompter m_prompter;
    CFakeClock m_clock;
};

} // namespace

TEST_F(LogFormTest, StartsWithTheConfiguredLogFolder)
{
    CLogForm form;
    EXPECT_EQ(form.LogFolder(), GetLogFolder());
    EXPECT_EQ(form.LogFolder(), m_folders.DataRoot() + QStringLiteral("/Orvak/Plexaro/Log"));
}

TEST_F(LogFormTest, AddLogShowsPaintsAndWritesTheLine)
{
    auto form = MakeForm();
    form->resize(600, 200);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Twenty rows are meant to overfill a form 200 pixels high, so that the later check of the
    // last row depends on scrolling.
    for (int i = 0; i < 20; ++i)
        form->AddLog(QStringLiteral("filler %1").arg(i));
    // Drains paints still pending from the fillers. Otherwise the counter could pick up one of
    // them and pass without AddLog painting anything.
    QCoreApplication::processEvents();

    CPaintCounter counter;
    CGListCtrl* list = form->List();
    list->viewport()->installEventFilter(&counter);
    form->AddLog(QStringLiteral("Write configuration OK"));
    // No events are processed between AddLog and this check, so a paint merely scheduled with
    // update() would leave the count at 0.
    EXPECT_GT(counter.paints, 0); // before any event loop ran
    list->viewport()->removeEventFilter(&counter);

    const int last = list->GetItemCount() - 1;
    // The fillers hold rows 0 to 19, so the new line is row 20.
    ASSERT_EQ(last, 20);
    EXPECT_EQ(list->GetItemText(last, 0), QStringLiteral("2024/03/05"));
    EXPECT_EQ(list->GetItemText(last, 1), QStringLiteral("13:04:05"));
    EXPECT_EQ(list->GetItemText(last, 2), QStringLiteral("Write configuration OK"));
    // Scrolled so the new row is in view.
    const QRect rowRect = list->visualRect(list->model()->index(last, 0));
    EXPECT_TRUE(list->viewport()->rect().contains(rowRect)) << rowRect.y() << "+" << rowRect.height() << " in " << list->viewport()->height();

    const QByteArray file = FileOf("2024 03 05.csv");
    EXPECT_TRUE(file.endsWith("2024/03/05,13:04:05,Write configuration OK\r\n"));
    EXPECT_TRUE(file.startsWith("2024/03/05,13:04:05,filler 0\r\n"));
    // A successful write raises no prompt.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(LogFormTest, KeepsTheNewestThousandRowsAndEveryFileLine)
{
    auto form = MakeForm();
    for (int i = 1; i <= CLogForm::kMaxRows + 1; ++i)
        form->AddLog(QStringLiteral("line %1").arg(i));
    CGListCtrl* list = form->List();
    ASSERT_EQ(list->GetItemCount(), CLogForm::kMaxRows);
    EXPECT_EQ(list->GetItemText(0, 2), QStringLiteral("line 2"));
    EXPECT_EQ(list->GetItemText(CLogForm::kMaxRows - 1, 2), QStringLiteral("line 1001"));
    const QList<QByteArray> lines = FileOf("2024 03 05.csv").split('\n');
    // The file is not trimmed with the list. Its 1001 lines each end in a newline, and splitting
    // there gives 1001 parts plus an empty one, 1002 in all.
    ASSERT_EQ(lines.size(), CLogForm::kMaxRows + 2); // the last split part is empty
    // Splitting at the newline leaves the carriage return of the CRLF ending on each part.
    EXPECT_EQ(lines.first(), "2024/03/05,13:04:05,line 1\r");
}

TEST_F(LogFormTest, LinesEitherSideOfMidnightGoToTwoFiles)
{
    m_clock.SetUnixMs(LocalMs(2024, 12, 31, 23, 59, 59));
    auto form = MakeForm();
    form->AddLog(QStringLiteral("before"));
    // One second moves 23:59:59 to 00:00:00 of the next year. The same form must therefore work
    // out the file name for each line rather than keep the one it started with.
    m_clock.Advance(1000);
    form->AddLog(QStringLiteral("after"));
    EXPECT_EQ(FileOf("2024 12 31.csv"), "2024/12/31,23:59:59,before\r\n");
    EXPECT_EQ(FileOf("2025 01 01.csv"), "2025/01/01,00:00:00,after\r\n");
    EXPECT_EQ(form->List()->GetItemText(1, 0), QStringLiteral("2025/01/01"));
}

TEST_F(LogFormTest, FileLinesAreNarrowTextAsGiven)
{
    struct Case {
        const char* name;
        QString text;
        QByteArray line;
    };
    // Text goes in without quoting, so a comma in it simply adds a field. In the code page the
    // umlaut is byte E4 and the euro sign byte 80, while each character the page lacks becomes one
    // question mark, so two give two. The list keeps the original text in all cases.
    const Case cases[] = {
        {"commas add fields", QStringLiteral("a,b,c"), "2024/03/05,13:04:05,a,b,c\r\n"},
        {"code-page characters", QStringLiteral("Ger\u00e4t \u20ac"), "2024/03/05,13:04:05,Ger\xe4t \x80\r\n"},
        {"characters outside the page", QStringLiteral("\u65e5\u672c"), "2024/03/05,13:04:05,??\r\n"},
        {"empty text", QString(), "2024/03/05,13:04:05,\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock stands still, so all cases share one file name, and AddLog appends. Without
        // the removal the second case would read the first case's line as well.
        QFile::remove(Folder() + QStringLiteral("/2024 03 05.csv"));
        auto form = MakeForm();
        form->AddLog(c.text);
        EXPECT_EQ(FileOf("2024 03 05.csv"), c.line);
        EXPECT_EQ(form->List()->GetItemText(0, 2), c.text);
    }
    // The slashes of the date column turn into spaces, since a slash in a file name would be taken
    // for a folder.
    EXPECT_EQ(CLogForm::LogFilePath(QStringLiteral("/a/b"), QStringLiteral("2024/03/05")),
              QStringLiteral("/a/b/2024 03 05.csv"));
}

TEST_F(LogFormTest, UnwritableFolderIsReportedAndTheRowStays)
{
    // A folder below a plain file can be made by nobody, not even the superuser.
    const QString blocker = m_folders.WriteFile(QStringLiteral("blocker"), "file");
    auto form = MakeForm();
    form->SetLogFolder(blocker + QStringLiteral("/Log"));
    form->AddLog(QStringLiteral("lost line"));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 593);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Ok);
    EXPECT_EQ(m_prompter.Last().text,
              QStringLiteral("Failed to write the log at %1/Log/2024 03 05.csv.").arg(blocker));
    EXPECT_EQ(form->List()->GetItemCount(), 1);

    // The next line tries again, in the folder now set.
    form->SetLogFolder(Folder());
    form->AddLog(QStringLiteral("kept line"));
    // The count is still 1 from the failed write, so the second line raised no prompt. The lost
    // line is not written later either: the file holds the kept line alone.
    EXPECT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(FileOf("2024 03 05.csv"), "2024/03/05,13:04:05,kept line\r\n");
}

TEST_F(LogFormTest, ColumnsAreCreatedOnce)
{
    CLogForm form;
    EXPECT_EQ(form.List()->GetHeaderItemCount(), 0);
    form.InitColumns();
    // The second call must add nothing; three headers are expected afterwards, not six.
    form.InitColumns();
    CGListCtrl* list = form.List();
    ASSERT_EQ(list->GetHeaderItemCount(), 3);
    EXPECT_EQ(list->horizontalHeaderItem(0)->text(), QStringLiteral("Date"));
    EXPECT_EQ(list->horizontalHeaderItem(1)->text(), QStringLiteral("Time"));
    EXPECT_EQ(list->horizontalHeaderItem(2)->text(), QStringLiteral("Event"));
    EXPECT_EQ(list->GetColumnWidth(0), 100);
    EXPECT_EQ(list->GetColumnWidth(1), 100);
    EXPECT_FALSE(list->isSortingEnabled());

    // Without its list the form still writes the file, and creates no columns.
    delete form.List();
    form.InitColumns();
    form.SetLogFolder(Folder());
    form.AddLog(QStringLiteral("no list"));
    EXPECT_EQ(FileOf("2024 03 05.csv"), "2024/03/05,13:04:05,no list\r\n");
}

TEST_F(LogFormTest, ListFillsTheFormOnItsBackground)
{
    auto form = MakeForm();
    form->resize(300, 120);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The list leaves one pixel free at the left and right: in a width of 300 it covers x 1 to
    // 298. The form's background must show in columns 0 and 299, which the pixel checks below
    // sample at half height.
    EXPECT_EQ(form->List()->geometry(), QRect(1, 0, 298, 120));
    const QImage image = form->grab().toImage();
    EXPECT_EQ(QColor(image.pixel(0, 60)), CLogForm::kBackground);
    EXPECT_EQ(QColor(image.pixel(299, 60)), CLogForm::kBackground);
}
