#pragma once
// The "Manual Key" page of the cellular VPN tab: for incoming and for outgoing traffic, the
// security parameter index, the encryption and authentication modes and their keys of a manually
// keyed tunnel. A mode's key length limits its key; choosing another mode empties the key on the
// screen, and the stored key changes only when its edit is left.

#include "ConfigPage.h"

#include <array>

class QComboBox;
class QLineEdit;

class CNetworkCellularTabVPNSettingESP : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5030;
    static constexpr int kSpiLimit = 10;
    enum Direction { kIncoming, kOutgoing };
    enum Mode { kEncryption, kAuthentication };
    static constexpr int kDirectionCount = 2;
    static constexpr int kModeCount = 2;

    CNetworkCellularTabVPNSettingESP();

    QLineEdit* SpiEdit(int direction) const { return m_spi[static_cast<size_t>(direction)]; }
    QComboBox* ModeList(int direction, int mode) const { return m_modes[Slot(direction, mode)]; }
    QLineEdit* KeyEdit(int direction, int mode) const { return m_keys[Slot(direction, mode)]; }
    // Enables or disables every control of the page, as the tab's "Enable VPN" says.
    void EnableControls(bool enabled);

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    static size_t Slot(int direction, int mode) { return static_cast<size_t>(direction * kModeCount + mode); }
    // The mode's key length, or the longest of its list's modes for a mode outside the tables.
    int KeyLimit(int direction, int mode, int index) const;
    void ChooseMode(int direction, int mode, int index);

    std::array<QLineEdit*, kDirectionCount> m_spi{};
    std::array<QComboBox*, kDirectionCount * kModeCount> m_modes{};
    std::array<QLineEdit*, kDirectionCount * kModeCount> m_keys{};
};
