// Device commands against the fake device: the payloads as the device receives them, the reply
// rules with their error cases, accounts with the mask, settings, pass-through and gateway.

#include "FakeDeviceModel.h"
#include "Korvu.h"
#include "KorvuIO.h"
#include "KorvuTestSupport.h"
#include "ReplyRules.h"

#include <cstring>
#include <functional>
#include <string>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::CFakeDeviceModel;

namespace {

// XORed over the bytes of account names and passwords. For example 'a' (0x61) travels as 0x61 ^
// 0x3C = 0x5D. The library and the fake model must be given the same value, or neither could read
// the other's account data.
constexpr uint8_t kTestMask = 0x3C;

// Gives each test a running fake device, a model that answers for it and one open connection in
// m_handle. The tests call an export, then look at what the fake received.
class KorvuCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection table is shared by the whole process, so connections left by an earlier
        // test are dropped first.
        CKorvuIO::Instance().CloseAll();
        Korvu_SetProtocolSecrets(kTestMask, nullptr, nullptr);
        // Has to come before the connect below, which takes its address and port from the running
        // fake.
        START_FAKE_OR_SKIP(m_fake);
        m_model.SetMask(kTestMask);
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), m_fake.Port(), 3000, &m_handle), 0);
    }
    void TearDown() override
    {
        CKorvuIO::Instance().CloseAll();
        // The mask is set without a handle and so outlasts the connection. Passing -1 takes the
        // test mask away again before other tests run.
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
    }
    // Payload of the newest request the fake has seen. An empty result means either no request or
    // a request without payload, so a test that expects an empty payload should check LastCommand
    // as well, as the restart check does.
    Bytes LastPayload() const
    {
        auto requests = m_fake.Requests();
        return requests.empty() ? Bytes{} : requests.back().frame.payload;
    }
    // Returns 0 when nothing has been received.
    uint16_t LastCommand() const
    {
        auto requests = m_fake.Requests();
        return requests.empty() ? 0 : requests.back().frame.command;
    }

    CFakeDevice m_fake{"127.0.0.2"};
    // Built from m_fake, so it must stay declared after it: members are constructed in the order
    // of declaration and destroyed in reverse.
    CFakeDeviceModel m_model{m_fake};
    int m_handle = 0;
};

TEST_F(KorvuCommands, PayloadsAsTheDeviceReceivesThem)
{
    // The payload is a zero byte, then the year low byte first (2024 = 0x07E8, sent as E8 07),
    // then 3, 5, 14, 7 and 9 as single bytes, and 250 as FA 00. The third value, 2, is not sent at
    // all.
    DeviceDateTime time{2024, 3, 2, 5, 14, 7, 9, 250};
    EXPECT_EQ(Korvu_TimeSync(m_handle, time), 0);
    EXPECT_EQ(LastCommand(), 30001);
    EXPECT_EQ(LastPayload(), (Bytes{0x00, 0xE8, 0x07, 0x03, 0x05, 0x0E, 0x07, 0x09, 0xFA, 0x00}));

    // Scripted states are handed out one per query, so the two calls below see 0x32 and then 0x07.
    m_model.ScriptStates({0x32, 0x07});
    uint8_t state = 0;
    EXPECT_EQ(Korvu_CheckDeviceStatus(m_handle, 1, &state), 0);
    EXPECT_EQ(state, 0x32);
    EXPECT_EQ(LastPayload(), Bytes{1});
    EXPECT_EQ(Korvu_CheckDeviceStatus(m_handle, 1, &state), 0);
    EXPECT_EQ(state, 0x07);

    EXPECT_EQ(Korvu_LocateDevice(m_handle, 1), 0);
    EXPECT_EQ(LastCommand(), 30600);
    EXPECT_EQ(LastPayload(), Bytes{1});
    EXPECT_EQ(Korvu_ClearMemory(m_handle, 3), 0);
    EXPECT_EQ(LastCommand(), 30606);
    EXPECT_EQ(LastPayload(), Bytes{3});
    EXPECT_EQ(Korvu_SendClientTypeToDevice(m_handle, 0), 0);
    EXPECT_EQ(LastCommand(), 30604);
    EXPECT_EQ(LastPayload(), Bytes{0});
    EXPECT_EQ(Korvu_Restart(m_handle), 0);
    EXPECT_EQ(LastCommand(), 30002);
    EXPECT_TRUE(LastPayload().empty());
}

