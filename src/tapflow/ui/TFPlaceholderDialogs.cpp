/*
 * Every edit method opens the same modal box under its own title and returns once it closes,
 * leaving the objects it was handed untouched. EditGate hands back the position it received.
 */
#include "TFPlaceholderDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

void ShowEmpty(const QString& title)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    // The button box only emits a signal; without this connection pressing Cancel would not close
    // the dialog.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(360, 240);
    dialog.exec();
}

} // namespace

TFItemDialogResult CTFPlaceholderDialogs::EditCondition(const QString&, CTFTrigger&, CDeviceConfig*)
{
    ShowEmpty(QStringLiteral("Condition Setting"));
    return {};
}

TFItemDialogResult CTFPlaceholderDialogs::EditAction(const QString&, CTFEvent&, CDeviceConfig*)
{
    ShowEmpty(QStringLiteral("Action Settings"));
    return {};
}

TFGateDialogResult CTFPlaceholderDialogs::EditGate(CTFRule&, const TFGatePosition& position)
{
    ShowEmpty(QStringLiteral("Logic Gate Setting"));
    return {false, position};
}
