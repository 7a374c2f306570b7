#pragma once
// Option lists as the identity and SNMP kinds read them from a model file.

#include "OptionList.h"

#include <QString>

// The options of section/key (read as the profile functions do, at most 511 characters) with
// the given selection.
OptionList ReadOptionList(const QString& iniPath, const QString& section, const QString& key, int index);
