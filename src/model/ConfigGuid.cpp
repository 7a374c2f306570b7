/*
 * Makes new configuration identities and reads existing ones from text.
 */
#include "ConfigGuid.h"

#include <QUuid>

ConfigGuid NewConfigGuid()
{
    const QUuid id = QUuid::createUuid();
    ConfigGuid bytes{};
    // Shifting gives the same bytes on every host: 0x12345678 is stored as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(id.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<uint8_t>(id.data2 >> (8 * i));
        bytes[6 + i] = static_cast<uint8_t>(id.data3 >> (8 * i));
    }
    // data4 is a byte array already, so it has no byte order to change.
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = id.data4[i];
    return bytes;
}

bool ConfigGuidFromText(const QString& text, ConfigGuid& guid)
{
    ConfigGuid parsed{};
    if (!GuidFromText(text.trimmed(), parsed))
        return false;
    guid = parsed;
    return true;
}
