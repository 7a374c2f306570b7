#pragma once
// The settings-tree item "Access Control" of the security area: the addresses allowed to reach
// the device's Modbus interface, and the switch that puts the list in force. Each entry's tick,
// address and netmask are edited in the list and written into the main unit's general
// information at once.

#include "ConfigPage.h"

class CAccessIpEntry;
class CIPAddressCtrl;
class CInCellListCtrl;
class QCheckBox;

class CSecurityAccessControlSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5048;
    enum Column { kCheckColumn, kNumberColumn, kAddressColumn, kNetmaskColumn };

    explicit CSecurityAccessControlSetting(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CSecurityAccessControlSetting() override;

    QCheckBox* SwitchBox() const { return m_switch; }
    CInCellListCtrl* List() const { return m_list; }
    // The address field laid over an "IP Address" or "Netmask" cell while it is edited.
    CIPAddressCtrl* CellAddress() const { return m_address; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CAccessIpEntry* EntryAt(int row) const;
    void FillRows();
    void OnCellClicked(int row, int column);
    void OnAddressLeft();

    QCheckBox* m_switch = nullptr;
    CInCellListCtrl* m_list = nullptr;
    CIPAddressCtrl* m_address = nullptr;
    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_loading = false;
};
