#pragma once
// The EVENT page of the condition dialog: the state of one source the condition watches (a
// digital channel, a Boolean register, a serial tag, a timer, a schedule, a service entry or a
// system event), chosen in the Type, Module and Parameter lists and the state buttons. It keeps
// OK off while a kind that takes a parameter has none to offer, reopens a stored event with its
// slot, entry and state, and writes the record only when its host's OK asks.

#include "ConfigPage.h"

#include <array>

class CDeviceConfig;
class CDeviceConfigSlot;
class CTFTrigger;
class CTFproperty;
class CTriggerSettingDlg;
class QButtonGroup;
class QComboBox;
class QRadioButton;

class CTriggerDigitalDlg : public CConfigPage {
    Q_OBJECT
public:
    // No kind chosen yet.
    static constexpr int kNoKind = 14;

    CTriggerDigitalDlg(CTFTrigger& condition, CDeviceConfig* config, CTriggerSettingDlg* host, QWidget* parent);

    // After EVENT is chosen: OK off when a kind that takes a parameter has none.
    void OnShown();
    // The chosen kind, source and state into the condition's record.
    void WriteCondition();

    void OnTypeChanged();
    void OnModuleChanged();

    int SelectedKind() const;
    // The index of the checked state button, -1 for none.
    int StateChoice() const;
    QComboBox* TypeList() const { return m_type; }
    QComboBox* ModuleList() const { return m_module; }
    QComboBox* ParameterList() const { return m_parameter; }
    QRadioButton* StateButton(int index) const;

private:
    void FillTypeList();
    void FillModuleList();
    void FillParameterList(int kind, bool fromUser);
    void SelectStoredModule();
    void SelectStoredParameter();
    void ShowStates(const std::array<const char*, 5>& texts, int shown);
    void UncheckStates();
    void CheckState(int index);
    CDeviceConfigSlot* SelectedSlot() const;
    bool EnableOk(bool enable);

    CTFTrigger& m_condition;
    CDeviceConfig* m_config = nullptr;
    CTriggerSettingDlg* m_host = nullptr;
    CTFproperty* m_rules = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_module = nullptr;
    QComboBox* m_parameter = nullptr;
    QButtonGroup* m_states = nullptr;
    std::array<QRadioButton*, 5> m_stateButtons{};
    int m_lastKind = kNoKind;
};

// Whether an event kind takes a parameter entry.
bool EventKindTakesParameter(int kind);
