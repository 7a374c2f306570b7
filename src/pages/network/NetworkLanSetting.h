#pragma once
// The "LAN" item: the main unit's Ethernet address settings. Option 0 of the IP configuration
// list is the one under which the addresses are typed in; the device address may not fall among
// the addresses of the expansion modules, and the netmask must be one the device can use.
// Cellular heads of the Wi-Fi modes always use option 0.

#include "ConfigPage.h"

#include <array>

class CIPAddressCtrl;
class QComboBox;
class QLabel;

class CNetworkLanSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5001;
    static constexpr int kCellularModeFixed = 20; // from this cellular mode on the option is fixed
    enum Address { kIpAddress, kNetmask, kGateway, kDns1, kDns2, kAddressCount };

    explicit CNetworkLanSetting(QWidget* parent = nullptr);

    QComboBox* IpConfigurationList() const { return m_ipConfiguration; }
    CIPAddressCtrl* AddressControl(int address) const { return m_addresses[static_cast<size_t>(address)]; }
    QLabel* AddressLabel(int address) const { return m_labels[static_cast<size_t>(address)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    bool IsK3100Head() const;
    void ChooseIpConfiguration(int index);
    bool CommitIpAddress(const QString& text);
    bool CommitNetmask(const QString& text);

    QComboBox* m_ipConfiguration = nullptr;
    std::array<CIPAddressCtrl*, kAddressCount> m_addresses{};
    std::array<QLabel*, kAddressCount> m_labels{};
};
