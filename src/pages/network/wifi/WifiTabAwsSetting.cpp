/*
 * Shows and stores the advanced wireless settings, with the choice of some fields depending on the
 * radio type. BuildPage creates the controls and binds them to the network settings, and LoadPage
 * fills the lists for the current radio type before the stored values are shown. Numbers go
 * through one table of ranges and one CommitNumber, used both when an edit is left and when the
 * host commits a hidden tab. The radio type seen at loading is kept in m_loadedRFType, which ties
 * the roaming threshold on screen to the setting it came from.
 */
#include "WifiTabAwsSetting.h"

#include "WifiIndexList.h"

#include "FieldBinder.h"
#include "PlacedWidgets.h"

#include "HeadProperties.h"
#include "NumericText.h"
#include "PlainTextSource.h"
#include "Prompter.h"
#include "Validators.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

using Network = CDeviceNetworkSettingProperty;

const QString kNoScanChannel = QStringLiteral("Select at least one Scan Channel.");

// What addNumber needs to lay out one numeric edit and CommitNumber needs to check it.
struct NumberField {
    const char* label;
    const char* unit;
    int min;
    int max;
    int maxLength;
    bool isSigned; // checked as a signed number (ValidateIntEdit), else as an unsigned one
};

// The rows are found by the Number enum, so both must keep the same order. The length has to leave
// room for the longest legal entry, sign included: 4 characters for 2346 as well as for -100.
const std::array<NumberField, CWifiTabAwsSetting::kNumberCount> kNumberFields = {{
    {"Fragmentation Threshold", "(256 to 2346)", 256, 2346, 4, false},
    {"RTS Threshold", "(256 to 2346)", 256, 2346, 4, false},
    {"AP Candidate Threshold", "dBm (-100 to -35)", -100, -35, 4, true},
    {"Roaming Threshold", "dBm (-100 to -35)", -100, -35, 4, true},
    {"Roaming Difference", "(5 to 20)", 5, 20, 2, false},
}};

// Member pointers to the option list, getter and setter of one radio type, so the rate code needs
// no switch over the types.
struct RateSet {
    QStringList (Network::*options)() const;
    int (Network::*get)() const;
    int (Network::*set)(int);
};

// The rate list of each radio type, by its index.
const std::array<RateSet, 4> kRates = {{
    {&Network::GetAdvTransmissionRateBOptions, &Network::GetAdvTransmissionRateBSelect,
     &Network::SetAdvTransmissionRateBSelect},
    {&Network::GetAdvTransmissionRateGOptions, &Network::GetAdvTransmissionRateGSelect,
     &Network::SetAdvTransmissionRateGSelect},
    {&Network::GetAdvTransmissionRateBGOptions, &Network::GetAdvTransmissionRateBGSelect,
     &Network::SetAdvTransmissionRateBGSelect},
    {&Network::GetAdvTransmissionRateAOptions, &Network::GetAdvTransmissionRateASelect,
     &Network::SetAdvTransmissionRateASelect},
}};

// Gives null for an index outside the table, including the -1 that RFType returns without network
// settings. Index 3 gives the last row, the A rates.
const RateSet* RatesOf(int rfType)
{
    return rfType >= 0 && rfType < int(kRates.size()) ? &kRates[size_t(rfType)] : nullptr;
}

using ScanGet = int (Network::*)() const;
using ScanSet = int (Network::*)(int);
// These four tables are indexed by the scan channel, 0 to 2. The A pair serves radio type kRFTypeA
// and the B/G pair serves any other type, so a getter and a setter must be picked by the same
// test.
const std::array<ScanGet, 3> kScanGetA = {&Network::GetAdvTurboRoamingScanChannelsASelect0,
                                          &Network::GetAdvTurboRoamingScanChannelsASelect1,
                                          &Network::GetAdvTurboRoamingScanChannelsASelect2};
const std::array<ScanSet, 3> kScanSetA = {&Network::SetAdvTurboRoamingScanChannelsASelect0,
                                          &Network::SetAdvTurboRoamingScanChannelsASelect1,
                                          &Network::SetAdvTurboRoamingScanChannelsASelect2};
const std::array<ScanGet, 3> kScanGetBG = {&Network::GetAdvTurboRoamingScanChannelsB_G_BGSelect0,
                                           &Network::GetAdvTurboRoamingScanChannelsB_G_BGSelect1,
                                           &Network::GetAdvTurboRoamingScanChannelsB_G_BGSelect2};
