/*
 * Holds the rules of a configuration together with the setting lists their actions use, and moves
 * both to and from the service configuration XML. Saving first renumbers the remote action sources
 * and checks the limits, then writes timers and rules, then the settings. Loading checks the
 * schedules, reads the settings and then the rules, and empties everything if the rules fail. The
 * rule list is kept so that a rule's stored index equals its position. Use checks and changes to
 * slots, channels or serial tags are passed on to helper objects that work on this one.
 */
#include "TFproperty.h"
#include "ResultCodes.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFCargoXml.h"
#include "TFElseEvent.h"
#include "TFEvent.h"
#include "TFRule.h"
#include "TFRuleDependencies.h"
#include "TFScheduleXml.h"
#include "TFSettingUseCheck.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFPageWindow.h"
#include "TFXmlAttrs.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"
#include "Z3172TFRuleCreator.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <algorithm>
#include <set>

namespace {

const QString kTapflow = QStringLiteral("Tapflow");
const QString kLogistics = QStringLiteral("LogisticsCenter");
const QString kMetaData = QStringLiteral("MetaData");
const QString kRemoteServer = QStringLiteral("RemoteActionServer");
constexpr int kTooManySourcesId = 69341;
constexpr int kTooManyGroupsId = 69342;
constexpr int kRuleReadId = 69343;
constexpr int kScheduleRangeId = 69340;

QString Dec(int64_t v) { return QString::number(v); }

// Empties only the list; other fields of the head stay, which is why ClearAll clears the source
// lists of the remote action servers itself.
template <class Head>
void ResetHead(Head& head)
{
    head.list.clear();
}

} // namespace

CTFproperty::CTFproperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
    : CDeviceConfigProperty(kPropTapflow, 1, config, slot)
{
}

CTFproperty::~CTFproperty()
{
    // The window goes first: nothing it does while it closes may reach rules being deleted.
    m_window.reset();
    EndSimulationOnDestruction();
    OnClear();
    // Rules first: their actions hand SMS copies back to the lists while they go.
    DeleteAllRules();
}

// Reads the limits for one model from the TFSetting section, passing 0 as the default for each
// key.
int CTFproperty::InitFromModelIni(const QString& modelKey)
{
    QString path;
    GetModelIniPath(modelKey, path);
    const QString section = QStringLiteral("TFSetting");
    auto read = [&](const char* key) { return IniReadInt(section, QLatin1String(key), 0, path); };
    m_timerMaxCount = read("TimerMaxCount");
    m_scheduleMaxCount = read("ScheduleMaxCount");
    m_remoteActionMaxCount = read("RemoteActionMaxCount");
    m_cgiMaxCount = read("CGIMaxCount");
    m_tcpUdpMaxCount = read("TCPUDPMaxCount");
    m_snmpTrapMaxCount = read("SNMPTrapMaxCount");
    m_rulesSum = read("RulesSum");
    m_smsMaxCount = read("SMSMaxCount");
    m_emailMaxCount = read("EmailMaxCount");
    return 0;
}

// ---- Rules

CTFRule* CTFproperty::FindRule(int ruleIndex) const
{
    // Compares the stored index, not the position; RenumberRules keeps the two equal. An index of
    // -1, used by the loader for a missing RuleID, finds nothing. The list keeps ownership of the
    // returned rule.
    for (const auto& r : m_rules) {
        if (r->GetRuleIndex() == ruleIndex)
            return r.get();
    }
    return nullptr;
}

// Works only on an empty list and returns null otherwise, so it never pushes existing rules down.
CTFRule* CTFproperty::AddFirstRule()
{
    if (!m_rules.empty())
        return nullptr;
    return AddRule(0);
}

// Inserts before the rule now at that index. With three rules, index 3 appends and 4 is refused
// with null. The returned pointer stays valid when the vector grows, because the vector holds
// owning pointers and not the rules themselves.
CTFRule* CTFproperty::AddRule(int ruleIndex)
{
    if (ruleIndex < 0 || ruleIndex > GetRuleCount())
        return nullptr;
    auto rule = std::make_unique<CTFRule>(ruleIndex, this, &m_metrics, 0);
    rule->Init();
    rule->SetSimulationMode(m_simulationMode == 1 ? 1 : 0);
    // Taken before the move, which leaves the local pointer empty.
    CTFRule* added = rule.get();
    m_rules.insert(m_rules.begin() + ruleIndex, std::move(rule));
    RenumberRules();
    RefreshCanvas();
    return added;
}

int CTFproperty::RemoveRule(int ruleIndex)
{
    if (ruleIndex < 0 || ruleIndex >= GetRuleCount())
        return E_FAIL;
    // The rule gives up its SMS usage while it is still in the list and its index is still right;
    // after the erase the following rules take over lower indexes.
    m_rules[static_cast<size_t>(ruleIndex)]->RemoveAllSmsUsage();
    m_rules.erase(m_rules.begin() + ruleIndex);
    RenumberRules();
    return 0;
}

