/*
 * Tests the two dialogs that fetch a file from a device, one for the configuration and one for the
 * system log, against a fake unit holding known byte patterns. A transfer test queues a path for
 * the save dialog, browses, submits and then looks at the file on disk, the prompts and the
 * requests the unit saw. Browse has to come first, as Submit needs a path besides a valid address.
 * In a 30204 request, payload byte 1 tells which kind of file was asked for, and the offset tells
 * a fresh transfer from a resumed one.
 */
#include "DeviceExportDlg.h"
#include "ToolRetrieveSysLogDlg.h"

#include "FileToolsTestSupport.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using namespace filetools;

// Reads payload bytes 2 to 5, lowest byte first: 88 13 00 00 gives 0x1388, or 5000. The payload
// must hold at least six bytes. Each byte is widened before the shift, so a high top byte does not
// run into the sign bit of an int.
uint32_t ReadOffset(const fakedev::Request& request)
{
    const fakedev::Bytes& p = request.frame.payload;
    return uint32_t(p[2]) | uint32_t(p[3]) << 8 | uint32_t(p[4]) << 16 | uint32_t(p[5]) << 24;
}

class DeviceExportDlgTest : public ToolDialogTest {};

TEST_F(DeviceExportDlgTest, BrowseChoosesTheTargetAndSubmitFollows)
{
    CToolDevice device("127.0.21.19");
    CDeviceExportDlg dlg(&device, &log);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Get Configuration File from Device"));
    EXPECT_EQ(dlg.IpField()->text(), QStringLiteral("127.0.21.19"));
    // The address is valid, so only the missing path keeps Submit disabled.
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    const QString target = folders.Path(QStringLiteral("device.cfg"));
    dialogs.Queue(target);
    dlg.BrowseButton()->click();
    EXPECT_EQ(dlg.FileField()->text(), target);
    EXPECT_TRUE(dlg.SubmitButton()->isEnabled());
    // Nothing is queued any more, so the fake dialog reports a cancel, which clears the earlier
    // choice and does not keep it.
    dlg.OnBrowse(); // cancelled
    EXPECT_TRUE(dlg.FileField()->text().isEmpty());
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    // One entry for each browse: the cancelled one had opened the save dialog with the same
    // filter.
    EXPECT_EQ(dialogs.saveFilters, QStringList(2, QStringLiteral("Device Configuration Files (*.cfg)|*.cfg|")));
    EXPECT_TRUE(dialogs.openFilters.isEmpty());
}

TEST_F(DeviceExportDlgTest, TheDevicesConfigurationArrivesByteForByte)
{
    FakeUnit unit("127.0.21.11", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // Long enough to need several reads, so the joins between the chunks are compared as well.
    const fakedev::Bytes config = Pattern(5000, 3);
    unit.model.PutFile(CDeviceExportDlg::kFileKind, config);
    unit.model.PutFile(5, Pattern(100, 9)); // another kind, not to be fetched
    CToolDevice device("127.0.21.11");
    CDeviceExportDlg dlg(&device, &log);
    dlg.show();
    const QString target = folders.Path(QStringLiteral("device.cfg"));
    dialogs.Queue(target);
    dlg.OnBrowse();
    dlg.OnSubmit();

    EXPECT_EQ(CTestFolders::ReadFile(target), ToQBytes(config));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.Count(), 0u);
    // The log holds the session's lines and nothing more: a successful transfer adds none of its
    // own and shows no box.
    EXPECT_EQ(log.Lines(), SessionLines());
    for (const fakedev::Request& read : RequestsOf(unit.device, 30204))
        EXPECT_EQ(read.frame.payload[1], CDeviceExportDlg::kFileKind);
}

