/*
 * Checks how a device's search answer is turned into a MODULE_LIST record. AnswerBuilder lays out
 * a reply byte by byte from fields that a test may change, and Parse hands it to
 * Dalvo_SearchParsing with the pointer moved past the two status bytes but the length still
 * counting them. The tests then compare the record's fields, its raw bytes and its offsets. They
 * also cover the limits: short answers, slot counts that do not fit, texts that fill their field,
 * and refusals that must leave the record as it was.
 */
#include "Dalvo.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A device's reply to command 30605: status 00 00, then the search answer.
struct AnswerBuilder {
    std::string name = "Tessaro-1";
    uint16_t fw = 0x0203;
    uint16_t hwId = 0x3101;
    std::string ip = "192.168.1.10";
    uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x01, 0x02, 0x03};
    std::string ip2 = "10.0.0.7";
    uint8_t mac2[6] = {0x00, 0x60, 0xE9, 0x0A, 0x0B, 0x0C};
    uint8_t useSecond = 1;
    // 0x05 sets bits 0 and 2, which the parser reports as LockMode and ExpMode; bit 1 is NewHW and
    // stays clear.
    uint8_t flags = 0x05;
    std::vector<uint16_t> slots = {0x9050, 0x9051};

    std::vector<uint8_t> Reply() const
    {
        // Two status bytes, 111 fixed bytes and two for each slot: the default two slots give 117.
        // The zero fill pads texts shorter than their field.
        std::vector<uint8_t> r(2 + 111 + 2 * slots.size(), 0);
        // From here on the offsets are those of the answer itself, without the status bytes.
        uint8_t* a = r.data() + 2;
        // A name of 60 characters or more fills the field and leaves no terminator, which the test
        // on cut texts relies on.
        std::memcpy(a, name.data(), std::min<size_t>(name.size(), 60));
        // Numbers go out low byte first, whatever the byte order of the machine running the test.
        a[60] = fw & 0xFF;
        a[61] = fw >> 8;
        a[62] = hwId & 0xFF;
        a[63] = hwId >> 8;
        std::memcpy(a + 64, ip.data(), std::min<size_t>(ip.size(), 16));
        std::memcpy(a + 80, mac, 6);
        // The answer packs the second address right behind the first MAC at 86, while the record
        // keeps it at 108, so the two layouts agree only up to offset 86.
        std::memcpy(a + 86, ip2.data(), std::min<size_t>(ip2.size(), 16));
        std::memcpy(a + 102, mac2, 6);
        a[108] = useSecond;
        // The announced count follows the vector; a test that wants a false count has to patch
        // this byte in the finished reply.
        a[109] = static_cast<uint8_t>(slots.size());
        a[110] = flags;
        for (size_t i = 0; i < slots.size(); ++i) {
            a[111 + 2 * i] = slots[i] & 0xFF;
            a[112 + 2 * i] = slots[i] >> 8;
        }
        return r;
    }
};

// Packed record fields are read as values (unary +), never bound to references.
int Parse(const std::vector<uint8_t>& reply, MODULE_LIST& record, int length)
{
    // The pointer skips the status bytes and the length does not: for the default reply, 115
    // readable bytes are passed with a length of 117.
    return Dalvo_SearchParsing(reply.data() + 2, length, &record);
}

// The record is shared as raw bytes, so its layout is fixed. It is packed: LockMode, NewHW and
// ExpMode sit at the odd offsets 133, 137 and 141, where padding would otherwise move them.
TEST(DalvoSearchParsing, RecordIs337BytesAtItsOffsets)
{
    EXPECT_EQ(sizeof(MODULE_LIST), 337u);
    EXPECT_EQ(offsetof(MODULE_LIST, FWVersion), 60u);
    EXPECT_EQ(offsetof(MODULE_LIST, ModHwId), 62u);
    EXPECT_EQ(offsetof(MODULE_LIST, IP), 64u);
    EXPECT_EQ(offsetof(MODULE_LIST, MAC), 80u);
    EXPECT_EQ(offsetof(MODULE_LIST, IP2), 108u);
    EXPECT_EQ(offsetof(MODULE_LIST, MAC2), 124u);
    EXPECT_EQ(offsetof(MODULE_LIST, UseSecond), 130u);
    EXPECT_EQ(offsetof(MODULE_LIST, SlotCount), 131u);
    EXPECT_EQ(offsetof(MODULE_LIST, LockMode), 133u);
    EXPECT_EQ(offsetof(MODULE_LIST, NewHW), 137u);
    EXPECT_EQ(offsetof(MODULE_LIST, ExpMode), 141u);
    EXPECT_EQ(offsetof(MODULE_LIST, Slots), 145u);
}

