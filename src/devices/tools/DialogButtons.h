#pragma once
// The button row of the tools' small dialogs: an accepting default button and a rejecting one,
// wired to the dialog's accept and reject.

#include <QString>

class QDialog;
class QDialogButtonBox;

QDialogButtonBox* MakeDialogButtons(QDialog* dialog, const QString& acceptText, const QString& rejectText);
