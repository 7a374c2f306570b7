// The frame layer: the codec checked by the fake device's own codec, the reply rules, and the
// frame layer of a connection against the fake, straight and through a gateway.

#include "Crc16.h"
#include "KorvuFrame.h"
#include "KorvuTestSupport.h"

#include <random>

using fakedev::Bytes;
using fakedev::CFakeDevice;
using fakedev::Mac;
using fakedev::RawChunk;
using namespace korvu;

namespace {

// The six bytes all differ, so a MAC copied in the wrong order or cut short cannot compare equal.
// It is the default of RelayFrames and the target that the forwarding tests hand to ForwardTo.
constexpr Mac kInnerMac = {0x12, 0x34, 0x56, 0xAB, 0xCD, 0xEF};

// Each byte is seed + 7i modulo 256, so Payload(5) is 1, 8, 15, 22, 29. As 7 is odd, no value
// comes back within 256 bytes, and a piece that is lost, doubled or moved shows up in a
// comparison.
Bytes Payload(size_t size, uint8_t seed = 1)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(seed + i * 7);
    return bytes;
}

// Outer 30700 frames of a relayed reply: MAC and status, then pieces of the inner frame.
std::vector<Bytes> RelayFrames(uint16_t outerSequence, const Bytes& inner, size_t pieceSize,
                               const Mac& mac = kInnerMac)
{
    std::vector<Bytes> frames;
    // The last piece is cut to what is left: an inner frame of 44 bytes at pieceSize 16 gives
    // pieces of 16, 16 and 12. An empty inner frame gives no outer frames at all, and a pieceSize
    // of 0 would never end the loop.
    for (size_t at = 0; at < inner.size(); at += pieceSize) {
        Bytes body(mac.begin(), mac.end());
        body.insert(body.end(), {0, 0});
        body.insert(body.end(), inner.begin() + long(at), inner.begin() + long(std::min(inner.size(), at + pieceSize)));
        // Each outer frame of one reply carries the same sequence and repeats the MAC and status.
        // That costs 22 bytes a piece: 14 of framing and 8 of MAC and status.
        frames.push_back(fakedev::Encode(outerSequence, 30700, body));
    }
    return frames;
}

Bytes Join(const std::vector<Bytes>& frames)
{
    Bytes all;
    for (const Bytes& f : frames)
        all.insert(all.end(), f.begin(), f.end());
    return all;
}

// Writes a matching CRC again after a header byte was changed, so that a refusal comes from the
// rule under test and not from the checksum. The frame must hold at least its two CRC bytes, or
// the size arithmetic would wrap.
void Reseal(Bytes& frame)
{
    uint16_t crc = fakedev::Crc16(frame.data(), frame.size() - 2);
    frame[frame.size() - 2] = uint8_t(crc & 0xFF);
    frame[frame.size() - 1] = uint8_t(crc >> 8);
}

} // namespace

namespace {

// The definition itself, one bit at a time: the reference for the table-driven forms.
uint16_t BitwiseCrc(const uint8_t* data, size_t size)
{
    // The register starts at all ones, so empty input returns 0xFFFF.
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // The lowest bit leaves first, and 0xA001 is the polynomial in the matching bit-reversed
        // form. The bit has to be tested on the value before the shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

} // namespace

TEST(FrameCrc, StandardCheckValueAndAgreementWithABitwiseCrc)
{
    // An array of single characters has no terminating zero, so sizeof gives the nine bytes of the
    // standard check string, whose CRC is 0x4B37.
    const uint8_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(modbus_rtu_crc16_value(digits, sizeof(digits)), 0x4B37);
    EXPECT_EQ(fakedev::Crc16(digits, sizeof(digits)), 0x4B37);
    // A null pointer is allowed when the length is zero, and the result is the untouched start
    // value.
    EXPECT_EQ(modbus_rtu_crc16_value(nullptr, 0), 0xFFFF);
    // The fixed seed makes every run use the same bytes, so a failing span can be reproduced from
    // the offset and length in its message.
    std::mt19937 random(1234);
    // The eight spare bytes leave room for the start offsets: the longest span begins at 3 and
    // ends at 4403, inside the 4408 bytes.
    Bytes data(4400 + 8);
    for (uint8_t& b : data)
        b = uint8_t(random());
    // Every length up to a few eight-byte steps at every start offset, and the largest frame:
    // the stepped forms take the tail apart from the steps.
    std::vector<std::pair<size_t, size_t>> spans;
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; length <= 40; ++length)
            spans.push_back({offset, length});
    spans.push_back({0, 1037});
    spans.push_back({3, 4400});
    for (auto [offset, length] : spans) {
        const uint8_t* p = data.data() + offset;
        // Both table-driven forms are held against the bitwise one and not just against each
        // other, so a mistake they share would still show.
        uint16_t expected = BitwiseCrc(p, length);
        EXPECT_EQ(modbus_rtu_crc16_value(p, length), expected) << offset << "+" << length;
        EXPECT_EQ(fakedev::Crc16(p, length), expected) << offset << "+" << length;
    }
}

