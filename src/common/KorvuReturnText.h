#pragma once
// The log and message text for the status a device-protocol call returned.

#include <QString>

// "<callName> return <text>\r\n" with the status's text from the string table, matched on the
// low 16 bits of the status (so -142 and 0xFF72 are one code); for a status without a text,
// "<callName> return unknown error code=<status>\r\n" with the status in signed decimal.
QString GetKorvuReturnText(int status, const QString& callName);

// The string id of the status's text, or 0 when the table has none.
int KorvuReturnTextId(int status);
