#pragma once
// Identity, clock and security of a main unit: server name and location, time zone and time
// server, the daylight-saving rule, the login accounts with their policy, the accessible-IP list
// and the device's services. It also carries the configuration-wide host time-out and connection
// watchdog into and out of the "GlobalGeneralSetting" element.

#include "AccessIpEntry.h"
#include "AccountSetting.h"
#include "DeviceConfigProperty.h"
#include "ModelOptionList.h"
#include "ServiceSetting.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDeviceGeneralInfoProperty : public CDeviceConfigProperty {
public:
    CDeviceGeneralInfoProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropGeneralInfo, 0, config, slot)
    {
    }
    ~CDeviceGeneralInfoProperty() override;

    // Defaults from the code and the model file; runs once, a second call changes nothing.
    int InitFromModelIni(const QString& modelKey) override;
    // Reads "Slot_0" / "GlobalGeneralSetting" / "DeviceGeneralSetting" of the given element.
    int LoadXML(CXMLNode* deviceConfiguration) override;
    // Writes "GlobalGeneralSetting" / "DeviceGeneralSetting" under the given "Slot_0".
    int SaveXML(CXMLNode* slot0) override;
    // The "MOD_NAME" and "MOD_LOC" lines of section "[1. Model]"; stops at the next section header,
    // which it hands back. The section itself is written by the slot from the accessors.
    int ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader) override;

    // Identity and clock. Setters store the value unchecked.
    QString GetServerName() const { return m_serverName; }
    int SetServerName(const QString& name) { m_serverName = name; return 0; }
    QString GetServerLocation() const { return m_serverLocation; }
    int SetServerLocation(const QString& location) { m_serverLocation = location; return 0; }
    uint16_t GetTimeZone() const { return m_timeZone; }
    int SetTimeZone(uint16_t code) { m_timeZone = code; return 0; }
    QString GetTimeServerLocation() const { return m_timeServerLocation; }
    int SetTimeServerLocation(const QString& server) { m_timeServerLocation = server; return 0; }
    QString GetTimeServerSyncMin() const { return m_timeServerSyncMin; }
    int SetTimeServerSyncMin(const QString& minutes) { m_timeServerSyncMin = minutes; return 0; }
    // Asks the group for a unique name for this configuration and keeps it.
    QString UpdateServerName();

    // Daylight saving: selected indices into the option lists below.
    int GetDayLightSavingEnabled() const { return m_dayLightSavingEnabled; }
    int SetDayLightSavingEnabled(int enabled) { m_dayLightSavingEnabled = enabled; return 0; }
    int GetDSTOffsetTime() const { return m_dstOffset.index; }
    int SetDSTOffsetTime(int index) { m_dstOffset.index = index; return 0; }
    int GetStartDateMonth() const { return m_startMonth.index; }
    int SetStartDateMonth(int index) { m_startMonth.index = index; return 0; }
    int GetStartDateWeek() const { return m_startWeek.index; }
    int SetStartDateWeek(int index) { m_startWeek.index = index; return 0; }
    int GetStartDateDay() const { return m_startDay.index; }
    int SetStartDateDay(int index) { m_startDay.index = index; return 0; }
    int GetStartDateHour() const { return m_startHour.index; }
    int SetStartDateHour(int index) { m_startHour.index = index; return 0; }
    int GetEndDateMonth() const { return m_endMonth.index; }
    int SetEndDateMonth(int index) { m_endMonth.index = index; return 0; }
    int GetEndDateWeek() const { return m_endWeek.index; }
    int SetEndDateWeek(int index) { m_endWeek.index = index; return 0; }
    int GetEndDateDay() const { return m_endDay.index; }
    int SetEndDateDay(int index) { m_endDay.index = index; return 0; }
    int GetEndDateHour() const { return m_endHour.index; }
    int SetEndDateHour(int index) { m_endHour.index = index; return 0; }
    QStringList GetDSTOffsetTimeOptions() const { return m_dstOffset.texts; }
    QStringList GetStartDateMonthOptions() const { return m_startMonth.texts; }
    QStringList GetStartDateWeekOptions() const { return m_startWeek.texts; }
    QStringList GetStartDateDayOptions() const { return m_startDay.texts; }
    QStringList GetStartDateHourOptions() const { return m_startHour.texts; }
    QStringList GetEndDateMonthOptions() const { return m_endMonth.texts; }
    QStringList GetEndDateWeekOptions() const { return m_endWeek.texts; }
    QStringList GetEndDateDayOptions() const { return m_endDay.texts; }
    QStringList GetEndDateHourOptions() const { return m_endHour.texts; }

    // The records themselves (owned here; pages change them in place). The account references
    // stay valid until a load replaces the account list. By-index getters give null out of range.
    std::vector<CAccountSetting*> GetAccountList() const;
    CAccountSetting* GetAccount(int index) const;
    std::vector<CAccessIpEntry*> GetAccessIpList() const;
    CAccessIpEntry* GetAccessIp(int index) const;
    int GetAccessIpQuantity() const { return m_quantity; }
    int GetAccessIpEnable() const { return m_accessIpEnable; }
    void SetAccessIpEnable(int enable) { m_accessIpEnable = enable; }
    std::vector<CServiceSetting*> GetServiceList() const;
    CServiceSetting* GetService(int index) const;

    // Account policy.
    int GetAccountIdleTimeout() const { return m_accountIdleTimeout; }
    void SetAccountIdleTimeout(int minutes) { m_accountIdleTimeout = minutes; }
    int GetAccountRetryFailureTime() const { return m_accountRetryFailureTime; }
    void SetAccountRetryFailureTime(int count) { m_accountRetryFailureTime = count; }
    int GetAccountLockoutTime() const { return m_accountLockoutTime; }
    void SetAccountLockoutTime(int minutes) { m_accountLockoutTime = minutes; }
    QString GetLoginFailureMsg() const { return m_loginFailureMsg; }
    void SetLoginFailureMsg(const QString& text) { m_loginFailureMsg = text; }
    QString GetSystemUseNotificationMsg() const { return m_systemUseNotificationMsg; }
    void SetSystemUseNotificationMsg(const QString& text) { m_systemUseNotificationMsg = text; }
    int GetAccessLog() const { return m_accessLog; }
    void SetAccessLog(int enabled) { m_accessLog = enabled; }

    // The account list as the "AccountMgr" document the device reads, Base64-encoded as the
    // element text, with account 0's login in the UserName and Password attributes. E_FAIL (the
    // attributes set, no text) when the document cannot be made.
    int SaveAccountSetting(CXMLNode* deviceGeneralSetting) const;
    // Replaces the account list with the element text's document. E_FAIL, with the list as it
    // was, when the text is missing, is not Base64, does not parse or holds no account.
    int LoadAccountSetting(CXMLNode* deviceGeneralSetting);
    int SaveAccessIPSetting(CXMLNode* deviceGeneralSetting) const;
    int LoadAccessIPSetting(CXMLNode* deviceGeneralSetting);
    int LoadAccountPolicy(CXMLNode* globalGeneralSetting);

