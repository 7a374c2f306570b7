/* Korvu.h must compile as C; the records' sizes are asserted here as C sees them. */
#include "Korvu.h"

_Static_assert(sizeof(DeviceDateTime) == 16, "DeviceDateTime");
_Static_assert(sizeof(TransferProgress) == 2, "TransferProgress");
_Static_assert(sizeof(AccountEntry) == 132, "AccountEntry");
_Static_assert(sizeof(KorvuIfInfo) == 292, "KorvuIfInfo");
_Static_assert(sizeof(KorvuMd5Context) == 104, "KorvuMd5Context");
_Static_assert(sizeof(SettingItem) == 2 * sizeof(void*), "SettingItem holds a pointer");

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
