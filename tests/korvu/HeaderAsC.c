/* Korvu.h must compile on its own as C99 (this file is built with -std=c99 -pedantic-errors);
 * the records' sizes are asserted here as C sees them. */
#include "Korvu.h"

KORVU_STATIC_ASSERT(sizeof(DeviceDateTime) == 16, "DeviceDateTime");
KORVU_STATIC_ASSERT(sizeof(TransferProgress) == 2, "TransferProgress");
KORVU_STATIC_ASSERT(sizeof(AccountEntry) == 132, "AccountEntry");
KORVU_STATIC_ASSERT(sizeof(KorvuIfInfo) == 292, "KorvuIfInfo");
KORVU_STATIC_ASSERT(sizeof(KorvuMd5Context) == 104, "KorvuMd5Context");
KORVU_STATIC_ASSERT(sizeof(SettingItem) == 2 * sizeof(void*), "SettingItem holds a pointer");
KORVU_STATIC_ASSERT(sizeof(char16_t) == 2, "wide paths are UTF-16 units");
KORVU_STATIC_ASSERT(KORVU_VERSION_MAJOR >= 1 && KORVU_VERSION_MINOR >= 0 && KORVU_VERSION_PATCH >= 0,
                    "the version macros are numbers");

/* Called from the C++ test, so the C view of the records is compared with the C++ view. */
size_t KorvuHeaderSizeSeenByC(int which)
{
    switch (which) {
    case 0: return sizeof(DeviceDateTime);
    case 1: return sizeof(TransferProgress);
    case 2: return sizeof(AccountEntry);
    case 3: return sizeof(KorvuIfInfo);
    case 4: return sizeof(KorvuMd5Context);
    case 5: return sizeof(KorvuSystemLogSetting);
    case 6: return sizeof(KorvuVopcLogQuery);
    default: return 0;
    }
}

/* A C caller links against the exports with C names. */
int KorvuDigestFromC(const uint8_t* data, uint32_t length, uint8_t* digest)
{
    return Korvu_MD5Gen(data, length, digest);
}
