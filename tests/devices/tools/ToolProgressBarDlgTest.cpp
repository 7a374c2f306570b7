#include "ProgressWindowHost.h"
#include "ToolProgressBarDlg.h"

#include "ModalGuard.h"

#include "DeployPageLink.h"
#include "ProgressBus.h"
#include "Prompter.h"
#include "RecordingPrompter.h"
#include "TransferProgress.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Delivers queued reports; true once the condition holds, within a bounded real wait.
bool PumpUntil(const std::function<bool()>& condition, int timeoutMs = 2000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

void Report(uint16_t value)
{
    CProgressBus::Instance().Post(value);
}

class CFakeDeployPage : public QWidget, public IMassDeployPage {
public:
    void RefreshOperationPage() override {}
    void SetCancelRequested(bool requested) override { cancelRequested = requested; }
    bool cancelRequested = false;
};

TEST(ToolProgressBarDlg, EachModeShowsItsTexts)
{
    const struct {
        int mode;
        const char* start;
        const char* after37;
        const char* note;
    } rows[] = {
        {CToolProgressBarDlg::kModeFileTransfer, "File transfer : 0%", "File transfer : 37%", "Click \"Cancel\" to stop deployment."},
        {CToolProgressBarDlg::kModeDeployment, "Processing...", "Processing...", "Click \"Cancel\" to stop deployment."},
        {CToolProgressBarDlg::kModeConnecting, "Connecting...", "Connecting...", ""},
        {CToolProgressBarDlg::kModeProcessing, "Processing...", "Processing...", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        CToolProgressBarDlg dlg(row.mode);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Plexaro Progress"));
        EXPECT_EQ(dlg.Label()->text(), QString::fromUtf8(row.start));
        EXPECT_EQ(dlg.Note()->text(), QString::fromUtf8(row.note));
        EXPECT_EQ(dlg.Bar()->minimum(), 0);
        EXPECT_EQ(dlg.Bar()->maximum(), 100);
        Report(CProgressBus::MakeValue(1, 37));
        ASSERT_TRUE(PumpUntil([&] { return dlg.Bar()->value() == 37; }));
        EXPECT_EQ(dlg.Label()->text(), QString::fromUtf8(row.after37));
    }
}

TEST(ToolProgressBarDlg, OnlyThePercentByteCounts)
{
    CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeFileTransfer);
    const struct {
        uint16_t value;
        int bar;
    } rows[] = {{0x0225, 37}, {0xFF05, 5}, {0x0150, 80}, {0x00FF, 100}, {0x0000, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        dlg.OnProgress(row.value);
        EXPECT_EQ(dlg.Bar()->value(), row.bar);
    }
}

TEST(ToolProgressBarDlg, HundredClosesAtTheNextTickAndNothingElseDoes)
{
    CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeProcessing);
    // The ticks come from this test alone: the window's own one-second timer could fire
    // while a slow machine delivers the reports and close the window before the checks.
    for (QTimer* timer : dlg.findChildren<QTimer*>())
        timer->stop();
    dlg.show();
    dlg.OnTimer();
    EXPECT_TRUE(dlg.isVisible());
    Report(CProgressBus::MakeValue(0, 100));
    ASSERT_TRUE(PumpUntil([&] { return dlg.Bar()->value() == 100; }));
    EXPECT_TRUE(dlg.isVisible()); // not before the tick
    Report(CProgressBus::MakeValue(0, 5));
    ASSERT_TRUE(PumpUntil([&] { return dlg.Bar()->value() == 5; }));
    dlg.OnTimer();
    EXPECT_TRUE(dlg.isVisible()); // the lower report came before the tick
    dlg.reject();
    dlg.close();
    QTest::keyClick(&dlg, Qt::Key_Escape);
    EXPECT_TRUE(dlg.isVisible());
    Report(CProgressBus::MakeValue(0, 100));
    ASSERT_TRUE(PumpUntil([&] { return dlg.Bar()->value() == 100; }));
    dlg.OnTimer();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(ToolProgressBarDlg, CancelBelongsToTheMassDeploymentOwnerOnly)
{
    {
        CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeProcessing);
        dlg.show();
        EXPECT_FALSE(dlg.CancelButton()->isVisible());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
    }
    {
        CFakeDeployPage page;
        CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeDeployment, &page);
        dlg.show();
        EXPECT_TRUE(dlg.CancelButton()->isVisible());
        dlg.CancelButton()->click();
        EXPECT_TRUE(page.cancelRequested);
        EXPECT_TRUE(dlg.isVisible());
        page.cancelRequested = false;
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(page.cancelRequested);
        EXPECT_TRUE(dlg.isVisible());
    }
    {
        QWidget toolDialog;
        CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeFileTransfer, &toolDialog);
        dlg.show();
        EXPECT_TRUE(dlg.CancelButton()->isVisible());
        dlg.CancelButton()->click();
        EXPECT_TRUE(dlg.isVisible());
    }
}

TEST(ToolProgressBarDlg, ReportsWithoutAWindowAreDropped)
{
    Report(CProgressBus::MakeValue(0, 100));
    QCoreApplication::processEvents();
    CToolProgressBarDlg dlg(CToolProgressBarDlg::kModeProcessing);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.Bar()->value(), 0);
}

TEST(ProgressWorker, WorkerThatEndsAtOnceStillClosesTheWindow)
{
    CModalGuard guard(5000);
    const int result = RunUnderProgressWindow(CToolProgressBarDlg::kModeFileTransfer, nullptr, [] { return 7; });
    EXPECT_EQ(result, 7);
    EXPECT_FALSE(guard.fired);
    EXPECT_FALSE(CProgressBus::Instance().HasReceiver());
}

// Records whether a progress window was open when the worker's box came.
class CWindowWatchingPrompter final : public IPrompter {
public:
    CWindowWatchingPrompter() { SetPrompter(this); }
    ~CWindowWatchingPrompter() override { SetPrompter(nullptr); }
    PromptAnswer Ask(const PromptRequest& request) override
    {
        text = request.text;
        windowOpen = CProgressBus::Instance().HasReceiver();
        asked = true;
        return PromptAnswer::Ok;
    }
    std::atomic<bool> asked{false};
    std::atomic<bool> windowOpen{false};
    QString text;
};

TEST(ProgressWorker, FailureBoxShowsOverTheOpenWindow)
{
    CWindowWatchingPrompter prompter;
    CModalGuard guard(5000);
    const int result = RunUnderProgressWindow(CToolProgressBarDlg::kModeFileTransfer, nullptr, [] {
        TransferProgress part{1, 40};
        ProgressCallback(&part, sizeof part);
        Prompt(0, QStringLiteral("Korvu_UploadFile_Ex return Ethernet communication timeout.\r\n"));
        return 2001;
    });
    EXPECT_EQ(result, 2001);
    EXPECT_TRUE(prompter.asked);
    EXPECT_TRUE(prompter.windowOpen);
    EXPECT_FALSE(guard.fired);
}

TEST(ProgressWorker, SearchHostCreatesTheWindowBeforeTheWorkStarts)
{
    CModalGuard guard(5000);
    CProgressWindowHost host;
    std::thread work;
    bool windowFirst = false;
    host.RunModal(CToolProgressBarDlg::kModeProcessing, [&] {
        windowFirst = CProgressBus::Instance().HasReceiver();
        work = std::thread([] { ReportProgress(CProgressBus::MakeValue(0, 100)); });
    });
    work.join();
    EXPECT_TRUE(windowFirst);
    EXPECT_FALSE(guard.fired);
}

} // namespace
