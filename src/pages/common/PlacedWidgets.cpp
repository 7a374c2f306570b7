/*
 * Creates child widgets at fixed geometry; a non-null parent owns them through Qt, so callers need
 * not delete the returned pointers.
 */
#include "PlacedWidgets.h"

#include "DigitsOnly.h"

#include <QLabel>
#include <QLineEdit>

QLabel* MakePlacedLabel(const QString& text, QWidget* parent, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    return label;
}

QLineEdit* MakePlacedNumberEdit(QWidget* parent, const QRect& geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    SetDigitsOnly(edit, true);
    return edit;
}
