#include "TFRuleItemDialogs.h"

#include "LogicSelectedDlg.h"
#include "TriggerSettingDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace {

TFDialogRunner& Runner()
{
    static TFDialogRunner runner;
    return runner;
}

// The action dialog until it is built: the dialog's title and Cancel alone.
int RunEmpty(const QString& title)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    dialog.resize(360, 240);
    RunTFDialog(dialog);
    return QDialog::Rejected;
}

} // namespace

TFItemDialogResult CTFRuleItemDialogs::EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig* config)
{
    CTriggerSettingDlg dialog(name, condition, config, QApplication::activeWindow());
    if (RunTFDialog(dialog) != QDialog::Accepted)
        return {};
    return {true, dialog.GetName()};
}

TFItemDialogResult CTFRuleItemDialogs::EditAction(const QString&, CTFEvent&, CDeviceConfig*)
{
    RunEmpty(QStringLiteral("Action Settings"));
    return {};
}

TFGateDialogResult CTFRuleItemDialogs::EditGate(CTFRule& rule, const TFGatePosition& position)
{
    CLogicSelectedDlg dialog(rule, position, QApplication::activeWindow());
    if (RunTFDialog(dialog) != QDialog::Accepted)
        return {false, position};
    return {true, dialog.GetGateSelection()};
}

void SetTFDialogRunner(TFDialogRunner runner)
{
    Runner() = std::move(runner);
}

int RunTFDialog(QDialog& dialog)
{
    return Runner() ? Runner()(dialog) : dialog.exec();
}

void GiveDialogWhiteBackground(QDialog& dialog)
{
    QPalette white = dialog.palette();
    white.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(white);
    dialog.setAutoFillBackground(true);
}
