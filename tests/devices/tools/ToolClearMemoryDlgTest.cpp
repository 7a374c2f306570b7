#include "ToolClearMemoryDlg.h"

#include "CheckedToolsTestSupport.h"

#include "Dalvo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace checkedtools;

class ToolClearMemoryDlgTest : public CheckedToolTest {
protected:
    // A Korvu connection to the fake, logged in, for the erase itself.
    int Connect(FakeUnit& unit)
    {
        Korvu_Init();
        int handle = 0;
        EXPECT_EQ(Korvu_Connect(unit.device.Address().c_str(), 10124, 5000, &handle), 0);
        return handle;
    }
    void Disconnect(int handle)
    {
        Korvu_Disconnect(handle);
        Korvu_Exit();
    }
};

TEST_F(ToolClearMemoryDlgTest, ErasePollsTheStatusByTheRules)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> states;
        int failedPolls = 0; // the first polls answer a failure status
        uint16_t clearStatus = 0;
        int result;
        std::vector<int> percents;
    };
    std::vector<int> upTo99;
    for (int i = 0; i <= 99; ++i)
        upTo99.push_back(i);
    const Row rows[] = {
        {"erasing five polls, then done", {0x31, 0x31, 0x31, 0x31, 0x31, 0x32}, 0, 0, 0, {0, 1, 2, 3, 4, 5}},
        {"failed at the first poll", {0x33}, 0, 0, 0x8007, {0}},
        {"never done: the tick limit", {0x31}, 0, 0, 0x8007, upTo99},
        {"three failed polls, then done", {0x32}, 3, 0, 0, {0, 1, 2, 3}},
        {"four failed polls end it", {0x32}, 4, 0, -1, {0, 1, 2}},
        {"the erase command refused", {0x32}, 0, 0x0005, -2, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FakeUnit unit("127.0.23.40", kTestMask);
        unit.model.ScriptStates(row.states);
        unit.model.ScriptClearStatuses({row.clearStatus});
        if (row.failedPolls > 0) {
            auto left = std::make_shared<std::atomic<int>>(row.failedPolls);
            auto states = std::make_shared<std::vector<uint8_t>>(row.states);
            unit.device.SetHandler(30004, [left, states](const fakedev::Request& request) -> fakedev::Bytes {
                if (left->fetch_sub(1) > 0)
                    return {0x07, 0x00};
                return {0x00, 0x00, request.frame.payload.empty() ? uint8_t(0) : request.frame.payload[0], states->back()};
            });
        }
        START_FAKE_OR_SKIP(unit);
        const int handle = Connect(unit);
        const size_t sleepsBefore = clock.Sleeps().size();
        std::vector<int> percents;
        const int result = CToolClearMemoryDlg::EraseAndFollow(handle, [&](uint16_t value) {
            EXPECT_EQ(value >> 8, 0);
            percents.push_back(value & 0xFF);
        });
        Disconnect(handle);
        if (row.result == -1)
            EXPECT_NE(result, 0);
        else if (row.result == -2)
            EXPECT_NE(result, 0);
        else
            EXPECT_EQ(result, row.result);
        EXPECT_EQ(percents, row.percents);
        const std::vector<fakedev::Bytes> clears = PayloadsOf(unit.device, 30606);
        ASSERT_EQ(clears.size(), 1u);
        EXPECT_EQ(clears[0], fakedev::Bytes{1});
        const std::vector<uint32_t> all = clock.Sleeps();
        const std::vector<uint32_t> sleeps(all.begin() + static_cast<long>(sleepsBefore), all.end());
        if (row.result == -2) {
            EXPECT_TRUE(sleeps.empty());
            EXPECT_TRUE(RequestsOf(unit.device, 30004).empty());
        } else {
            ASSERT_FALSE(sleeps.empty());
            EXPECT_EQ(sleeps[0], 1000u);
            for (size_t i = 1; i < sleeps.size(); ++i)
                EXPECT_EQ(sleeps[i], 1010u);
        }
    }
}

