// The device tools' transfer callback inside the real library's upload, against the fake device
// on loopback: the values reach the progress window in order on the user-interface thread, and
// the identical-file question, asked there, decides what the library sends.

#include "TransferProgress.h"
#include "UploadOnWorker.h"

#include "FakeDeviceModel.h"
#include "Korvu.h"
#include "ProgressBus.h"
#include "Prompter.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Gives one fixed answer and notes the asking thread. It installs itself as the program's prompter
// for its lifetime, so a test must create it before the upload starts. The lock covers the case
// that a question arrives on the worker instead of the user-interface thread.
class AnsweringPrompter final : public IPrompter {
public:
    explicit AnsweringPrompter(PromptAnswer answer) : m_answer(answer) { SetPrompter(this); }
    ~AnsweringPrompter() override { SetPrompter(nullptr); }
    PromptAnswer Ask(const PromptRequest&) override
    {
        std::lock_guard guard(m_lock);
        m_threads.push_back(QThread::currentThread());
        return m_answer;
    }
    std::vector<QThread*> Threads()
    {
        std::lock_guard guard(m_lock);
        return m_threads;
    }

private:
    std::mutex m_lock;
    std::vector<QThread*> m_threads;
    PromptAnswer m_answer;
};

class TransferProgressOnDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp here with the handle still 0, which is why TearDown tests it before
        // disconnecting.
        if (!m_fake.Start())
            GTEST_SKIP() << "fake device not started: " << m_fake.Error();
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath(QStringLiteral("firmware.bin"));
        m_file.resize(2500);
        // The cast keeps the low byte, giving a varied pattern in which misplaced blocks would
        // show.
        for (size_t i = 0; i < m_file.size(); ++i)
            m_file[i] = static_cast<uint8_t>(i * 13);
        QFile out(m_path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(m_file.data()), qint64(m_file.size()));
        out.close();
        m_model.PutFile(0, m_file); // the device already holds the same file
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), m_fake.Port(), 3000, &m_handle), 0);
        // Registered before any upload, because values sent without a receiver are dropped. The
        // handler takes no lock: it is expected on the user-interface thread, and the tests read
        // the lists after the upload has returned.
        CProgressBus::Instance().Register(&m_receiver, [this](uint16_t value) {
            m_values.push_back(value);
            m_threads.push_back(QThread::currentThread());
        });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the lists are destroyed.
        CProgressBus::Instance().Unregister(&m_receiver);
        if (m_handle)
            Korvu_Disconnect(m_handle);
    }

    // The leading :: is needed, as the bare name would find this member and not compile.
    int UploadOnWorker() { return ::UploadOnWorker(m_handle, m_path.toStdU16String()); }
    size_t Writes() const
    {
        size_t n = 0;
        // The comparison adds 1 for a matching request and 0 for others.
        for (const fakedev::Request& r : m_fake.Requests())
            n += r.frame.command == 30203;
        return n;
    }

    // Must stand before the model, which is built on it and has to be destroyed first.
    fakedev::CFakeDevice m_fake{"127.0.0.8"};
    fakedev::CFakeDeviceModel m_model{m_fake};
    QTemporaryDir m_dir;
    QString m_path;
    std::vector<uint8_t> m_file;
    int m_handle = 0;
    QObject m_receiver;
    std::vector<uint16_t> m_values;
    std::vector<QThread*> m_threads;
};

TEST_F(TransferProgressOnDevice, OkSendsTheFileAgainFromTheStart)
{
    AnsweringPrompter prompter(PromptAnswer::Ok);
    EXPECT_EQ(UploadOnWorker(), 0);
    ASSERT_EQ(prompter.Threads().size(), 1u);
    EXPECT_EQ(prompter.Threads()[0], qApp->thread());
    // The question, blocks at 40 % and 81 %, the last block and the closing empty request.
    EXPECT_EQ(m_values, (std::vector<uint16_t>{0x0200, 0x0128, 0x0151, 0x0064, 0x0064}));
    for (QThread* t : m_threads)
        EXPECT_EQ(t, qApp->thread());
    // Three blocks and the closing empty request; the question adds none.
    EXPECT_EQ(Writes(), 4u);
    EXPECT_EQ(m_model.File(0), m_file);
    EXPECT_TRUE(m_model.Completed(0));
}

TEST_F(TransferProgressOnDevice, CancelKeepsTheDevicesFile)
{
    AnsweringPrompter prompter(PromptAnswer::Cancel);
    // Declining is still a success for the caller: the upload returns 0 and progress goes straight
    // to 100 %.
    EXPECT_EQ(UploadOnWorker(), 0);
    EXPECT_EQ(m_values, (std::vector<uint16_t>{0x0200, 0x0064}));
    EXPECT_EQ(Writes(), 0u);
}

TEST_F(TransferProgressOnDevice, ADifferentDeviceFileIsReplacedWithoutAQuestion)
{
    // Cancel is chosen on purpose: if the question were asked here after all, the device would
    // keep its old file and the checks below would fail.
    AnsweringPrompter prompter(PromptAnswer::Cancel);
    // Replaces the identical file that SetUp stored.
    m_model.PutFile(0, std::vector<uint8_t>(100, 0xEE));
    EXPECT_EQ(UploadOnWorker(), 0);
    EXPECT_TRUE(prompter.Threads().empty());
    EXPECT_EQ(m_values, (std::vector<uint16_t>{0x0128, 0x0151, 0x0064, 0x0064}));
    EXPECT_EQ(m_model.File(0), m_file);
}

} // namespace
