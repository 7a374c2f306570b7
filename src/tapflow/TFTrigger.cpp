/*
 * Keeps one condition of a rule and turns it into description text and into XML and back. The
 * state is in m_data, which Init creates along with the links to the configuration and the setting
 * names, so Init comes before loading or saving. A condition is saved in two halves:
 * SaveTriggerXML writes the Object element and SaveUIInformation the details that element does not
 * tell, and LoadTriggerXML needs both to rebuild it. The methods at the end find and adjust
 * comparands when slots, serial tags or channels change.
 */
#include "TFTrigger.h"

#include "Base64.h"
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
#include "WidgetHelpers.h"
#include "XMLNode.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <iterator>

namespace {

constexpr int kPowerVoltageCaptionId = 61301;
// Below this the main unit's cellular mode is a cellular one, from it on a Wi-Fi one.
constexpr int kFirstWifiMode = 20;

// Takes 64 bits so that an unsigned 32-bit constant such as 4000000000 prints as itself and does
// not turn negative.
QString Num(int64_t value)
{
    return QString::number(value);
}

// Tells the kinds whose constant is read through ValueAsFloat from those that use Value as an
// integer. The comparand text, the save and the load all ask here, so a constant keeps its meaning
// from one to the next.
bool IsFloatKind(int kind)
{
    switch (kind) {
    case kTFCompareAI:
    case kTFCompareFIR:
    case kTFCompareVC:
    case kTFCompareSerialTag:
    case kTFComparePowerVoltage:
    case kTFCompareRTD:
    case kTFCompareTC:
        return true;
    default:
        return false;
    }
}

// SourceRef of a comparison of that kind (the source channel type, 16 for a serial tag or the
// system value).
int ComparisonSourceRef(int kind)
{
    // Indexed by comparison kind, so the order must follow the kind codes: kind 0 gives 6, kind 4
    // gives 10. A kind outside 0 to 11 gives 0.
    static constexpr int kRefs[] = {6, 4, 11, 12, 10, 1, 16, 4, 16, 8, 9, 15};
    return kind >= 0 && kind < static_cast<int>(std::size(kRefs)) ? kRefs[kind] : 0;
}

// Comparand kinds that name a channel of a slot. Virtual channels exist on expansion slots too,
// so a virtual-channel comparand must follow its slot like an analog one.
bool IsSlotChannelComparand(int otherDataType)
{
    switch (otherDataType) {
    case kTFCompareAI:
    case kTFCompareRelayCurrent:
    case kTFCompareVC:
    case kTFCompareCounter:
    case kTFCompareRelayTotal:
    case kTFCompareRTD:
    case kTFCompareTC:
        return true;
    default:
        return false;
    }
}

// Serial tags and the system value name no channel of the slot.
bool NamesChannel(int compareKind)
{
    return compareKind != kTFCompareSerialTag && compareKind != kTFComparePowerVoltage;
}

// The two relay counters belong to a relay channel, so a loaded counter type is turned into the
// plain relay type before the channel is looked up. Which counter was meant is not lost: it stays
// in the condition's kind, or in Value for a comparand.
int RelayCounterAsRelay(int type)
{
    return type == kTFDcRelayCurrent || type == kTFDcRelayTotal ? kTFDcRelay : type;
}

} // namespace

CTFTrigger::CTFTrigger(int ownId, CTFRule* rule, CTFproperty* page, int ruleId, TFCanvasMetrics* metrics)
    : CTFBaseObj(kTFObjCondition), m_ownId(ownId), m_ruleId(ruleId), m_page(page), m_rule(rule), m_metrics(metrics)
{
    // DPI class 1 gets the smaller description font, every other class the 7-point one.
    int dpiClass = 0;
    GetScreenDpi(dpiClass);
    m_descriptionFontSize = dpiClass == 1 ? 6.0f : 7.0f;
}

CTFTrigger::~CTFTrigger() = default;

// Keeps the originY pointer itself, so what it points to must outlive its use here. Own index 2
// gives the name "Condition 2" and the add text "+Condition 3".
int CTFTrigger::Init(int* originY)
{
    m_originY = originY;
    m_name = QStringLiteral("Condition %1").arg(m_ownId);
    m_addText = QStringLiteral("+Condition %1").arg(m_ownId + 1);
    // Replaces any data already held, so calling Init after LoadTriggerXML would lose the loaded
    // condition.
    m_data = std::make_unique<TFConditionData>();
    if (m_page) {
        // Links that are already set stay as they are. If the page does not implement the look-up
        // interface, m_lookup stays null and GetSettingName answers with empty text.
        if (!m_config)
            m_config = m_page->GetOwnerConfig();
        // The rule property answers the look-ups once it implements them.
        if (!m_lookup)
            m_lookup = dynamic_cast<ITFSettingLookup*>(m_page);
    }
    return 0;
}

