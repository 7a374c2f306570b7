#pragma once
// The program's overrides of Korvu's protocol secrets, read at start from Profile.ini [Korvu]:
// LoginMask (2 hex digits), Q8810Key (64) and Q8810IV (32). An absent key keeps the library's
// build default; so does a value that is not exactly that many hex digits.

#include <QStringList>

// Hands the overrides to Korvu. Returns the names of the keys whose values were refused (never
// the values, which are secrets).
QStringList ApplyKorvuSettings();
