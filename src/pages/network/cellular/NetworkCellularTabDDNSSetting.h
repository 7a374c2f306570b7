#pragma once
// The "DDNS" tab of the cellular settings: registration of the device's cellular address with a
// dynamic DNS provider, behind its switch.

#include "ConfigPage.h"

#include <array>
#include <memory>

class CSwitchedFields;
class QCheckBox;
class QComboBox;
class QLineEdit;

class CNetworkCellularTabDDNSSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5029;
    static constexpr int kTextMax = 60;
    enum Edit { kHostName, kUserName, kPassword, kEditCount };

    CNetworkCellularTabDDNSSetting();
    ~CNetworkCellularTabDDNSSetting() override;

    QCheckBox* EnableBox() const;
    QComboBox* ProviderList() const { return m_provider; }
    QLineEdit* EditAt(int edit) const { return m_edits[static_cast<size_t>(edit)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    std::unique_ptr<CSwitchedFields> m_fields;
    QComboBox* m_provider = nullptr;
    std::array<QLineEdit*, kEditCount> m_edits{};
    // Set while the provider list is filled, whose selection changes are then not the user's.
    bool m_loading = false;
};
