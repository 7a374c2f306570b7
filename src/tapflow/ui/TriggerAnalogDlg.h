#pragma once
// The COMPARISON page of the condition dialog: a value of the device (a channel, counter,
// register, serial tag or the input voltage) compared by one of five operators with a constant,
// a percentage (AI only) or a second such value. Its number fields take digits only, are range
// checked by the first value's kind (serial tags by their tag type), and a stored comparison
// reopens with both operands, operator and mode. It writes the record only when its host's OK
// asks and the checks passed.

#include "ConfigPage.h"

#include <array>

class CDeviceConfig;
class CDeviceConfigSlot;
class CTFTrigger;
class CTriggerSettingDlg;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CTriggerAnalogDlg : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kNoKind = 12;
    enum Operand : int { kFirst = 0, kSecond = 1 };

    CTriggerAnalogDlg(CTFTrigger& condition, CDeviceConfig* config, CTriggerSettingDlg* host, QWidget* parent);

    void OnShown() { UpdateOK(); }
    // Range checks of the two edits; a failure shows the validator's box, puts "0" back and sets
    // the error flag.
    void ValidateConstant();
    void ValidatePercentage();
    bool HasError() const { return m_error; }
    void WriteCondition();

    void OnTypeChanged(int operand);
    void OnModuleChanged(int operand);
    void ApplyMode(int mode);

    int SelectedKind(int operand) const;
    int Mode() const;
    int Operator() const;
    QComboBox* TypeList(int operand) const { return m_type[static_cast<size_t>(operand)]; }
    QComboBox* ModuleList(int operand) const { return m_module[static_cast<size_t>(operand)]; }
    QComboBox* ParameterList(int operand) const { return m_parameter[static_cast<size_t>(operand)]; }
    QRadioButton* OperatorButton(int op) const;
    QRadioButton* ModeButton(int mode) const;
    QLineEdit* ConstantEdit() const { return m_constant; }
    QLineEdit* PercentageEdit() const { return m_percentage; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillTypeList(int operand);
    void FillModuleList(int operand);
    void FillParameterList(int kind, int operand, bool fromUser);
    void RestoreOperand(int operand);
    void UpdateOK();
    bool OperandComplete(int operand) const;
    CDeviceConfigSlot* SelectedSlot(int operand) const;
    void SelectSlot(int operand, int slotIndex);
    void CheckOnly(QButtonGroup* group, int id);

    CTFTrigger& m_condition;
    CDeviceConfig* m_config = nullptr;
    CTriggerSettingDlg* m_host = nullptr;
    std::array<QComboBox*, 2> m_type{};
    std::array<QComboBox*, 2> m_module{};
    std::array<QComboBox*, 2> m_parameter{};
    std::array<int, 2> m_lastKind{kNoKind, kNoKind};
    QButtonGroup* m_operators = nullptr;
    QButtonGroup* m_modes = nullptr;
    QLineEdit* m_constant = nullptr;
    QLineEdit* m_percentage = nullptr;
    bool m_error = false;
};