const std::array<ScanSet, 3> kScanSetBG = {&Network::SetAdvTurboRoamingScanChannelsB_G_BGSelect0,
                                           &Network::SetAdvTurboRoamingScanChannelsB_G_BGSelect1,
                                           &Network::SetAdvTurboRoamingScanChannelsB_G_BGSelect2};

} // namespace

CWifiTabAwsSetting::CWifiTabAwsSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

// Reads the stored type at each call, so it can already differ from m_loadedRFType after a change
// on the Basic tab.
int CWifiTabAwsSetting::RFType() const
{
    const Network* network = NetworkOf(DeviceConfig());
    return network ? network->GetRFTypeSelect() : -1;
}

bool CWifiTabAwsSetting::BuildPage()
{
    auto network = [this] { return NetworkOf(DeviceConfig()); };
    auto addList = [this](const QString& label, QWidget* parent, int x, int y, const char* name) {
        MakePlacedLabel(label, parent, QRect(x, y, 170, 22));
        auto* list = new QComboBox(parent);
        list->setObjectName(QString::fromLatin1(name));
        list->setGeometry(x + 180, y, 200, 24);
        return list;
    };
    m_rate = addList(QStringLiteral("Transmission Rate"), this, 20, 15, "TransmissionRate");
    m_power = addList(QStringLiteral("Transmission Power"), this, 20, 47, "TransmissionPower");

    // A control that turbo roaming should switch must be a direct child of this frame and exist
    // before the loop further down collects them.
    auto* roaming = new QGroupBox(this);
    roaming->setGeometry(15, 185, 600, 250);
    // Creates the label, edit and unit of one table row and files them under its number, where
    // CommitNumber and EnableTurboRoamingControls find them.
    auto addNumber = [this](int number, QWidget* parent, int x, int y) {
        const NumberField& field = kNumberFields[size_t(number)];
        m_numberLabels[size_t(number)] = MakePlacedLabel(QString::fromLatin1(field.label), parent, QRect(x, y, 170, 22));
        auto* edit = new QLineEdit(parent);
        // The object name is the label without its spaces, so "RTS Threshold" becomes
        // "RTSThreshold"; rewording a label renames the edit too.
        edit->setObjectName(QString::fromLatin1(field.label).remove(u' '));
        edit->setGeometry(x + 180, y, 80, 24);
        edit->setMaxLength(field.maxLength);
        m_numbers[size_t(number)] = edit;
        m_numberUnits[size_t(number)] = MakePlacedLabel(QString::fromLatin1(field.unit), parent, QRect(x + 270, y, 150, 22));
        // The text handed over is not used, because CommitNumber reads the edit itself and so
        // works the same when the host calls it.
        BindEditOnLeave(
            edit, [this, number] { return StoredNumberText(number); },
            [this, number](const QString&) {
                // A hidden tab's edits are stored by the host's commits instead.
                return !isVisible() || CommitNumber(number);
            });
    };
    addNumber(kFragmentation, this, 20, 79);
    addNumber(kRTS, this, 20, 111);
    m_wmm = addList(QStringLiteral("WMM"), this, 20, 143, "WMM");

    m_turboRoaming = new QCheckBox(QStringLiteral("Enable Turbo Roaming"), roaming);
    m_turboRoaming->setObjectName(QStringLiteral("TurboRoaming"));
    m_turboRoaming->setGeometry(10, 0, 250, 22);
    m_apAlive = addList(QStringLiteral("AP Alive Check"), roaming, 10, 30, "APAliveCheck");
    addNumber(kAPCandidate, roaming, 10, 62);
    addNumber(kRoamingThreshold, roaming, 10, 94);
    addNumber(kRoamingDifference, roaming, 10, 126);
    for (int channel = 0; channel < kScanChannelCount; ++channel) {
        const QString label = QStringLiteral("Scan Channel %1").arg(channel + 1);
        // The lists stand 30 pixels apart, at 158, 188 and 218, and the last one ends at 242
        // within the frame's height of 250.
        m_scan[size_t(channel)] = addList(label, roaming, 10, 158 + 30 * channel, "ScanChannel");
    }
    // Everything of the frame but its box is what turbo roaming switches.
    for (QWidget* child : roaming->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != m_turboRoaming)
            m_roamingControls.push_back(child);

    BindButtonOnClick(
        m_turboRoaming, [network] { return network() && network()->GetAdvTurboRoamingSelect() != 0; },
        [this, network](bool checked) {
            if (!network())
                return false;
            network()->SetAdvTurboRoamingSelect(checked ? 1 : 0);
            EnableTurboRoamingControls();
            return true;
        });
    // BindWifiIndexList takes one fixed getter and setter, but here the pair depends on the radio
    // type, so it is looked up each time the list is read or changed.
    BindComboOnChoice(
        m_rate,
        [this, network] {
            const RateSet* rates = RatesOf(RFType());
            return network() && rates ? (network()->*rates->get)() : -1;
        },
        [this, network](int index) {
            const RateSet* rates = RatesOf(RFType());
            if (network() && rates && index >= 0)
                (network()->*rates->set)(index);
            return true;
        });
    BindWifiIndexList(m_power, network, &Network::GetAdvTransmissionPowerSelect, &Network::SetAdvTransmissionPowerSelect);
    BindWifiIndexList(m_wmm, network, &Network::GetAdvWMMSelect, &Network::SetAdvWMMSelect);
    // The AP candidate threshold is usable only with entry 0 of this list, so the enabled state is
    // worked out again after each choice.
    BindWifiIndexList(m_apAlive, network, &Network::GetAdvTurboRoamingAPAliveCheckSelect,
                      &Network::SetAdvTurboRoamingAPAliveCheckSelect, [this](int) { EnableTurboRoamingControls(); });
    for (int channel = 0; channel < kScanChannelCount; ++channel) {
        BindComboOnChoice(
            m_scan[size_t(channel)], [this, channel] { return StoredScanChannel(channel); },
            [this, channel](int index) {
                if (index < 0 || !NetworkOf(DeviceConfig()))
                    return false;
                // The choice is checked against the channels still stored, so this has to happen
                // before the new index is written.
                if (!IsScanChannelChoiceValid(channel, index)) {
                    Prompt(0, kNoScanChannel, PromptKind::Ok, this);
                    return false;
                }
                StoreScanChannel(channel, index);
                return true;
            });
    }
    return true;
}

