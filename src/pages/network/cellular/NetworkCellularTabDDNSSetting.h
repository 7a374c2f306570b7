#pragma once
// The "DDNS" tab of the cellular settings: registration of the device's cellular address with a
// dynamic DNS provider, behind its switch.

#include "ConfigPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CNetworkCellularTabDDNSSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5029;
    static constexpr int kTextMax = 60;
    enum Edit { kHostName, kUserName, kPassword, kEditCount };

    CNetworkCellularTabDDNSSetting();

    QCheckBox* EnableBox() const { return m_enable; }
    QComboBox* ProviderList() const { return m_provider; }
    QLineEdit* EditAt(int edit) const { return m_edits[static_cast<size_t>(edit)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void EnableFields(bool enabled);

    QCheckBox* m_enable = nullptr;
    QComboBox* m_provider = nullptr;
    std::array<QLineEdit*, kEditCount> m_edits{};
    std::array<QLabel*, kEditCount + 1> m_labels{};
    // Set while the provider list is filled, whose selection changes are then not the user's.
    bool m_loading = false;
};
