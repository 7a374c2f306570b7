/*
 * Runs the restart and factory default dialogs against a fake unit on loopback. OK logs in, sends
 * one command without payload, shows and logs its result and closes the session; the reset dialog
 * asks a question before it sends. Answers other than the prompter's default are queued before the
 * click, and the commands are read back from the unit afterwards.
 */
#include "ToolReset2DefaultDlg.h"
#include "ToolRestartDlg.h"

#include "CheckedToolsTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace checkedtools;

class DeviceCommandDlgTest : public CheckedToolTest {};

TEST_F(DeviceCommandDlgTest, RestartAndResetSendTheirCommandWithAnEmptyPayload)
{
    struct Row {
        const char* name;
        bool reset;
        uint16_t command;
        const char* line;
    };
    for (const Row& row : {Row{"restart", false, 30002, "Korvu_Restart"}, Row{"reset", true, 30003, "Korvu_Reset"}}) {
        SCOPED_TRACE(row.name);
        prompter.Clear();
        // The unit is new on each pass, so the reset pass counts no command from the restart pass.
        FakeUnit unit("127.0.23.50", kTestMask);
        START_FAKE_OR_SKIP(unit);
        CToolDevice device("127.0.23.50");
        std::unique_ptr<CDeviceCommandDlg> dlg;
        if (row.reset)
            dlg = std::make_unique<CToolReset2DefaultDlg>(&device, &log);
        else
            dlg = std::make_unique<CToolRestartDlg>(&device, &log);
        EXPECT_EQ(dlg->IpField()->text(), QStringLiteral("127.0.23.50"));
        EXPECT_EQ(dlg->windowTitle(), row.reset ? QStringLiteral("Load Factory Default") : QStringLiteral("Restart Device"));
        EXPECT_EQ(dlg->Warning()->text(), row.reset ? QStringLiteral("WARNING: Device will be reset to default")
                                                   : QStringLiteral("WARNING: Rebooting will disconnect your Ethernet "
                                                                    "connections and some data loss may occur."));
        // No answer is queued, so the reset goes ahead on the prompter's default answer.
        dlg->OkButton()->click();
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        const std::vector<fakedev::Bytes> sent = PayloadsOf(unit.device, row.command);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_TRUE(sent[0].empty());
        const QString line = ReturnLine(row.line, "Success.");
        // The log is not cleared between the passes, so the line is searched for instead of
        // comparing the whole log.
        EXPECT_TRUE(log.Lines().contains(line));
        EXPECT_EQ(prompter.Last().text, line);
        // The reset shows its question and then the result; the restart shows the result alone.
        EXPECT_EQ(prompter.Count(), row.reset ? 2u : 1u);
        if (row.reset) {
            EXPECT_EQ(prompter.Requests()[0].stringId, CToolReset2DefaultDlg::IDS_QUESTION);
        }
        EXPECT_EQ(dlg->Session().Handle(), 0);
    }
}

TEST_F(DeviceCommandDlgTest, ResetAnsweredNoSendsNothingAndShowsNoResult)
{
    FakeUnit unit("127.0.23.51", kTestMask);
    START_FAKE_OR_SKIP(unit);
    CToolDevice device("127.0.23.51");
    CToolReset2DefaultDlg dlg(&device, &log);
    prompter.QueueAnswer(PromptAnswer::No);
    dlg.OkButton()->click();
    // Answering No still closes the dialog as accepted, so result() does not tell whether the
    // command was sent.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(RequestsOf(unit.device, 30003).empty());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().stringId, CToolReset2DefaultDlg::IDS_QUESTION);
    EXPECT_EQ(prompter.Last().kind, PromptKind::YesNo);
    EXPECT_EQ(prompter.Last().owner, nullptr);
    EXPECT_EQ(prompter.Last().text,
              QStringLiteral("Do you want to load factory default settings? \nWarning: You will lose all files and settings."));
}

TEST_F(DeviceCommandDlgTest, RejectedLoginKeepsTheDialogOpenAndForgetsTheLogin)
{
    FakeUnit unit("127.0.23.52", kTestMask);
    // The account's password differs from the one the device carries, so the login is refused.
    unit.model.AddAccount("admin", "Other_Pw9");
    if (!unit.Start())
        GTEST_SKIP() << "cannot bind " << unit.device.Address();
    CToolDevice device("127.0.23.52");
    CToolRestartDlg dlg(&device, &log);
    dlg.show();
    dlg.OkButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    // 0 is also QDialog::Rejected, so the visibility check is what tells an open dialog from a
    // dismissed one.
    EXPECT_EQ(dlg.result(), 0);
    EXPECT_FALSE(device.HasLogin());
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Incorrect password.")));
    EXPECT_TRUE(RequestsOf(unit.device, 30002).empty());
    EXPECT_EQ(dlg.Session().Handle(), 0);
    dlg.reject();
}

TEST_F(DeviceCommandDlgTest, InvalidAddressDisablesOk)
{
    for (const char* bad : {"", "0.0.0.0", "1.2.3", "256.1.1.1"}) {
        SCOPED_TRACE(bad);
        CToolDevice device(bad);
        CToolRestartDlg restart(&device, &log);
        CToolReset2DefaultDlg reset(&device, &log);
        // The list needs its type spelled out, as the two pointers have different types and none
        // could be deduced.
        for (CDeviceCommandDlg* dlg : std::initializer_list<CDeviceCommandDlg*>{&restart, &reset}) {
            EXPECT_TRUE(dlg->IpField()->text().isEmpty());
            EXPECT_FALSE(dlg->OkButton()->isEnabled());
            // Called directly because a disabled button ignores clicks: OnOK itself must do
            // nothing without a valid address, which the empty log and prompter confirm after the
            // loop.
            dlg->OnOK();
        }
    }
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_EQ(prompter.Count(), 0u);
}

} // namespace
