#pragma once
// The identity of a configuration: 16 bytes in the memory layout of a Windows GUID (first three
// fields little-endian), so files written on Windows keep naming the same configuration. Its
// text form is lower-case 8-4-4-4-12 without braces.

#include <QString>

#include <array>
#include <cstdint>

using ConfigGuid = std::array<uint8_t, 16>;

ConfigGuid NewConfigGuid();
QString ConfigGuidToText(const ConfigGuid& guid);
// false, with the output untouched, when the text is not a GUID.
bool ConfigGuidFromText(const QString& text, ConfigGuid& guid);