void CTFproperty::DeleteAllRules()
{
    m_rules.clear();
}

// Only rules whose index changed are told. After removing rule 1 of four, the rules numbered 2 and
// 3 become 1 and 2, and rule 0 is left alone.
void CTFproperty::RenumberRules()
{
    for (size_t i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i]->GetRuleIndex() != static_cast<int>(i))
            m_rules[i]->SetRuleIndex(static_cast<int>(i));
    }
}

// True for a single rule with at most one condition, one then action and one else action, none of
// them configured. SaveRules writes such a list as zero rules. An empty list returns false, but
// its count is 0 anyway.
bool CTFproperty::IsRuleListBlank() const
{
    if (m_rules.size() != 1)
        return false;
    const CTFRule& r = *m_rules.front();
    const auto triggers = r.GetTriggers();
    const auto thens = r.GetThenEvents();
    const auto elses = r.GetElseEvents();
    if (triggers.size() > 1 || thens.size() > 1 || elses.size() > 1)
        return false;
    for (CTFTrigger* t : triggers)
        if (t->IsConfigured())
            return false;
    for (CTFThenEvent* e : thens)
        if (e->IsConfigured())
            return false;
    for (CTFElseEvent* e : elses)
        if (e->IsConfigured())
            return false;
    return true;
}

// ---- Accessors

TFRemoteActionItem* CTFproperty::FindRemoteActionServer(int uniqueId) const
{
    // Null when no server has this id; the list keeps ownership of the result.
    for (const auto& r : m_remoteActionServerList.list) {
        if (r->uniqueId == uniqueId)
            return r.get();
    }
    return nullptr;
}

// An unknown id gives 11 and not an error, so a caller cannot tell it from a server that really
// has object type 11.
int CTFproperty::GetRemoteActionServerObjType(int uniqueId) const
{
    const TFRemoteActionItem* r = FindRemoteActionServer(uniqueId);
    return r ? r->objectType : 11;
}

// Numbers the distinct sources: IPs first, then gateways, each in sorted text order. With two IPs
// A and B and one gateway G, the servers get object types 0, 1 and 2, and two servers sharing A
// both get 0. Adding a server can therefore renumber others, so this must run again after the list
// changes and before it is saved.
void CTFproperty::ReassignRemoteActionServerObjTypeID()
{
    std::set<QString> ips;
    std::set<QString> gateways;
    for (const auto& r : m_remoteActionServerList.list)
        (r->remoteType != 0 ? gateways : ips).insert(r->remoteType != 0 ? r->gatewayId : r->ip);
    TFRemoteActionItem& head = m_remoteActionServerList;
    head.sourceIps = QStringList(ips.begin(), ips.end());
    head.sourceGatewayIds = QStringList(gateways.begin(), gateways.end());
    // The index lookup always succeeds, because each item's own key was put into one of the two
    // sets above. The same remoteType test must be used in both places.
    for (const auto& r : head.list) {
        r->objectType = r->remoteType != 0
                            ? static_cast<int>(head.sourceIps.size() + head.sourceGatewayIds.indexOf(r->gatewayId))
                            : static_cast<int>(head.sourceIps.indexOf(r->ip));
    }
    // The rules come last, once all servers carry their new object types.
    for (const auto& rule : m_rules)
        rule->ReassignRemoteActionServerObjTypeID();
}

// Removes the first copy with this name in whichever message holds it. The return right after the
// erase matters, since the iterator is no longer valid.
void CTFproperty::RemoveSmsCopy(const QString& name)
{
    for (const auto& s : m_smsList.list) {
        for (auto it = s->copies.begin(); it != s->copies.end(); ++it) {
            if ((*it)->name == name) {
                s->copies.erase(it);
                return;
            }
        }
    }
}

// Looks only in messages with the given id and reports whether a copy was removed, so a copy of
// the same name in another message stays.
bool CTFproperty::RemoveSmsCopy(int smsUniqueId, const QString& key)
{
    for (const auto& s : m_smsList.list) {
        if (s->uniqueId != smsUniqueId)
            continue;
        for (auto it = s->copies.begin(); it != s->copies.end(); ++it) {
            if ((*it)->name == key) {
                s->copies.erase(it);
                return true;
            }
        }
    }
    return false;
}

// The first copy with this name decides the answer. The id compared is that of the copy, not of
// the message that holds it.
bool CTFproperty::SmsCopyHasUniqueID(const QString& name, int uniqueId) const
{
    for (const auto& s : m_smsList.list) {
        for (const auto& c : s->copies) {
            if (c->name == name)
                return c->uniqueId == uniqueId;
        }
    }
    return false;
}

// Both name and id must match. There is no early exit, so every matching copy gets the new
// position.
void CTFproperty::UpdateSmsCopyPosition(const QString& name, int uniqueId, int ruleIndex, int actionIndex)
{
    for (const auto& s : m_smsList.list) {
        for (const auto& c : s->copies) {
            if (c->name == name && c->uniqueId == uniqueId) {
                c->ruleIndex = ruleIndex;
                c->actionIndex = actionIndex;
            }
        }
    }
}

