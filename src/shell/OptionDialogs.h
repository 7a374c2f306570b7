#pragma once
// The program option dialogs as the shell opens them: modal, with their results.

#include <QString>

class QWidget;

bool RunPreferenceDialog(QWidget* parent);
bool RunNetworkInterfaceDialog(const QString& current, QWidget* parent, QString& chosen);
bool RunStartSearchAskDialog(QWidget* parent);