TEST_F(DeviceExportDlgTest, IdenticalTargetAsksWhetherToTransferAgain)
{
    FakeUnit unit("127.0.21.12", kTestMask);
    START_FAKE_OR_SKIP(unit);
    const fakedev::Bytes config = Pattern(3000, 5);
    unit.model.PutFile(CDeviceExportDlg::kFileKind, config);
    // The target already holds the same bytes as the device's file, which is what brings up the
    // question.
    const QString target = folders.WriteFile(QStringLiteral("same.cfg"), ToQBytes(config));
    const QString question = QStringLiteral("do you want to over write the same file?");
    CToolDevice device("127.0.21.12");

    // Cancel keeps the file: nothing is read.
    {
        CDeviceExportDlg dlg(&device, &log);
        dialogs.Queue(target);
        dlg.OnBrowse();
        prompter.QueueAnswer(PromptAnswer::Cancel);
        dlg.OnSubmit();
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().text, question);
        EXPECT_EQ(prompter.Last().kind, PromptKind::OkCancel);
        // The dialog finds the files identical without a single read command, so Cancel costs no
        // transfer.
        EXPECT_TRUE(RequestsOf(unit.device, 30204).empty());
        EXPECT_EQ(CTestFolders::ReadFile(target), ToQBytes(config));
        // Cancel at the question still closes the dialog as accepted.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
    }
    // OK transfers it again from the start.
    prompter.Clear();
    {
        CDeviceExportDlg dlg(&device, &log);
        dialogs.Queue(target);
        dlg.OnBrowse();
        prompter.QueueAnswer(PromptAnswer::Ok);
        dlg.OnSubmit();
        ASSERT_EQ(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().text, question);
        // The unit is shared with the block above, but that one read nothing, so the first request
        // here belongs to this transfer.
        const std::vector<fakedev::Request> reads = RequestsOf(unit.device, 30204);
        ASSERT_FALSE(reads.empty());
        // The target already has all 3000 bytes; a resume would start at 3000, so offset 0 shows a
        // full new transfer.
        EXPECT_EQ(ReadOffset(reads.front()), 0u);
        EXPECT_EQ(CTestFolders::ReadFile(target), ToQBytes(config));
    }
}

TEST_F(DeviceExportDlgTest, TransferCutHalfWayShowsItsBoxAndTheNextSubmitResumes)
{
    FakeUnit unit("127.0.21.13", kTestMask);
    START_FAKE_OR_SKIP(unit);
    const fakedev::Bytes config = Pattern(5000, 11);
    unit.model.PutFile(CDeviceExportDlg::kFileKind, config);
    // The cut hits the first transfer only; the second submit runs to the end.
    unit.model.DisconnectAfterChunks(2);
    CToolDevice device("127.0.21.13");
    CDeviceExportDlg dlg(&device, &log);
    dlg.show();
    const QString target = folders.Path(QStringLiteral("cut.cfg"));
    dialogs.Queue(target);
    dlg.OnBrowse();
    dlg.OnSubmit();

    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_DownloadFile return "))) << prompter.Last().text.toStdString();
    // A transfer that fails after a good login still closes the dialog, while a failed login
    // leaves it open.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const QByteArray part = CTestFolders::ReadFile(target);
    ASSERT_GT(part.size(), 0);
    ASSERT_LT(part.size(), 5000);
    // What arrived must be an exact beginning of the file, since the resumed transfer only appends
    // to it.
    EXPECT_EQ(part, ToQBytes(config).left(part.size()));
    // Taken before the second submit, so that reads[readsBefore] is the first request of the
    // resumed transfer.
    const size_t readsBefore = RequestsOf(unit.device, 30204).size();

    prompter.Clear();
    // No new browse: the dialog keeps its path after closing, and the resume depends on the same
    // target.
    dlg.OnSubmit();
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_EQ(CTestFolders::ReadFile(target), ToQBytes(config));
    const std::vector<fakedev::Request> reads = RequestsOf(unit.device, 30204);
    ASSERT_GT(reads.size(), readsBefore);
    // The second transfer goes on after the part that had arrived.
    EXPECT_EQ(ReadOffset(reads[readsBefore]), static_cast<uint32_t>(part.size()));
}

TEST_F(DeviceExportDlgTest, SessionFailureLeavesTheDialogOpen)
{
    FakeUnit unit("127.0.21.14", kTestMask);
    START_FAKE_OR_SKIP(unit);
    unit.model.PutFile(CDeviceExportDlg::kFileKind, Pattern(10, 1));
    // A plain CDevice with its login set by hand, so that the password can be a wrong one. The
    // numbers are the text lengths.
    CDevice device(EntryAt("127.0.21.14"));
    device.SetUserName("admin", 5);
    device.SetPassword("wrong_1", 7);
    CDeviceExportDlg dlg(&device, &log);
    dlg.show();
    dialogs.Queue(folders.Path(QStringLiteral("x.cfg")));
    dlg.OnBrowse();
    dlg.OnSubmit();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, ReturnLine("Incorrect password.", "Login failed."));
    EXPECT_TRUE(RequestsOf(unit.device, 30204).empty());
    // The target must not be created before the login succeeds, or a refused one would leave an
    // empty file behind.
    EXPECT_FALSE(QFile::exists(folders.Path(QStringLiteral("x.cfg"))));
}

