/*
 * Reads three optional secrets from the profile file, checks them as hex text and passes them to
 * the library in one call. ReadHex fills a buffer only from a valid value and notes the key's name
 * otherwise, so a bad value costs just its own override.
 */
#include "KorvuSettings.h"

#include "Korvu.h"

#include "ProfileIni.h"
#include "ProgramSettings.h"

#include <QByteArray>

#include <array>
#include <cctype>
#include <cstring>

namespace {

const QString kSection = QStringLiteral("Korvu");

// The key's bytes when its value is exactly size bytes of hex digits; absent: no bytes, not
// refused.
bool ReadHex(const QString& key, uint8_t* out, int size, bool& present, QStringList& refused)
{
    const QString text = IniReadString(kSection, key, QString(), GetProfileIniPath()).trimmed();
    // A value of blanks alone counts as absent and is not reported.
    present = !text.isEmpty();
    if (!present)
        return false;
    QByteArray hex = text.toLatin1();
    // Checked before decoding because fromHex skips characters that are not hex digits. For one
    // byte, "5A" passes, while "5" and "0x5A" are refused.
    bool valid = hex.size() == size * 2;
    for (char c : hex)
        valid = valid && std::isxdigit(static_cast<unsigned char>(c));
    if (valid) {
        QByteArray bytes = QByteArray::fromHex(hex);
        std::memcpy(out, bytes.constData(), static_cast<size_t>(size));
        bytes.fill('\0');
    } else {
        refused.append(key);
    }
    hex.fill('\0');
    return valid;
}

} // namespace

QStringList ApplyKorvuSettings()
{
    QStringList refused;
    bool present = false;
    uint8_t mask[1] = {};
    std::array<uint8_t, 32> key{};
    std::array<uint8_t, 16> iv{};
    const bool haveMask = ReadHex(QStringLiteral("LoginMask"), mask, 1, present, refused);
    const bool haveKey = ReadHex(QStringLiteral("Q8810Key"), key.data(), 32, present, refused);
    const bool haveIv = ReadHex(QStringLiteral("Q8810IV"), iv.data(), 16, present, refused);
    // The mask uses -1 for "no override" because 0 is a valid byte.
    Korvu_SetProtocolSecrets(haveMask ? mask[0] : -1, haveKey ? key.data() : nullptr, haveIv ? iv.data() : nullptr);
    // The library keeps its own copy.
    volatile uint8_t* wipe = key.data();
    // Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
    // not read again.
    for (size_t i = 0; i < key.size(); ++i)
        wipe[i] = 0;
    wipe = iv.data();
    for (size_t i = 0; i < iv.size(); ++i)
        wipe[i] = 0;
    mask[0] = 0;
    return refused;
}
