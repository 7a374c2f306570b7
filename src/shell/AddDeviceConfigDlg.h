#pragma once
// The model choice of a new configuration (main units) or a new expansion slot (expansion
// modules), from the model table, sorted by display text.

#include <QDialog>
#include <QString>

class QComboBox;

class CAddDeviceConfigDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 197, IDC_MODEL = 1098 };
    enum Mode : int { kMainUnits = 0, kExpansionModules = 1 };
    static inline const QString kDefaultModel = QStringLiteral("N7612");

    // model: the key to preselect when the list has it.
    explicit CAddDeviceConfigDlg(int mode, QWidget* parent = nullptr, const QString& model = kDefaultModel);

    QString GetModel() const { return m_model; }
    QComboBox* ModelList() const { return m_list; }

public slots:
    void accept() override;

private:
    int m_mode = kMainUnits;
    QString m_model;
    QComboBox* m_list = nullptr;
};