TEST_F(ToolClearMemoryDlgTest, OkErasesAndShowsTheResult)
{
    struct Row {
        const char* name;
        std::vector<uint8_t> states;
        int result;
        int boxId;
        const char* box;
        PromptKind kind;
    };
    const Row rows[] = {
        {"erased", {0x31, 0x32}, 0, 5890, "Internal memory successfully erased.", PromptKind::Information},
        {"failed", {0x33}, 0x8007, 5891, "Failed to erase internal memory.", PromptKind::Ok},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        prompter.Clear();
        log.Clear();
        dalvo::ClearTable();
        FakeUnit unit("127.0.23.41", kTestMask);
        unit.model.ScriptStates(row.states);
        START_PROVEN_OR_SKIP(unit, kZ3100Id);
        CToolDevice device("127.0.23.41", kZ3100Id);
        CToolClearMemoryDlg dlg(&device, &log);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Orvak Plexaro"));
        EXPECT_TRUE(dlg.Warning()->text().startsWith(QStringLiteral("Warning: This will erase all data")));
        EXPECT_TRUE(dlg.Warning()->text().contains(QStringLiteral(".\r\n         Backup any data")));
        ASSERT_TRUE(dlg.OkButton()->isEnabled());
        dlg.OkButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(dlg.Result(), row.result);
        EXPECT_EQ(PayloadsOf(unit.device, 30606), std::vector<fakedev::Bytes>{fakedev::Bytes{1}});
        ASSERT_GE(prompter.Count(), 1u);
        EXPECT_EQ(prompter.Last().stringId, row.boxId);
        EXPECT_EQ(prompter.Last().text, QString::fromLatin1(row.box));
        EXPECT_EQ(prompter.Last().kind, row.kind);
        EXPECT_EQ(prompter.Count(), 1u);
        EXPECT_TRUE(log.Lines().contains(ReturnLine("Korvu_ClearMemory", row.result == 0 ? "Success." : "System configuration failed.")))
            << log.Lines().join(QString()).toStdString();
        // The entry made for the erase is removed afterwards.
        EXPECT_FALSE(CStubNeighbours::HasEntry("127.0.23.41"));
        EXPECT_EQ(dlg.Session().Handle(), 0);
    }
}

TEST_F(ToolClearMemoryDlgTest, EveryValidAddressGetsAnEntryAndAGatewayDeviceLosesOnlyTheGateways)
{
    FakeUnit gateway("127.0.23.42", kTestMask);
    CInnerDevice inner(gateway.device);
    START_FAKE_OR_SKIP(gateway);
    // The device behind answers its status polls with a bare status, which fails them: only the
    // entries and the erase command are looked at here.
    CToolDevice device("172.17.0.5", kZ3100Id);
    PutBehindGateway(device, "127.0.23.42", 10124);
    Dalvo_TableAdd("127.0.23.42", kRecordMac.data());
    CToolClearMemoryDlg dlg(&device, &log);
    dlg.OkButton()->click();
    EXPECT_TRUE(CStubNeighbours::HasEntry("172.17.0.5")) << "an address outside the private prefixes gets one too";
    EXPECT_FALSE(CStubNeighbours::HasEntry("127.0.23.42")) << "the gateway's entry is the one removed";
    EXPECT_EQ(inner.PayloadsOf(30606), std::vector<fakedev::Bytes>{fakedev::Bytes{1}});
}

TEST_F(ToolClearMemoryDlgTest, FailedSessionEndsWithoutAResultBox)
{
    CToolDevice device("127.0.23.43", kZ3100Id); // nothing listens there
    CToolClearMemoryDlg dlg(&device, &log);
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Result(), -1);
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_Connect return ")));
    EXPECT_TRUE(prompter.Last().text.endsWith(QStringLiteral("\r\n\r\n")));
}

TEST_F(ToolClearMemoryDlgTest, InvalidAddressDisablesOkAndCancelTouchesNothing)
{
    CToolDevice invalid("300.1.1.1", kZ3100Id);
    CToolClearMemoryDlg dlg(&invalid, &log);
    EXPECT_TRUE(dlg.IpField()->text().isEmpty());
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    dlg.OnOK();
    CToolDevice valid("127.0.23.44", kZ3100Id);
    CToolClearMemoryDlg other(&valid, &log);
    other.reject();
    EXPECT_EQ(other.result(), QDialog::Rejected);
    EXPECT_TRUE(log.Lines().isEmpty());
    EXPECT_EQ(prompter.Count(), 0u);
}

} // namespace
