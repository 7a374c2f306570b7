// The I/O property's two sections of the K3100 device text: "[2. I/O Configurations]" (channel
// modes and settings) and "[5. Alias Settings]" (channel names). The devices read these lines by
// their keys, so the formats are fixed; values the user typed pass the writer's cleaning.

#include "DeviceIOProperty.h"

#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IONumbers.h"
#include "NarrowText.h"
#include "NumericText.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The section titles as the text spells them. The exporters write the first two as the opening
// line of their section; the importers start after the title, which their caller has already
// consumed.
const QString kIoHeader = QStringLiteral("[2. I/O Configurations]");
const QString kAliasHeader = QStringLiteral("[5. Alias Settings]");
const QString kModbusHeader = QStringLiteral("[3. Modbus address table]");
const QString kOpcHeader = QStringLiteral("[6. Vantro OPC Server Settings]");

// Returned as bytes because the result goes to IntText's %s. Where the call stands inside the
// IntText argument list, the temporary lives until that full expression ends, so constData() stays
// valid long enough.
QByteArray Clean(const QString& text)
{
    return CDeviceTextWriter::CleanValue(text).toUtf8();
}

// Emits a group of complete lines (each ended with CR LF) through the writer.
void WriteGroup(CDeviceTextWriter& file, const QString& group, bool blankAfter)
{
    // A kind without channels leaves no trace, not even the blank line that would separate its
    // group from the next.
    if (group.isEmpty())
        return;
    // Up to the last CR LF: a part after it is no whole line and is left out.
    const qsizetype end = group.lastIndexOf(QStringLiteral("\r\n"));
    // The end + 2 keeps the last line's own CR LF. A group without any CR LF has no whole line, so
    // nothing of it is written.
    if (end >= 0)
        file.WriteLines(QStringView(group).left(end + 2));
    if (blankAfter)
        file.WriteLine(QString());
}

// Filter times and pulse widths are shown in milliseconds.
int Ms(int stored)
{
    // Stored times are thousandths of a millisecond and the division drops the remainder: 1500 is
    // written as 1 and comes back through Scaled as 1000.
    return stored / 1000;
}

// The degree-Celsius sign's UTF-8 bytes, written for every unit as the devices expect; held as the
// code page's characters for those bytes so the writer gives the bytes back.
QString DegreeBytes()
{
    return FromNarrow(QByteArray("\xE2\x84\x83"));
}

// One "key=value" field of a line: the line split at ',' and the pieces that hold '='.
struct Field {
    QString key;
    QString value;
};

// "DI00=1,(Counter), DI00_PWN=1,(Start), " gives {DI00, 1} and {DI00_PWN, 1}: the bracketed words
// hold no '=' and fall out. Field positions therefore count only the key=value pieces, which the
// analog and sensor readers rely on. Free text may itself hold a comma, so it must not be taken
// from here; see TextAfterKey.
QList<Field> FieldsOf(const QString& line)
{
    QList<Field> fields;
    // The pieces are views into the line: only the keys and values kept are copied.
    for (const QStringView piece : QStringView(line).split(u',')) {
        const qsizetype eq = piece.indexOf(u'=');
        if (eq < 0)
            continue;
        // The writer separates fields with spaces and tabs, which land in front of the next key,
        // so the key is trimmed. The value stays as written, and a caller that compares it as text
        // has to trim it first.
        fields.append({piece.left(eq).trimmed().toString(), piece.mid(eq + 1).toString()});
    }
    return fields;
}

// The value of the field whose key ends with the suffix.
std::optional<QString> FieldValue(const QList<Field>& fields, const QString& suffix)
{
    // Matching by suffix lets one reader serve all channel numbers: "_PWN" finds DI00_PWN as well
    // as DO07_PWN. The first match wins, so a suffix has to be long enough to tell the fields of
    // its line apart.
    for (const Field& field : fields) {
        if (field.key.endsWith(suffix))
            return field.value;
    }
    return std::nullopt;
}

// The default stands for a missing field only. A field that is present goes through LeadingInt,
// whatever its text is.
int FieldInt(const QList<Field>& fields, const QString& suffix, int defaultValue)
{
    const auto value = FieldValue(fields, suffix);
    return value ? LeadingInt(*value) : defaultValue;
}

