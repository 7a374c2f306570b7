/*
 * Holds one action of a rule, describes it for display and converts it to and from XML. The
 * action's kind decides what each numbered word of its data record means, so description, saving
 * and loading must agree on the same layout. Init creates the record and finds the device
 * configuration and the setting look-up, which the later calls use to resolve slots and names.
 * Saving is split in two: SaveEventXML writes the object for the engine, SaveUIInformation the
 * details it lacks, and LoadEventXML needs both nodes to rebuild the record.
 */
#include "TFEvent.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TFEngineCodes.h"
#include "TFItemTexts.h"
#include "TFRuleObject.h"
#include "TFSettingLookup.h"
#include "TFSlotLookups.h"
#include "TFXmlAttrs.h"
#include "TFproperty.h"
#include "XMLNode.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/VOPCProfile.h"

#include <iterator>

namespace {

constexpr int kTagPushCaptionId = 61306;
constexpr int kRebootCaptionId = 61307;
constexpr int kSecondsPerHour = 3600;
// An SMS setting's identifier ends in a six-character suffix, every other one in one character.
constexpr int kSmsSuffixLength = 6;

QString Num(int64_t value)
{
    return QString::number(value);
}

// The kinds in this range also index six-entry tables below, so they must start at 0 and stay
// consecutive, and a new kind needs an entry in both tables.
bool IsOutputKind(int kind)
{
    return kind >= kTFActionDO && kind <= kTFActionRelay;
}

bool IsIntRegisterKind(int kind)
{
    return kind == kTFActionWordRegister || kind == kTFActionBoolRegister || kind == kTFActionDWordRegister;
}

// SMS counts as a message here, but it has no send interval and a longer name suffix, so the
// description and the saving code treat it apart.
bool IsMessageKind(int kind)
{
    return kind >= kTFActionSnmpTrap && kind <= kTFActionSms;
}

// The rule property's list an action kind names its setting in.
bool SettingKindOf(int actionKind, TFSettingKind& kind)
{
    // Data log and FTP upload are left out because their names come from the device's data-logging
    // profiles. On false, kind is left as the caller set it.
    switch (actionKind) {
    case kTFActionTimer:
        kind = kTFSettingTimer;
        return true;
    case kTFActionRemoteAction:
        kind = kTFSettingRemoteAction;
        return true;
    case kTFActionSnmpTrap:
        kind = kTFSettingSnmpTrap;
        return true;
    case kTFActionTcpUdpMessage:
        kind = kTFSettingTcpUdpMessage;
        return true;
    case kTFActionEmail:
        kind = kTFSettingEmail;
        return true;
    case kTFActionCgiCommand:
        kind = kTFSettingCgiCommand;
        return true;
    case kTFActionSms:
        kind = kTFSettingSms;
        return true;
    default:
        return false;
    }
}

// The channel type an output action of that kind drives.
int OutputChannelType(int kind)
{
    // Entries 3 and 5 both give a relay, so the channel type alone does not tell which action kind
    // it came from.
    static constexpr int kTypes[] = {kIoTypeDO, kIoTypeCounter, kIoTypePulse, kIoTypeRelay, kIoTypeRelayPulse,
                                     kIoTypeRelay};
    return IsOutputKind(kind) ? kTypes[kind] : 0;
}

} // namespace

CTFEvent::CTFEvent(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics, int thenElseType)
    : m_metrics(metrics), m_rule(rule), m_ownId(ownId), m_ruleId(ruleId), m_page(page), m_thenElseType(thenElseType)
{
}

CTFEvent::~CTFEvent() = default;

// Starts a new action: the old record is destroyed with its contents, so pointers to it must not
// be kept across this call. A configuration or look-up that is already set stays in place.
int CTFEvent::Init(int* originY)
{
    m_showAdd = 1;
    m_configured = 0;
    m_originY = originY;
    m_data = std::make_unique<TFActionData>();
    if (m_page) {
        if (!m_config)
            m_config = m_page->GetOwnerConfig();
        // The rule property answers the look-ups once it implements them.
        if (!m_lookup)
            m_lookup = dynamic_cast<ITFSettingLookup*>(m_page);
    }
    return 0;
}

// Clears the existing record in place, so a pointer to it stays valid, unlike after Init. A record
// is created only when there is none yet.
void CTFEvent::ResetActionData()
{
    if (!m_data)
        m_data = std::make_unique<TFActionData>();
    m_data->EventType = kTFEventDevice;
    m_data->PropertyType = kTFActionNone;
    m_data->Text.clear();
    m_data->Word1 = 0;
    m_data->Word2 = 0;
    m_data->Word3 = 0;
    m_data->Word4 = 0;
    m_data->Word5 = 0;
    m_data->Word6 = 0;
    // The target slot stands in for the slot word, and the slot may be about to go.
    m_data->TargetSlot = nullptr;
}