TEST(KorvuFrameCodec, BuiltFrameReadsBackInTheFakesCodec)
{
    Bytes payload = Payload(5);
    std::vector<uint8_t> frame = BuildFrame(256, 0x1234, 30604, payload.data(), payload.size());
    fakedev::Frame seen;
    ASSERT_TRUE(fakedev::Decode(frame, seen));
    // 8 bytes of magic, frame word and length, 2 of sequence, 2 of command, 5 of payload and 2 of
    // CRC make 19. The length field counts what follows it: 2 + 2 + 5 + 2 = 11. The frame word 256
    // and the length both go out low byte first.
    EXPECT_EQ(frame.size(), 19u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 8), (Bytes{'Y', 'L', 'M', '?', 0x00, 0x01, 11, 0}));
    EXPECT_EQ(seen.sequence, 0x1234);
    EXPECT_EQ(seen.command, 30604);
    EXPECT_EQ(seen.payload, payload);
    uint16_t crc = fakedev::Crc16(frame.data(), frame.size() - 2);
    EXPECT_EQ(frame[17], crc & 0xFF); // low byte first
    EXPECT_EQ(frame[18], crc >> 8);
}

struct SingleCase {
    // Becomes the last part of the test name, so it must be unique within the suite and made of
    // characters googletest accepts there.
    const char* name;
    std::function<Bytes(Bytes)> change; // of a valid reply to sequence 7, command 30002
    FrameStatus expected;
};

// Googletest finds this overload through the argument's type and prints the case name on a
// failure, where it would otherwise dump the raw bytes of the struct.
void PrintTo(const SingleCase& c, std::ostream* out)
{
    *out << c.name;
}

class KorvuSingleFrameRule : public ::testing::TestWithParam<SingleCase> {};

TEST_P(KorvuSingleFrameRule, DecidesEachReply)
{
    const SingleCase& c = GetParam();
    // The unchanged reply has 17 bytes, 14 of framing and 3 of payload. The change works on its
    // own copy, so no case affects another.
    Bytes reply = c.change(fakedev::Encode(7, 30002, Bytes{0x00, 0x00, 0x42}));
    uint16_t sequence = 7;
    FrameCheck check = CheckSingleFrame(reply.data(), reply.size(), &sequence, 30002);
    EXPECT_EQ(check.status, c.expected);
    // The payload starts after the 8 header bytes, the sequence and the command, hence 12. For the
    // other statuses the two fields are left unchecked, and callers should not read meaning into
    // them.
    if (c.expected == FrameStatus::Complete) {
        EXPECT_EQ(check.payloadOffset, 12u);
        EXPECT_EQ(check.payloadLength, 3u);
    }
}

