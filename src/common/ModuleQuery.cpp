#include "ModuleQuery.h"

#include "KorvuPassThrough.h"

#include <algorithm>
#include <array>
#include <cstring>

int GetModuleListBySearchCmd(int handle, MODULE_LIST* record)
{
    if (!record)
        return DALVO_ERR_BAD_RECORD;
    // Sized for everything Korvu may copy, whatever the device sends.
    std::array<uint8_t, kKorvuReplyArea> reply{};
    uint32_t replyLength = 0;
    const int status = Korvu_SendCmdDirectly(handle, kCmdGetSearchRecord, nullptr, 0, reply.data(), &replyLength);
    if (status != 0)
        return status;
    std::memset(record, 0, sizeof *record);
    if (replyLength >= kKorvuNoCopyLength)
        return DALVO_ERR_BAD_RECORD;
    const auto present = static_cast<int>(std::min<uint32_t>(replyLength, kKorvuReplyArea));
    // The parser counts the two status bytes in the length it is given.
    return Dalvo_SearchParsing(reply.data() + 2, present, record);
}
