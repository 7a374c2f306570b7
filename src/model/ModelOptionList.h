#pragma once
// The model file as the identity and SNMP kinds read it: its path and its option lists.

#include "OptionList.h"

#include <QString>

// The model file of the key; empty when the key names no loaded model (every value then takes
// its default).
QString ModelIniPathOf(const QString& modelKey);

// The options of section/key (read as the profile functions do, at most 511 characters) with
// the given selection.
OptionList ReadOptionList(const QString& iniPath, const QString& section, const QString& key, int index);