// A condition has no place among the gates, so it answers false and leaves both outputs alone;
// RemoveConnectedGate and SaveUIInformation pass over objects that answer this way.
bool CTFTrigger::GetGatePlace(int&, int&) const
{
    return false;
}

// Does not look for duplicates: a gate added twice is listed twice, and one call of
// RemoveConnectedGate takes out only the first entry.
int CTFTrigger::AddConnectedGate(CTFBaseObj* gate)
{
    m_gates.push_back(gate);
    return 0;
}

// Finds the gate by its layer and depth, not by pointer. Returns 0 when the gate was removed or
// the list was empty, and 1 when the list has entries but none at that place.
int CTFTrigger::RemoveConnectedGate(int layer, int deep)
{
    if (m_gates.empty())
        return 0;
    for (auto it = m_gates.begin(); it != m_gates.end(); ++it) {
        int gateLayer = 0;
        int gateDeep = 0;
        if (*it && (*it)->GetGatePlace(gateLayer, gateDeep) && gateLayer == layer && gateDeep == deep) {
            // The erase invalidates the iterator, so the loop must be left at once.
            m_gates.erase(it);
            return 0;
        }
    }
    return 1;
}

// Sets the two inputs of UpdateComplete along with the result; otherwise the next UpdateComplete
// would work from the old inputs and could undo the value set here.
void CTFTrigger::SetComplete(int complete)
{
    m_complete = complete;
    m_configuredOrFirst = complete;
    m_linked = complete;
}

// Complete needs both flags. Call it after changing either one, since m_complete is a stored
// result that does not follow them by itself.
int CTFTrigger::UpdateComplete()
{
    m_complete = (m_configuredOrFirst && m_linked) ? 1 : 0;
    return m_complete;
}

void CTFTrigger::HideAddRect()
{
    // The rectangles are cleared as well as the flag: a null QRect contains no point, so the old
    // box cannot be hit while hidden.
    m_showAdd = 0;
    m_addRect = QRect();
    m_addTextRect = QRect();
}

// Moves the add box and its text only; m_showAdd is left as it was.
void CTFTrigger::SetAddRects(const QRect& addBox, const QRect& addText)
{
    m_addRect = addBox;
    m_addTextRect = addText;
}

// The slot object held by the condition wins over the index, which is only the fallback. The save
// writes the index but resolves channels through this object, so whoever changes one must keep the
// other in step.
CDeviceConfigSlot* CTFTrigger::SourceSlotOf(const TFConditionData& data) const
{
    return data.SourceSlot ? data.SourceSlot : FindSlot(data.slot);
}

// Same rule for the comparand's slot: object first, then the slotComp index.
CDeviceConfigSlot* CTFTrigger::ComparandSlotOf(const TFConditionData& data) const
{
    return data.CompSlot ? data.CompSlot : FindSlot(data.slotComp);
}

// The codes are positions in this table, so 3 reads "OFF to ON". SaveEventObject writes the same
// code as conditionType, so reordering the texts would change what saved rules show.
QString CTFTrigger::GetStateText(int code)
{
    static const char* const kTexts[] = {"ON", "OFF", "ON to OFF", "OFF to ON", "Change"};
    return TFCodeText(kTexts, static_cast<int>(std::size(kTexts)), code);
}

// Operator 1 reads " <= ". The spaces belong to the text because ComparisonDescription joins
// source, operator and comparand without adding its own.
QString CTFTrigger::GetOperatorText(int code)
{
    static const char* const kTexts[] = {" < ", " <= ", " = ", " > ", " >= "};
    return TFCodeText(kTexts, static_cast<int>(std::size(kTexts)), code);
}

// Translates an event kind into the setting kind the look-up knows. The answer is the stored name
// with its trailing kind character, if it has one; callers cut that for display. A kind without a
// setting gives empty text.
QString CTFTrigger::GetSettingName(int id, int kind) const
{
    if (!m_lookup)
        return {};
    switch (kind) {
    case kTFEventSchedule:
        return m_lookup->FindSettingName(kTFSettingSchedule, id);
    case kTFEventTimer:
        return m_lookup->FindSettingName(kTFSettingTimer, id);
    case kTFEventRemoteAction:
        return m_lookup->FindSettingName(kTFSettingRemoteActionServer, id);
    case kTFEventCgiServer:
        return m_lookup->FindSettingName(kTFSettingCgiServer, id);
    case kTFEventSmsServer:
        return m_lookup->FindSettingName(kTFSettingSmsServer, id);
    default:
        return {};
    }
}

