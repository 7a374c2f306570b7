#pragma once
// The parameter page of the action dialog: the kind of one THEN or ELSE action (a device output,
// register, timer, data log, FTP upload or remote action, or a message), its module and entry in
// the Type, Module and Parameter lists, and the state buttons, value, send period or FTP fields
// the kind takes. It keeps OK off while the kind has no entry to offer, checks its fields, reopens
// a stored action with its values and writes the record only when its host's OK asks.

#include "ConfigPage.h"

#include <array>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceDataLoggingProperty;
class CEventBaseTypeSettingDlg;
class CTFEvent;
class CTFproperty;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
struct TFSmsItem;

class CEventSettingDlg : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kStateCount = 3;

    CEventSettingDlg(CTFEvent& action, CDeviceConfig* config, QWidget* parent);
    // The dialog whose OK the page enables; before the page's controls are filled.
    void SetHost(CEventBaseTypeSettingDlg* host) { m_host = host; }
    // Fills the lists for the action or message kinds and reopens the stored action.
    void Init(int eventType);

    // After ACTION or the message button: the kinds of that type, the first one with its first
    // module and entry.
    void RefillLists(int eventType);
    // OK exactly when the Parameter list has entries.
    void UpdateOK();
    // The fields of the chosen kind; a failure shows its message and keeps the dialog open.
    bool Validate();
    // The SMS copy the action is to use (kind 54), made or kept; false, with the limit message
    // and nothing changed, when the setting has no free copy index. Other kinds drop the
    // action's copy.
    bool PrepareSmsCopy();
    // The chosen kind and its words into the action's record; words the kind does not use keep
    // their values.
    void WriteAction(int eventType);

    void OnTypeChanged();
    void OnModuleChanged();

    int SelectedKind() const;
    // The index of the checked state button, -1 for none.
    int StateChoice() const;
    QComboBox* TypeList() const { return m_type; }
    QComboBox* ModuleList() const { return m_module; }
    QComboBox* ParameterList() const { return m_parameter; }
    QRadioButton* StateButton(int index) const;
    QLineEdit* ValueEdit() const { return m_value; }
    QLineEdit* PeriodEdit() const { return m_period; }
    QComboBox* FtpClientList() const { return m_ftpClient; }
    QLineEdit* TimeRangeEdit() const { return m_timeRange; }
    QLineEdit* UploadPeriodEdit() const { return m_uploadPeriod; }
    bool IsValueRowShown() const;
    bool IsPeriodRowShown() const;
    bool IsFtpRowsShown() const;

private:
    void FillTypeList(int eventType);
    void FillModuleList();
    void FillParameterList();
    void ShowControlsForKind(int kind);
    void RestoreAction();
    void SelectModuleOfSlot(int slotIndex);
    void SelectEntry(QComboBox* list, const QVariant& data);
    void CheckState(int index);
    void UncheckStates();
    CDeviceConfigSlot* SelectedSlot() const;
    TFSmsItem* SelectedSms() const;
    int SelectedEntry() const;
    CDeviceDataLoggingProperty* DataLogOf(CDeviceConfigSlot* slot) const;

    CTFEvent& m_action;
    CDeviceConfig* m_config = nullptr;
    CEventBaseTypeSettingDlg* m_host = nullptr;
    CTFproperty* m_rules = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_module = nullptr;
    QComboBox* m_parameter = nullptr;
    QButtonGroup* m_states = nullptr;
    std::array<QRadioButton*, kStateCount> m_stateButtons{};
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_value = nullptr;
    std::array<QWidget*, 3> m_periodRow{};
    QLineEdit* m_period = nullptr;
    std::array<QWidget*, 8> m_ftpRows{};
    QComboBox* m_ftpClient = nullptr;
    QLabel* m_timeRangeLabel = nullptr;
    QLineEdit* m_timeRange = nullptr;
    QLineEdit* m_uploadPeriod = nullptr;
};
