#pragma once
// A single-line edit for a MAC address typed against a mask (CMACAddrModel holds the rules):
// overtype, upper-case digits, separators written as the digits arrive. Cut puts nothing on the
// clipboard (it clears like Delete); copy copies the text as shown. The owner reads text().

#include "MACAddrModel.h"

#include <QLineEdit>

class CMACAddrEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CMACAddrEdit(QWidget* parent = nullptr);

    bool SetMaskText(const QString& mask);
    QString GetMaskText() const { return m_model.GetMaskText(); }
    bool SetAcceptedChars(const std::vector<char32_t>& chars);

    // The edit operations, as the keys and the context menu reach them.
    void ClearSelectionDigits();
    void PasteClipboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    template <typename Edit>
    void Apply(Edit&& edit);

    CMACAddrModel m_model;
    // Set from a Ctrl key-down this edit received to the next Ctrl key-up; a Ctrl key pressed
    // while another window had the focus does not make X, C or V commands here.
    bool m_ctrlDown = false;
};
