// The shared library exports exactly the functions of the public table, and the header's
// records have the sizes both languages agree on.

#include "Korvu.h"

#include <dlfcn.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern "C" size_t KorvuHeaderSizeSeenByC(int which);
extern "C" int KorvuDigestFromC(const uint8_t* data, uint32_t length, uint8_t* digest);

namespace {

const std::set<std::string> kExports = {
    "Korvu_Init", "Korvu_Exit", "Korvu_Connect", "Korvu_ConnectEx", "Korvu_Disconnect",
    "Korvu_Restart", "Korvu_Reset", "Korvu_WarmReset", "Korvu_RegisterToBootLoader",
    "Korvu_IECReset", "Korvu_TimeSync", "Korvu_CheckDeviceStatus", "Korvu_Calibration",
    "Korvu_UpgradeModelInfo", "Korvu_LocateDevice", "Korvu_SendClientTypeToDevice",
    "Korvu_ClearMemory", "Korvu_GetFwUpgradePpercentage", "Korvu_ReadChannelStatus",
    "Korvu_WriteChannelStatus", "Korvu_GetFileAttribute", "Korvu_SetFileAttribute",
    "Korvu_IECGetInfo", "Korvu_IECGetInfoByIXL", "Korvu_GetConfigErrors",
    "Korvu_SystemLogGetEnable", "Korvu_SystemLogSetEnable", "Korvu_GetVOPCLogRetrieveFileIndex",
    "Korvu_GetConfigReleaseDate", "Korvu_CheckDeviceMACExist", "Korvu_VerifyUserNamePwd",
    "Korvu_SetUserNamePwd", "Korvu_AddUserNamePwd", "Korvu_GetUserNamePwd",
    "Korvu_SetNetworkSetting", "Korvu_SetString", "Korvu_SendCmdDirectly",
    "Korvu_SendCmdByGateway", "Korvu_SetByGatewayEnable", "Korvu_SetByGatewayMacAddress",
    "Korvu_GetFileInfo", "Korvu_DownloadFile", "Korvu_UploadFile", "Korvu_DownloadFile_Ex",
    "Korvu_UploadFile_Ex", "Korvu_UploadFile_Ormet_Ex", "Korvu_DownloadFile_Retrieve_Log",
    "Korvu_DeleteFileAndFolder", "Korvu_LoginQ8810", "Korvu_GetAccountCfgQ8810",
    "Korvu_SetAccountCfgQ8810", "Korvu_GetCfgIpAddress", "Korvu_ReadCoils", "Korvu_ReadRegs",
    "Korvu_WriteCoils", "Korvu_WriteRegs", "Korvu_SetUnitID", "Korvu_GetUnitID", "Korvu_ListIF",
    "Korvu_GetIFInfoEx", "Korvu_SelectIFEx", "Korvu_MD5Gen", "Korvu_MD5Gen_4_Ormet_Init",
    "Korvu_MD5Gen_4_Ormet_Set_Len", "Korvu_MD5Gen_4_Ormet_Update", "Korvu_MD5Gen_4_Ormet_Final",
    // Outside the device table: the program hands over its protocol secrets at start.
    "Korvu_SetProtocolSecrets"};

// The defined global symbols of an ELF64 shared object's dynamic symbol table.
std::set<std::string> DefinedDynamicSymbols(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (file.size() < sizeof(Elf64_Ehdr))
        return names;
    auto* header = reinterpret_cast<const Elf64_Ehdr*>(file.data());
    if (header->e_ident[EI_CLASS] != ELFCLASS64
        || header->e_shoff + size_t(header->e_shnum) * sizeof(Elf64_Shdr) > file.size())
        return names;
    auto* sections = reinterpret_cast<const Elf64_Shdr*>(file.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM || sections[i].sh_link >= header->e_shnum)
            continue;
        const Elf64_Shdr& strings = sections[sections[i].sh_link];
        if (sections[i].sh_offset + sections[i].sh_size > file.size()
            || strings.sh_offset + strings.sh_size > file.size())
            return names;
        auto* symbols = reinterpret_cast<const Elf64_Sym*>(file.data() + sections[i].sh_offset);
        size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            const Elf64_Sym& sym = symbols[s];
            int bind = ELF64_ST_BIND(sym.st_info);
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK)
                || sym.st_name >= strings.sh_size)
                continue;
            names.insert(std::string(file.data() + strings.sh_offset + sym.st_name));
        }
    }
    return names;
}

} // namespace

TEST(KorvuExports, LibraryExportsExactlyTheTable)
{
    ASSERT_EQ(kExports.size(), 67u);
    std::set<std::string> exported = DefinedDynamicSymbols(KORVU_LIBRARY_PATH);
    ASSERT_FALSE(exported.empty()) << "cannot read " << KORVU_LIBRARY_PATH;
    std::vector<std::string> extra, missing;
    std::set_difference(exported.begin(), exported.end(), kExports.begin(), kExports.end(),
                        std::back_inserter(extra));
    std::set_difference(kExports.begin(), kExports.end(), exported.begin(), exported.end(),
                        std::back_inserter(missing));
    EXPECT_TRUE(extra.empty()) << "exported beyond the table: " << testing::PrintToString(extra);
    EXPECT_TRUE(missing.empty()) << "missing: " << testing::PrintToString(missing);
}

TEST(KorvuExports, LoadedLibraryResolvesEveryNameAndRuns)
{
    void* library = dlopen(KORVU_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    for (const std::string& name : kExports)
        EXPECT_NE(dlsym(library, name.c_str()), nullptr) << name;
    EXPECT_EQ(dlsym(library, "modbus_rtu_crc16_value"), nullptr);
    using Md5Gen = int (*)(const uint8_t*, uint32_t, uint8_t*);
    auto md5 = reinterpret_cast<Md5Gen>(dlsym(library, "Korvu_MD5Gen"));
    ASSERT_NE(md5, nullptr);
    uint8_t digest[16] = {};
    EXPECT_EQ(md5(reinterpret_cast<const uint8_t*>("abc"), 3, digest), 0);
    EXPECT_EQ(digest[0], 0x90);
    EXPECT_EQ(digest[15], 0x72);
    dlclose(library);
}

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
    EXPECT_EQ(offsetof(KorvuIfInfo, ip), 4u);
    EXPECT_EQ(offsetof(KorvuIfInfo, mac), 20u);
    EXPECT_EQ(offsetof(KorvuIfInfo, description), 26u);
    EXPECT_EQ(offsetof(KorvuMd5Context, state), 8u);
    EXPECT_EQ(offsetof(KorvuMd5Context, buffer), 24u);
    EXPECT_EQ(offsetof(KorvuMd5Context, digest), 88u);
    EXPECT_EQ(offsetof(AccountEntry, password), 67u);
    uint8_t digest[16] = {};
    EXPECT_EQ(KorvuDigestFromC(nullptr, 0, digest), 0);
    EXPECT_EQ(digest[0], 0xd4); // d41d8cd98f00b204e9800998ecf8427e
}