// Below twelve bytes nothing is judged, so even a wrong magic reads on; from twelve bytes the
// header can refuse at once. Resealed cases have a correct CRC and must fail on the altered field
// alone: 0x33 in byte 10 turns command 30002 into 30003. The length 0x112B is 4395, a frame of
// 4403 bytes, and is refused although only 17 came, where a reply merely lacking its last byte
// waits for more.
INSTANTIATE_TEST_SUITE_P(
    Replies, KorvuSingleFrameRule,
    ::testing::Values(
        SingleCase{"Valid", [](Bytes b) { return b; }, FrameStatus::Complete},
        SingleCase{"ElevenBytesReadOn", [](Bytes b) { b.resize(11); b[0] = 'X'; return b; }, FrameStatus::Incomplete},
        SingleCase{"Magic", [](Bytes b) { b[3] = '!'; return b; }, FrameStatus::Invalid},
        SingleCase{"MagicSeenAtTwelveBytes", [](Bytes b) { b.resize(12); b[0] = 'X'; return b; }, FrameStatus::Invalid},
        SingleCase{"FrameWordLowByte", [](Bytes b) { b[4] = 1; Reseal(b); return b; }, FrameStatus::Invalid},
        SingleCase{"FrameWordHighByte", [](Bytes b) { b[5] = 0; Reseal(b); return b; }, FrameStatus::Invalid},
        SingleCase{"Sequence", [](Bytes b) { b[8] = 8; Reseal(b); return b; }, FrameStatus::Invalid},
        SingleCase{"SequenceHighByte", [](Bytes b) { b[9] = 1; Reseal(b); return b; }, FrameStatus::Invalid},
        SingleCase{"CommandOfAnotherRequest", [](Bytes b) { b[10] = 0x33; Reseal(b); return b; }, FrameStatus::Invalid},
        SingleCase{"LastByteMissingReadOn", [](Bytes b) { b.pop_back(); return b; }, FrameStatus::Incomplete},
        SingleCase{"OneByteAfterTheCrc", [](Bytes b) { b.push_back(0); return b; }, FrameStatus::Invalid},
        SingleCase{"CrcLowByte", [](Bytes b) { b[b.size() - 2] ^= 1; return b; }, FrameStatus::Invalid},
        SingleCase{"CrcBytesSwapped", [](Bytes b) { std::swap(b[b.size() - 2], b[b.size() - 1]); return b; }, FrameStatus::Invalid},
        SingleCase{"LengthBelowSix", [](Bytes b) { b[6] = 5; return b; }, FrameStatus::Invalid},
        SingleCase{"LengthBeyondTheReplyBuffer", [](Bytes b) { b[6] = 0x2B; b[7] = 0x11; return b; }, FrameStatus::Invalid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KorvuForwardedRule, JoinsWholeOuterFramesAndRefusesAnythingElse)
{
    // 30 payload bytes make an inner frame of 44, relayed in outer frames of 38, 38 and 34 bytes,
    // 110 in all.
    Bytes inner = fakedev::Encode(3, 30004, Payload(30));
    std::vector<Bytes> three = RelayFrames(4, inner, 16);
    ASSERT_EQ(three.size(), 3u);
    Bytes all = Join(three);
    std::vector<uint8_t> joined;
    EXPECT_EQ(CheckForwardedReply(all.data(), all.size(), 4, &joined), FrameStatus::Complete);
    // The joined form keeps the MAC and status once, followed by the whole inner frame: 8 + 44 =
    // 52 bytes.
    Bytes expected(kInnerMac.begin(), kInnerMac.end());
    expected.insert(expected.end(), {0, 0});
    expected.insert(expected.end(), inner.begin(), inner.end());
    EXPECT_EQ(joined, expected);
    size_t offset = 0, length = 0;
    EXPECT_EQ(LocateInnerPayload(joined.data(), joined.size(), kInnerMac.data(), &offset, &length), 0);
    EXPECT_EQ(Bytes(joined.begin() + long(offset), joined.begin() + long(offset + length)), Payload(30));

    // The cuts at 38 and 76 fall exactly between outer frames. They still count as incomplete
    // because the length field of the inner frame announces more bytes than have come.
    for (size_t cut = 1; cut < all.size(); ++cut)
        EXPECT_EQ(CheckForwardedReply(all.data(), cut, 4), FrameStatus::Incomplete) << cut;

    Bytes wrongSequence = all;
    // Byte 8 of a frame is the low byte of its sequence. Changing it in the second frame shows
    // that the frames after the first are checked as well.
    wrongSequence[three[0].size() + 8] = 5;
    EXPECT_EQ(CheckForwardedReply(wrongSequence.data(), wrongSequence.size(), 4), FrameStatus::Invalid);
    Bytes badCrc = all;
    // This is the last byte of the second outer frame, the high byte of its CRC.
    badCrc[three[0].size() + three[1].size() - 1] ^= 0xFF;
    EXPECT_EQ(CheckForwardedReply(badCrc.data(), badCrc.size(), 4), FrameStatus::Invalid);
    Bytes trailing = all;
    // A byte after a finished reply is an error and is not awaited as the start of another outer
    // frame, even though 'Y' could begin one.
    trailing.push_back('Y');
    EXPECT_EQ(CheckForwardedReply(trailing.data(), trailing.size(), 4), FrameStatus::Invalid);

    // The pieces hold more than the inner length field announces.
    Bytes shortInner = inner;
    // The length field drops from 36 to 34, so the inner frame claims 42 bytes while the pieces
    // bring 44.
    shortInner[6] = uint8_t(shortInner[6] - 2);
    Bytes overfull = Join(RelayFrames(4, shortInner, 16));
    EXPECT_EQ(CheckForwardedReply(overfull.data(), overfull.size(), 4), FrameStatus::Invalid);

    // A MAC and a status of 1 with no inner frame end the wait, since no inner length asks for
    // more. The refusal is therefore left to LocateInnerPayload, and a caller needs both checks.
    Bytes statusOnly(kInnerMac.begin(), kInnerMac.end());
    statusOnly.insert(statusOnly.end(), {1, 0});
    Bytes answer = fakedev::Encode(4, 30700, statusOnly);
    EXPECT_EQ(CheckForwardedReply(answer.data(), answer.size(), 4, &joined), FrameStatus::Complete);
    EXPECT_EQ(LocateInnerPayload(joined.data(), joined.size(), kInnerMac.data(), &offset, &length),
              KORVU_E_BAD_REPLY);
}

// ---- The frame layer of a connection ------------------------------------------------------------

class KorvuFrameLayer : public ::testing::Test {
protected:
    // The fake has to be running before the connection is made. A failed assertion here also keeps
    // the test body from running, so the tests use m_rtu without testing it.
    void SetUp() override
    {
        START_FAKE_OR_SKIP(m_fake);
        m_rtu = ConnectRtu(m_fake, 3000);
        ASSERT_TRUE(m_rtu);
    }
    int Request(uint16_t command, const Bytes& payload, Bytes* reply = nullptr)
    {
        uint8_t buffer[KORVU_MAX_REPLY];
        size_t length = 0;
        int rc = m_rtu->Request(command, payload.data(), payload.size(), buffer, sizeof(buffer), &length);
        // A failed request empties the caller's reply, so bytes left from an earlier request in
        // the same test cannot satisfy a comparison.
        if (reply)
            reply->assign(buffer, buffer + (rc == 0 ? length : 0));
        return rc;
    }
    // Puts the connection into gateway mode: later requests go out wrapped in command 30700 for
    // this MAC.
    void ForwardTo(const Mac& mac)
    {
        m_rtu->SetByGateway(1);
        m_rtu->SetTargetMac(mac.data());
    }
    // Polls for about one second at most, 500 times 2 ms. It returns quietly when the time runs
    // out, so the caller's next step has to notice a missing connection. Tests that send a request
    // first have no need of it.
    void AwaitConnection()
    {
        for (int i = 0; i < 500 && m_fake.ConnectionCount() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // Declared before the connection and therefore destroyed after it, so the client side is gone
    // before the fake is torn down.
    CFakeDevice m_fake{"127.0.0.5"};
    std::unique_ptr<CRTUTCP> m_rtu;
};

TEST_F(KorvuFrameLayer, EveryRequestCarriesHeaderLengthSequenceAndCrc)
{
    m_fake.SetHandler(30004, [](const fakedev::Request&) { return Bytes{0, 0, 0, 0x32}; });
    Bytes reply;
    EXPECT_EQ(Request(30004, {1}, &reply), 0);
    EXPECT_EQ(reply, (Bytes{0, 0, 0, 0x32}));
    // 300 bytes give a length of 306, which no longer fits in one byte, so the high byte of the
    // length field is tested too.
    EXPECT_EQ(Request(30604, Payload(300)), 0);
    EXPECT_EQ(Request(30605, {}), 0);
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 3u);
    const uint16_t commands[] = {30004, 30604, 30605};
    const size_t payloads[] = {1, 300, 0};
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].frame.Valid()) << i;
        EXPECT_EQ(seen[i].frame.frameWord, 256) << i;
        // A new connection starts at sequence 0, and each direct request takes one number.
        EXPECT_EQ(seen[i].frame.sequence, i) << i;
        EXPECT_EQ(seen[i].frame.command, commands[i]) << i;
        EXPECT_EQ(seen[i].frame.length, payloads[i] + 6) << i;
    }
    EXPECT_EQ(seen[1].frame.payload, Payload(300));
}

