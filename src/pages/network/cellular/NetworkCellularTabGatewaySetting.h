#pragma once
// The "Cellular Data Access" tab of the cellular settings: the data access server the device
// reports to over the cellular network (address, port, unique id and heartbeat), behind its
// switch.

#include "ConfigPage.h"

#include <array>
#include <memory>

class CIPAddressCtrl;
class CSwitchedFields;
class QCheckBox;
class QLineEdit;

class CNetworkCellularTabGatewaySetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5032;
    enum Number { kPort, kUniqueId, kHeartbeat, kNumberCount };

    CNetworkCellularTabGatewaySetting();
    ~CNetworkCellularTabGatewaySetting() override;

    QCheckBox* EnableBox() const;
    CIPAddressCtrl* AddressControl() const { return m_address; }
    QLineEdit* NumberEdit(int number) const { return m_numbers[static_cast<size_t>(number)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    std::unique_ptr<CSwitchedFields> m_fields;
    CIPAddressCtrl* m_address = nullptr;
    std::array<QLineEdit*, kNumberCount> m_numbers{};
};
