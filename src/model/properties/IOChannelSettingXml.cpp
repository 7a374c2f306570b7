// The "Set_%02d" element of one channel in the configuration XML. The devices and the rule engine
// read these elements by attribute name, so names and value forms are fixed; attributes are
// written in the order the devices' own files have them.

#include "IOChannelSetting.h"

#include "ConfigVersion.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "IONumbers.h"
#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlAttrRow.h"
#include "XmlChildren.h"

#include <optional>

namespace {

QString Int(int value)
{
    return QString::number(value);
}

QString UInt(uint32_t value)
{
    return QString::number(value);
}

// The six decimals are the form of the scaling, burn-out, power-on and safe-mode values; the FIR
// initial value calls FixedText itself with three.
QString Real(double value)
{
    return FixedText(value, 6);
}

// Stored trigger mode to the written code and back: rising "0", falling "1", both "2".
QString TriggerText(int trigger)
{
    // The stored numbers 1, 2 and 0 become "0", "1" and "2", so the field cannot be written as a
    // plain number. A stored value outside the three modes falls into the default and goes out as
    // both.
    switch (trigger) {
    case kTriggerRising:
        return QStringLiteral("0");
    case kTriggerFalling:
        return QStringLiteral("1");
    default:
        return QStringLiteral("2");
    }
}

// Keeps the counter attributes present but empty on a channel that is not a counter. DiFilter sits
// among them because a plain DI also uses it: SaveXML passes the filter for an input and an empty
// text for an output.
void AddCounterPlaceholders(CXMLNode* e, const QString& filter)
{
    for (const char* name : {"CntInitValue", "CntSafeModeStatus", "CntPowerOnStatus", "CntTrigger"})
        e->AddAttr(QLatin1String(name), QString());
    e->AddAttr(QStringLiteral("DiFilter"), filter);
    for (const char* name :
         {"CntScalingEnable", "CntScalingSlope", "CntScalingOffset", "CntScalingIntervalSec", "CntPowerFailEnable"})
        e->AddAttr(QLatin1String(name), QString());
}

// The output half of a DIO element whose channel is an input. LoadXML does not read these
// attributes back while the direction says input.
void AddOutputPlaceholders(CXMLNode* e)
{
    for (const char* name : {"PulseOutputCount", "PulseHighWidth", "PulseLowWidth", "DoSafeModeStatus", "DoPowerOnStatus",
                             "DoPulsePowerOnSeqDelaySec"})
        e->AddAttr(QLatin1String(name), QString());
}

// ---- The attributes of each settings block. A reader leaves a field whose attribute is absent
// as it is.

QString SixDecimals(double value)
{
    return Real(value);
}

// Row for a float field shared by the analog and sensor tables: written with six decimals, read
// with LeadingReal. It is a template on the record so that both settings structs can use it.
template <class R>
constexpr XmlAttrRow<R> AttrSix(const char* name, float R::*member)
{
    return AttrReal(name, member, SixDecimals, LeadingReal);
}

// Absent attributes must keep the field because LoadXML runs over a channel that already holds
// values: the defaults SetType has just set, or the settings it had before when the type is
// unchanged.
template <class R>
void ReadRows(CXMLNode* e, R& record, XmlAttrRows<R> rows)
{
    ReadXmlAttrs(e, record, rows, XmlAttrAbsent::Keep);
}

using In = IOInputSettings;

void WriteTrigger(CXMLNode* e, const In& in)
{
    e->AddAttr(QStringLiteral("CntTrigger"), TriggerText(in.trigger));
}

// Matches the whole text, not a leading number. A missing attribute, an empty one or any other
// text leaves the trigger as it was, so text "0" gives kTriggerRising (1) and "5" changes nothing.
void ReadTrigger(CXMLNode* e, In& in)
{
    CXMLNodeAttr* attr = e->FindAttr(QStringLiteral("CntTrigger"));
    const QString trigger = attr ? attr->GetValue() : QString();
    if (trigger == u"2")
        in.trigger = kTriggerBoth;
    else if (trigger == u"0")
        in.trigger = kTriggerRising;
    else if (trigger == u"1")
        in.trigger = kTriggerFalling;
}

// The counter's attributes before its power-on count (which older configurations lack) and after.
constexpr XmlAttrRow<In> kCounterStartRows[] = {
    AttrCount("CntInitValue", &In::initialCount, LeadingUInt),
    AttrNumber("CntPowerOnStatus", &In::powerOnStatus, XmlNumberForm::Binary),
    AttrNumber("CntPowerFailEnable", &In::powerFailSave, XmlNumberForm::Binary),
};
// Kept apart from the start rows so that AddCounterBlock can put CntPowerOnValue between the two.
// The trigger needs its own pair of functions because its written codes differ from the stored
// ones.
constexpr XmlAttrRow<In> kCounterRestRows[] = {
    AttrList<In>(WriteTrigger, ReadTrigger),
    AttrNumber("DiFilter", &In::filter),
    AttrNumber("CntScalingEnable", &In::scalingEnable),
    AttrNumber("CntScalingSlope", &In::scalingSlope),
    AttrNumber("CntScalingOffset", &In::scalingOffset),
    AttrNumber("CntScalingIntervalSec", &In::scalingInterval),
};

// A plain output writes the pulse widths empty; a pulse output writes the plain statuses empty
// and reads its safe-mode status from the pulse attribute it writes as 0.
using Out = IOOutputSettings;
constexpr XmlAttrRow<Out> kOutputRows[] = {
    AttrConstant<Out>("PulseHighWidth", ""),
    AttrConstant<Out>("PulseLowWidth", ""),
    AttrNumber("DoSafeModeStatus", &Out::safeModeStatus),
    AttrNumber("DoPowerOnStatus", &Out::powerOnStatus, XmlNumberForm::Status),
    AttrNumber("DoPulsePowerOnSeqDelaySec", &Out::powerOnDelay),
};
constexpr XmlAttrRow<Out> kPulseRows[] = {
    AttrNumber("PulseOutputCount", &Out::outputCount),
    AttrNumber("PulseHighWidth", &Out::onWidth),
    AttrNumber("PulseLowWidth", &Out::offWidth),
    AttrNumber("PulsePowerOnStatus", &Out::powerOnStatus, XmlNumberForm::Status),
    AttrNumber("DoPulsePowerOnSeqDelaySec", &Out::powerOnDelay),
    AttrNumber("PulseSafeModeStatus", &Out::safeModeStatus).WrittenAs([](const Out&) { return QStringLiteral("0"); }),
    AttrConstant<Out>("DoSafeModeStatus", ""),
    AttrConstant<Out>("DoPowerOnStatus", ""),
};

// Saving and loading both pick their table here, so the attributes written for a plain or a pulse
// output are the ones looked up again.
XmlAttrRows<Out> OutputRows(bool pulse)
{
    return pulse ? XmlAttrRows<Out>(kPulseRows) : XmlAttrRows<Out>(kOutputRows);
}

// The scaling AI and AO share.
using Analog = IOAnalogSettings;
// The attribute names are easily misread: ScaleSlopeM carries the slope and ScaleSlopeD the
// offset. The unit text is cut to kIoTextMax units on reading and written as it stands.
constexpr XmlAttrRow<Analog> kAnalogScaleRows[] = {
    AttrSix("ScaleSlopeM", &Analog::slope),
    AttrSix("ScaleSlopeD", &Analog::offset),
    AttrText("ScaleAliasUnit", &Analog::unitText).ReadAs(CIOChannelSetting::FitText),
};
// Wraps the three scaling rows as a single row, so each table can place the group where its
// element has it: last for AI, before the power-on value for AO.
constexpr auto kAnalogScale = AttrList<Analog>([](CXMLNode* e, const Analog& a) { WriteXmlAttrs(e, a, kAnalogScaleRows); },
                                               [](CXMLNode* e, Analog& a) { ReadRows(e, a, kAnalogScaleRows); });

// The burn-out value counts only on its range; any other range writes and reads it as 0.
void WriteBurnout(CXMLNode* e, const Analog& a)
{
    e->AddAttr(QStringLiteral("BurnoutValue"), a.rangeCode == kAiRangeBurnout ? Real(a.burnoutValue) : QStringLiteral("0"));
}

void ReadBurnout(CXMLNode* e, Analog& a)
{
    // The test uses the range the AiRange row has just read, or the channel's present range when
    // that attribute is absent. Off range 7 the value becomes 0 even with no attribute, an
    // exception to the keep rule; on range 7 an absent attribute keeps it.
    CXMLNodeAttr* attr = e->FindAttr(QStringLiteral("BurnoutValue"));
    if (a.rangeCode != kAiRangeBurnout)
        a.burnoutValue = 0.0f;
    else if (attr)
        a.burnoutValue = static_cast<float>(LeadingReal(attr->GetValue()));
}

// The range is read before the burn-out value that depends on it.
constexpr XmlAttrRow<Analog> kAiRows[] = {
    AttrNumber("ChannelEnable", &Analog::enable, XmlNumberForm::Flag),
    AttrNumber("AiRange", &Analog::rangeCode),
    AttrList<Analog>(WriteBurnout, ReadBurnout),
    kAnalogScale,
};
// The range attribute is spelt AORange here but AiRange for AI. The element is searched by name,
// so the two spellings must not be evened out.
constexpr XmlAttrRow<Analog> kAoRows[] = {
    AttrNumber("ChannelEnable", &Analog::enable, XmlNumberForm::Flag),
    AttrNumber("AORange", &Analog::rangeCode),
    kAnalogScale,
    AttrSix("PowerOnValue", &Analog::powerOnValue),
    AttrSix("SafeModeValue", &Analog::safeModeValue),
};

using Sensor = IOSensorSettings;
// Here slope and offset are ScaleSlope and ScaleOffset, unlike the analog names. The unit text has
// no row: LoadXML derives it from the sensor code once these rows are read.
constexpr XmlAttrRow<Sensor> kSensorRows[] = {
    AttrNumber("ChannelEnable", &Sensor::enable, XmlNumberForm::Flag),
    AttrNumber("SensorType", &Sensor::sensorCode),
    AttrNumber("Unit", &Sensor::unit),
    AttrSix("ScaleSlope", &Sensor::slope),
    AttrSix("ScaleOffset", &Sensor::offset),
};

// A virtual channel's source (between these) is written from the channel it names.
using Virtual = IOVirtualSettings;
// VcSrcSlot has to be in the record before the source channel is resolved, since LoadXML looks for
// that channel in this slot.
constexpr XmlAttrRow<Virtual> kVirtualHeadRows[] = {
    AttrNumber("ChannelEnable", &Virtual::enable, XmlNumberForm::Flag),
    AttrNumber("VcSrcSlot", &Virtual::sourceSlot),
};
constexpr XmlAttrRow<Virtual> kVirtualTailRows[] = {
    AttrNumber("VcTimeInterval", &Virtual::timeInterval),
    AttrList<Virtual>(
        [](CXMLNode* e, const Virtual& v) {
            // Operation 3 is written as 3, while a stored 6 is written as -1.
            e->AddAttr(QStringLiteral("VcOperation"), Int(CIOChannelSetting::MapVcOperation(v.operation)));
        },
        [](CXMLNode* e, Virtual& v) {
            // An absent attribute keeps the operation, but a present number outside 0-5 replaces
            // it with -1. This differs from the trigger, where an unknown text is ignored.
            if (CXMLNodeAttr* attr = e->FindAttr(QStringLiteral("VcOperation")))
                v.operation = CIOChannelSetting::MapVcOperation(LeadingIntOfUtf8(attr->Utf8Value()));
        }),
};

// Places the optional power-on count after CntPowerFailEnable and before CntTrigger. The count is
// not in either table because writing it depends on the configuration version and reading it needs
// a fallback.
void AddCounterBlock(CXMLNode* e, const IOInputSettings& in, bool withPowerOnValue)
{
    WriteXmlAttrs(e, in, kCounterStartRows);
    if (withPowerOnValue)
        e->AddAttr(QStringLiteral("CntPowerOnValue"), UInt(in.powerOnCount));
    WriteXmlAttrs(e, in, kCounterRestRows);
}

// The reading side: a missing attribute leaves the field as it is.
class ElementReader {
public:
    // Borrows the element for the length of a load. LoadXML returns on a null element before it
    // makes a reader, so the methods do not test for one.
    explicit ElementReader(CXMLNode* element) : m_element(element) {}

