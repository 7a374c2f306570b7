/*
 * Turns keys, input-method text, pastes and menu picks into edits on the mask model. Between edits
 * the line edit holds the text and selection; Apply lends them to the model for one operation and
 * takes the result back. Keys that don't edit by the mask's rules, such as caret movement, fall
 * through to QLineEdit.
 */
#include "MACAddrEdit.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

CMACAddrEdit::CMACAddrEdit(QWidget* parent) : QLineEdit(parent)
{
    // QLineEdit would insert dropped text itself, past the mask rules.
    setAcceptDrops(false);
}

bool CMACAddrEdit::SetMaskText(const QString& mask)
{
    if (!m_model.SetMaskText(mask))
        return false;
    // The model has just emptied its text, so the shown text must go too. A refused mask leaves
    // both as they were.
    clear();
    return true;
}

bool CMACAddrEdit::SetAcceptedChars(const std::vector<char32_t>& chars)
{
    if (!m_model.SetAcceptedChars(chars))
        return false;
    clear();
    return true;
}

// Runs one model operation on what is shown now. The model's own text may be stale before this, so
// edits must come through here.
template <typename Edit>
void CMACAddrEdit::Apply(Edit&& edit)
{
    // Without a selection selectionStart() gives -1, so the caret stands in for both ends.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? selectionEnd() : cursorPosition();
    m_model.SetState(text(), start, end);
    edit(m_model);
    // setText moves the caret to the end and signals a change, so it is skipped for equal text and
    // the caret or selection is set only afterwards.
    if (m_model.Text() != text())
        setText(m_model.Text());
    if (m_model.SelStart() == m_model.SelEnd())
        setCursorPosition(m_model.SelStart());
    else
        setSelection(m_model.SelStart(), m_model.SelEnd() - m_model.SelStart());
}

void CMACAddrEdit::ClearSelectionDigits()
{
    Apply([](CMACAddrModel& m) { m.Clear(); });
}

void CMACAddrEdit::PasteClipboard()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString clip = clipboard ? clipboard->text() : QString();
    if (clip.isEmpty())
        return;
    Apply([&](CMACAddrModel& m) { m.Paste(clip); });
}

void CMACAddrEdit::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Control) {
        m_ctrlDown = true;
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Shift+Insert stops here as well, since QLineEdit's own paste would bypass the mask.
    if (key == Qt::Key_Insert)
        return;
    if (key == Qt::Key_Delete) {
        ClearSelectionDigits();
        return;
    }
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (key == Qt::Key_X || key == Qt::Key_C || key == Qt::Key_V) {
        if (ctrl && !m_ctrlDown)
            return; // the control character the platform would produce changes nothing
        if (ctrl) {
            if (key == Qt::Key_X)
                ClearSelectionDigits();
            else if (key == Qt::Key_C)
                copy();
            else
                PasteClipboard();
            return;
        }
    }
    if (key == Qt::Key_Backspace) {
        Apply([](CMACAddrModel& m) { m.TypeChar(QChar(CMACAddrModel::kBackspace)); });
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty() && !ctrl && typed[0].isPrint()) {
        // One Apply for each character, so that each starts from the caret the previous one left.
        // Ctrl combinations such as Ctrl+A skip this branch and reach QLineEdit.
        for (const QChar c : typed)
            Apply([c](CMACAddrModel& m) { m.TypeChar(c); });
        return;
    }
    // Caret movement, selection, select-all and the like.
    QLineEdit::keyPressEvent(event);
}

void CMACAddrEdit::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Control)
        m_ctrlDown = false;
    QLineEdit::keyReleaseEvent(event);
}

void CMACAddrEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Composed text goes through the same rules as typed characters.
    const QString committed = event->commitString();
    // Only committed text is used; text still being composed is not shown.
    for (const QChar c : committed)
        Apply([c](CMACAddrModel& m) { m.TypeChar(c); });
    event->accept();
}

void CMACAddrEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Cu&t"), this, &CMACAddrEdit::ClearSelectionDigits)->setEnabled(hasSelectedText());
    menu.addAction(tr("&Copy"), this, &QLineEdit::copy)->setEnabled(hasSelectedText());
    // Paste stays enabled without a look at the clipboard, as PasteClipboard returns early when
    // there is no text.
    menu.addAction(tr("&Paste"), this, &CMACAddrEdit::PasteClipboard);
    menu.addAction(tr("&Delete"), this, &CMACAddrEdit::ClearSelectionDigits)->setEnabled(hasSelectedText());
    menu.addSeparator();
    menu.addAction(tr("Select &All"), this, &QLineEdit::selectAll);
    menu.exec(event->globalPos());
}
