#pragma once
// Values that new configurations take over from the program's settings rather than from the
// code: the password the devices carry from the factory, which the default accounts get, and
// the time server a new configuration synchronises with. Read afresh on every call, so a changed
// setting applies to the next configuration made.

#include <QString>

// Profile.ini section/key, else the same key of Defaults.ini shipped in the program folder, else
// empty: for defaults that name places outside the program (hosts), which the code does not carry.
QString ReadProgramDefault(const QString& section, const QString& key);

// Profile.ini [General] FactoryDefaultPassword; the devices' own factory password when unset.
QString GetFactoryDefaultPassword();
// Profile.ini [General] DefaultTimeServer, else the same key of Defaults.ini shipped in the
// program folder, else empty.
QString GetDefaultTimeServer();
