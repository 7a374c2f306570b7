#pragma once
// Changes the order of the selected configuration's expansion modules. The new order lives in
// the slots' user data (each slot's new position) until OK applies it.

#include <QDialog>

class CDeviceConfig;
class CDeviceForm;
class CListCtrlEx;
class QCheckBox;
class QPushButton;

class CSortExpansionDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 240, IDC_LIST = 1151, IDC_UP = 1282, IDC_DOWN = 1283, IDC_RESET_MODBUS = 60000 };
    static inline const QString kOrderQuestion = QStringLiteral(
        "If the modified order of expansion module channels has been used in Tapflow Plus, please check the settings "
        "again to prevent the system from crashing and lost of the configuration.");

    CSortExpansionDlg(CDeviceForm* form, QWidget* parent = nullptr);

    void OnMoveUp();
    void OnMoveDown();
    int SelectedRow() const { return m_selected; }
    CListCtrlEx* List() const { return m_list; }
    QCheckBox* ResetModbusCheck() const { return m_resetModbus; }

public slots:
    // Asks first; Cancel leaves the dialog open.
    void accept() override;

private:
    void FillList();
    void Swap(int row, int otherRow);

    CDeviceForm* m_form = nullptr;
    CDeviceConfig* m_config = nullptr;
    int m_selected = 0;
    bool m_updating = false;
    CListCtrlEx* m_list = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QCheckBox* m_resetModbus = nullptr;
};
