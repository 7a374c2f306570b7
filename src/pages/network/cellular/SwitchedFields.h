#pragma once
// A group of labelled fields behind a switch, as the small cellular tabs have them: the check box
// heads the group, and the labels and controls below it are enabled exactly while it is ticked.

#include <QString>

#include <vector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QWidget;

class CSwitchedFields {
public:
    // Lays the group out at the top of the page.
    CSwitchedFields(QWidget* page, const QString& switchText, const QString& switchName);

    QCheckBox* Switch() const { return m_switch; }
    QGroupBox* Group() const { return m_group; }
    // Adds a row below the others; the control is made by the caller as a child of Group().
    void AddRow(const QString& label, QWidget* control);
    // Enables or disables the rows' labels and controls.
    void EnableRows(bool enabled);

private:
    QGroupBox* m_group = nullptr;
    QGridLayout* m_grid = nullptr;
    QCheckBox* m_switch = nullptr;
    std::vector<QWidget*> m_rows;
};
