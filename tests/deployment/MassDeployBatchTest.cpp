// Batches of a run: never two jobs for one address in a batch, jobs of one address in row order,
// K3100 rows without a job; cancelling ends the run after its batch; a worker's box is answered
// on the user-interface thread while that thread waits for the results.

#include "MassDeployRunSupport.h"

#include "MassDeployBatch.h"
#include "ToolProgressBarDlg.h"

#include "Prompter.h"

#include <QApplication>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Checks how queued jobs are split into batches and how a run works through them. The first tests
// use CMassDeployBatch alone: a job joins Running unless its address is already there, otherwise
// it stays in Waiting until NextBatch. The others tick rows on a CRecordingJobPage and call Run or
// BuildJobs; its worker notes the row instead of contacting a device. Workers and test share a row
// list under a mutex and atomic flags, and the flags that hold a worker or make it ask must be set
// before Run.
std::unique_ptr<MassDeployJob> JobAt(int row, const char* address)
{
    auto job = std::make_unique<MassDeployJob>();
    job->row = row;
    // Copies at most one character less than the array holds, so the last byte stays as the job's
    // initialisation left it.
    std::strncpy(job->address, address, sizeof job->address - 1);
    return job;
}

// Keeps the order of the list, so the comparisons check the order of the jobs as well as their
// presence.
std::vector<int> Rows(const CMassDeployBatch::JobList& jobs)
{
    std::vector<int> rows;
    for (const std::unique_ptr<MassDeployJob>& job : jobs)
        rows.push_back(job->row);
    return rows;
}

