#pragma once
// The "VPN" tab of the cellular settings: the IPsec tunnel from the device's cellular interface
// to a remote network, with its endpoint and subnets, and below them the manual-key page or the
// ISAKMP/PSK page as the tunnel mode says. "Enable VPN" enables everything else on the tab and
// on both key pages; the mode picks the key page even while the tunnel is off.

#include "ConfigPage.h"

#include <array>

class CIPAddressCtrl;
class CNetworkCellularTabVPNSettingESP;
class CNetworkCellularTabVPNSettingPSK;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;

class CNetworkCellularTabVPNSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5026;
    enum Address { kRemoteEndpoint, kRemoteSubnet, kRemoteNetmask, kLocalSubnet, kLocalNetmask, kAddressCount };

    CNetworkCellularTabVPNSetting();
    ~CNetworkCellularTabVPNSetting() override;

    QCheckBox* EnableBox() const { return m_enable; }
    QComboBox* TunnelModeList() const { return m_tunnelMode; }
    CIPAddressCtrl* AddressControl(int address) const { return m_addresses[static_cast<size_t>(address)]; }
    CNetworkCellularTabVPNSettingESP* ManualKeyPage() const { return m_manualKey; }
    CNetworkCellularTabVPNSettingPSK* PreSharedKeyPage() const { return m_preSharedKey; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void ApplyEnable(bool enabled);
    void ShowKeyPage(int mode);
    bool CommitNetmask(int address, const QString& text);

    QGroupBox* m_group = nullptr;
    QCheckBox* m_enable = nullptr;
    QLabel* m_tunnelModeLabel = nullptr;
    QComboBox* m_tunnelMode = nullptr;
    std::array<CIPAddressCtrl*, kAddressCount> m_addresses{};
    std::array<QLabel*, kAddressCount> m_labels{};
    CNetworkCellularTabVPNSettingESP* m_manualKey = nullptr;
    CNetworkCellularTabVPNSettingPSK* m_preSharedKey = nullptr;
};
