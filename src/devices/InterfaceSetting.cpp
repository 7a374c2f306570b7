/*
 * Reads and writes the interface name and the maker's MAC prefix in the General section of the
 * profile file. The name passes through as text, while the prefix is parsed strictly and replaced
 * as a whole by the default when it does not fit.
 */
#include "InterfaceSetting.h"

#include "HexText.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"

namespace {
const QString kGeneral = QStringLiteral("General");

// "XX:XX:XX" (or with '-'); false for anything else.
bool ReadPrefix(const QString& text, std::array<uint8_t, 3>& prefix)
{
    // The length comes first, so positions 2 and 5 exist. Both separators must be the same:
    // "02:00-00" is refused.
    if (text.size() != 8 || (text[2] != u':' && text[2] != u'-') || text[5] != text[2])
        return false;
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigitValue(text[3 * i]);
        const int low = HexDigitValue(text[3 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        prefix[static_cast<size_t>(i)] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}
} // namespace

QString GetNetworkInterfaceName()
{
    return IniReadString(kGeneral, QStringLiteral("NetworkInterface"), QString(), GetProfileIniPath(), kIniBufferSize);
}

bool SetNetworkInterfaceName(const QString& description)
{
    return WriteSettingValue(GetProfileIniPath(), kGeneral, QStringLiteral("NetworkInterface"), description);
}

std::array<uint8_t, 3> GetMakerMacPrefix()
{
    std::array<uint8_t, 3> prefix{};
    const QString stored = IniReadString(kGeneral, QStringLiteral("MakerMacPrefix"),
                                         QString::fromLatin1(kDefaultMakerMacPrefix), GetProfileIniPath());
    // A failed parse may already have written leading bytes, as "AA:BB:GG" does with two. Parsing
    // the default overwrites all three.
    if (!ReadPrefix(stored, prefix))
        ReadPrefix(QString::fromLatin1(kDefaultMakerMacPrefix), prefix);
    return prefix;
}