TEST_F(KorvuFrameLayer, ScriptedRepliesComeBeforeTheHandlers)
{
    m_fake.SetHandler(30004, [](const fakedev::Request&) { return Bytes{0, 0, 1}; });
    // A queued reply is used up by one request; the second identical request gets the handler's
    // answer.
    m_fake.QueueReply({0, 0, 7});
    Bytes reply;
    EXPECT_EQ(Request(30004, {}, &reply), 0);
    EXPECT_EQ(reply, (Bytes{0, 0, 7}));
    EXPECT_EQ(Request(30004, {}, &reply), 0);
    EXPECT_EQ(reply, (Bytes{0, 0, 1}));
    EXPECT_EQ(Request(30600, {1}, &reply), 0); // no handler: status 00 00
    EXPECT_EQ(reply, (Bytes{0, 0}));
}

TEST_F(KorvuFrameLayer, FakeRecordsMalformedRequestsAndLeavesThemUnanswered)
{
    // The frame goes straight to the transport because Request would build a frame with a matching
    // CRC and then wait for a reply.
    std::vector<uint8_t> frame = BuildFrame(256, 0, 30004, nullptr, 0);
    frame.back() ^= 0x01;
    ASSERT_EQ(m_rtu->Transport().SendAll(frame.data(), frame.size()), 0);
    // No reply is read that would show the frame has arrived, so the test waits for the fake to
    // record it before looking.
    ASSERT_TRUE(m_fake.WaitForRequests(1, 5000));
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].frame.magicOk);
    EXPECT_TRUE(seen[0].frame.lengthOk);
    EXPECT_FALSE(seen[0].frame.crcOk);
    EXPECT_FALSE(seen[0].frame.Valid());
}

