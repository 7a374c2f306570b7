#pragma once
// IPv4 addresses as 32-bit values (most significant byte = first octet) and dotted texts.

#include <QString>

#include <cstdint>

// Appends "a.b.c.d" to the text.
void IPv4ToText(uint32_t value, QString& text);
QString IPv4ToCString(uint32_t value);
// Reads "%d.%d.%d.%d" as C's scanf does: octets the text does not supply count as 0, octets are
// not range-checked (only their low bits land in the value). Returns the octets read.
int ParseIPv4(const QString& text, uint32_t& value);
uint32_t IPv4FromText(const QString& text);
// The dotted text of an address in network byte order, as the socket library gives it.
QString IPv4NetToText(uint32_t networkOrderAddress);
