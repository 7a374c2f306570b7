/*
 * Looks up the shared menu and label tables, answering 0 or an empty text for anything outside
 * them.
 */
#include "ConstantTables.h"

uint16_t InsertMenuCommandId(int labelIndex)
{
    constexpr int cellularIndex = static_cast<int>(kInsertMenuLabels.size()) - 1;
    if (labelIndex < 0 || labelIndex > cellularIndex)
        return 0;
    // The last label leaves the consecutive run: index 4 gives 34772, but index 5 gives 35268,
    // because 34773 belongs to "$<IP1>".
    if (labelIndex == cellularIndex)
        return kCellularIpCommandId;
    return static_cast<uint16_t>(kFirstInsertCommandId + labelIndex);
}

QString PlaceholderTokenForCommand(uint16_t commandId)
{
    for (const PlaceholderToken& t : kPlaceholderTokens)
        if (t.commandId == commandId)
            return QString::fromUtf16(t.token);
    return {};
}

QString ChannelGroupLabel(int kind)
{
    if (kind < 0 || kind >= static_cast<int>(kChannelGroupLabels.size()))
        return {};
    return QString::fromUtf16(kChannelGroupLabels[static_cast<size_t>(kind)]);
}