// The line begins with the key and two digits; the digits' number, else -1.
int KeyNumber(const QString& line, const QString& key)
{
    // The size test guards the two character reads below. What follows the digits is not looked
    // at, so "AI03_SCALEN" answers 3 for the key "AI", while "DIO03" answers -1 for "DI" because
    // the 'O' is no digit.
    if (!line.startsWith(key) || line.size() < key.size() + 2)
        return -1;
    const QChar a = line[key.size()];
    const QChar b = line[key.size() + 1];
    // QChar::isDigit also accepts the digits of other scripts; the comparison with '9' leaves just
    // the ASCII ones, for which the arithmetic below holds. The result lies in 0-99.
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// Both brackets are required, so a content line that merely begins with '[' does not end a
// section. The title constant is compared separately because it can open a section without the
// bracketed header.
bool IsSectionHeader(const QString& line)
{
    return (line.startsWith(u'[') && line.endsWith(u']')) || line == QLatin1String(kModbusUserDefinedTitle);
}

// The content lines of a section after its header: the hyphen line under the header and empty
// lines are passed over. Any following section header ends the section (a module's text has no
// Modbus section, and a unit without VOPC has no sixth), and so does the Modbus title that opens
// the Modbus section of a unit without its header; it is handed back through nextHeader, which
// stays empty when the text ends first.
class SectionLines {
public:
    // Keeps references to both arguments, so the reader and the string must outlive this object.
    SectionLines(CDeviceTextReader& reader, QString& nextHeader) : m_reader(reader), m_nextHeader(nextHeader)
    {
        // Cleared up front, so that a string still empty after the loop can only mean that the
        // text ran out. ImportCfgSection bases its decision to apply the digital lines on that.
        m_nextHeader.clear();
    }
    // Returns false both at a section header and at the end of the text; the caller tells the two
    // apart by nextHeader. The header line has then been consumed from the reader, so nextHeader
    // is the caller's one way to learn which section follows.
    bool Next(QString& line)
    {
        while (m_reader.ReadLine(line)) {
            // The flag covers the first line read, even an empty one. A line beginning with '-' is
            // skipped in that place alone; further down it is handed out as content.
            const bool first = m_first;
            m_first = false;
            if (line.isEmpty() || (first && line.startsWith(u'-')))
                continue;
            if (IsSectionHeader(line)) {
                m_nextHeader = line;
                return false;
            }
            return true;
        }
        return false;
    }

private:
    CDeviceTextReader& m_reader;
    QString& m_nextHeader;
    bool m_first = true;
};

// The text after the first "<key>=" of the line, to the end.
QString TextAfterKey(const QString& line, const QString& key)
{
    // Works on the raw line instead of the split fields, so a comma inside the text does not cut
    // it short. The field must be the last of its line, as the unit is in the SCALEN lines,
    // because everything up to the end is taken.
    const qsizetype at = line.indexOf(key + u'=');
    return at < 0 ? QString() : line.mid(at + key.size() + 1);
}

// A real value of the text output's "%.3f"/"%f" fields.
float RealOf(const QString& text)
{
    return static_cast<float>(LeadingReal(text));
}

// The text is grouped by line kind while the channels are walked one by one, so each channel
// appends to several of these strings and the finished groups are written afterwards. The callers
// supply the running numbers d and o; nothing is counted here.
struct DigitalLines {
    QString di;
    QString dout;
    QString dio;
    QString enable;
    QString interval;
    QString slope;
    QString offset;

    // A plain DI gets its four COUNTERSCALE lines too, all zero, so the numbering of these groups
    // has no gaps. The importer ignores them for an entry that is not a counter.
    void ZeroCounter(int d)
    {
        AddCounterScale(d, 0, 0, 0, 0);
    }
    void AddCounterScale(int d, int en, int iv, int sl, int of)
    {
        enable += IntText("COUNTERSCALE_Enable%02d=%d\r\n", d, en);
        interval += IntText("COUNTERSCALE_Interval%02d=%d\r\n", d, iv);
        slope += IntText("COUNTERSCALE_Slope%02d=%d\r\n", d, sl);
        offset += IntText("COUNTERSCALE_Offset%02d=%d\r\n", d, of);
    }
    // Mode 0 marks a plain input. A stored filter of 5000 on input 3 gives DI03=0 and
    // DI03_FILTER=5,(5ms).
    void AddDi(int d, int filter)
    {
        di += IntText("DI%02d=%d,(DI),\t\tDI%02d_FILTER=%d,(%dms)\r\n", d, 0, d, Ms(filter), Ms(filter));
    }
    // Mode 1 marks a counter, whose settings share one line except for the scaling, which goes to
    // the four COUNTERSCALE groups. The SAFE field is a constant here and ReadDiLine does not read
    // it.
    void AddCounter(int d, const IOInputSettings& in)
    {
        QString line = IntText("DI%02d=1,(Counter), ", d);
        line += in.powerOnStatus == 1 ? IntText("DI%02d_PWN=1,(Start), ", d) : IntText("DI%02d_PWN=0,(Stop), ", d);
        line += IntText("DI%02d_SAFE=1,(Start), ", d);
        line += IntText("DI%02d_FILTER=%d,(%dms), ", d, Ms(in.filter), Ms(in.filter));
        // The written codes are 0 for rising, 1 for falling and 2 for both, and ReadDiLine maps
        // them back. Any other stored trigger writes no field at all, and the reader then keeps
        // the default of IOInputSettings.
        if (in.trigger == kTriggerBoth)
            line += IntText("DI%02d_TRIGGER=2,(BOTH), ", d);
        else if (in.trigger == kTriggerRising)
            line += IntText("DI%02d_TRIGGER=0,(L2H), ", d);
        else if (in.trigger == kTriggerFalling)
            line += IntText("DI%02d_TRIGGER=1,(H2L), ", d);
        line += IntText("DI%02d_SAVE=%d, ", d, in.powerFailSave);
        line += IntText("DI%02d_COUNTER_INIT=%u, \r\n", d, in.initialCount);
        di += line;
        AddCounterScale(d, in.scalingEnable, in.scalingInterval, in.scalingSlope, in.scalingOffset);
    }
    // Any non-zero power-on status is written as 1. The safe state knows 0, 1 and 2 (off, on, hold
    // last); any other stored value is written as 0.
    void AddDo(int o, const IOOutputSettings& out)
    {
        QString line = IntText("DO%02d=0,(DO), ", o);
        line += out.powerOnStatus != 0 ? IntText("DO%02d_PWN=1,(On), ", o) : IntText("DO%02d_PWN=0,(Off), ", o);
        line += IntText("DO%02d_PWSEQ=%d,(Sec), ", o, out.powerOnDelay);
        if (out.safeModeStatus == 1)
            line += IntText("DO%02d_SAFE=1,(On), \r\n", o);
        else if (out.safeModeStatus == 2)
            line += IntText("DO%02d_SAFE=2,(Hold Last), \r\n", o);
        else
            line += IntText("DO%02d_SAFE=0,(Off), \r\n", o);
        dout += line;
    }
    // widthUnit: the stored units one written width count stands for; 0 writes milliseconds.
    void AddPulse(int o, const IOOutputSettings& out, int widthUnit)
    {
        // With a unit of 5000 a stored width of 20000 is written as 4 while the bracketed text
        // still says 20ms. A width that is no multiple of the unit loses its remainder. The test
        // for a unit above zero also keeps the division from dividing by zero.
        const auto count = [widthUnit](int width) {
            if (widthUnit <= 0)
                return Ms(width);
            return static_cast<int>(static_cast<uint32_t>(width) / static_cast<uint32_t>(widthUnit));
        };
        QString line = IntText("DO%02d=1,(Pulse), ", o);
        line += out.powerOnStatus != 0 ? IntText("DO%02d_PWN=1,(Start), ", o) : IntText("DO%02d_PWN=0,(Stop), ", o);
        line += IntText("DO%02d_PWSEQ=%d,(Sec), ", o, out.powerOnDelay);
        // A pulse output has no selectable safe state: the field is fixed at 0, and ReadDoLine
        // sets 0 for this mode without looking at the text.
        line += IntText("DO%02d_SAFE=0,(Stop), ", o);
        line += IntText("DO%02d_ON_W=%d,(%dms), ", o, count(out.onWidth), Ms(out.onWidth));
        line += IntText("DO%02d_OFF_W=%d,(%dms), ", o, count(out.offWidth), Ms(out.offWidth));
        line += IntText("DO%02d_CNT=%d, \r\n", o, out.outputCount);
        dout += line;
    }
    void AddFixedDo(int o)
    {
        dout += IntText("DO%02d=%d,(DO),\t\tDO%02d_PWN=%d,(Off),\tDO%02d_SAFE=2,(Hold Last)\r\n", o, 0, o, 0, o);
    }
};

// The SCALEN line of an AI or AO channel. Its real numbers are made apart from the whole-number
// pieces, which spares a format pass for every line.
QString ScaleLine(const char* prefix, int index, const IOAnalogSettings& analog, const IORangeRow* row)
{
    // 2 announces a conversion that differs from slope 1 and offset 0; otherwise 0 is written. The
    // slope and offset themselves travel in the SCALE2 line, and the SCAL limits here simply
    // repeat the ACT limits. Without a range row all four limits are 0.000.
    const int scaled = (analog.slope != 1.0f || analog.offset != 0.0f) ? 2 : 0;
    const QString minimum = FixedText(row ? row->minimum : 0.0, 3);
    const QString maximum = FixedText(row ? row->maximum : 0.0, 3);
    // The unit must stay the last field, since the importer takes it as everything after its key.
    return IntText("%s%02d_SCALEN=%d,\t %s%02d_ACTmin=", prefix, index, scaled, prefix, index) + minimum
        + IntText(",\t %s%02d_ACTmax=", prefix, index) + maximum + IntText(",\t%s%02d_SCALmin=", prefix, index)
        + minimum + IntText(",\t%s%02d_SCALmax=", prefix, index) + maximum
        + IntText(",\t%s%02d_UNIT=%s\r\n", prefix, index, Clean(analog.unitText).constData());
}

// The SCALE2 line of an AI or AO channel: its slope and offset.
QString Scale2Line(const char* prefix, int index, const IOAnalogSettings& analog)
{
    // The importer recognises the line by its first key and takes the offset by position, so M has
    // to come before D. Three decimals are written; a finer slope or offset is rounded in the
    // text.
    return IntText("%s%02d_SCALE2_M=", prefix, index) + FixedText(static_cast<double>(analog.slope), 3)
        + IntText(",\t%s%02d_SCALE2_D=", prefix, index) + FixedText(static_cast<double>(analog.offset), 3)
        + QStringLiteral(",\t\r\n");
}

// Well below the float error at 4095 and far below one raw step.
constexpr float kRawAllowance = 0.01f;

// An engineering AO value as the device's 12-bit raw value.
int AoRaw(const IOAnalogSettings& analog, const IORangeRow* row, float value)
{
    // No range gives nothing to map onto, and a slope of zero cannot be divided out.
    if (!row || analog.slope == 0.0f)
        return 0;
    const float span = static_cast<float>(row->maximum - row->minimum);
    // Undoes the slope and offset, then spreads the range over 0-4095. With a 4 to 20 range, slope
    // 1 and offset 0, the value 12 gives 8 * 4095 / 16 = 2047.5, written as 2047.
    const float r = ((value - analog.offset) / analog.slope - static_cast<float>(row->minimum)) * 4095.0f / span;
    // Written as a negation so that NaN, which fails every comparison, also ends here. Together
    // with the upper limit below it keeps the conversion to int within range; outside it the
    // conversion would be undefined.
    if (!(r >= 0.0f))
        return 0;
    if (r > 4095.0f)
        return 4095;
    // A value read from a raw value comes back a hair below it in single precision; without the
    // allowance every save and load of the text would lower it by one step.
    return std::min(4095, static_cast<int>(r + kRawAllowance));
}

// The importer reads these fields by position: unit, sensor type, enable, offset, slope. slopeGap
// is just the spacing before the Slope key, which differs between RTD and TC and is trimmed away
// on reading. An unknown sensor is written as -1 with an empty name, a unit outside 0-2 as 0.
QString SensorLine(const char* prefix, const char* slopeGap, int index, const IOSensorSettings& sensor,
                   const IOSensorRow* row)
{
    const int unit = (sensor.unit >= 0 && sensor.unit <= 2) ? sensor.unit : 0;
    return IntText("%s%02d=%d,(%s) ,Sensor Type=%d,(%s) ,Enable=%d, Offset=", prefix, index, unit,
                   DegreeBytes().toUtf8().constData(), row ? row->deviceCode : -1, row ? row->name : "", sensor.enable)
        + FixedText(static_cast<double>(sensor.offset), 6) + IntText(",%sSlope=", slopeGap)
        + FixedText(static_cast<double>(sensor.slope), 6) + QStringLiteral("\r\n");
}

} // namespace

