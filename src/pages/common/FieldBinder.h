#pragma once
// Ties one control of a page to the value it edits: the control shows the stored value, and what
// the user puts there is committed at the moment the page's rules name (an edit when it is left
// or on Enter, or on every keystroke; a drop-down list when it closes up; a check box or radio
// button when it is clicked). A commit that refuses the value has shown its one message (a
// validator's or the page's own box) and returns false; the control then shows the stored value
// again, and a binder asked to do so gives it the focus back once that box has closed.
//
// Binders read and commit values and never write them anywhere else: no log row, trace or error
// text holds what was typed, since some fields are passwords and keys.

#include <QObject>
#include <QString>

#include <functional>

class CIPAddressCtrl;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QWidget;

class CFieldBinder : public QObject {
    Q_OBJECT
public:
    // Puts the stored value into the control.
    virtual void ShowStored() = 0;
    // How many commits have run (for the page's own checks and the tests).
    int CommitCount() const { return m_commitCount; }

protected:
    // The binder lives as a child of its control and goes with it.
    explicit CFieldBinder(QWidget* control);
    // Runs the commit unless one of this binder's commits is still running (a box it shows moves
    // the focus, which must not start a second check); false when refused. After a refusal the
    // stored value is shown again, and the control refocused when asked.
    bool RunCommit(const std::function<bool()>& commit, bool refocusOnRefusal);

private:
    QWidget* m_control = nullptr;
    bool m_committing = false;
    int m_commitCount = 0;
};

using TextStored = std::function<QString()>;
using TextCommit = std::function<bool(const QString& text)>;

// The edit commits when the focus leaves it for another control of the program, and on Enter;
// the focus going to a box or another window is no leave.
CFieldBinder* BindEditOnLeave(QLineEdit* edit, TextStored stored, TextCommit commit, bool refocusOnRefusal = false);
// The edit commits on every change the user makes; putting the stored text back is no change.
CFieldBinder* BindEditOnEveryEdit(QLineEdit* edit, TextStored stored, TextCommit commit);
// The list commits the entry the user picked when it closes up; the stored value is the index of
// the entry to select (-1 for none).
CFieldBinder* BindComboOnChoice(QComboBox* combo, std::function<int()> stored, std::function<bool(int index)> commit);
// The button commits its new state when clicked. A radio button shows false as unchecked even in
// an exclusive group, so a stored value no button stands for checks none.
CFieldBinder* BindButtonOnClick(QAbstractButton* button, std::function<bool()> stored,
                                std::function<bool(bool checked)> commit);

// The address field commits its dotted text (empty when blank) when the focus leaves the whole
// field; the stored text fills it as SetIPAddressCtrlText does.
CFieldBinder* BindAddressOnLeave(CIPAddressCtrl* address, TextStored stored, TextCommit commit,
                                 bool refocusOnRefusal = false);

// The edit takes digits only, at most maxLength of them.
void LimitToDigits(QLineEdit* edit, int maxLength);

// Every binder of the controls in the page shows its stored value.
void ReloadBoundFields(QWidget* page);
