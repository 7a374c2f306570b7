#pragma once
// Reading and picking the rule dialog's drop-down lists as the user does.

#include <QString>
#include <QStringList>

class QComboBox;

QStringList Entries(const QComboBox* list);
// Selects the entry with the text and sends the list's close-up, as a user's pick does; a test
// failure when the list has no such entry.
void Pick(QComboBox* list, const QString& text);
