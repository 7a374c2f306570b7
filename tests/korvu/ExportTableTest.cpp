// The shared library resolves every function of the public table (that it exports nothing else
// is checked with nm by CheckExports.cmake), and the header's records have the sizes both
// languages agree on.

#include "Korvu.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

// C linkage keeps these names unmangled, so they link to definitions compiled as C. The first
// returns a size for a record number, the second runs a digest from C.
extern "C" size_t KorvuHeaderSizeSeenByC(int which);
extern "C" int KorvuDigestFromC(const uint8_t* data, uint32_t length, uint8_t* digest);

namespace {

// The exported functions as the version script records them (its global: list).
std::set<std::string> RecordedExports()
{
    std::ifstream in(KORVU_EXPORT_RECORD);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t from = text.find("global:");
    const size_t to = text.find("local:");
    std::set<std::string> names;
    // Without both markers the set stays empty, also when the file cannot be opened. The caller's
    // count check then fails instead of looping over nothing.
    if (from == std::string::npos || to == std::string::npos || to < from)
        return names;
    const std::regex name("[A-Za-z_][A-Za-z0-9_]*");
    // 7 is the length of "global:". The second marker cannot begin inside the first, so the
    // remaining length never goes below zero.
    const std::string list = text.substr(from + 7, to - from - 7);
    // Anything that is not part of an identifier separates names, so a word in a comment between
    // the markers would count as a name too. The iterator refers to both the list and the
    // expression, so both are named locals.
    for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator(); ++it)
        names.insert(it->str());
    return names;
}

} // namespace

TEST(KorvuExports, LoadedLibraryResolvesEveryNameAndRuns)
{
    const std::set<std::string> exports = RecordedExports();
    // The count changes with each export added or removed, and it stops the test when the record
    // was not read.
    ASSERT_EQ(exports.size(), 67u);
    // RTLD_NOW resolves function references at load time, so a missing dependency shows up here
    // and not at a later call.
    void* library = dlopen(KORVU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : exports)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    // An internal helper's name must stay hidden.
    EXPECT_EQ(dlsym(library, "modbus_rtu_crc16_value"), nullptr);
    using Md5Gen = int (*)(const uint8_t*, uint32_t, uint8_t*);
    auto md5 = reinterpret_cast<Md5Gen>(dlsym(library, "Korvu_MD5Gen"));
    ASSERT_NE(md5, nullptr);
    uint8_t digest[16] = {};
    // The MD5 of "abc" starts with 90 and ends with 72; calling through the pointer shows that the
    // library runs as well as loads.
    EXPECT_EQ(md5(reinterpret_cast<const uint8_t*>("abc"), 3, digest), 0);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    dlclose(library);
}

// The numbers passed to the C side select a record, so their order here has to match the order
// there.
TEST(KorvuExports, RecordSizesAgreeBetweenCAndCpp)
{
    EXPECT_EQ(KorvuHeaderSizeSeenByC(0), sizeof(DeviceDateTime));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(1), sizeof(TransferProgress));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(2), sizeof(AccountEntry));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(3), sizeof(KorvuIfInfo));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(4), sizeof(KorvuMd5Context));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(5), sizeof(KorvuSystemLogSetting));
    EXPECT_EQ(KorvuHeaderSizeSeenByC(6), sizeof(KorvuVopcLogQuery));
    // The pointer-holding records are larger than in the 32-bit form.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(sizeof(SettingItem), 16u);
        EXPECT_EQ(sizeof(KorvuSystemLogSetting), 760u);
        EXPECT_EQ(sizeof(KorvuVopcLogQuery), 96u);
    }
    // These offsets leave 16 bytes for ip and 6 for mac, with no gap before description.
    EXPECT_EQ(offsetof(KorvuIfInfo, ip), 4u);
    EXPECT_EQ(offsetof(KorvuIfInfo, mac), 20u);
    EXPECT_EQ(offsetof(KorvuIfInfo, description), 26u);
    // State takes 16 bytes from 8, the block buffer 64 bytes from 24, and the digest follows at
    // 88.
    EXPECT_EQ(offsetof(KorvuMd5Context, state), 8u);
    EXPECT_EQ(offsetof(KorvuMd5Context, buffer), 24u);
    EXPECT_EQ(offsetof(KorvuMd5Context, digest), 88u);
    EXPECT_EQ(offsetof(AccountEntry, password), 67u);
    uint8_t digest[16] = {};
    // A null pointer is accepted with length 0 and gives the digest of empty input.
    EXPECT_EQ(KorvuDigestFromC(nullptr, 0, digest), 0);
    EXPECT_EQ(digest[0], 0xd4); // d41d8cd98f00b204e9800998ecf8427e
}
