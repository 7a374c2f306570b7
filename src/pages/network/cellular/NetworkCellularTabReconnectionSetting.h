#pragma once
// The "Reconnection" tab of the cellular settings: dual-SIM failover, the ping check that
// reconnects the cellular network, and the device restart after a long reconnection failure.
// The model's reset mode, which the user does not see here, decides whether the tab is in use
// at all. Opening the tab stores the fixed retry count and time-out the devices expect.

#include "ConfigPage.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CNetworkCellularTabReconnectionSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5027;
    static constexpr int kGprsRetry = 5;
    static constexpr int kGsmTimeout = 60;
    static constexpr int kPingAddressLimit = 200;
    static constexpr int kPingAddressMax = 30;
    static constexpr int kIntervalMin = 10;
    static constexpr int kIntervalMax = 600;
    static constexpr int kHoursMin = 1;
    static constexpr int kHoursMax = 24;

    CNetworkCellularTabReconnectionSetting();

    QCheckBox* FailoverBox() const { return m_failover; }
    QCheckBox* PingBox() const { return m_ping; }
    QLineEdit* PingAddressEdit() const { return m_pingAddress; }
    QLineEdit* PingIntervalEdit() const { return m_interval; }
    QCheckBox* RestartBox() const { return m_restart; }
    QLineEdit* RestartHoursEdit() const { return m_hours; }
    QComboBox* ResetModeList() const { return m_resetMode; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    void ApplyEnableRule();

    QCheckBox* m_failover = nullptr;
    QLabel* m_failoverNote = nullptr;
    QCheckBox* m_ping = nullptr;
    QLineEdit* m_pingAddress = nullptr;
    QLabel* m_pingAfter = nullptr;
    QLabel* m_intervalLabel = nullptr;
    QLineEdit* m_interval = nullptr;
    QLabel* m_intervalUnit = nullptr;
    QCheckBox* m_restart = nullptr;
    QLineEdit* m_hours = nullptr;
    QLabel* m_hoursUnit = nullptr;
    // Kept hidden: they hold what the model and the devices fix.
    QComboBox* m_resetMode = nullptr;
    QLineEdit* m_timeout = nullptr;
    QLineEdit* m_retries = nullptr;
};