// The old name by value: it may be the copy's own name, which the first loop changes.
void CTFproperty::RenameSmsCopy(QString oldName, const QString& newName, int uniqueId)
{
    for (const auto& s : m_smsList.list) {
        for (const auto& c : s->copies) {
            if (c->name == oldName && c->uniqueId == uniqueId)
                c->name = newName;
        }
    }
    // An SMS action refers to its copy through the name in Text and the id in Word1, so both sides
    // must be renamed together or the action would no longer match its copy. The type checks come
    // first because other kinds of action may hold the same values in these fields.
    auto rename = [&](CTFEvent* event) {
        TFActionData* data = event->GetActionData();
        if (data->EventType == kTFEventMessage && data->PropertyType == kTFActionSms && data->Word1 == uniqueId &&
            data->Text == oldName)
            data->Text = newName;
    };
    for (const auto& rule : m_rules) {
        for (CTFThenEvent* then : rule->GetThenEvents())
            rename(then);
        for (CTFElseEvent* otherwise : rule->GetElseEvents())
            rename(otherwise);
    }
}

// Adds one line for each empty field and keeps what the list already holds. Only emptiness is
// checked, not whether the port is a number.
void CTFproperty::CheckEmailServerSetting(QStringList& errors) const
{
    if (m_emailServer.host.isEmpty())
        errors.append(QStringLiteral("[Email Server] IP(or URL) is empty"));
    if (m_emailServer.port.isEmpty())
        errors.append(QStringLiteral("[Email Server] Port is empty"));
    if (m_emailServer.userName.isEmpty())
        errors.append(QStringLiteral("[Email Server] User Name is empty"));
}

namespace {
// Linear search shared by the setting lists: key picks the field to compare and name the text to
// return. The first match wins, and no match gives an empty string.
template <class Head, class Key, class Name>
QString NameIn(const Head& head, int id, Key key, Name name)
{
    for (const auto& e : head.list) {
        if (key(*e) == id)
            return name(*e);
    }
    return QString();
}
auto ByUnique = [](const auto& e) { return e.uniqueId; };
auto ByIndex = [](const auto& e) { return e.index; };
auto NameOf = [](const auto& e) { return e.name; };
} // namespace

// Timers and schedules are identified by index, the other lists by uniqueId, so a new kind must
// choose the right key. The two profile kinds are not looked up here and give an empty name, just
// like an unknown id.
QString CTFproperty::FindSettingName(TFSettingKind kind, int id) const
{
    switch (kind) {
    case kTFSettingTimer:
        return NameIn(m_timerList, id, ByIndex, NameOf);
    case kTFSettingSchedule:
        return NameIn(m_scheduleList, id, ByIndex, NameOf);
    case kTFSettingSnmpTrap:
        return NameIn(m_snmpTrapList, id, ByUnique, NameOf);
    case kTFSettingTcpUdpMessage:
        return NameIn(m_tcpUdpList, id, ByUnique, NameOf);
    case kTFSettingEmail:
        return NameIn(m_emailList, id, ByUnique, NameOf);
    case kTFSettingRemoteAction:
        return NameIn(m_remoteActionList, id, ByUnique, NameOf);
    case kTFSettingRemoteActionServer:
        return NameIn(m_remoteActionServerList, id, ByUnique, NameOf);
    case kTFSettingCgiCommand:
        return NameIn(m_cgiCommandList, id, ByUnique, NameOf);
    case kTFSettingCgiServer:
        return NameIn(m_cgiServerList, id, ByUnique, NameOf);
    case kTFSettingSms:
        return NameIn(m_smsList, id, ByUnique, NameOf);
    case kTFSettingSmsServer:
        return NameIn(m_smsServerList, id, ByUnique, NameOf);
    case kTFSettingDataLogProfile:
    case kTFSettingFtpUploadProfile:
        break;
    }
    return QString();
}

// Both outputs are left untouched when the server is not found, so check the result before using
// them.
bool CTFproperty::FindRemoteActionServerTarget(int uniqueId, int& actionId, int& objectType) const
{
    const TFRemoteActionItem* r = FindRemoteActionServer(uniqueId);
    if (!r)
        return false;
    actionId = r->id;
    objectType = r->objectType;
    return true;
}

// Resets send counters only; the settings themselves stay. SMS messages need their own loop
// because each copy has a counter besides that of its message.
void CTFproperty::OnClear()
{
    auto zero = [](auto& head) {
        for (auto& e : head.list)
            e->sendCount = 0;
    };
    zero(m_tcpUdpList);
    zero(m_snmpTrapList);
    zero(m_emailList);
    zero(m_remoteActionList);
    zero(m_cgiCommandList);
    zero(m_cgiServerList);
    zero(m_smsServerList);
    for (auto& s : m_smsList.list) {
        s->sendCount = 0;
        for (auto& c : s->copies)
            c->sendCount = 0;
    }
}

