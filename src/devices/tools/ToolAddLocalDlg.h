#pragma once
// The LAN tab of the search dialog: runs the broadcast search of the device list, keeps the
// answers that pass the chosen filter (series, model, MAC address or IP address) and hands them
// to the device panel for the Device Library, logging each step.

#include "SearchTabPage.h"

#include "SearchFilter.h"

#include <array>

class CMyComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CToolAddLocalDlg : public CSearchTabPage {
    Q_OBJECT
public:
    enum {
        IDD = 5055,
        IDC_RADIO_SERIES = 3190,
        IDC_RADIO_MODEL = 3191,
        IDC_RADIO_MAC = 3192,
        IDC_RADIO_IP = 3193,
        IDC_RADIO_TO = 3204,
        IDC_RADIO_MASK = 3205,
        IDC_FIRST_IP = 3206,
        IDC_LAST_IP = 3207,
        IDC_MASK_IP = 3208,
        IDC_LAST_HINT = 3209,
        IDC_MODEL = 3210,
        IDC_SERIES = 3211,
        IDC_MAC4 = 3213,
        IDC_MAC5 = 3214,
        IDC_MAC6 = 3215,
        IDC_MAC_PREFIX = 1419,
        IDC_SUBMIT = 1415,
        IDC_CANCEL = 1282,
    };
    enum {
        IDS_FOUND = 581,
        IDS_TOTAL = 582,
        IDS_BEGIN = 583,
        IDS_END = 584,
        IDS_ALL = 2133,
    };

    // As the base class.
    CToolAddLocalDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent = nullptr);
    ~CToolAddLocalDlg() override;

    // The filter the controls describe now.
    SearchFilter CurrentFilter() const;
    QString StatusText() const { return m_statusText; }

    // Handlers.
    void OnFilterRadio(int radioId);
    void OnIpModeRadio(int radioId);
    void OnMacEdited(int index);
    void OnSubmit();

    CMyComboBox* SeriesCombo() const { return m_series; }
    CMyComboBox* ModelCombo() const { return m_model; }
    QRadioButton* Radio(int radioId) const;
    QLineEdit* MacEdit(int index) const { return m_mac[static_cast<size_t>(index)]; }
    QLineEdit* FirstIp() const { return m_firstIp; }
    QLineEdit* LastIp() const { return m_lastIp; }
    QLineEdit* MaskIp() const { return m_maskIp; }
    QLabel* PrefixLabel() const { return m_prefixLabel; }
    QLabel* LastHint() const { return m_lastHint; }
    QPushButton* SubmitButton() const { return m_submit; }

private:
    void FillCombos();

    CMyComboBox* m_series = nullptr;
    CMyComboBox* m_model = nullptr;
    QRadioButton* m_radioSeries = nullptr;
    QRadioButton* m_radioModel = nullptr;
    QRadioButton* m_radioMac = nullptr;
    QRadioButton* m_radioIp = nullptr;
    QRadioButton* m_radioTo = nullptr;
    QRadioButton* m_radioMask = nullptr;
    QLabel* m_prefixLabel = nullptr;
    std::array<QLineEdit*, 3> m_mac{};
    QLineEdit* m_firstIp = nullptr;
    QLineEdit* m_lastIp = nullptr;
    QLineEdit* m_maskIp = nullptr;
    QLabel* m_lastHint = nullptr;
    QPushButton* m_submit = nullptr;
    QPushButton* m_cancel = nullptr;
    std::array<uint8_t, 3> m_prefix{};
    QString m_statusText;
};
