#pragma once
// The identity of a configuration: 16 bytes in the memory layout of a Windows GUID (first three
// fields little-endian), so files written on Windows keep naming the same configuration. Its
// text form is lower-case 8-4-4-4-12 without braces; found devices store it with the same
// routine (GuidText).

#include "GuidText.h"

#include <QString>

using ConfigGuid = GuidBytes;

ConfigGuid NewConfigGuid();
inline QString ConfigGuidToText(const ConfigGuid& guid) { return GuidToText(guid); }
// false, with the output untouched, when the text is not a GUID.
bool ConfigGuidFromText(const QString& text, ConfigGuid& guid);
