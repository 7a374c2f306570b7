/*
 * Tests the device search from the choice of a network interface to the results merged into known
 * devices. RunSearch asks the fake responders named in the profile, turns their answers into
 * titled results and copies new data into devices with the same MAC, while progress values go out
 * over the progress bus. The conversion and the progress ticker are also tested alone, without any
 * network. The manager is a singleton and settings live in the test's own folders, so the fixture
 * releases the manager and frees the models after each test.
 */
#include "DeviceMgr.h"
#include "InterfaceChoice.h"
#include "InterfaceSetting.h"
#include "ModalProgressHost.h"
#include "WorkWaits.h"

#include "DeployPageLink.h"
#include "DeviceContactSupport.h"
#include "FakeClock.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "ProgressBus.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint16_t kEthernetId = 0x7601;

fakedev::Mac MacOf(uint8_t last)
{
    return {0x02, 0x00, 0x00, 0x18, 0x00, last};
}

// The ports 8080 and 5020 and the old title differ from what a fresh search result gets, so a test
// can see which fields a merge replaces and which the device keeps.
SearchResultEntry Known(const char* ip, uint8_t lastMacByte, uint32_t treeLink)
{
    SearchResultEntry entry;
    std::strncpy(entry.record.ServerName, "Old name", sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    const fakedev::Mac mac = MacOf(lastMacByte);
    std::memcpy(entry.record.MAC, mac.data(), 6);
    entry.record.ModHwId = kEthernetId;
    entry.title = QStringLiteral("old title");
    entry.treeLink = treeLink;
    entry.webPort = 8080;
    entry.modbusPort = 5020;
    return entry;
}

fakedev::SearchAnswer Answer(const char* name, const char* ip, uint8_t lastMacByte)
{
    fakedev::SearchAnswer answer;
    answer.serverName = name;
    answer.modHwId = kEthernetId;
    answer.ip = ip;
    answer.mac = MacOf(lastMacByte);
    answer.fwVersion = 0x0305;
    return answer;
}

// Stands in for the progress window: starts the work and keeps every report it receives.
class CRecordingProgressHost final : public IModalProgressHost {
public:
    CRecordingProgressHost() { SetModalProgressHost(this); }
    ~CRecordingProgressHost() override
    {
        SetModalProgressHost(nullptr);
        // The callback captures this, so it has to be unregistered before the object goes away.
        CProgressBus::Instance().Unregister(&m_receiver);
    }
    void RunModal(int mode, const std::function<void()>& start) override
    {
        modes.push_back(mode);
        // Registered before the work starts; otherwise the first reports could be missed.
        CProgressBus::Instance().Register(&m_receiver, [this](uint16_t value) { values.push_back(value); });
        start();
    }
    std::vector<int> modes;
    std::vector<uint16_t> values;

private:
    QObject m_receiver;
};

class CCountingDeployHost final : public IDeployPageHost, public IMassDeployPage {
public:
    CCountingDeployHost() { SetDeployPageHost(this); }
    ~CCountingDeployHost() override { SetDeployPageHost(nullptr); }
    IMassDeployPage* GetMassDeployPage() override { return this; }
    void RefreshOperationPage() override { ++refreshes; }
    void SetCancelRequested(bool) override {}
    int refreshes = 0;
};

class DeviceSearchTest : public ::testing::Test {
protected:
    DeviceSearchTest()
    {
        // The profile has to exist before loading, because the result titles take their model
        // name, N7600 Ethernet, from it.
        folders.WriteFile(QStringLiteral("program/Model/N7600-E16.ini"),
                          "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\n");
        LoadModelProfiles();
    }
    ~DeviceSearchTest() override
    {
        CDeviceMgr::ReleaseInstance();
        FreeModelProfiles();
    }
    // Starts the responders and points the search at them; false when one cannot bind.
    bool Target(std::vector<fakedev::CFakeSearchResponder*> responders)
    {
        // Builds a list of targets separated by spaces. If a responder cannot start, the setting
        // is not written.
        std::string targets;
        for (fakedev::CFakeSearchResponder* responder : responders) {
            if (!responder->Start())
                return false;
            targets += responder->Target() + " ";
        }
        return WriteSettingValue(GetProfileIniPath(), QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"),
                                 QString::fromStdString(targets));
    }
    QByteArray ProfileBytes() const { return CTestFolders::ReadFile(GetProfileIniPath()); }

    CTestFolders folders;
    CRecordingPrompter prompter;
    CListedInterfaceTable table;
    CStubNeighbours neighbours;
};

// A stored name matches when the description starts with it, letter case included. Two matches are
// settled by First or Last; no match falls back to the first interface. Only a match writes the
// setting back.
TEST_F(DeviceSearchTest, StoredNameChoosesTheInterface)
{
    table.Add(3, "Intel Ethernet 1", Ipv4(127, 0, 18, 101));
    table.Add(200, "Intel Ethernet 2", Ipv4(127, 0, 18, 102)); // indexes above 127 are common here
    table.Add(5, "Wireless", Ipv4(127, 0, 18, 103));
    const struct {
        const char* name;
        const char* stored; // nullptr: no setting at all
        InterfaceMatch match;
        uint32_t index;
        const char* address;
        bool rewritten;
    } rows[] = {
        {"prefix of two, search takes the last", "Intel Ethernet", InterfaceMatch::Last, 200, "127.0.18.102", true},
        {"prefix of two, table step takes the first", "Intel Ethernet", InterfaceMatch::First, 3, "127.0.18.101", true},
        {"whole description", "Wireless", InterfaceMatch::Last, 5, "127.0.18.103", true},
        {"no match gives the first", "USB Modem", InterfaceMatch::Last, 3, "127.0.18.101", false},
        {"letter case counts", "wireless", InterfaceMatch::Last, 3, "127.0.18.101", false},
        {"empty name gives the first", "", InterfaceMatch::Last, 3, "127.0.18.101", false},
        {"no setting gives the first", nullptr, InterfaceMatch::First, 3, "127.0.18.101", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without a profile, so the row with a null name really has no setting and
        // no row sees the write-back of the one before.
        QFile::remove(GetProfileIniPath());
        if (row.stored) // quoted, so a write-back shows as the quotes going
            folders.WriteFile(QStringLiteral("data/Orvak/Plexaro/Profile.ini"),
                              QByteArray("[General]\r\nNetworkInterface=\"") + row.stored + "\"\r\n");
        // Makes sure the file written above is the one the program reads; otherwise the
        // comparisons of its bytes would prove nothing.
        ASSERT_EQ(GetProfileIniPath(), folders.Path(QStringLiteral("data/Orvak/Plexaro/Profile.ini")));
        const QByteArray before = ProfileBytes();

        const InterfaceSelection selection = SelectWorkstationInterface(StoredInterfaceNameNarrow(), row.match);
        Dalvex_Exit();
        EXPECT_EQ(selection.status, 0);
        // The selection is read after Dalvex_Exit, so it has to outlast that call.
        ASSERT_TRUE(dalvo::Selection().has_value());
        EXPECT_EQ(dalvo::Selection()->index, row.index);
        EXPECT_EQ(selection.chosenAddress, QByteArray(row.address));
        if (row.rewritten) {
            EXPECT_EQ(ProfileBytes(), QByteArray("[General]\r\nNetworkInterface=") + row.stored + "\r\n");
        } else {
            EXPECT_EQ(ProfileBytes(), before);
        }
    }
}

// The only interface is a loopback one. It is not used even though the stored name matches it
// exactly.
TEST_F(DeviceSearchTest, NoInterfaceReadsNothingAndClearsTheChoice)
{
    table.Add(1, "lo", Ipv4(127, 0, 0, 1), kIfTypeLoopback);
    DalvoIfInfo stale{};
    stale.index = 1;
    std::strcpy(stale.ip, "127.0.0.1");
    // Makes a selection beforehand, so the last check proves that it was cleared and not merely
    // never set.
    ASSERT_EQ(Dalvo_SelectIFEx(1, &stale, 1), 0);
    ASSERT_TRUE(SetNetworkInterfaceName(QStringLiteral("lo")));
    const InterfaceSelection selection = SelectWorkstationInterface(StoredInterfaceNameNarrow(), InterfaceMatch::Last);
    Dalvex_Exit();
    EXPECT_EQ(selection.status, kNoInterfaceStatus);
    EXPECT_TRUE(selection.records.empty());
    EXPECT_EQ(selection.chosen, -1);
    EXPECT_FALSE(dalvo::Selection().has_value());
}

// Three known devices meet four records: a direct device, one behind a gateway, and a later direct
// one with the same MAC as the first. The checks follow what each record becomes and which device
// it changes.
TEST_F(DeviceSearchTest, ConversionTitlesAndMergesByMac)
{
    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    CDevice* direct = manager->AddFromSearchEntry(Known("127.0.18.1", 0x01, 77));
    CDevice* throughGateway = manager->AddFromSearchEntry(Known("127.0.18.2", 0x02, 88));
    throughGateway->SetFromGateway(1);
    CDevice* second = manager->AddFromSearchEntry(Known("127.0.18.9", 0x01, 99)); // same MAC, later

    // Zeroed, so UseSecond and the second address are unset in the records that do not fill them.
    MODULE_LIST records[4] = {};
    auto fill = [](MODULE_LIST& r, const char* name, const char* ip, uint8_t last, uint16_t id) {
        std::strcpy(r.ServerName, name);
        std::strcpy(r.IP, ip);
        const fakedev::Mac mac = MacOf(last);
        std::memcpy(r.MAC, mac.data(), 6);
        r.ModHwId = id;
    };
    fill(records[0], "Fresh", "127.0.18.50", 0x01, kEthernetId);
    fill(records[1], "Gw", "127.0.18.51", 0x02, kEthernetId);
    fill(records[2], "Second", "127.0.18.52", 0x03, kEthernetId);
    std::strcpy(records[2].IP2, "127.0.19.52");
    records[2].MAC2[0] = 0xAA;
    records[2].UseSecond = 1;
    fill(records[3], "Unknown", "127.0.18.53", 0x04, 0x4242);

    manager->ConvertSearchRecords(4, records);
    const auto& results = manager->GetSearchResults();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0]->title, QStringLiteral("N7600 Ethernet 127.0.18.50 (02-00-00-18-00-01)"));
    // Data flows both ways in a merge: the result takes the tree link 77 from the device, and the
    // device takes address, name and title from the result. The ports are not exchanged: the
    // result has 80 and 502, the device keeps 8080 and 5020.
    EXPECT_EQ(results[0]->treeLink, 77u);
    EXPECT_EQ(results[0]->webPort, 80);
    EXPECT_EQ(results[0]->modbusPort, 502);
    EXPECT_STREQ(direct->GetRecord().IP, "127.0.18.50");
    EXPECT_STREQ(direct->GetRecord().ServerName, "Fresh");
    EXPECT_EQ(direct->GetEntry().title, results[0]->title);
    EXPECT_EQ(direct->GetEntry().treeLink, 77u);
    EXPECT_EQ(direct->GetEntry().webPort, 8080);
    EXPECT_EQ(direct->GetEntry().modbusPort, 5020);
    EXPECT_STREQ(second->GetRecord().IP, "127.0.18.9"); // only the first match takes it

    EXPECT_EQ(results[1]->treeLink, 0u); // known only through a gateway: a result of its own
    EXPECT_STREQ(throughGateway->GetRecord().IP, "127.0.18.2");
    EXPECT_EQ(throughGateway->GetEntry().title, QStringLiteral("old title"));

    // With UseSecond set the title shows IP2, but still the first MAC ending in 03, not the MAC2
    // that starts with AA.
    EXPECT_EQ(results[2]->title, QStringLiteral("N7600 Ethernet 127.0.19.52 (02-00-00-18-00-03)"));
    // No profile has the id 0x4242, so the model name is empty and the title begins with the space
    // that would follow it.
    EXPECT_EQ(results[3]->title, QStringLiteral(" 127.0.18.53 (02-00-00-18-00-04)"));

    // One record by hand (the add-by-address path) leaves the busy flag alone.
    manager->SetSearchBusy(true);
    // A single record is added to the existing results, which makes five; the earlier four are not
    // cleared.
    EXPECT_EQ(manager->AutoSearch(0, &records[2]), 0);
    EXPECT_TRUE(manager->IsSearchBusy());
    EXPECT_EQ(manager->GetSearchResults().size(), 5u);
    manager->SetSearchBusy(false);
    SearchResultEntry stranger = Known("127.0.18.60", 0x60, 0);
    // No device has a MAC ending in 60, so there is nothing to merge into and the call returns 1.
    EXPECT_EQ(manager->MergeIntoDevice(stranger), 1);
}