class ToolRetrieveSysLogDlgTest : public ToolDialogTest {};

TEST_F(ToolRetrieveSysLogDlgTest, TheSystemLogArrivesUnderThePathAsChosen)
{
    FakeUnit unit("127.0.21.31", kTestMask);
    START_FAKE_OR_SKIP(unit);
    const fakedev::Bytes syslog = Pattern(2500, 21);
    unit.model.PutFile(CToolRetrieveSysLogDlg::kFileKind, syslog);
    // A decoy of the other kind: asking for the wrong kind would bring these 100 bytes instead of
    // the log.
    unit.model.PutFile(CDeviceExportDlg::kFileKind, Pattern(100, 1));
    CToolDevice device("127.0.21.31");
    CToolRetrieveSysLogDlg dlg(&device, &log);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Get System Log File from Device"));
    // The session waits 10 s for the connection.
    EXPECT_EQ(dlg.Session().Variant().connectTimeoutMs, 10000u);
    EXPECT_TRUE(dlg.Session().Variant().closeEarlierHandle);
    dlg.show();
    // Typed without ".txt": used as the dialog returns it.
    const QString target = folders.Path(QStringLiteral("device-log"));
    dialogs.Queue(target);
    dlg.OnBrowse();
    EXPECT_EQ(dialogs.saveFilters, QStringList{QStringLiteral("Device Log Files (*.txt)|*.txt|")});
    dlg.OnSubmit();

    EXPECT_EQ(CTestFolders::ReadFile(target), ToQBytes(syslog));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".txt")));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_EQ(log.Lines(), SessionLines());
    const std::vector<fakedev::Request> reads = RequestsOf(unit.device, 30204);
    // Without this the loop below would pass even if no read had been made.
    ASSERT_FALSE(reads.empty());
    for (const fakedev::Request& read : reads)
        EXPECT_EQ(read.frame.payload[1], CToolRetrieveSysLogDlg::kFileKind);
}

TEST_F(ToolRetrieveSysLogDlgTest, MissingLogShowsItsBoxAndTheWindowCloses)
{
    FakeUnit unit("127.0.21.32", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // No file was put into the unit, so the login succeeds and the download itself fails.
    CToolDevice device("127.0.21.32");
    CToolRetrieveSysLogDlg dlg(&device, &log);
    dlg.show();
    dialogs.Queue(folders.Path(QStringLiteral("none.txt")));
    dlg.OnBrowse();
    dlg.OnSubmit();
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_DownloadFile return ")));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The session is closed after a failed transfer too.
    EXPECT_EQ(dlg.Session().Handle(), 0);
}

TEST_F(ToolRetrieveSysLogDlgTest, SubmitNeedsAValidAddressAndAPath)
{
    // Each disabled row lacks one of the two conditions. A null path queues nothing, so its browse
    // ends as a cancel.
    const struct {
        const char* name;
        const char* ip;
        const char* path;
        bool enabled;
    } rows[] = {
        {"valid address and path", "127.0.21.39", "log.txt", true},
        {"no path", "127.0.21.39", nullptr, false},
        {"invalid address", "0.0.0.0", "log.txt", false},
        {"empty address", "", "log.txt", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CToolDevice device(row.ip);
        CToolRetrieveSysLogDlg dlg(&device, &log);
        // Before the browse there is no path, so Submit is disabled in every row, also in the one
        // that enables it later.
        EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
        if (row.path)
            dialogs.Queue(folders.Path(QString::fromLatin1(row.path)));
        // Takes the path queued for this row, so none is left over for the next row or for the
        // dialog after the loop.
        dlg.OnBrowse();
        EXPECT_EQ(dlg.SubmitButton()->isEnabled(), row.enabled);
    }
    // Cancelled after a path had been chosen: empty and disabled again.
    CToolDevice device("127.0.21.39");
    CToolRetrieveSysLogDlg dlg(&device, &log);
    dialogs.Queue(folders.Path(QStringLiteral("log.txt")));
    dlg.OnBrowse();
    // The single queued path went to the first call, so this one is the cancel.
    dlg.OnBrowse();
    EXPECT_TRUE(dlg.FileField()->text().isEmpty());
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
}

} // namespace
