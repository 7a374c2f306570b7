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

QString Flag(int value)
{
    return value != 0 ? QStringLiteral("1") : QStringLiteral("0");
}

QString Real(double value)
{
    return FixedText(value, 6);
}

// Stored trigger mode to the written code and back: rising "0", falling "1", both "2".
QString TriggerText(int trigger)
{
    switch (trigger) {
    case kTriggerRising:
        return QStringLiteral("0");
    case kTriggerFalling:
        return QStringLiteral("1");
    default:
        return QStringLiteral("2");
    }
}

void AddCounterPlaceholders(CXMLNode* e, const QString& filter)
{
    for (const char* name : {"CntInitValue", "CntSafeModeStatus", "CntPowerOnStatus", "CntTrigger"})
        e->AddAttr(QLatin1String(name), QString());
    e->AddAttr(QStringLiteral("DiFilter"), filter);
    for (const char* name :
         {"CntScalingEnable", "CntScalingSlope", "CntScalingOffset", "CntScalingIntervalSec", "CntPowerFailEnable"})
        e->AddAttr(QLatin1String(name), QString());
}

void AddOutputPlaceholders(CXMLNode* e)
{
    for (const char* name : {"PulseOutputCount", "PulseHighWidth", "PulseLowWidth", "DoSafeModeStatus", "DoPowerOnStatus",
                             "DoPulsePowerOnSeqDelaySec"})
        e->AddAttr(QLatin1String(name), QString());
}

void AddCounterBlock(CXMLNode* e, const IOInputSettings& in, bool withPowerOnValue)
{
    e->AddAttr(QStringLiteral("CntInitValue"), UInt(in.initialCount));
    e->AddAttr(QStringLiteral("CntPowerOnStatus"), in.powerOnStatus == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    e->AddAttr(QStringLiteral("CntPowerFailEnable"), in.powerFailSave == 1 ? QStringLiteral("1") : QStringLiteral("0"));
    if (withPowerOnValue)
        e->AddAttr(QStringLiteral("CntPowerOnValue"), UInt(in.powerOnCount));
    e->AddAttr(QStringLiteral("CntTrigger"), TriggerText(in.trigger));
    e->AddAttr(QStringLiteral("DiFilter"), Int(in.filter));
    e->AddAttr(QStringLiteral("CntScalingEnable"), Int(in.scalingEnable));
    e->AddAttr(QStringLiteral("CntScalingSlope"), Int(in.scalingSlope));
    e->AddAttr(QStringLiteral("CntScalingOffset"), Int(in.scalingOffset));
    e->AddAttr(QStringLiteral("CntScalingIntervalSec"), Int(in.scalingInterval));
}

void AddOutputBlock(CXMLNode* e, const IOOutputSettings& out)
{
    e->AddAttr(QStringLiteral("PulseHighWidth"), QString());
    e->AddAttr(QStringLiteral("PulseLowWidth"), QString());
    e->AddAttr(QStringLiteral("DoSafeModeStatus"), Int(out.safeModeStatus));
    e->AddAttr(QStringLiteral("DoPowerOnStatus"), Flag(out.powerOnStatus));
    e->AddAttr(QStringLiteral("DoPulsePowerOnSeqDelaySec"), Int(out.powerOnDelay));
}

void AddPulseBlock(CXMLNode* e, const IOOutputSettings& out)
{
    e->AddAttr(QStringLiteral("PulseOutputCount"), Int(out.outputCount));
    e->AddAttr(QStringLiteral("PulseHighWidth"), Int(out.onWidth));
    e->AddAttr(QStringLiteral("PulseLowWidth"), Int(out.offWidth));
    e->AddAttr(QStringLiteral("PulsePowerOnStatus"), Flag(out.powerOnStatus));
    e->AddAttr(QStringLiteral("DoPulsePowerOnSeqDelaySec"), Int(out.powerOnDelay));
    e->AddAttr(QStringLiteral("PulseSafeModeStatus"), QStringLiteral("0"));
    e->AddAttr(QStringLiteral("DoSafeModeStatus"), QString());
    e->AddAttr(QStringLiteral("DoPowerOnStatus"), QString());
}

// The reading side: a missing attribute leaves the field as it is.
class ElementReader {
public:
    explicit ElementReader(CXMLNode* element) : m_element(element) {}

    std::optional<QString> Text(const char* name) const
    {
        CXMLNodeAttr* attr = m_element->FindAttr(QLatin1String(name));
        if (!attr)
            return std::nullopt;
        return attr->GetValue();
    }
    std::optional<int> Int(const char* name) const
    {
        CXMLNodeAttr* attr = m_element->FindAttr(QLatin1String(name));
        if (!attr)
            return std::nullopt;
        return LeadingIntOfUtf8(attr->Utf8Value());
    }
    void ReadInt(const char* name, int32_t& field) const
    {
        if (const auto value = Int(name))
            field = *value;
    }
    void ReadUInt(const char* name, uint32_t& field) const
    {
        if (const auto text = Text(name))
            field = LeadingUInt(*text);
    }
    void ReadFlag(const char* name, int32_t& field) const
    {
        if (const auto value = Int(name))
            field = *value > 0 ? 1 : 0;
    }
    void ReadFloat(const char* name, float& field) const
    {
        if (const auto text = Text(name))
            field = static_cast<float>(LeadingReal(*text));
    }
    void ReadDouble(const char* name, double& field) const
    {
        if (const auto text = Text(name))
            field = LeadingReal(*text);
    }
    void ReadFitText(const char* name, QString& field) const
    {
        if (const auto text = Text(name))
            field = CIOChannelSetting::FitText(*text);
    }

private:
    CXMLNode* m_element;
};

CDeviceIOProperty* SlotIO(CDeviceConfig* config, int slotIndex)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : nullptr;
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

// Configurations older than 2.0.5 have no power-on count.
bool WritesPowerOnValue(CDeviceConfig* config)
{
    return CompareConfigVersion(config, QStringLiteral("2.0.5")) != -1;
}

} // namespace

