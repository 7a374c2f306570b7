#pragma once
// Numbers as the I/O settings' stored forms hold them (configuration XML, device text, model
// file): the C conversions of a leading number, with '.' as the decimal point whatever the
// process locale, and "%f"-style texts written the same way.

#include <QString>
#include <QStringView>

#include <cstdint>

// The leading decimal real (optional white space, sign, digits, '.', exponent); 0 when none.
double LeadingReal(QStringView text);
// The leading decimal integer taken as unsigned 32-bit ("-1" wraps as the C conversion does;
// a value above the type saturates).
uint32_t LeadingUInt(QStringView text);
// printf "%.<decimals>f" in the C locale.
QString FixedText(double value, int decimals);
