#pragma once
// How a cellular main unit below the Wi-Fi modes reaches its network: cellular only (always on,
// or on demand, brought up by a rule or by a call from one of the listed callers) or LAN with
// cellular as backup, whose connection check names a destination, how many failures in a row
// switch over and how often to retry. On N3300 units the link cannot be raised by a rule, and a
// call always wakes it, whatever is stored.

#include "ConfigPage.h"

#include <array>

class CDeviceConfigSlot;
class CInCellListCtrl;
class QAbstractButton;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CNetworkGeneralMajorSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5010;
    static constexpr int kDestinationLimit = 60;
    static constexpr int kPhoneNumberLimit = 20;
    enum Column { kIndexColumn, kPhoneColumn };

    explicit CNetworkGeneralMajorSetting(QWidget* parent = nullptr);

    QRadioButton* CellularOnlyRadio() const { return m_cellularOnly; }
    QRadioButton* LanPrimaryRadio() const { return m_lanPrimary; }
    QRadioButton* AlwaysOnRadio() const { return m_alwaysOn; }
    QRadioButton* OnDemandRadio() const { return m_onDemand; }
    QCheckBox* ByTapflowBox() const { return m_byTapflow; }
    QCheckBox* WakeOnCallBox() const { return m_wakeOnCall; }
    CInCellListCtrl* CallerList() const { return m_callers; }
    QLineEdit* DestinationEdit() const { return m_destination; }
    QLineEdit* CheckCountEdit() const { return m_checkCount; }
    QLineEdit* RetryIntervalEdit() const { return m_retryInterval; }
    // The labels, edits and notes of the connection check, in their order on the page.
    const std::array<QWidget*, 9>& ConnectionCheckControls() const { return m_check; }

    // Fills the controls from the property.
    void LoadSettings();
    // Enables the controls the two choices leave to the user.
    void UpdateControlStates();
    // One row per caller id, the number in the "Phone Number" cell.
    void LoadCallerIdList();

protected:
    // The form of the interface-selection page for Z3100 units: "Wake On Call" first, where
    // "By Tapflow Plus" stands on the other heads.
    explicit CNetworkGeneralMajorSetting(bool wakeOnCallFirst, QWidget* parent);

    // Whether the head's "Wake On Call" is always on (and "By Tapflow Plus" gone).
    virtual bool ForcesWakeOnCall(const CDeviceConfigSlot& head) const;

    bool BuildPage() override;
    void LoadPage() override;

private:
    bool IsWakeOnCallForced() const;
    void ShowForcedWakeOnCall();
    void OnCellClicked(int row, int column);
    void OnCellEditEnded(int row, int column, const QString& text);

    bool m_wakeOnCallFirst = false;
    QRadioButton* m_cellularOnly = nullptr;
    QRadioButton* m_lanPrimary = nullptr;
    QRadioButton* m_alwaysOn = nullptr;
    QRadioButton* m_onDemand = nullptr;
    QCheckBox* m_byTapflow = nullptr;
    QCheckBox* m_wakeOnCall = nullptr;
    CInCellListCtrl* m_callers = nullptr;
    QLineEdit* m_destination = nullptr;
    QLineEdit* m_checkCount = nullptr;
    QLineEdit* m_retryInterval = nullptr;
    std::array<QWidget*, 9> m_check{};
};
