/*
 * Builds a framed grid with a check box in its first row and appends label and control pairs below
 * it. The widgets of those pairs are remembered so that EnableRows can switch them together; the
 * caller connects the check box to it.
 */
#include "SwitchedFields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

CSwitchedFields::CSwitchedFields(QWidget* page, const QString& switchText, const QString& switchName)
{
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(10, 10, 10, 10);
    m_group = new QGroupBox(page);
    outer->addWidget(m_group);
    outer->addStretch(1);
    m_grid = new QGridLayout(m_group);
    m_grid->setColumnStretch(2, 1);
    m_switch = new QCheckBox(switchText, m_group);
    m_switch->setObjectName(switchName);
    m_grid->addWidget(m_switch, 0, 0, 1, 2, Qt::AlignLeft);
}

void CSwitchedFields::AddRow(const QString& label, QWidget* control)
{
    auto* text = new QLabel(label, m_group);
    // The check box occupies row 0, so the first added pair lands in row 1 and the next in row 2.
    const int row = m_grid->rowCount();
    m_grid->addWidget(text, row, 0);
    m_grid->addWidget(control, row, 1, Qt::AlignLeft);
    m_rows.push_back(text);
    m_rows.push_back(control);
}

void CSwitchedFields::EnableRows(bool enabled)
{
    for (QWidget* widget : m_rows)
        widget->setEnabled(enabled);
}
