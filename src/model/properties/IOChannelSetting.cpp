/*
 * Holds the settings of one I/O channel and the fixed tables that give its codes a range, sensor,
 * unit or device code. The constructor turns the channel's kind into a first type, and SetType
 * then resets the settings group that this type uses; digital, analog, sensor, virtual and
 * register settings sit in separate groups. The kind is set at construction, while the type can
 * change later, so some methods go by one and some by the other. Filters, pulse widths, register
 * counts and the allowed AI ranges come from the owning I/O property, and the null checks let a
 * channel work without one. Lookups by code serve the stored settings, and lookups by device code
 * serve the device's own numbering.
 */
#include "IOChannelSetting.h"

#include "DeviceIOProperty.h"
#include "ResultCodes.h"

#include <QByteArray>

#include <cmath>

namespace {

// The first number is the code kept in the settings, the second the device's code, with -1 where
// the device has none. Codes 5 and 7 have the same text and limits but device codes 1 and 4, so a
// row can't be identified by its text.
constexpr IORangeRow kAiRanges[] = {
    {0, -1, "+/-150mV", -150, 150, "mV"}, {1, -1, "+/-500mV", -500, 500, "mV"}, {2, -1, "+/-5V", -5, 5, "V"},
    {3, -1, "+/-10V", -10, 10, "V"},      {4, 2, "0-20mA", 0, 20, "mA"},        {5, 1, "4-20mA", 4, 20, "mA"},
    {6, 0, "0-10V", 0, 10, "V"},          {7, 4, "4-20mA", 4, 20, "mA"},
};

// The two numberings are crossed here: code 1 is device code 0 and the reverse. A lookup with the
// wrong finder still succeeds, but returns the other range.
constexpr IORangeRow kAoRanges[] = {
    {1, 0, "0-10V", 0, 10, "V"},
    {0, 1, "4-20mA", 4, 20, "mA"},
};

// The numberings overlap without agreeing: 16 is PT 50 as a code, but a Resistance row as a device
// code. SetRtdSensor treats codes 12 to 15 as raw, so new resistance rows need that test extended.
constexpr IOSensorRow kRtdSensors[] = {
    {16, 0, "PT 50", "C"},        {0, 1, "PT 100", "C"},        {1, 2, "PT 200", "C"},
    {2, 3, "PT 500", "C"},        {3, 4, "PT 1000", "C"},       {12, 14, "Resistance", "O"},
    {13, 15, "Resistance", "O"},  {14, 16, "Resistance", "O"},  {15, 17, "Resistance", "O"},
};

// Code and device code are equal in these rows. The voltage rows, 8 to 10, are the ones
// SetTcSensor treats as raw.
constexpr IOSensorRow kTcSensors[] = {
    {0, 0, "J TYPE", "C"},  {1, 1, "K TYPE", "C"},  {2, 2, "T TYPE", "C"},  {3, 3, "E TYPE", "C"},
    {4, 4, "R TYPE", "C"},  {5, 5, "S TYPE", "C"},  {6, 6, "B TYPE", "C"},  {7, 7, "N TYPE", "C"},
    {8, 8, "Voltage:78.126mV", "mV"}, {9, 9, "Voltage:39.062mV", "mV"}, {10, 10, "Voltage:19.532mV", "mV"},
};

// The text is the lookup key, compared with the channel's alias, so a changed spelling here cuts
// existing channels off from their range.
constexpr IOSystemRow kSystemRows[] = {
    {"RSSI", 0, 31, 1},
    {"ModbusTcpMasterDeviceStatus_0", 0, 1, 1},
    {"ModbusTcpMasterDeviceStatus_1", 0, 1, 1},
    {"I/O Expansion Status Slot 1", 0, 1, 1},
    {"I/O Expansion Status Slot 2", 0, 1, 1},
    {"I/O Expansion Status Slot 3", 0, 1, 1},
    {"I/O Expansion Status Slot 4", 0, 1, 1},
    {"I/O Expansion Status Slot 5", 0, 1, 1},
    {"I/O Expansion Status Slot 6", 0, 1, 1},
    {"I/O Expansion Status Slot 7", 0, 1, 1},
    {"I/O Expansion Status Slot 8", 0, 1, 1},
};

// The register kinds IR, FIR, BIR and DWIR share data center type 8, which is why
// GetDataCenterParameter has to number them in one run.
struct KindRow {
    int initialType;
    int dataCenterType;
};

// Indexed by kind.
constexpr KindRow kKindRows[kIoKindCount] = {
    {kIoTypeDI, 0},     {kIoTypeDO, 1},     {kIoTypeRelay, 3},  {kIoTypeDI, 2},    {kIoTypeAI, 4},
    {kIoTypeAO, 5},     {kIoTypeRTD, 6},    {kIoTypeTC, 7},     {kIoTypeVC, 35},   {kIoTypeIR, 8},
    {kIoTypeFIR, 8},    {kIoTypeSystem, 10}, {kIoTypeBIR, 8}, {kIoTypeDWIR, 8},
};

template <typename Row, size_t N>
const Row* FindByCode(const Row (&rows)[N], int code)
{
    for (const Row& row : rows) {
        if (row.code == code)
            return &row;
    }
    return nullptr;
}

template <typename Row, size_t N>
const Row* FindByDevice(const Row (&rows)[N], int deviceCode)
{
    for (const Row& row : rows) {
        if (row.deviceCode == deviceCode)
            return &row;
    }
    return nullptr;
}

QString Widen(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// The owner has to be stored before SetType runs, because SetType asks it for the filter and pulse
// widths. A kind outside the table gives type -1, which is stored and resets nothing.
CIOChannelSetting::CIOChannelSetting(CDeviceIOProperty* owner, int slotIndex, int flatIndex, int indexInKind, int kind)
    : m_owner(owner), m_slotIndex(slotIndex), m_flatIndex(flatIndex), m_indexInKind(indexInKind), m_kind(kind)
{
    SetType(InitialTypeOfKind(kind));
}

void CIOChannelSetting::SetAlias(const QString& alias)
{
    m_alias = FitText(alias);
}

QString CIOChannelSetting::FitText(const QString& text)
{
    return text.size() > kIoTextMax ? text.left(kIoTextMax) : text;
}

// The type is stored even when no case knows it. Groups the new type doesn't use keep their
// values.
void CIOChannelSetting::SetType(int type)
{
    m_type = type;
    const int diFilter = m_owner ? m_owner->GetDIFilter() : 0;
    switch (type) {
    case kIoTypeDI:
        m_input.filter = diFilter;
        break;
    case kIoTypeCounter:
        // The whole group is cleared first, since the assignment would otherwise wipe the filter
        // just set. The DI case keeps the counter settings instead.
        m_input = IOInputSettings{};
        m_input.filter = diFilter;
        break;
    case kIoTypeDO:
    case kIoTypeRelay:
        // The pulse widths share this group and are left as they were.
        m_output.powerOnStatus = 0;
        m_output.safeModeStatus = 0;
        m_output.powerOnDelay = 0;
        break;
    case kIoTypePulse:
    case kIoTypeRelayPulse: {
        int width = 0;
        if (m_owner)
            width = type == kIoTypePulse ? m_owner->GetDOWidth() : m_owner->GetRelayPulseWidth();
        m_output = IOOutputSettings{};
        m_output.onWidth = width;
        m_output.offWidth = width;
        break;
    }
    case kIoTypeAI:
        // Code 6 is 0-10V.
        SetAiRange(6);
        break;
    case kIoTypeAO:
        SetAoRange(1);
        break;
    case kIoTypeRTD:
        // Code 0 is PT 100, although PT 50 stands first in the table.
        SetRtdSensor(0);
        break;
    case kIoTypeTC:
        // Code 1 is K TYPE.
        SetTcSensor(1);
        break;
    case kIoTypeVC:
        ResetVirtualChannelSource();
        break;
    case kIoTypeIR:
    case kIoTypeSystem:
    case kIoTypeBIR:
    case kIoTypeDWIR:
    case kIoTypeFIR:
        m_register = IORegisterSettings{};
        break;
    default:
        break;
    }
}

// Slope 1 and offset 0 make scaled values equal to raw ones, so a scaling entered for the former
// range is lost. Whether the owner allows the range isn't checked here; CopySettings does that.
void CIOChannelSetting::SetAiRange(int code)
{
    m_analog.enable = 1;
    m_analog.rangeCode = code;
    m_analog.slope = 1.0f;
    m_analog.offset = 0.0f;
    // A code without a row keeps its unit text.
    if (const IORangeRow* row = FindAiRange(code))
        m_analog.unitText = Widen(row->unitText);
    m_analog.burnoutValue = 2.0f;
}

void CIOChannelSetting::SetAoRange(int code)
{
    m_analog.enable = 1;
    m_analog.rangeCode = code;
    m_analog.slope = 1.0f;
    m_analog.offset = 0.0f;
    if (const IORangeRow* row = FindAoRange(code)) {
        // Both start values go to the bottom of the range, 4 for code 0 and 0 for code 1. An
        // unknown code keeps the former values and unit text.
        m_analog.powerOnValue = static_cast<float>(row->minimum);
        m_analog.safeModeValue = static_cast<float>(row->minimum);
        m_analog.unitText = Widen(row->unitText);
    }
    m_analog.holdLast = 0;
}

void CIOChannelSetting::SetSensor(int code, const IOSensorRow* row, bool raw)
{
    m_sensor.enable = 1;
    m_sensor.sensorCode = code;
    // A temperature sensor keeps a chosen Celsius or Fahrenheit, so going from PT 100 to PT 1000
    // in Fahrenheit stays in Fahrenheit. Passing through a raw sensor loses that choice: the next
    // temperature sensor starts in Celsius.
    if (raw)
        m_sensor.unit = kUnitRaw;
    else if (m_sensor.unit != kUnitCelsius && m_sensor.unit != kUnitFahrenheit)
        m_sensor.unit = kUnitCelsius;
    m_sensor.slope = 1.0f;
    m_sensor.offset = 0.0f;
    if (row)
        m_sensor.unitText = Widen(row->unitText);
}

void CIOChannelSetting::SetRtdSensor(int code)
{
    SetSensor(code, FindRtdSensor(code), code >= 12 && code <= 15);
}

void CIOChannelSetting::SetTcSensor(int code)
{
    SetSensor(code, FindTcSensor(code), code >= 8 && code <= 10);
}

// Goes by the kind, because RTD and TC codes overlap: code 0 is PT 100 in one table and J TYPE in
// the other. Other kinds and unknown codes leave the text alone.
void CIOChannelSetting::RefreshSensorUnitText()
{
    const IOSensorRow* row = m_kind == kIoKindRTD ? FindRtdSensor(m_sensor.sensorCode)
                             : m_kind == kIoKindTC ? FindTcSensor(m_sensor.sensorCode)
                                                   : nullptr;
    if (row)
        m_sensor.unitText = Widen(row->unitText);
}

void CIOChannelSetting::ResetVirtualChannelSource()
{
    m_virtual = IOVirtualSettings{};
}

// The source's type decides which settings are copied; this channel's own type and alias stay as
// they are. Success is 1, not the S_OK that the range getters return.
int CIOChannelSetting::CopySettings(const CIOChannelSetting& source)
{
    // Tested before anything is written, so a refused copy leaves this channel unchanged.
    if (m_kind == kIoKindAI && m_owner && m_owner->IsAiRangeAllowed(source.m_analog.rangeCode) == 0)
        return E_FAIL;
    switch (source.m_type) {
    case kIoTypeDI:
        m_input.filter = source.m_input.filter;
        break;
    case kIoTypeCounter:
        m_input = source.m_input;
        break;
    case kIoTypeDO:
    case kIoTypeRelay:
        m_output.powerOnStatus = source.m_output.powerOnStatus;
        m_output.safeModeStatus = source.m_output.safeModeStatus;
        m_output.powerOnDelay = source.m_output.powerOnDelay;
        break;
    case kIoTypePulse:
    case kIoTypeRelayPulse:
        m_output = source.m_output;
        break;
    case kIoTypeAI: {
        // Copied field by field to leave out the power-on, safe-mode and hold-last values, which
        // belong to analog outputs.
        const IOAnalogSettings& from = source.m_analog;
        m_analog.enable = from.enable;
        m_analog.rangeCode = from.rangeCode;
        m_analog.slope = from.slope;
        m_analog.offset = from.offset;
        m_analog.unitText = from.unitText;
        m_analog.burnoutValue = from.burnoutValue;
        break;
    }
    case kIoTypeAO:
        m_analog = source.m_analog;
        break;
    case kIoTypeRTD:
    case kIoTypeTC:
        m_sensor = source.m_sensor;
        break;
    case kIoTypeVC:
        m_virtual = source.m_virtual;
        break;
    case kIoTypeIR:
    case kIoTypeBIR:
        m_register.value = source.m_register.value;
        break;
    case kIoTypeDWIR:
        m_register.unsignedValue = source.m_register.unsignedValue;
        break;
    case kIoTypeFIR:
        m_register.realValue = source.m_register.realValue;
        break;
    // System channels and unknown types end here: nothing is copied, yet the call still succeeds.
    default:
        break;
    }
    return 1;
}

// Registers are numbered in the order IR, FIR, BIR, DWIR, each kind starting after the counts of
// those before it. With 10 IR, 5 FIR and 3 BIR, the BIR channel with index 2 becomes 17 and the
// first DWIR channel 18. An unknown kind gives type -1 with its plain index, and the result is
// still 0.
int CIOChannelSetting::GetDataCenterParameter(int& type, int& index) const
{
    type = DataCenterTypeOfKind(m_kind);
    const int ir = m_owner ? m_owner->GetIRCount() : 0;
    const int fir = m_owner ? m_owner->GetFIRCount() : 0;
    const int bir = m_owner ? m_owner->GetBIRCount() : 0;
    switch (m_kind) {
    case kIoKindFIR:
        index = ir + m_indexInKind;
        break;
    case kIoKindBIR:
        index = ir + fir + m_indexInKind;
        break;
    case kIoKindDWIR:
        index = ir + fir + bir + m_indexInKind;
        break;
    default:
        index = m_indexInKind;
        break;
    }
    return 0;
}

// Goes by the current type, so a DI channel switched to counting reports "Counter". For an unknown
// type the caller's text stays untouched and the result is still 0.
int CIOChannelSetting::GetUnitText(QString& text) const
{
    switch (m_type) {
    case kIoTypeDI:
    case kIoTypeDO:
    case kIoTypePulse:
    case kIoTypeRelay:
    case kIoTypeRelayPulse:
        text = QStringLiteral("On/Off");
        break;
    case kIoTypeCounter:
        text = QStringLiteral("Counter");
        break;
    case kIoTypeAI:
    case kIoTypeAO:
        text = m_analog.unitText;
        break;
    case kIoTypeRTD:
    case kIoTypeTC:
        text = m_sensor.unitText;
        break;
    case kIoTypeVC:
        text = QStringLiteral("VC");
        break;
    case kIoTypeIR:
        text = QStringLiteral("IR");
        break;
    case kIoTypeFIR:
        text = QStringLiteral("FIR");
        break;
    case kIoTypeSystem:
        text = QStringLiteral("SYSTEM");
        break;
    case kIoTypeBIR:
        text = QStringLiteral("BIR");
        break;
    case kIoTypeDWIR:
        text = QStringLiteral("DWIR");
        break;
    default:
        break;
    }
    return 0;
}

// A 4-20mA range with slope 2 and offset 1 gives 9 to 41. On E_FAIL the outputs aren't written.
int CIOChannelSetting::GetAiScaledRange(double& minimum, double& maximum) const
{
    const IORangeRow* row = FindAiRange(m_analog.rangeCode);
    if (!row)
        return E_FAIL;
    minimum = row->minimum * m_analog.slope + m_analog.offset;
    maximum = row->maximum * m_analog.slope + m_analog.offset;
    return S_OK;
}

// Needs the AO table, since code 0 is 4-20mA here but +/-150mV among the AI ranges.
int CIOChannelSetting::GetAoScaledRange(double& minimum, double& maximum) const
{
    const IORangeRow* row = FindAoRange(m_analog.rangeCode);
    if (!row)
        return E_FAIL;
    minimum = row->minimum * m_analog.slope + m_analog.offset;
    maximum = row->maximum * m_analog.slope + m_analog.offset;
    return S_OK;
}

int CIOChannelSetting::GetAiBurnoutRange(double& lower, double& upper) const
{
    const IORangeRow* row = FindAiRange(m_analog.rangeCode);
    if (!row)
        return E_FAIL;
    // The lower bound is what a raw 0 scales to, and the upper one lies just under the scaled
    // range minimum, but not below 0. Unscaled 4-20mA gives 0 to 3.999, which holds the default
    // burnout value of 2; 0-10V gives 0 to 0.
    lower = m_analog.offset;
    const double sum = row->minimum * m_analog.slope + m_analog.offset - 0.001;
    upper = sum < 0.001 ? 0.0 : sum;
    return S_OK;
}

double CIOChannelSetting::ScaleValue(double raw) const
{
    if (m_analog.slope == 1.0f)
        return raw + m_analog.offset;
    return raw * m_analog.slope + m_analog.offset;
}

// The alias is the key, so a system channel whose alias is changed to a text outside the table has
// no range and gets E_FAIL.
int CIOChannelSetting::GetSystemRange(double& minimum, double& maximum) const
{
    const IOSystemRow* row = FindSystemRow(m_alias);
    if (!row)
        return E_FAIL;
    minimum = row->minimum;
    maximum = row->maximum;
    return S_OK;
}

int CIOChannelSetting::GetSystemPercentage(uint16_t& percentage) const
{
    const IOSystemRow* row = FindSystemRow(m_alias);
    if (!row)
        return E_FAIL;
    percentage = row->percentage;
    return S_OK;
}

const IORangeRow* CIOChannelSetting::FindAiRange(int code)
{
    return FindByCode(kAiRanges, code);
}

const IORangeRow* CIOChannelSetting::FindAiRangeByDevice(int deviceCode)
{
    // -1 marks "no such range on this series"; it never names a row.
    return deviceCode < 0 ? nullptr : FindByDevice(kAiRanges, deviceCode);
}

const IORangeRow* CIOChannelSetting::FindAoRange(int code)
{
    return FindByCode(kAoRanges, code);
}

// Needs no test for -1, as no AO row carries it.
const IORangeRow* CIOChannelSetting::FindAoRangeByDevice(int deviceCode)
{
    return FindByDevice(kAoRanges, deviceCode);
}

const IOSensorRow* CIOChannelSetting::FindRtdSensor(int code)
{
    return FindByCode(kRtdSensors, code);
}

const IOSensorRow* CIOChannelSetting::FindRtdSensorByDevice(int deviceCode)
{
    return FindByDevice(kRtdSensors, deviceCode);
}

const IOSensorRow* CIOChannelSetting::FindTcSensor(int code)
{
    return FindByCode(kTcSensors, code);
}

const IOSensorRow* CIOChannelSetting::FindTcSensorByDevice(int deviceCode)
{
    return FindByDevice(kTcSensors, deviceCode);
}

// The match is exact, including case and spaces.
const IOSystemRow* CIOChannelSetting::FindSystemRow(const QString& alias)
{
    for (const IOSystemRow& row : kSystemRows) {
        if (alias == QLatin1String(row.alias))
            return &row;
    }
    return nullptr;
}

// Maps the range onto 0 to 4095, dropping the fraction and clamping values outside. For 4-20mA, 12
// gives 2047.5 and so 2047, which FromRaw12 turns back into about 11.998.
int CIOChannelSetting::ToRaw12(const IORangeRow& row, double value)
{
    const double span = row.maximum - row.minimum;
    const double raw = (value - row.minimum) * 4095.0 / span;
    // Written as a negation so that NaN, which fails every comparison, also ends as 0 and never
    // reaches the cast.
    if (!(raw >= 0.0))
        return 0;
    if (raw > 4095.0)
        return 4095;
    return static_cast<int>(raw);
}

// Unlike ToRaw12 this doesn't clamp: a raw value above 4095 gives a result beyond the range
// maximum.
double CIOChannelSetting::FromRaw12(const IORangeRow& row, int raw)
{
    return (row.maximum - row.minimum) * raw / 4095.0 + row.minimum;
}

// Codes 0 to 5 pass unchanged; -1 stands for the rest.
int CIOChannelSetting::MapVcOperation(int code)
{
    return code >= 0 && code <= 5 ? code : -1;
}

int CIOChannelSetting::DataCenterTypeOfKind(int kind)
{
    return kind >= 0 && kind < kIoKindCount ? kKindRows[kind].dataCenterType : -1;
}

// The -1 for an unknown kind matches no case in SetType, so the constructor can pass it on
// unchecked.
int CIOChannelSetting::InitialTypeOfKind(int kind)
{
    return kind >= 0 && kind < kIoKindCount ? kKindRows[kind].initialType : -1;
}