// Slot 0 is the main module. Without an owner configuration or a slot 0 the answer is false, so
// callers take the ordinary path.
bool CTFproperty::IsMainZ3100() const
{
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    return main && main->IsZ3100Model();
}

// Keeps the text in m_lastError, shows it, and returns E_FAIL, so a caller can report and leave in
// a single return statement.
int CTFproperty::Fail(int textId, const QStringList& arguments)
{
    m_lastError = FormatText(LoadStr(textId), arguments);
    Prompt(textId, m_lastError, PromptKind::Ok);
    return E_FAIL;
}

// ---- Saving

int CTFproperty::SaveXML(CXMLNode* serviceConfiguration)
{
    m_lastError.clear();
    // Only the property of slot 0 writes the section; one without an owner slot is let through.
    if (!serviceConfiguration || (GetOwnerSlot() && GetOwnerSlot()->GetSlotIndex() != 0))
        return E_FAIL;
    CDeviceConfig* config = GetOwnerConfig();
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    // On this main module the rules are not saved as they stand: they are thrown away and built
    // again from the configuration on each save, starting from one fresh rule.
    if (IsMainZ3100()) {
        DeleteAllRules();
        AddFirstRule();
        Z3172TFRuleCreator creator(this, config);
        creator.Create();
    }
    // Null when there is no slot 0 or its property has another type; the data logging steps are
    // then skipped. The cargo list is emptied here and written near the end, after the rules.
    auto* dataLog = main ? dynamic_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging)) : nullptr;
    if (dataLog)
        dataLog->ClearCargoList();
    // Must run before the check below, which counts the source lists it builds, and before the
    // rules are written, since they take their object types from it. Distinct sources are counted,
    // so three servers sharing one IP count as one.
    ReassignRemoteActionServerObjTypeID();
    const auto sources = m_remoteActionServerList.sourceIps.size() + m_remoteActionServerList.sourceGatewayIds.size();
    if (sources > kMaxServerSources)
        return Fail(kTooManySourcesId, {});
    // Only configured items count, and then and else actions share one total: two thens and one
    // else make 3.
    int conditionGroups = 0;
    int actionGroups = 0;
    for (const auto& r : m_rules) {
        for (CTFTrigger* t : r->GetTriggers())
            conditionGroups += t->IsConfigured() ? 1 : 0;
        for (CTFThenEvent* e : r->GetThenEvents())
            actionGroups += e->IsConfigured() ? 1 : 0;
        for (CTFElseEvent* e : r->GetElseEvents())
            actionGroups += e->IsConfigured() ? 1 : 0;
    }
    // Reaching kMaxGroups is already refused, while the source check above still accepts its
    // maximum. Both checks come before the first AddChild, so a refusal leaves the XML as it was.
    if (conditionGroups >= kMaxGroups || actionGroups >= kMaxGroups)
        return Fail(kTooManyGroupsId, {});

    CXMLNode* tapflow = serviceConfiguration->AddChild(kTapflow);
    if (!tapflow || WriteTimeScheduler(tapflow, m_timerList, m_scheduleList) != 0)
        return E_FAIL;
    if (SaveRules(tapflow) != 0)
        return E_FAIL;

    // An existing section is reused, so its content stays and a second one is not added.
    CXMLNode* logistics = serviceConfiguration->FindElement(kLogistics);
    if (!logistics)
        logistics = serviceConfiguration->AddChild(kLogistics);
    if (!logistics)
        return E_FAIL;
    logistics->AddAttr(QStringLiteral("ModuleEnable"), QStringLiteral("1"));
    logistics->AddAttr(QStringLiteral("Version"), QStringLiteral("1.0"));
    logistics->AddAttr(QStringLiteral("Quantity"), QStringLiteral("10"));
    WriteVantroMessageCargo(m_tcpUdpList, logistics);
    WriteSnmpTrapCargo(m_snmpTrapList, logistics);
    WriteSmtpCargo(m_emailList, m_emailServer, logistics);
    auto* network = main ? dynamic_cast<CDeviceNetworkSettingProperty*>(main->GetPropertyByType(kPropNetwork)) : nullptr;
    // The gateway's own id is stamped on each remote action just before the actions are written.
    // Without a network property they keep the id they had.
    if (network) {
        for (auto& r : m_remoteActionList.list)
            r->ownGatewayId = Dec(network->GetGatewayUniqueID());
    }
    WriteRemoteActionCargo(m_remoteActionList, logistics);
    WriteHttpReqCargo(m_cgiCommandList, logistics);
    WriteSmsCargo(m_smsList, logistics);
    if (dataLog)
        dataLog->SaveCargoXml(logistics);

    // Finds the MetaData element or creates it on first use, so the writers below share a single
    // one. The email server is written in any case, the other parts only when their list has
    // entries.
    auto meta = [&]() {
        CXMLNode* m = logistics->FindElement(kMetaData);
        return m ? m : logistics->AddChild(kMetaData);
    };
    WriteEmailServerXml(m_emailServer, meta()->AddChild(QStringLiteral("EmailServer")));
    if (!m_mailList.list.empty())
        WriteMailListCenterXml(m_mailList, meta()->AddChild(QStringLiteral("MailListCenter")));
    if (!m_phoneBook.list.empty())
        WritePhoneListCenterXml(m_phoneBook, meta()->AddChild(QStringLiteral("PhoneListCenter")));
    if (!m_remoteActionServerList.list.empty())
        WriteRemoteActionServerCargo(m_remoteActionServerList, meta()->AddChild(kRemoteServer));
    if (!m_cgiServerList.list.empty())
        WriteServerCommandCargo(m_cgiServerList, meta()->AddChild(QStringLiteral("CGIServer")));
    if (!m_smsServerList.list.empty())
        WriteServerCommandCargo(m_smsServerList, meta()->AddChild(QStringLiteral("SMSServer")));
    if (!m_smsList.list.empty())
        WriteSmsClientCargo(m_smsList, meta()->AddChild(QStringLiteral("SMSClient")));

    // This element stands directly under the service configuration and has the same name as the
    // one in MetaData above. It is the one LoadXML reads ModuleEnable from.
    WriteRemoteActionServer(serviceConfiguration);
    return 0;
}

