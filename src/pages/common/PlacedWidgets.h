#pragma once
// Controls a page places at fixed positions, as its dialog template lays them out.

#include <QString>

class QLabel;
class QLineEdit;
class QRect;
class QWidget;

QLabel* MakePlacedLabel(const QString& text, QWidget* parent, const QRect& geometry);
// An edit that takes only the digits 0 to 9.
QLineEdit* MakePlacedNumberEdit(QWidget* parent, const QRect& geometry);