// The kind parameter is that of the source and decides how a constant is formatted. When comparing
// with other data, data.Value is not a number but the comparand's own kind.
QString CTFTrigger::GetComparandText(const TFConditionData& data, int kind) const
{
    switch (data.CompareType) {
    case kTFCompareConstant:
        // The integer constant is unsigned, so a stored -1 shows as 4294967295, matching what
        // SaveAnalogTriggerXML writes.
        return IsFloatKind(kind) ? TFFixed(data.ValueAsFloat(), 3) : Num(static_cast<uint32_t>(data.Value));
    case kTFComparePercentage:
        return Num(data.Value) + QStringLiteral(" percentage");
    case kTFCompareOtherData: {
        CDeviceConfigSlot* slot = ComparandSlotOf(data);
        QString name;
        if (data.Value == kTFCompareSerialTag)
            name = TFSerialTagName(slot, data.CompSerialPort, data.CompSerialTag);
        else if (data.Value == kTFComparePowerVoltage)
            name = LoadStr(kPowerVoltageCaptionId);
        else
            name = TFChannelName(slot, data.CompChannel);
        return TFSlotCaption(slot) + QStringLiteral("\r\n") + name;
    }
    default:
        return {};
    }
}

// Event and comparison kinds are read by different switches, so TriggerType must be tested before
// Kind means anything.
QString CTFTrigger::GetDescription() const
{
    if (!m_data)
        return {};
    const TFConditionData& data = *m_data;
    if (data.TriggerType == kTFTriggerEvent)
        return EventDescription(data);
    if (data.TriggerType == kTFTriggerComparison)
        return ComparisonDescription(data);
    return QStringLiteral("No Type");
}

QString CTFTrigger::EventDescription(const TFConditionData& data) const
{
    const QString isTrue = QStringLiteral(" = TRUE");
    // Shared by the four channel events: slot caption, line break, channel name, suffix and state,
    // for example a DI channel with state 0 ends in "(DI) = ON".
    auto channelState = [&](const char* suffix) {
        CDeviceConfigSlot* slot = SourceSlotOf(data);
        return TFSlotCaption(slot) + QStringLiteral("\r\n") + TFChannelName(slot, data.SourceChannel) +
               QLatin1String(suffix) + QStringLiteral(" = ") + GetStateText(data.Comparison);
    };
    switch (data.Kind) {
    case kTFEventDI:
        return channelState("(DI)");
    case kTFEventDO:
        return channelState("(DO)");
    case kTFEventRelay:
        return channelState("");
    case kTFEventBIR:
        return channelState("(BIR)");
    case kTFEventStartUp:
        return QStringLiteral("System Start-Up") + isTrue;
    case kTFEventSchedule:
        return GetSettingName(data.SourceRef, data.Kind) + isTrue;
    case kTFEventTimer:
        return GetSettingName(data.SourceRef, data.Kind) + QStringLiteral(" = Timeout");
    case kTFEventRemoteAction:
    case kTFEventCgiServer:
    case kTFEventSmsServer:
        // The last character of these three names is the kind character and is dropped; schedule
        // and timer names are shown whole.
        return TFDropLast(GetSettingName(data.SourceRef, data.Kind), 1) + isTrue;
    case kTFEventModbusHostFail:
        return QStringLiteral("Modbus Host Connection Fail") + isTrue;
    case kTFEventSerialTag: {
        CDeviceConfigSlot* slot = SourceSlotOf(data);
        QString text = TFSlotCaption(slot) + QStringLiteral("\r\n") +
                       TFSerialTagName(slot, data.SerialPort, data.SerialTag);
        // Any other comparison code leaves the text without a state.
        if (data.Comparison == kTFSerialTagTrue)
            text += isTrue;
        else if (data.Comparison == kTFSerialTagFalse)
            text += QStringLiteral(" = FALSE");
        return text;
    }
    case kTFEventLinkUp: {
        // Link state belongs to the main unit, slot 0, whatever slot the condition holds. The text
        // is empty when that slot is missing or its cellular function is off.
        CDeviceConfigSlot* main = FindSlot(0);
        if (!main || !main->IsCellularEnabled())
            return {};
        if (main->GetCellularMode() < kFirstWifiMode)
            return QStringLiteral("Cellular link up") + isTrue;
        return QStringLiteral("WIFI link up") + isTrue;
    }
    default:
        return {};
    }
}