TEST_F(KorvuCommands, ScriptedClearMemoryStatusesAndStatusCodes)
{
    // Exports differ in what they make of a bad status. Korvu_ClearMemory and Korvu_Restart turn
    // it into KORVU_E_BAD_REPLY, while Korvu_SendClientTypeToDevice and Korvu_IECReset return the
    // device's own code. Callers see that difference, so it has to survive changes to shared reply
    // code.
    m_model.ScriptClearStatuses({0x8101, 0});
    EXPECT_EQ(Korvu_ClearMemory(m_handle, 1), KORVU_E_BAD_REPLY);
    EXPECT_EQ(Korvu_ClearMemory(m_handle, 1), 0);
    m_model.SetStatus(30002, 0x8002);
    EXPECT_EQ(Korvu_Restart(m_handle), KORVU_E_BAD_REPLY);
    m_model.SetStatus(30604, 0x8100);
    EXPECT_EQ(Korvu_SendClientTypeToDevice(m_handle, 0), 0x8100);
    m_model.SetStatus(30010, 0x8003);
    EXPECT_EQ(Korvu_IECReset(m_handle), 0x8003);
}

// ---- Reply rules, one table ---------------------------------------------------------------------

struct RuleCase {
    // Also becomes the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<int(int)> call; // the export on a handle
    // The reply payload as it comes from the device, starting with the status where the command
    // has one.
    Bytes reply;
    int expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

// A list reply: its head, then entries of filler, less the last cut bytes.
Bytes Head(std::initializer_list<uint8_t> head, size_t entries, size_t entrySize, size_t cut = 0)
{
    // Head({0, 0, 2, 0}, 2, 8, 1) gives 4 + 2 * 8 - 1 = 19 bytes, one short of two full entries.
    // cut must not be larger than head and entries together, or the unsigned size wraps round.
    Bytes out(head);
    out.resize(out.size() + entries * entrySize - cut, 0xAB);
    return out;
}

// This and the following helpers down to MacExist bind an export to fixed, valid arguments, so
// that a table row varies only the reply.
int IecInfo(int h)
{
    KorvuIecInfo info{};
    return Korvu_IECGetInfo(h, &info);
}
int IecByIxl(int h)
{
    // Static keeps the large struct off the stack. Its content carries over between calls, which
    // does not matter while only the result code is compared.
    static KorvuIecInfoByIxl info{};
    return Korvu_IECGetInfoByIXL(h, &info);
}
int ConfigErrors(int h)
{
    KorvuConfigErrors e{};
    return Korvu_GetConfigErrors(h, &e);
}
int LogEnable(int h)
{
    KorvuSystemLogEnableList l{};
    return Korvu_SystemLogGetEnable(h, &l);
}
int VopcIndex(int h)
{
    KorvuVopcLogIndexResult result{};
    KorvuVopcLogQuery query{};
    query.count = 1;
    // Points at a local, which is enough because the result is not used after the call returns.
    query.result = &result;
    return Korvu_GetVOPCLogRetrieveFileIndex(h, query);
}
int StateQuery(int h)
{
    uint8_t state = 0;
    return Korvu_CheckDeviceStatus(h, 1, &state);
}
int Upgrade(int h)
{
    uint16_t status = 0;
    uint8_t items[4] = {1, 2, 3, 4};
    return Korvu_UpgradeModelInfo(h, 1, items, &status);
}
int Attribute(int h)
{
    KorvuFileAttribute a{};
    return Korvu_GetFileAttribute(h, "x", &a);
}
int Verify(int h)
{
    uint16_t status = 0;
    return Korvu_VerifyUserNamePwd(h, 2, 5, 3, "admin", "pwd", &status);
}
int SetStrings(int h)
{
    const uint8_t a[] = {'a'}, b[] = {'b', 'c'};
    SettingItem items[2] = {{1, 1, a}, {2, 2, b}};
    uint16_t results[2] = {};
    return Korvu_SetString(h, 2, items, results);
}
int Channel(int h)
{
    static uint8_t data[KORVU_CHANNEL_DATA_MIN];
    uint16_t value = 0;
    return Korvu_ReadChannelStatus(h, 1, 2, &value, data);
}
int MacExist(int h)
{
    uint16_t r = 0;
    return Korvu_CheckDeviceMACExist(h, KorvuMacAddress{{1, 2, 3, 4, 5, 6}}, &r);
}

// Derives from KorvuCommands, so every row gets its own fake and a fresh connection, and no queued
// reply can leak into the next row.
class KorvuReplyRules : public KorvuCommands, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(KorvuReplyRules, GiveTheirCode)
{
    const RuleCase& c = GetParam();
    // A queued reply is sent in place of the model's own answer, and it has to be queued before
    // the export sends its request.
    m_fake.QueueReply(c.reply);
    EXPECT_EQ(c.call(m_handle), c.expected);
}

// Statuses are 16 bits with the low byte first: {0x01, 0x81} is 0x8101. Some commands demand an
// exact length, as Upgrade refuses three bytes, while the configuration error list accepts one
// entry followed by spare bytes. The rows with count 51 or 11 carry no entries, yet expect
// KORVU_E_LIST_COUNT, which fixes the order: the count is checked against its limit before the
// length. Too short a head gives KORVU_E_LIST_SHORT for two of the lists and KORVU_E_BAD_REPLY for
// others.
INSTANTIATE_TEST_SUITE_P(
    Table, KorvuReplyRules,
    ::testing::Values(
        RuleCase{"StatusOnlyEmptyReplyIsStatusZero", Korvu_Restart, {}, 0},
        RuleCase{"StatusOnlyHighByte", Korvu_Reset, {0x00, 0x80}, KORVU_E_BAD_REPLY},
        RuleCase{"StatusAsResult", Korvu_IECReset, {0x01, 0x81}, 0x8101},
        RuleCase{"StateReplyTooShortForItsByte", StateQuery, {0, 0, 0}, KORVU_E_BAD_REPLY},
        RuleCase{"UpgradeExactlyTwo", Upgrade, {0, 0, 0}, KORVU_E_BAD_REPLY},
        RuleCase{"AttributeExactlyFive", Attribute, {0, 0, 1, 2}, KORVU_E_BAD_REPLY},
        RuleCase{"ChannelUnderThirteen", Channel, Bytes(12, 0), KORVU_E_BAD_REPLY},
        RuleCase{"ChannelStatusIsTheResult", Channel, Head({0x05, 0x80}, 11, 1), 0x8005},
        RuleCase{"MacExistUnderTwo", MacExist, {1}, KORVU_E_BAD_REPLY},
        RuleCase{"IecTwoEntries", IecInfo, Head({0, 0, 2, 0}, 2, 8), 0},
        RuleCase{"IecNineteenBytesForTwo", IecInfo, Head({0, 0, 2, 0}, 2, 8, 1), KORVU_E_BAD_REPLY},
        RuleCase{"IecCountAboveLimitBeforeLength", IecInfo, Head({0, 0, 51, 0}, 0, 8), KORVU_E_LIST_COUNT},
        RuleCase{"IecStatus", IecInfo, Head({1, 0, 0, 0}, 0, 8), KORVU_E_BAD_REPLY},
        RuleCase{"IecShort", IecInfo, {0, 0, 0}, KORVU_E_BAD_REPLY},
        RuleCase{"IxlUnderFourIs4007", IecByIxl, {0, 0, 0}, KORVU_E_LIST_SHORT},
        RuleCase{"IxlOneEntry", IecByIxl, Head({0, 0, 1, 0}, 1, 265), 0},
        RuleCase{"ConfigErrorsUnderTwoIs4007", ConfigErrors, {0}, KORVU_E_LIST_SHORT},
        RuleCase{"ConfigErrorsCount51", ConfigErrors, {51, 0}, KORVU_E_LIST_COUNT},
        RuleCase{"ConfigErrorsEntriesMissing", ConfigErrors, Head({2, 0}, 1, 6), KORVU_E_BAD_REPLY},
        RuleCase{"ConfigErrorsExtraBytesAllowed", ConfigErrors, Head({1, 0}, 2, 6), 0},
        RuleCase{"LogEnableSixByteHead", LogEnable, Head({0, 0, 9, 9, 1, 0}, 1, 14), 0},
        RuleCase{"LogEnableUnderHead", LogEnable, {0, 0, 9, 9}, KORVU_E_BAD_REPLY},
        RuleCase{"VopcCount11", VopcIndex, Head({0, 0, 11, 0}, 0, 4), KORVU_E_LIST_COUNT},
        RuleCase{"VerifyThreeBytes", Verify, {0, 0, 0}, KORVU_E_BAD_REPLY},
        RuleCase{"VerifyRefused", Verify, {0x11, 0x80}, 0x8011},
        RuleCase{"SetStringThreeBytesForTwo", SetStrings, {0, 0, 0}, KORVU_E_BAD_REPLY}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KorvuListRule, NeverCopiesMoreThanTheLimit)
{
    // All 51 entries are really present, 4 + 51 * 8 = 412 bytes, so the length is right and only
    // the limit of 50 can stop the copy.
    Bytes reply = Head({0, 0, 51, 0}, 51, 8);
    KorvuIecInfo info{};
    // A known fill makes any write visible: two untouched bytes of 0x11 read as count 0x1111.
    std::memset(&info, 0x11, sizeof(info));
    EXPECT_EQ(korvu::ListRule(reply.data(), reply.size(), {4, 8, 50, 4, true},
                              reinterpret_cast<uint8_t*>(&info)),
              KORVU_E_LIST_COUNT);
    EXPECT_EQ(info.count, 0x1111); // nothing copied
}

TEST_F(KorvuCommands, ReleaseDateCopiesWhatCameAndZeroesTheRest)
{
    // Two status bytes and four characters. The 0xEE fill below shows that the zeros after the
    // text were written by the call and were not there before.
    m_fake.QueueReply({0, 0, '2', '0', '2', '6'});
    uint8_t date[KORVU_RELEASE_DATE_SIZE];
    std::memset(date, 0xEE, sizeof(date));
    EXPECT_EQ(Korvu_GetConfigReleaseDate(m_handle, date), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(date), 4), "2026");
    for (size_t i = 4; i < sizeof(date); ++i)
        ASSERT_EQ(date[i], 0) << i;
    // A non-zero status comes back unchanged as the result, 0x8001 here.
    m_fake.QueueReply({0x01, 0x80});
    EXPECT_EQ(Korvu_GetConfigReleaseDate(m_handle, date), 0x8001);
}

TEST_F(KorvuCommands, ProgressFrameWithoutRequestAndKeepAliveOnlyWhenAsked)
{
    uint8_t payload[KORVU_PROGRESS_PAYLOAD] = {};
    // The client's connect can finish before the fake has accepted and counted the connection, so
    // the thread polls for at least 200 ms in steps of 1 ms before it pushes. Pushing from a
    // second thread lets the frame arrive while the export below is already waiting.
    std::thread pusher([&] {
        for (int i = 0; i < 200 && m_fake.ConnectionCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m_fake.PushFrame(77, 30019, {0x41, 0x00, 0x10});
    });
    // This must stay an EXPECT. An ASSERT would leave the test before join(), and destroying a
    // joinable std::thread ends the process.
    EXPECT_EQ(Korvu_GetFwUpgradePpercentage(m_handle, payload), 0);
    pusher.join();
    EXPECT_EQ(payload[0], 0x41);
    EXPECT_EQ(payload[2], 0x10);
    EXPECT_EQ(m_fake.RequestCount(), 0u); // nothing was sent

    // The second payload byte decides about the keep-alive: it was 0x00 in the first frame and no
    // request followed, it is 0x01 here and one does.
    ASSERT_TRUE(m_fake.PushFrame(78, 30019, {0x42, 0x01}));
    EXPECT_EQ(Korvu_GetFwUpgradePpercentage(m_handle, payload), 0);
    // The keep-alive reaches the fake on its own thread, possibly after the export has returned,
    // so the test waits before it reads the list.
    ASSERT_TRUE(m_fake.WaitForRequests(1, 2000));
    auto requests = m_fake.Requests();
    EXPECT_EQ(requests[0].frame.command, 30019);
    EXPECT_EQ(requests[0].frame.payload, (Bytes{0, 0}));

    // Over 32 payload bytes: refused, nothing copied.
    std::memset(payload, 0x5A, sizeof(payload));
    ASSERT_TRUE(m_fake.PushFrame(79, 30019, Bytes(33, 0x01)));
    EXPECT_EQ(Korvu_GetFwUpgradePpercentage(m_handle, payload), KORVU_E_BAD_REPLY);
    EXPECT_EQ(payload[0], 0x5A);
}

// ---- Accounts -------------------------------------------------------------------------------

TEST_F(KorvuCommands, ModeTwoMasksBytesNotLengthsAndModeOneIsPlain)
{
    m_model.AddAccount("admin", "secret");
    uint16_t status = 0xFFFF;
    EXPECT_EQ(Korvu_VerifyUserNamePwd(m_handle, 2, 5, 6, "admin", "secret", &status), 0);
    EXPECT_EQ(status, 0);
    Bytes sent = LastPayload();
    // Mode, name length and password length take 3 bytes, then come 5 bytes of name and 6 of
    // password.
    ASSERT_EQ(sent.size(), 14u);
    EXPECT_EQ(sent[0], 2);
    EXPECT_EQ(sent[1], 5);
    EXPECT_EQ(sent[2], 6);
    // The name starts at offset 3 and the password at 3 + 5 = 8. The three bytes before them are
    // sent unmasked.
    EXPECT_EQ(sent[3], 'a' ^ kTestMask);
    EXPECT_EQ(sent[8], 's' ^ kTestMask);

    EXPECT_EQ(Korvu_VerifyUserNamePwd(m_handle, 1, 5, 6, "admin", "secret", &status), 0);
    sent = LastPayload();
    EXPECT_EQ(std::string(sent.begin() + 3, sent.end()), "adminsecret");

    // A refusal shows up both as the result and in status. The model answers 0x8011 for a wrong
    // password, 0x8013 when changing an account it does not have and 0x8014 when adding a name
    // that exists.
    EXPECT_EQ(Korvu_VerifyUserNamePwd(m_handle, 2, 5, 5, "admin", "wrong", &status), 0x8011);
    EXPECT_EQ(status, 0x8011);
    EXPECT_EQ(Korvu_SetUserNamePwd(m_handle, 2, 5, 4, "admin", "next", &status), 0);
    EXPECT_EQ(m_model.Password("admin"), "next");
    EXPECT_EQ(Korvu_SetUserNamePwd(m_handle, 2, 4, 1, "nope", "x", &status), 0x8013);
    EXPECT_EQ(Korvu_AddUserNamePwd(m_handle, 2, 4, 2, "user", "pw", &status), 0);
    EXPECT_EQ(Korvu_AddUserNamePwd(m_handle, 2, 4, 2, "user", "pw", &status), 0x8014);
    // A name over 65 bytes is never sent.
    std::string longName(66, 'n');
    // Comparing the request count before and after proves that the refusal happens locally, as the
    // same error code could also come from a bad reply.
    size_t before = m_fake.RequestCount();
    EXPECT_EQ(Korvu_VerifyUserNamePwd(m_handle, 2, 66, 1, longName.c_str(), "x", &status),
              KORVU_E_BAD_REPLY);
    EXPECT_EQ(m_fake.RequestCount(), before);
}

// Builds an account list reply whose announced count may differ from the records that follow. A
// record is a name length, a password length of 2, the name as one repeated letter and the
// password "pw", the text masked and the lengths plain. announced goes into a single byte.
Bytes AccountReply(size_t announced, size_t present, uint8_t nameLength = 4)
{
    Bytes out{0, 0, 2, static_cast<uint8_t>(announced)};
    for (size_t i = 0; i < present; ++i) {
        out.push_back(nameLength);
        out.push_back(2);
        for (size_t k = 0; k < nameLength; ++k)
            out.push_back(static_cast<uint8_t>('a' + i % 26) ^ kTestMask);
        out.push_back('p' ^ kTestMask);
        out.push_back('w' ^ kTestMask);
    }
    return out;
}

TEST_F(KorvuCommands, AccountListFillsAtMost32AndReportsTheAnnouncedCount)
{
    // One entry more than the export may fill, with a fill of 0x77, so that a write past the 32nd
    // is noticed.
    std::vector<AccountEntry> entries(KORVU_ACCOUNT_ENTRIES + 1);
    std::memset(entries.data(), 0x77, entries.size() * sizeof(AccountEntry));
    uint16_t count = 0;
    m_fake.QueueReply(AccountReply(40, 40));
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 0, &count, entries.data()), 0);
    EXPECT_EQ(count, 40);
    // The letter is 'a' + 31 % 26 = 'a' + 5, which is 'f'.
    EXPECT_EQ(std::string(entries[31].name), "ffff");
    EXPECT_EQ(std::string(entries[31].password), "pw");
    EXPECT_EQ(entries[32].nameLength, 0x77); // the 33rd record is never touched

