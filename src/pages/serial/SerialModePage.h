#pragma once
// Common base of the pages that a serial port's page shows for the port's operation mode: each
// edits fields of the port record it is handed, writing every accepted value into it at once.
// A hidden mode page reacts to nothing, so the values written while it is filled are never
// taken for the user's.

#include "ConfigPage.h"

#include <cstdint>
#include <functional>

class CSerialPortSetting;
class QGridLayout;
class QLineEdit;

class CSerialModePage : public CConfigPage {
    Q_OBJECT
public:
    explicit CSerialModePage(QWidget* parent = nullptr) : CConfigPage(nullptr, parent) {}

    // Writes the record's values into the controls; the record stays the page's until the next.
    virtual void Fill(CSerialPortSetting* port);
    CSerialPortSetting* Port() const { return m_port; }

protected:
    using Getter = std::function<int(const CSerialPortSetting&)>;
    using Setter = std::function<void(CSerialPortSetting&, int)>;

    // An edit of the record field at the grid's row, with its label and unit label, checked on
    // every change against the range once the text has minLength characters: a refused value
    // shows the shared check's warning and the stored value again.
    QLineEdit* AddFieldEdit(QGridLayout* grid, int row, const QString& label, const QString& unit, Getter get,
                            Setter set, uint32_t min, uint32_t max, int minLength = 0);
    // The edit's text checked against the range and stored in the field; false when refused.
    bool CommitField(QLineEdit* edit, const QString& text, const Setter& set, uint32_t min, uint32_t max);

private:
    CSerialPortSetting* m_port = nullptr;
};
