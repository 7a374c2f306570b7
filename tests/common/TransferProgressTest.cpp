// The transfer callback runs on a device worker inside the library's upload. Its values must
// reach the progress window in order on the user-interface thread, and the identical-file
// question must be asked there, with the worker waiting for the answer the library then obeys.

#include "TransferProgress.h"
#include "UploadOnWorker.h"

#include "KorvuFake.h"
#include "ProgressBus.h"
#include "Prompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Answers from a script and notes the thread each question was asked on.
class ThreadNotingPrompter final : public IPrompter {
public:
    explicit ThreadNotingPrompter(PromptAnswer answer) : m_answer(answer) { SetPrompter(this); }
    ~ThreadNotingPrompter() override { SetPrompter(nullptr); }

    PromptAnswer Ask(const PromptRequest& request) override
    {
        std::lock_guard guard(m_lock);
        m_requests.push_back(request);
        m_threads.push_back(QThread::currentThread());
        return m_answer;
    }

    std::vector<PromptRequest> m_requests;
    std::vector<QThread*> m_threads;

private:
    std::mutex m_lock;
    PromptAnswer m_answer;
};

// Collects what the progress bus delivers, standing where the progress window would.
class ProgressSink {
public:
    void Register()
    {
        CProgressBus::Instance().Register(&m_receiver, [this](uint16_t value) {
            m_values.push_back(value);
            m_threads.push_back(QThread::currentThread());
        });
    }
    ~ProgressSink() { CProgressBus::Instance().Unregister(&m_receiver); }

    QObject m_receiver;
    std::vector<uint16_t> m_values;
    std::vector<QThread*> m_threads;
};

class TransferProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        korvufake::Reset();
        m_handle = korvufake::OpenConnection();
    }
    void TearDown() override { korvufake::Reset(); }

    int UploadOnWorker() { return ::UploadOnWorker(m_handle, u"/no/such/firmware.bin"); }

    int m_handle = 0;
};

TEST_F(TransferProgressTest, OkSendsTheIdenticalFileAgain)
{
    korvufake::SetIdenticalFile(true);
    korvufake::SetFileLength(2500);
    ThreadNotingPrompter prompter(PromptAnswer::Ok);
    ProgressSink sink;
    sink.Register();

    EXPECT_EQ(UploadOnWorker(), 0);

    ASSERT_EQ(prompter.m_requests.size(), 1u);
    EXPECT_EQ(prompter.m_requests[0].text, QStringLiteral("do you want to over write the same file?"));
    EXPECT_EQ(prompter.m_requests[0].kind, PromptKind::OkCancel);
    EXPECT_EQ(prompter.m_requests[0].owner, nullptr);
    EXPECT_EQ(prompter.m_threads[0], qApp->thread());

    const auto uploads = korvufake::Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].answer, 0xF1);
    EXPECT_EQ(uploads[0].bytesSent, 2500u);
    // The question, then blocks at 40 % and 81 %, the last block and the closing empty request.
    EXPECT_EQ(sink.m_values, (std::vector<uint16_t>{0x0200, 0x0128, 0x0151, 0x0064, 0x0064}));
    for (QThread* t : sink.m_threads)
        EXPECT_EQ(t, qApp->thread());
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(TransferProgressTest, CancelKeepsTheDevicesFileAndFinishesAtOneHundred)
{
    korvufake::SetIdenticalFile(true);
    korvufake::SetFileLength(2500);
    ThreadNotingPrompter prompter(PromptAnswer::Cancel);
    ProgressSink sink;
    sink.Register();

    EXPECT_EQ(UploadOnWorker(), 0);

    const auto uploads = korvufake::Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].answer, 0xF2);
    EXPECT_EQ(uploads[0].bytesSent, 0u);
    EXPECT_EQ(sink.m_values, (std::vector<uint16_t>{0x0200, 0x0064}));
}

TEST_F(TransferProgressTest, WithoutAProgressWindowTheTransferStillCompletes)
{
    korvufake::SetFileLength(1500);
    ThreadNotingPrompter prompter(PromptAnswer::Ok);
    ASSERT_FALSE(CProgressBus::Instance().HasReceiver());

    EXPECT_EQ(UploadOnWorker(), 0);

    // A window that opens afterwards gets none of the dropped values.
    ProgressSink late;
    late.Register();
    QCoreApplication::processEvents();
    EXPECT_TRUE(late.m_values.empty());
    EXPECT_TRUE(prompter.m_requests.empty());
    const auto uploads = korvufake::Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].bytesSent, 1500u);
    EXPECT_EQ(uploads[0].progressSeen.size(), 3u);
}

TEST_F(TransferProgressTest, DirectCallsOnTheUserInterfaceThread)
{
    ThreadNotingPrompter prompter(PromptAnswer::Cancel);
    ProgressSink sink;
    sink.Register();
    TransferProgress done{0, 100};
    ProgressCallback(&done, 2);
    TransferProgress question{2, 0};
    ProgressCallback(&question, 2);
    EXPECT_EQ(question.state, kTransferKeepFile);
    ProgressCallback(nullptr, 2);
    ReportProgress(0x0132);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.m_values, (std::vector<uint16_t>{0x0064, 0x0200, 0x0132}));
    ASSERT_EQ(prompter.m_threads.size(), 1u);
    EXPECT_EQ(prompter.m_threads[0], qApp->thread());
}

} // namespace
