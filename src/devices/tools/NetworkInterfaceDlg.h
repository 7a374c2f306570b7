#pragma once
// Lets the user choose the workstation's network interface that the search and the address-table
// step select, by its description.

#include <QDialog>
#include <QString>

class QComboBox;

class CNetworkInterfaceDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 203, IDC_INTERFACE = 1108 };

    // currentName: the stored interface description; the entry equal to it is preselected.
    explicit CNetworkInterfaceDlg(const QString& currentName, QWidget* parent = nullptr);

    // The chosen description after the dialog closed with OK; empty before, or when no
    // interface could be chosen.
    QString GetSelectedInterface() const { return m_result; }

    QComboBox* InterfaceCombo() const { return m_combo; }

public slots:
    void accept() override;

private:
    void FillInterfaces();

    QString m_currentName;
    QString m_result;
    QComboBox* m_combo = nullptr;
};
