#pragma once
// Hexadecimal digits and numbers as the program's files hold them.

#include <QChar>
#include <QString>

#include <cstdint>

// 0 to 15, or -1 for any other character.
int HexDigitValue(QChar c);
// "0x%x" as the C scanner reads it: optional blanks and "0x", then up to 8 hexadecimal digits;
// 0 when there are none.
uint32_t LeadingHexValue(const QString& text);
