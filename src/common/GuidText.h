#pragma once
// GUIDs as the program's files store them: the 16 bytes in the platform's GUID layout (a 32-bit,
// two 16-bit little-endian fields, then 8 bytes) and their text, 36 lower-case hexadecimal
// characters in groups 8-4-4-4-12 without braces. Configurations and found devices share it.

#include <QString>

#include <array>
#include <cstdint>

using GuidBytes = std::array<uint8_t, 16>;

QString GuidToText(const GuidBytes& guid);
// False, with the zero GUID, for a text that is not exactly that form (either case accepted).
bool GuidFromText(const QString& text, GuidBytes& guid);
bool IsZeroGuid(const GuidBytes& guid);
