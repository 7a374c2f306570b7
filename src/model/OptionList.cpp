/*
 * Splits and indexes option texts without trimming them or changing their order.
 */
#include "OptionList.h"

QStringList SplitCommaList(const QString& text)
{
    return text.split(u',', Qt::KeepEmptyParts);
}

QString TextAtOrEmpty(const QStringList& texts, int32_t index)
{
    if (index < 0 || index >= texts.size())
        return {};
    return texts[index];
}
