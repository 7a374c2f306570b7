#pragma once
// The "Basic" tab of the Wi-Fi host: the radio type, the channel width and the network name
// (SSID) of the main unit's wireless LAN. The radio type also decides which rates, scan channels
// and roaming threshold the "Advanced" tab offers.

#include "ConfigPage.h"

class QComboBox;
class QLineEdit;

class CWifiTabBwsSetting final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5042;
    static constexpr int kSsidLimit = 31;

    explicit CWifiTabBwsSetting(QWidget* parent = nullptr);

    // Stores the SSID edit's whole text, unchecked.
    void CommitSSID();

    QComboBox* RFTypeList() const { return m_rfType; }
    QComboBox* ChannelWidthList() const { return m_channelWidth; }
    QLineEdit* SSIDEdit() const { return m_ssid; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    QComboBox* m_rfType = nullptr;
    QComboBox* m_channelWidth = nullptr;
    QLineEdit* m_ssid = nullptr;
};
