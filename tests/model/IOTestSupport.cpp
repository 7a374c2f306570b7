/*
 * Supplies the I/O tests with model sections, properties built from them, channel settings and a
 * text form for comparing channels. A test registers a model under a key, builds a property or a
 * configuration from that key, and may then fill the channels with values away from their
 * defaults. The values depend on a channel's position in the model, so the order of the kinds
 * listed here decides what the tests expect. The text form shows the settings that matter for a
 * channel's current type.
 */
#include "IOTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

QString EveryKindIOSection()
{
    // Equal kinds stand together, because an index in kind restarts when the kind changes. The
    // first four kinds have one channel per type that PopulateEveryKind assigns: two each for DI,
    // DO and relay, and four for DIO.
    const int kinds[] = {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 9, 8, 8, 8, 11, 11, 11};
    QString text = QStringLiteral("\n[IOSetting]\nChannelCount=%1\n").arg(std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i)
        text += QStringLiteral("Channel%1=%2\n").arg(i + 1).arg(kinds[i]);
    // Channels 23 to 25 are the three entries of kind 11, counted from 1. Adding or removing a
    // kind before them moves them, and these keys must then be renumbered. The registers are not
    // in the list and come from the count keys.
    text += QStringLiteral("Channel23_Name=RSSI\nChannel24_Name=I/O Expansion Status Slot 1\nChannel24_Index=3\n"
                           "Channel25_Index=5\nDIFilter=3000\nDOWidth=1000\nRelayPulseWidth=500\n"
                           "IRCount=3\nFIRCount=2\nBIRCount=2\nDWIRCount=2\n");
    return text;
}

QString AiRangeSection()
{
    // Leaves out most codes on purpose, so that a test can pick one the model does not allow, such
    // as 2.
    return QStringLiteral("\n[AIInputRange]\nCount=3\nInputRange1=6\nInputRange2=5\nInputRange3=7\n");
}

void IOTest::AddIOModel(const QString& key, const QString& sections, int k3100, int expansion)
{
    TestModel model = MakeModel(key, key, {QStringLiteral("IO Setting")});
    model.k3100 = k3100;
    model.expansion = expansion;
    model.extra = sections;
    AddModel(model);
}

// The model must already have been added under this key. The property stands alone, without a
// configuration or slot around it.
std::unique_ptr<CDeviceIOProperty> IOTest::BuildIO(const QString& key)
{
    auto io = std::make_unique<CDeviceIOProperty>(nullptr, nullptr);
    io->InitFromModelIni(key);
    return io;
}

// Gives null for a missing configuration, an empty slot or a property of another class, so callers
// can chain it without checks. The pointer is borrowed and must not be deleted.
CDeviceIOProperty* IOTest::IOOf(CDeviceConfig* config, int slot)
{
    CDeviceConfigSlot* s = config ? config->GetSlot(slot) : nullptr;
    return s ? dynamic_cast<CDeviceIOProperty*>(s->GetPropertyByType(kPropIO)) : nullptr;
}

