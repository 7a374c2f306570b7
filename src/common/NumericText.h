#pragma once
// The numeric reading of edit texts that every check shares, and the predicates built on it.
// The "leading integer" of a text is the C conversion: optional white space and sign, then
// decimal digits up to the first other character; 0 when there are none. A value beyond the
// type saturates at its limit, so an absurdly long number can never wrap into range.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

int64_t LeadingInt64(QStringView text);
int32_t LeadingInt(QStringView text);
// The leading integer of UTF-8 bytes, the same as of their UTF-16 text: the reading looks at
// ASCII characters only. For values read straight from a document, with no text made first.
int32_t LeadingIntOfUtf8(std::string_view text);
// The same reading, telling how many characters it took (0 when the text has no digits there,
// as a C scanf "%d" that fails).
qsizetype ScanInt64(QStringView text, int64_t& value);
qsizetype ScanInt(QStringView text, int32_t& value);

// 0 to 4294967295 (a text without digits reads as 0 and passes; a negative number fails).
bool FitsInUInt32(QStringView text);
// The leading integer taken as unsigned is below 65536 (a negative number fails).
bool IsPortNumber(QStringView text);
// Empty, or an optional leading "-", digits and at most one "."; "-." fails, "-" and "." pass.
bool IsDecimalText(QStringView text);
bool IsInt16Text(QStringView text);
bool IsInt8Text(QStringView text);
bool IsUInt8Text(QStringView text);
// Only the characters 0 to 9; an empty text passes.
bool IsDigitsText(QStringView text);
// Fewer than 256 characters.
bool IsShortText(QStringView text);
// Exactly "0" or "1".
bool IsBinaryDigitText(QStringView text);
// 17 characters with "-" at 2, 5, 8, 11 and 14 (the other characters are not checked).
bool IsMacText(QStringView text);

// Replaces the text by the decimal form of its leading integer (leading zeros and trailing
// letters disappear).
void NormalizeIntText(QString& text);

// Interval and percent fields: the text is not empty and its leading integer lies in 5 to
// 86400 (seconds) or 1 to 100.
bool IsValidIntervalSeconds(QStringView text);
bool IsValidPercent(QStringView text);

// The value of a text that passed IsDecimalText; "", "-" and "." read as 0.
double DecimalTextValue(QStringView text);
