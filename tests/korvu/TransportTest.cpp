// The TCP transport against the fake device: the deadline rule, closes, signals, and the
// Modbus exchange's checks.

#include "KorvuSockEIO.h"
#include "KorvuTestSupport.h"

#include <csignal>
#include <cstring>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::RawChunk;
using namespace korvu;

namespace {

// Drives CKorvuSockEIO directly against a fake device on loopback addresses. A test gives the fake
// a fault or a raw handler, connects, usually runs one exchange and checks its return code. For
// framed replies the caller passes a rule that judges the received bytes; the Modbus exchange
// takes none and does its own checks. Waiting is tested either with a fake clock that a pump
// thread moves or with real gaps between the pieces of a reply.
std::unique_ptr<CKorvuSockEIO> ConnectTransport(const CFakeDevice& fake, uint32_t timeoutMs)
{
    auto transport = std::make_unique<CKorvuSockEIO>(timeoutMs, nullptr);
    if (transport->Connect(fake.Address().c_str(), fake.Port()) != 0)
        return nullptr;
    return transport;
}

// Sequence 0 and command 30004 are also what the tests pass to SingleRule, which must match the
// reply to this frame.
const std::vector<uint8_t> kRequest = BuildFrame(256, 0, 30004, nullptr, 0);

// The values are captured by copy because the rule runs after this function has returned;
// &sequence points at the lambda's own copy.
ReplyRule SingleRule(uint16_t sequence, uint16_t command)
{
    return [sequence, command](const uint8_t* bytes, size_t n) {
        return CheckSingleFrame(bytes, n, &sequence, command).status;
    };
}

ReplyRule ForwardedRule(uint16_t sequence)
{
    return [sequence](const uint8_t* bytes, size_t n) {
        return CheckForwardedReply(bytes, n, sequence);
    };
}

// n pieces of bytes, the first at once and each later one gapMs after the one before.
std::vector<RawChunk> Pieces(const Bytes& bytes, size_t n, uint32_t gapMs)
{
    std::vector<RawChunk> chunks;
    // Rounding up keeps the number of pieces at n or below: 11 bytes for n = 5 give a size of 3
    // and pieces of 3, 3, 3 and 2. n must not be 0, and empty input gives no piece.
    size_t size = (bytes.size() + n - 1) / n;
    for (size_t at = 0; at < bytes.size(); at += size) {
        RawChunk chunk;
        chunk.bytes.assign(bytes.begin() + long(at), bytes.begin() + long(std::min(bytes.size(), at + size)));
        chunk.delayMs = at ? gapMs : 0;
        chunks.push_back(chunk);
    }
    return chunks;
}

} // namespace

TEST(KorvuTransport, SilentPeerTimesOutCountedFromTheExchangeStart)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    fake.SetFault(CFakeDevice::Fault::Silence);
    CFakeClock clock(5000);
    auto transport = ConnectTransport(fake, 3000);
    ASSERT_TRUE(transport);
    uint8_t reply[KORVU_MAX_REPLY];
    size_t length = 0;
    uint32_t before = clock.TickMs(), after = 0;
    int rc;
    {
        // Each real millisecond moves the clock by 20, so 3000 ms pass in about 150 steps. The
        // pump's destructor joins its thread at the end of the block.
        CClockPump pump(clock, 20);
        rc = transport->Exchange(kRequest.data(), kRequest.size(), false, SingleRule(0, 30004),
                                 reply, &length);
        after = clock.TickMs();
    }
    EXPECT_EQ(rc, KORVU_E_TIMEOUT);
    EXPECT_GE(after - before, 3000u);
    // The bound is loose because the pump keeps running between the time-out and the reading of
    // the clock.
    EXPECT_LT(after - before, 10000u) << "the deadline must not be pushed back";
    // A time-out does not make the transport send the request again.
    EXPECT_EQ(fake.RequestCount(), 1u);
}

// multiFrame chooses the form of the reply, the rule that checks it and the way the time-out is
// counted.
struct PieceCase {
    const char* name;
    bool multiFrame;
    int expected;
};

void PrintTo(const PieceCase& c, std::ostream* out)
{
    *out << c.name;
}

class KorvuTransportPieces : public ::testing::TestWithParam<PieceCase> {};