QString CTFTrigger::ComparisonDescription(const TFConditionData& data) const
{
    // The suffixes below tell apart readings taken from the same channel, such as a relay's
    // current and total counters. A counter channel compared by operator 3 with the constant 5
    // ends in "(Counter) > 5".
    CDeviceConfigSlot* slot = SourceSlotOf(data);
    QString source;
    switch (data.Kind) {
    case kTFCompareSerialTag:
        source = TFSerialTagName(slot, data.SerialPort, data.SerialTag);
        break;
    case kTFComparePowerVoltage:
        source = LoadStr(kPowerVoltageCaptionId);
        break;
    case kTFCompareRelayCurrent:
        source = TFChannelName(slot, data.SourceChannel) + QStringLiteral("(Current Counter Times)");
        break;
    case kTFCompareCounter:
        source = TFChannelName(slot, data.SourceChannel) + QStringLiteral("(Counter)");
        break;
    case kTFCompareRelayTotal:
        source = TFChannelName(slot, data.SourceChannel) + QStringLiteral("(Total Counter Times)");
        break;
    default:
        source = TFChannelName(slot, data.SourceChannel);
        break;
    }
    return TFSlotCaption(slot) + QStringLiteral("\r\n") + source + GetOperatorText(data.Comparison) +
           GetComparandText(data, data.Kind);
}

// Adds one Object element and fills it according to TriggerType. A condition whose type is not set
// still adds the element, carrying only its index. The return value is 0 in every case, so it does
// not tell whether something was written.
int CTFTrigger::SaveTriggerXML(CXMLNode* objectList)
{
    if (!objectList || !m_data)
        return 0;
    CXMLNode* object = objectList->AddChild(QStringLiteral("Object"));
    if (!object)
        return 0;
    TFSetAttr(object, "index", 0);
    if (m_data->TriggerType == kTFTriggerEvent)
        SaveEventObject(object);
    else if (m_data->TriggerType == kTFTriggerComparison)
        SaveAnalogTriggerXML(object);
    return 0;
}

// Gives empty text when the main slot, its general properties or account 0 is missing, and the
// restart condition is then saved with an empty dataId.
QString CTFTrigger::MakeRestartCommand() const
{
    CDeviceConfigSlot* main = FindSlot(0);
    auto* general = main ? static_cast<CDeviceGeneralInfoProperty*>(main->GetPropertyByType(kPropGeneralInfo)) : nullptr;
    const CAccountSetting* account = general ? general->GetAccount(0) : nullptr;
    if (!account)
        return {};
    // The device matches the login inside the command, so it carries account 0's password in the
    // device's Base64 form. The clear text lives only in this function's locals.
    QString command = QStringLiteral("#set<") + account->GetUsername() + u' ' + account->GetPassword() +
                      QStringLiteral(">?restart#");
    // Encoding must come before the fill, which overwrites the command with spaces in place.
    QString encoded = Base64Encode(command, static_cast<int>(command.size()));
    command.fill(QChar(u' '));
    return encoded;
}

// Fills one TFRuleObject by event kind and writes it at the end, so fields a kind does not set
// keep that struct's defaults. It reads m_data without a test; SaveTriggerXML has made sure that
// it exists. LoadTriggerXML reverses this mapping, so the two must change together.
int CTFTrigger::SaveEventObject(CXMLNode* object)
{
    const TFConditionData& data = *m_data;
    TFRuleObject o;
    switch (data.Kind) {
    case kTFEventDI:
    case kTFEventDO:
    case kTFEventRelay:
    case kTFEventBIR: {
        int type = 0;
        int index = 0;
        // The address is taken from the channel at save time, not from the stored dataType and
        // dataID. A missing channel writes type 0 and index 0.
        TFChannelParameters(TFChannelOf(SourceSlotOf(data), data.SourceChannel), type, index);
        o.slot = data.slot;
        o.dataId = Num(index);
        o.dataType = type;
        // Channel events use their state code directly as the condition type, so 2 means "ON to
        // OFF"; events without a state use the fixed codes below.
        o.conditionType = data.Comparison;
        break;
    }
    case kTFEventStartUp:
        o.dataType = kTFDcConstant;
        o.conditionType = 7;
        break;
    case kTFEventSchedule:
        o.dataId = Num(data.SourceRef);
        o.dataType = kTFDcConstant;
        o.conditionType = 6;
        break;
    case kTFEventTimer:
        o.dataId = Num(data.SourceRef);
        o.dataType = kTFDcConstant;
        o.conditionType = 5;
        break;
    case kTFEventRemoteAction: {
        // For a remote action the slot field carries the setting's unique ID, and that is where
        // LoadTriggerXML reads it back from.
        o.slot = data.SourceRef;
        int actionId = 0;
        int objectType = 0;
        // When no server entry has the ID, dataId and dataType stay at their defaults, but the ID
        // and the condition type are still written.
        if (m_lookup && m_lookup->FindRemoteActionServerTarget(data.SourceRef, actionId, objectType)) {
            o.dataId = Num(actionId);
            o.dataType = kTFDcRemoteServer + objectType;
        }
        o.conditionType = 8;
        break;
    }
    case kTFEventModbusHostFail:
        o.dataId = Num(kTFSystemModbusHostFail);
        o.dataType = kTFDcSystem;
        o.conditionType = 9;
        break;
    case kTFEventSerialTag: {
        int type = 0;
        int index = 0;
        TFSerialTagParameters(SourceSlotOf(data), data.SerialPort, data.SerialTag, type, index);
        o.slot = data.slot;
        o.dataId = Num(index);
        o.dataType = type;
        o.conditionType = data.Comparison;
        break;
    }
    case kTFEventCgiServer:
        // Again the setting's ID and not a slot number. dataId takes the whole stored name,
        // including the last character that EventDescription cuts for display.
        o.slot = data.SourceRef;
        o.dataId = GetSettingName(data.SourceRef, data.Kind);
        o.dataType = 0;
        o.conditionType = 12;
        break;
    case kTFEventSmsServer:
        o.slot = data.SourceRef;
        o.dataId = GetSettingName(data.SourceRef, data.Kind);
        o.dataType = 1;
        o.conditionType = 13;
        break;
    case kTFEventLinkUp:
        o.dataId = Num(kTFSystemLinkUp);
        o.dataType = kTFDcSystem;
        o.conditionType = 14;
        break;
    case kTFEventSmsRestart:
        // Built anew at every save, so a changed account 0 takes effect in the rules with the next
        // save.
        o.dataId = MakeRestartCommand();
        o.dataType = 1;
        o.conditionType = 15;
        break;
    default:
        break;
    }
    o.WriteEventCondition(object);
    return 0;
}

