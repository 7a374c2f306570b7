#pragma once
// A setting chosen from a list the model file offers (IP configuration, DST month, SNMP version,
// ...): the option texts as the model description gives them, comma-separated in one value, and
// the selected index, which is all a configuration stores.

#include <QString>
#include <QStringList>

struct OptionList {
    QStringList options;
    int index = 0;
};

// The pieces between commas, in order and untrimmed; the text after the last comma is the last
// piece even when empty, so an empty text gives one empty option.
QStringList SplitCommaList(const QString& text);

// The options of section/key of the model file (read as the profile functions do, at most 511
// characters) with the given selection.
OptionList ReadOptionList(const QString& iniPath, const QString& section, const QString& key, int index);
