#pragma once
// The Base64 form (RFC 4648 alphabet, "=" padding, no line breaks) in which configurations and
// found-device files store user names and passwords, as the devices expect it.

#include <QString>

// Encodes the low 8 bits of each of the first `length` UTF-16 units (callers pass the narrow
// length of the value; a length beyond the text is cut to it).
QString Base64Encode(const QString& text, int length);

// The decoded bytes up to the first zero byte, read in the system code page; decodedLength
// counts every decoded byte (three per group of four, less the padding). Such texts come from
// files anyone may have edited: a character outside the alphabet, an "=" that is not trailing
// padding, or more than two "=" makes the decode fail with an empty text and length 0.
QString Base64Decode(const QString& text, int& decodedLength);