// Conditions, then actions and else actions are written in three passes over all rules. The last
// two share a counter, so the else groups are numbered after the then groups of every rule. The
// rules' own elements follow, because they refer to these numbers.
int CTFproperty::SaveRules(CXMLNode* tapflow)
{
    CXMLNode* triggers = tapflow->AddChild(QStringLiteral("Trigger_Group"));
    CXMLNode* events = tapflow->AddChild(QStringLiteral("Event_Group"));
    if (!triggers || !events)
        return E_FAIL;
    int conditionCounter = 0;
    int actionCounter = 0;
    // The groups are numbered before the paths are made from them.
    triggers->AddAttr(QStringLiteral("Qty"), QStringLiteral("0"));
    events->AddAttr(QStringLiteral("Qty"), QStringLiteral("0"));
    for (const auto& r : m_rules)
        r->SaveTriggerXML(triggers, conditionCounter);
    for (const auto& r : m_rules)
        r->SaveThenEventXML(events, actionCounter);
    for (const auto& r : m_rules)
        r->SaveElseEventXML(events, actionCounter);
    // The zero written at the start is now replaced by the real count, known only after the
    // passes.
    triggers->AddAttr(QStringLiteral("Qty"), Dec(conditionCounter));
    events->AddAttr(QStringLiteral("Qty"), Dec(actionCounter));

    CXMLNode* list = tapflow->AddChild(QStringLiteral("Rule_list"));
    if (!list)
        return E_FAIL;
    // A blank rule list is written as an empty list with Qty 0, so the untouched starting rule
    // does not come back as a real rule.
    const bool blank = IsRuleListBlank();
    const int count = blank ? 0 : GetRuleCount();
    list->AddAttr(QStringLiteral("Qty"), Dec(count));
    for (int i = 0; i < count; ++i) {
        CTFRule* r = m_rules[static_cast<size_t>(i)].get();
        CXMLNode* e = list->AddChild(QStringLiteral("Rule"));
        if (!e)
            return E_FAIL;
        e->AddAttr(QStringLiteral("index"), Dec(i));
        QString error;
        // The rule delivers the finished message, so it is shown directly and not formatted by
        // Fail. Nodes added up to this point stay in the tree.
        if (r->SaveIfXML(e, &error) != 0) {
            m_lastError = error;
            Prompt(kRuleReadId, error, PromptKind::Ok);
            return E_FAIL;
        }
        r->SaveThenXML(e);
        r->SaveElseXML(e);
        r->SaveGateGroupXML(e);
    }
    // Records for each rule whether it is valid, under attributes named by position: Rule0, Rule1
    // and so on.
    CXMLNode* meta = tapflow->AddChild(kMetaData);
    CXMLNode* valid = meta ? meta->AddChild(QStringLiteral("Valid_Rule")) : nullptr;
    if (!valid)
        return E_FAIL;
    valid->AddAttr(QStringLiteral("Qty"), Dec(count));
    for (int i = 0; i < count; ++i)
        valid->AddAttr(QStringLiteral("Rule%1").arg(i), m_rules[static_cast<size_t>(i)]->IsValid() ? QStringLiteral("1") : QStringLiteral("0"));
    return 0;
}