private:
    void LoadLoginAttribute(CXMLNode* element, const QString& name, bool password);

    std::vector<std::unique_ptr<CServiceSetting>> m_services;
    std::vector<std::unique_ptr<CAccountSetting>> m_accounts;
    std::vector<std::unique_ptr<CAccessIpEntry>> m_accessIps;
    int m_quantity = 10;
    int m_serviceCount = 9;
    int m_accessIpEnable = 0;
    QString m_modelKey;
    QString m_serverName;
    QString m_serverLocation;
    uint16_t m_timeZone = 22;
    QString m_timeServerLocation;
    QString m_timeServerSyncMin = QStringLiteral("1440");
    int m_accountIdleTimeout = 5;
    int m_accountRetryFailureTime = 5;
    int m_accountLockoutTime = 5;
    QString m_loginFailureMsg;
    QString m_systemUseNotificationMsg;
    int m_accessLog = 0;
    int m_dayLightSavingEnabled = 0;
    OptionList m_dstOffset;
    OptionList m_startMonth;
    OptionList m_startWeek;
    OptionList m_startDay;
    OptionList m_startHour;
    OptionList m_endMonth;
    OptionList m_endWeek;
    OptionList m_endDay;
    OptionList m_endHour;
    bool m_initialised = false;
};

// The DST offset is an index into the model's offset options in memory and minutes in the XML.
// Index 0..3 are 20, 30, 40 and 60 minutes, n from 4 up 30 n - 30; an index beyond the option
// count (or below 0) gives 0.
int DSTOffsetIndexToMinutes(const OptionList& options, int index);
// 20, 30 and 40 give 0 to 2, anything else up to 60 gives 3, m above 60 gives 3 + (m - 60) / 30;
// a result beyond the option count becomes 3.
int DSTOffsetMinutesToIndex(const OptionList& options, int minutes);
