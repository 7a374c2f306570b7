#pragma once
// The "Advanced" tab of the Wi-Fi host: transmission rate and power, fragmentation and RTS
// thresholds, WMM, and turbo roaming (AP alive check, AP candidate threshold, roaming threshold
// and difference, three scan channels). The rate list, the scan channels and the roaming
// threshold shown follow the radio type of the "Basic" tab, so the host hands the tab its
// configuration again, which reloads it, whenever it is chosen.

#include "ConfigPage.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CWifiTabAwsSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5041;
    static constexpr int kRFTypeA = 3;
    enum Number { kFragmentation, kRTS, kAPCandidate, kRoamingThreshold, kRoamingDifference, kNumberCount };
    static constexpr int kScanChannelCount = 3;

    explicit CWifiTabAwsSetting(QWidget* parent = nullptr);

    // The tab's numeric edits as their focus loss checks and stores them, also while the tab is
    // hidden; false when the entry was refused (the stored value is shown again either way).
    bool CommitFragmentationThreshold() { return CommitNumber(kFragmentation); }
    bool CommitRTSThreshold() { return CommitNumber(kRTS); }
    bool CommitAPCandidateThreshold() { return CommitNumber(kAPCandidate); }
    bool CommitRoamingThreshold() { return CommitNumber(kRoamingThreshold); }
    bool CommitRoamingDifference() { return CommitNumber(kRoamingDifference); }

    QComboBox* RateList() const { return m_rate; }
    QComboBox* PowerList() const { return m_power; }
    QComboBox* WMMList() const { return m_wmm; }
    QCheckBox* TurboRoamingBox() const { return m_turboRoaming; }
    QComboBox* APAliveCheckList() const { return m_apAlive; }
    QComboBox* ScanChannelList(int index) const { return m_scan[static_cast<size_t>(index)]; }
    QLineEdit* NumberEdit(int number) const { return m_numbers[static_cast<size_t>(number)]; }
    QLabel* NumberLabel(int number) const { return m_numberLabels[static_cast<size_t>(number)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    int RFType() const;
    bool CommitNumber(int number);
    QString StoredNumberText(int number) const;
    void FillTransmissionRates();
    void FillScanChannels();
    void EnableTurboRoamingControls();
    bool IsScanChannelChoiceValid(int channel, int index) const;
    int StoredScanChannel(int channel) const;
    void StoreScanChannel(int channel, int index);

    QComboBox* m_rate = nullptr;
    QComboBox* m_power = nullptr;
    QComboBox* m_wmm = nullptr;
    QCheckBox* m_turboRoaming = nullptr;
    QComboBox* m_apAlive = nullptr;
    std::array<QComboBox*, kScanChannelCount> m_scan{};
    std::array<QLineEdit*, kNumberCount> m_numbers{};
    std::array<QLabel*, kNumberCount> m_numberLabels{};
    std::array<QLabel*, kNumberCount> m_numberUnits{};
    std::vector<QWidget*> m_roamingControls; // everything of the roaming frame below its box
    // The radio type whose roaming threshold the edit shows, so a commit made after the "Basic"
    // tab changed the type still stores into the field the edit was filled from.
    int m_loadedRFType = -1;
};
