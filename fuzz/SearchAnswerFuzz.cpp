// A datagram that answers the device search: the whole-frame check of the search, and the
// record reader as the search calls it (the payload after its status bytes, the length counting
// them). The first two input bytes are the sequence the search asked with.

#include "FuzzSupport.h"

#include "DalvoInternal.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint16_t sequence = static_cast<uint16_t>(data[0] | data[1] << 8);
    // A buffer of the datagram's own size, so a read past its end is caught.
    const std::vector<uint8_t> datagram(data + 2, data + size);
    MODULE_LIST record;
    (void)dalvo::ReadSearchAnswer(datagram.data(), datagram.size(), sequence, record);

    // The record reader alone, on a payload of 00 00 and the bytes.
    if (datagram.size() <= 0x7FFFFFF) {
        std::vector<uint8_t> answer = datagram;
        std::memset(&record, 0x5A, sizeof record);
        (void)Dalvo_SearchParsing(answer.data(), static_cast<int>(answer.size()) + 2, &record);
    }
    return 0;
}
