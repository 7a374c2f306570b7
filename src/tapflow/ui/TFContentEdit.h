#pragma once
// The multi-line edit of the content editors, with a character limit of its own: typing, pasting,
// dropping and input-method text stop at the limit (a paste keeps what fits). Text the program
// puts in is taken whole, so a lower limit never shortens what is there.

#include <QPlainTextEdit>

class CTFContentEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit CTFContentEdit(QWidget* parent = nullptr);

    void SetLimit(int characters) { m_limit = characters; }
    int Limit() const { return m_limit; }
    // Characters the user may still add in place of the selection.
    int Room() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int m_limit = 0;
};
