#pragma once
// A Wi-Fi setting chosen from a list: the texts the pages show, the parallel item data the device
// receives for each, and the selected index. The model file gives the two lists separately, so
// they may differ in length.

#include "OptionList.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct WlanOptionList {
    QStringList texts;
    QStringList itemData;
    int32_t index = 0;

    QString ItemDataAt(int32_t at) const { return TextAtOrEmpty(itemData, at); }
    QString SelectedItemData() const { return ItemDataAt(index); }
};
