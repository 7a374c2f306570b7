// The string table, the registry stand-in, the prompter seam and the progress bus.

#include "ProgressBus.h"
#include "Prompter.h"
#include "RecordingPrompter.h"
#include "Registry.h"
#include "StringTable.h"
#include "TestFolders.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>
#include <thread>
#include <vector>

TEST(StringTable, LooksUpByIdAndGivesEmptyForUnknown)
{
    CTestFolders folders;
    // The text mixes a comment, CRLF and LF endings, escapes, a repeated id and a line without a
    // tab. Three entries remain: 1640, 7001 and 5900, with the first 1640 kept.
    const QString path = folders.WriteFile("Lang/PlexaroEnu.txt",
        "# comment\n1640\tFailed to open the previous project file.\r\n"
        "7001\t[%s] %s\n5900\tLine one\\r\\n  two\\\\\n1640\tduplicate ignored\nbad line\n");
    ASSERT_TRUE(LoadStringTable(path));
    EXPECT_EQ(LoadStr(1640), "Failed to open the previous project file.");
    EXPECT_EQ(LoadStr(7001), "[%s] %s");
    // In the file the escapes are written out as backslash and letter; the lookup gives a real CR
    // LF and a single backslash.
    EXPECT_EQ(LoadStr(5900), "Line one\r\n  two\\");
    EXPECT_EQ(LoadStr(424242), "");
    EXPECT_EQ(StringTableSize(), 3);
    EXPECT_EQ(DefaultStringTablePath(), folders.ProgramFolder() + "/Lang/PlexaroEnu.txt");

    // A failed load leaves no old texts behind: 1640, found a moment ago, is now empty.
    EXPECT_FALSE(LoadStringTable(folders.Path("missing.txt")));
    EXPECT_EQ(LoadStr(1640), "");
    // The table is shared by the whole program, so the shipped one is loaded again for the tests
    // that follow.
    LoadStringTable(QCoreApplication::applicationDirPath() + "/Lang/PlexaroEnu.txt");
}

TEST(StringTable, ShippedTableHoldsTheProgramTexts)
{
    ASSERT_TRUE(LoadStringTable(QCoreApplication::applicationDirPath() + "/Lang/PlexaroEnu.txt"));
    EXPECT_EQ(LoadStr(1640), "Failed to open the previous project file.");
    EXPECT_EQ(LoadStr(1028), "Arial");
}

TEST(Registry, KeepsDwordsInItsOwnFile)
{
    CTestFolders folders;
    const QString key = "SOFTWARE/FeatureControl/FEATURE_BROWSER_EMULATION";
    // The third argument is the value returned when the entry does not exist, so 7 gives way to
    // 11000 once that is stored.
    EXPECT_EQ(RegistryGetDword(key, "plexaro", 7), 7u);
    ASSERT_TRUE(RegistrySetDword(key, "plexaro", 11000));
    EXPECT_EQ(RegistryGetDword(key, "plexaro", 7), 11000u);
    EXPECT_EQ(RegistryFilePath(), folders.DataRoot() + "/Orvak/Plexaro/Registry.ini");
}

TEST(Prompter, RecordsAndAnswersFromItsScript)
{
    CRecordingPrompter prompter;
    // One answer is queued: the first prompt takes it and the second, with the script used up,
    // gets Yes.
    prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(Prompt(1, "first", PromptKind::OkCancel), PromptAnswer::Cancel);
    EXPECT_EQ(Prompt(2, "second", PromptKind::YesNoCancel), PromptAnswer::Yes);
    ASSERT_EQ(prompter.Count(), 2u);
    EXPECT_EQ(prompter.Requests()[0].text, "first");
    EXPECT_EQ(prompter.Last().stringId, 2);
    EXPECT_EQ(prompter.Last().kind, PromptKind::YesNoCancel);
}

TEST(Prompter, WithoutOneTheDefaultAnswersSafely)
{
    SetPrompter(nullptr);
    EXPECT_EQ(Prompt(0, "info", PromptKind::Ok), PromptAnswer::Ok);
    EXPECT_EQ(Prompt(0, "failed", PromptKind::Error), PromptAnswer::Ok);
    // Without a prompter nobody can be asked, so questions get the answer that does not go ahead:
    // No, or Cancel where it is offered.
    EXPECT_EQ(Prompt(0, "sure?", PromptKind::YesNo), PromptAnswer::No);
    EXPECT_EQ(Prompt(0, "save?", PromptKind::YesNoCancel), PromptAnswer::Cancel);
}

namespace {

// Runs the event loop until the condition holds or the bound passes.
bool WaitFor(const std::function<bool()>& condition, int boundMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    // Posted values are delivered by the event loop, which a plain sleep would not run.
    while (!condition() && timer.elapsed() < boundMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

TEST(ProgressBus, DeliversInOrderOnTheReceiversThread)
{
    QObject receiver;
    std::vector<uint16_t> seen;
    bool offThread = false;
    CProgressBus::Instance().Register(&receiver, [&](uint16_t v) {
        offThread |= QThread::currentThread() != receiver.thread();
        seen.push_back(v);
    });
    std::thread worker([] {
        for (int percent = 0; percent <= 100; ++percent)
            CProgressBus::Instance().Post(CProgressBus::MakeValue(1, static_cast<uint8_t>(percent)));
    });
    // The worker has finished before this thread runs its event loop, so the 101 values are
    // waiting and must come out in the order posted.
    worker.join();
    ASSERT_TRUE(WaitFor([&] { return seen.size() == 101; }));
    // MakeValue puts the 1 in the high byte and the percentage in the low one: 50 arrives as
    // 0x132.
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(seen[i], 0x100 | i);
    EXPECT_FALSE(offThread);
    // The callback refers to locals of this test, so it must be off the shared bus before they go.
    CProgressBus::Instance().Unregister(&receiver);
}

TEST(ProgressBus, DropsValuesWithNobodyRegistered)
{
    EXPECT_FALSE(CProgressBus::Instance().HasReceiver());
    CProgressBus::Instance().Post(0x0150); // must not crash or queue anywhere
    QObject receiver;
    int calls = 0;
    CProgressBus::Instance().Register(&receiver, [&](uint16_t) { ++calls; });
    CProgressBus::Instance().Post(0x0101);
    // The value is already posted here, so unregistering has to stop its delivery as well.
    CProgressBus::Instance().Unregister(&receiver); // closed before delivery
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);

    {
        auto* gone = new QObject;
        CProgressBus::Instance().Register(gone, [&](uint16_t) { ++calls; });
        delete gone; // a receiver that died without unregistering
    }
    EXPECT_FALSE(CProgressBus::Instance().HasReceiver());
    CProgressBus::Instance().Post(0x0102);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
}
