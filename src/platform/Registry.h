#pragma once
// The few registry values the program keeps, held in Registry.ini in the program's own folder
// under the data root (key = INI section, value name = INI key).

#include <QString>
#include <cstdint>

QString RegistryFilePath();
bool RegistrySetDword(const QString& key, const QString& name, uint32_t value);
// The stored value, or defaultValue when none is stored.
uint32_t RegistryGetDword(const QString& key, const QString& name, uint32_t defaultValue);

// Text values (the user's date pictures, for one). The stored text, or defaultValue when none is
// stored; *found, when given, tells which.
bool RegistrySetString(const QString& key, const QString& name, const QString& value);
QString RegistryGetString(const QString& key, const QString& name, const QString& defaultValue,
                          bool* found = nullptr);
