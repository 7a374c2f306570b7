/*
 * Builds an accept and reject button pair for a dialog and routes the clicks to it; the caller
 * places the row in its layout.
 */
#include "DialogButtons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QDialogButtonBox* MakeDialogButtons(QDialog* dialog, const QString& acceptText, const QString& rejectText)
{
    // The dialog is the parent and so deletes the row.
    auto* buttons = new QDialogButtonBox(dialog);
    buttons->addButton(acceptText, QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(rejectText, QDialogButtonBox::RejectRole);
    // Through the virtual slots, so each dialog's own accept and reject run.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [dialog] { dialog->accept(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, [dialog] { dialog->reject(); });
    return buttons;
}