// Clients are written in the order ReassignRemoteActionServerObjTypeID numbered them, IPs before
// gateways, so the client at position n belongs to object type n. Changing the order here would
// break that match. The source lists must be up to date when this runs.
void CTFproperty::WriteRemoteActionServer(CXMLNode* serviceConfiguration) const
{
    CXMLNode* server = serviceConfiguration->AddChild(kRemoteServer);
    if (!server)
        return;
    server->AddAttr(QStringLiteral("ModuleEnable"), m_moduleEnable ? QStringLiteral("1") : QStringLiteral("0"));
    CXMLNode* clients = server->AddChild(QStringLiteral("RegisteredClients"));
    if (!clients)
        return;
    const TFRemoteActionItem& head = m_remoteActionServerList;
    if (CXMLNode* n = clients->AddChild(QStringLiteral("ClientNumber")))
        n->SetText(Dec(head.sourceIps.size() + head.sourceGatewayIds.size()).toUtf8());
    for (const QString& ip : head.sourceIps) {
        CXMLNode* c = clients->AddChild(QStringLiteral("Client"));
        CXMLNode* e = c ? c->AddChild(QStringLiteral("IP")) : nullptr;
        if (e) {
            // An IP client has no gateway, which -1 marks. Gateway clients below do the reverse:
            // their id is in the attribute and the text is just the loopback address.
            e->AddAttr(QStringLiteral("GatewayUniqueID"), QStringLiteral("-1"));
            e->SetText(ip.toUtf8());
        }
    }
    for (const QString& id : head.sourceGatewayIds) {
        CXMLNode* c = clients->AddChild(QStringLiteral("Client"));
        CXMLNode* e = c ? c->AddChild(QStringLiteral("IP")) : nullptr;
        if (e) {
            e->AddAttr(QStringLiteral("GatewayUniqueID"), id);
            e->SetText(QByteArray("127.0.0.1"));
        }
    }
}

// ---- Loading

int CTFproperty::LoadXML(CXMLNode* serviceConfiguration)
{
    m_lastError.clear();
    // No configuration counts as success, and what is already held stays as it is.
    if (!serviceConfiguration)
        return 0;
    CXMLNode* logistics = FirstChildNamed(serviceConfiguration, kLogistics);
    CXMLNode* tapflow = FirstChildNamed(serviceConfiguration, kTapflow);
    CXMLNode* scheduler = FirstChildNamed(tapflow, QStringLiteral("TimeScheduler"));

    // A schedule out of range refuses the whole load before anything changes.
    {
        // A trial read into throwaway lists, used only for its result. The real lists are filled
        // later, by LoadRulesPoint or by the branch for the Z3100 main module.
        TFTimerItem timers;
        TFScheduleItem schedules;
        QString error;
        if (scheduler && !LoadTimeScheduler(scheduler, timers, schedules, error)) {
            m_lastError = error;
            Prompt(kScheduleRangeId, error, PromptKind::Ok);
            return E_FAIL;
        }
    }

    bool seen = false;
    // Takes the first element of this name that carries ModuleEnable; one without the attribute is
    // passed over. Any positive number becomes 1, and if none is found the old value stays. The
    // node itself remembers the position of the walk, so the loop body must not start another walk
    // over the same node.
    for (CXMLNode* c = serviceConfiguration->GetFirstChild(); c; c = serviceConfiguration->GetNextChild()) {
        if (c->GetName() == kRemoteServer)
            seen = true;
        if (seen && c->GetName() == kRemoteServer && c->FindAttr(QStringLiteral("ModuleEnable"))) {
            m_moduleEnable = TFAttrInt(c, QStringLiteral("ModuleEnable")) > 0 ? 1 : 0;
            break;
        }
    }

    QString error;
    // Only timers and schedules are read for this main module; its rules are rebuilt by SaveXML,
    // so those in the XML are ignored.
    if (IsMainZ3100()) {
        if (scheduler)
            LoadTimeScheduler(scheduler, m_timerList, m_scheduleList, error);
        return 0;
    }
    // The settings are in place before the rules and their actions are read. If the rules then
    // fail, ClearAll drops the settings too.
    ReadLogisticsCenter(*this, logistics, GetOwnerConfig());
    if (tapflow && LoadRulesPoint(tapflow) != 0) {
        // What was read stays out: a half-read rule set is never saved back.
        ClearAll();
        return E_FAIL;
    }
    // Runs after both servers and rules are loaded, so the object types of both follow from the
    // same final server list.
    ReassignRemoteActionServerObjTypeID();
    UpdateEachRuleOriginPoint();
    return 0;
}

// The rules go before the lists because their actions give SMS copies back as they are destroyed.
// The model limits and m_moduleEnable are kept.
void CTFproperty::ClearAll()
{
    DeleteAllRules();
    ResetHead(m_timerList);
    ResetHead(m_tcpUdpList);
    ResetHead(m_snmpTrapList);
    ResetHead(m_emailList);
    ResetHead(m_mailList);
    ResetHead(m_scheduleList);
    ResetHead(m_remoteActionList);
    ResetHead(m_cgiCommandList);
    ResetHead(m_cgiServerList);
    ResetHead(m_remoteActionServerList);
    m_remoteActionServerList.sourceIps.clear();
    m_remoteActionServerList.sourceGatewayIds.clear();
    ResetHead(m_smsServerList);
    ResetHead(m_smsList);
    ResetHead(m_phoneBook);
    m_emailServer = TFEmailServer{};
}

