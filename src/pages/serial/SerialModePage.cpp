/*
 * Gives the mode pages their shared way of editing the port record, which they point at but don't
 * own. Fill swaps the record and then refreshes the bound edits, and CommitField lets a typed text
 * through to the record only when the range check accepts it.
 */
#include "SerialModePage.h"

#include "FieldBinder.h"

#include "LineEditTextSource.h"
#include "Validators.h"
#include "properties/SerialPortSetting.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

void CSerialModePage::Fill(CSerialPortSetting* port)
{
    // The getters of the bound edits read m_port, so it must change before the reload.
    m_port = port;
    ReloadBoundFields(this);
}

QLineEdit* CSerialModePage::AddFieldEdit(QGridLayout* grid, int row, const QString& label, const QString& unit,
                                         Getter get, Setter set, uint32_t min, uint32_t max, int minLength)
{
    auto* edit = new QLineEdit(this);
    grid->addWidget(new QLabel(label, this), row, 0);
    grid->addWidget(edit, row, 1);
    if (!unit.isEmpty())
        grid->addWidget(new QLabel(unit, this), row, 2);
    BindEditOnEveryEdit(
        edit, [this, get] { return m_port ? QString::number(get(*m_port)) : QString(); },
        [this, edit, set, min, max, minLength](const QString& text) {
            // True here means nothing to refuse: the text stays in the edit and the record keeps
            // its old value.
            if (!isVisible() || !m_port || text.size() < minLength)
                return true;
            return CommitField(edit, text, set, min, max);
        });
    return edit;
}

bool CSerialModePage::CommitField(QLineEdit* edit, const QString& text, const Setter& set, uint32_t min, uint32_t max)
{
    const CLineEditTextSource source(edit);
    if (ValidateUIntEdit(&source, min, max) != S_OK)
        return false;
    set(*m_port, static_cast<int>(text.toUInt()));
    return true;
}