TEST_F(KorvuFrameLayer, FourCommandsAlwaysGoOutEmpty)
{
    // The caller's five bytes are dropped without an error for these commands, leaving bare frames
    // of 14 bytes. Command 30004 with the same payload is the counterpart and goes out with 19.
    for (uint16_t command : {30002, 30003, 30009, 30018})
        EXPECT_EQ(Request(command, Payload(5)), 0) << command;
    EXPECT_EQ(Request(30004, Payload(5)), 0);
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].frame.raw.size(), 14u);
        EXPECT_EQ(seen[i].frame.length, 6);
    }
    EXPECT_EQ(seen[4].frame.raw.size(), 19u);
}

TEST_F(KorvuFrameLayer, SequenceWrapsAfter65535)
{
    // Starting at the top value makes the 16-bit counter wrap with the second request.
    m_rtu->SetSequence(65535);
    EXPECT_EQ(Request(30004, {}), 0);
    EXPECT_EQ(Request(30004, {}), 0);
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].frame.sequence, 65535);
    EXPECT_EQ(seen[1].frame.sequence, 0);
}

TEST_F(KorvuFrameLayer, OversizedPayloadIsRefusedBeforeSending)
{
    // The limit is 4398 payload bytes, a frame of 4412. The refusal comes before a sequence number
    // is taken, so the counter is still 0 and the fake sees only the request that fits.
    EXPECT_EQ(Request(30604, Payload(4399)), KORVU_E_BAD_REPLY);
    EXPECT_EQ(m_rtu->Sequence(), 0);
    EXPECT_EQ(Request(30604, Payload(4398)), 0);
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].frame.payload.size(), 4398u);
    ForwardTo(kInnerMac);
    // Forwarding lowers the limit, because the inner frame's 14 bytes and the 6-byte MAC also have
    // to fit in the outer payload: 4379 + 20 is 4399, one too many.
    EXPECT_EQ(Request(30604, Payload(4379)), KORVU_E_BAD_REPLY);
}