TEST(MassDeployBatchTest, ABatchNeverHoldsTwoJobsForOneAddress)
{
    struct Case {
        const char* name;
        std::vector<const char*> addresses; // one per row
        std::vector<std::vector<int>> batches;
    };
    // For A A B, row 0 takes A, row 1 must wait for it, and row 2 still joins the first batch
    // because B is free. For A B A B A each batch holds one job per address, which leaves row 4
    // alone in the third.
    const std::vector<Case> cases = {
        {"distinct addresses run together", {"A", "B", "C"}, {{0, 1, 2}}},
        {"a shared address runs twice in row order", {"A", "A"}, {{0}, {1}}},
        {"A A B", {"A", "A", "B"}, {{0, 2}, {1}}},
        {"A B A B A", {"A", "B", "A", "B", "A"}, {{0, 1}, {2, 3}, {4}}},
        {"an address text is compared exactly", {"10.0.0.1", "10.0.0.10"}, {{0, 1}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMassDeployBatch batch;
        for (size_t row = 0; row < c.addresses.size(); ++row)
            batch.QueueJob(JobAt(static_cast<int>(row), c.addresses[row]));
        std::vector<std::vector<int>> batches;
        // The guard ends the loop after ten batches, so a queue that never empties fails the
        // comparison instead of hanging the test.
        for (int guard = 0; !batch.Empty() && guard < 10; ++guard) {
            // Read before NextBatch, which replaces the running jobs.
            batches.push_back(Rows(batch.Running()));
            batch.NextBatch();
        }
        EXPECT_EQ(batches, c.batches);
        EXPECT_TRUE(batch.Waiting().empty());
    }
}

TEST(MassDeployBatchTest, CancellingMovesTheWaitingJobsOverAsCancelled)
{
    CMassDeployBatch batch;
    // Rows 0 to 2 share A and row 3 has B, so 0 and 3 run while 1 and 2 wait.
    for (int row = 0; row < 4; ++row)
        batch.QueueJob(JobAt(row, row == 3 ? "B" : "A"));
    ASSERT_EQ(Rows(batch.Running()), std::vector<int>({0, 3}));
    batch.CancelWaitingJobs();
    // The cancelled jobs may stand together although they share an address, and they replace the
    // batch that was running.
    EXPECT_EQ(Rows(batch.Running()), std::vector<int>({1, 2}));
    for (const std::unique_ptr<MassDeployJob>& job : batch.Running())
        EXPECT_EQ(job->State(), MassDeployJob::kCancelled);
    EXPECT_TRUE(batch.Waiting().empty());
    // The cancelled jobs still count as running until this step drops them.
    batch.NextBatch();
    EXPECT_TRUE(batch.Empty());
}

// A restart page whose worker records its rows and can wait for the test or ask the user,
// without contacting any device.
class CRecordingJobPage final : public CMassDeployRestartPage {
public:
    using CMassDeployRestartPage::CMassDeployRestartPage;

    // Returns a copy made under the lock, so the caller can read it while workers are still adding
    // rows.
    std::vector<int> StartedRows() const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_rows;
    }
    // Atomic because worker threads read the flags while the test's thread may change them, as
    // happens with released in the middle of a run.
    std::atomic<bool> holdFirst{false};
    std::atomic<bool> released{false};
    std::atomic<bool> ask{false};
    std::atomic<int> askAfterMs{0};

protected:
    // Runs on a worker thread, so the row list is touched only under the lock. The inner block
    // frees the lock before the waiting and asking below, or one held worker would block the
    // others.
    void JobWorker(MassDeployJob& job) override
    {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_rows.push_back(job.row);
        }
        // Row 0 waits for at most 500 * 10 ms, about five seconds, so a cancel that never comes
        // fails the test rather than hanging it.
        if (holdFirst && job.row == 0)
            for (int i = 0; i < 500 && !released; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (ask) {
            std::this_thread::sleep_for(std::chrono::milliseconds(askAfterMs.load()));
            Prompt(0, QStringLiteral("Worker %1 asks").arg(job.row));
        }
        // A result of 0 is what the result column shows as "Success".
        job.result = 0;
    }

private:
    mutable std::mutex m_lock;
    std::vector<int> m_rows;
};

class MassDeployBatchRunTest : public MassDeployRunTest {};

TEST_F(MassDeployBatchRunTest, BuildJobsMakesOneJobPerTickedRowAndNoneForK3100Rows)
{
    AddLoggedIn({"Boiler", "192.168.1.10", 0x7001, 1});
    AddLoggedIn({"Valve", "192.168.1.11", 0x3100, 2});
    AddLoggedIn({"Pump", "192.168.1.10", 0x7001, 3});
    AddLoggedIn({"Spare", "192.168.1.12", 0x7001, 4});
    // Row 3 stays unticked and gets no job. Row 1 is ticked but is a K3100, and row 2 has to wait
    // because it shares its address with row 0.
    auto page = MakePage<CRecordingJobPage>({0, 1, 2});
    // Differs from the page's starting value of 1, so the check on the job shows that the setting
    // was passed on.
    page->SetOverwriteNetwork(0);
    page->BuildJobs(MassFunction_Restart);
    ASSERT_EQ(Rows(page->Jobs().Running()), std::vector<int>({0}));
    ASSERT_EQ(Rows(page->Jobs().Waiting()), std::vector<int>({2}));
    const MassDeployJob& job = *page->Jobs().Running().front();
    EXPECT_EQ(job.type, MassFunction_Restart);
    EXPECT_EQ(job.device, CDeviceMgr::GetInstance()->GetAt(0));
    // The job points at the device's own record, not at a copy, so the device must outlive the
    // job.
    EXPECT_EQ(job.record, &job.device->GetRecord());
    EXPECT_EQ(job.timeoutMs, 10000u);
    EXPECT_EQ(job.overwriteNetwork, 0);
    EXPECT_EQ(job.State(), MassDeployJob::kPending);
    EXPECT_STREQ(job.address, "192.168.1.10");
}

TEST_F(MassDeployBatchRunTest, OutputFilesAreNamedFromModelAddressAndMac)
{
    AddLoggedIn({"Boiler", "192.168.1.10", 0x7001, 0x1F});
    auto page = MakePage<CRecordingJobPage>({0});
    page->SetFolder(QStringLiteral("/out"));
    // Each call adds to the queue. All four jobs have the same address, so the first one runs and
    // the rest wait in the order of the calls.
    page->BuildJobs(MassFunction_GetConfig);
    page->BuildJobs(MassFunction_Certificate);
    page->BuildJobs(MassFunction_SystemLog);
    page->BuildJobs(MassFunction_Restart);
    ASSERT_EQ(page->Jobs().Running().size() + page->Jobs().Waiting().size(), 4u);
    QStringList paths;
    paths.append(page->Jobs().Running().front()->path);
    for (const auto& job : page->Jobs().Waiting())
        paths.append(job->path);
    EXPECT_EQ(paths[0], "/out/N-Main_192.168.1.10_00-D0-C9-AB-0C-1F.cfg");
    EXPECT_EQ(paths[1], "/out/N-Main_192.168.1.10_00-D0-C9-AB-0C-1F.crt");
    // The log's file name also carries the date and time, so only its pattern can be checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    "^/out/N-Main_192\\.168\\.1\\.10_00-D0-C9-AB-0C-1F_\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d\\.txt$"))
                    .match(paths[2])
                    .hasMatch())
        << paths[2].toStdString();
    // A restart writes no file and gets no path.
    EXPECT_EQ(paths[3], "");
}

