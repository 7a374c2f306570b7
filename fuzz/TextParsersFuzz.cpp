// The text readers every settings field and file attribute goes through: Base64 logins, IPv4,
// GUID, numeric and hexadecimal texts, versions and MAC digits, on the input as UTF-8 and as
// Latin-1. A GUID that reads must print back as its own text in lower case.

#include "FuzzSupport.h"

#include "Base64.h"
#include "GuidText.h"
#include "HexText.h"
#include "IPv4Text.h"
#include "NumericText.h"
#include "RecordFields.h"
#include "Versions.h"

namespace {

void ReadText(const QString& text)
{
    int decoded = 0;
    const QString plain = Base64Decode(text, decoded);
    (void)Base64Encode(plain, decoded);
    (void)Base64Encode(text, static_cast<int>(text.size()) + 1);

    uint32_t address = 0;
    (void)ParseIPv4(text, address);
    (void)IPv4ToCString(IPv4FromText(text));

    GuidBytes guid{};
    if (GuidFromText(text, guid) && GuidToText(guid) != text.toLower())
        std::abort();

    int64_t wide = 0;
    int32_t narrow = 0;
    (void)LeadingInt64(text);
    (void)LeadingInt(text);
    (void)ScanInt64(text, wide);
    (void)ScanInt(text, narrow);
    (void)FitsInUInt32(text);
    (void)IsPortNumber(text);
    (void)IsDecimalText(text);
    (void)IsInt16Text(text);
    (void)IsInt8Text(text);
    (void)IsUInt8Text(text);
    (void)IsShortText(text);
    (void)IsBinaryDigitText(text);
    (void)IsMacText(text);
    (void)IsValidIntervalSeconds(text);
    (void)IsValidPercent(text);
    (void)DecimalTextValue(text);
    QString normal = text;
    NormalizeIntText(normal);
    (void)LeadingHexValue(text);

    uint8_t mac[6] = {};
    (void)ReadMacDigits(text, 2, mac);
    (void)ReadMacDigits(text, 3, mac);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Setup();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString utf8 = QString::fromUtf8(bytes);
    const QString latin1 = QString::fromLatin1(bytes);
    ReadText(utf8);
    ReadText(latin1);
    // Versions compare two texts: the input's halves around its first newline.
    const qsizetype split = utf8.indexOf(u'\n');
    (void)CompareVersionStrings(utf8.left(split), split < 0 ? QString() : utf8.mid(split + 1));
    return 0;
}