    // An empty optional means the attribute is absent; an empty string means it is there without
    // text. This AttrText reads from an element and is not the overload that builds table rows.
    std::optional<QString> Text(const char* name) const { return AttrText(m_element, name); }
    std::optional<int> Int(const char* name) const { return AttrInt(m_element, name); }
    void ReadInt(const char* name, int32_t& field) const
    {
        if (const auto value = Int(name))
            field = *value;
    }
    // Goes through the text and LeadingUInt, not through Int, because a count or DWIR value such
    // as 3000000000 does not fit a signed 32-bit int.
    void ReadUInt(const char* name, uint32_t& field) const
    {
        if (const auto text = Text(name))
            field = LeadingUInt(*text);
    }
    void ReadDouble(const char* name, double& field) const
    {
        if (const auto text = Text(name))
            field = LeadingReal(*text);
    }
    // Applies the 59-unit limit while loading, so an alias longer than that in the file cannot get
    // into the channel whole.
    void ReadFitText(const char* name, QString& field) const
    {
        if (const auto text = Text(name))
            field = CIOChannelSetting::FitText(*text);
    }

private:
    CXMLNode* m_element;
};

// Null when there is no configuration, no such slot or no I/O property in it. SaveXML then writes
// the source attributes empty, and LoadXML sets the source to -1.
CDeviceIOProperty* SlotIO(CDeviceConfig* config, int slotIndex)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : nullptr;
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

// Configurations older than 2.0.5 have no power-on count.
bool WritesPowerOnValue(CDeviceConfig* config)
{
    // Only a result of exactly -1 counts as older; a configuration at 2.0.5 itself gets the
    // attribute.
    return CompareConfigVersion(config, QStringLiteral("2.0.5")) != -1;
}

} // namespace

