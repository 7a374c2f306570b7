#pragma once
// The two code texts the service records carry: a stored code the device does not know is
// written as the first choice.

#include <QString>

// "0", "1" or "2" for the content encodings ASCII, UNICODE and HEX; "0" for any other code.
inline QString FormatEncodingCode(int code)
{
    return QString::number(code >= 0 && code <= 2 ? code : 0);
}

// "0" or "1" for the e-mail server's two authentication methods; "0" for any other code.
inline QString FormatAuthMethodCode(int code)
{
    return QString::number(code == 1 ? 1 : 0);
}
