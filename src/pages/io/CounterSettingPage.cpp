/*
 * Shows and edits counter input settings in a grid whose last columns depend on a Layout, where -1
 * marks a column the page lacks. AddRow turns stored settings into cell texts, OnCellClicked opens
 * a list or an edit, and the end handlers store an accepted value in the edited channel and
 * refresh its cell. Some settings are tied together: turning scaling on clears the initial count,
 * and the power-failure choice decides what the power-on value cell shows. The filter is stored as
 * a time but typed as a count, so showing, editing and copying it go through the slot model's
 * base.
 */
#include "CounterSettingPage.h"

#include "IOChannelLabels.h"
#include "IOTimeBase.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "NumericText.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr CodeLabel kTriggerChoices[] = {{kTriggerBoth, 8003}, {kTriggerRising, 2044}, {kTriggerFalling, 2045}};
constexpr CodeLabel kStatusChoices[] = {{0, 2137}, {1, 2136}};
constexpr CodeLabel kPowerFailChoices[] = {{0, 3145}, {1, 3146}};
constexpr CodeLabel kScalingChoices[] = {{1, kEnabledLabelId}, {0, kDisabledLabelId}};
constexpr int kStartId = 2057;
constexpr int kStopId = 2058;
constexpr int kStorageValueId = 1644;

} // namespace

// Without power-failure settings, scaling comes right after kStatusColumn, at 8, with slope,
// offset and interval at 9, 10 and 11.
CCounterSettingPage::CCounterSettingPage(QWidget* parent) : CCounterSettingPage(Layout{-1, 0, 0, -1, 8}, parent) {}

CCounterSettingPage::CCounterSettingPage(const Layout& layout, QWidget* parent)
    : CIOBasePage(kIoTypeCounter, parent), m_layout(layout)
{
}

bool CCounterSettingPage::BuildPage()
{
    std::vector<Column> columns = {
        {0, kSlotHeadingId, 140},     {1, kChannelHeadingId, 75}, {kNameColumn, 8012, 140},
        {kFilterColumn, 2040, 75},    {kBaseColumn, 65057, 75},   {kInitialColumn, 2041, 75},
        {kTriggerColumn, 2042, 75},   {kStatusColumn, 2048, 100},
    };
    if (PowerFailColumn() >= 0)
        columns.push_back({PowerFailColumn(), m_layout.powerFailHeader, m_layout.powerFailWidth});
    if (PowerOnValueColumn() >= 0)
        columns.push_back({PowerOnValueColumn(), 1643, 100});
    columns.push_back({ScalingColumn(), 2141, 90});
    columns.push_back({SlopeColumn(), 2142, 90});
    columns.push_back({OffsetColumn(), 2143, 90});
    columns.push_back({IntervalColumn(), 2144, 140});
    InitColumns(columns);
    return true;
}

void CCounterSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const IOInputSettings& input = channel.Input();
    const int base = DIFilterBase(channel);
    List()->SetItemText(row, kFilterColumn, QString::number(TimeToCount(input.filter, base)));
    List()->SetItemText(row, kBaseColumn, TimeBaseText(base));
    List()->SetItemText(row, kInitialColumn, QString::number(input.initialCount));
    List()->SetItemText(row, kTriggerColumn, LabelOf(kTriggerChoices, input.trigger));
    List()->SetItemText(row, kStatusColumn, LoadStr(input.powerOnStatus == 1 ? kStartId : kStopId));
    if (PowerFailColumn() >= 0)
        List()->SetItemText(row, PowerFailColumn(), LabelOf(kPowerFailChoices, input.powerFailSave == 1 ? 1 : 0));
    ShowPowerOnValue(row, channel);
    List()->SetItemText(row, ScalingColumn(), LoadStr(input.scalingEnable ? kEnabledLabelId : kDisabledLabelId));
    List()->SetItemText(row, SlopeColumn(), QString::number(input.scalingSlope));
    List()->SetItemText(row, OffsetColumn(), QString::number(input.scalingOffset));
    List()->SetItemText(row, IntervalColumn(), QString::number(input.scalingInterval));
    SetReadOnlyCell(row, kNameColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

void CCounterSettingPage::ShowPowerOnValue(int row, const CIOChannelSetting& channel)
{
    if (PowerOnValueColumn() < 0)
        return;
    // The value is always written unsigned: a count above 2147483647 read back signed would
    // be stored as another count when the cell is edited.
    const IOInputSettings& input = channel.Input();
    List()->SetItemText(row, PowerOnValueColumn(),
                        input.powerFailSave == 1 ? LoadStr(kStorageValueId) : QString::number(input.powerOnCount));
}

bool CCounterSettingPage::IsHotCell(int, int column) const
{
    // The range test counts on slope, offset and interval following scaling directly; with scaling
    // at 8 it covers columns 8 to 11.
    return column == kFilterColumn || column == kInitialColumn || column == kTriggerColumn
           || (column >= ScalingColumn() && column <= IntervalColumn());
}

void CCounterSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    const IOInputSettings& input = channel->Input();
    // A missing power-failure or power-on value column is -1, which no grid column carries, so
    // those branches stay idle on pages without them.
    if (column == kTriggerColumn) {
        BeginChoiceList(row, column, channel, ChoicesOf(kTriggerChoices), input.trigger);
    } else if (column == kStatusColumn) {
        BeginChoiceList(row, column, channel, ChoicesOf(kStatusChoices), input.powerOnStatus);
    } else if (column == PowerFailColumn()) {
        BeginChoiceList(row, column, channel, ChoicesOf(kPowerFailChoices), input.powerFailSave);
    } else if (column == ScalingColumn()) {
        BeginChoiceList(row, column, channel, ChoicesOf(kScalingChoices), input.scalingEnable ? 1 : 0);
    } else if (column == PowerOnValueColumn()) {
        // While the count is saved over a power failure there is no value to start from.
        if (input.powerFailSave != 1)
            BeginCellEdit(row, column, channel);
    } else if (column == kFilterColumn || column == kInitialColumn || column == SlopeColumn()
               || column == OffsetColumn() || column == IntervalColumn()) {
        BeginCellEdit(row, column, channel);
    }
}

// Each branch checks the text, returns on refusal and stores on success. The cell is rewritten
// only at the end, after a store, so a refused entry changes neither cell nor setting here.
void CCounterSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel)
        return;
    IOInputSettings& input = m_editChannel->Input();
    const IOLimits& limits = LimitsOf(*m_editChannel);
    // The clamp only keeps the cast in range: -5 becomes 0 and 5000000000 becomes 4294967295. It
    // does not validate, because the checks below judge the text itself.
    const uint32_t value = static_cast<uint32_t>(std::clamp<int64_t>(LeadingInt64(text), 0, UINT32_MAX));
    const auto accept = [&text, &limits](int position) {
        return AcceptUInt(text, UnsignedMinimum(limits[position]), UnsignedMaximum(limits[position]));
    };
    if (m_editColumn == kFilterColumn) {
        const int base = DIFilterBase(*m_editChannel);
        // The limit bounds the typed count, with its upper end adapted to the base by
        // HighestStorableCount. If CountToTime still yields nothing, the old filter stays.
        const IOLimit& limit = limits[kLimitCounterFilter];
        if (!AcceptUInt(text, UnsignedMinimum(limit), HighestStorableCount(UnsignedMaximum(limit), base)))
            return;
        const std::optional<int32_t> time = CountToTime(value, base);
        if (!time)
            return;
        input.filter = *time;
    } else if (m_editColumn == kInitialColumn) {
        // With scaling on the initial count must stay 0: typing 0 ends silently, another number
        // brings the prompt, and nothing is stored in either case.
        if (input.scalingEnable) {
            if (LeadingInt64(text) != 0)
                PromptId(kInitialLockedId);
            return;
        }
        if (!accept(kLimitCounterSlope))
            return;
        input.initialCount = value;
    } else if (m_editColumn == PowerOnValueColumn()) {
        // The whole unsigned 32-bit range is allowed here; the channel's limits are not consulted.
        if (!AcceptUInt(text, 0, std::numeric_limits<uint32_t>::max()))
            return;
        input.powerOnCount = value;
    } else if (m_editColumn == SlopeColumn() || m_editColumn == OffsetColumn() || m_editColumn == IntervalColumn()) {
        // The limit here and the field below are picked by the same column tests. Interval is the
        // fallback in both, so a further column has to be added to both.
        const int position = m_editColumn == SlopeColumn()    ? kLimitCounterSlope2
                             : m_editColumn == OffsetColumn() ? kLimitCounterOffset
                                                              : kLimitCounterInterval;
        if (!accept(position))
            return;
        int32_t& field = m_editColumn == SlopeColumn()    ? input.scalingSlope
                         : m_editColumn == OffsetColumn() ? input.scalingOffset
                                                          : input.scalingInterval;
        field = static_cast<int32_t>(value);
    } else {
        return;
    }
    SetEditedCellText(text);
}

void CCounterSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel)
        return;
    IOInputSettings& input = m_editChannel->Input();
    const int code = ChosenCode(index);
    if (m_editColumn == ScalingColumn()) {
        ChangeScaling(*m_editChannel, code, ChosenLabel(index));
        return;
    }
    if (m_editColumn == kTriggerColumn) {
        input.trigger = code;
    } else if (m_editColumn == kStatusColumn) {
        input.powerOnStatus = code;
    } else if (m_editColumn == PowerFailColumn()) {
        input.powerFailSave = code;
        SetEditedCellText(ChosenLabel(index));
        // This cell depends on the flag just stored. With a powerOnCount of 500, choosing 1 shows
        // the storage text and choosing 0 brings 500 back, as the count itself is not touched.
        ShowPowerOnValue(m_editRow, *m_editChannel);
        return;
    } else {
        return;
    }
    SetEditedCellText(ChosenLabel(index));
}

// Turning scaling on clears the initial count, and also the power-on count where the page has that
// column. Turning it off asks before anything is written, so Cancel leaves the flag, the cell and
// the virtual channels as they were. Choosing "Enabled" while scaling is already on clears the
// counts again.
void CCounterSettingPage::ChangeScaling(CIOChannelSetting& channel, int enable, const QString& label)
{
    IOInputSettings& input = channel.Input();
    if (enable != 0) {
        input.initialCount = 0;
        List()->SetItemText(m_editRow, kInitialColumn, QStringLiteral("0"));
        if (PowerOnValueColumn() >= 0) {
            input.powerOnCount = 0;
            ShowPowerOnValue(m_editRow, channel);
        }
    } else if (input.scalingEnable == 0) {
        // "Disabled" again: nothing to change, and the values the user set stay.
        return;
    } else {
        if (PromptId(kDisableScalingQuestionId, PromptKind::OkCancel) != PromptAnswer::Ok)
            return;
        ResetVirtualChannelsOf(channel);
    }
    input.scalingEnable = enable;
    SetEditedCellText(label);
}

// Walks the kIoKindVC channels of slot 0 and changes those whose source slot and source channel
// both match the counter, so the same channel index in another slot is left alone. Without a
// configuration, a head or an I/O property, io is null and the loop never starts.
void CCounterSettingPage::ResetVirtualChannelsOf(const CIOChannelSetting& counter)
{
    CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    const auto* io = head ? dynamic_cast<const CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
    for (int i = 0; io && i < io->GetTypeCount(kIoKindVC); ++i) {
        CIOChannelSetting* vc = io->FindChannel(kIoKindVC, i);
        if (vc && vc->Virtual().sourceSlot == counter.GetSlotIndex()
            && vc->Virtual().sourceChannel == counter.GetFlatIndex())
            vc->Virtual().operation = kInstantaneousFunction;
    }
}

void CCounterSettingPage::ApplyToAll()
{
    // Rows take over the source's count, not its time: where a row's base is ten times as long, a
    // count of 5 stands for ten times the time. The base column is left out of the copied cells
    // because it belongs to the row's own slot.
    CopyToOtherRows([this](int source, int row) {
        const CIOChannelSetting& from = *ChannelAt(source);
        CIOChannelSetting& to = *ChannelAt(row);
        const std::optional<int32_t> filter = ConvertTimeBase(from.Input().filter, DIFilterBase(from), DIFilterBase(to));
        // Returning here skips this row alone, before any of its cells is touched.
        if (!filter)
            return;
        std::vector<int> columns = {kFilterColumn, kInitialColumn, kTriggerColumn, kStatusColumn};
        for (int column : {PowerOnValueColumn(), PowerFailColumn()}) {
            if (column >= 0)
                columns.push_back(column);
        }
        for (int column = ScalingColumn(); column <= IntervalColumn(); ++column)
            columns.push_back(column);
        for (int column : columns)
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        to.CopySettings(from);
        // Must follow CopySettings, so that the time converted for this row's base is the one that
        // remains.
        to.Input().filter = *filter;
    });
}
