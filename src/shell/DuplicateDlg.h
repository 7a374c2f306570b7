#pragma once
// Makes a number of copies of the panel's selected configuration, each named after it with a
// serial number appended and, when asked, with consecutive IP addresses.

#include <QDialog>

#include <cstdint>

class CDeviceConfig;
class CDeviceForm;
class QCheckBox;
class QLineEdit;

class CDuplicateDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 5053,
        IDC_COUNT_LABEL = 1399,
        IDC_COUNT = 1178,
        IDC_COUNT_RANGE_LABEL = 1400,
        IDC_SERIAL_LABEL = 1418,
        IDC_SERIAL = 1404,
        IDC_NEW_ADDRESS = 1402,
        IDC_ADDRESS = 1403,
    };
    static constexpr int kCountRangeId = 3226;
    static constexpr int kSerialRangeId = 3227;

    CDuplicateDlg(CDeviceForm* form, QWidget* parent = nullptr);

    // The edits' focus-out checks: a value out of range shows its message and the edit the
    // number kept before.
    void OnCountEdited();
    void OnSerialEdited();

    int Count() const { return m_count; }
    int FirstSerial() const { return m_firstSerial; }
    QLineEdit* CountEdit() const { return m_countEdit; }
    QLineEdit* SerialEdit() const { return m_serialEdit; }
    QCheckBox* NewAddressCheck() const { return m_newAddress; }
    QLineEdit* AddressEdit() const { return m_addressEdit; }

public slots:
    // Makes the copies, then closes with OK.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CDeviceForm* m_form = nullptr;
    CDeviceConfig* m_config = nullptr;
    int m_count = 1;
    int m_firstSerial = 0;
    QLineEdit* m_countEdit = nullptr;
    QLineEdit* m_serialEdit = nullptr;
    QCheckBox* m_newAddress = nullptr;
    QLineEdit* m_addressEdit = nullptr;
};
