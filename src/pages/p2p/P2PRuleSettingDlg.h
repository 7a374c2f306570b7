#pragma once
// "Peer-to-Peer Rule Settings": makes a new peer-to-peer rule (appended, or right after a rule)
// or changes one in place. The remote side names a channel of a device reached by its address,
// the local side one of this configuration's outputs that no other rule drives, and the
// criterion when the value is sent. Nothing reaches the property until every check of OK passes.

#include "P2PRuleChoices.h"
#include "P2PRuleDialogRunner.h"

#include <QDialog>

class CDeviceConfig;
class CDeviceConfigSlot;
class CDeviceP2PPropertyEx;
class CIOChannelSetting;
class CIPAddressCtrl;
class CP2PRule;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CP2PRuleSettingDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 225;

    // Edit names the rule at ruleIndex, insert puts the new rule after it, add ignores it.
    CP2PRuleSettingDlg(EP2PRuleMode mode, int ruleIndex, CDeviceP2PPropertyEx& property, CDeviceConfig& config,
                       QWidget* parent = nullptr);
    ~CP2PRuleSettingDlg() override;

    // The checks of OK in their order, each refusal shown in a box; on success the rule is
    // stored and true returned. The dialog stays open either way: accept closes it.
    bool OnOK();
    // The value edit's check when it loses the focus; false (the edit then holds the range's
    // minimum) when refused.
    bool CheckDisconnectionValue();

    // The controls, for the tests and the picture tool.
    CIPAddressCtrl* RemoteAddress() const { return m_remoteAddress; }
    QComboBox* RemoteSlotList() const { return m_remoteSlot; }
    QComboBox* ModuleList() const { return m_module; }
    QComboBox* RemoteTypeList() const { return m_remoteType; }
    QComboBox* RemoteChannelList() const { return m_remoteChannel; }
    QComboBox* LocalSlotList() const { return m_localSlot; }
    QComboBox* LocalTypeList() const { return m_localType; }
    QComboBox* LocalChannelList() const { return m_localChannel; }
    QComboBox* DisconnectionList() const { return m_disconnection; }
    QLineEdit* ValueEdit() const { return m_valueEdit; }
    QLabel* ValueUnit() const { return m_valueUnit; }
    QCheckBox* OnChangeCheck() const { return m_onChange; }
    QLineEdit* PercentageEdit() const { return m_percentEdit; }
    QLabel* PercentageUnit() const { return m_percentUnit; }
    QCheckBox* IntervalCheck() const { return m_interval; }
    QLineEdit* IntervalEdit() const { return m_intervalEdit; }

    // What a user's pick in a list sets off (the lists' activated signals call these).
    void OnRemoteSlotChosen();
    void OnModuleChosen();
    void OnRemoteTypeChosen();
    void OnLocalSlotChosen();
    void OnLocalTypeChosen();
    void OnLocalChannelChosen();
    void OnDisconnectionChosen();

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Open();
    // Each fills its list and the lists after it.
    void FillRemoteSlots();
    void FillModules();
    void FillRemoteTypes();
    void FillRemoteChannels();
    void ShowCriterion();
    void FillLocalSlots();
    void FillLocalTypes();
    void FillLocalChannels();
    void FillDisconnectionModes();
    void ShowValueEdit();
    // The selected AO channel's safe-mode value into the value edit.
    void ShowSafeModeValue();
    // A changed remote side rebuilds the local type list unless its choice still fits.
    void OnRemoteSideChanged();

    int SelectedRemoteKind() const;
    int SelectedLocalKind() const;
    CDeviceConfigSlot* SelectedLocalSlot() const;
    // The selected local AO channel; null for any other choice.
    CIOChannelSetting* SelectedAoChannel() const;
    bool Refuse(int stringId);
    void Store(CP2PRule& rule) const;

    EP2PRuleMode m_mode;
    int m_ruleIndex;
    CDeviceP2PPropertyEx& m_property;
    CDeviceConfig& m_config;
    // The rule being edited; null for a new one.
    CP2PRule* m_rule = nullptr;
    CP2PRuleChoices m_choices;
    // Set while the lists are first filled, when the edited rule's local choices are taken.
    bool m_opening = true;

    CIPAddressCtrl* m_remoteAddress = nullptr;
    QComboBox* m_remoteSlot = nullptr;
    QComboBox* m_module = nullptr;
    QComboBox* m_remoteType = nullptr;
    QComboBox* m_remoteChannel = nullptr;
    QComboBox* m_localSlot = nullptr;
    QComboBox* m_localType = nullptr;
    QComboBox* m_localChannel = nullptr;
    QComboBox* m_disconnection = nullptr;
    QLineEdit* m_valueEdit = nullptr;
    QLabel* m_valueUnit = nullptr;
    QCheckBox* m_onChange = nullptr;
    QLineEdit* m_percentEdit = nullptr;
    QLabel* m_percentUnit = nullptr;
    QCheckBox* m_interval = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
};