// Part 0 is the channel section and part 1 the alias section; other parts write nothing. The
// result is 0 in every case, so it does not tell whether anything was written.
int CDeviceIOProperty::ExportCfgSection(CDeviceTextWriter& file, int enable, int part)
{
    if (!enable)
        return 0;
    if (part == 0)
        ExportChannelSection(file);
    else if (part == 1)
        ExportAliasSection(file);
    return 0;
}

void CDeviceIOProperty::ExportChannelSection(CDeviceTextWriter& file) const
{
    file.WriteLine(kIoHeader);
    file.WriteLine(QString(23, u'-'));

    DigitalLines lines;
    // Running numbers over the whole list, not the index within a kind. Two DI, one relay and one
    // DIO channel give DI00, DI01 and DI02 for the inputs, DO00 for the relay, DO01 and DIO00 for
    // the DIO. Both importers repeat this count, so a change here must be made there too.
    int d = 0;
    int o = 0;
    int dioNumber = 0;
    for (const auto& channel : m_channels) {
        const int type = channel->GetType();
        const IOInputSettings& in = channel->Input();
        const IOOutputSettings& out = channel->Output();
        switch (channel->GetKind()) {
        case kIoKindDI:
            if (type == kIoTypeCounter) {
                lines.AddCounter(d, in);
            } else {
                lines.AddDi(d, in.filter);
                lines.ZeroCounter(d);
            }
            ++d;
            break;
        case kIoKindDO:
        case kIoKindRelay:
            // Relays share the DO lines and their numbers. The text has no relay mode of its own:
            // a relay is written as mode 0 or 1, and ApplyOutput turns that back into a relay type
            // by the channel's kind.
            if (type == kIoTypePulse)
                lines.AddPulse(o, out, 0);
            else if (type == kIoTypeRelayPulse)
                lines.AddPulse(o, out, m_relayPulseWidth);
            else
                lines.AddDo(o, out);
            ++o;
            break;
        // A DIO channel takes one number from both the DI and the DO sequence whatever its
        // direction, so a line is written on each side. The DIO line then says which of the two
        // counts: 0 for the input, 1 for the output.
        case kIoKindDIO: {
            int direction = 0;
            if (type == kIoTypeCounter) {
                lines.AddCounter(d, in);
                lines.AddFixedDo(o);
            } else if (type == kIoTypeDI) {
                lines.AddDi(d, in.filter);
                lines.AddFixedDo(o);
                lines.ZeroCounter(d);
            } else {
                // The unused input side of a DIO output: a plain DI with filter 0, there to hold
                // the number.
                lines.AddDi(d, 0);
                if (type == kIoTypePulse)
                    lines.AddPulse(o, out, 0);
                else
                    lines.AddDo(o, out);
                lines.ZeroCounter(d);
                direction = 1;
            }
            lines.dio += IntText("DIO%02d=%d,(%s)\r\n", dioNumber, direction, direction ? "DO" : "DI");
            ++dioNumber;
            ++d;
            ++o;
            break;
        }
        // Analog and sensor channels get their lines in the second walk below; the remaining kinds
        // have none in this section.
        default:
            break;
        }
    }
    // The DI group has to precede the COUNTERSCALE groups, because the importer looks up the
    // already read DI entry for each scaling line and drops the line when there is none.
    WriteGroup(file, lines.di, true);
    WriteGroup(file, lines.dout, true);
    WriteGroup(file, lines.dio, true);
    WriteGroup(file, lines.enable, true);
    WriteGroup(file, lines.interval, true);
    WriteGroup(file, lines.slope, true);
    WriteGroup(file, lines.offset, true);

    QString aiMain, aiScale, aiScale2, aiStatus;
    QString aoMain, aoScale, aoScale2;
    QString rtd, tc;
    for (const auto& channel : m_channels) {
        // Unlike the digital lines, these carry the index within the kind, which is what the
        // importer passes to FindChannel.
        const int index = channel->GetIndexInKind();
        const IOAnalogSettings& analog = channel->Analog();
        switch (channel->GetKind()) {
        case kIoKindAI: {
            // The text carries the device's own range code, the project a different one; the row
            // translates between them. A range not in the table is written as -1 with an empty
            // name.
            const IORangeRow* row = CIOChannelSetting::FindAiRange(analog.rangeCode);
            aiMain += IntText("AI%02d=%d,\t(%s),\tAI%02d_EN=%d\r\n", index, row ? row->deviceCode : -1, row ? row->name : "",
                          index, analog.enable);
            aiScale += ScaleLine("AI", index, analog, row);
            aiScale2 += Scale2Line("AI", index, analog);
            aiStatus += IntText("AI_StatusX%02d=", index) + FixedText(static_cast<double>(analog.burnoutValue), 3)
                + QStringLiteral(",(mA)\r\n");
            break;
        }
        case kIoKindAO: {
            const IORangeRow* row = CIOChannelSetting::FindAoRange(analog.rangeCode);
            // Power-on and safe values are kept in engineering units and leave as raw 12-bit
            // numbers. Here the enable field comes first and the range second, the reverse of the
            // AI line, and the importer depends on it.
            aoMain += IntText("AO%02d_EN=%d, AO%02d=%d,(%s),\t\t\tAO%02d_PWN=%d,(RAW),\t\tAO%02d_SAFE=%d,(RAW), \r\n", index,
                          analog.enable, index, row ? row->deviceCode : -1, row ? row->name : "", index,
                          AoRaw(analog, row, analog.powerOnValue), index, AoRaw(analog, row, analog.safeModeValue));
            aoScale += ScaleLine("AO", index, analog, row);
            aoScale2 += Scale2Line("AO", index, analog);
            break;
        }
        case kIoKindRTD:
            rtd += SensorLine("RTD", "  ", index, channel->Sensor(),
                              CIOChannelSetting::FindRtdSensor(channel->Sensor().sensorCode));
            break;
        case kIoKindTC:
            tc += SensorLine("TC", " ", index, channel->Sensor(),
                             CIOChannelSetting::FindTcSensor(channel->Sensor().sensorCode));
            break;
        default:
            break;
        }
    }
    WriteGroup(file, aiMain + aiScale + aiScale2 + aiStatus, true);
    // The main lines must come before the SCALE2 lines: on import the main line yields values in
    // range units, and the SCALE2 line then converts those same values with the slope and offset.
    WriteGroup(file, aoMain + aoScale + aoScale2, true);
    WriteGroup(file, rtd, true);
    WriteGroup(file, tc, true);
}

