#pragma once
// How the item dialog tests read and work the dialogs' lists and buttons as a user would.

#include <QAbstractButton>
#include <QComboBox>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

inline QStringList Texts(const QComboBox* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->itemText(row);
    return texts;
}

// A click on the button's indicator, where a radio button takes it whatever its width.
inline void ClickRadio(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Picks the entry as the user does: selected, then the list's activation.
inline void Choose(QComboBox* list, const QString& text)
{
    const int row = list->findText(text);
    ASSERT_GE(row, 0) << text.toStdString() << " in " << Texts(list).join(u',').toStdString();
    list->setCurrentIndex(row);
    emit list->activated(row);
}
