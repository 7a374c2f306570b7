#pragma once
// Fills the "%s" places of a program text (string-table texts keep their C form) in order.
// Only "%s" is replaced; "%%" stands for one percent sign; a place without an argument stays.

#include <QString>
#include <QStringList>

QString FormatText(const QString& format, const QStringList& arguments);