int CTFEvent::InitListItem(int* originY, int elseOriginY)
{
    // Init stores the origin and creates the record; the ELSE origin and texts are added
    // afterwards. The name uses the index from 0: for own index 0 the action is "Action 0" and the
    // add text offers "+Action 1".
    Init(originY);
    m_elseOriginY = elseOriginY;
    m_name = QStringLiteral("Action %1").arg(m_ownId);
    m_addText = QStringLiteral("+Action %1").arg(m_ownId + 1);
    return 0;
}

void CTFEvent::SetOrigin(int* originY, int elseOriginY)
{
    m_originY = originY;
    m_elseOriginY = elseOriginY;
}

// Data logging belongs to the main unit in slot 0. The result is null without a configuration,
// without that slot or without the property, and callers must test for it.
CDeviceDataLoggingProperty* CTFEvent::GetDataLogging() const
{
    CDeviceConfigSlot* main = FindSlot(0);
    return main ? static_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging)) : nullptr;
}

// The rectangles are emptied along with the flag, because an empty QRect contains no point and so
// cannot be hit by a click.
void CTFEvent::HideAddRect()
{
    m_showAdd = 0;
    m_addRect = QRect();
    m_addClickRect = QRect();
}

QString CTFEvent::GetDescription() const
{
    return m_data ? GetDescription(*m_data) : QString();
}

QString CTFEvent::GetVerbText(int verb)
{
    // The order is the verb code that is also stored in the XML action attribute: 0 is "ON", 2 is
    // "Start" and 5 is "Restart". Reordering the texts would change the meaning of saved rules.
    static const char* const kTexts[] = {"ON", "OFF", "Start", "Stop", "Reset", "Restart"};
    return TFCodeText(kTexts, static_cast<int>(std::size(kTexts)), verb);
}

// Turns a setting's id into its identifier, suffix included; callers that show it to the user cut
// the suffix off. An unknown id, a kind without named settings or a missing source gives an empty
// string.
QString CTFEvent::GetSettingName(int kind, int id) const
{
    if (kind == kTFActionDataLog || kind == kTFActionFtpUpload) {
        // Tested before the data-logging property is fetched, so the tag-push profile has a name
        // even on a device without that property.
        if (id == kTFTagPushProfileId)
            return CVOPCProfile::ProfileName();
        CDeviceDataLoggingProperty* dataLog = GetDataLogging();
        if (!dataLog)
            return {};
        // Ids are matched by a linear search, since a profile's position need not equal its
        // UniqueID. Empty positions are skipped and the first match wins.
        for (int i = 0; i < dataLog->GetProfileCount(); ++i) {
            const CDataLogProfile* profile = dataLog->GetProfile(static_cast<uint32_t>(i));
            if (profile && profile->UniqueID == id)
                return profile->Name;
        }
        return {};
    }
    TFSettingKind settingKind = kTFSettingTimer;
    if (!m_lookup || !SettingKindOf(kind, settingKind))
        return {};
    return m_lookup->FindSettingName(settingKind, id);
}

