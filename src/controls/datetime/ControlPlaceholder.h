#pragma once
// Puts a control in the place of a placeholder widget of a dialog: same parent, geometry, place
// in the layout and object name; the placeholder goes.

#include <QString>

class QWidget;

// False, and nothing changed, when the parent is null or has no widget of that object name.
bool TakePlaceOf(QWidget* control, QWidget* parent, const QString& placeholderName);