int CIOChannelSetting::SaveXML(CDeviceConfig* config, const std::array<CXMLNode*, kIoKindCount>& kindElements) const
{
    // Fails before anything is added to the tree. The range test must come first, since m_kind
    // indexes the array.
    if (m_kind < 0 || m_kind >= kIoKindCount || !kindElements[m_kind])
        return -1;
    // The number is the index within the kind, not the flat index: the fourth channel of its kind,
    // index 3, becomes Set_03.
    CXMLNode* e = kindElements[m_kind]->AddChild(IntText("Set_%02d", m_indexInKind));
    const QString number = Int(m_indexInKind);
    const QString alias = QStringLiteral("ChannelAlias");

    const bool input = m_type == kIoTypeDI || m_type == kIoTypeCounter;
    // The kind selects the set of attributes, because it is fixed by the hardware; the type only
    // decides which block of that set carries values.
    switch (m_kind) {
    case kIoKindDI:
    case kIoKindDIO:
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        // The block in use comes first for DI and DIO alike. For a plain DI that is the
        // placeholder list with the real filter in it.
        if (m_type == kIoTypeCounter)
            AddCounterBlock(e, m_input, WritesPowerOnValue(config));
        else if (input)
            AddCounterPlaceholders(e, Int(m_input.filter));
        else
            WriteXmlAttrs(e, m_output, OutputRows(m_type == kIoTypePulse));
        // A DI element ends here, as it has no output half.
        if (m_kind == kIoKindDI) {
            e->AddAttr(QStringLiteral("DiMode"), m_type == kIoTypeCounter ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
        // A DIO element carries both halves, with the unused one empty, then three modes that tell
        // LoadXML which half counts. A counter gives DiMode 1, DoMode 0, DioDirection 0; a pulse
        // output gives 0, 1, 1.
        if (input)
            AddOutputPlaceholders(e);
        else
            AddCounterPlaceholders(e, QString());
        e->AddAttr(QStringLiteral("DiMode"), m_type == kIoTypeCounter ? QStringLiteral("1") : QStringLiteral("0"));
        e->AddAttr(QStringLiteral("DoMode"), m_type == kIoTypePulse ? QStringLiteral("1") : QStringLiteral("0"));
        e->AddAttr(QStringLiteral("DioDirection"), input ? QStringLiteral("0") : QStringLiteral("1"));
        break;
    case kIoKindDO:
    case kIoKindRelay: {
        const bool pulse = m_type == kIoTypePulse || m_type == kIoTypeRelayPulse;
        // DO, relay, AO, RTD and TC elements have no ChannelNumber; their index shows only in the
        // element name.
        e->AddAttr(alias, m_alias);
        WriteXmlAttrs(e, m_output, OutputRows(pulse));
        e->AddAttr(QStringLiteral("DoMode"), pulse ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    case kIoKindAI:
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        WriteXmlAttrs(e, m_analog, kAiRows);
        break;
    case kIoKindAO:
        e->AddAttr(alias, m_alias);
        WriteXmlAttrs(e, m_analog, kAoRows);
        break;
    case kIoKindRTD:
    case kIoKindTC:
        e->AddAttr(alias, m_alias);
        WriteXmlAttrs(e, m_sensor, kSensorRows);
        break;
    case kIoKindVC: {
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        WriteXmlAttrs(e, m_virtual, kVirtualHeadRows);
        const CIOChannelSetting* source = nullptr;
        // The test has to precede the cast: -1, meaning no source, would turn into 4294967295 as
        // an unsigned index.
        if (m_virtual.sourceChannel >= 0) {
            if (CDeviceIOProperty* io = SlotIO(config, m_virtual.sourceSlot))
                source = io->GetChannel(static_cast<uint32_t>(m_virtual.sourceChannel));
        }
        // These stay empty when no source is found, and LoadXML takes an empty VcSrcType as no
        // source.
        QString type, index, interval;
        if (source) {
            int dcType = 0;
            int dcIndex = 0;
            // The flat index is not written. The element names the source by its data store
            // address, which LoadXML turns back into a flat index through MapDataCenterIndex.
            source->GetDataCenterParameter(dcType, dcIndex);
            type = Int(dcType);
            index = Int(dcIndex);
            // Only a counter with scaling enabled has an interval to pass on: with scalingInterval
            // 5 the attribute is "5", with an AI source it is empty. It is copied from the source
            // at each save and LoadXML does not read it.
            const bool counterSource = (source->GetKind() == kIoKindDI || source->GetKind() == kIoKindDIO) &&
                                       source->GetType() == kIoTypeCounter && source->Input().scalingEnable != 0;
            if (counterSource)
                interval = Int(source->Input().scalingInterval);
        }
        e->AddAttr(QStringLiteral("VcSrcType"), type);
        e->AddAttr(QStringLiteral("VcSrcChannel"), index);
        e->AddAttr(QStringLiteral("VcScalingInterval"), interval);
        WriteXmlAttrs(e, m_virtual, kVirtualTailRows);
        break;
    }
    case kIoKindIR:
    case kIoKindSystem:
    case kIoKindBIR:
    case kIoKindFIR:
    case kIoKindDWIR: {
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        QString value;
        // Each register kind uses its own field of the record, and LoadXML must read into the same
        // one. FIR keeps three decimals, so finer digits do not survive a save and load.
        if (m_kind == kIoKindFIR)
            value = FixedText(m_register.realValue, 3);
        else if (m_kind == kIoKindDWIR)
            value = UInt(m_register.unsignedValue);
        else
            value = Int(m_register.value);
        e->AddAttr(QStringLiteral("InitialValue"), value);
        e->AddAttr(alias, m_alias);
        break;
    }
    default:
        break;
    }
    return 0;
}

int CIOChannelSetting::LoadXML(CDeviceConfig* config, CXMLNode* element)
{
    // Unlike SaveXML, a kind out of range or a null element is not an error here: the channel
    // stays as it is and the result is 0.
    if (m_kind < 0 || m_kind >= kIoKindCount || !element)
        return 0;
    const ElementReader r(element);

    // A new type starts from its defaults; what the element carries then overwrites them.
    auto changeType = [this](int type) {
        // SetType resets the settings, so calling it for an unchanged type would wipe the values
        // that absent attributes are meant to keep.
        if (m_type != type)
            SetType(type);
    };
    auto readInput = [&] {
        // Any non-zero DiMode means counter. Without the attribute, the channel stays a counter
        // only if it already is one.
        const auto mode = r.Int("DiMode");
        const bool counter = mode ? *mode != 0 : m_type == kIoTypeCounter;
        if (!counter) {
            // The counter attributes of a plain DI are empty placeholders, so only the filter is
            // read.
            changeType(kIoTypeDI);
            r.ReadInt("DiFilter", m_input.filter);
            return;
        }
        changeType(kIoTypeCounter);
        ReadRows(element, m_input, kCounterStartRows);
        ReadRows(element, m_input, kCounterRestRows);
        // Files without these attributes predate them: no power-fail save, the power-on count
        // the initial one.
        if (!r.Text("CntPowerFailEnable"))
            m_input.powerFailSave = 0;
        // Has to follow the start rows, because the fallback copies the initial count they read:
        // CntInitValue 100 without CntPowerOnValue gives a power-on count of 100.
        if (r.Text("CntPowerOnValue"))
            r.ReadUInt("CntPowerOnValue", m_input.powerOnCount);
        else
            m_input.powerOnCount = m_input.initialCount;
    };
    // DO, DIO and relay share this by passing their own pair of types. Without DoMode a channel
    // that is not already of the pulse type becomes plain, and the type is changed before the rows
    // are read because the change resets the settings.
    auto readOutput = [&](int plainType, int pulseType) {
        const auto mode = r.Int("DoMode");
        const bool pulse = mode ? *mode != 0 : m_type == pulseType;
        changeType(pulse ? pulseType : plainType);
        ReadRows(element, m_output, OutputRows(pulse));
    };

    r.ReadFitText("ChannelAlias", m_alias);
    switch (m_kind) {
    case kIoKindDI:
        readInput();
        break;
    case kIoKindDIO: {
        // The direction is settled first since it decides which half is read. DioDirection 1 with
        // DoMode 1 gives a pulse output whatever DiMode says; without a direction, the channel's
        // present type decides.
        const auto direction = r.Int("DioDirection");
        const bool output = direction ? *direction != 0 : (m_type == kIoTypeDO || m_type == kIoTypePulse);
        if (output)
            readOutput(kIoTypeDO, kIoTypePulse);
        else
            readInput();
        break;
    }
    case kIoKindDO:
        readOutput(kIoTypeDO, kIoTypePulse);
        break;
    case kIoKindRelay:
        readOutput(kIoTypeRelay, kIoTypeRelayPulse);
        break;
    case kIoKindAI:
        // The range code goes straight into the field without SetAiRange, so slope, offset and
        // unit text come from the element or stay as they were. AO works the same way with
        // SetAoRange.
        ReadRows(element, m_analog, kAiRows);
        break;
    case kIoKindAO:
        ReadRows(element, m_analog, kAoRows);
        break;
    case kIoKindRTD:
    case kIoKindTC:
        ReadRows(element, m_sensor, kSensorRows);
        // The unit shown in tag lists follows the sensor read, not the one the channel had.
        RefreshSensorUnitText();
        break;
    case kIoKindVC: {
        ReadRows(element, m_virtual, kVirtualHeadRows);
        const auto type = r.Text("VcSrcType");
        if (type && !type->isEmpty()) {
            // A missing channel number counts as index 0 of the given type.
            const int index = r.Int("VcSrcChannel").value_or(0);
            const CDeviceIOProperty* io = SlotIO(config, m_virtual.sourceSlot);
            // The source slot and its I/O property must already exist in the configuration when a
            // virtual channel is loaded; otherwise the source becomes -1 although the element
            // names one.
            m_virtual.sourceChannel = io ? io->MapDataCenterIndex(LeadingInt(*type), index) : -1;
        } else {
            // An absent VcSrcType clears the source just as an empty one does, so an earlier
            // source is not kept here as other fields are.
            m_virtual.sourceChannel = -1;
        }
        ReadRows(element, m_virtual, kVirtualTailRows);
        break;
    }
    case kIoKindIR:
    case kIoKindSystem:
    case kIoKindBIR:
        r.ReadInt("InitialValue", m_register.value);
        break;
    case kIoKindFIR:
        r.ReadDouble("InitialValue", m_register.realValue);
        break;
    case kIoKindDWIR:
        r.ReadUInt("InitialValue", m_register.unsignedValue);
        break;
    default:
        break;
    }
    return 0;
}
