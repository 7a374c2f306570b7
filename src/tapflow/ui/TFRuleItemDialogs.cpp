/*
 * Opens the real condition, action and gate dialogs and turns their outcome into a result for the
 * caller, and lays out the frame that item dialogs can share. The three edit methods go through
 * RunTFDialog, so an installed runner can answer in place of a modal loop. Only an Accepted
 * outcome reads anything back from the dialog, while it is still alive on the stack.
 */
#include "TFRuleItemDialogs.h"

#include "EventBaseTypeSettingDlg.h"
#include "LogicSelectedDlg.h"
#include "TriggerSettingDlg.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFDialogRunner& Runner()
{
    static TFDialogRunner runner;
    return runner;
}

} // namespace

TFItemDialogResult CTFRuleItemDialogs::EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig* config)
{
    CTriggerSettingDlg dialog(name, condition, config, QApplication::activeWindow());
    if (RunTFDialog(dialog) != QDialog::Accepted)
        return {};
    return {true, dialog.GetName()};
}

TFItemDialogResult CTFRuleItemDialogs::EditAction(const QString& name, CTFEvent& action, CDeviceConfig* config)
{
    CEventBaseTypeSettingDlg dialog(name, action, config, QApplication::activeWindow());
    if (RunTFDialog(dialog) != QDialog::Accepted)
        return {};
    return {true, dialog.GetName()};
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
    // An empty runner means the normal modal loop; otherwise the runner's return value is treated
    // as the dialog's result code.
    return Runner() ? Runner()(dialog) : dialog.exec();
}

void GiveDialogWhiteBackground(QDialog& dialog)
{
    QPalette white = dialog.palette();
    white.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(white);
    dialog.setAutoFillBackground(true);
}

// Returns pointers to widgets the dialog owns, so the frame must not be used after the dialog is
// gone. The two selection buttons are left unconnected and unchecked: reacting to them is up to
// the caller.
TFItemDialogFrame BuildTFItemDialogFrame(QDialog& dialog, const QString& name, int nameLimit,
                                         const QString& selectionTitle, const QString& firstText,
                                         const QString& secondText, QWidget* pageArea)
{
    TFItemDialogFrame frame;
    const QFont large(QStringLiteral("Arial"), 16);
    const QFont medium(QStringLiteral("Arial"), 12);
    auto* nameLabel = new QLabel(QStringLiteral("Name"), &dialog);
    nameLabel->setFont(medium);
    frame.nameEdit = new QLineEdit(&dialog);
    frame.nameEdit->setObjectName(QStringLiteral("Name"));
    // Also cuts a name that is already too long: with a limit of 5, "Pump-12" appears as "Pump-".
    frame.nameEdit->setMaxLength(nameLimit);
    frame.nameEdit->setText(name);
    auto* selection = new QGroupBox(selectionTitle, &dialog);
    selection->setFont(medium);
    frame.first = new QPushButton(firstText, selection);
    frame.second = new QPushButton(secondText, selection);
    auto* buttonColumn = new QVBoxLayout(selection);
    for (QPushButton* button : {frame.first, frame.second}) {
        button->setCheckable(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then
        // press one of these.
        button->setAutoDefault(false);
        button->setFont(large);
        button->setMinimumHeight(60);
        buttonColumn->addWidget(button);
    }
    buttonColumn->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    frame.ok = buttons->button(QDialogButtonBox::Ok);
    // OK starts disabled, and nothing here enables it; the caller does so through frame.ok.
    frame.ok->setEnabled(false);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel);
    left->addWidget(frame.nameEdit);
    left->addWidget(selection, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    // The stretch gives spare width to the page area, and adding it to the layout makes it a child
    // of the dialog.
    body->addWidget(pageArea, 1);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(body, 1);
    layout->addWidget(buttons);
    return frame;
}