TEST_F(KorvuFrameLayer, ReplyLargerThanTheCallersAreaIsRefused)
{
    // 40 bytes do not fit in the caller's 32. The reply is refused as a whole and not cut to size.
    m_fake.SetHandler(30004, [](const fakedev::Request&) { return Payload(40); });
    uint8_t small[32];
    size_t length = 0;
    EXPECT_EQ(m_rtu->Request(30004, nullptr, 0, small, sizeof(small), &length), KORVU_E_BAD_REPLY);
}

struct FaultCase {
    const char* name;
    CFakeDevice::Fault fault;
    int expected;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.name;
}

// KorvuFrameLayer already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KorvuFrameFaults : public KorvuFrameLayer, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(KorvuFrameFaults, EachFaultGivesItsResult)
{
    const FaultCase& c = GetParam();
    m_fake.SetFault(c.fault);
    m_fake.SetSplit(5, 5);
    m_fake.SetDelay(30);
    m_fake.SetHandler(30004, [](const fakedev::Request&) { return Payload(20); });
    CFakeClock clock;
    int rc;
    {
        // The inner scope stops the pump before the results are checked. The clock stands outside
        // it because the pump refers to it and must not outlive it.
        CClockPump pump(clock, 10);
        rc = Request(30004, {1});
    }
    EXPECT_EQ(rc, c.expected);
    // A failed request leaves the connection open and its sequence advanced.
    EXPECT_EQ(m_rtu->Sequence(), 1);
}

// Wrong content is a bad reply, since waiting cannot mend it. Bytes that never come end in a
// timeout, and a connection the peer closes midway has its own code. Pieces and a late start are
// no error as long as the whole frame comes.
INSTANTIATE_TEST_SUITE_P(
    Faults, KorvuFrameFaults,
    ::testing::Values(FaultCase{"None", CFakeDevice::Fault::None, 0},
                      FaultCase{"WrongSequence", CFakeDevice::Fault::WrongSequence, KORVU_E_BAD_REPLY},
                      FaultCase{"WrongCommand", CFakeDevice::Fault::WrongCommand, KORVU_E_BAD_REPLY},
                      FaultCase{"WrongMagic", CFakeDevice::Fault::WrongMagic, KORVU_E_BAD_REPLY},
                      FaultCase{"WrongCrc", CFakeDevice::Fault::WrongCrc, KORVU_E_BAD_REPLY},
                      FaultCase{"ExtraBytes", CFakeDevice::Fault::ExtraBytes, KORVU_E_BAD_REPLY},
                      FaultCase{"ShortReply", CFakeDevice::Fault::ShortReply, KORVU_E_TIMEOUT},
                      FaultCase{"Silence", CFakeDevice::Fault::Silence, KORVU_E_TIMEOUT},
                      FaultCase{"CloseMidReply", CFakeDevice::Fault::CloseMidReply, KORVU_E_CLOSED},
                      FaultCase{"SplitReply", CFakeDevice::Fault::SplitReply, 0},
                      FaultCase{"DelayedReply", CFakeDevice::Fault::DelayedReply, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KorvuFrameLayer, ForwardedRequestUsesTwoSequenceNumbersInnerFirst)
{
    m_fake.AddInnerDevice(kInnerMac, [](const fakedev::Request& r) {
        // The handler returns the request payload after its own four bytes, so the comparison
        // below proves that the payload got through in both directions.
        Bytes reply = {0, 0, 0, 0x32};
        reply.insert(reply.end(), r.frame.payload.begin(), r.frame.payload.end());
        return reply;
    });
    ForwardTo(kInnerMac);
    m_rtu->SetSequence(10);
    Bytes reply;
    EXPECT_EQ(Request(30004, {1, 2}, &reply), 0);
    EXPECT_EQ(reply, (Bytes{0, 0, 0, 0x32, 1, 2}));
    // One forwarded request uses two numbers: starting from 10, the inner frame takes 10, the
    // outer frame 11, and the next request begins at 12.
    EXPECT_EQ(m_rtu->Sequence(), 12);
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].frame.Valid());
    EXPECT_EQ(seen[0].frame.command, 30700);
    EXPECT_EQ(seen[0].frame.sequence, 11);
    EXPECT_EQ(seen[0].mac, kInnerMac);
    ASSERT_TRUE(seen[0].inner);
    EXPECT_TRUE(seen[0].inner->Valid());
    EXPECT_EQ(seen[0].inner->sequence, 10);
    EXPECT_EQ(seen[0].inner->command, 30004);
    EXPECT_EQ(seen[0].inner->payload, (Bytes{1, 2}));
}

