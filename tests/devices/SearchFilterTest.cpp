// The search tab's filter over search records: every kind in one table, at its edges.

#include "SearchFilter.h"

#include "IPv4Text.h"
#include "ModelProfiles.h"
#include "TestFolders.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Runs one filter against one record per table row and compares the verdict with the expected one.
// Small builders turn literals into a MODULE_LIST and into a SearchFilter of one kind. The series
// and model rows rest on the profiles the fixture writes and loads before the table runs; the
// address and MAC rows need only the record. The last test covers the text side without a fixture:
// MAC edits to bytes, and the prefix label.
struct Record {
    const char* ip;
    uint8_t mac[6];
    uint16_t productId;
};

MODULE_LIST Make(const Record& r)
{
    MODULE_LIST record{};
    // The copy stops one byte short of the array and the record starts zeroed, so IP stays
    // terminated however long the text is.
    std::strncpy(record.IP, r.ip, sizeof record.IP - 1);
    std::memcpy(record.MAC, r.mac, 6);
    record.ModHwId = r.productId;
    return record;
}

// An empty last becomes 0, which the filter takes as a single address: only an exact match with
// first is then kept.
SearchFilter Range(const char* first, const char* last)
{
    SearchFilter filter;
    filter.kind = SearchFilter::Kind::IpAddress;
    filter.first = IPv4FromText(QString::fromLatin1(first));
    filter.last = *last ? IPv4FromText(QString::fromLatin1(last)) : 0;
    return filter;
}

SearchFilter Mask(const char* first, const char* mask)
{
    SearchFilter filter = Range(first, "");
    filter.ipMode = SearchFilter::IpMode::Mask;
    filter.last = IPv4FromText(QStringLiteral("10.0.5.3")); // ignored under a mask
    filter.mask = IPv4FromText(QString::fromLatin1(mask));
    return filter;
}

// Sets no kind, so the series rows rely on the kind a fresh SearchFilter starts with. Null selects
// all series.
SearchFilter Series(const char* series)
{
    SearchFilter filter;
    filter.allSeries = series == nullptr;
    filter.series = QString::fromLatin1(series ? series : "");
    return filter;
}

SearchFilter Model(const char* model)
{
    SearchFilter filter;
    filter.kind = SearchFilter::Kind::Model;
    filter.allModels = model == nullptr;
    filter.model = QString::fromLatin1(model ? model : "");
    return filter;
}

SearchFilter Mac(std::array<uint8_t, 6> mac)
{
    SearchFilter filter;
    filter.kind = SearchFilter::Kind::MacAddress;
    filter.mac = mac;
    return filter;
}

class SearchFilterTest : public ::testing::Test {
protected:
    SearchFilterTest()
    {
        // A cellular model whose product id is its CHWID; an expansion module of series "N7600"
        // that must not decide; and a second profile with the Ethernet id under another series,
        // which the first match hides from the series filter but not from the model filter.
        m_folders.WriteFile(QStringLiteral("program/Model/A-X16.ini"),
                            "[General]\r\nModel=X module\r\nHWID=0x7601\r\nBrainModel=0\r\nSeriesName=Other\r\n");
        // Has to be met before D-E16.ini: with the two swapped, 0x7601 would resolve to series
        // Z3100 and two series rows would flip.
        m_folders.WriteFile(QStringLiteral("program/Model/B-E16.ini"),
                            "[General]\r\nModel=N7600 Ethernet\r\nHWID=0x7601\r\nBrainModel=1\r\nSeriesName=N7600\r\n");
        // No record has id 0x9999, so the cellular rows can match this profile only through CHWID
        // 0x7602.
        m_folders.WriteFile(QStringLiteral("program/Model/C-C16.ini"),
                            "[General]\r\nModel=N7600 Cellular\r\nHWID=0x9999\r\nCHWID=0x7602\r\nBrainModel=1\r\n"
                            "SeriesName=N7600\r\n");
        m_folders.WriteFile(QStringLiteral("program/Model/D-E16.ini"),
                            "[General]\r\nModel=Rebadged\r\nHWID=0x7601\r\nBrainModel=1\r\nSeriesName=Z3100\r\n");
        LoadModelProfiles();
    }
    ~SearchFilterTest() override { FreeModelProfiles(); }
    CTestFolders m_folders;
};