// Works in two passes: the first spreads the types over the digital channels, the second fills in
// values according to each channel's type. The property needs at least the digital channels of
// EveryKindIOSection, since the lookups are not checked for null.
void PopulateEveryKind(CDeviceIOProperty& io)
{
    const int digitalTypes[][2] = {
        {kIoKindDI, kIoTypeDI},       {kIoKindDI, kIoTypeCounter},       {kIoKindDO, kIoTypeDO},
        {kIoKindDO, kIoTypePulse},    {kIoKindRelay, kIoTypeRelay},      {kIoKindRelay, kIoTypeRelayPulse},
        {kIoKindDIO, kIoTypeDI},      {kIoKindDIO, kIoTypeCounter},      {kIoKindDIO, kIoTypeDO},
        {kIoKindDIO, kIoTypePulse},
    };
    int seen[kIoKindCount] = {};
    for (const auto& row : digitalTypes) {
        // The counter for the row's kind moves on with each row, so the first DI row takes DI 0
        // and the second DI 1, and the DIO rows take DIO 0 to 3.
        CIOChannelSetting* c = io.FindChannel(row[0], seen[row[0]]++);
        c->SetType(row[1]);
    }
    for (uint32_t i = 0; i < io.GetChannelCount(); ++i) {
        CIOChannelSetting& c = *io.GetChannel(i);
        const int n = static_cast<int>(i);
        // The number keeps the aliases distinct, and the words after it repeat channel kind names,
        // which a reader of saved text could mistake for keywords.
        c.SetAlias(QStringLiteral("Name %1 DI DO AI TC").arg(n));
        switch (c.GetType()) {
        case kIoTypeDI:
            c.Input().filter = (n + 2) * 1000;
            break;
        case kIoTypeCounter:
            // The initial count is above the largest signed 32-bit value, so code that treats it
            // as signed gives itself away.
            c.Input() = IOInputSettings{(n + 5) * 1000, 4000000000u + i, kTriggerBoth, 1, 1, 77, 1, -3, 9, 60};
            break;
        case kIoTypeDO:
        case kIoTypeRelay:
            c.Output().powerOnStatus = 1;
            c.Output().safeModeStatus = 2;
            c.Output().powerOnDelay = n;
            break;
        case kIoTypePulse:
            c.Output() = IOOutputSettings{500000 + n * 1000, 700000, 33 + n, 1, 0, 4};
            break;
        case kIoTypeRelayPulse:
            c.Output() = IOOutputSettings{1500, 2500, 12, 1, 0, 6};
            break;
        case kIoTypeAI:
            // The range comes first because it sets the unit text, which is then replaced. Odd
            // flat indices get range 7, the one whose burnout value XmlSettingsText prints.
            c.SetAiRange(n % 2 ? 7 : 5);
            c.Analog().enable = 0;
            c.Analog().slope = 2.5f;
            c.Analog().offset = -1.25f;
            c.Analog().unitText = QStringLiteral("bar DI AI");
            c.Analog().burnoutValue = 3.5f;
            break;
        case kIoTypeAO:
            // Must precede the lines below, as it overwrites the unit text and both start values.
            // With slope 2 and offset 1 the current range scales to 9 to 41, which holds 17 and 9,
            // and the voltage range to 1 to 21, which holds 11 and 5.
            c.SetAoRange(n % 2 ? 0 : 1);
            c.Analog().slope = 2.0f;
            c.Analog().offset = 1.0f;
            c.Analog().unitText = QStringLiteral("TC%");
            c.Analog().powerOnValue = n % 2 ? 17.0f : 11.0f;
            c.Analog().safeModeValue = n % 2 ? 9.0f : 5.0f;
            break;
        case kIoTypeRTD:
            c.SetRtdSensor(n % 2 ? 14 : 3);
            // Set after the sensor, because SetRtdSensor may change the unit.
            c.Sensor().unit = n % 2 ? kUnitRaw : kUnitFahrenheit;
            c.Sensor().enable = 0;
            c.Sensor().slope = 1.5f;
            c.Sensor().offset = 0.25f;
            break;
        case kIoTypeTC:
            c.SetTcSensor(n % 2 ? 10 : 4);
            c.Sensor().slope = 0.5f;
            c.Sensor().offset = -2.0f;
            break;
        case kIoTypeVC:
            // Gives operations 2, 3 and 4 for the three virtual channels, inside the valid codes 0
            // to 5 and different from the default of 0.
            c.Virtual() = IOVirtualSettings{1, 0, -1, c.GetIndexInKind() + 2, 15 + n};
            break;
        case kIoTypeIR:
        case kIoTypeSystem:
        case kIoTypeBIR:
            c.Register().value = -100 - n;
            break;
        case kIoTypeFIR:
            // A quarter is exact in binary, so the value survives being written with three
            // decimals and read back.
            c.Register().realValue = 3.25 + n;
            break;
        case kIoTypeDWIR:
            c.Register().unsignedValue = 4000000000u + i;
            break;
        default:
            break;
        }
    }
}