int CIOChannelSetting::SaveXML(CDeviceConfig* config, const std::array<CXMLNode*, kIoKindCount>& kindElements) const
{
    if (m_kind < 0 || m_kind >= kIoKindCount || !kindElements[m_kind])
        return -1;
    CXMLNode* e = kindElements[m_kind]->AddChild(IntText("Set_%02d", m_indexInKind));
    const QString number = Int(m_indexInKind);
    const QString alias = QStringLiteral("ChannelAlias");

    const bool input = m_type == kIoTypeDI || m_type == kIoTypeCounter;
    switch (m_kind) {
    case kIoKindDI:
    case kIoKindDIO:
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        if (m_type == kIoTypeCounter)
            AddCounterBlock(e, m_input, WritesPowerOnValue(config));
        else if (input)
            AddCounterPlaceholders(e, Int(m_input.filter));
        else if (m_type == kIoTypePulse)
            AddPulseBlock(e, m_output);
        else
            AddOutputBlock(e, m_output);
        if (m_kind == kIoKindDI) {
            e->AddAttr(QStringLiteral("DiMode"), m_type == kIoTypeCounter ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        }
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
        e->AddAttr(alias, m_alias);
        if (pulse)
            AddPulseBlock(e, m_output);
        else
            AddOutputBlock(e, m_output);
        e->AddAttr(QStringLiteral("DoMode"), pulse ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    case kIoKindAI:
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        e->AddAttr(QStringLiteral("ChannelEnable"), Flag(m_analog.enable));
        e->AddAttr(QStringLiteral("AiRange"), Int(m_analog.rangeCode));
        e->AddAttr(QStringLiteral("BurnoutValue"),
                   m_analog.rangeCode == kAiRangeBurnout ? Real(m_analog.burnoutValue) : QStringLiteral("0"));
        e->AddAttr(QStringLiteral("ScaleSlopeM"), Real(m_analog.slope));
        e->AddAttr(QStringLiteral("ScaleSlopeD"), Real(m_analog.offset));
        e->AddAttr(QStringLiteral("ScaleAliasUnit"), m_analog.unitText);
        break;
    case kIoKindAO:
        e->AddAttr(alias, m_alias);
        e->AddAttr(QStringLiteral("ChannelEnable"), Flag(m_analog.enable));
        e->AddAttr(QStringLiteral("AORange"), Int(m_analog.rangeCode));
        e->AddAttr(QStringLiteral("ScaleSlopeM"), Real(m_analog.slope));
        e->AddAttr(QStringLiteral("ScaleSlopeD"), Real(m_analog.offset));
        e->AddAttr(QStringLiteral("ScaleAliasUnit"), m_analog.unitText);
        e->AddAttr(QStringLiteral("PowerOnValue"), Real(m_analog.powerOnValue));
        e->AddAttr(QStringLiteral("SafeModeValue"), Real(m_analog.safeModeValue));
        break;
    case kIoKindRTD:
    case kIoKindTC:
        e->AddAttr(alias, m_alias);
        e->AddAttr(QStringLiteral("ChannelEnable"), Flag(m_sensor.enable));
        e->AddAttr(QStringLiteral("SensorType"), Int(m_sensor.sensorCode));
        e->AddAttr(QStringLiteral("Unit"), Int(m_sensor.unit));
        e->AddAttr(QStringLiteral("ScaleSlope"), Real(m_sensor.slope));
        e->AddAttr(QStringLiteral("ScaleOffset"), Real(m_sensor.offset));
        break;
    case kIoKindVC: {
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        e->AddAttr(alias, m_alias);
        e->AddAttr(QStringLiteral("ChannelEnable"), Flag(m_virtual.enable));
        e->AddAttr(QStringLiteral("VcSrcSlot"), Int(m_virtual.sourceSlot));
        const CIOChannelSetting* source = nullptr;
        if (m_virtual.sourceChannel >= 0) {
            if (CDeviceIOProperty* io = SlotIO(config, m_virtual.sourceSlot))
                source = io->GetChannel(static_cast<uint32_t>(m_virtual.sourceChannel));
        }
        QString type, index, interval;
        if (source) {
            int dcType = 0;
            int dcIndex = 0;
            source->GetDataCenterParameter(dcType, dcIndex);
            type = Int(dcType);
            index = Int(dcIndex);
            const bool counterSource = (source->GetKind() == kIoKindDI || source->GetKind() == kIoKindDIO) &&
                                       source->GetType() == kIoTypeCounter && source->Input().scalingEnable != 0;
            if (counterSource)
                interval = Int(source->Input().scalingInterval);
        }
        e->AddAttr(QStringLiteral("VcSrcType"), type);
        e->AddAttr(QStringLiteral("VcSrcChannel"), index);
        e->AddAttr(QStringLiteral("VcScalingInterval"), interval);
        e->AddAttr(QStringLiteral("VcTimeInterval"), Int(m_virtual.timeInterval));
        e->AddAttr(QStringLiteral("VcOperation"), Int(MapVcOperation(m_virtual.operation)));
        break;
    }
    case kIoKindIR:
    case kIoKindSystem:
    case kIoKindBIR:
    case kIoKindFIR:
    case kIoKindDWIR: {
        e->AddAttr(QStringLiteral("ChannelNumber"), number);
        QString value;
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

int CIOChannelSetting::LoadXML(CDeviceConfig* config, const std::array<CXMLNode*, kIoKindCount>& kindElements)
{
    if (m_kind < 0 || m_kind >= kIoKindCount)
        return 0;
    CXMLNode* element = FirstChildNamed(kindElements[m_kind], IntText("Set_%02d", m_indexInKind));
    if (!element)
        return 0;
    const ElementReader r(element);

    // A new type starts from its defaults; what the element carries then overwrites them.
    auto changeType = [this](int type) {
        if (m_type != type)
            SetType(type);
    };
    auto readInput = [&] {
        const auto mode = r.Int("DiMode");
        const bool counter = mode ? *mode != 0 : m_type == kIoTypeCounter;
        if (!counter) {
            changeType(kIoTypeDI);
            r.ReadInt("DiFilter", m_input.filter);
            return;
        }
        changeType(kIoTypeCounter);
        r.ReadInt("DiFilter", m_input.filter);
        r.ReadUInt("CntInitValue", m_input.initialCount);
        if (const auto trigger = r.Text("CntTrigger")) {
            if (*trigger == u"2")
                m_input.trigger = kTriggerBoth;
            else if (*trigger == u"0")
                m_input.trigger = kTriggerRising;
            else if (*trigger == u"1")
                m_input.trigger = kTriggerFalling;
        }
        if (const auto status = r.Int("CntPowerOnStatus"); status && (*status == 0 || *status == 1))
            m_input.powerOnStatus = *status;
        if (const auto save = r.Int("CntPowerFailEnable")) {
            if (*save == 0 || *save == 1)
                m_input.powerFailSave = *save;
        } else {
            m_input.powerFailSave = 0;
        }
        if (r.Text("CntPowerOnValue"))
            r.ReadUInt("CntPowerOnValue", m_input.powerOnCount);
        else
            m_input.powerOnCount = m_input.initialCount;
        r.ReadInt("CntScalingEnable", m_input.scalingEnable);
        r.ReadInt("CntScalingSlope", m_input.scalingSlope);
        r.ReadInt("CntScalingOffset", m_input.scalingOffset);
        r.ReadInt("CntScalingIntervalSec", m_input.scalingInterval);
    };
    auto readOutput = [&](int plainType, int pulseType) {
        const auto mode = r.Int("DoMode");
        const bool pulse = mode ? *mode != 0 : m_type == pulseType;
        if (pulse) {
            changeType(pulseType);
            r.ReadInt("PulseHighWidth", m_output.onWidth);
            r.ReadInt("PulseLowWidth", m_output.offWidth);
            r.ReadInt("PulseOutputCount", m_output.outputCount);
            if (const auto status = r.Int("PulsePowerOnStatus"))
                m_output.powerOnStatus = *status == 1 ? 1 : 0;
            r.ReadInt("DoPulsePowerOnSeqDelaySec", m_output.powerOnDelay);
            r.ReadInt("PulseSafeModeStatus", m_output.safeModeStatus);
        } else {
            changeType(plainType);
            if (const auto status = r.Int("DoPowerOnStatus"))
                m_output.powerOnStatus = *status == 1 ? 1 : 0;
            r.ReadInt("DoPulsePowerOnSeqDelaySec", m_output.powerOnDelay);
            r.ReadInt("DoSafeModeStatus", m_output.safeModeStatus);
        }
    };

    switch (m_kind) {
    case kIoKindDI:
        r.ReadFitText("ChannelAlias", m_alias);
        readInput();
        break;
    case kIoKindDIO: {
        r.ReadFitText("ChannelAlias", m_alias);
        const auto direction = r.Int("DioDirection");
        const bool output = direction ? *direction != 0 : (m_type == kIoTypeDO || m_type == kIoTypePulse);
        if (output)
            readOutput(kIoTypeDO, kIoTypePulse);
        else
            readInput();
        break;
    }
    case kIoKindDO:
        r.ReadFitText("ChannelAlias", m_alias);
        readOutput(kIoTypeDO, kIoTypePulse);
        break;
    case kIoKindRelay:
        r.ReadFitText("ChannelAlias", m_alias);
        readOutput(kIoTypeRelay, kIoTypeRelayPulse);
        break;
    case kIoKindAI:
        r.ReadFitText("ChannelAlias", m_alias);
        r.ReadFlag("ChannelEnable", m_analog.enable);
        r.ReadFloat("ScaleSlopeM", m_analog.slope);
        r.ReadFloat("ScaleSlopeD", m_analog.offset);
        r.ReadInt("AiRange", m_analog.rangeCode);
        if (m_analog.rangeCode == kAiRangeBurnout)
            r.ReadFloat("BurnoutValue", m_analog.burnoutValue);
        else
            m_analog.burnoutValue = 0.0f;
        r.ReadFitText("ScaleAliasUnit", m_analog.unitText);
        break;
    case kIoKindAO:
        r.ReadFitText("ChannelAlias", m_alias);
        r.ReadFlag("ChannelEnable", m_analog.enable);
        r.ReadInt("AORange", m_analog.rangeCode);
        r.ReadFloat("ScaleSlopeM", m_analog.slope);
        r.ReadFloat("ScaleSlopeD", m_analog.offset);
        r.ReadFitText("ScaleAliasUnit", m_analog.unitText);
        r.ReadFloat("PowerOnValue", m_analog.powerOnValue);
        r.ReadFloat("SafeModeValue", m_analog.safeModeValue);
        break;
    case kIoKindRTD:
    case kIoKindTC:
        r.ReadFitText("ChannelAlias", m_alias);
        r.ReadFlag("ChannelEnable", m_sensor.enable);
        r.ReadInt("SensorType", m_sensor.sensorCode);
        r.ReadInt("Unit", m_sensor.unit);
        r.ReadFloat("ScaleSlope", m_sensor.slope);
        r.ReadFloat("ScaleOffset", m_sensor.offset);
        // The unit shown in tag lists follows the sensor read, not the one the channel had.
        RefreshSensorUnitText();
        break;
    case kIoKindVC: {
        r.ReadFitText("ChannelAlias", m_alias);
        r.ReadFlag("ChannelEnable", m_virtual.enable);
        r.ReadInt("VcSrcSlot", m_virtual.sourceSlot);
        const auto type = r.Text("VcSrcType");
        if (type && !type->isEmpty()) {
            const int index = r.Int("VcSrcChannel").value_or(0);
            const CDeviceIOProperty* io = SlotIO(config, m_virtual.sourceSlot);
            m_virtual.sourceChannel = io ? io->MapDataCenterIndex(LeadingInt(*type), index) : -1;
        } else {
            m_virtual.sourceChannel = -1;
        }
        r.ReadInt("VcTimeInterval", m_virtual.timeInterval);
        if (const auto operation = r.Int("VcOperation"))
            m_virtual.operation = MapVcOperation(*operation);
        break;
    }
    case kIoKindIR:
    case kIoKindSystem:
    case kIoKindBIR:
        r.ReadInt("InitialValue", m_register.value);
        r.ReadFitText("ChannelAlias", m_alias);
        break;
    case kIoKindFIR:
        r.ReadDouble("InitialValue", m_register.realValue);
        r.ReadFitText("ChannelAlias", m_alias);
        break;
    case kIoKindDWIR:
        r.ReadUInt("InitialValue", m_register.unsignedValue);
        r.ReadFitText("ChannelAlias", m_alias);
        break;
    default:
        break;
    }
    return 0;
}
