/*
 * Holds a device's general settings: its name, clock and daylight saving rule, login accounts,
 * list of allowed addresses, services and login policy. InitFromModelIni has to run first, because
 * it creates the default accounts and the fixed-length address list that loading then fills.
 * LoadXML replaces values where the document supplies them and otherwise mostly keeps what was
 * there, while SaveXML writes the same structure back. The host timeout and watchdog are not
 * stored here but passed to and from the owning configuration. Services and the location take no
 * part in the XML; ImportCfgSection sets the location, together with the name, from the device's
 * text form.
 */
#include "DeviceGeneralInfoProperty.h"

#include "Base64.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceDefaults.h"
#include "DeviceTextReader.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "ResultCodes.h"
#include "TraceLog.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"

#include <algorithm>

namespace {

const QString kGeneralInfo = QStringLiteral("GeneralInfo");
// The model files' values are read through a buffer of 512 characters.
constexpr int kValueBufferSize = 512;
// The name the configuration keeps for a device is at most this long; the device text's
// "MOD_NAME" line is taken whole.
constexpr int kXmlServerNameMax = 30;

// Collapses a value to a strict 0 or 1, so a flag held as 5 is still written as "1".
QString Flag(int value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString Number(int value)
{
    return QString::number(value);
}

int AttrInt(CXMLNodeAttr* attr)
{
    return LeadingIntOfUtf8(attr->Utf8Value());
}

// Frees the parser however the function that made it returns.
struct ParserGuard {
    // Null when no parser could be made, so users test it before the first call. Do not copy a
    // guard: both copies would release the same parser.
    CXMLParser* parser = CXMLParser_New();
    ~ParserGuard()
    {
        if (parser)
            CXMLParser_Release(parser);
    }
};

} // namespace

CDeviceGeneralInfoProperty::~CDeviceGeneralInfoProperty() = default;

// ---- Defaults ---------------------------------------------------------------------------------

int CDeviceGeneralInfoProperty::InitFromModelIni(const QString& modelKey)
{
    // Runs once per object. The lists below are filled with push_back, so a second pass would
    // double the accounts, address entries and services; a later call therefore changes nothing,
    // even with another model key.
    if (m_initialised)
        return 0;
    m_initialised = true;

    // Kept because UpdateServerName later passes the key on to build the device name.
    m_modelKey = modelKey;
    const QString ini = ModelIniPathOf(modelKey);

    m_dstOffset = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTOffsetTime"), 3);

    m_timeZone = 22;
    m_timeServerSyncMin = QStringLiteral("1440");
    m_timeServerLocation = GetDefaultTimeServer();

    const QString factoryPassword = GetFactoryDefaultPassword();
    // The order matters: account 0 is the one whose login SaveAccountSetting also writes as plain
    // attributes and LoadLoginAttribute changes, so the administrator has to come first.
    m_accounts.push_back(std::make_unique<CAccountSetting>(QStringLiteral("Administrator"), QStringLiteral("admin"),
                                                           factoryPassword, 1));
    m_accounts.push_back(std::make_unique<CAccountSetting>(QStringLiteral("Operator"), QStringLiteral("operator"),
                                                           factoryPassword, 0));
    m_accounts.push_back(
        std::make_unique<CAccountSetting>(QStringLiteral("User"), QStringLiteral("user"), factoryPassword, 0));

    // This fixes the length of the address list for the object's lifetime. LoadAccessIPSetting
    // never adds entries and clamps the file's quantity to this length, so loading before this
    // point would find an empty list and end with a quantity of 0.
    m_quantity = BoundedCount(IniReadInt(QStringLiteral("General"), QStringLiteral("IPAccessibleCount"), 10, ini));
    for (int i = 0; i < m_quantity; ++i)
        m_accessIps.push_back(std::make_unique<CAccessIpEntry>());

    const QString service = QStringLiteral("Service");
    m_serviceCount = BoundedCount(IniReadInt(service, QStringLiteral("Count"), 9, ini));
    // The keys run from name0 to name(Count-1). A missing key reads as an empty string but still
    // adds a record, so a record's index stays equal to the number in its key and the list length
    // equals m_serviceCount.
    for (int i = 0; i < m_serviceCount; ++i) {
        auto record = std::make_unique<CServiceSetting>();
        ParseServiceValue(*record, IniReadString(service, QStringLiteral("name%1").arg(i), QString(), ini, kValueBufferSize));
        m_services.push_back(std::move(record));
    }

    // Start and end of daylight saving read the same four option lists; only the last argument for
    // month and week differs between them.
    m_startMonth = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTMonth"), 2);
    m_startWeek = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTWeek"), 4);
    m_startDay = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTDay"), 6);
    m_startHour = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTHour"), 2);
    m_endMonth = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTMonth"), 9);
    m_endWeek = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTWeek"), 1);
    m_endDay = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTDay"), 6);
    m_endHour = ReadOptionList(ini, kGeneralInfo, QStringLiteral("DSTHour"), 2);

    m_accountIdleTimeout = 5;
    m_accountRetryFailureTime = 5;
    m_accountLockoutTime = 5;
    m_loginFailureMsg = IniReadString(kGeneralInfo, QStringLiteral("LoginFailureMsg"), QString(), ini, kValueBufferSize);
    m_systemUseNotificationMsg =
        IniReadString(kGeneralInfo, QStringLiteral("SystemUseNotificationMsg"), QString(), ini, kValueBufferSize);
    m_accessLog = 0;
    return 0;
}

// ---- Accessors --------------------------------------------------------------------------------

QString CDeviceGeneralInfoProperty::UpdateServerName()
{
    // Replaces the current name, including a loaded or imported one, with the name the group makes
    // from the model key. Without an owning configuration or a group the name stays as it is and
    // is simply returned.
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigGroup* group = config ? config->GetGroup() : nullptr;
    if (group)
        m_serverName = group->MakeUniqueServerName(config, m_modelKey);
    return m_serverName;
}

namespace {

// Gives plain pointers in list order while the records stay owned by the property. A pointer must
// not be kept beyond the life of its record; for accounts that ends when LoadAccountSetting
// replaces the list.
template <typename Record>
std::vector<Record*> References(const std::vector<std::unique_ptr<Record>>& records)
{
    std::vector<Record*> out;
    out.reserve(records.size());
    for (const auto& record : records)
        out.push_back(record.get());
    return out;
}

// Bounds-checked access shared by the single-record getters: a negative index or one past the end
// gives null, so callers have to test the result.
template <typename Record>
Record* At(const std::vector<std::unique_ptr<Record>>& records, int index)
{
    if (index < 0 || static_cast<size_t>(index) >= records.size())
        return nullptr;
    return records[static_cast<size_t>(index)].get();
}

} // namespace

std::vector<CAccountSetting*> CDeviceGeneralInfoProperty::GetAccountList() const
{
    return References(m_accounts);
}

CAccountSetting* CDeviceGeneralInfoProperty::GetAccount(int index) const
{
    return At(m_accounts, index);
}

// Returns every entry of the list, not just the first m_quantity. Loading overwrites entries in
// place, so these pointers stay valid across a LoadXML, unlike those of the accounts.
std::vector<CAccessIpEntry*> CDeviceGeneralInfoProperty::GetAccessIpList() const
{
    return References(m_accessIps);
}

CAccessIpEntry* CDeviceGeneralInfoProperty::GetAccessIp(int index) const
{
    return At(m_accessIps, index);
}

std::vector<CServiceSetting*> CDeviceGeneralInfoProperty::GetServiceList() const
{
    return References(m_services);
}

CServiceSetting* CDeviceGeneralInfoProperty::GetService(int index) const
{
    return At(m_services, index);
}

// ---- DST offset -------------------------------------------------------------------------------

int DSTOffsetIndexToMinutes(const OptionList& options, int index)
{
    if (index < 0 || index > options.texts.size())
        return 0;
    // The first four choices are uneven steps and need their own cases. From index 3 on, the
    // choices are 30 minutes apart, so the formula carries on from 60: index 4 gives 30 * 4 - 30 =
    // 90 and index 5 gives 120.
    switch (index) {
    case 0:
        return 20;
    case 1:
        return 30;
    case 2:
        return 40;
    case 3:
        return 60;
    default:
        return 30 * index - 30;
    }
}

int DSTOffsetMinutesToIndex(const OptionList& options, int minutes)
{
    // Inverse of DSTOffsetIndexToMinutes, with the 60-minute choice as the fallback: 0, 45 and 60
    // all end at index 3. Above 60 the division rounds down to a 30-minute step, so 90 gives 3 +
    // 30 / 30 = 4, and 100 gives 4 as well.
    int index = 3;
    if (minutes == 20)
        index = 0;
    else if (minutes == 30)
        index = 1;
    else if (minutes == 40)
        index = 2;
    else if (minutes > 60)
        index = 3 + (minutes - 60) / 30;
    if (index > options.texts.size())
        index = 3;
    return index;
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceGeneralInfoProperty::SaveXML(CXMLNode* slot0)
{
    // The argument is the Slot_0 element itself, whereas LoadXML takes its parent and looks Slot_0
    // up. The result is 0 whether or not anything was written.
    if (!slot0)
        return 0;
    CXMLNode* global = slot0->AddChild(QStringLiteral("GlobalGeneralSetting"));
    CXMLNode* general = global->AddChild(QStringLiteral("DeviceGeneralSetting"));
    general->AddAttr(QStringLiteral("ServerName"), m_serverName);
    general->AddAttr(QStringLiteral("TimeZone"), Number(m_timeZone));
    general->AddAttr(QStringLiteral("TimeServerLocation"), m_timeServerLocation);
    general->AddAttr(QStringLiteral("TimeServerSyncMin"), m_timeServerSyncMin);

    // A document that cannot be made leaves the accounts out; the rest is still worth saving.
    SaveAccountSetting(general);

    CXMLNode* dst = general->AddChild(QStringLiteral("DayLightSavingSetting"));
    dst->AddAttr(QStringLiteral("DayLightSavingEnabled"), Flag(m_dayLightSavingEnabled));
    // The offset is stored in minutes rather than as a list index, so LoadXML has to map it back
    // through DSTOffsetMinutesToIndex.
    dst->AddAttr(QStringLiteral("OffsetTimeMin"), Number(DSTOffsetIndexToMinutes(m_dstOffset, m_dstOffset.index)));
    // Months, weeks and days are counted from 1 in the file but from 0 in the lists, so index 2 is
    // written as 3 and LoadXML subtracts 1 again. Hours start at 0 in both and are not shifted;
    // the two sides have to change together.
    dst->AddAttr(QStringLiteral("StartDateMonth"), Number(m_startMonth.index + 1));
    dst->AddAttr(QStringLiteral("StartDateWeek"), Number(m_startWeek.index + 1));
    dst->AddAttr(QStringLiteral("StartDateDay"), Number(m_startDay.index + 1));
    dst->AddAttr(QStringLiteral("StartDateHour"), Number(m_startHour.index));
    dst->AddAttr(QStringLiteral("EndDateMonth"), Number(m_endMonth.index + 1));
    dst->AddAttr(QStringLiteral("EndDateWeek"), Number(m_endWeek.index + 1));
    dst->AddAttr(QStringLiteral("EndDateDay"), Number(m_endDay.index + 1));
    dst->AddAttr(QStringLiteral("EndDateHour"), Number(m_endHour.index));

    // These values stand when there is no owning configuration: both switches are off, so all
    // three attributes below are written as 0.
    int timeoutOn = 0;
    int timeoutSeconds = 60;
    int watchdogOn = 0;
    int watchdogSeconds = 30;
    int autoClear = 0;
    if (const CDeviceConfig* config = GetOwnerConfig()) {
        config->GetHostConnectionTimeout(timeoutOn, timeoutSeconds);
        config->GetConnectionWatchdog(watchdogOn, watchdogSeconds, autoClear);
    }
    CXMLNode* safeMode = general->AddChild(QStringLiteral("OutputSafeModeSetting"));
    // The file has no separate on/off attribute; 0 seconds means off. The seconds of a
    // switched-off timer are therefore not kept: a timeout of 45 that is off is written as 0 and
    // comes back as off with 60.
    safeMode->AddAttr(QStringLiteral("ModbusConnectionTimeoutSec"), Number(timeoutOn ? timeoutSeconds : 0));
    safeMode->AddAttr(QStringLiteral("PreDisconnectedSec"), Number(watchdogOn ? watchdogSeconds : 0));
    safeMode->AddAttr(QStringLiteral("AutoCleanStatus"), Number(autoClear));

    SaveAccessIPSetting(general);

    // The policy values are attributes of the same DeviceGeneralSetting element as the name and
    // time zone, not of a child, which is where LoadAccountPolicy looks for them.
    general->AddAttr(QStringLiteral("AccountIdleTimeout"), Number(m_accountIdleTimeout));
    general->AddAttr(QStringLiteral("AccountRetryFailureTime"), Number(m_accountRetryFailureTime));
    general->AddAttr(QStringLiteral("AccountLockoutTime"), Number(m_accountLockoutTime));
    general->AddAttr(QStringLiteral("LoginFailureMsg"), m_loginFailureMsg);
    general->AddAttr(QStringLiteral("SystemUseNotificationMsg"), m_systemUseNotificationMsg);
    general->AddAttr(QStringLiteral("AccessLog"), Number(m_accessLog));
    return 0;
}

int CDeviceGeneralInfoProperty::LoadXML(CXMLNode* deviceConfiguration)
{
    CXMLNode* slot0 = FirstChildNamed(deviceConfiguration, QStringLiteral("Slot_0"));
    CXMLNode* global = FirstChildNamed(slot0, QStringLiteral("GlobalGeneralSetting"));
    CXMLNode* general = FirstChildNamed(global, QStringLiteral("DeviceGeneralSetting"));
    if (!general)
        return 0;

    // GetNextAttr takes no position, so the node itself keeps track of the walk; do not start
    // another walk over the same node inside the loop. Attributes that are absent leave their
    // fields untouched.
    for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr()) {
        const QString name = attr->GetName();
        if (name == u"ServerName")
            m_serverName = attr->GetValue().left(kXmlServerNameMax);
        else if (name == u"TimeZone")
            m_timeZone = static_cast<uint16_t>(AttrInt(attr));
        else if (name == u"TimeServerLocation")
            m_timeServerLocation = attr->GetValue();
        else if (name == u"TimeServerSyncMin")
            m_timeServerSyncMin = attr->GetValue();
    }
    // The plain login attributes are applied to account 0 before the account document is read.
    // When that document is readable, LoadAccountSetting replaces the whole list and its logins
    // win; otherwise these two attributes are what remains of the stored login.
    LoadLoginAttribute(general, QStringLiteral("UserName"), false);
    LoadLoginAttribute(general, QStringLiteral("Password"), true);

    LoadAccountSetting(general);

    if (CXMLNode* dst = FirstChildNamed(general, QStringLiteral("DayLightSavingSetting"))) {
        for (CXMLNodeAttr* attr = dst->GetFirstAttr(); attr; attr = dst->GetNextAttr()) {
            const QString name = attr->GetName();
            const int value = AttrInt(attr);
            // Only a value above 0 switches daylight saving on, so a negative number counts as
            // off.
            if (name == u"DayLightSavingEnabled")
                m_dayLightSavingEnabled = value > 0 ? 1 : 0;
            else if (name == u"OffsetTimeMin")
                m_dstOffset.index = DSTOffsetMinutesToIndex(m_dstOffset, value);
            else if (name == u"StartDateMonth")
                m_startMonth.index = value - 1;
            else if (name == u"StartDateWeek")
                m_startWeek.index = value - 1;
            else if (name == u"StartDateDay")
                m_startDay.index = value - 1;
            else if (name == u"StartDateHour")
                m_startHour.index = value;
            else if (name == u"EndDateMonth")
                m_endMonth.index = value - 1;
            else if (name == u"EndDateWeek")
                m_endWeek.index = value - 1;
            else if (name == u"EndDateDay")
                m_endDay.index = value - 1;
            else if (name == u"EndDateHour")
                m_endHour.index = value;
        }
    }

    CXMLNode* safeMode = FirstChildNamed(general, QStringLiteral("OutputSafeModeSetting"));
    // Without the element or an owning configuration, the timers are left alone. With the element
    // present, its missing attributes get defaults instead.
    if (CDeviceConfig* config = GetOwnerConfig(); safeMode && config) {
        auto valueOf = [safeMode](const QString& name, int absent) {
            CXMLNodeAttr* attr = safeMode->FindAttr(name);
            return attr ? AttrInt(attr) : absent;
        };
        // A missing timeout attribute means on with 60 seconds, while a missing watchdog attribute
        // means off. A written 0 means off in both cases, and the setter then gets the usual 60 or
        // 30 seconds so that switching the timer on later starts from a usable value.
        const int timeout = valueOf(QStringLiteral("ModbusConnectionTimeoutSec"), 60);
        config->SetHostConnectionTimeout(timeout != 0, timeout != 0 ? timeout : 60);
        const int watchdog = valueOf(QStringLiteral("PreDisconnectedSec"), 0);
        const int autoClear = valueOf(QStringLiteral("AutoCleanStatus"), 0);
        config->SetConnectionWatchdog(watchdog != 0, watchdog != 0 ? watchdog : 30, autoClear);
    }

    LoadAccessIPSetting(general);
    // Takes the parent element, unlike the call before it, because LoadAccountPolicy looks up
    // DeviceGeneralSetting itself.
    LoadAccountPolicy(global);
    return 0;
}

void CDeviceGeneralInfoProperty::LoadLoginAttribute(CXMLNode* element, const QString& name, bool password)
{
    // A missing attribute leaves the login alone, but one that is present and empty passes the
    // check below and is applied. Account 0 must already exist, which InitFromModelIni sees to.
    CXMLNodeAttr* attr = element->FindAttr(name);
    CAccountSetting* account = GetAccount(0);
    if (!attr || !account)
        return;
    const QString stored = attr->GetValue();
    int length = 0;
    const QString login = Base64Decode(stored, length);
    // A value that is not Base64 at all keeps the login there was, rather than emptying it.
    if (!stored.isEmpty() && length == 0)
        return;
    if (password)
        account->SetPassword(login);
    else
        account->SetUsername(login);
}

// ---- Accounts ---------------------------------------------------------------------------------

int CDeviceGeneralInfoProperty::SaveAccountSetting(CXMLNode* deviceGeneralSetting) const
{
    if (!deviceGeneralSetting)
        return E_FAIL;
    // The first account is stored twice: here as two Base64 attributes and again in the document
    // with all accounts. These attributes are added before anything that can fail, so they remain
    // even when the function returns E_FAIL.
    if (const CAccountSetting* first = GetAccount(0)) {
        const QString username = first->GetUsername();
        const QString password = first->GetPassword();
        deviceGeneralSetting->AddAttr(QStringLiteral("UserName"), Base64Encode(username, static_cast<int>(username.size())));
        deviceGeneralSetting->AddAttr(QStringLiteral("Password"), Base64Encode(password, static_cast<int>(password.size())));
    }

    // The guard lives until the function returns, so the nodes below are used only while their
    // parser exists.
    ParserGuard guard;
    if (!guard.parser)
        return E_FAIL;
    TraceLog("SaveAccountSetting()->CreateRootNode", __FILE__, __LINE__);
    CXMLNode* root = guard.parser->Create(QStringLiteral("AccountMgr"));
    if (!root)
        return E_FAIL;
    for (const auto& account : m_accounts) {
        CXMLNode* element = root->AddChild(QStringLiteral("Account"));
        if (!element)
            return E_FAIL;
        element->AddAttr(QStringLiteral("Type"), account->GetType());
        element->AddAttr(QStringLiteral("Username"), account->GetUsername());
        element->AddAttr(QStringLiteral("Password"), account->GetPassword());
        element->AddAttr(QStringLiteral("Enabled"), Flag(account->GetEnabled()));
    }
    QByteArray document;
    if (guard.parser->Print(document) != 0)
        return E_FAIL;
    // The whole account document becomes the element's text, Base64 encoded so that its own markup
    // cannot mix with the surrounding XML. It is set only after printing succeeded, so a partial
    // document is never stored.
    deviceGeneralSetting->SetText(document.toBase64());
    return 0;
}

int CDeviceGeneralInfoProperty::LoadAccountSetting(CXMLNode* deviceGeneralSetting)
{
    if (!deviceGeneralSetting)
        return E_FAIL;
    // Each failure from here on returns before m_accounts is touched, so the accounts held so far
    // survive a missing or damaged document. LoadXML relies on this and ignores the result.
    const QByteArray text = deviceGeneralSetting->GetText();
    if (text.isEmpty())
        return E_FAIL;
    // Decoding is strict: one character outside the Base64 alphabet, a line break included,
    // rejects the whole text instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return E_FAIL;

    ParserGuard guard;
    CXMLNode* root = nullptr;
    if (!guard.parser || guard.parser->Parse(decoded.decoded, &root) != 0 || !root)
        return E_FAIL;

    // The new accounts are collected apart from m_accounts, and the current list is replaced only
    // once at least one account has been read.
    std::vector<std::unique_ptr<CAccountSetting>> accounts;
    for (CXMLNode* element = root->GetFirstChild(); element; element = root->GetNextChild()) {
        auto textOf = [element](const QString& name) {
            CXMLNodeAttr* attr = element->FindAttr(name);
            return attr ? attr->GetValue() : QString();
        };
        // A missing text attribute becomes an empty string. An account without an "Enabled"
        // attribute counts as enabled; one with "0" is switched off just below.
        auto account = std::make_unique<CAccountSetting>(textOf(QStringLiteral("Type")), textOf(QStringLiteral("Username")),
                                                         textOf(QStringLiteral("Password")), 1);
        if (CXMLNodeAttr* enabled = element->FindAttr(QStringLiteral("Enabled")))
            account->SetEnabled(AttrInt(enabled) != 0 ? 1 : 0);
        accounts.push_back(std::move(account));
    }
    // Account 0 is the login that saving, the pages and the rule property read: a document
    // without any account is as unreadable as a missing one.
    if (accounts.empty())
        return E_FAIL;
    // This frees the previous records, so pointers obtained earlier from GetAccount or
    // GetAccountList must be fetched again after a load.
    m_accounts = std::move(accounts);
    return 0;
}

// ---- Access list and policy -------------------------------------------------------------------

int CDeviceGeneralInfoProperty::SaveAccessIPSetting(CXMLNode* deviceGeneralSetting) const
{
    if (!deviceGeneralSetting)
        return 0;
    CXMLNode* access = deviceGeneralSetting->AddChild(QStringLiteral("AccessIPSetting"));
    access->AddAttr(QStringLiteral("Quantity"), Number(m_quantity));
    access->AddAttr(QStringLiteral("Enable"), Flag(m_accessIpEnable));
    // All entries are written, also those beyond m_quantity. With a quantity of 3 in a list of 10
    // the file holds Set_0 to Set_9, and loading reads back Set_0 to Set_2.
    for (size_t i = 0; i < m_accessIps.size(); ++i) {
        const CAccessIpEntry& entry = *m_accessIps[i];
        CXMLNode* set = access->AddChild(QStringLiteral("Set_%1").arg(i));
        set->AddAttr(QStringLiteral("Enable"), Flag(entry.GetEnable()));
        set->AddAttr(QStringLiteral("IP"), entry.GetIP());
        set->AddAttr(QStringLiteral("Mask"), entry.GetMask());
    }
    return 0;
}

int CDeviceGeneralInfoProperty::LoadAccessIPSetting(CXMLNode* deviceGeneralSetting)
{
    CXMLNode* access = FirstChildNamed(deviceGeneralSetting, QStringLiteral("AccessIPSetting"));
    if (!access)
        return 0;
    // Without a quantity nothing of the list is changed. If only the "Enable" attribute is
    // missing, the new quantity has already been taken, but the switch and the entries keep their
    // values.
    CXMLNodeAttr* quantity = access->FindAttr(QStringLiteral("Quantity"));
    if (!quantity)
        return 0;
    // The quantity names entries of the list, which keeps its length: a count from the file is
    // bounded by it.
    m_quantity = std::clamp(AttrInt(quantity), 0, static_cast<int>(m_accessIps.size()));
    CXMLNodeAttr* enable = access->FindAttr(QStringLiteral("Enable"));
    if (!enable)
        return 0;
    m_accessIpEnable = AttrInt(enable) != 0 ? 1 : 0;
    for (int i = 0; i < m_quantity; ++i) {
        CXMLNode* set = FirstChildNamed(access, QStringLiteral("Set_%1").arg(i));
        // The first gap ends the reading: if Set_2 is missing, Set_3 is not looked at, and entries
        // from 2 on keep their present values.
        if (!set)
            break;
        CXMLNodeAttr* entryEnable = set->FindAttr(QStringLiteral("Enable"));
        CXMLNodeAttr* ip = set->FindAttr(QStringLiteral("IP"));
        CXMLNodeAttr* mask = set->FindAttr(QStringLiteral("Mask"));
        CAccessIpEntry& entry = *m_accessIps[static_cast<size_t>(i)];
        // In a set that exists, missing attributes reset the entry: it is switched off and its
        // address or mask becomes empty.
        entry.SetEnable(entryEnable && AttrInt(entryEnable) != 0);
        entry.SetIP(ip ? ip->GetValue() : QString());
        entry.SetMask(mask ? mask->GetValue() : QString());
    }
    return 0;
}

int CDeviceGeneralInfoProperty::LoadAccountPolicy(CXMLNode* globalGeneralSetting)
{
    CXMLNode* general = FirstChildNamed(globalGeneralSetting, QStringLiteral("DeviceGeneralSetting"));
    if (!general)
        return 0;
    // Walks the attributes LoadXML has already walked, picking out the policy ones. Absent
    // attributes keep the present values, and only the access log is reduced to 0 or 1; the three
    // times are taken as read.
    for (CXMLNodeAttr* attr = general->GetFirstAttr(); attr; attr = general->GetNextAttr()) {
        const QString name = attr->GetName();
        if (name == u"AccountIdleTimeout")
            m_accountIdleTimeout = AttrInt(attr);
        else if (name == u"AccountRetryFailureTime")
            m_accountRetryFailureTime = AttrInt(attr);
        else if (name == u"AccountLockoutTime")
            m_accountLockoutTime = AttrInt(attr);
        else if (name == u"LoginFailureMsg")
            m_loginFailureMsg = attr->GetValue();
        else if (name == u"SystemUseNotificationMsg")
            m_systemUseNotificationMsg = attr->GetValue();
        else if (name == u"AccessLog")
            m_accessLog = AttrInt(attr) != 0 ? 1 : 0;
    }
    return 0;
}

// ---- Device text ------------------------------------------------------------------------------

int CDeviceGeneralInfoProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    // Cleared first, so an empty header on return tells the caller that the text ended without
    // another section.
    nextHeader.clear();
    const QString name = QStringLiteral("MOD_NAME");
    const QString location = QStringLiteral("MOD_LOC");
    // The key counts only where it starts the line: a location that mentions "MOD_NAME" (or a
    // name "MOD_LOC") is a value, not the other key.
    auto keyAt = [](const QString& line, const QString& key) {
        // Returns the key's position when nothing but blanks precede it, else -1. "  MOD_NAME X"
        // gives 2, while "MOD_LOC MOD_NAME" gives -1 for the name, because other text stands
        // before it, and is then matched as a location.
        const qsizetype at = line.indexOf(key);
        return at >= 0 && line.left(at).trimmed().isEmpty() ? at : qsizetype(-1);
    };
    QString line;
    while (reader.ReadLine(line)) {
        if (const qsizetype at = keyAt(line, name); at >= 0) {
            // The extra 1 skips the single separator after the key: in "MOD_NAME Pump" the key
            // takes 8 characters and the value starts at position 9. A line holding only the key
            // gives an empty name, and a repeated key overwrites the earlier value.
            m_serverName = line.mid(at + name.size() + 1);
        } else if (const qsizetype loc = keyAt(line, location); loc >= 0) {
            m_serverLocation = line.mid(loc + location.size() + 1);
        } else if (line.startsWith(u'[')) {
            // Normally "[2. I/O Configurations]"; any section header ends this one, so a text
            // without I/O section does not lose the sections after it.
            nextHeader = line;
            return 0;
        }
    }
    return 0;
}