TEST_F(SearchFilterTest, EveryKindAtItsEdges)
{
    // The first two MACs differ only in the last byte, while the third shares its last three bytes
    // with the first under another prefix. Id 0x4242 is in no profile.
    const Record ethernet{"192.168.1.10", {0x02, 0x00, 0x00, 0x00, 0x1A, 0xFF}, 0x7601};
    const Record cellular{"10.0.5.77", {0x02, 0x00, 0x00, 0x00, 0x1A, 0xFE}, 0x7602};
    const Record stranger{"10.0.6.1", {0x00, 0x60, 0xE9, 0x00, 0x1A, 0xFF}, 0x4242};
    const struct {
        const char* name;
        SearchFilter filter;
        Record record;
        bool kept;
    } rows[] = {
        {"single address kept", Range("192.168.1.10", ""), ethernet, true},
        {"single address, another dropped", Range("192.168.1.11", ""), ethernet, false},
        {"range includes its first", Range("192.168.1.10", "192.168.1.20"), ethernet, true},
        {"range includes its last", Range("192.168.1.1", "192.168.1.10"), ethernet, true},
        {"range below the address", Range("192.168.1.1", "192.168.1.9"), ethernet, false},
        {"first above last drops everything", Range("192.168.1.20", "192.168.1.1"), ethernet, false},
        {"range compares unsigned across 128", Range("10.0.0.0", "200.0.0.0"), ethernet, true},
        {"mask keeps the subnet", Mask("10.0.5.1", "255.255.255.0"), cellular, true},
        {"mask drops the next subnet", Mask("10.0.5.1", "255.255.255.0"), stranger, false},
        {"mask 0.0.0.0 keeps all", Mask("1.2.3.4", "0.0.0.0"), stranger, true},
        {"series all keeps an unknown id", Series(nullptr), stranger, true},
        {"series by HWID", Series("N7600"), ethernet, true},
        {"series by CHWID", Series("N7600"), cellular, true},
        {"series of an unknown id", Series("N7600"), stranger, false},
        {"series decided by the first main unit", Series("Z3100"), ethernet, false},
        {"model all keeps an unknown id", Model(nullptr), stranger, true},
        {"model by HWID", Model("N7600 Ethernet"), ethernet, true},
        {"model of a later profile with the id", Model("Rebadged"), ethernet, true},
        {"model of an expansion module never matches", Model("X module"), ethernet, false},
        {"model by CHWID", Model("N7600 Cellular"), cellular, true},
        {"model of an unknown id", Model("N7600 Cellular"), stranger, false},
        {"mac all six bytes", Mac({0x02, 0x00, 0x00, 0x00, 0x1A, 0xFF}), ethernet, true},
        {"mac last byte differs", Mac({0x02, 0x00, 0x00, 0x00, 0x1A, 0xFE}), ethernet, false},
        {"mac prefix differs", Mac({0x02, 0x00, 0x00, 0x00, 0x1A, 0xFF}), stranger, false},
    };
    // EXPECT rather than ASSERT lets the later rows run after a failure, and the name tells which
    // row it was.
    for (const auto& row : rows)
        EXPECT_EQ(PassesSearchFilter(row.filter, Make(row.record)), row.kept) << row.name;
}

TEST(SearchFilterText, MacBytesFromThePrefixAndTheEdits)
{
    const std::array<uint8_t, 3> prefix{0x00, 0x60, 0xE9};
    EXPECT_EQ(FilterMacBytes(prefix, QStringLiteral("00"), QStringLiteral("1a"), QStringLiteral("FF")),
              (std::array<uint8_t, 6>{0x00, 0x60, 0xE9, 0x00, 0x1A, 0xFF}));
    // An empty edit and one that is not hex both count as 0, and a single digit fills the low
    // half: "7" gives 0x07.
    EXPECT_EQ(FilterMacBytes(prefix, QString(), QStringLiteral("G"), QStringLiteral("7")),
              (std::array<uint8_t, 6>{0x00, 0x60, 0xE9, 0x00, 0x00, 0x07}));
    EXPECT_EQ(MakerPrefixLabel(prefix), QStringLiteral("00 : 60 : E9 : "));
}

} // namespace