// Works on the record passed in, so a record other than the action's own can be described too. The
// channel index sits in Word5 for outputs, Word2 for registers and Word4 for analog outputs.
QString CTFEvent::GetDescription(const TFActionData& data) const
{
    const QString lineBreak = QStringLiteral("\r\n");
    const int kind = data.PropertyType;
    if (IsOutputKind(kind)) {
        static const char* const kSuffixes[] = {"(DO)", "(Counter)", "(Pulse)", "(Current Counter Times)", "",
                                                "(Relay)"};
        return TFSlotCaption(data.TargetSlot) + lineBreak + TFChannelName(data.TargetSlot, data.Word5) +
               QLatin1String(kSuffixes[kind]) + lineBreak + QStringLiteral(" = ") + GetVerbText(data.Word2);
    }
    if (IsIntRegisterKind(kind) || kind == kTFActionFloatRegister) {
        const QString value = kind == kTFActionFloatRegister ? TFFixed(TFActionData::FloatOf(data.Word3), 3)
                                                             : Num(data.Word3);
        return TFSlotCaption(data.TargetSlot) + lineBreak + TFChannelName(data.TargetSlot, data.Word2) + lineBreak +
               QStringLiteral("SET TO ") + value;
    }
    // With the identifier "Mail1A" and Word2 at 60 this reads "Mail1 send every 60 Sec.". SMS is
    // kept out because it shows no interval and needs a longer cut.
    if ((IsMessageKind(kind) && kind != kTFActionSms) || kind == kTFActionRemoteAction)
        return TFDropLast(GetSettingName(kind, data.Word1), 1) + QStringLiteral(" send every ") + Num(data.Word2) +
               QStringLiteral(" Sec.");
    switch (kind) {
    case kTFActionTimer:
        return GetSettingName(kind, data.Word1) + lineBreak + QStringLiteral(" = ") + GetVerbText(data.Word2);
    case kTFActionAnalogOutput:
        return TFSlotCaption(data.TargetSlot) + lineBreak + TFChannelName(data.TargetSlot, data.Word4) + lineBreak +
               QStringLiteral("SET TO ") + TFFixed(TFActionData::FloatOf(data.Word6), 3);
    case kTFActionDataLog:
        return TFDropLast(GetSettingName(kind, data.Word1), 1) + QStringLiteral(" = ") + GetVerbText(data.Word3);
    case kTFActionFtpUpload:
        // An upload keeps its profile id in Word4, as Word1 holds the FTP client index, Word2 the
        // time range and Word3 the interval, both in hours.
        return QStringLiteral("Profile: ") + u'"' + TFDropLast(GetSettingName(kTFActionDataLog, data.Word4), 1) +
               u'"' + QStringLiteral(" send every ") + Num(data.Word3) + QStringLiteral(" Hour") + lineBreak +
               QStringLiteral("FTP Client Index:") + Num(data.Word1) + lineBreak + QStringLiteral("Time Range: ") +
               Num(data.Word2) + QStringLiteral(" Hour");
    case kTFActionTagPush:
        return LoadStr(kTagPushCaptionId) + QStringLiteral(" = ") + GetVerbText(data.Word3);
    case kTFActionReboot:
        return LoadStr(kRebootCaptionId) + QStringLiteral(" = ") + QStringLiteral("Start");
    case kTFActionSms:
        return QStringLiteral("SMS(Client): ") + TFDropLast(GetSettingName(kind, data.Word1), kSmsSuffixLength);
    default:
        return {};
    }
}

// Builds the upload's id from the rule, the branch, the action's number, the profile, the client
// index and the range, so changing one of these means the id has to be made again. The record must
// exist: it is used here without a test. Without data logging the fail text takes the id's place.
QString CTFEvent::MakeFtpCargoId()
{
    const TFActionData& data = *m_data;
    CDeviceDataLoggingProperty* dataLog = GetDataLogging();
    if (!dataLog)
        return CDeviceDataLoggingProperty::FtpFailText();
    return dataLog->MakeFtpFileName(m_ruleId, m_thenElseType, m_ownId, data.Word4, data.Word1, data.Word2);
}