// Gives the address that the comparison reads from, and zeros when there is no data. Kind is taken
// as a comparison kind, so the answer has a meaning for comparison conditions only.
void CTFTrigger::GetSourceObject(int& slot, int& dataType, int& dataId) const
{
    slot = 0;
    dataType = 0;
    dataId = 0;
    if (!m_data)
        return;
    const TFConditionData& data = *m_data;
    CDeviceConfigSlot* sourceSlot = SourceSlotOf(data);
    const CIOChannelSetting* channel = TFChannelOf(sourceSlot, data.SourceChannel);
    slot = data.slot;
    switch (data.Kind) {
    case kTFComparePowerVoltage:
        // A system value belongs to no expansion slot, so the stored slot number is set aside.
        slot = 0;
        dataId = kTFSystemPowerVoltage;
        dataType = kTFDcSystem;
        break;
    case kTFCompareSerialTag:
        TFSerialTagParameters(sourceSlot, data.SerialPort, data.SerialTag, dataType, dataId);
        break;
    case kTFCompareRelayCurrent:
    case kTFCompareRelayTotal: {
        // Only the index is taken from the channel. Its own type is replaced by the counter type,
        // because the channel reports its relay address while the comparison reads one of the
        // relay's counters.
        int ignored = 0;
        TFChannelParameters(channel, ignored, dataId);
        dataType = data.Kind == kTFCompareRelayCurrent ? kTFDcRelayCurrent : kTFDcRelayTotal;
        break;
    }
    default:
        TFChannelParameters(channel, dataType, dataId);
        break;
    }
}