// Five pieces 150 ms apart take 600 ms, longer than the 400 ms time-out, while no gap reaches it.
TEST_P(KorvuTransportPieces, TimeOutBoundsTheWholeReplyOrTheGapsBetweenPieces)
{
    const PieceCase& c = GetParam();
    CFakeDevice fake("127.0.0.3");
    START_FAKE_OR_SKIP(fake);
    fakedev::Mac mac = {1, 2, 3, 4, 5, 6};
    Bytes inner = fakedev::Encode(0, 30004, Bytes(40, 0x11));
    // A forwarded body is the six MAC bytes, two zero bytes and then a complete inner frame.
    Bytes body(mac.begin(), mac.end());
    body.insert(body.end(), {0, 0});
    body.insert(body.end(), inner.begin(), inner.end());
    Bytes reply = c.multiFrame ? fakedev::Encode(0, 30700, body) : fakedev::Encode(0, 30004, Bytes(60, 0x22));
    fake.SetRawHandler([reply](const Bytes&) { return Pieces(reply, 5, 150); });
    // No fake clock is set up here; the 400 ms run against the real gaps between the pieces.
    auto transport = ConnectTransport(fake, 400);
    ASSERT_TRUE(transport);
    std::vector<uint8_t> request = BuildFrame(256, 0, c.multiFrame ? 30700 : 30004, nullptr, 0);
    uint8_t received[KORVU_MAX_REPLY];
    size_t length = 0;
    int rc = transport->Exchange(request.data(), request.size(), c.multiFrame,
                                 c.multiFrame ? ForwardedRule(0) : SingleRule(0, 30004), received,
                                 &length);
    EXPECT_EQ(rc, c.expected);
    if (c.expected == 0) {
        EXPECT_EQ(length, reply.size());
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, KorvuTransportPieces,
                         ::testing::Values(PieceCase{"SingleFrameCountsFromTheStart", false, KORVU_E_TIMEOUT},
                                           PieceCase{"ForwardedCountsFromTheLastPiece", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KorvuTransport, PeerClosingMidReplyGivesClosed)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    fake.SetFault(CFakeDevice::Fault::CloseMidReply);
    // The long time-out keeps a close from being mistaken for an expired wait.
    auto transport = ConnectTransport(fake, 5000);
    ASSERT_TRUE(transport);
    uint8_t reply[KORVU_MAX_REPLY];
    size_t length = 0;
    EXPECT_EQ(transport->Exchange(kRequest.data(), kRequest.size(), false, SingleRule(0, 30004),
                                  reply, &length),
              KORVU_E_CLOSED);
}

TEST(KorvuTransport, WrappingTickDoesNotEndAnExchangeEarly)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    fake.SetFault(CFakeDevice::Fault::DelayedReply);
    fake.SetDelay(100);
    // The clock starts 256 ms before the 32-bit tick wraps, which takes 26 steps of 10. Start plus
    // 5000 wraps to 4744, a number below the start, so comparing the tick with such a deadline
    // directly would end the wait at once.
    CFakeClock clock(0xFFFFFF00u);
    auto transport = ConnectTransport(fake, 5000);
    ASSERT_TRUE(transport);
    uint8_t reply[KORVU_MAX_REPLY];
    size_t length = 0;
    int rc;
    {
        CClockPump pump(clock, 10);
        rc = transport->Exchange(kRequest.data(), kRequest.size(), false, SingleRule(0, 30004),
                                 reply, &length);
    }
    EXPECT_EQ(rc, 0);
    EXPECT_LT(clock.TickMs(), 0x80000000u) << "the clock should have wrapped during the wait";
}

TEST(KorvuTransport, SendingToAClosedPeerGivesClosedWithoutASignal)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    auto transport = ConnectTransport(fake, 2000);
    ASSERT_TRUE(transport);
    // Connect can succeed before the fake has registered the connection. Without this wait of up
    // to about a second, CloseConnections could find nothing to close.
    for (int i = 0; i < 500 && fake.ConnectionCount() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    fake.CloseConnections();
    for (int i = 0; i < 500 && fake.ConnectionCount() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // With SIGPIPE at its default this process would end inside the loop.
    std::signal(SIGPIPE, SIG_DFL);
    int rc = 0;
    // The first send after the close may still succeed, because the kernel takes the bytes before
    // the peer's reset arrives. Repeating with short pauses lets a later send meet the error.
    for (int i = 0; i < 50 && rc == 0; ++i) {
        rc = transport->SendAll(kRequest.data(), kRequest.size());
        if (rc == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(rc, KORVU_E_CLOSED);
}

TEST(KorvuTransport, BindingToAnAddressNotOnThisMachineFails)
{
    CFakeDevice fake("127.0.0.2");
    START_FAKE_OR_SKIP(fake);
    KorvuIfInfo foreign{};
    std::strcpy(foreign.ip, "192.0.2.1"); // documentation range
    CKorvuSockEIO transport(1000, &foreign);
    EXPECT_EQ(transport.Connect(fake.Address().c_str(), fake.Port()), KORVU_E_SOCKET);
    EXPECT_FALSE(transport.IsOpen());
    // The fake saw no peer, so the failure came before any connection was made.
    EXPECT_EQ(fake.PeerAddresses().size(), 0u);
}

// ---- Modbus exchange -----------------------------------------------------------------------------

namespace {

// 01 03 04 12 34 56 78 under transaction id tid.
Bytes ModbusResponse(uint16_t tid, std::initializer_list<uint8_t> pdu = {0x01, 0x03, 0x04, 0x12, 0x34, 0x56, 0x78})
{
    // The pdu argument begins with the unit id, so its size is exactly the value of the length
    // field: 7 for the default bytes. The id goes low byte first.
    Bytes r = {uint8_t(tid & 0xFF), uint8_t(tid >> 8), 0, 0, 0, uint8_t(pdu.size())};
    r.insert(r.end(), pdu);
    return r;
}

struct ModbusCase {
    const char* name;
    bool at8133; // request address bytes 81 33
    std::function<std::vector<RawChunk>(uint16_t tid)> responses;
    int expected;
};

void PrintTo(const ModbusCase& c, std::ostream* out)
{
    *out << c.name;
}

const uint16_t kTid = 7; // as sent: 07 00

// Empty bytes with close set make the peer close without answering.
RawChunk At(Bytes bytes, uint32_t delayMs = 0, bool close = false)
{
    return RawChunk{std::move(bytes), delayMs, close};
}

} // namespace

class KorvuModbusExchange : public ::testing::TestWithParam<ModbusCase> {};

TEST_P(KorvuModbusExchange, ChecksTheResponseInOrder)
{
    const ModbusCase& c = GetParam();
    CFakeDevice fake("127.0.0.4");
    START_FAKE_OR_SKIP(fake);
    // The id is taken from the request as received, so each case builds its stale or matching
    // answers relative to it.
    fake.SetRawHandler([&c](const Bytes& request) {
        return c.responses(uint16_t(request[0] | request[1] << 8));
    });
    auto transport = ConnectTransport(fake, 2000);
    ASSERT_TRUE(transport);
    // Reads two registers from address 0 of unit 1, which fits the four data bytes of the default
    // response.
    Bytes request = {uint8_t(kTid), 0, 0, 0, 0, 6, 0x01, 0x03, 0x00, 0x00, 0x00, 0x02};
    if (c.at8133) {
        request[8] = 0x81;
        request[9] = 0x33;
    }
    uint8_t data[KORVU_MAX_REPLY];
    size_t length = 0;
    EXPECT_EQ(transport->ModbusExchange(request.data(), request.size(), data, sizeof(data), &length),
              c.expected);
    if (c.expected == 0) {
        // The data handed back starts at the byte count; header, unit id and function code are
        // left out.
        EXPECT_EQ(Bytes(data, data + length), (Bytes{0x04, 0x12, 0x34, 0x56, 0x78}));
    }
}

// Together the cases fix the order of checks: a reply of eight bytes is malformed whatever its id,
// then a wrong id only drops the reply, and after that protocol, unit, length and function must
// fit. An exception gives 1000 plus its code, so code 2 gives 1002; exception 1 for address bytes
// 81 33 has a result of its own.
INSTANTIATE_TEST_SUITE_P(
    Responses, KorvuModbusExchange,
    ::testing::Values(
        ModbusCase{"Answered", false, [](uint16_t t) { return std::vector{At(ModbusResponse(t))}; }, 0},
        ModbusCase{"StaleIdDroppedThenAnswered", false,
                   [](uint16_t t) { return std::vector{At(ModbusResponse(t + 1)), At(ModbusResponse(t), 80)}; }, 0},
        ModbusCase{"StaleIdDroppedBeforeItsOtherFaults", false,
                   [](uint16_t t) {
                       Bytes stale = ModbusResponse(t + 1);
                       stale[5] = 40; // wrong length and, below, wrong unit: still only dropped
                       stale[6] = 9;
                       // The 80 ms gap lets the two replies arrive as separate reads.
                       return std::vector{At(stale), At(ModbusResponse(t), 80)};
                   }, 0},
        ModbusCase{"EightBytesAreMalformedEvenWhenStale", false,
                   [](uint16_t t) { return std::vector{At(Bytes{uint8_t(t + 1), 0, 0, 0, 0, 2, 1, 3})}; }, KORVU_E_BAD_REPLY},
        ModbusCase{"ProtocolByte", false,
                   [](uint16_t t) { Bytes r = ModbusResponse(t); r[3] = 1; return std::vector{At(r)}; }, KORVU_E_BAD_REPLY},
        ModbusCase{"UnitId", false,
                   [](uint16_t t) { Bytes r = ModbusResponse(t); r[6] = 2; return std::vector{At(r)}; }, KORVU_E_BAD_REPLY},
        ModbusCase{"LengthField", false,
                   [](uint16_t t) { Bytes r = ModbusResponse(t); r[5] = 6; return std::vector{At(r)}; }, KORVU_E_BAD_REPLY},
        ModbusCase{"ExceptionTwo", false,
                   [](uint16_t t) { return std::vector{At(ModbusResponse(t, {0x01, 0x83, 0x02}))}; }, 1002},
        ModbusCase{"ExceptionOne", false,
                   [](uint16_t t) { return std::vector{At(ModbusResponse(t, {0x01, 0x83, 0x01}))}; }, 1001},
        ModbusCase{"ExceptionOneAt8133", true,
                   [](uint16_t t) { return std::vector{At(ModbusResponse(t, {0x01, 0x83, 0x01}))}; }, KORVU_E_MODBUS_8133},
        ModbusCase{"OtherFunctionCode", false,
                   [](uint16_t t) { return std::vector{At(ModbusResponse(t, {0x01, 0x04, 0x02, 0, 0}))}; }, KORVU_E_BAD_REPLY},
        ModbusCase{"PeerCloses", false, [](uint16_t) { return std::vector{At(Bytes{}, 0, true)}; }, KORVU_E_CLOSED}),
    [](const auto& info) { return std::string(info.param.name); });