// Each responder listens on one address but reports another, so the results must come from the
// content of the answer. The known device moves from .11 to .211 because its MAC ends in 11 in
// both places.
TEST_F(DeviceSearchTest, SearchFindsFoldsAndReportsUnderTheWindow)
{
    table.Add(4, "Test Ethernet", Ipv4(127, 0, 18, 110));
    fakedev::CFakeSearchResponder known("127.0.18.111"), gateway("127.0.18.112"), second("127.0.18.113");
    known.SetAnswer(Answer("Moved", "127.0.18.211", 0x11));
    gateway.SetAnswer(Answer("Behind", "127.0.18.212", 0x12));
    fakedev::SearchAnswer useSecond = Answer("Cell", "127.0.18.213", 0x13);
    useSecond.ip2 = "127.0.19.213";
    useSecond.useSecond = 1;
    second.SetAnswer(useSecond);
    if (!Target({&known, &gateway, &second}))
        GTEST_SKIP() << "cannot bind the search responders";

    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    CDevice* direct = manager->AddFromSearchEntry(Known("127.0.18.11", 0x11, 41));
    CDevice* viaGateway = manager->AddFromSearchEntry(Known("127.0.18.12", 0x12, 42));
    viaGateway->SetFromGateway(1);
    // The search has to drop this entry: three results are expected below, not four.
    manager->GetSearchResults().push_back(std::make_unique<SearchResultEntry>()); // an earlier search

    CRecordingProgressHost host;
    CCountingDeployHost deploy;
    bool eventsRan = false;
    // This timer can fire only if RunSearch itself lets the event loop run.
    QTimer::singleShot(0, [&] { eventsRan = true; });

    EXPECT_EQ(manager->RunSearch(), 0);
    EXPECT_TRUE(eventsRan); // the busy wait runs the event loop
    EXPECT_FALSE(manager->IsSearchBusy());
    EXPECT_EQ(host.modes, std::vector<int>({CDeviceMgr::kSearchProgressMode}));
    EXPECT_EQ(deploy.refreshes, 1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(host.values.empty());
    EXPECT_EQ(host.values.back(), 100);
    // The search reports plain percentages, so the high byte of each value must be zero.
    for (uint16_t value : host.values)
        EXPECT_EQ(value >> 8, 0);

    const auto& results = manager->GetSearchResults();
    ASSERT_EQ(results.size(), 3u);
    // Looks results up by the last MAC byte, because the order in which the answers arrive is not
    // fixed.
    auto find = [&](uint8_t last) -> const SearchResultEntry* {
        for (const auto& entry : results)
            if (entry->record.MAC[5] == last)
                return entry.get();
        return nullptr;
    };
    ASSERT_TRUE(find(0x11) && find(0x12) && find(0x13));
    EXPECT_EQ(find(0x11)->treeLink, 41u);
    EXPECT_STREQ(direct->GetRecord().IP, "127.0.18.211");
    EXPECT_STREQ(direct->GetRecord().ServerName, "Moved");
    EXPECT_EQ(direct->GetRecord().FWVersion, 0x0305);
    EXPECT_EQ(direct->GetEntry().title, QStringLiteral("N7600 Ethernet 127.0.18.211 (02-00-00-18-00-11)"));
    // The gateway device has the same MAC as this answer, yet the result gets no tree link and the
    // device keeps its old address.
    EXPECT_EQ(find(0x12)->treeLink, 0u);
    EXPECT_STREQ(viaGateway->GetRecord().IP, "127.0.18.12");
    EXPECT_EQ(find(0x13)->title, QStringLiteral("N7600 Ethernet 127.0.19.213 (02-00-00-18-00-13)"));
    // Each responder was asked (the request goes again at half the time-out).
    EXPECT_GE(known.Requests().size(), 1u);
    EXPECT_EQ(prompter.Count(), 0u);
}

// An interface exists but no targets are set. Finding nothing is then no error: the status is 0
// and the progress still ends at 100.
TEST_F(DeviceSearchTest, NothingFoundEndsEmptyAtHundredWithResultZero)
{
    table.Add(4, "Test Ethernet", Ipv4(127, 0, 18, 120));
    CRecordingProgressHost host;
    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    EXPECT_EQ(manager->RunSearch(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(manager->GetSearchResults().empty());
    ASSERT_FALSE(host.values.empty());
    EXPECT_EQ(host.values.back(), 100);
    EXPECT_EQ(manager->GetCount(), 0);
}

// The interface table is empty, but one answer from a configured target is enough for status 0.
TEST_F(DeviceSearchTest, WithoutInterfaceTheTargetsAnswersAreTheResult)
{
    fakedev::CFakeSearchResponder responder("127.0.18.131");
    responder.SetAnswer(Answer("Only", "127.0.18.231", 0x31));
    if (!Target({&responder}))
        GTEST_SKIP() << "cannot bind the search responder";
    CRecordingProgressHost host;
    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    EXPECT_EQ(manager->RunSearch(), 0);
    ASSERT_EQ(manager->GetSearchResults().size(), 1u);
    EXPECT_EQ(manager->GetSearchResults()[0]->record.MAC[5], 0x31);
}

// Differs from the test before only in the silent responder: no interface and no answer together
// give the status for a missing interface.
TEST_F(DeviceSearchTest, WithoutInterfaceAndWithoutAnswerTheSearchSays5000)
{
    fakedev::CFakeSearchResponder silent("127.0.18.132");
    silent.SetAnswers({}); // asked, answers nothing
    if (!Target({&silent}))
        GTEST_SKIP() << "cannot bind the search responder";
    CRecordingProgressHost host;
    CDeviceMgr* manager = CDeviceMgr::GetInstance();
    EXPECT_EQ(manager->RunSearch(), kNoInterfaceStatus);
    EXPECT_TRUE(manager->GetSearchResults().empty());
}

// Runs on a fake clock whose ticks the test compares exactly, so the number of sleeps can be
// worked out from the time that passed.
TEST(SearchTicker, StepsAreEvenAndEndWithHundred)
{
    CFakeClock clock;
    const uint32_t startTick = clock.TickMs();
    std::vector<uint16_t> values;
    auto record = [&](uint16_t value) { values.push_back(value); };

    StepProgress(CDeviceMgr::kSearchTickerSteps, CDeviceMgr::kSearchTickerSleepMs, [] { return false; }, record);
    // The starting 0 and one value for each of the 40 steps. Step i reports i * 100 / 40 rounded
    // down: step 1 is 2.5 and gives 2, step 3 is 7.5 and gives 7, step 39 is 97.5 and gives 97.
    ASSERT_EQ(values.size(), 41u);
    EXPECT_EQ(values[0], 0);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 5);
    EXPECT_EQ(values[3], 7);
    EXPECT_EQ(values[39], 97);
    EXPECT_EQ(values[40], 100);
    EXPECT_EQ(clock.TickMs() - startTick, 40u * 110u);

    // The work ends at once: one step, then 100 right away.
    values.clear();
    StepProgress(40, 110, [] { return true; }, record);
    EXPECT_EQ(values, std::vector<uint16_t>({0, 100}));

    // The work ends during the fourth step: no more sleeps after it.
    values.clear();
    const uint32_t before = clock.TickMs();
    int polls = 0;
    // The question whether the work is done comes after each sleep. Three answers of no give 2, 5
    // and 7; the fourth is yes, so 100 takes the place of the 10 that step 4 would report, after
    // four sleeps or 440 ms.
    StepProgress(40, 110, [&] { return ++polls >= 4; }, record);
    EXPECT_EQ(values, std::vector<uint16_t>({0, 2, 5, 7, 100}));
    EXPECT_EQ(clock.TickMs() - before, 4u * 110u);
}

} // namespace
