#pragma once
// A setting chosen from a list the model's description file supplies: the option texts, split
// from one comma-separated value, and the selected index, which is all a configuration stores.

#include <QString>
#include <QStringList>

#include <cstdint>

// Cuts the text at every comma, keeping every piece as it stands: "a,,b," gives four entries,
// the last one empty, and an empty text gives one empty entry.
QStringList SplitCommaList(const QString& text);

// The entry at the index, or an empty text when the index lies outside the list: a stored index
// may name an option that the model file in use no longer lists.
QString TextAtOrEmpty(const QStringList& texts, int32_t index);

struct OptionList {
    QStringList texts;
    int32_t index = 0;

    QString SelectedText() const { return TextAtOrEmpty(texts, index); }
};
