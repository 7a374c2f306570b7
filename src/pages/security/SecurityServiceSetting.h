#pragma once
// The settings-tree item "Service Setting" of the security area: the device's network services,
// one row each, switched on or off with the row's tick. A service's switch lives in the setting
// that owns it (the web server in the network settings, the SNMP agent in the SNMP settings, and
// so on); the page copies it into the service record on opening and writes both on every tick.

#include "ConfigPage.h"

class CListCtrlEx;
class CServiceSetting;
class QLabel;

class CSecurityServiceSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5057;
    enum Column { kCheckColumn, kNumberColumn, kServiceColumn, kProtocolColumn, kPortColumn };

    explicit CSecurityServiceSetting(CDeviceConfig* config, QWidget* parent = nullptr);

    CListCtrlEx* List() const { return m_list; }
    QLabel* Note() const { return m_note; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CServiceSetting* RecordAt(int row) const;
    void OnTicked(int row);

    CListCtrlEx* m_list = nullptr;
    QLabel* m_note = nullptr;
    bool m_loading = false;
};
