/*
 * Translates a status into a log line by a linear search through a fixed table. GetKorvuReturnText
 * asks KorvuReturnTextId for the string id and builds the line from it, or from the raw number
 * when no row matches.
 */
#include "KorvuReturnText.h"

#include "StringTable.h"

#include <cstdint>
#include <iterator>

namespace {

struct ReturnTextRow {
    uint16_t code;
    int stringId;
};

// Searched in order; the first row whose code matches wins (5315 serves two codes).
constexpr ReturnTextRow kRows[] = {
    {0, 5300},      {1, 5301},      {0x8000, 5302}, {0x8001, 5303}, {0x8002, 5304}, {0x8003, 5305},
    {0x8004, 5306}, {0x8005, 5307}, {0x8006, 5308}, {0x8007, 5360}, {0x8008, 5361}, {0x8009, 5362},
    {0x800A, 5363}, {0x800B, 5364}, {0x8010, 5365}, {0x8011, 5366}, {0x8012, 5367}, {0x8013, 5368},
    {0x8014, 5369}, {0x8100, 3168}, {0x8101, 3169}, {0x8110, 3170}, {0x8111, 3171}, {0x8112, 3172},
    {0x8119, 3179}, {0xFF72, 65142}, {0xFF71, 65143}, {0xFF70, 65144}, {0xFF6F, 5665}, {2001, 5309},
    {2002, 5310},   {2003, 5311},   {2004, 5312},   {2005, 5313},   {2006, 5314},   {2007, 5315},
    {4002, 5316},   {5000, 5372},   {5001, 5373},   {5002, 5374},   {5003, 5375},   {4001, 5376},
    {6000, 5377},   {6001, 5893},   {6002, 5894},   {6003, 5895},   {6004, 5315},   {6005, 5896},
    {6006, 5897},   {6007, 5892},
};
// Adding or removing a row means changing this count too, or the build stops.
static_assert(std::size(kRows) == 50);

} // namespace

int KorvuReturnTextId(int status)
{
    // -142 is 0xFFFFFF72 in 32 bits, so it is looked up as 0xFF72 and finds 65142.
    const auto low = static_cast<uint16_t>(static_cast<uint32_t>(status) & 0xFFFF);
    for (const ReturnTextRow& row : kRows) {
        if (row.code == low)
            return row.stringId;
    }
    // No row holds string id 0, so 0 can stand for "not found"; status 0 itself finds 5300.
    return 0;
}

QString GetKorvuReturnText(int status, const QString& callName)
{
    const int id = KorvuReturnTextId(status);
    // Prints the full status, not its low half: 0x12345 appears as 74565. Passing both texts to
    // one arg call keeps a "%2" inside callName from being replaced.
    if (id == 0)
        return QStringLiteral("%1 return unknown error code=%2\r\n").arg(callName, QString::number(status));
    return QStringLiteral("%1 return %2\r\n").arg(callName, LoadStr(id));
}
