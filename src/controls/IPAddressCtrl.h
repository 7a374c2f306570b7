#pragma once
// The IPv4 address field of the setting pages: four octet fields of up to three digits with dots
// between them, each blank or 0 to 255, the whole field blank when nothing is typed. Three digits
// or a "." move on to the next octet, Backspace at an octet's start back to the one before. It
// tells each octet the user changed, and when the focus leaves the whole field for another
// control. Pages read and fill it only through GetIPAddressCtrlText and SetIPAddressCtrlText.

#include "AddressField.h"

#include <QWidget>

#include <array>

class QLineEdit;

class CIPAddressCtrl : public QWidget, public IAddressField {
    Q_OBJECT
public:
    explicit CIPAddressCtrl(QWidget* parent = nullptr);

    Octets Fields() const override;
    void SetFields(const Octets& octets) override;
    // Every octet blank.
    void ClearAddress();
    bool IsBlank() const;
    // How many octets hold a value.
    int FilledFieldCount() const;

    // The octet's edit (0 to 3), for placing the focus and for the tests.
    QLineEdit* FieldEdit(int field) const { return m_fields[static_cast<size_t>(field)]; }

signals:
    // The user changed the octet (never when the program sets the address).
    void FieldChanged(int field);
    // The focus went from the field to another control of the program; moving between octets, a
    // box or another window taking the focus is no leave.
    void FocusLost();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int FieldOf(const QObject* object) const;
    void OnFieldEdited(int field);
    void MoveTo(int field, bool atStart);

    std::array<QLineEdit*, 4> m_fields{};
};
