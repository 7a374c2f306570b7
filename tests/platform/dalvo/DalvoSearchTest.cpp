// The UDP search against fake devices on loopback: every target is named in SearchTargets, no
// interface is selected, so nothing leaves the loopback interface.
#include "Dalvo.h"
#include "DalvoInternal.h"
#include "FakeSearchResponder.h"
#include "Folders.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using fakedev::CFakeSearchResponder;
using fakedev::SearchAnswer;

namespace {

constexpr uint32_t kTimeoutMs = 500;

// The first five MAC bytes are fixed, so lastMacByte alone decides whether two answers count as
// one device. Fields not set here keep the defaults of SearchAnswer until a test changes them.
SearchAnswer Answer(const std::string& name, const std::string& ip, uint8_t lastMacByte)
{
    SearchAnswer answer;
    answer.serverName = name;
    answer.modHwId = 0x7601;
    answer.ip = ip;
    answer.mac = {0x00, 0x60, 0xE9, 0x10, 0x20, lastMacByte};
    return answer;
}

// A test adds its responders, then calls UseTargets, then Search. The search finds the fake
// devices only through the setting that UseTargets writes.
class DalvoSearch : public ::testing::Test {
protected:
    void SetUp() override
    {
        Dalvo_SelectIFEx(0, nullptr, 0);
        Dalvex_Init();
    }
    void TearDown() override { Dalvex_Exit(); }

    // The vector holds pointers, so the returned reference stays valid when more responders are
    // added. Tests set a fault through it after the start, which is early enough because no
    // request goes out before Search.
    CFakeSearchResponder& Responder(const std::string& address, const SearchAnswer& answer)
    {
        m_responders.push_back(std::make_unique<CFakeSearchResponder>(address));
        CFakeSearchResponder& responder = *m_responders.back();
        responder.SetAnswer(answer);
        if (!responder.Start())
            ADD_FAILURE() << "cannot bind UDP on " << address;
        return responder;
    }
    // Call this after the last responder has been added, because only those present are listed.
    // The text ends in a separator, which must not count as another target.
    void UseTargets()
    {
        std::string targets;
        for (const auto& responder : m_responders)
            targets += responder->Target() + ", ";
        ASSERT_TRUE(MakeFolderPath(GetProgramDataFolder()));
        ASSERT_TRUE(IniWriteString(QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"),
                                   QString::fromStdString(targets), GetProfileIniPath()));
    }
    std::vector<MODULE_LIST> Search(int* status = nullptr)
    {
        // The call is given no buffer length, so the buffer must have room for the largest number
        // of answers.
        std::vector<MODULE_LIST> records(DALVO_MAX_ANSWERS);
        uint16_t count = 0xFFFF;
        const int rc = Dalvo_AutoSearch(0x4400, 2, kTimeoutMs, &count, records.data());
        if (status)
            *status = rc;
        EXPECT_EQ(rc, DALVO_OK);
        // The count starts at 0xFFFF, above the limit, so a call that never writes it ends in an
        // empty list instead of a resize to 65535 records.
        records.resize(count <= DALVO_MAX_ANSWERS ? count : 0);
        return records;
    }

