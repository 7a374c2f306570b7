/*
 * Connects the user's actions on a control to a page's commit callback and puts the stored value
 * back when the callback refuses. A Bind function creates the binder for its kind of control; the
 * binder's signal handler or event filter then goes through RunCommit, which guards against nested
 * commits and calls ShowStored on refusal. The edit, list and button binders listen to signals or
 * events that Qt does not raise for values set by code, so showing a value starts no new commit.
 * The callbacks live as long as the binder, so whatever they capture must last that long too.
 */
#include "FieldBinder.h"

#include "AddressFieldText.h"
#include "DigitsOnly.h"
#include "IPAddressCtrl.h"
#include "WidgetHelpers.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

bool IsEnter(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Uses an event filter instead of a signal because it needs the focus event itself, to tell a move
// to another control from a move to a box or another window.
class CLeaveEditBinder final : public CFieldBinder {
public:
    CLeaveEditBinder(QLineEdit* edit, TextStored stored, TextCommit commit, bool refocus)
        : CFieldBinder(edit), m_edit(edit), m_stored(std::move(stored)), m_commit(std::move(commit)), m_refocus(refocus)
    {
        edit->installEventFilter(this);
    }

    void ShowStored() override { m_edit->setText(m_stored()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        if (event->type() == QEvent::FocusOut && IsFocusLeave(static_cast<QFocusEvent*>(event))) {
            // The edit takes its focus loss first, so a refocus after a refusal finds it done.
            QPointer<CLeaveEditBinder> self(this);
            // Delivered by hand so that the edit has finished losing its focus before the commit
            // may show a box or set the focus back. The guard covers the edit, and this binder
            // with it, being deleted meanwhile.
            watched->event(event);
            if (self)
                Commit();
            // The edit has already had this event; returning false would deliver it a second time.
            return true;
        }
        // The key press is passed on after the commit, so the edit still handles Enter in its
        // usual way.
        if (IsEnter(event))
            Commit();
        return false;
    }

private:
    void Commit()
    {
        RunCommit([this] { return m_commit(m_edit->text()); }, m_refocus);
    }

    QLineEdit* m_edit;
    TextStored m_stored;
    TextCommit m_commit;
    bool m_refocus;
};

// Follows textEdited, which Qt sends for the user's edits but not for setText; with textChanged,
// ShowStored would itself set off a commit. A refusal puts the stored text back while the user is
// typing, and no refocus is asked for because the edit still has the focus.
class CEveryEditBinder final : public CFieldBinder {
public:
    CEveryEditBinder(QLineEdit* edit, TextStored stored, TextCommit commit)
        : CFieldBinder(edit), m_edit(edit), m_stored(std::move(stored)), m_commit(std::move(commit))
    {
        connect(edit, &QLineEdit::textEdited, this,
                [this](const QString& text) { RunCommit([this, text] { return m_commit(text); }, false); });
    }

    void ShowStored() override { m_edit->setText(m_stored()); }

private:
    QLineEdit* m_edit;
    TextStored m_stored;
    TextCommit m_commit;
};

class CComboBinder final : public CFieldBinder {
public:
    CComboBinder(QComboBox* combo, std::function<int()> stored, std::function<bool(int)> commit)
        : CFieldBinder(combo), m_combo(combo), m_stored(std::move(stored)), m_commit(std::move(commit))
    {
        // The activated signal comes from a choice by the user, even when the same entry is picked
        // again, and not from setCurrentIndex in ShowStored.
        connect(combo, &QComboBox::activated, this,
                [this](int index) { RunCommit([this, index] { return m_commit(index); }, false); });
    }

    void ShowStored() override { m_combo->setCurrentIndex(m_stored()); }

private:
    QComboBox* m_combo;
    std::function<int()> m_stored;
    std::function<bool(int)> m_commit;
};

class CButtonBinder final : public CFieldBinder {
public:
    CButtonBinder(QAbstractButton* button, std::function<bool()> stored, std::function<bool(bool)> commit)
        : CFieldBinder(button), m_button(button), m_stored(std::move(stored)), m_commit(std::move(commit))
    {
        // The clicked signal is not sent by setChecked, so showing the stored state does not
        // commit it.
        connect(button, &QAbstractButton::clicked, this,
                [this](bool checked) { RunCommit([this, checked] { return m_commit(checked); }, false); });
    }

    void ShowStored() override
    {
        const bool checked = m_stored();
        // An exclusive group never lets its checked button go by itself.
        const bool exclusive = m_button->autoExclusive();
        // Lifts the exclusivity for the moment of unchecking. With buttons for 0, 1 and 2 and a
        // stored 3, each button in turn is told false and ends up unchecked.
        if (!checked && exclusive)
            m_button->setAutoExclusive(false);
        m_button->setChecked(checked);
        if (!checked && exclusive)
            m_button->setAutoExclusive(true);
    }

private:
    QAbstractButton* m_button;
    std::function<bool()> m_stored;
    std::function<bool(bool)> m_commit;
};

// Relies on the address control's own FocusLost signal instead of an event filter, and reads the
// text when the signal arrives, so the commit sees the field's current content.
class CAddressBinder final : public CFieldBinder {
public:
    CAddressBinder(CIPAddressCtrl* address, TextStored stored, TextCommit commit, bool refocus)
        : CFieldBinder(address), m_address(address), m_stored(std::move(stored)), m_commit(std::move(commit))
    {
        connect(address, &CIPAddressCtrl::FocusLost, this, [this, refocus] {
            RunCommit(
                [this] {
                    QString text;
                    GetIPAddressCtrlText(*m_address, text);
                    return m_commit(text);
                },
                refocus);
        });
    }

    void ShowStored() override { SetIPAddressCtrlText(*m_address, m_stored()); }

private:
    CIPAddressCtrl* m_address;
    TextStored m_stored;
    TextCommit m_commit;
};

} // namespace

// Being a child of the control also lets ReloadBoundFields find the binder by searching the page's
// children.
CFieldBinder::CFieldBinder(QWidget* control) : QObject(control), m_control(control) {}

// The order is: set the flag, run the callback, check that the binder still exists, clear the
// flag, then restore the control.
bool CFieldBinder::RunCommit(const std::function<bool()>& commit, bool refocusOnRefusal)
{
    // A nested call is dropped without being counted and without restoring the control; the outer
    // commit deals with the outcome.
    if (m_committing)
        return false;
    m_committing = true;
    ++m_commitCount;
    // The callback may open a box and run an event loop, in which the control can be deleted.
    // Members must not be touched afterwards unless this pointer is still set.
    QPointer<CFieldBinder> self(this);
    const bool accepted = commit();
    // The page may have gone while its box was open.
    if (!self)
        return accepted;
    m_committing = false;
    if (!accepted) {
        // The stored value goes in before the focus comes back, so the user returns to a field
        // that already shows it.
        ShowStored();
        if (refocusOnRefusal)
            m_control->setFocus(Qt::OtherFocusReason);
    }
    return accepted;
}

CFieldBinder* BindEditOnLeave(QLineEdit* edit, TextStored stored, TextCommit commit, bool refocusOnRefusal)
{
    return new CLeaveEditBinder(edit, std::move(stored), std::move(commit), refocusOnRefusal);
}

CFieldBinder* BindEditOnEveryEdit(QLineEdit* edit, TextStored stored, TextCommit commit)
{
    return new CEveryEditBinder(edit, std::move(stored), std::move(commit));
}

CFieldBinder* BindComboOnChoice(QComboBox* combo, std::function<int()> stored, std::function<bool(int)> commit)
{
    return new CComboBinder(combo, std::move(stored), std::move(commit));
}

CFieldBinder* BindButtonOnClick(QAbstractButton* button, std::function<bool()> stored,
                                std::function<bool(bool)> commit)
{
    return new CButtonBinder(button, std::move(stored), std::move(commit));
}

CFieldBinder* BindAddressOnLeave(CIPAddressCtrl* address, TextStored stored, TextCommit commit, bool refocusOnRefusal)
{
    return new CAddressBinder(address, std::move(stored), std::move(commit), refocusOnRefusal);
}

// Text already in the edit is cut if it is longer than maxLength.
void LimitToDigits(QLineEdit* edit, int maxLength)
{
    edit->setMaxLength(maxLength);
    SetDigitsOnly(edit, true);
}

void ReloadBoundFields(QWidget* page)
{
    // The search goes through all levels of children, so controls inside group boxes or other
    // containers are reloaded too.
    for (CFieldBinder* binder : page->findChildren<CFieldBinder*>())
        binder->ShowStored();
}
