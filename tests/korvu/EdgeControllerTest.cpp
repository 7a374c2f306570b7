// The edge controller's encrypted login and password change against the fake in edge mode,
// every reply case of the failure table, and the address reader on generated files.

#include "EdgeController.h"
#include "FakeDeviceModel.h"
#include "Korvu.h"
#include "KorvuIO.h"
#include "KorvuTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::CFakeDeviceModel;
using fakedev::EdgeReply;
using fakedev::EdgeSecrets;

namespace {

// Fills key and IV from one seed, so the same seed gives the same secrets on each run and two
// seeds give different keys. Values wrap at a byte; seed 0x21 gives a key starting 33, 40, 47 and
// an IV starting 99, 100.
EdgeSecrets TestSecrets(uint8_t seed)
{
    EdgeSecrets s;
    for (size_t i = 0; i < s.key.size(); ++i)
        s.key[i] = static_cast<uint8_t>(seed + i * 7);
    for (size_t i = 0; i < s.iv.size(); ++i)
        s.iv[i] = static_cast<uint8_t>(seed * 3 + i);
    return s;
}

// Both ends use these secrets: the library in SetUp and the fake's controller model. The reply and
// file builders seal with them too, so a change here stays consistent throughout.
const EdgeSecrets kTest = TestSecrets(0x21);

// Gives each test a running fake, a logged-out connection and the account "admin" with password
// "x". A failed ASSERT in SetUp skips the test body, but TearDown still runs.
class KorvuEdge : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The connection table is reached through a shared instance, so handles left by an earlier
        // test are closed before this one connects.
        CKorvuIO::Instance().CloseAll();
        ASSERT_EQ(Korvu_SetProtocolSecrets(-1, kTest.key.data(), kTest.iv.data()), 0);
        START_FAKE_OR_SKIP(m_fake);
        m_model.EnableEdgeController(kTest);
        m_model.AddAccount("admin", "x");
        ASSERT_EQ(Korvu_Connect(m_fake.Address().c_str(), m_fake.Port(), 3000, &m_handle), 0);
    }
    void TearDown() override
    {
        CKorvuIO::Instance().CloseAll();
        // The secrets were set with -1 instead of a handle, so closing the connections is followed
        // by a separate call with null pointers for them.
        Korvu_SetProtocolSecrets(-1, nullptr, nullptr);
    }

    // Must stay declared above m_model, which is constructed from it; members are built in
    // declaration order and destroyed in reverse.
    CFakeDevice m_fake{"127.0.0.5"};
    CFakeDeviceModel m_model{m_fake};
    int m_handle = 0;
};

// Checks the plain layout by letting the device decrypt what the library sent, first for a short
// text and then for one that exactly fills its blocks.
TEST_F(KorvuEdge, RequestBlocksDecryptOnTheDevice)
{
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, "x"), 0);
    auto seen = m_model.EdgeRequests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].headerDecrypted); // the padding checks out too
    EXPECT_TRUE(seen[0].bodyDecrypted);
    // A 16-byte block carries 15 header bytes and one padding byte. Byte 0 is the request type, 1
    // for a login, and byte 2 holds the text length.
    ASSERT_EQ(seen[0].header.size(), 15u);
    EXPECT_EQ(seen[0].header[0], 1);
    EXPECT_EQ(seen[0].header[1], 0);
    EXPECT_EQ(seen[0].header[2], 35);
    EXPECT_EQ(Bytes(seen[0].header.begin() + 3, seen[0].header.begin() + 6), (Bytes{0, 0, 0}));
    EXPECT_EQ(seen[0].body.size(), 47u); // 35 characters and 12 filler bytes
    // The 47 body bytes plus one padding byte make three 16-byte blocks.
    EXPECT_EQ(seen[0].encryptedBodySize, 48u);
    EXPECT_EQ(seen[0].text, "{\"username\":\"admin\",\"password\":\"x\"}");
    // The frame payload is the 16-byte header block followed by the 48-byte body, with no status
    // bytes in front as replies have.
    EXPECT_EQ(m_fake.Requests()[0].frame.payload.size(), 64u);

    // The JSON around the password takes 34 characters, so 30 more give 64, exactly four blocks.
    // The padding byte no longer fits, and the body grows to a fifth block: 64 characters, 15
    // filler bytes and 1 of padding.
    std::string thirty(30, 'p');
    m_model.AddAccount("admin", thirty);
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, thirty.c_str()), 0);
    // The first result was stored by value, so it has to be fetched again to show the second
    // request.
    seen = m_model.EdgeRequests();
    EXPECT_EQ(seen[1].header[2], 64);
    EXPECT_EQ(seen[1].body.size(), 79u);
    EXPECT_EQ(seen[1].encryptedBodySize, 80u);
}