    CTestFolders m_folders;
    std::vector<std::unique_ptr<CFakeSearchResponder>> m_responders;
};

TEST_F(DalvoSearch, OneSearchFindsBothTargetsAndParsesTheirRecords)
{
    SearchAnswer first = Answer("Plant A", "127.0.0.2", 0x01);
    first.slotIds = {0x3101, 0x3102};
    first.lockMode = true;
    first.expansionMode = true;
    first.ip2 = "10.1.1.2";
    first.useSecond = 1;
    CFakeSearchResponder& a = Responder("127.0.0.2", first);
    Responder("127.0.0.3", Answer("Plant B", "127.0.0.3", 0x02));
    UseTargets();

    std::vector<MODULE_LIST> found = Search();
    ASSERT_EQ(found.size(), 2u);
    // Answers may arrive in either order, so the record is picked by its server name and the other
    // one must then be "Plant B".
    const MODULE_LIST* plantA = std::strcmp(found[0].ServerName, "Plant A") == 0 ? &found[0] : &found[1];
    EXPECT_STREQ(plantA->IP, "127.0.0.2");
    EXPECT_STREQ(plantA->IP2, "10.1.1.2");
    EXPECT_EQ(int(plantA->UseSecond), 1);
    EXPECT_EQ(int(plantA->ModHwId), 0x7601);
    EXPECT_EQ(plantA->MAC[5], 0x01);
    EXPECT_EQ(int(plantA->SlotCount), 2);
    EXPECT_EQ(int(plantA->Slots[1].ModHwId), 0x3102);
    EXPECT_EQ(int(plantA->LockMode), 1);
    EXPECT_EQ(int(plantA->ExpMode), 1);
    EXPECT_EQ(int(plantA->NewHW), 0);
    EXPECT_STREQ(plantA == &found[0] ? found[1].ServerName : found[0].ServerName, "Plant B");

    std::vector<fakedev::Frame> requests = a.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].command, 30605);
    // Both arguments of the search travel low byte first: 0x4400 becomes 00 44 and 2 becomes 02
    // 00.
    EXPECT_EQ(requests[0].payload, (fakedev::Bytes{0x00, 0x44, 0x02, 0x00}));
}

// The device stays silent on the first request. It can be found only through the repeat, due after
// 250 of the 500 ms, and the two recorded requests show that exactly one repeat was sent.
TEST_F(DalvoSearch, RequestGoesAgainAtHalfTheTimeOut)
{
    CFakeSearchResponder& late = Responder("127.0.0.2", Answer("Late", "127.0.0.2", 0x05));
    late.SetFault(CFakeSearchResponder::Fault::IgnoreFirst);
    UseTargets();
    EXPECT_EQ(Search().size(), 1u);
    EXPECT_EQ(late.Requests().size(), 2u);
}

// One device answers twice and a second one, with another address and name, reports the same MAC.
// Only the MAC decides, so all of these answers make one record.
TEST_F(DalvoSearch, AMacCountsOnce)
{
    CFakeSearchResponder& twice = Responder("127.0.0.2", Answer("One", "127.0.0.2", 0x07));
    twice.SetFault(CFakeSearchResponder::Fault::Twice);
    Responder("127.0.0.3", Answer("Same MAC elsewhere", "127.0.0.3", 0x07));
    UseTargets();
    EXPECT_EQ(Search().size(), 1u);
}

struct DroppedCase {
    const char* name;
    CFakeSearchResponder::Fault fault;
};

// DalvoSearch already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class DalvoSearchDrops : public DalvoSearch, public ::testing::WithParamInterface<DroppedCase> {};

TEST_P(DalvoSearchDrops, MalformedAnswerIsDroppedAndASoundOneKept)
{
    CFakeSearchResponder& bad = Responder("127.0.0.2", Answer("Bad", "127.0.0.2", 0x0B));
    bad.SetFault(GetParam().fault);
    // The sound device shows that a bad answer is skipped without ending the search. Without it,
    // an empty result could also mean that nothing was received.
    Responder("127.0.0.3", Answer("Good", "127.0.0.3", 0x0C));
    UseTargets();
    std::vector<MODULE_LIST> found = Search();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_STREQ(found[0].ServerName, "Good");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DalvoSearchDrops,
    ::testing::Values(DroppedCase{"BadCrc", CFakeSearchResponder::Fault::WrongCrc},
                      DroppedCase{"OtherSequence", CFakeSearchResponder::Fault::WrongSequence},
                      DroppedCase{"OtherCommand", CFakeSearchResponder::Fault::WrongCommand},
                      DroppedCase{"FailureStatus", CFakeSearchResponder::Fault::BadStatus},
                      DroppedCase{"ShortRecord", CFakeSearchResponder::Fault::ShortRecord},
                      DroppedCase{"TooManySlots", CFakeSearchResponder::Fault::TooManySlots}),
    [](const ::testing::TestParamInfo<DroppedCase>& info) { return std::string(info.param.name); });

