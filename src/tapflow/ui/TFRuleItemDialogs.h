#pragma once
// The program's item dialogs behind the rule canvas: each one is a real modal dialog, run
// through one runner that tests replace to drive the dialog without a modal loop.

#include "TFItemDialogs.h"

#include <functional>

class QDialog;
class QLineEdit;
class QPushButton;
class QWidget;

class CTFRuleItemDialogs final : public ITFItemDialogs {
public:
    TFItemDialogResult EditCondition(const QString& name, CTFTrigger& condition, CDeviceConfig* config) override;
    TFItemDialogResult EditAction(const QString& name, CTFEvent& action, CDeviceConfig* config) override;
    TFGateDialogResult EditGate(CTFRule& rule, const TFGatePosition& position) override;
};

// Runs the dialog and answers its result (QDialog::Accepted or Rejected). The program runs it
// modally; a test's runner works the dialog's controls and ends it itself.
using TFDialogRunner = std::function<int(QDialog& dialog)>;
// An empty runner restores the modal run.
void SetTFDialogRunner(TFDialogRunner runner);
int RunTFDialog(QDialog& dialog);

// The item dialogs draw on white, as the setting pages do.
void GiveDialogWhiteBackground(QDialog& dialog);

// What the condition and action dialogs are built on: the name edit (limited to nameLimit
// characters) above a group of two push-like type buttons on the left, the page area right of
// them, and OK (off until the page enables it) and Cancel below, which accept and reject.
struct TFItemDialogFrame {
    QLineEdit* nameEdit = nullptr;
    QPushButton* first = nullptr;
    QPushButton* second = nullptr;
    QPushButton* ok = nullptr;
};
TFItemDialogFrame BuildTFItemDialogFrame(QDialog& dialog, const QString& name, int nameLimit,
                                         const QString& selectionTitle, const QString& firstText,
                                         const QString& secondText, QWidget* pageArea);