TEST_F(MassDeployBatchRunTest, ResultsComeInRowOrderBatchByBatch)
{
    AddLoggedIn({"A0", "192.168.1.10", 0x7001, 1});
    AddLoggedIn({"A1", "192.168.1.10", 0x7001, 2});
    AddLoggedIn({"B2", "192.168.1.20", 0x7001, 3});
    auto page = MakePage<CRecordingJobPage>({0, 1, 2});
    EXPECT_EQ(page->Run(), 0);
    const std::vector<int> rows = page->StartedRows();
    ASSERT_EQ(rows.size(), 3u);
    // Rows 0 and 2 run side by side and may start in either order, so only the last place is
    // fixed.
    EXPECT_EQ(rows.back(), 1); // the second job of the shared address runs in the second batch
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Cell(*page, row, CMassDeployRestartPage::kColResult), "Success");
}

// Clicks Cancel of the progress window as soon as it shows, then lets the held worker go on.
void CancelWhenTheWindowShows(CRecordingJobPage& page, QObject& context)
{
    // The timer belongs to the context object, which the caller must destroy before the page,
    // since the lambda keeps a reference to it.
    auto* timer = new QTimer(&context);
    // Run blocks its caller, so the window can only be reached from a timer that fires while Run
    // handles events.
    QObject::connect(timer, &QTimer::timeout, &context, [&page, timer] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<CToolProgressBarDlg*>(widget); window && window->isVisible()) {
                // The click has to come before the release. Otherwise row 0 could finish and the
                // next batch start before the cancel is noticed.
                window->CancelButton()->click();
                page.released = true;
                timer->stop();
            }
    });
    timer->start(10);
}

TEST_F(MassDeployBatchRunTest, CancelEndsTheRunAfterItsBatchAndTheNextRunStartsAfresh)
{
    AddLoggedIn({"A0", "192.168.1.10", 0x7001, 1});
    AddLoggedIn({"A1", "192.168.1.10", 0x7001, 2});
    AddLoggedIn({"B2", "192.168.1.20", 0x7001, 3});
    auto page = MakePage<CRecordingJobPage>({0, 1, 2});
    page->holdFirst = true;
    QObject context;
    CancelWhenTheWindowShows(*page, context);
    const uint8_t mac[6] = {};
    // Puts an entry for the shared address into the neighbour table; the check after the run
    // expects it to be gone despite the cancel.
    Dalvo_TableAdd("192.168.1.10", mac);
    EXPECT_EQ(page->Run(), 0);
    EXPECT_TRUE(page->IsCancelRequested());
    // Rows 0 and 2 formed the first batch and finish normally; row 1 was still waiting and ends as
    // "Cancel".
    EXPECT_EQ(page->StartedRows().size(), 2u); // the waiting job started no worker
    EXPECT_EQ(Cell(*page, 0, CMassDeployRestartPage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, CMassDeployRestartPage::kColResult), "Cancel");
    EXPECT_EQ(Cell(*page, 2, CMassDeployRestartPage::kColResult), "Success");
    EXPECT_FALSE(CStubNeighbours::HasEntry("192.168.1.10"));
    EXPECT_TRUE(page->Jobs().Empty());
    EXPECT_EQ(log.Lines().last(), "Mass Deploy Restart Finished.");

    page->holdFirst = false;
    // The second run must clear the cancel request by itself. The recorded rows aren't reset in
    // between, so three new ones bring the count from 2 to 5.
    EXPECT_EQ(page->Run(), 0);
    EXPECT_FALSE(page->IsCancelRequested());
    EXPECT_EQ(page->StartedRows().size(), 5u);
    EXPECT_EQ(Cell(*page, 1, CMassDeployRestartPage::kColResult), "Success");
}

TEST_F(MassDeployBatchRunTest, AWorkersBoxIsAnsweredOnTheUserInterfaceThreadWhileItWaitsForResults)
{
    AddLoggedIn({"A0", "192.168.1.10", 0x7001, 1});
    AddLoggedIn({"B1", "192.168.1.20", 0x7001, 2});
    // Makes the prompter record the thread on which each box is answered, one entry per box.
    m_prompter.SetQueuedMode(true);
    auto page = MakePage<CRecordingJobPage>({0, 1});
    page->ask = true;
    // The window closes at its first tick, once the quick ticker is through; the boxes come later.
    page->askAfterMs = 1500;
    // Run waits on the user-interface thread for both workers, and each worker waits for its
    // answer from that same thread. Unless Run keeps handling events while it waits, neither side
    // could go on.
    EXPECT_EQ(page->Run(), 0);
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_prompter.AnsweredOnUiThread(), std::vector<bool>({true, true}));
    EXPECT_EQ(Cell(*page, 0, CMassDeployRestartPage::kColResult), "Success");
    EXPECT_EQ(Cell(*page, 1, CMassDeployRestartPage::kColResult), "Success");
}

} // namespace