TEST_F(KorvuEdge, PasswordIsEscapedAsAJsonString)
{
    const std::string awkward = "q\"uo\\te\x01";
    m_model.AddAccount("admin", awkward);
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, awkward.c_str()), 0);
    EXPECT_EQ(m_model.EdgeRequests().back().text,
              "{\"username\":\"admin\",\"password\":\"q\\\"uo\\\\te\\u0001\"}");
    // A wrong password shows that the model really compares the text, so the accepted login before
    // it proves that the escapes decode back to the same password.
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, "other"), KORVU_E_Q8810_LOGIN);
    EXPECT_EQ(Korvu_SetAccountCfgQ8810(m_handle, "fresh"), 0);
    EXPECT_EQ(m_model.Password("admin"), "fresh");
    // An account setting travels as type 5, where a login is type 1.
    EXPECT_EQ(m_model.EdgeRequests().back().header[0], 5);
    // The new password must work for a login as well as appear in the model's account list.
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, "fresh"), 0);
}

// The device keeps the secrets from SetUp while the library gets another key, so the two ends
// disagree on an otherwise valid login.
TEST_F(KorvuEdge, ControllerWithOtherSecretsCannotBeRead)
{
    // Only the key differs; the IV stays the device's, so the failure comes from the key alone.
    ASSERT_EQ(Korvu_SetProtocolSecrets(-1, TestSecrets(0x55).key.data(), kTest.iv.data()), 0);
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, "x"), KORVU_E_Q8810_DECRYPT);
    // A block decrypted with the wrong key still passes the padding check about once in 256
    // tries, so "decrypted" alone cannot tell; the device must not have read a login out of it.
    const auto requests = m_model.EdgeRequests();
    // Refers into the local copy above, which therefore has to stay alive for as long as this
    // reference is used.
    const auto& seen = requests.back();
    // The empty check comes before header[0] because a failed decryption may leave no bytes to
    // index.
    EXPECT_FALSE(seen.headerDecrypted && seen.bodyDecrypted && !seen.header.empty() && seen.header[0] == 1)
        << "the controller read a login sealed with other secrets";
}

// One row serves two calls: the same reply is given to a login and to an account setting, with a
// separate expected code for each.
struct ReplyCase {
    const char* name;
    // The whole reply payload: two status bytes, low byte first, then the encrypted header block
    // and the encrypted body where the case has them.
    Bytes reply;
    int login;
    int account;
};

// GoogleTest finds this by argument lookup and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

// A reply of nothing but its status, low byte first: 0x8101 becomes 01 81.
Bytes WithStatus(uint16_t status)
{
    return Bytes{static_cast<uint8_t>(status & 0xFF), static_cast<uint8_t>(status >> 8)};
}

// Keeps a valid body of 12 characters but replaces the header with one that announces 200. Both
// parts decrypt, so the length check has to catch it.
Bytes LengthBeyondBody()
{
    Bytes reply = EdgeReply(kTest, 2, "{\"result\":0}");
    Bytes header{2, 0, 200, 0, 0, 0}, encrypted;
    // The header needs its full 15 bytes so that padding brings it to one 16-byte block, the exact
    // room it overwrites behind the status.
    header.resize(15, 0);
    fakedev::EdgeCipher(true, kTest, header, encrypted);
    std::copy(encrypted.begin(), encrypted.end(), reply.begin() + 2);
    return reply;
}

Bytes BadPadding()
{
    Bytes reply = EdgeReply(kTest, 2, "{\"result\":0}");
    // The last encrypted byte belongs to the body's final block, where the padding sits. Status
    // and header stay intact, so the reply fails at the body.
    reply.back() ^= 0x40;
    return reply;
}

