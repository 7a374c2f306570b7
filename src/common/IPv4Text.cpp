/*
 * Converts between dotted texts and host-order 32-bit values; the socket form is swapped to host
 * order first and then shares the same path.
 */
#include "IPv4Text.h"

#include "InterfaceTable.h"
#include "NumericText.h"

#include <arpa/inet.h>

void IPv4ToText(uint32_t value, QString& text)
{
    text += IPv4ToCString(value);
}

QString IPv4ToCString(uint32_t value)
{
    return QString::fromStdString(Ipv4ToText(value));
}

// "10.1" returns 2 and sets value to 0x0A010000. The value is assigned even when nothing was read,
// so callers that need a complete address must check for 4.
int ParseIPv4(const QString& text, uint32_t& value)
{
    int32_t octets[4] = {0, 0, 0, 0};
    int read = 0;
    QStringView rest(text);
    for (; read < 4; ++read) {
        if (read > 0) {
            if (!rest.startsWith(u'.'))
                break;
            rest = rest.mid(1);
        }
        const qsizetype used = ScanInt(rest, octets[read]);
        if (used == 0)
            break;
        rest = rest.mid(used);
    }
    uint32_t v = 0;
    for (int32_t octet : octets)
        v = v << 8 | static_cast<uint32_t>(octet);
    value = v;
    return read;
}

uint32_t IPv4FromText(const QString& text)
{
    uint32_t value = 0;
    ParseIPv4(text, value);
    return value;
}

QString IPv4NetToText(uint32_t networkOrderAddress)
{
    return IPv4ToCString(ntohl(networkOrderAddress));
}