// Writes source and comparand as one comparison object. The source address comes from
// GetSourceObject; the comparand is a constant, a percentage or another object's address, and
// whatever does not apply is written as zero.
int CTFTrigger::SaveAnalogTriggerXML(CXMLNode* object)
{
    const TFConditionData& data = *m_data;
    const CIOChannelSetting* channel = TFChannelOf(SourceSlotOf(data), data.SourceChannel);
    int slot = 0;
    int dataType = 0;
    int dataId = 0;
    GetSourceObject(slot, dataType, dataId);

    // The comparand.
    int slotComp = 0;
    int dataTypeComp = 0;
    int dataIdComp = 0;
    int compDataType = 0;
    uint32_t intConstant = 0;
    float floatConstant = 0.0f;
    if (data.CompareType == kTFCompareConstant || data.CompareType == kTFComparePercentage) {
        dataTypeComp = kTFDcConstant;
        intConstant = static_cast<uint32_t>(data.Value);
        // A percentage is held as an integer in Value, so reading it as a float would give a
        // meaningless number.
        if (data.CompareType == kTFCompareConstant)
            floatConstant = data.ValueAsFloat();
    } else if (data.CompareType == kTFCompareOtherData) {
        slotComp = data.slotComp;
        if (data.Value == kTFCompareSerialTag) {
            TFSerialTagParameters(ComparandSlotOf(data), data.CompSerialPort, data.CompSerialTag, dataTypeComp,
                                dataIdComp);
        } else {
            // LoadTriggerXML stores a counter comparand under the plain relay type, so the counter
            // type has to be restored here from Value.
            if (data.Value == kTFCompareRelayCurrent)
                dataTypeComp = kTFDcRelayCurrent;
            else if (data.Value == kTFCompareRelayTotal)
                dataTypeComp = kTFDcRelayTotal;
            else
                dataTypeComp = data.dataTypeComp;
            // A channel comparand is saved from its stored address, not from CompChannel. Code
            // that picks another channel must therefore update dataTypeComp and dataIDComp too.
            dataIdComp = data.dataIDComp;
        }
        // Constants and percentages both leave this at 0; CompareType in the UI information is
        // what tells them apart.
        compDataType = kTFCompareOtherData;
    }

    QString constant;
    if (data.Kind == kTFCompareAI) {
        // Stays 0 when comparing with other data, and for a percentage whose channel is missing.
        double value = 0.0;
        if (data.CompareType == kTFCompareConstant) {
            value = floatConstant;
        } else if (data.CompareType == kTFComparePercentage && channel) {
            // The percentage of the channel's range in engineering units, as the engine compares.
            const IOAnalogSettings& analog = channel->Analog();
            const IORangeRow* range = CIOChannelSetting::FindAiRange(analog.rangeCode);
            // An unknown range code counts as 0 to 0, which leaves only the offset as the value.
            const double minimum = range ? range->minimum : 0.0;
            const double maximum = range ? range->maximum : 0.0;
            const double slope = analog.slope;
            // With offset 0, slope 1 and a range of 4 to 20, 25 percent gives 4 + 0.25 * 16 = 8.
            // The percentage itself cannot be read from this result, so SaveUIInformation keeps it
            // in PercentageValue.
            value = analog.offset + minimum + (data.Value / 100.0) * (maximum * slope - minimum * slope);
        }
        constant = TFFixed(value, 6);
    } else if (IsFloatKind(data.Kind)) {
        constant = TFFixed(floatConstant, 6);
    } else {
        constant = Num(intConstant);
    }

    const TFRuleObject comparison{.type = 1,
                                  .slot = slot,
                                  .dataId = Num(dataId),
                                  .dataType = dataType,
                                  .constant = constant,
                                  .slotComp = slotComp,
                                  .dataIdComp = dataIdComp,
                                  .dataTypeComp = dataTypeComp,
                                  .operand = data.Comparison,
                                  .compDataType = compDataType};
    comparison.WriteComparison(object);
    return 0;
}

// Writes what the Object element does not keep: the trigger type, the kind, the name, the own and
// rule ids and the connected gates.
int CTFTrigger::SaveUIInformation(CXMLNode* uiInformation)
{
    if (!uiInformation || !m_data)
        return 0;
    const TFConditionData& data = *m_data;
    // A comparison keeps its kind as the analog type and alone writes the value it compares with.
    const bool comparison = data.TriggerType == kTFTriggerComparison;
    TFSetAttr(uiInformation, "TriggerType", data.TriggerType);
    // The kind goes into one of two attributes and the other gets 0; TriggerType tells
    // LoadTriggerXML which of them to read.
    TFSetAttr(uiInformation, "DigitalType", comparison ? 0 : data.Kind);
    TFSetAttr(uiInformation, "AnalogType", comparison ? data.Kind : 0);
    if (comparison)
        TFSetAttr(uiInformation, "OtherDataType", data.Value);
    TFSetAttr(uiInformation, "OwnID", m_ownId);
    TFSetAttr(uiInformation, "RuleID", m_ruleId);
    TFSetAttr(uiInformation, "ConditionName", m_name);
    // Written with Value for any analog input comparison, but read back only when CompareType says
    // percentage.
    TFSetAttr(uiInformation, "PercentageValue", comparison && data.Kind == kTFCompareAI ? data.Value : 0);
    TFSetAttr(uiInformation, "CompareType", comparison ? data.CompareType : 0);
    if (m_gates.empty())
        return 0;
    CXMLNode* gateInfo = uiInformation->AddChild(QStringLiteral("ConnectGateInfo"));
    if (!gateInfo)
        return 0;
    // The attribute number is the position in the list, so a skipped entry leaves a gap: if the
    // second of three gates has no place, GateID0 and GateID2 are written.
    for (size_t i = 0; i < m_gates.size(); ++i) {
        int layer = 0;
        int deep = 0;
        if (!m_gates[i] || !m_gates[i]->GetGatePlace(layer, deep))
            continue;
        // Layers count from 1 with eight numbers to each, so layer 2 and depth 3 give 8 * 1 + 3 =
        // 11. LoadTriggerXML does not read these back.
        gateInfo->AddAttr(QStringLiteral("GateID%1").arg(i), Num(8 * (layer - 1) + deep));
    }
    return 0;
}