void CDeviceIOProperty::ExportAliasSection(CDeviceTextWriter& file) const
{
    file.WriteLine(kAliasHeader);
    file.WriteLine(QString(20, u'-'));

    // Three lines per digital channel. The Logic0 and Logic1 texts are constants, and the alias
    // importer passes over them since they match none of its keys. The alias is cleaned in here,
    // so callers hand over the raw one.
    const auto entry = [](const char* key, int number, const QString& alias) {
        return IntText("%s%02d\t\t=%s\r\nLogic0\t\t=%s\r\nLogic1\t\t=%s\r\n", key, number, Clean(alias).constData(), "Off",
                   "On");
    };
    QString di, dout;
    QString ai, ao, rtd, tc;
    int d = 0;
    int o = 0;
    for (const auto& channel : m_channels) {
        const int type = channel->GetType();
        const int index = channel->GetIndexInKind();
        const QByteArray alias = Clean(channel->GetAlias());
        switch (channel->GetKind()) {
        case kIoKindDI:
            if (type == kIoTypeDI || type == kIoTypeCounter)
                di += entry("DI", d, channel->GetAlias());
            // Counted even when the channel's type gave it no entry; otherwise the later names
            // would move to the wrong channels.
            ++d;
            break;
        case kIoKindDO:
            if (type == kIoTypeDO || type == kIoTypePulse)
                dout += entry("DO", o, channel->GetAlias());
            ++o;
            break;
        case kIoKindRelay:
            // Numbered like their lines in section 2, so that a unit with DO channels and relays
            // reads each name back into its own channel.
            dout += entry("DO", o, channel->GetAlias());
            ++o;
            break;
        // One alias is written under two numbers, once as DI and once as DO. On import the
        // direction decides which of the two lines is taken.
        case kIoKindDIO:
            di += entry("DI", d, channel->GetAlias());
            dout += entry("DO", o, channel->GetAlias());
            ++d;
            ++o;
            break;
        case kIoKindAI:
            ai += IntText("AI%02d=%s\r\n", index, alias.constData());
            break;
        case kIoKindAO:
            ao += IntText("AO%02d=%s\r\n", index, alias.constData());
            break;
        case kIoKindRTD:
            rtd += IntText("RTD%02d=%s\r\n", index, alias.constData());
            break;
        case kIoKindTC:
            tc += IntText("TC%02d=%s\r\n", index, alias.constData());
            break;
        default:
            break;
        }
    }
    for (const QString* group : {&di, &dout, &ai, &ao, &rtd, &tc})
        WriteGroup(file, *group, true);
}