namespace {
// The UIInformation of a condition or action group and the first object of its list.
bool GroupParts(CXMLNode* group, CXMLNode*& ui, CXMLNode*& object, int& ruleId)
{
    CXMLNode* meta = FirstChildNamed(group, QStringLiteral("MetaData"));
    ui = FirstChildNamed(meta, QStringLiteral("UIInformation"));
    CXMLNode* objects = FirstChildNamed(group, QStringLiteral("Object_list"));
    object = FirstChildNamed(objects, QStringLiteral("Object"));
    // Without UIInformation the group names no rule and ruleId is left alone. A missing RuleID
    // gives -1, which matches no rule. The object may still be null when this returns true, so the
    // readers receive it unchecked.
    if (!ui)
        return false;
    ruleId = TFAttrInt(ui, QStringLiteral("RuleID"), -1);
    return true;
}
} // namespace

// The order is fixed: schedules, empty rules, conditions, actions, a first gate pass, the links
// from conditions to gates, and a second gate pass. Each step needs the items made by the earlier
// ones. The first failure stops the load, and LoadXML then clears what was read.
int CTFproperty::LoadRulesPoint(CXMLNode* tapflow)
{
    CXMLNode* scheduler = FirstChildNamed(tapflow, QStringLiteral("TimeScheduler"));
    CXMLNode* triggerGroup = FirstChildNamed(tapflow, QStringLiteral("Trigger_Group"));
    CXMLNode* ruleList = FirstChildNamed(tapflow, QStringLiteral("Rule_list"));
    CXMLNode* eventGroup = FirstChildNamed(tapflow, QStringLiteral("Event_Group"));
    QString error;
    if (scheduler && !LoadTimeScheduler(scheduler, m_timerList, m_scheduleList, error))
    {
        m_lastError = error;
        Prompt(kScheduleRangeId, error, PromptKind::Ok);
        return E_FAIL;
    }

    // No more rules than there are Rule elements to read.
    int ruleElements = 0;
    std::vector<CXMLNode*> rules;
    if (ruleList) {
        // The elements are collected first, because the parent keeps the position of its walk; the
        // gate passes can then go through the rules twice without depending on it.
        for (CXMLNode* c = ruleList->GetFirstChild(); c; c = ruleList->GetNextChild()) {
            if (c->GetName() == QStringLiteral("Rule"))
                rules.push_back(c);
        }
        ruleElements = static_cast<int>(rules.size());
    }
    // Qty 5 with three Rule elements makes three rules, and Qty 2 with three makes two. A missing
    // list or attribute reads as 0 and makes none.
    const int quantity = std::min(TFAttrInt(ruleList, QStringLiteral("Qty")), ruleElements);
    if (quantity > 0) {
        // Starting from an empty list, i always equals the current count, so each AddRule appends
        // and the index matches the position in the file.
        AddFirstRule();
        for (int i = 1; i < quantity; ++i)
            AddRule(i);
    }

    auto groups = [](CXMLNode* section) {
        std::vector<CXMLNode*> list;
        // A section whose Qty is 0 or missing counts as empty even if it contains Group elements.
        if (section && TFAttrInt(section, QStringLiteral("Qty")) != 0) {
            for (CXMLNode* c = section->GetFirstChild(); c; c = section->GetNextChild()) {
                if (c->GetName() == QStringLiteral("Group"))
                    list.push_back(c);
            }
        }
        return list;
    };
    // Puts the rule's number and the reader's text into the common message and returns E_FAIL.
    auto failRule = [this](int ruleId, const QString& text) {
        return Fail(kRuleReadId, {QString::number(ruleId), text});
    };
    // Each group is handed to the rule it names; a group naming no rule is skipped.
    auto eachGroup = [&](const std::vector<CXMLNode*>& list, auto read) {
        for (CXMLNode* g : list) {
            CXMLNode* ui = nullptr;
            CXMLNode* object = nullptr;
            int ruleId = -1;
            // The rule comes from the group's own RuleID, so the order of groups in the file does
            // not matter. The read callbacks put their message into the shared error string, which
            // failRule then shows.
            CTFRule* rule = GroupParts(g, ui, object, ruleId) ? FindRule(ruleId) : nullptr;
            if (rule && read(rule, ui, object) != 0)
                return failRule(ruleId, error);
        }
        return 0;
    };
    const std::vector<CXMLNode*> conditionGroups = groups(triggerGroup);
    if (eachGroup(conditionGroups, [&](CTFRule* r, CXMLNode* ui, CXMLNode* o) { return r->LoadTriggerXML(ui, o, &error); }) != 0 ||
        eachGroup(groups(eventGroup), [&](CTFRule* r, CXMLNode* ui, CXMLNode* o) { return r->LoadEventXML(ui, o, &error); }) != 0)
        return E_FAIL;
    // Goes down from each Rule through MetaData and Gate_Group to the gates. The rule that
    // receives a gate is the one named by the gate's RuleID, not the element it stands in, and a
    // gate naming no known rule is skipped.
    auto gatePass = [&](int pass) {
        for (CXMLNode* r : rules) {
            for (CXMLNode* meta = r->GetFirstChild(); meta; meta = r->GetNextChild()) {
                if (meta->GetName() != kMetaData)
                    continue;
                for (CXMLNode* gg = meta->GetFirstChild(); gg; gg = meta->GetNextChild()) {
                    if (gg->GetName() != QStringLiteral("Gate_Group"))
                        continue;
                    for (CXMLNode* gate = gg->GetFirstChild(); gate; gate = gg->GetNextChild()) {
                        const int ruleId = TFAttrInt(gate, QStringLiteral("RuleID"), -1);
                        CTFRule* rule = FindRule(ruleId);
                        if (rule && rule->LoadGateXML(gate, pass, &error) != 0)
                            return failRule(ruleId, error);
                    }
                }
            }
        }
        return 0;
    };
    // The links come between the two passes, so the conditions are tied to gates after pass 0 has
    // read them and before pass 1 goes over the gates again.
    if (gatePass(0) != 0)
        return E_FAIL;
    if (eachGroup(conditionGroups, [&](CTFRule* r, CXMLNode* ui, CXMLNode*) { return r->LoadTriggerGateLinks(ui, &error); }) != 0)
        return E_FAIL;
    return gatePass(1);
}

