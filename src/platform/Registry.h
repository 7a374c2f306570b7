#pragma once
// The few registry values the program keeps, held in Registry.ini in the program's own folder
// under the data root (key = INI section, value name = INI key).

#include <QString>
#include <cstdint>

QString RegistryFilePath();
bool RegistrySetDword(const QString& key, const QString& name, uint32_t value);
// The stored value, or defaultValue when none is stored.
uint32_t RegistryGetDword(const QString& key, const QString& name, uint32_t defaultValue);
