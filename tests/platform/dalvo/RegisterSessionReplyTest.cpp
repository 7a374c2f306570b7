// The reply checks of K3100 register sessions against raw answers: a session takes only whole
// answers, stricter than the port-502 client it shares its connection table and code with.
#include "Dalvo.h"
#include "FakeDevice.h"
#include "Korvu.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::RawChunk;

namespace {

// The good answer to a read of holding registers (values 0x1000 + i) or to a write.
Bytes GoodAnswer(const Bytes& request)
{
    // A write is answered with its own first twelve bytes.
    if (request[7] != 3)
        return Bytes(request.begin(), request.begin() + 12);
    Bytes answer(request.begin(), request.begin() + 8);
    const uint16_t count = uint16_t(request[10] << 8 | request[11]);
    answer.push_back(static_cast<uint8_t>(count * 2));
    for (uint16_t i = 0; i < count; ++i)
        answer.insert(answer.end(), {0x10, static_cast<uint8_t>(i)});
    return answer;
}

Bytes Relength(Bytes answer)
{
    answer[4] = static_cast<uint8_t>((answer.size() - 6) >> 8);
    answer[5] = static_cast<uint8_t>(answer.size() - 6);
    return answer;
}

struct ReplyCase {
    const char* name;
    uint8_t functionCode; // the request the change applies to
    std::function<Bytes(Bytes)> change;
    int expected;
};

void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class RegisterSessionReplies : public ::testing::TestWithParam<ReplyCase> {
protected:
    void SetUp() override
    {
        Dalvex_Init();
        m_fake.SetRawHandler([this](const Bytes& request) {
            Bytes answer = Relength(GoodAnswer(request));
            if (request.size() > 7 && request[7] == GetParam().functionCode)
                answer = Relength(GetParam().change(answer));
            return std::vector<RawChunk>{{answer}};
        });
        if (!m_fake.Start())
            GTEST_SKIP() << "cannot bind a Modbus peer: " << m_fake.Error();
        ASSERT_EQ(Dalvex_K3K_Connect(m_fake.Address().c_str(), m_fake.Port(), 2000, &m_handle, nullptr),
                  DALVO_OK);
    }
    void TearDown() override
    {
        Dalvex_Disconnect(m_handle);
        Dalvex_Exit();
    }

    CFakeDevice m_fake{"127.0.0.3"};
    int m_handle = 0;
};

TEST_P(RegisterSessionReplies, GiveTheirCode)
{
    uint16_t values[2] = {7, 8};
    const int rc = GetParam().functionCode == 3 ? Dalvo_ReadRegs_Ex(m_handle, 33001, 2, values)
                                                 : Dalvo_WriteRegs_Ex(m_handle, 33001, 2, values);
    EXPECT_EQ(rc, GetParam().expected);
    if (GetParam().functionCode == 3 && GetParam().expected == DALVO_OK) {
        EXPECT_EQ(values[0], 0x1000);
        EXPECT_EQ(values[1], 0x1001);
    }
    if (rc != DALVO_OK && GetParam().functionCode == 3) {
        // A refused answer leaves the caller's values as they were.
        EXPECT_EQ(values[0], 7);
        EXPECT_EQ(values[1], 8);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RegisterSessionReplies,
    ::testing::Values(
        ReplyCase{"GoodRead", 3, [](Bytes r) { return r; }, DALVO_OK},
        ReplyCase{"FewerValuesThanAsked", 3, [](Bytes r) { r.resize(r.size() - 2); r[8] = 2; return r; },
                  KORVU_E_BAD_REPLY},
        ReplyCase{"MoreValuesThanAsked", 3, [](Bytes r) { r.insert(r.end(), {1, 2}); r[8] = 6; return r; },
                  KORVU_E_BAD_REPLY},
        ReplyCase{"GoodWrite", 16, [](Bytes r) { return r; }, DALVO_OK},
        ReplyCase{"EchoOfAnotherAddressHighByte", 16, [](Bytes r) { r[8] ^= 1; return r; }, KORVU_E_BAD_REPLY},
        ReplyCase{"EchoOfAnotherCount", 16, [](Bytes r) { r[11] ^= 1; return r; }, KORVU_E_BAD_REPLY},
        ReplyCase{"BytesAfterTheEcho", 16, [](Bytes r) { r.push_back(0); return r; }, KORVU_E_BAD_REPLY},
        ReplyCase{"Exception2", 16, [](Bytes r) { r.resize(9); r[7] |= 0x80; r[8] = 2; return r; },
                  KORVU_E_MODBUS_EXCEPTION_BASE + 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A session is one of Korvu's Modbus connections, and Dalvo takes only the handles it opened.
TEST(RegisterSessionTable, SessionsLiveInKorvusTableAndDalvoRefusesItsOtherHandles)
{
    Dalvex_Init();
    CFakeDevice fake("127.0.0.3");
    fake.SetRawHandler([](const Bytes& request) { return std::vector<RawChunk>{{Relength(GoodAnswer(request))}}; });
    if (!fake.Start())
        GTEST_SKIP() << "cannot bind a Modbus peer: " << fake.Error();
    int session = 0;
    ASSERT_EQ(Dalvex_K3K_Connect(fake.Address().c_str(), fake.Port(), 2000, &session, nullptr), DALVO_OK);
    EXPECT_GE(session, KORVU_MODBUS_HANDLE_FIRST);
    EXPECT_LE(session, KORVU_MODBUS_HANDLE_LAST);
    uint16_t value = 0;
    EXPECT_EQ(Korvu_ReadRegs(session, 3, 33001, 1, &value), KORVU_OK);
    EXPECT_EQ(value, 0x1000);

    int other = 0;
    ASSERT_EQ(Korvu_Connect(fake.Address().c_str(), fake.Port(), 2000, &other), KORVU_OK);
    // A connection Korvu opened itself is not Dalvo's to use or close.
    EXPECT_EQ(Dalvo_WriteRegs_Ex(other, 33001, 1, &value), DALVO_ERR_HANDLE);
    EXPECT_EQ(Dalvex_Disconnect(other), DALVO_ERR_HANDLE);
    EXPECT_EQ(Korvu_Disconnect(other), KORVU_OK);

    EXPECT_EQ(Dalvex_Disconnect(session), DALVO_OK);
    EXPECT_EQ(Korvu_ReadRegs(session, 3, 33001, 1, &value), KORVU_E_HANDLE);
    Dalvex_Exit();
}

} // namespace
