#pragma once
// The "ISAKMP/PSK" page of the cellular VPN tab: the pre-shared key and local identity of an
// ISAKMP-keyed tunnel, the proposals of its two phases with their SA lifetimes, and four protocol
// options. Lists and check boxes are stored as chosen, texts when their edit is left.

#include "ConfigPage.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CNetworkCellularTabVPNSettingPSK : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5031;
    static constexpr int kTextLimit = 32;
    static constexpr int kLifetimeLimit = 5;
    static constexpr int kLifetimeMin = 600;
    static constexpr int kLifetimeMax = 86400;
    enum List { kIdentityOption, kP1OperationMode, kP1Encryption, kP1Authentication, kP1DHGroup, kP2Encryption,
                kP2Authentication, kP2DHGroup, kListCount };
    enum Check { kPFS, kNATTraversal, kAntiReplay, kDPD, kCheckCount };
    enum Text { kPSK, kIdentity, kTextCount };
    enum Phase { kPhase1, kPhase2, kPhaseCount };

    CNetworkCellularTabVPNSettingPSK();

    QComboBox* ListAt(int list) const { return m_lists[static_cast<size_t>(list)]; }
    QCheckBox* CheckAt(int check) const { return m_checks[static_cast<size_t>(check)]; }
    QLineEdit* TextAt(int text) const { return m_texts[static_cast<size_t>(text)]; }
    QLineEdit* LifetimeEdit(int phase) const { return m_lifetimes[static_cast<size_t>(phase)]; }
    // Enables or disables every control of the page, as the tab's "Enable VPN" says.
    void EnableControls(bool enabled);

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    std::array<QComboBox*, kListCount> m_lists{};
    std::array<QCheckBox*, kCheckCount> m_checks{};
    std::array<QLineEdit*, kTextCount> m_texts{};
    std::array<QLineEdit*, kPhaseCount> m_lifetimes{};
};