TEST(DalvoSearchParsing, FillsEveryField)
{
    const AnswerBuilder b;
    const std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record;
    std::memset(&record, 0, sizeof record);
    record.Reserved1[3] = 0x5A;
    ASSERT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_OK);
    EXPECT_STREQ(record.ServerName, "Tessaro-1");
    EXPECT_EQ(+record.FWVersion, 0x0203);
    EXPECT_EQ(+record.ModHwId, 0x3101);
    EXPECT_STREQ(record.IP, "192.168.1.10");
    EXPECT_EQ(std::memcmp(record.MAC, b.mac, 6), 0);
    EXPECT_STREQ(record.IP2, "10.0.0.7");
    EXPECT_EQ(std::memcmp(record.MAC2, b.mac2, 6), 0);
    EXPECT_EQ(+record.UseSecond, 1);
    EXPECT_EQ(+record.SlotCount, 2);
    EXPECT_EQ(+record.LockMode, 1);
    EXPECT_EQ(+record.NewHW, 0);
    EXPECT_EQ(+record.ExpMode, 1);
    EXPECT_EQ(+record.Slots[0].ModHwId, 0x9050);
    EXPECT_EQ(+record.Slots[1].ModHwId, 0x9051);
    // The record was zeroed beforehand, so a value here would mean that the parser read past the
    // two announced slots.
    EXPECT_EQ(+record.Slots[2].ModHwId, 0);
    EXPECT_EQ(+record.Reserved1[3], 0x5A) << "bytes the answer does not carry are kept";
    // The same bytes land where the other components read them.
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    // 0x3101 is stored as 01 31, low byte first. The last check shows that a slot begins with its
    // hardware id, 0x50 being the low byte of 0x9050.
    EXPECT_EQ(raw[62], 0x01);
    EXPECT_EQ(raw[63], 0x31);
    EXPECT_EQ(raw[131], 2);
    EXPECT_EQ(raw[133], 1);
    EXPECT_EQ(raw[145], 0x50);
}

TEST(DalvoSearchParsing, LengthCountsTheStatusBytes)
{
    const AnswerBuilder b;
    const std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record{};
    // The exact reply length is enough, since it counts the two status bytes...
    EXPECT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_OK);
    // ...and one byte less is a short answer.
    EXPECT_EQ(Parse(reply, record, static_cast<int>(reply.size()) - 1), DALVO_ERR_BAD_RECORD);
}

TEST(DalvoSearchParsing, ReadsNoByteBeyondTheLength)
{
    AnswerBuilder b;
    // Without slots the answer is just its 111 fixed bytes, the shortest that is accepted, with a
    // length of 113.
    b.slots.clear();
    const std::vector<uint8_t> reply = b.Reply();
    // The answer copied into a buffer of exactly its size, so a read past it is caught by ASan.
    std::vector<uint8_t> exact(reply.begin() + 2, reply.end());
    MODULE_LIST record{};
    EXPECT_EQ(Dalvo_SearchParsing(exact.data(), static_cast<int>(reply.size()), &record), DALVO_OK);
    EXPECT_EQ(+record.SlotCount, 0);
}

TEST(DalvoSearchParsing, RefusesShortOrInconsistentAnswersAndKeepsTheRecord)
{
    AnswerBuilder b;
    std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record;
    // A pattern that no answer here contains makes even a partial write visible in the comparison
    // below.
    std::memset(&record, 0xAB, sizeof record);
    MODULE_LIST before = record;

    // 2 + 110 is one byte short of the fixed part. 2 + 112 covers the fixed part and half of the
    // first slot, while two slots are announced.
    for (int length : {-5, 0, 1, 2, 2 + 110, 2 + 112}) {
        EXPECT_EQ(Parse(reply, record, length), DALVO_ERR_BAD_RECORD) << length;
    }
    // More slots announced than the answer carries.
    reply[2 + 109] = 3;
    // Three slots would need 119 bytes and the reply has 117.
    EXPECT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_ERR_BAD_RECORD);
    // More slots than the record holds, even with the bytes present.
    b.slots.assign(33, 0x1111);
    reply = b.Reply();
    // All 179 bytes for 33 slots are there, so only the record's limit of 32 can refuse this one.
    EXPECT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_ERR_BAD_RECORD);
    // One comparison covers all the refusals above, since each of them was given the same record.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);

    EXPECT_EQ(Dalvo_SearchParsing(nullptr, 200, &record), DALVO_ERR_BAD_RECORD);
    EXPECT_EQ(Dalvo_SearchParsing(reply.data(), static_cast<int>(reply.size()), nullptr), DALVO_ERR_BAD_RECORD);
}

TEST(DalvoSearchParsing, ThirtyTwoSlotsFit)
{
    AnswerBuilder b;
    b.slots.assign(32, 0);
    for (size_t i = 0; i < 32; ++i)
        b.slots[i] = static_cast<uint16_t>(0x9000 + i);
    const std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record{};
    ASSERT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_OK);
    EXPECT_EQ(+record.SlotCount, 32);
    EXPECT_EQ(+record.Slots[31].ModHwId, 0x901F);
}

TEST(DalvoSearchParsing, TextsAreCutToTheirFields)
{
    AnswerBuilder b;
    // All three texts fill their fields with no terminator. The parser gives up the last character
    // for one, so 60 becomes 59 and 16 becomes 15.
    b.name = std::string(60, 'N');
    b.ip = std::string(16, '1');
    b.ip2 = std::string(16, '2');
    const std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record{};
    ASSERT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_OK);
    EXPECT_EQ(std::string(record.ServerName), std::string(59, 'N'));
    EXPECT_EQ(std::string(record.IP), std::string(15, '1'));
    EXPECT_EQ(std::string(record.IP2), std::string(15, '2'));
}

TEST(DalvoSearchParsing, FlagsAreSeparateBits)
{
    AnswerBuilder b;
    // This is the opposite of the default flags: bit 1 alone among the three known bits, with the
    // upper four set to show that they do not leak into a field.
    b.flags = 0x02 | 0xF0;
    const std::vector<uint8_t> reply = b.Reply();
    MODULE_LIST record{};
    ASSERT_EQ(Parse(reply, record, static_cast<int>(reply.size())), DALVO_OK);
    EXPECT_EQ(+record.LockMode, 0);
    EXPECT_EQ(+record.NewHW, 1);
    EXPECT_EQ(+record.ExpMode, 0);
}

} // namespace
