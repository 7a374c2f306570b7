/*
 * Shows temperature channels as table rows and writes accepted edits into their sensor settings.
 * Sensor and unit are picked from choice lists, slope and offset are typed and checked against the
 * channel's limits. The sensor rules the unit: ChangeSensor stores the new code and then has
 * TakeSensorUnit reset the unit, while a click on the unit cell offers only units that suit the
 * stored sensor. The Layout decides which sensor codes are raw and how disabling behaves, so the
 * thermocouple page runs the same code.
 */
#include "RTDSettingPage.h"

#include "InCellListCtrl.h"

#include "NumericText.h"
#include "properties/IOChannelSetting.h"

#include <array>

// Sensor codes 12 to 15 are raw on this page, both ends included. The last flag is false, so
// disabling a channel leaves its unit alone.
CRTDSettingPage::CRTDSettingPage(QWidget* parent)
    : CRTDSettingPage(Layout{kIoTypeRTD, {2067, 2068, 575, 8007}, 120, kLimitRTDSlope, kLimitRTDOffset, 12, 15, true, false},
                      parent)
{
}

CRTDSettingPage::CRTDSettingPage(const Layout& layout, QWidget* parent)
    : CIOBasePage(layout.kind, parent), m_layout(layout)
{
}

bool CRTDSettingPage::BuildPage()
{
    const std::array<Column, 7> columns = {{
        {0, kSlotHeadingId, 150},
        {1, kChannelHeadingId, 75},
        {kNameColumn, 8012, 150},
        {kModeColumn, m_layout.headers[0], m_layout.modeWidth},
        {kUnitColumn, m_layout.headers[1], 100},
        {kSlopeColumn, m_layout.headers[2], 100},
        {kOffsetColumn, m_layout.headers[3], 100},
    }};
    InitColumns(columns);
    return true;
}

bool CRTDSettingPage::IsRawSensor(int sensor) const
{
    return sensor >= m_layout.firstRawSensor && sensor <= m_layout.lastRawSensor;
}

std::span<const CodeLabel> CRTDSettingPage::UnitLabels() const
{
    return m_layout.kind == kIoTypeTC ? TcUnitLabels() : RtdUnitLabels();
}

void CRTDSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const IOSensorSettings& sensor = channel.Sensor();
    List()->SetItemText(row, kModeColumn, ModeLabel(channel));
    List()->SetItemText(row, kUnitColumn, LabelOf(UnitLabels(), sensor.unit));
    List()->SetItemText(row, kSlopeColumn, FloatText(sensor.slope));
    List()->SetItemText(row, kOffsetColumn, FloatText(sensor.offset));
    SetReadOnlyCell(row, kNameColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

bool CRTDSettingPage::IsHotCell(int, int column) const
{
    return column == kModeColumn || column == kUnitColumn || (m_layout.offsetHot && column == kOffsetColumn);
}

void CRTDSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    const IOSensorSettings& sensor = channel->Sensor();
    if (column == kModeColumn) {
        BeginChoiceList(row, column, channel, AnalogModeChoices(*channel), sensor.sensorCode);
    } else if (column == kUnitColumn) {
        std::vector<Choice> units;
        for (const Choice& unit : ChoicesOf(UnitLabels())) {
            // Both sides must agree for a unit to be offered: with sensor 12 on the RTD page only
            // the raw unit passes, with sensor 3 every unit except the raw one.
            if ((unit.code == kUnitRaw) == IsRawSensor(sensor.sensorCode))
                units.push_back(unit);
        }
        BeginChoiceList(row, column, channel, units, sensor.unit);
    } else if (column == kSlopeColumn || column == kOffsetColumn) {
        BeginCellEdit(row, column, channel);
    }
}

void CRTDSettingPage::TakeSensorUnit(CIOChannelSetting& channel, int sensor)
{
    IOSensorSettings& settings = channel.Sensor();
    // The unit is reset even if another was chosen before, because the old one may not be valid
    // for the new sensor.
    settings.unit = IsRawSensor(sensor) ? kUnitRaw : kUnitCelsius;
    // The label is stored next to the code, so the two have to change together.
    settings.unitText = LabelOf(UnitLabels(), settings.unit);
    // Writes to m_editRow, so this may run only while the channel's own row is the one being
    // edited.
    List()->SetItemText(m_editRow, kUnitColumn, settings.unitText);
}

void CRTDSettingPage::ChangeSensor(CIOChannelSetting& channel, int code, const QString& label)
{
    // The test for no change comes first, so confirmation is asked only for a real change. A
    // refusal returns before cell or channel is touched.
    if (AnalogChoiceChangesNothing(channel, code) || !ConfirmModeChange(channel, m_layout.kind))
        return;
    SetEditedCellText(label);
    IOSensorSettings& sensor = channel.Sensor();
    // Disabling clears only the enable flag; the sensor code stays stored, and the unit can still
    // be worked out from it.
    if (code == kDisabledCode) {
        sensor.enable = 0;
        if (m_layout.unitFollowsStoredSensor)
            TakeSensorUnit(channel, sensor.sensorCode);
        return;
    }
    sensor.enable = 1;
    sensor.sensorCode = code;
    TakeSensorUnit(channel, code);
}

void CRTDSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel)
        return;
    if (m_editColumn == kModeColumn) {
        ChangeSensor(*m_editChannel, ChosenCode(index), ChosenLabel(index));
    } else if (m_editColumn == kUnitColumn) {
        SetEditedCellText(ChosenLabel(index));
        m_editChannel->Sensor().unit = ChosenCode(index);
        m_editChannel->Sensor().unitText = ChosenLabel(index);
    }
}

void CRTDSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel || (m_editColumn != kSlopeColumn && m_editColumn != kOffsetColumn))
        return;
    const IOLimit& limit =
        LimitsOf(*m_editChannel)[m_editColumn == kSlopeColumn ? m_layout.slopeLimit : m_layout.offsetLimit];
    // Text outside the limits ends here, before cell and channel are written, so both keep the
    // previous value.
    if (!AcceptDouble(text, limit.realMinimum, limit.realMaximum))
        return;
    SetEditedCellText(text);
    IOSensorSettings& sensor = m_editChannel->Sensor();
    (m_editColumn == kSlopeColumn ? sensor.slope : sensor.offset) = static_cast<float>(DecimalTextValue(text));
}

void CRTDSettingPage::ApplyToAll()
{
    CopyToOtherRows([this](int source, int row) {
        // Stepping by number relies on the columns from mode (3) to offset (6) being consecutive;
        // the name column lies before them and is not copied.
        for (int column = kModeColumn; column <= kOffsetColumn; ++column)
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ChannelAt(row)->CopySettings(*ChannelAt(source));
    });
}