    // Fewer entries than announced: filled as far as the reply goes.
    std::memset(entries.data(), 0x77, entries.size() * sizeof(AccountEntry));
    // Announces three accounts and holds two, followed by the bare lengths of a third. The count
    // still reports 3, and the third entry keeps its fill, so a record is written only once its
    // bytes are known to be there.
    Bytes cut = AccountReply(3, 2);
    cut.push_back(4); // a third entry's lengths with no bytes after them
    cut.push_back(2);
    m_fake.QueueReply(cut);
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 0, &count, entries.data()), 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(entries[1].name), "bbbb");
    EXPECT_EQ(entries[2].nameLength, 0x77);

    // A name length of 66 is one over the accepted 65 and fails the call, unlike a list that
    // merely ends early.
    m_fake.QueueReply(AccountReply(1, 1, 66));
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 0, &count, entries.data()), KORVU_E_BAD_REPLY);
    // One byte short of the four-byte head, so there is no count to read.
    m_fake.QueueReply({0, 0, 2});
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 0, &count, entries.data()), KORVU_E_BAD_REPLY);
    m_fake.QueueReply({0x12, 0x80, 2, 0});
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 0, &count, entries.data()), 0x8012);
}

TEST_F(KorvuCommands, AccountListFromTheStoreUnmasks)
{
    // Here the model builds the reply from its own store instead of a prepared one, which tests
    // both directions of the account format together.
    m_model.AddAccount("admin", "pw1");
    AccountEntry entries[KORVU_ACCOUNT_ENTRIES] = {};
    uint16_t count = 0;
    EXPECT_EQ(Korvu_GetUserNamePwd(m_handle, 1, &count, entries), 0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(std::string(entries[0].name), "admin");
    EXPECT_EQ(std::string(entries[0].password), "pw1");
}

// ---- Settings, pass-through, gateway -------------------------------------------------------------

TEST_F(KorvuCommands, NetworkSettingFlagRuleAndPerItemResults)
{
    const uint8_t ip[] = {10, 0, 0, 7};
    SettingItem items[1] = {{4, 4, ip}};
    uint16_t status = 0xFFFF;
    // Flag 0 sends the flag followed by the items. With flag 1 only the flag byte goes out and the
    // items are left out, even when the caller passes some.
    EXPECT_EQ(Korvu_SetNetworkSetting(m_handle, 0, 1, items, &status), 0);
    EXPECT_EQ(LastPayload(), (Bytes{0, 4, 4, 10, 0, 0, 7}));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Korvu_SetNetworkSetting(m_handle, 1, 1, items, &status), 0);
    EXPECT_EQ(LastPayload(), Bytes{1});
    m_fake.QueueReply({0x07, 0x80});
    // The device's refusal is reported through status alone and the call still returns 0, so a
    // caller has to look at both.
    EXPECT_EQ(Korvu_SetNetworkSetting(m_handle, 1, 0, nullptr, &status), 0); // not a result
    EXPECT_EQ(status, 0x8007);

    const uint8_t a[] = {'x'}, b[] = {'y', 'z'};
    SettingItem strings[2] = {{1, 1, a}, {2, 2, b}};
    uint16_t results[2] = {};
    // One 16-bit status per item, in the order of the items: 00 00 is 0 and 05 80 is 0x8005. A
    // refused item does not change the return value.
    m_fake.QueueReply({0x00, 0x00, 0x05, 0x80});
    EXPECT_EQ(Korvu_SetString(m_handle, 2, strings, results), 0);
    // Unlike the network setting, this payload begins with the number of items. Each item is its
    // two numbers followed by its data.
    EXPECT_EQ(LastPayload(), (Bytes{2, 1, 1, 'x', 2, 2, 'y', 'z'}));
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0x8005);
}

