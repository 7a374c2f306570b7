#pragma once
// The logic rules of a configuration (Tapflow) as a property of its main unit: the per-model
// limits on rules and service lists, the schedule list, and the "Tapflow" element under
// "ServiceConfiguration". Until the rules themselves are modelled, a loaded "Tapflow" element is
// kept whole and written back unchanged, so saving never drops a project's rules.

#include "TFScheduleItem.h"
#include "XmlSubtree.h"
#include "properties/DeviceConfigProperty.h"

#include <optional>

class CTFproperty : public CDeviceConfigProperty {
public:
    CTFproperty(CDeviceConfig* config, CDeviceConfigSlot* slot) : CDeviceConfigProperty(kPropTapflow, 1, config, slot) {}

    // Every limit from the model's [TFSetting]; a missing key gives 0, not the preset.
    int InitFromModelIni(const QString& modelKey) override;
    int LoadXML(CXMLNode* serviceConfiguration) override;
    int SaveXML(CXMLNode* serviceConfiguration) override;

    int GetTimerMaxCount() const { return m_timerMaxCount; }
    int GetScheduleMaxCount() const { return m_scheduleMaxCount; }
    int GetRemoteActionMaxCount() const { return m_remoteActionMaxCount; }
    int GetCgiMaxCount() const { return m_cgiMaxCount; }
    int GetTcpUdpMaxCount() const { return m_tcpUdpMaxCount; }
    int GetSnmpTrapMaxCount() const { return m_snmpTrapMaxCount; }
    int GetSmsMaxCount() const { return m_smsMaxCount; }
    int GetEmailMaxCount() const { return m_emailMaxCount; }
    int GetRulesSum() const { return m_rulesSum; }

    // The schedules (periodic and holiday) in order, on their list head.
    TFScheduleItem* GetScheduleList() { return &m_scheduleList; }

private:
    int m_timerMaxCount = 48;
    int m_scheduleMaxCount = 48;
    int m_remoteActionMaxCount = 24;
    int m_cgiMaxCount = 48;
    int m_tcpUdpMaxCount = 48;
    int m_snmpTrapMaxCount = 48;
    int m_smsMaxCount = 48;
    int m_emailMaxCount = 48;
    int m_rulesSum = 48;
    TFScheduleItem m_scheduleList;
    std::optional<XmlSubtree> m_loadedTapflow;
};
