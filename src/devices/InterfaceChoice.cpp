/*
 * Starts the I/O library, lists the workstation's interfaces and selects one by the beginning of
 * its description. The records travel back in the result with the choice, so the caller can show
 * or reuse them. Each early return leaves the status of the call that failed, and a failed read
 * still goes on to the selecting call to clear the selection.
 */
#include "InterfaceChoice.h"

#include "InterfaceSetting.h"
#include "NarrowText.h"

#include <cstring>

namespace {

constexpr qsizetype kNameBytes = 260;

bool DescriptionBeginsWith(const DalvoIfInfo& record, const QByteArray& name)
{
    // The description may fill its field without a terminating zero, hence the bounded length.
    // Testing it first keeps the comparison inside the text. An empty name would match each
    // record, so the caller rules it out.
    const size_t length = strnlen(record.description, sizeof record.description);
    return static_cast<size_t>(name.size()) <= length
        && std::memcmp(record.description, name.constData(), static_cast<size_t>(name.size())) == 0;
}

} // namespace

QByteArray StoredInterfaceNameNarrow()
{
    return ToNarrow(GetNetworkInterfaceName()).left(kNameBytes);
}

InterfaceSelection SelectWorkstationInterface(const QByteArray& storedName, InterfaceMatch match)
{
    InterfaceSelection result;
    result.status = Dalvex_Init();
    if (result.status != 0)
        return result;
    uint16_t count = 0;
    result.status = Dalvo_ListIF(&count);
    if (result.status != 0)
        return result;
    if (count == 0) {
        // Nothing to choose from: no record is read, and no earlier choice stays in force.
        Dalvo_SelectIFEx(0, nullptr, 0);
        result.status = kNoInterfaceStatus;
        return result;
    }
    result.records.resize(count);
    const int read = Dalvo_GetIFInfoEx(count, result.records.data());
    uint32_t index = 0;
    if (read == 0) {
        if (!storedName.isEmpty()) {
            // With matches at 1 and 3, First stops at 1, while Last runs on and lets 3 replace it.
            for (size_t i = 0; i < result.records.size(); ++i) {
                if (!DescriptionBeginsWith(result.records[i], storedName))
                    continue;
                result.chosen = static_cast<int>(i);
                result.nameMatched = true;
                if (match == InterfaceMatch::First)
                    break;
            }
        }
        // The fallback leaves nameMatched false, which is what keeps the stored name from being
        // written. Record 0 exists because a count of 0 has already returned.
        if (result.chosen < 0)
            result.chosen = 0;
        const DalvoIfInfo& chosen = result.records[static_cast<size_t>(result.chosen)];
        // The whole index: on this system interface indexes exceed what a signed byte holds.
        index = chosen.index;
        result.chosenAddress = QByteArray(chosen.ip, static_cast<qsizetype>(strnlen(chosen.ip, sizeof chosen.ip)));
        if (result.nameMatched)
            SetNetworkInterfaceName(GetNetworkInterfaceName());
    } else {
        result.status = read;
        result.records.clear();
    }
    // Index 0 when the records could not be read, as the library then clears the selection.
    const int selected = Dalvo_SelectIFEx(count, result.records.empty() ? nullptr : result.records.data(), index);
    // After a failed read the status stays that of the read, so the clearing call cannot hide it.
    if (read == 0)
        result.status = selected;
    return result;
}
