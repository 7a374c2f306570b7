#pragma once
// The "General" tab of the cellular settings: the data network login of each of the two SIM
// cards (user name, password, PIN, APN, band, PPP authentication and dial command). Texts are
// stored when their edit is left, list choices when the list is left (or the tab is switched
// away from), so a choice is never lost to a click on another tab.

#include "ConfigPage.h"

#include <array>

class QComboBox;
class QLineEdit;

class CNetworkCellularTabGenaralSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5025;
    static constexpr int kTextLimit = 30;
    static constexpr int kDialCommandMin = 3;
    // Heads of this cellular mode or lower have no band to choose.
    static constexpr int kFixedBandModeMax = 1;
    enum Sim { kSim1, kSim2 };
    enum Edit { kUserName, kPassword, kSimPin, kAPN, kDialCommand };
    enum List { kBand, kPPPAuthentication };
    static constexpr int kSimCount = 2;
    static constexpr int kEditCount = 5;
    static constexpr int kListCount = 2;

    CNetworkCellularTabGenaralSetting();

    QLineEdit* EditAt(int sim, int edit) const { return m_edits[static_cast<size_t>(sim * kEditCount + edit)]; }
    QComboBox* ListAt(int sim, int list) const { return m_lists[static_cast<size_t>(sim * kListCount + list)]; }
    // Stores the choice every list shows, as leaving it would.
    void StoreListChoices();

protected:
    bool BuildPage() override;
    void LoadPage() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StoreListChoice(int sim, int list);

    std::array<QLineEdit*, kSimCount * kEditCount> m_edits{};
    std::array<QComboBox*, kSimCount * kListCount> m_lists{};
};
