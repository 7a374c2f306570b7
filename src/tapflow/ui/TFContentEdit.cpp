#include "TFContentEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include <algorithm>

namespace {

// Keys that put characters into the edit (a line break included); control keys and shortcuts
// pass as they are.
bool InsertsText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    return text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

CTFContentEdit::CTFContentEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
}

int CTFContentEdit::Room() const
{
    const QTextCursor cursor = textCursor();
    const int kept = static_cast<int>(toPlainText().size()) - (cursor.selectionEnd() - cursor.selectionStart());
    return std::max(0, m_limit - kept);
}

void CTFContentEdit::keyPressEvent(QKeyEvent* event)
{
    if (InsertsText(event)) {
        const int added = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter
                              ? 1
                              : static_cast<int>(event->text().size());
        if (added > Room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CTFContentEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const int room = Room();
    if (commit.size() > room) {
        QInputMethodEvent cut(event->preeditString(), event->attributes());
        cut.setCommitString(commit.left(room), event->replacementStart(), event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&cut);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void CTFContentEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText())
        return;
    QString text = source->text();
    // Counted as the edit keeps it: one character per line break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text = text.left(Room());
    // Nothing fits: the selection stays, as for a refused key.
    if (!text.isEmpty())
        insertPlainText(text);
}