// Writes the action as a single Object with index 0. The return value is 0 on the early exits too,
// so it does not tell a caller whether something was written.
int CTFEvent::SaveEventXML(CXMLNode* objectList)
{
    if (!objectList || !m_data)
        return 0;
    TFSetAttr(objectList, "qty", 1);
    CXMLNode* object = objectList->AddChild(QStringLiteral("Object"));
    if (!object)
        return 0;
    TFSetAttr(object, "index", 0);
    TFActionData& data = *m_data;
    // For other event types the Object stays in the list with nothing but its index.
    if (data.EventType != kTFEventDevice && data.EventType != kTFEventMessage)
        return 0;

    // The type groups the actions: 2 sets a channel or timer, 3 sends through a service, 4
    // controls a data log, 5 tag push and 6 the reboot.
    TFRuleObject o;
    o.type = 2;
    const int kind = data.PropertyType;
    if (data.EventType == kTFEventMessage) {
        o.type = 3;
        o.dataType = kTFDcConstant;
        if (kind == kTFActionSms) {
            // The per-rule copy of the SMS setting learns which action sends it.
            if (m_lookup)
                m_lookup->UpdateSmsCopyPosition(data.Text, data.Word1, m_ruleId, m_ownId);
            o.dataId = data.Text;
        } else {
            // The engine object refers to the setting by name, not by number; the number goes into
            // UniqueID in SaveUIInformation, from where loading takes it back.
            o.dataId = GetSettingName(kind, data.Word1);
            o.servicePeriod = data.Word2;
        }
    } else if (IsOutputKind(kind)) {
        int dcType = 0;
        int dcIndex = 0;
        TFChannelParameters(data.GetOutputChannel(), dcType, dcIndex);
        o.slot = data.Word4;
        o.dataId = Num(dcIndex);
        // A relay count acts on the relay's current counter, so type 43 replaces the channel's own
        // type. LoadEventXML turns it back into 3 to find the channel again.
        o.dataType = kind == kTFActionRelayCount ? kTFDcRelayCurrent : dcType;
        o.action = data.Word2;
    } else if (IsIntRegisterKind(kind) || kind == kTFActionFloatRegister) {
        int dcType = 0;
        int dcIndex = 0;
        TFChannelParameters(data.GetRegisterChannel(), dcType, dcIndex);
        o.dataId = Num(dcIndex);
        o.dataType = dcType;
        // The action code tells how to read the constant: 8 for a float, 6 for an integer. The
        // float is written with three decimals, so finer digits are lost when the rule is loaded
        // again.
        if (kind == kTFActionFloatRegister) {
            o.action = 8;
            o.constant = TFFixed(TFActionData::FloatOf(data.Word3), 3);
        } else {
            o.action = 6;
            o.constant = Num(data.Word3);
        }
    } else {
        switch (kind) {
        case kTFActionTimer:
            o.dataId = Num(data.Word1);
            o.dataType = kTFDcConstant;
            o.action = data.Word2;
            break;
        case kTFActionDataLog:
            o.type = 4;
            o.dataId = GetSettingName(kind, data.Word1);
            o.action = data.Word3;
            break;
        case kTFActionFtpUpload:
            o.type = 3;
            o.dataId = MakeFtpCargoId();
            // THEN and ELSE alike keep the id, so the simulation's action log and the rule's
            // look-up of an upload find the action by it.
            data.Text = o.dataId;
            // Hours become seconds, so 2 is written as 7200. Widening before the multiplication
            // avoids overflow of a 32-bit int, which would begin above 596523 hours.
            o.servicePeriod = static_cast<int64_t>(data.Word3) * kSecondsPerHour;
            break;
        case kTFActionRemoteAction:
            o.type = 3;
            o.dataId = GetSettingName(kind, data.Word1);
            o.servicePeriod = data.Word2;
            break;
        case kTFActionAnalogOutput: {
            int dcType = 0;
            int dcIndex = 0;
            TFChannelParameters(data.GetAnalogOutputChannel(), dcType, dcIndex);
            o.slot = data.Word5;
            o.dataId = Num(dcIndex);
            o.dataType = dcType;
            o.action = 8;
            o.constant = TFFixed(TFActionData::FloatOf(data.Word6), 3);
            break;
        }
        case kTFActionTagPush:
            o.type = 5;
            o.dataId = QStringLiteral("Q");
            o.action = data.Word3;
            break;
        case kTFActionReboot:
            o.type = 6;
            o.dataId = QStringLiteral("W");
            // A reboot has no choice of verb; 2 is the code of "Start", the text its description
            // shows.
            o.action = 2;
            break;
        default:
            break;
        }
    }
    o.WriteAction(object);
    return 0;
}

// Saves what cannot be read back from the engine object, such as the action kind, its name and the
// numeric setting id. Kinds that name no setting write UniqueID 0.
int CTFEvent::SaveUIInformation(CXMLNode* uiInformation)
{
    if (!uiInformation || !m_data)
        return 0;
    const TFActionData& data = *m_data;
    const int kind = data.PropertyType;
    int uniqueId = 0;
    if (kind == kTFActionTimer || kind == kTFActionDataLog || kind == kTFActionRemoteAction || IsMessageKind(kind))
        uniqueId = data.Word1;
    else if (kind == kTFActionFtpUpload)
        uniqueId = data.Word4;
    const bool ftp = kind == kTFActionFtpUpload;
    TFSetAttr(uiInformation, "ThenElseType", m_thenElseType);
    TFSetAttr(uiInformation, "EventType", data.EventType);
    TFSetAttr(uiInformation, "PropertyType", kind);
    TFSetAttr(uiInformation, "OwnID", m_ownId);
    TFSetAttr(uiInformation, "RuleID", m_ruleId);
    TFSetAttr(uiInformation, "UniqueID", uniqueId);
    TFSetAttr(uiInformation, "EventName", m_name);
    // For other kinds 0 and 1 are written, the same values LoadEventXML falls back to when the
    // attributes are absent.
    TFSetAttr(uiInformation, "FTPIndex", ftp ? data.Word1 : 0);
    TFSetAttr(uiInformation, "RangeHour", ftp ? data.Word2 : 1);
    return 0;
}