namespace {

// What one DI or DO line of section 2 carries, applied to the channels once the section is whole.
// A value of the text in stored units; a number too large for the field saturates rather than
// wrapping.
int Scaled(int written, int unit)
{
    // Multiplied in 64 bits so the product itself cannot overflow: 3000000 ms times 1000 is
    // 3000000000, which is then held at 2147483647.
    const int64_t value = static_cast<int64_t>(written) * unit;
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                std::numeric_limits<int32_t>::max()));
}

// One parsed digital line. ReadDiLine fills the input part and ReadDoLine the output part; the
// other part keeps its defaults. The pulse widths stay as written in the text until ApplyOutput,
// which knows the unit of the channel.
struct DigitalEntry {
    int type = 0;
    IOInputSettings input;
    IOOutputSettings output;
};

// The first field's value is the mode: 0 is a plain input, any other number a counter. The scaling
// values are not on this line; ImportCfgSection adds them to the entry when the COUNTERSCALE lines
// arrive.
DigitalEntry ReadDiLine(const QList<Field>& fields, int diFilterDefault)
{
    DigitalEntry entry;
    const int mode = fields.isEmpty() ? 0 : LeadingInt(fields[0].value);
    entry.input.filter = diFilterDefault;
    if (mode == 0) {
        entry.type = kIoTypeDI;
        entry.input.filter = Scaled(FieldInt(fields, QStringLiteral("_FILTER"), 0), 1000);
        return entry;
    }
    entry.type = kIoTypeCounter;
    entry.input.powerOnStatus = FieldInt(fields, QStringLiteral("_PWN"), 0) != 0 ? 1 : 0;
    entry.input.filter = Scaled(FieldInt(fields, QStringLiteral("_FILTER"), 0), 1000);
    // The text is compared as a whole, which needs the trim. An unknown code or a missing field
    // leaves the trigger at its default.
    if (const auto trigger = FieldValue(fields, QStringLiteral("_TRIGGER"))) {
        const QString t = trigger->trimmed();
        if (t == u"0")
            entry.input.trigger = kTriggerRising;
        else if (t == u"1")
            entry.input.trigger = kTriggerFalling;
        else if (t == u"2")
            entry.input.trigger = kTriggerBoth;
    }
    // The devices keep the power-fail flag, and a K3100 project lives only in this text.
    if (const auto save = FieldValue(fields, QStringLiteral("_SAVE")))
        entry.input.powerFailSave = LeadingInt(*save) != 0 ? 1 : 0;
    // Read as unsigned to match the writer's %u, as a counter may start above the signed range.
    if (const auto init = FieldValue(fields, QStringLiteral("_COUNTER_INIT")))
        entry.input.initialCount = LeadingUInt(*init);
    return entry;
}