TEST_F(KorvuFrameLayer, ReplyRelayedInThreeFramesOverFiveReadsIsJoined)
{
    m_fake.AddInnerDevice(kInnerMac, [](const fakedev::Request&) { return Payload(40, 9); });
    m_fake.SetRelayPieceSize(20); // inner frame of 54 bytes: pieces of 20, 20 and 14
    m_fake.SetFault(CFakeDevice::Fault::SplitReply);
    // The outer frames end at bytes 42, 84 and 120, while the cuts fall at 24, 48, 72 and 96. No
    // read but the last ends on a frame boundary, so the joining must cope with partial outer
    // frames.
    m_fake.SetSplit(24, 15); // 3 x 22 + 54 = 120 bytes in five pieces
    ForwardTo(kInnerMac);
    Bytes reply;
    EXPECT_EQ(Request(30011, {}, &reply), 0);
    EXPECT_EQ(reply, Payload(40, 9));
}

TEST_F(KorvuFrameLayer, RelayedReplyCutAfterTheSecondFrameTimesOut)
{
    m_fake.SetRawHandler([](const Bytes& request) {
        fakedev::Frame outer;
        // A raw handler builds the whole answer itself, so it must take the outer sequence from
        // the request; with another number the reply would be refused for that reason instead.
        fakedev::Decode(request, outer);
        std::vector<Bytes> frames = RelayFrames(outer.sequence, fakedev::Encode(0, 30011, Payload(40)), 20);
        // Only two of the three frames are sent. Both are whole and valid, and only the inner
        // length reveals that 40 of 54 bytes have come, so the client keeps waiting until its time
        // is up.
        return std::vector<RawChunk>{{frames[0], 0, false}, {frames[1], 5, false}};
    });
    ForwardTo(kInnerMac);
    CFakeClock clock;
    int rc;
    {
        CClockPump pump(clock, 20);
        rc = Request(30011, {});
    }
    EXPECT_EQ(rc, KORVU_E_TIMEOUT);
}

TEST_F(KorvuFrameLayer, StatusOnlyGatewayAnswerIsRefused)
{
    m_fake.AddInnerDevice({9, 9, 9, 9, 9, 9}, [](const fakedev::Request&) { return Bytes{0, 0}; });
    ForwardTo(kInnerMac); // not behind this gateway
    // The gateway now answers for a MAC it does not know with the MAC and this status alone, with
    // no inner frame behind them.
    m_fake.SetUnknownMacStatus(0x0001);
    EXPECT_EQ(Request(30004, {}), KORVU_E_BAD_REPLY);
    // A zero status with nothing after it is no reply either.
    m_fake.SetUnknownMacStatus(0);
    EXPECT_EQ(Request(30004, {}), KORVU_E_BAD_REPLY);
}

TEST_F(KorvuFrameLayer, RelayedFrameLongerThanItsLengthFieldIsRefused)
{
    m_fake.SetRawHandler([](const Bytes& request) {
        fakedev::Frame outer;
        fakedev::Decode(request, outer);
        Bytes inner = fakedev::Encode(0, 30004, Payload(10));
        inner[6] = uint8_t(inner[6] - 1); // one byte more came than the inner frame says
        // A piece size of 100 keeps the 24-byte inner frame in a single outer frame, so the
        // surplus byte is the only thing wrong with the reply.
        return std::vector<RawChunk>{{Join(RelayFrames(outer.sequence, inner, 100)), 0, false}};
    });
    ForwardTo(kInnerMac);
    EXPECT_EQ(Request(30004, {}), KORVU_E_BAD_REPLY);
}

TEST_F(KorvuFrameLayer, RelayedInnerFrameIsNotExamined)
{
    m_fake.SetRawHandler([](const Bytes& request) {
        fakedev::Frame outer;
        fakedev::Decode(request, outer);
        // The inner length field stays correct, as it alone decides where the payload ends. The
        // outer frame is still checked in full, so its sequence has to match the request.
        Bytes inner = fakedev::Encode(999, 12345, Payload(6)); // any sequence and command
        inner[0] = 'Q';
        inner.back() ^= 0xFF; // and a CRC that does not match
        return std::vector<RawChunk>{{Join(RelayFrames(outer.sequence, inner, 100)), 0, false}};
    });
    ForwardTo(kInnerMac);
    Bytes reply;
    EXPECT_EQ(Request(30004, {}, &reply), 0);
    EXPECT_EQ(reply, Payload(6));
}