// Rebuilds the record from the two saved nodes. The configuration must already be set, or the slot
// cannot be found and the target stays null. Values are gathered in a local record and assigned at
// the end, so the existing record keeps its address.
int CTFEvent::LoadEventXML(CXMLNode* uiInformation, CXMLNode* object)
{
    if (!m_data)
        m_data = std::make_unique<TFActionData>();
    // Every word the kind does not use reads as a new action's.
    TFActionData data;
    const int kind = TFAttrInt(uiInformation, QStringLiteral("PropertyType"), kTFActionNone);
    data.PropertyType = kind;
    int dataType = TFAttrInt(object, QStringLiteral("dataType"));
    // Saved as the current counter's type 43, but the channel search below needs the relay's own
    // type 3, which is also what the record then keeps.
    if (kind == kTFActionRelayCount)
        dataType = kTFDcRelay;
    // These two kinds are found again by their text id, so it is kept as written; the numeric
    // reading below serves the channel kinds.
    if (kind == kTFActionFtpUpload || kind == kTFActionSms)
        data.Text = TFAttrText(object, QStringLiteral("dataID")).value_or(QString());
    const int dataId = TFAttrInt(object, QStringLiteral("dataID"));
    const int slot = TFAttrInt(object, QStringLiteral("slot"));
    CDeviceConfigSlot* target = FindSlot(slot);
    const int channel = TFChannelAt(target, dataType, dataId);
    data.EventType = TFAttrInt(uiInformation, QStringLiteral("EventType"));
    const int uniqueId = TFAttrInt(uiInformation, QStringLiteral("UniqueID"));
    // A missing attribute leaves the name from initialisation in place.
    if (std::optional<QString> name = TFAttrText(uiInformation, QStringLiteral("EventName")))
        m_name = *name;
    const int servicePeriod = TFAttrInt(object, QStringLiteral("servicePeriod"));
    const int action = TFAttrInt(object, QStringLiteral("action"));
    const int ftpIndex = TFAttrInt(uiInformation, QStringLiteral("FTPIndex"), 0);
    const int rangeHour = TFAttrInt(uiInformation, QStringLiteral("RangeHour"), 1);
    const QString constantText = QStringLiteral("constant");

    if (IsOutputKind(kind)) {
        data.Word1 = OutputChannelType(kind);
        data.Word2 = action;
        data.TargetSlot = target;
        data.Word4 = slot;
        data.Word5 = channel;
        data.Word6 = dataType;
        data.Word7 = dataId;
    } else if (IsIntRegisterKind(kind) || kind == kTFActionFloatRegister) {
        data.TargetSlot = target;
        data.Word2 = channel;
        // The word holds either the float's bits or the plain integer, so the kind must be known
        // before Word3 is read.
        data.Word3 = kind == kTFActionFloatRegister
                         ? TFActionData::WordOf(static_cast<float>(TFAttrDouble(object, constantText)))
                         : TFAttrInt(object, constantText);
        data.Word4 = dataType;
        data.Word5 = dataId;
    } else if (kind == kTFActionRemoteAction || IsMessageKind(kind)) {
        data.Word1 = uniqueId;
        data.Word2 = servicePeriod;
    } else {
        switch (kind) {
        case kTFActionTimer:
            data.Word1 = uniqueId;
            data.Word2 = action;
            break;
        case kTFActionDataLog:
            data.Word1 = uniqueId;
            data.Word2 = 0;
            data.Word3 = action;
            break;
        case kTFActionFtpUpload:
            data.Word1 = ftpIndex;
            data.Word2 = rangeHour;
            // Reverses the conversion done on saving: 7200 gives 2. The integer division drops a
            // part hour, so 5400 gives 1.
            data.Word3 = servicePeriod / kSecondsPerHour;
            data.Word4 = uniqueId;
            break;
        case kTFActionAnalogOutput:
            data.TargetSlot = target;
            data.Word4 = channel;
            data.Word5 = slot;
            data.Word6 = TFActionData::WordOf(static_cast<float>(TFAttrDouble(object, constantText)));
            data.Word7 = dataType;
            data.Word8 = dataId;
            break;
        case kTFActionTagPush:
        case kTFActionReboot:
            data.Word3 = action;
            break;
        default:
            break;
        }
    }
    *m_data = data;
    // Runs after the assignment because it passes the loaded text and id on, linking the rule's
    // SMS copy to this action as saving does.
    if (kind == kTFActionSms && m_lookup)
        m_lookup->UpdateSmsCopyPosition(m_data->Text, m_data->Word1, m_ruleId, m_ownId);
    return 0;
}

// Looks the slot up anew at each call; without a configuration the result is null, which callers
// have to expect.
CDeviceConfigSlot* CTFEvent::FindSlot(int slotIndex) const
{
    return m_config ? m_config->GetSlot(slotIndex) : nullptr;
}