// Yields just the DO and pulse types, because a line does not show whether its channel is a relay;
// ApplyOutput settles that.
DigitalEntry ReadDoLine(const QList<Field>& fields)
{
    DigitalEntry entry;
    const int mode = fields.isEmpty() ? 0 : LeadingInt(fields[0].value);
    IOOutputSettings& out = entry.output;
    out.powerOnStatus = FieldInt(fields, QStringLiteral("_PWN"), 0);
    out.powerOnDelay = FieldInt(fields, QStringLiteral("_PWSEQ"), 0);
    if (mode == 0) {
        entry.type = kIoTypeDO;
        out.safeModeStatus = FieldInt(fields, QStringLiteral("_SAFE"), 0);
        return entry;
    }
    entry.type = kIoTypePulse;
    out.safeModeStatus = 0;
    out.onWidth = FieldInt(fields, QStringLiteral("_ON_W"), 0);
    out.offWidth = FieldInt(fields, QStringLiteral("_OFF_W"), 0);
    out.outputCount = FieldInt(fields, QStringLiteral("_CNT"), 0);
    return entry;
}

// Written pulse widths are counts of the model's width unit; without one, milliseconds.
int WidthFromText(int written, int unit)
{
    return Scaled(written, unit > 0 ? unit : 1000);
}

// The type is set first and the settings after it, so the values from the text are the ones that
// remain. A counter takes over the whole input block, with defaults for what the text did not
// hold; a plain input changes the filter alone and keeps its other input settings.
void ApplyInput(CIOChannelSetting& channel, const DigitalEntry& entry)
{
    if (channel.GetType() != entry.type)
        channel.SetType(entry.type);
    if (entry.type == kIoTypeCounter)
        channel.Input() = entry.input;
    else
        channel.Input().filter = entry.input.filter;
}

// The relay flag picks between the two families of types, so mode 1 becomes a relay pulse on a
// relay and a pulse elsewhere. A relay width written as 4 with a unit of 5000 is stored as 20000,
// the reverse of AddPulse.
void ApplyOutput(CIOChannelSetting& channel, const DigitalEntry& entry, bool relay, int widthUnit)
{
    const bool pulse = entry.type == kIoTypePulse;
    const int type = relay ? (pulse ? kIoTypeRelayPulse : kIoTypeRelay) : entry.type;
    if (channel.GetType() != type)
        channel.SetType(type);
    IOOutputSettings& out = channel.Output();
    out.powerOnStatus = entry.output.powerOnStatus;
    out.safeModeStatus = entry.output.safeModeStatus;
    out.powerOnDelay = entry.output.powerOnDelay;
    // For a steady output the widths and the count keep what the channel already had.
    if (pulse) {
        out.onWidth = WidthFromText(entry.output.onWidth, widthUnit);
        out.offWidth = WidthFromText(entry.output.offWidth, widthUnit);
        out.outputCount = entry.output.outputCount;
    }
}

} // namespace