// Rebuilds the condition from both elements. It needs the configuration from Init: without it no
// slot is found, and channels come back as -1. The values are collected in a local and assigned at
// the end, so nothing of the previous condition remains. Own and rule ids are not taken from the
// XML.
int CTFTrigger::LoadTriggerXML(CXMLNode* uiInformation, CXMLNode* object)
{
    if (!m_data)
        m_data = std::make_unique<TFConditionData>();
    // Every field the kind does not use reads as a new condition's.
    TFConditionData data;
    data.TriggerType = TFAttrInt(uiInformation, QStringLiteral("TriggerType"), kTFTriggerNotSet);
    if (std::optional<QString> name = TFAttrText(uiInformation, QStringLiteral("ConditionName")))
        m_name = *name;

    if (data.TriggerType == kTFTriggerComparison) {
        const int slot = TFAttrInt(object, QStringLiteral("slot"));
        const int dataType = RelayCounterAsRelay(TFAttrInt(object, QStringLiteral("dataType")));
        const int dataId = TFAttrInt(object, QStringLiteral("dataID"));
        // The constant is read both as an integer and as a float; the kind, read further down,
        // decides which one counts. 64 bits are needed because an unsigned value up to 4294967295
        // does not fit an int.
        const int64_t intConstant = TFAttrInt64(object, QStringLiteral("constant"));
        const float floatConstant = static_cast<float>(TFAttrDouble(object, QStringLiteral("constant")));
        const int slotComp = TFAttrInt(object, QStringLiteral("slotComp"));
        const int dataTypeComp = RelayCounterAsRelay(TFAttrInt(object, QStringLiteral("dataTypeComp")));
        const int dataIdComp = TFAttrInt(object, QStringLiteral("dataIDComp"));
        CDeviceConfigSlot* sourceSlot = FindSlot(slot);
        CDeviceConfigSlot* compSlot = FindSlot(slotComp);
        const int otherDataType = TFAttrInt(uiInformation, QStringLiteral("OtherDataType"));
        data.Kind = TFAttrInt(uiInformation, QStringLiteral("AnalogType"));
        // Without a CompareType attribute the object's own compDataType stands in.
        data.CompareType = TFAttrInt(uiInformation, QStringLiteral("CompareType"),
                                     TFAttrInt(object, QStringLiteral("compDataType")));
        // Kind must be known by now, since it decides whether the address means a serial port and
        // tag or a channel.
        if (data.Kind == kTFCompareSerialTag)
            TFSerialTagAt(sourceSlot, dataType, dataId, data.SerialPort, data.SerialTag);
        data.SourceRef = ComparisonSourceRef(data.Kind);
        data.Comparison = TFAttrInt(object, QStringLiteral("operand"));
        data.SourceSlot = sourceSlot;
        data.slot = slot;
        // For a serial tag or the system value the address is no channel, so SourceChannel keeps
        // its default.
        if (NamesChannel(data.Kind))
            data.SourceChannel = TFChannelAt(sourceSlot, dataType, dataId);
        data.dataType = dataType;
        data.dataID = dataId;
        if (data.CompareType == kTFCompareOtherData) {
            // Value holds the comparand's kind here, which is how the save and the descriptions
            // read it.
            data.Value = otherDataType;
            data.CompSlot = compSlot;
            data.slotComp = slotComp;
            if (NamesChannel(otherDataType))
                data.CompChannel = TFChannelAt(compSlot, dataTypeComp, dataIdComp);
            data.dataTypeComp = dataTypeComp;
            data.dataIDComp = dataIdComp;
            if (otherDataType == kTFCompareSerialTag)
                TFSerialTagAt(compSlot, dataTypeComp, dataIdComp, data.CompSerialPort, data.CompSerialTag);
        } else if (data.CompareType == kTFComparePercentage && data.Kind == kTFCompareAI) {
            // The constant is the already computed engineering value, so the percentage is taken
            // from the UI information first.
            data.Value = TFAttrInt(uiInformation, QStringLiteral("PercentageValue"), static_cast<int32_t>(intConstant));
        } else if (IsFloatKind(data.Kind)) {
            data.SetValueFloat(floatConstant);
        } else {
            // Goes through unsigned so that 4294967295 becomes -1 with the same bits; the text and
            // the save turn it back the same way.
            data.Value = static_cast<int32_t>(static_cast<uint32_t>(intConstant));
        }
    } else if (data.TriggerType == kTFTriggerEvent) {
        const int slot = TFAttrInt(object, QStringLiteral("slot"));
        const int dataType = TFAttrInt(object, QStringLiteral("dataType"));
        const int dataId = TFAttrInt(object, QStringLiteral("dataID"));
        data.Kind = TFAttrInt(uiInformation, QStringLiteral("DigitalType"));
        // These three kinds keep a setting's ID in the slot attribute. Used as a slot number, it
        // would point to an unrelated slot.
        const bool slotIsSetting =
            data.Kind == kTFEventRemoteAction || data.Kind == kTFEventCgiServer || data.Kind == kTFEventSmsServer;
        const int slotIndex = slotIsSetting ? 0 : slot;
        CDeviceConfigSlot* sourceSlot = FindSlot(slotIndex);
        // Shared by the events that name a channel or serial tag. data.Kind must be set before the
        // call, since a serial tag skips the channel look-up.
        auto storeSource = [&] {
            data.SourceSlot = sourceSlot;
            data.slot = slotIndex;
            if (data.Kind != kTFEventSerialTag)
                data.SourceChannel = TFChannelAt(sourceSlot, dataType, dataId);
            data.dataType = dataType;
            data.dataID = dataId;
        };
        const int conditionType = TFAttrInt(object, QStringLiteral("conditionType"));
        switch (data.Kind) {
        case kTFEventDI:
        case kTFEventDO:
        case kTFEventRelay:
        case kTFEventBIR: {
            static constexpr int kRefs[] = {0, 2, 4};
            // The table needs the DI, DO and relay kinds to have the codes 0 to 2; BIR lies
            // outside it and is handled first.
            data.SourceRef = data.Kind == kTFEventBIR ? 14 : kRefs[data.Kind];
            data.Comparison = conditionType;
            storeSource();
            break;
        }
        case kTFEventStartUp:
            data.SourceRef = 7;
            break;
        case kTFEventSchedule:
        case kTFEventTimer:
            // Schedules and timers were saved with their ID in dataId.
            data.SourceRef = dataId;
            break;
        case kTFEventRemoteAction:
        case kTFEventCgiServer:
        case kTFEventSmsServer:
            // The raw slot attribute is the setting's ID here, the counterpart of what
            // SaveEventObject wrote.
            data.SourceRef = slot;
            break;
        case kTFEventModbusHostFail:
            data.SourceRef = 9;
            break;
        case kTFEventSerialTag:
            data.SourceRef = 4;
            data.Comparison = conditionType;
            storeSource();
            TFSerialTagAt(sourceSlot, dataType, dataId, data.SerialPort, data.SerialTag);
            break;
        case kTFEventLinkUp:
            data.SourceRef = 14;
            break;
        default:
            // The restart command is made afresh from account 0 at every save; it is not read back.
            break;
        }
    }
    *m_data = data;
    return 0;
}