TEST_F(KorvuFrameLayer, KeepAliveIsOneSixteenByteFrame)
{
    m_rtu->SetSequence(41);
    EXPECT_EQ(m_rtu->SendKeepAlive(), 0);
    ASSERT_TRUE(m_fake.WaitForRequests(1, 5000));
    std::vector<fakedev::Request> seen = m_fake.Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].frame.Valid());
    EXPECT_EQ(seen[0].frame.raw.size(), 16u);
    EXPECT_EQ(seen[0].frame.sequence, 41);
    EXPECT_EQ(seen[0].frame.command, 30019);
    EXPECT_EQ(seen[0].frame.payload, (Bytes{0, 0}));
    // A keep-alive takes a sequence number like any request.
    EXPECT_EQ(m_rtu->Sequence(), 42);
}

TEST_F(KorvuFrameLayer, ProgressFrameIsTakenWhateverItsSequence)
{
    // Here the fake speaks first, so it needs to have accepted the connection before it can push a
    // frame.
    AwaitConnection();
    ASSERT_TRUE(m_fake.PushFrame(4242, 30019, {0, 1, 57}));
    uint8_t buffer[32];
    size_t length = 0;
    ASSERT_EQ(m_rtu->ReceiveProgress(buffer, sizeof(buffer), &length), 0);
    EXPECT_EQ(Bytes(buffer, buffer + length), (Bytes{0, 1, 57}));
    // The sequence 0 is what this connection would use next, yet the frame is refused: the command
    // must be 30019, whatever the sequence.
    ASSERT_TRUE(m_fake.PushFrame(0, 30018, {0, 1, 58}));
    EXPECT_EQ(m_rtu->ReceiveProgress(buffer, sizeof(buffer), &length), KORVU_E_BAD_REPLY);
}

// Damages and cuts valid replies at random and gives every result to both checks, whichever shape
// it began with. Most rounds simply must not read out of bounds; the expectations apply when a
// damaged reply still passes.
TEST(KorvuFrameCodec, MutatedRepliesNeverReadPastWhatArrived)
{
    std::mt19937 random(77);
    Bytes inner = fakedev::Encode(3, 30004, Payload(90));
    // The inner frame of 104 bytes is relayed in pieces of 33, 33, 33 and 5, making 192 bytes.
    // Both replies carry the sequence 4 that the checks ask for, so undamaged headers get past the
    // first rules.
    Bytes relayed = Join(RelayFrames(4, inner, 33));
    Bytes single = fakedev::Encode(4, 30004, Payload(90));
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = (round % 2) ? relayed : single;
        int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f)
            bytes[random() % bytes.size()] = uint8_t(random());
        // The + 1 lets the full length occur as well as every shorter one, down to no bytes at
        // all.
        bytes.resize(random() % (bytes.size() + 1));
        // Copied into an area exactly as large as what arrived, so the sanitizer sees any overread.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        uint16_t sequence = 4;
        FrameCheck check = CheckSingleFrame(exact.data(), exact.size(), &sequence, 30004);
        if (check.status == FrameStatus::Complete) {
            // The 2 stands for the CRC, which must also lie within the bytes that arrived.
            EXPECT_LE(check.payloadOffset + check.payloadLength + 2, exact.size());
        }
        std::vector<uint8_t> joined;
        if (CheckForwardedReply(exact.data(), exact.size(), 4, &joined) == FrameStatus::Complete) {
            // Joining only drops outer headers, CRCs and repeated MACs, so the result can never be
            // longer than the input.
            EXPECT_LE(joined.size(), exact.size());
            size_t offset = 0, length = 0;
            if (LocateInnerPayload(joined.data(), joined.size(), kInnerMac.data(), &offset, &length) == 0) {
                EXPECT_LE(offset + length + 2, joined.size());
            }
        }
    }
}
