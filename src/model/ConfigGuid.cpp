#include "ConfigGuid.h"

#include <QUuid>

namespace {

ConfigGuid ToBytes(const QUuid& id)
{
    ConfigGuid bytes{};
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(id.data1 >> (8 * i));
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<uint8_t>(id.data2 >> (8 * i));
        bytes[6 + i] = static_cast<uint8_t>(id.data3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i)
        bytes[8 + i] = id.data4[i];
    return bytes;
}

QUuid FromBytes(const ConfigGuid& bytes)
{
    uint32_t d1 = 0;
    for (int i = 0; i < 4; ++i)
        d1 |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    const auto d2 = static_cast<uint16_t>(bytes[4] | (bytes[5] << 8));
    const auto d3 = static_cast<uint16_t>(bytes[6] | (bytes[7] << 8));
    return QUuid(d1, d2, d3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
}

} // namespace

ConfigGuid NewConfigGuid()
{
    return ToBytes(QUuid::createUuid());
}

QString ConfigGuidToText(const ConfigGuid& guid)
{
    return FromBytes(guid).toString(QUuid::WithoutBraces).toLower();
}

bool ConfigGuidFromText(const QString& text, ConfigGuid& guid)
{
    const QString trimmed = text.trimmed();
    // Only the bare form the files use; QUuid would also take braces.
    if (trimmed.size() != 36)
        return false;
    const QUuid id = QUuid::fromString(trimmed);
    if (id.isNull() && trimmed != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return false;
    guid = ToBytes(id);
    return true;
}