// Common test of the comparand methods below: there is data, its kind lies in 0 to lastKind, and
// it compares with other data. Only then may Value be read as a comparand kind, so this test
// stands first in each of them.
bool CTFTrigger::ComparesOtherData(int lastKind) const
{
    return m_data && m_data->Kind >= 0 && m_data->Kind <= lastKind && m_data->CompareType == kTFCompareOtherData;
}

bool CTFTrigger::UsesSerialTagAsComparand(int port, int tag) const
{
    return ComparesOtherData(kTFCompareTC) && m_data->Value == kTFCompareSerialTag &&
           m_data->CompSerialPort == port && m_data->CompSerialTag == tag;
}

// Moves the comparand along when tags are inserted or removed before it: with firstTag 3 and delta
// -1, tag 5 becomes 4 and tag 2 stays. The stored address needs no change, because the save works
// it out again from port and tag.
void CTFTrigger::ShiftComparandSerialTag(int port, int firstTag, int delta)
{
    if (ComparesOtherData(kTFCompareDWIR) && m_data->Value == kTFCompareSerialTag && m_data->CompSerialPort == port &&
        static_cast<uint32_t>(m_data->CompSerialTag) >= static_cast<uint32_t>(firstTag))
        m_data->CompSerialTag += delta;
}

// The slot number counts only when Value names a channel kind, and RenumberComparandSlot applies
// the same test.
bool CTFTrigger::UsesSlotAsComparand(int slotIndex) const
{
    return ComparesOtherData(kTFCompareDWIR) && IsSlotChannelComparand(m_data->Value) && m_data->slotComp == slotIndex;
}

// Changes the index only; a CompSlot object already held stays. Renumbering 2 to 3 and then 3 to 4
// would carry one condition all the way to 4, so a shift of several slots upwards must start with
// the highest.
void CTFTrigger::RenumberComparandSlot(int oldIndex, int newIndex)
{
    if (ComparesOtherData(kTFCompareDWIR) && IsSlotChannelComparand(m_data->Value) && m_data->slotComp == oldIndex)
        m_data->slotComp = newIndex;
}

// True only when the stored address type differs from dataType, so a counter comparand whose
// channel still has the given type is not reported.
bool CTFTrigger::UsesCounterChannelAsComparand(int slotIndex, int channelIndex, int dataType) const
{
    return ComparesOtherData(kTFCompareDWIR) && m_data->Value == kTFCompareCounter && m_data->slotComp == slotIndex &&
           m_data->CompChannel == channelIndex && m_data->dataTypeComp != dataType;
}

// Null without a configuration; the text and address helpers that receive the result cope with a
// missing slot.
CDeviceConfigSlot* CTFTrigger::FindSlot(int slotIndex) const
{
    return m_config ? m_config->GetSlot(slotIndex) : nullptr;
}
