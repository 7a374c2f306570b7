/*
 * Converts a rule's internal address between QString and the fixed narrow field, and builds
 * numbered rules through the same setter.
 */
#include "PortForwardingEntry.h"

#include "NarrowText.h"

#include <algorithm>
#include <cstring>

PortForwardingEntry PortForwardingEntry::Numbered(int n)
{
    PortForwardingEntry entry;
    entry.publicPort = static_cast<uint16_t>(n);
    entry.internalPort = static_cast<uint16_t>(n);
    entry.SetInternalIpText(QStringLiteral("0.0.0.%1").arg(n));
    return entry;
}

QString PortForwardingEntry::InternalIpText() const
{
    return FromNarrowField(internalIp, kInternalIpSize);
}

void PortForwardingEntry::SetInternalIpText(const QString& text)
{
    const QByteArray narrow = ToNarrow(text);
    const size_t n = std::min(static_cast<size_t>(narrow.size()), kInternalIpSize - 1);
    // Clearing all 16 bytes first leaves a terminator after the at most 15 copied bytes and no
    // remains of a longer earlier address.
    std::memset(internalIp, 0, kInternalIpSize);
    std::memcpy(internalIp, narrow.constData(), n);
}