// Each row runs as its own test with a fresh fake and connection, so a bad reply cannot disturb
// the next row.
class KorvuEdgeReplies : public KorvuEdge, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(KorvuEdgeReplies, GiveTheirCode)
{
    const ReplyCase& c = GetParam();
    // The reply type follows the request: 2 for a login, 6 for an account setting.
    auto retyped = [](Bytes reply, uint8_t type) {
        // Two status bytes and one 16-byte header block make 18. Shorter replies have no whole
        // header to retype and go out unchanged.
        if (reply.size() < 18)
            return reply;
        Bytes header;
        // A header that is not type 2 is left alone. The WrongType row therefore stays at 6, which
        // a login rejects and an account setting accepts; hence its two different codes.
        if (!fakedev::EdgeCipher(false, kTest, Bytes(reply.begin() + 2, reply.begin() + 18), header)
            || header[0] != 2)
            return reply;
        // Only the type byte changes. The body bytes are kept as they are, so broken padding or a
        // wrong length survives for the second call.
        header[0] = type;
        Bytes encrypted;
        fakedev::EdgeCipher(true, kTest, header, encrypted);
        std::copy(encrypted.begin(), encrypted.end(), reply.begin() + 2);
        return reply;
    };
    // The reply has to be queued before the call, because the library sends and waits for the
    // answer inside it.
    m_fake.QueueReply(c.reply);
    EXPECT_EQ(Korvu_LoginQ8810(m_handle, "x"), c.login);
    m_fake.QueueReply(retyped(c.reply, 6));
    EXPECT_EQ(Korvu_SetAccountCfgQ8810(m_handle, "x"), c.account);
}

// The rows move from readable results through bad JSON and unreadable blocks to status-only
// replies. A result of "0" in quotes counts as bad JSON, not as success, and an unlisted status
// such as 0x8002 ends as a bad reply.
INSTANTIATE_TEST_SUITE_P(
    Table, KorvuEdgeReplies,
    ::testing::Values(
        ReplyCase{"Accepted", EdgeReply(kTest, 2, "{\"result\":0}"), 0, 0},
        ReplyCase{"Refused", EdgeReply(kTest, 2, "{\"result\":3}"), KORVU_E_Q8810_LOGIN, KORVU_E_Q8810_ACCOUNT},
        ReplyCase{"ResultIsText", EdgeReply(kTest, 2, "{\"result\":\"0\"}"), KORVU_E_Q8810_JSON, KORVU_E_Q8810_JSON},
        ReplyCase{"NoResult", EdgeReply(kTest, 2, "{\"other\":0}"), KORVU_E_Q8810_JSON, KORVU_E_Q8810_JSON},
        ReplyCase{"NotJson", EdgeReply(kTest, 2, "result=0"), KORVU_E_Q8810_JSON, KORVU_E_Q8810_JSON},
        ReplyCase{"JsonArray", EdgeReply(kTest, 2, "[0]"), KORVU_E_Q8810_JSON, KORVU_E_Q8810_JSON},
        ReplyCase{"HeaderOnly", EdgeReply(kTest, 2, ""), KORVU_E_Q8810_JSON, KORVU_E_Q8810_JSON},
        ReplyCase{"WrongType", EdgeReply(kTest, 6, "{\"result\":0}"), KORVU_E_Q8810_DECRYPT, 0},
        ReplyCase{"BadPadding", BadPadding(), KORVU_E_Q8810_DECRYPT, KORVU_E_Q8810_DECRYPT},
        ReplyCase{"LengthBeyondTheBody", LengthBeyondBody(), KORVU_E_Q8810_DECRYPT, KORVU_E_Q8810_DECRYPT},
        ReplyCase{"HeaderCut", Bytes{0, 0, 1, 2, 3}, KORVU_E_Q8810_DECRYPT, KORVU_E_Q8810_DECRYPT},
        ReplyCase{"UnderTwoBytes", Bytes{0}, KORVU_E_NOT_SUPPORTED, KORVU_E_NOT_SUPPORTED},
        ReplyCase{"NotSupported", WithStatus(0x8100), KORVU_E_NOT_SUPPORTED, KORVU_E_NOT_SUPPORTED},
        ReplyCase{"Busy", WithStatus(0x8101), KORVU_E_BUSY, KORVU_E_BUSY},
        ReplyCase{"OtherStatus", WithStatus(0x8002), KORVU_E_BAD_REPLY, KORVU_E_BAD_REPLY}),
    [](const auto& info) { return std::string(info.param.name); });

// A null output pointer is accepted and an unknown handle is refused. The request count of zero
// shows that both answers are given without asking the device.
TEST_F(KorvuEdge, AccountReaderChecksTheHandleOnly)
{
    EXPECT_EQ(Korvu_GetAccountCfgQ8810(m_handle, nullptr), 0);
    EXPECT_EQ(Korvu_GetAccountCfgQ8810(20001, nullptr), KORVU_E_HANDLE);
    EXPECT_EQ(m_fake.RequestCount(), 0u);
}

// ---- Configuration address ------------------------------------------------------------------