// Analog and sensor lines change their channels at once; digital lines are collected and applied
// after the loop. If the text ends before another header, the analog changes therefore stay while
// the digital channels keep their settings. The result is 0 either way.
int CDeviceIOProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    // Filled in the order of arrival: the number in a DI, DO or DIO key serves to recognise the
    // line, not to place it. This relies on the lines being numbered upwards from 00 without gaps,
    // as the exporter writes them.
    std::vector<DigitalEntry> diEntries;
    std::vector<DigitalEntry> doEntries;
    std::vector<int> directions;

    QString line;
    SectionLines lines(reader, nextHeader);
    while (lines.Next(line)) {
        const QList<Field> fields = FieldsOf(line);
        int n = -1;
        if (KeyNumber(line, QStringLiteral("DIO")) >= 0) {
            directions.push_back(fields.isEmpty() ? 0 : LeadingInt(fields[0].value));
        } else if (KeyNumber(line, QStringLiteral("DI")) >= 0) {
            diEntries.push_back(ReadDiLine(fields, m_diFilter));
        } else if (KeyNumber(line, QStringLiteral("DO")) >= 0) {
            doEntries.push_back(ReadDoLine(fields));
        } else if (line.startsWith(QStringLiteral("COUNTERSCALE_"))) {
            static const char* const kScaleKeys[] = {"Enable", "Interval", "Slope", "Offset"};
            // At most one key can match, since KeyNumber wants two digits right after the name.
            // The order of the names must stay the same as that of the targets below.
            for (int k = 0; k < 4; ++k) {
                const int number = KeyNumber(line, QStringLiteral("COUNTERSCALE_") + QLatin1String(kScaleKeys[k]));
                // The number indexes the DI entries read so far, so a scaling line without its DI
                // line before it is dropped.
                if (number < 0 || number >= static_cast<int>(diEntries.size()) || fields.isEmpty())
                    continue;
                DigitalEntry& entry = diEntries[number];
                if (entry.type != kIoTypeCounter)
                    continue;
                const int value = LeadingInt(fields[0].value);
                int32_t* targets[] = {&entry.input.scalingEnable, &entry.input.scalingInterval,
                                      &entry.input.scalingSlope, &entry.input.scalingOffset};
                *targets[k] = value;
            }
        } else if ((n = KeyNumber(line, QStringLiteral("AI_StatusX"))) >= 0) {
            if (CIOChannelSetting* ai = FindChannel(kIoKindAI, n); ai && !fields.isEmpty())
                ai->Analog().burnoutValue = RealOf(fields[0].value);
        } else if ((n = KeyNumber(line, QStringLiteral("AI"))) >= 0) {
            CIOChannelSetting* ai = FindChannel(kIoKindAI, n);
            if (!ai || fields.isEmpty())
                continue;
            IOAnalogSettings& analog = ai->Analog();
            // An AI channel has three lines that begin alike; the ending of the first key tells
            // them apart, and anything else is taken as the main line.
            const QString key = fields[0].key;
            if (key.endsWith(QStringLiteral("_SCALEN"))) {
                analog.unitText = CIOChannelSetting::FitText(TextAfterKey(line, IntText("AI%02d_UNIT", n)));
            } else if (key.endsWith(QStringLiteral("_SCALE2_M"))) {
                analog.slope = RealOf(fields[0].value);
                if (fields.size() > 1)
                    analog.offset = RealOf(fields[1].value);
            } else {
                const IORangeRow* row = CIOChannelSetting::FindAiRangeByDevice(LeadingInt(fields[0].value));
                // A device code without a table row, such as the -1 the exporter writes for an
                // unknown range, leaves the channel without a valid range.
                analog.rangeCode = row ? row->code : -1;
                analog.enable = FieldInt(fields, QStringLiteral("_EN"), analog.enable);
            }
        } else if ((n = KeyNumber(line, QStringLiteral("AO"))) >= 0) {
            CIOChannelSetting* ao = FindChannel(kIoKindAO, n);
            if (!ao || fields.isEmpty())
                continue;
            IOAnalogSettings& analog = ao->Analog();
            const QString key = fields[0].key;
            if (key.endsWith(QStringLiteral("_SCALEN"))) {
                analog.unitText = CIOChannelSetting::FitText(TextAfterKey(line, IntText("AO%02d_UNIT", n)));
            } else if (key.endsWith(QStringLiteral("_SCALE2_M"))) {
                analog.slope = RealOf(fields[0].value);
                if (fields.size() > 1)
                    analog.offset = RealOf(fields[1].value);
                // The main line left both values in range units; here they become engineering
                // values. With slope 2 and offset 1 a value of 5 becomes 11, and AoRaw goes back
                // by (11 - 1) / 2 = 5. The conversion works in place, so the line must come once
                // and after the main line.
                analog.powerOnValue = analog.slope * analog.powerOnValue + analog.offset;
                analog.safeModeValue = analog.slope * analog.safeModeValue + analog.offset;
            } else {
                analog.enable = LeadingInt(fields[0].value);
                // The suffix "AO03" does not match the leading "AO03_EN" key, so this finds the
                // range field behind it.
                const QString code = FieldValue(fields, IntText("AO%02d", n)).value_or(QString());
                const IORangeRow* row = CIOChannelSetting::FindAoRangeByDevice(LeadingInt(code));
                analog.rangeCode = row ? row->code : -1;
                // Without a range the raw numbers have no meaning, and the previous power-on and
                // safe values stay.
                if (row) {
                    const auto raw = [&](const char* suffix) {
                        return static_cast<int>(static_cast<uint16_t>(FieldInt(fields, QLatin1String(suffix), 0)));
                    };
                    analog.powerOnValue = static_cast<float>(CIOChannelSetting::FromRaw12(*row, raw("_PWN")));
                    analog.safeModeValue = static_cast<float>(CIOChannelSetting::FromRaw12(*row, raw("_SAFE")));
                }
            }
        } else {
            // What is left can be an RTD or TC line; any other text finds no channel and is
            // skipped.
            const bool isRtd = (n = KeyNumber(line, QStringLiteral("RTD"))) >= 0;
            if (!isRtd)
                n = KeyNumber(line, QStringLiteral("TC"));
            CIOChannelSetting* channel = n < 0 ? nullptr : FindChannel(isRtd ? kIoKindRTD : kIoKindTC, n);
            // Unit, sensor type, enable and offset are required, while the slope may be missing
            // and then stays as it was.
            if (!channel || fields.size() < 4)
                continue;
            IOSensorSettings& sensor = channel->Sensor();
            const int unit = LeadingInt(fields[0].value);
            // A unit outside 0-2 is ignored rather than stored, so the channel keeps its previous
            // one.
            if (unit >= 0 && unit <= 2)
                sensor.unit = unit;
            const int device = LeadingInt(fields[1].value);
            const IOSensorRow* row = isRtd ? CIOChannelSetting::FindRtdSensorByDevice(device)
                                           : CIOChannelSetting::FindTcSensorByDevice(device);
            sensor.sensorCode = row ? row->code : -1;
            if (row)
                sensor.unitText = QString::fromLatin1(row->unitText);
            sensor.enable = LeadingInt(fields[2].value);
            sensor.offset = RealOf(fields[3].value);
            if (fields.size() > 4)
                sensor.slope = RealOf(fields[4].value);
        }
    }
    if (nextHeader.isEmpty())
        return 0; // the section did not end: the digital lines may be incomplete

    // The writer numbers DI lines over DI and DIO channels and DO lines over DO, Relay and DIO
    // channels in list order; the same walk finds each channel's line.
    size_t d = 0;
    // Here d indexes the DI entries, o the DO entries and k the directions. They advance for a
    // channel even when its entry is missing, so a short list leaves the later channels unchanged
    // instead of shifting them.
    size_t o = 0;
    size_t k = 0;
    for (const auto& channel : m_channels) {
        switch (channel->GetKind()) {
        case kIoKindDI:
            if (d < diEntries.size())
                ApplyInput(*channel, diEntries[d]);
            ++d;
            break;
        case kIoKindDO:
            if (o < doEntries.size())
                ApplyOutput(*channel, doEntries[o], false, m_doWidth);
            ++o;
            break;
        case kIoKindRelay:
            if (o < doEntries.size())
                ApplyOutput(*channel, doEntries[o], true, m_relayPulseWidth);
            ++o;
            break;
        case kIoKindDIO:
            if (k < directions.size()) {
                // The direction chooses which of the channel's two lines is applied; the other is
                // the placeholder from the exporter. Without a direction neither is used.
                if (directions[k] != 0) {
                    if (o < doEntries.size())
                        ApplyOutput(*channel, doEntries[o], false, m_doWidth);
                } else if (d < diEntries.size()) {
                    ApplyInput(*channel, diEntries[d]);
                }
            }
            ++k;
            ++d;
            ++o;
            break;
        default:
            break;
        }
    }
    return 0;
}

