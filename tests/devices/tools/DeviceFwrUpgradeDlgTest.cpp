/*
 * Exercises the firmware upgrade dialog in two stages: choosing an image, which must match the
 * device before Submit is enabled, and submitting it to a fake device on a loopback address. Image
 * builds the files and Choose feeds them to the dialog as the answer to its file box. After an
 * upload the dialog asks for the device's state with command 30004 until it reads '2', a poll
 * fails or the install wait runs out. The tests read requests and recorded sleeps straight after
 * OnSubmit, so they rely on it returning only once that polling has ended.
 */
#include "DeviceFwrUpgradeDlg.h"

#include "FileToolsTestSupport.h"
#include "FwImageBuilder.h"

#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

using namespace filetools;

constexpr uint16_t kModel = 0x7613;
// The form in which an image lists a model: the id with the top bit set, here 0x80007613. The bare
// id 0x7613 in an image's list does not match.
constexpr uint32_t kModelKey = 0x80000000u | kModel;
const QString kMismatch = QStringLiteral("mismatch firmware file!");

// An image for the listed model keys whose first section carries the version byte.
QByteArray Image(std::vector<uint32_t> models, uint32_t versionByte = 3, size_t dataSize = 64)
{
    CFwImageBuilder builder;
    builder.models = std::move(models);
    CFwImageBuilder::Section section;
    section.data.assign(dataSize, 0xA5);
    // The version byte is the low byte of this field; with the default 3 the field holds 0x0103,
    // with 2 it holds 0x0102.
    section.version = versionByte | 0x0100;
    builder.sections.push_back(section);
    const std::vector<uint8_t> bytes = builder.Build();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

class DeviceFwrUpgradeDlgTest : public ToolDialogTest {
protected:
    // The dialog for a device at the address, with the image chosen; Submit's state.
    bool Choose(CDeviceFwrUpgradeDlg& dlg, const QByteArray& image)
    {
        // The path has to be queued before OnBrowse, which takes it as the user's choice; with
        // nothing queued OnBrowse acts as cancelled.
        dialogs.Queue(folders.WriteFile(QStringLiteral("image.hfm"), image));
        dlg.OnBrowse();
        return dlg.SubmitButton()->isEnabled();
    }
};

TEST_F(DeviceFwrUpgradeDlgTest, TheImageMustFitTheDevice)
{
    QByteArray damaged = Image({kModelKey});
    // Flipping one bit in the middle is sure to change the byte, so this image differs from an
    // accepted one by that bit alone.
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x40);
    // Each rejected image isolates one reason. Version byte 2 fails only together with the new
    // hardware mark, while 3 passes with or without it, so the other tests can use the default
    // version.
    const struct {
        const char* name;
        QByteArray image;
        bool newHardware;
        bool accepted;
    } rows[] = {
        {"lists the device's model", Image({0x80000001u, kModelKey}), false, true},
        {"lists other models only", Image({0x80000001u, 0x80007614u}), false, false},
        {"lists the model id without its key bit", Image({kModel}), false, false},
        {"version byte 2 on new hardware", Image({kModelKey}, 2), true, false},
        {"version byte 2 without the mark", Image({kModelKey}, 2), false, true},
        {"version byte 3 on new hardware", Image({kModelKey}, 3), true, true},
        {"damaged image", damaged, false, false},
        {"no image at all", QByteArray("firmware"), false, false},
        {"empty file", QByteArray(), false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompter.Clear();
        CToolDevice device("127.0.21.29", kModel, row.newHardware);
        CDeviceFwrUpgradeDlg dlg(&device, &log);
        EXPECT_EQ(dlg.ModelKey(), kModelKey);
        // The verdict falls while browsing: no fake device runs here and OnSubmit is not called,
        // yet Submit's state and the box are already settled.
        EXPECT_EQ(Choose(dlg, row.image), row.accepted);
        if (row.accepted) {
            EXPECT_EQ(prompter.Count(), 0u);
        } else {
            // An assertion that stops the test, because the next line reads the last prompt and
            // needs one to exist.
            ASSERT_EQ(prompter.Count(), 1u);
            EXPECT_EQ(prompter.Last().text, kMismatch);
        }
    }
    EXPECT_EQ(dialogs.openFilters.front(), QStringLiteral("Device Configuration Files (*.hfm)|*.hfm|"));
}

TEST_F(DeviceFwrUpgradeDlgTest, FieldsAndSubmitFollowAddressAndChoice)
{
    CToolDevice device("127.0.21.29", kModel);
    CDeviceFwrUpgradeDlg dlg(&device, &log);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Update Firmware"));
    EXPECT_EQ(dlg.IpField()->text(), QStringLiteral("127.0.21.29"));
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    ASSERT_TRUE(Choose(dlg, Image({kModelKey})));
    // Cancelled after a valid choice.
    dlg.OnBrowse();
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    EXPECT_TRUE(dlg.FileField()->text().isEmpty());
    // A file that cannot be opened: no message.
    dialogs.Queue(folders.Path(QStringLiteral("missing.hfm")));
    dlg.OnBrowse();
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    // Counts over all three choices above: the valid one, the cancelled one and the missing file.
    // An empty file that does exist gets the mismatch box instead.
    EXPECT_EQ(prompter.Count(), 0u);

    // Three parts do not make an IPv4 address: the field stays empty, and even a matching image
    // leaves Submit disabled.
    CToolDevice invalid("127.0.21", kModel);
    CDeviceFwrUpgradeDlg other(&invalid, &log);
    EXPECT_TRUE(other.IpField()->text().isEmpty());
    EXPECT_FALSE(Choose(other, Image({kModelKey})));
}

TEST_F(DeviceFwrUpgradeDlgTest, UploadThenTheStateIsAskedUntilTheDeviceHasTheImage)
{
    FakeUnit unit("127.0.21.21", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // One state is used up per poll and only '2' ends the polling, so these four give exactly four
    // polls and 500 + 3 * 250 = 1250 ms of sleeps.
    unit.model.ScriptStates({'0', '1', '1', '2'});
    CPacedClock clock;
    const QByteArray image = Image({kModelKey}, 3, 4000);
    CToolDevice device("127.0.21.21", kModel);
    CDeviceFwrUpgradeDlg dlg(&device, &log);
    dlg.show();
    ASSERT_TRUE(Choose(dlg, image));
    dlg.OnSubmit();

    EXPECT_EQ(unit.model.File(CDeviceFwrUpgradeDlg::kFileKind), ToBytes(image));
    const std::vector<fakedev::Request> polls = RequestsOf(unit.device, 30004);
    ASSERT_EQ(polls.size(), 4u);
    for (const fakedev::Request& poll : polls)
        EXPECT_EQ(poll.frame.payload, fakedev::Bytes{CDeviceFwrUpgradeDlg::kStateQuery});
    // 500 ms before the first question, 250 ms between the next ones.
    EXPECT_EQ(clock.Sleeps(), (std::vector<uint32_t>{500, 250, 250, 250}));
    // Every poll came after the upload.
    const std::vector<fakedev::Request> all = unit.device.Requests();
    // The search for 30203 starts at the first poll: if none lies from there on, all of them came
    // before every poll. The size check above guarantees a poll exists; without one the range
    // would be empty and the check would pass by itself.
    const auto firstPoll = std::find_if(all.begin(), all.end(), [](const fakedev::Request& r) { return r.frame.command == 30004; });
    EXPECT_TRUE(std::none_of(firstPoll, all.end(), [](const fakedev::Request& r) { return r.frame.command == 30203; }));
    EXPECT_TRUE(dlg.IsProgressClosed());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(prompter.Count(), 0u);
    // The session closed after the worker had ended.
    EXPECT_EQ(log.Lines(), SessionLines());
    EXPECT_EQ(dlg.Session().Handle(), 0);
}

TEST_F(DeviceFwrUpgradeDlgTest, StateTwoAtTheFirstPollEndsAfterTheFirstWait)
{
    FakeUnit unit("127.0.21.22", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // With the final state ready at once, the single 500 ms sleep shows that the wait comes before
    // the first question and that none follows the last answer.
    unit.model.ScriptStates({'2'});
    CPacedClock clock;
    CToolDevice device("127.0.21.22", kModel);
    CDeviceFwrUpgradeDlg dlg(&device, &log);
    ASSERT_TRUE(Choose(dlg, Image({kModelKey})));
    dlg.OnSubmit();
    EXPECT_EQ(RequestsOf(unit.device, 30004).size(), 1u);
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{500});
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(DeviceFwrUpgradeDlgTest, PollingEndsInBoundedTimeWhenTheDeviceNeverHasTheImage)
{
    FakeUnit unit("127.0.21.23", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // The state never becomes '2', so only the time limit can end the polling. At 500 ms and then
    // 250 ms a step, two minutes take 1 + 478 sleeps.
    unit.model.ScriptStates({'1'});
    unit.device.SetRecording(false);
    CPacedClock clock(1);
    CToolDevice device("127.0.21.23", kModel);
    CDeviceFwrUpgradeDlg dlg(&device, &log);
    ASSERT_TRUE(Choose(dlg, Image({kModelKey})));
    dlg.OnSubmit();
    // The worker gave up two minutes (on the clock) after the window had closed; then the
    // session closed.
    const std::vector<uint32_t> sleeps = clock.Sleeps();
    uint64_t slept = 0;
    for (uint32_t ms : sleeps)
        slept += ms;
    // Only the lower bound is compared; that the wait ends at all shows in OnSubmit having
    // returned.
    EXPECT_GE(slept, CDeviceFwrUpgradeDlg::kInstallWaitMs);
    EXPECT_TRUE(dlg.IsProgressClosed());
    EXPECT_EQ(log.Lines(), SessionLines());
    EXPECT_EQ(dlg.Session().Handle(), 0);
    EXPECT_EQ(prompter.Count(), 0u);
}

TEST_F(DeviceFwrUpgradeDlgTest, FailuresEndTheWorker)
{
    const struct {
        const char* name;
        const char* address;
        std::function<void(fakedev::CFakeDeviceModel&)> fault;
        // How many 30004 requests the fake must have received: the failed poll is not retried, and
        // a failed upload leads to no poll.
        size_t polls;
        bool box; // the upload's failure box
    } rows[] = {
        // A failed poll ends the polling; its result is the worker's and shows nothing.
        {"failed poll", "127.0.21.24", [](fakedev::CFakeDeviceModel& m) { m.SetStatus(30004, 0x8101); }, 1, false},
        {"failed upload", "127.0.21.25", [](fakedev::CFakeDeviceModel& m) { m.FailFileRequest(1, 0x8100); }, 0, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The prompts and the log belong to the fixture and outlive a row, while the checks below
        // expect exact contents for each row.
        prompter.Clear();
        log.Clear();
        FakeUnit unit(row.address, kTestMask);
        START_FAKE_OR_SKIP(unit);
        row.fault(unit.model);
        CPacedClock clock;
        CToolDevice device(row.address, kModel);
        CDeviceFwrUpgradeDlg dlg(&device, &log);
        ASSERT_TRUE(Choose(dlg, Image({kModelKey})));
        dlg.OnSubmit();
        EXPECT_EQ(RequestsOf(unit.device, 30004).size(), row.polls);
        ASSERT_EQ(prompter.Count(), row.box ? 1u : 0u);
        if (row.box) {
            EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_UploadFile return ")));
        }
        // The 500 ms wait belongs to the polling, so a failed upload must end without any sleep.
        EXPECT_EQ(clock.Sleeps().empty(), row.polls == 0);
        // The dialog is accepted after a failure too, so its result does not tell whether the
        // upgrade worked.
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(log.Lines(), SessionLines());
    }
}

} // namespace