Bytes Record(uint8_t type, const std::string& text, const EdgeSecrets& secrets, bool corrupt = false)
{
    return fakedev::EdgeConfigRecord(type, text, secrets, corrupt);
}

// The count is separate from the number of records, so a file can announce more than it holds,
// such as 3 with one record present.
Bytes ConfigFile(const std::vector<Bytes>& records, uint16_t count)
{
    return fakedev::EdgeConfigFile(records, count);
}

const std::string kAddressText = "{\"ip_address\":\"10.0.0.20\",\"mask\":\"255.0.0.0\"}";

struct FileCase {
    const char* name;
    // A function instead of bytes, so the file is built when its test runs.
    std::function<Bytes()> file;
    int expected;
    // Null where the call fails; the test then leaves the buffer's content unchecked apart from
    // its guard byte.
    const char* address;
};

void PrintTo(const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class KorvuCfgAddress : public KorvuEdge, public ::testing::WithParamInterface<FileCase> {};

TEST_P(KorvuCfgAddress, ReadsOnlyWhatTheFileHolds)
{
    const FileCase& c = GetParam();
    // mkstemp writes the final name into this array, so it must be writable and cannot be a
    // pointer to a literal.
    char pattern[] = "/tmp/korvu-cfg-XXXXXX";
    int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    Bytes file = c.file();
    ASSERT_EQ(::write(fd, file.data(), file.size()), ssize_t(file.size()));
    ::close(fd);
    std::string path = pattern;
    // Widening byte by byte is right here because the path is plain ASCII.
    std::u16string wide(path.begin(), path.end());
    // One byte more than the 16 the function may fill. The extra byte keeps 0x7E unless a write
    // runs past the end.
    char ip[17];
    std::memset(ip, 0x7E, sizeof(ip));
    EXPECT_EQ(Korvu_GetCfgIpAddress(m_handle, wide.c_str(), ip), c.expected);
    if (c.address) {
        EXPECT_STREQ(ip, c.address);
    }
    EXPECT_EQ(ip[16], 0x7E); // the callers' 16 bytes are never passed
    std::remove(pattern);
}

// Only the corrupted record gives the decrypt code; missing, cut or unusable content gives the
// encrypt code. The overlong address has 16 characters and would need a 17th byte for its
// terminator.
INSTANTIATE_TEST_SUITE_P(
    Files, KorvuCfgAddress,
    ::testing::Values(
        FileCase{"TypeOneAfterAnotherRecord", [] { return ConfigFile({Record(0, "{}", kTest), Record(1, kAddressText, kTest)}, 2); }, 0, "10.0.0.20"},
        FileCase{"Empty", [] { return Bytes{}; }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"NoEncryptedRecord", [] { return ConfigFile({Record(0, "{}", kTest)}, 1); }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"Truncated", [] { Bytes f = ConfigFile({Record(1, kAddressText, kTest)}, 1); f.resize(f.size() - 10); return f; }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"MoreRecordsAnnounced", [] { return ConfigFile({Record(0, "{}", kTest)}, 3); }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"BodyShorterThanItsTrailer", [] { Bytes r{10, 0, 0, 0}; r.resize(14, 1); return ConfigFile({r}, 1); }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"NotDecryptable", [] { return ConfigFile({Record(1, kAddressText, kTest, true)}, 1); }, KORVU_E_Q8810_DECRYPT, nullptr},
        FileCase{"NoAddressInside", [] { return ConfigFile({Record(1, "{\"mask\":\"1\"}", kTest)}, 1); }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"AddressTooLong", [] { return ConfigFile({Record(1, "{\"ip_address\":\"100.100.100.1000\"}", kTest)}, 1); }, KORVU_E_Q8810_ENCRYPT, nullptr},
        FileCase{"NoDottedQuad", [] { return ConfigFile({Record(1, "{\"ip_address\":\"x;rm -rf\"}", kTest)}, 1); }, KORVU_E_Q8810_ENCRYPT, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KorvuEdge, MissingConfigurationFile)
{
    char ip[16] = {};
    EXPECT_EQ(Korvu_GetCfgIpAddress(m_handle, u"/no/such/file.cfg", ip), KORVU_E_Q8810_ENCRYPT);
    // The same missing path with an unknown handle gives the handle error, so the handle is
    // checked before the file's absence is reported.
    EXPECT_EQ(Korvu_GetCfgIpAddress(20001, u"/no/such/file.cfg", ip), KORVU_E_HANDLE);
}

} // namespace