// The order matters: the radio type is noted and the lists are filled first, because the base
// class then shows stored indexes and the roaming threshold that belongs to that type. The enabled
// state comes last, since it reads the turbo roaming box that has just been loaded.
void CWifiTabAwsSetting::LoadPage()
{
    const Network* network = NetworkOf(DeviceConfig());
    m_loadedRFType = RFType();
    FillTransmissionRates();
    for (QComboBox* list : {m_power, m_wmm, m_apAlive})
        list->clear();
    if (network) {
        m_power->addItems(network->GetAdvTransmissionPowerOptions());
        m_wmm->addItems(network->GetAdvWMMOptions());
        m_apAlive->addItems(network->GetAdvTurboRoamingAPAliveCheckOptions());
    }
    FillScanChannels();
    // Every bound control shows its stored value: the lists their indexes, the edits "%d".
    CConfigPage::LoadPage();
    EnableTurboRoamingControls();
}

void CWifiTabAwsSetting::FillTransmissionRates()
{
    m_rate->clear();
    const Network* network = NetworkOf(DeviceConfig());
    // Without settings, or with a radio type that has no row in the table, the list stays empty.
    if (const RateSet* rates = RatesOf(RFType()); network && rates)
        m_rate->addItems((network->*rates->options)());
}

// All three lists get the same entries; only the stored index differs between them.
void CWifiTabAwsSetting::FillScanChannels()
{
    const Network* network = NetworkOf(DeviceConfig());
    for (QComboBox* list : m_scan) {
        list->clear();
        if (network)
            list->addItems(RFType() == kRFTypeA ? network->GetAdvTurboRoamingScanChannelsAOptions()
                                                : network->GetAdvTurboRoamingScanChannelsB_G_BGOptions());
    }
}

void CWifiTabAwsSetting::EnableTurboRoamingControls()
{
    // The box is read from the screen but the alive check from the settings, so callers must store
    // a new alive check before calling this.
    const bool on = m_turboRoaming->isChecked();
    for (QWidget* control : m_roamingControls)
        control->setEnabled(on);
    const Network* network = NetworkOf(DeviceConfig());
    // The candidate threshold needs a second condition and is set after the general loop, which
    // would otherwise overrule it. With the box ticked and the alive check at 1, the rest of the
    // frame is enabled but this edit, its label and its unit are not.
    const bool candidate = on && network && network->GetAdvTurboRoamingAPAliveCheckSelect() == 0;
    for (QWidget* control : {static_cast<QWidget*>(m_numberLabels[kAPCandidate]),
                             static_cast<QWidget*>(m_numbers[kAPCandidate]),
                             static_cast<QWidget*>(m_numberUnits[kAPCandidate])})
        control->setEnabled(candidate);
}