TEST_F(KorvuCommands, PassThroughCopiesAndMapsTheStatus)
{
    uint8_t reply[KORVU_MAX_REPLY];
    uint32_t length = 0;
    // The reply is copied whole, status included, so the first data byte is at index 2. 0x8100 and
    // 0x8101 come back as they are, while 0x8002 becomes KORVU_E_BAD_REPLY. A reply of one byte,
    // too short for a status, gives 0x8100.
    m_fake.QueueReply({0x00, 0x81, 0xAA});
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, nullptr, 0, reply, &length), 0x8100);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(reply[2], 0xAA);
    EXPECT_EQ(LastCommand(), 30605);
    m_fake.QueueReply({0x01, 0x81});
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, nullptr, 0, reply, &length), 0x8101);
    m_fake.QueueReply({0x02, 0x80});
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, nullptr, 0, reply, &length), KORVU_E_BAD_REPLY);
    m_fake.QueueReply({0x00});
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, nullptr, 0, reply, &length), 0x8100);
    // The queue is empty by now, so the fake answers the command itself.
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, nullptr, 0, reply, &length), 0);
    EXPECT_EQ(length, 113u); // status and the search-answer record
    // One byte over the largest request payload.
    Bytes big(KORVU_MAX_REQUEST_PAYLOAD + 1, 0);
    EXPECT_EQ(Korvu_SendCmdDirectly(m_handle, 30605, big.data(), uint32_t(big.size()), reply, &length),
              KORVU_E_BAD_REPLY);
}