// ---- Setting-use checks

int CTFproperty::CheckSettingInUse(int checkOnly, int id, QStringList& lines, int kind)
{
    // The checker is built for this one call and works on the current lists. Any nonzero checkOnly
    // counts as true.
    return CTFSettingUseCheck(*this, IsMainZ3100()).CheckSettingInUse(checkOnly != 0, id, lines, kind);
}

void CTFproperty::CheckMailEntryInUse(int checkOnly, int entryId, QStringList& lines)
{
    CTFSettingUseCheck(*this, IsMainZ3100()).CheckMailEntryInUse(checkOnly != 0, entryId, lines);
}

void CTFproperty::CheckPhoneEntryInUse(int checkOnly, int entryId, QStringList& lines)
{
    CTFSettingUseCheck(*this, IsMainZ3100()).CheckPhoneEntryInUse(checkOnly != 0, entryId, lines);
}

// ---- Dependencies on channels, serial tags and slots -----------------------------------------

void CTFproperty::OnChannelTypeChanged(int checkOnly, const ConfigGuid*, int slotIndex, int channelIndex, int newType,
                                       QStringList& messages)
{
    // This handler and the ones below forward to a short-lived helper that works on this
    // property's rules. The configuration arguments are not used, so it is up to the caller to
    // notify the right property.
    CTFRuleDependencies(*this).OnChannelTypeChanged(checkOnly, slotIndex, channelIndex, newType, messages);
}

void CTFproperty::OnSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages)
{
    CTFRuleDependencies(*this).OnSerialTagRemoved(checkOnly, port, tagIndex, messages);
}

void CTFproperty::OnSlotRemoved(int checkOnly, CDeviceConfig*, int slotIndex, QStringList& messages)
{
    CTFRuleDependencies(*this).OnSlotRemoved(checkOnly, slotIndex, messages);
}

void CTFproperty::OnSlotIndexChanged(CDeviceConfig*, int oldIndex, int newIndex)
{
    CTFRuleDependencies(*this).OnSlotIndexChanged(oldIndex, newIndex);
}

// A plain loop over the changes would mix up a swap: after moving 1 to 2, the values that began as
// 2 could no longer be told from the moved ones. The pairs therefore go through
// RenumberSlotValues, which calls back with single steps, all handled by one helper.
void CTFproperty::OnSlotsReordered(CDeviceConfig*, const std::vector<std::pair<int, int>>& changes)
{
    CTFRuleDependencies dependencies(*this);
    RenumberSlotValues(changes, [&dependencies](int from, int to) { dependencies.OnSlotIndexChanged(from, to); });
}

void CTFproperty::ShiftSerialTags(int port, int firstIndex, int delta)
{
    CTFRuleDependencies(*this).ShiftSerialTags(port, firstIndex, delta);
}

// Deleting a schedule changes no rule here and adds no message.
void CTFproperty::OnScheduleDeleted(int, int, QStringList&) {}

// Matches on index, like FindSettingName does for schedules, but also skips null entries. An
// unknown id gives an empty name.
QString CTFproperty::RuleScheduleName(int scheduleId) const
{
    for (const auto& schedule : m_scheduleList.list) {
        if (schedule && schedule->index == scheduleId)
            return schedule->name;
    }
    return QString();
}

void CTFproperty::OnSerialTagDataTypeChanged(int checkOnly, int port, int tagIndex, int newDataType,
                                             QStringList& messages)
{
    CTFRuleDependencies(*this).OnSerialTagDataTypeChanged(checkOnly, port, tagIndex, newDataType, messages);
}