// Gives -1 when there are no network settings, which leaves the list without a selection.
int CWifiTabAwsSetting::StoredScanChannel(int channel) const
{
    const Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return -1;
    const auto& get = RFType() == kRFTypeA ? kScanGetA : kScanGetBG;
    return (network->*get[size_t(channel)])();
}

// The settings are used without a null test, so the caller has to make sure that they exist, as
// the scan channel handler does.
void CWifiTabAwsSetting::StoreScanChannel(int channel, int index)
{
    Network* network = NetworkOf(DeviceConfig());
    const auto& set = RFType() == kRFTypeA ? kScanSetA : kScanSetBG;
    (network->*set[size_t(channel)])(index);
}

bool CWifiTabAwsSetting::IsScanChannelChoiceValid(int channel, int index) const
{
    // Entry 0 counts as no channel, so any other entry is enough by itself.
    if (index != 0)
        return true;
    // Choosing 0 is accepted only if another list keeps a channel. With 3, 5, 0 stored, the first
    // may go to 0 because the second still holds 5; with 3, 0, 0 it may not.
    for (int other = 0; other < kScanChannelCount; ++other)
        if (other != channel && StoredScanChannel(other) != 0)
            return true;
    return false;
}

// Serves both the loading of an edit and the rewriting after a commit, so the two show a number in
// the same form.
QString CWifiTabAwsSetting::StoredNumberText(int number) const
{
    const Network* network = NetworkOf(DeviceConfig());
    if (!network)
        return QString();
    int value = 0;
    switch (number) {
    case kFragmentation: value = network->GetAdvFragmentationThreshold(); break;
    case kRTS: value = network->GetAdvRTSThreshold(); break;
    case kAPCandidate: value = network->GetAdvTurboRoamingAPCandidateThreshold(); break;
    case kRoamingThreshold:
        // The type noted at loading decides here, not the current one, so that the text comes from
        // the same setting CommitNumber writes to.
        value = m_loadedRFType == kRFTypeA ? network->GetAdvTurboRoamingRoamingThresholdA()
                                           : network->GetAdvTurboRoamingRoamingThresholdBG();
        break;
    default: value = network->GetAdvTurboRoamingRoamingDifference(); break;
    }
    return QString::asprintf("%d", value);
}

// Takes the text from the edit, not from the caller, and stores it only if it passes its range. A
// fragmentation threshold of 200 is below 256: nothing is stored, the edit returns to the old
// value and the result is false.
bool CWifiTabAwsSetting::CommitNumber(int number)
{
    Network* network = NetworkOf(DeviceConfig());
    QLineEdit* edit = m_numbers[size_t(number)];
    if (!network)
        return false;
    const NumberField& field = kNumberFields[size_t(number)];
    const CPlainTextSource source(edit->text());
    // The dBm ranges need the signed check, since -100 turned into a uint32_t would be 4294967196
    // and no longer a lower bound.
    const int checked = field.isSigned ? ValidateIntEdit(&source, field.min, field.max)
                                       : ValidateUIntEdit(&source, uint32_t(field.min), uint32_t(field.max));
    const bool valid = checked == S_OK;
    if (valid) {
        const int value = LeadingInt(edit->text());
        switch (number) {
        case kFragmentation: network->SetAdvFragmentationThreshold(value); break;
        case kRTS: network->SetAdvRTSThreshold(value); break;
        case kAPCandidate: network->SetAdvTurboRoamingAPCandidateThreshold(value); break;
        case kRoamingThreshold:
            // If the type was A at loading and the Basic tab has since changed it, the number
            // still goes to the A threshold. Asking RFType here would write it over the threshold
            // of the other radio type.
            if (m_loadedRFType == kRFTypeA)
                network->SetAdvTurboRoamingRoamingThresholdA(value);
            else
                network->SetAdvTurboRoamingRoamingThresholdBG(value);
            break;
        // The roaming difference is the one number left for the default, here and in
        // StoredNumberText; a new Number entry needs its own case in both.
        default: network->SetAdvTurboRoamingRoamingDifference(value); break;
        }
    }
    // Valid or not the edit shows the stored value: a refused entry goes, an accepted one is
    // shown normalised.
    edit->setText(StoredNumberText(number));
    return valid;
}
