/*
 * Shows pulse channels as table rows and writes accepted edits straight into each channel's output
 * settings. A click opens a choice list for the power-on status or a text edit for the widths,
 * count and delay; the two end handlers then pick the field from m_editChannel and m_editColumn.
 * Widths are displayed and typed as counts but stored as times, so both directions must use the
 * same WidthBase. The Layout given to the constructor carries the kind, headings and limits, which
 * lets a derived page reuse all the handlers.
 */
#include "PulseSettingPage.h"

#include "IOChannelLabels.h"
#include "IOTimeBase.h"
#include "InCellListCtrl.h"

#include "NumericText.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <array>

namespace {

constexpr int kStartId = 2057;
constexpr int kStopId = 2058;
constexpr int kSafeModeStopId = 2046;
constexpr CodeLabel kStatusChoices[] = {{1, kStartId}, {0, kStopId}};

} // namespace

CPulseSettingPage::CPulseSettingPage(QWidget* parent)
    : CPulseSettingPage(Layout{kIoTypePulse, 2052, 2053, 150, kLimitPulseOnWidth, kLimitPulseOffWidth, kLimitPulseCount,
                               kLimitPulsePowerOnDelay, false},
                        parent)
{
}

CPulseSettingPage::CPulseSettingPage(const Layout& layout, QWidget* parent)
    : CIOBasePage(layout.kind, parent), m_layout(layout)
{
}

int CPulseSettingPage::WidthBase(const CIOChannelSetting& channel) const
{
    const CDeviceIOProperty* io = channel.GetOwner();
    // A channel without an owner gives 0, which the time base functions treat as 1, so its widths
    // appear as plain microseconds.
    if (!io)
        return 0;
    return m_layout.relayPulseBase ? io->GetRelayPulseWidth() : io->GetDOWidth();
}

bool CPulseSettingPage::BuildPage()
{
    const int statusWidth = 100;
    const std::array<Column, 10> columns = {{
        {0, kSlotHeadingId, 150},
        {1, kChannelHeadingId, 75},
        {kNameColumn, 8012, 150},
        {kOnWidthColumn, m_layout.onWidthHeader, 75},
        {kOffWidthColumn, m_layout.offWidthHeader, 75},
        {kBaseColumn, 65058, 75},
        {kCountColumn, 2054, 100},
        {kStatusColumn, 2055, statusWidth},
        {kDelayColumn, 577, m_layout.delayWidth},
        {kSafeModeColumn, 2056, 100},
    }};
    InitColumns(columns);
    return true;
}

void CPulseSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const IOOutputSettings& output = channel.Output();
    const int base = WidthBase(channel);
    // The division drops any remainder: at base 1000 a stored 5000 shows as 5, and so does 5500.
    List()->SetItemText(row, kOnWidthColumn, QString::number(TimeToCount(output.onWidth, base)));
    List()->SetItemText(row, kOffWidthColumn, QString::number(TimeToCount(output.offWidth, base)));
    List()->SetItemText(row, kBaseColumn, m_layout.relayPulseBase ? RelayPulseTimeBaseText(base) : TimeBaseText(base));
    List()->SetItemText(row, kCountColumn, QString::number(output.outputCount));
    List()->SetItemText(row, kStatusColumn, LoadStr(output.powerOnStatus ? kStartId : kStopId));
    List()->SetItemText(row, kDelayColumn, QString::number(output.powerOnDelay));
    // This text is fixed and its cell read-only, because no setting of the channel lies behind it.
    List()->SetItemText(row, kSafeModeColumn, LoadStr(kSafeModeStopId));
    SetReadOnlyCell(row, kNameColumn);
    SetReadOnlyCell(row, kSafeModeColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

bool CPulseSettingPage::IsHotCell(int, int column) const
{
    return column == kOnWidthColumn || column == kOffWidthColumn || column == kCountColumn || column == kStatusColumn
           || column == kDelayColumn;
}

void CPulseSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    // Any non-zero status is turned into 1 so that it matches a code of the choice list.
    if (column == kStatusColumn)
        BeginChoiceList(row, column, channel, ChoicesOf(kStatusChoices), channel->Output().powerOnStatus ? 1 : 0);
    else if (column == kOnWidthColumn || column == kOffWidthColumn || column == kCountColumn || column == kDelayColumn)
        BeginCellEdit(row, column, channel);
}

void CPulseSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel)
        return;
    IOOutputSettings& output = m_editChannel->Output();
    const IOLimits& limits = LimitsOf(*m_editChannel);
    const int base = WidthBase(*m_editChannel);
    // The switch sets these three together for the edited column, so one sequence of checks below
    // serves all four fields. A column it does not know leaves without storing anything.
    int limit = 0;
    int32_t* field = nullptr;
    bool timed = false;
    switch (m_editColumn) {
    case kOnWidthColumn:
        limit = m_layout.onWidthLimit;
        field = &output.onWidth;
        timed = true;
        break;
    case kOffWidthColumn:
        limit = m_layout.offWidthLimit;
        field = &output.offWidth;
        timed = true;
        break;
    case kCountColumn:
        limit = m_layout.countLimit;
        field = &output.outputCount;
        break;
    case kDelayColumn:
        limit = m_layout.delayLimit;
        field = &output.powerOnDelay;
        break;
    default:
        return;
    }
    uint32_t maximum = UnsignedMaximum(limits[limit]);
    // The limit applies to the typed count, but the resulting time must fit too: a limit of 65535
    // at base 1000000 shrinks to 2147.
    if (timed)
        maximum = HighestStorableCount(maximum, base);
    if (!AcceptUInt(text, UnsignedMinimum(limits[limit]), maximum))
        return;
    const int64_t value = LeadingInt64(text);
    const std::optional<int32_t> stored = timed ? CountToTime(static_cast<uint64_t>(value), base)
                                                : std::optional<int32_t>(static_cast<int32_t>(value));
    // Cell and field are written only after the conversion has succeeded, so a refused value
    // changes neither.
    if (!stored)
        return;
    SetEditedCellText(text);
    *field = *stored;
}

void CPulseSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel || m_editColumn != kStatusColumn)
        return;
    SetEditedCellText(ChosenLabel(index));
    m_editChannel->Output().powerOnStatus = ChosenCode(index);
}

void CPulseSettingPage::ApplyToAll()
{
    CopyToOtherRows([this](int source, int row) {
        // The base column is left out, since it describes each row's own model and is not a
        // setting.
        for (int column : {kOnWidthColumn, kOffWidthColumn, kCountColumn, kStatusColumn, kSafeModeColumn, kDelayColumn})
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ChannelAt(row)->CopySettings(*ChannelAt(source));
    });
}