TEST_F(KorvuCommands, GatewayExportsReachTheDeviceBehindIt)
{
    const fakedev::Mac mac{0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF};
    // The device behind the gateway answers 30004 with a state of 0x44 in the fourth byte, where
    // Korvu_CheckDeviceStatus reads it, and anything else with 0x99.
    m_fake.AddInnerDevice(mac, [&](const fakedev::Request& r) {
        uint16_t cmd = r.frame.command;
        return cmd == 30004 ? Bytes{0, 0, 1, 0x44} : Bytes{0, 0, 0x99};
    });
    uint8_t reply[KORVU_MAX_REPLY];
    uint32_t length = 0;
    // This export takes a complete encoded frame, not a bare payload. The reply comes back without
    // its frame: status and one data byte, 3 bytes in all.
    Bytes frame = fakedev::Encode(5, 30605, {});
    EXPECT_EQ(Korvu_SendCmdByGateway(m_handle, mac.data(), frame.data(), uint32_t(frame.size()),
                                     reply, &length), 0);
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(reply[2], 0x99);

    // With forwarding on, a reply relayed in pieces is joined.
    m_fake.SetRelayPieceSize(7);
    // Switch and address belong to the handle. Once both are set, an ordinary export such as
    // Korvu_CheckDeviceStatus is wrapped for the inner device with no change at the call.
    EXPECT_EQ(Korvu_SetByGatewayEnable(m_handle, 1), 0);
    EXPECT_EQ(Korvu_SetByGatewayMacAddress(m_handle, mac.data()), 0);
    uint8_t state = 0;
    EXPECT_EQ(Korvu_CheckDeviceStatus(m_handle, 1, &state), 0);
    EXPECT_EQ(state, 0x44);
    auto requests = m_fake.Requests();
    // An ASSERT, because the next line follows inner, which is filled only for a forwarded
    // request.
    ASSERT_TRUE(requests.back().forwarded);
    EXPECT_EQ(requests.back().inner->command, 30004);
    EXPECT_EQ(Korvu_SetByGatewayEnable(m_handle, 0), 0);
    EXPECT_EQ(Korvu_CheckDeviceStatus(m_handle, 1, &state), 0);
    EXPECT_FALSE(m_fake.Requests().back().forwarded);
    // 20001 lies in the Modbus range, and forwarding exists only for device handles.
    EXPECT_EQ(Korvu_SetByGatewayEnable(20001, 1), KORVU_E_HANDLE);
}

// A mask has to fit in a byte, so 256 and -2 are the nearest values refused, while -1 is accepted
// as the default. The accepted call comes last and leaves no test value behind.
TEST(KorvuSecrets, SetterRangeAndDefault)
{
    EXPECT_EQ(Korvu_SetProtocolSecrets(256, nullptr, nullptr), KORVU_E_INTERNAL);
    EXPECT_EQ(Korvu_SetProtocolSecrets(-2, nullptr, nullptr), KORVU_E_INTERNAL);
    EXPECT_EQ(Korvu_SetProtocolSecrets(-1, nullptr, nullptr), 0);
}

} // namespace