// Each name is applied as soon as its line is read, so a text that breaks off still leaves the
// names read until then. Section 2 has to be imported first, because the DIO channels' types
// decide which of their two lines is accepted.
int CDeviceIOProperty::ImportAliasSection(CDeviceTextReader& reader, QString& nextHeader)
{
    const auto name = [](const QString& line) {
        // Cut at the first '=', so a name that contains one itself survives whole.
        const qsizetype eq = line.indexOf(u'=');
        return CIOChannelSetting::FitText(eq < 0 ? QString() : line.mid(eq + 1));
    };
    const auto isInput = [](const CIOChannelSetting* c) {
        return c->GetType() == kIoTypeDI || c->GetType() == kIoTypeCounter;
    };
    // The numbers the names carry: DI over the DI and DIO channels, DO over the DO, Relay and DIO
    // channels, both in list order, as the writer counts them.
    std::vector<CIOChannelSetting*> inputs;
    // A DIO channel stands in both lists, just as it takes a number from both sequences on export.
    std::vector<CIOChannelSetting*> outputs;
    for (const auto& channel : m_channels) {
        const int kind = channel->GetKind();
        if (kind == kIoKindDI || kind == kIoKindDIO)
            inputs.push_back(channel.get());
        if (kind == kIoKindDO || kind == kIoKindRelay || kind == kIoKindDIO)
            outputs.push_back(channel.get());
    }
    QString line;
    SectionLines lines(reader, nextHeader);
    while (lines.Next(line)) {
        CIOChannelSetting* target = nullptr;
        int n = -1;
        if ((n = KeyNumber(line, QStringLiteral("DO"))) >= 0) {
            CIOChannelSetting* c = n < static_cast<int>(outputs.size()) ? outputs[n] : nullptr;
            // A DIO channel takes its name from the DO line only while it is not an input; the DI
            // branch below does the opposite. If someone edits just the line of the direction in
            // use, the stale name on the other line cannot overwrite it.
            target = (c && (c->GetKind() != kIoKindDIO || !isInput(c))) ? c : nullptr;
        } else if ((n = KeyNumber(line, QStringLiteral("DI"))) >= 0) {
            CIOChannelSetting* c = n < static_cast<int>(inputs.size()) ? inputs[n] : nullptr;
            target = (c && (c->GetKind() != kIoKindDIO || isInput(c))) ? c : nullptr;
        } else {
            struct Prefix {
                const char* key;
                int kind;
            };
            static constexpr Prefix kPrefixes[] = {
                {"AI", kIoKindAI}, {"AO", kIoKindAO}, {"RTD", kIoKindRTD}, {"TC", kIoKindTC}};
            for (const Prefix& prefix : kPrefixes) {
                if ((n = KeyNumber(line, QLatin1String(prefix.key))) >= 0) {
                    target = FindChannel(prefix.kind, n);
                    break;
                }
            }
        }
        // Numbers without a channel, the Logic lines and the DIO line of the other direction all
        // arrive here with no target and are passed over.
        if (target)
            target->SetAlias(name(line));
    }
    return 0;
}