// Turns a channel into one line, so that two channels can be compared as strings and a difference
// can be read in the failure message. Fields that do not belong to the current type are left out
// and may differ unnoticed.
QString XmlSettingsText(const CIOChannelSetting& c)
{
    const auto f = [](double v) { return QString::asprintf("%f", v); };
    // The alias is the last argument put in, and the later arguments are applied to their own
    // literal before it is appended, so a percent sign in an alias cannot be taken for a
    // placeholder.
    QString t = QStringLiteral("kind %1 type %2 alias '%3':").arg(c.GetKind()).arg(c.GetType()).arg(c.GetAlias());
    const IOInputSettings& in = c.Input();
    const IOOutputSettings& out = c.Output();
    const IOAnalogSettings& a = c.Analog();
    const IOSensorSettings& s = c.Sensor();
    const IOVirtualSettings& v = c.Virtual();
    switch (c.GetType()) {
    case kIoTypeDI:
        return t + QStringLiteral(" filter %1").arg(in.filter);
    case kIoTypeCounter:
        return t + QStringLiteral(" %1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                       .arg(in.filter).arg(in.initialCount).arg(in.trigger).arg(in.powerOnStatus).arg(in.powerFailSave)
                       .arg(in.powerOnCount).arg(in.scalingEnable).arg(in.scalingSlope).arg(in.scalingOffset)
                       .arg(in.scalingInterval);
    case kIoTypeDO:
    case kIoTypeRelay:
        return t + QStringLiteral(" %1 %2 %3").arg(out.powerOnStatus).arg(out.safeModeStatus).arg(out.powerOnDelay);
    case kIoTypePulse:
    case kIoTypeRelayPulse:
        // The safe-mode status is not part of the text for the pulse types, unlike for DO and
        // relay.
        return t + QStringLiteral(" %1 %2 %3 %4 %5").arg(out.onWidth).arg(out.offWidth).arg(out.outputCount)
                       .arg(out.powerOnStatus).arg(out.powerOnDelay);
    case kIoTypeAI:
        // The burnout value counts only for range 7. For other ranges it is left blank, so a stale
        // value does not make two channels look different.
        return t + QStringLiteral(" %1 %2 %3 %4 '%5' %6").arg(a.enable).arg(a.rangeCode).arg(f(a.slope)).arg(f(a.offset))
                       .arg(a.unitText).arg(a.rangeCode == 7 ? f(a.burnoutValue) : QString());
    case kIoTypeAO:
        return t + QStringLiteral(" %1 %2 %3 %4 '%5' %6 %7").arg(a.enable).arg(a.rangeCode).arg(f(a.slope))
                       .arg(f(a.offset)).arg(a.unitText).arg(f(a.powerOnValue)).arg(f(a.safeModeValue));
    case kIoTypeRTD:
    case kIoTypeTC:
        return t + QStringLiteral(" %1 %2 %3 %4 %5").arg(s.enable).arg(s.sensorCode).arg(s.unit).arg(f(s.slope))
                       .arg(f(s.offset));
    case kIoTypeVC:
        return t + QStringLiteral(" %1 %2 %3 %4 %5").arg(v.enable).arg(v.sourceSlot).arg(v.sourceChannel)
                       .arg(v.operation).arg(v.timeInterval);
    case kIoTypeFIR:
        // Three decimals, not the six used for slopes and offsets, so smaller differences in a
        // real register do not show.
        return t + QString::asprintf(" %.3f", c.Register().realValue);
    case kIoTypeDWIR:
        return t + QStringLiteral(" %1").arg(c.Register().unsignedValue);
    default:
        // Serves IR, BIR and system channels, and also a type outside the known ones.
        return t + QStringLiteral(" %1").arg(c.Register().value);
    }
}