TEST_F(DalvoSearch, KeepsAtMost256Answers)
{
    std::vector<SearchAnswer> many;
    for (int i = 0; i < 300; ++i) {
        SearchAnswer answer = Answer("Crowd", "127.0.0.2", static_cast<uint8_t>(i));
        // The last byte wraps after 255, so the high part of i goes into the byte before it.
        // Otherwise answers 256 to 299 would repeat the MACs of 0 to 43, and dropping duplicates
        // alone would leave 256 records without the limit being reached.
        answer.mac[4] = static_cast<uint8_t>(i >> 8);
        many.push_back(answer);
    }
    m_responders.push_back(std::make_unique<CFakeSearchResponder>("127.0.0.2"));
    m_responders.back()->SetAnswers(many);
    ASSERT_TRUE(m_responders.back()->Start());
    UseTargets();
    // Search turns a count above the limit into an empty list, so a missing limit would show here
    // as 0 and not as 300.
    EXPECT_EQ(Search().size(), 256u);
}

TEST_F(DalvoSearch, WithoutTargetsOrInterfaceFindsNothing)
{
    // Finding nothing is no failure: Search also expects DALVO_OK here.
    EXPECT_TRUE(Search().empty());
}

TEST(DalvoSearchArguments, NullCountOrRecordsIsRefused)
{
    MODULE_LIST record;
    uint16_t count = 0;
    EXPECT_EQ(Dalvo_AutoSearch(0x4400, 2, 10, nullptr, &record), DALVO_ERR_ARGUMENT);
    EXPECT_EQ(Dalvo_AutoSearch(0x4400, 2, 10, &count, nullptr), DALVO_ERR_ARGUMENT);
}

struct TargetCase {
    const char* name;
    const char* text;
    std::vector<std::pair<uint32_t, uint16_t>> expected;
};

class SearchTargetsSetting : public ::testing::TestWithParam<TargetCase> {};

TEST_P(SearchTargetsSetting, Parses)
{
    std::vector<dalvo::SearchTarget> targets = dalvo::ParseSearchTargets(GetParam().text);
    std::vector<std::pair<uint32_t, uint16_t>> got;
    for (const dalvo::SearchTarget& target : targets)
        got.emplace_back(target.address, target.port);
    EXPECT_EQ(got, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchTargetsSetting,
    ::testing::Values(
        TargetCase{"Empty", "", {}},
        TargetCase{"TwoWithCommas", "127.0.0.2,127.0.0.3", {{0x7F000002, 10124}, {0x7F000003, 10124}}},
        TargetCase{"PortAndBlanks", " 127.0.0.2:4000 ; 127.0.0.3 ", {{0x7F000002, 4000}, {0x7F000003, 10124}}},
        TargetCase{"BadEntriesSkipped", "host.example, 1.2.3, 127.0.0.9:0, 127.0.0.9:70000, 127.0.0.4:x, 0.0.0.0",
                   {}},
        TargetCase{"OctetOutOfRange", "127.0.0.256 127.0.0.5", {{0x7F000005, 10124}}}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// The result is the address with all host bits set: 0xC0A80114 with mask 0xFFFFFF00 gives
// 0xC0A801FF. Loopback, an all-zero address and masks that leave one host bit or none give no
// value.
TEST(SearchBroadcast, OnlyForARealNetwork)
{
    EXPECT_EQ(dalvo::BroadcastAddress(0xC0A80114, 0xFFFFFF00), std::optional<uint32_t>(0xC0A801FF));
    EXPECT_EQ(dalvo::BroadcastAddress(0x0A000001, 0xFF000000), std::optional<uint32_t>(0x0AFFFFFF));
    EXPECT_FALSE(dalvo::BroadcastAddress(0x7F000001, 0xFF000000));
    EXPECT_FALSE(dalvo::BroadcastAddress(0xC0A80114, 0xFFFFFFFF));
    EXPECT_FALSE(dalvo::BroadcastAddress(0xC0A80114, 0xFFFFFFFE));
    EXPECT_FALSE(dalvo::BroadcastAddress(0, 0));
}

} // namespace
