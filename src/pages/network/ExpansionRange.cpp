/*
 * Tests an address, as text, against the expansion modules' run, and parses the stored start of
 * that run.
 */
#include "ExpansionRange.h"

#include "NumericText.h"

#include <QStringList>

bool IsInExpansionRange(const std::array<int, 4>& first, const QString& address)
{
    for (int i = 0; i < kExpansionAddressCount; ++i) {
        if (QString::asprintf("%d.%d.%d.%d", first[0], first[1], first[2], first[3] + i) == address)
            return true;
    }
    return false;
}

bool ParseExpansionStart(const QString& stored, std::array<int, 4>& first)
{
    const QStringList parts = stored.split(u'.');
    if (parts.size() < 2)
        return false;
    // "10.1" gives 10, 1, 0, 0; parts after the fourth are ignored.
    for (size_t k = 0; k < first.size(); ++k)
        first[k] = k < size_t(parts.size()) ? LeadingInt(parts[int(k)]) : 0;
    return true;
}

QString ExpansionRangeMessage()
{
    return QStringLiteral("Device IP address cannot be in the range of expansion slot IP address.");
}
