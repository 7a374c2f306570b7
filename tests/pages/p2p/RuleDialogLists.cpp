/*
 * Reads a combo box's texts and picks an entry by its text, the way the dialog tests drive their
 * lists.
 */
#include "RuleDialogLists.h"

#include <QComboBox>

#include <gtest/gtest.h>

QStringList Entries(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

void Pick(QComboBox* list, const QString& text)
{
    const int at = list->findText(text);
    ASSERT_GE(at, 0) << qPrintable(text) << " not in " << qPrintable(Entries(list).join(u','));
    list->setCurrentIndex(at);
    // Emitted by hand, because setCurrentIndex changes the index without sending activated.
    emit list->activated(at);
}
