/*
 * Shows one row per analog output and keeps its cells and the channel's settings in step. Mode
 * changes go through a choice list and a confirmation, the other edits through a check against the
 * channel's limits. The settings depend on each other: a new range refreshes all the value cells,
 * and a new slope or offset resets the power-on and safe-mode values. Those two are checked
 * against the scaled range, so they are best understood after the slope and offset.
 */
#include "AOSettingPage.h"

#include "IOChannelLabels.h"
#include "InCellListCtrl.h"

#include "NumericText.h"
#include "properties/IOChannelSetting.h"

#include <array>

namespace {

const std::array<CIOBasePage::Column, 9> kColumns = {{
    {0, CIOBasePage::kSlotHeadingId, 150},
    {1, CIOBasePage::kChannelHeadingId, 150},
    {CAOSettingPage::kNameColumn, 8012, 150},
    {CAOSettingPage::kModeColumn, 2071, 150},
    {CAOSettingPage::kSlopeColumn, 2072, 150},
    {CAOSettingPage::kOffsetColumn, 2073, 150},
    {CAOSettingPage::kUnitColumn, 561, 150},
    {CAOSettingPage::kPowerOnColumn, 8005, 150},
    {CAOSettingPage::kSafeModeColumn, 8006, 150},
}};

} // namespace

CAOSettingPage::CAOSettingPage(QWidget* parent) : CIOBasePage(kIoTypeAO, parent) {}

bool CAOSettingPage::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

void CAOSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    List()->SetItemText(row, kModeColumn, ModeLabel(channel));
    ShowValues(row, channel);
    SetReadOnlyCell(row, kNameColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

// Writes the five value cells from the channel, both for a new row and after a range change, so
// the cells follow the settings and not the reverse.
void CAOSettingPage::ShowValues(int row, const CIOChannelSetting& channel)
{
    const IOAnalogSettings& analog = channel.Analog();
    List()->SetItemText(row, kSlopeColumn, FloatText(analog.slope));
    List()->SetItemText(row, kOffsetColumn, FloatText(analog.offset));
    List()->SetItemText(row, kUnitColumn, analog.unitText);
    List()->SetItemText(row, kPowerOnColumn, FloatText(analog.powerOnValue));
    List()->SetItemText(row, kSafeModeColumn, FloatText(analog.safeModeValue));
}

bool CAOSettingPage::IsHotCell(int, int column) const
{
    return column == kModeColumn || column == kSlopeColumn || column == kOffsetColumn;
}

void CAOSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    // The value columns are tested as one span from slope to safe mode, which relies on their
    // numbers following each other in the order of kColumns.
    if (column == kModeColumn)
        BeginChoiceList(row, column, channel, AnalogModeChoices(*channel), channel->Analog().rangeCode);
    else if (column >= kSlopeColumn && column <= kSafeModeColumn)
        BeginCellEdit(row, column, channel);
}

void CAOSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel || m_editColumn != kModeColumn)
        return;
    CIOChannelSetting& channel = *m_editChannel;
    const int code = ChosenCode(index);
    // An unchanged choice ends here before a confirmation is asked for, and a declined one leaves
    // the cell and the channel alone.
    if (AnalogChoiceChangesNothing(channel, code) || !ConfirmModeChange(channel, kIoTypeAO))
        return;
    SetEditedCellText(ChosenLabel(index));
    // Disabling clears only the enable flag. The range and the values stay in the channel, and
    // their cells keep their texts.
    if (code == kDisabledCode) {
        channel.Analog().enable = 0;
        return;
    }
    channel.SetAoRange(code);
    // Follows SetAoRange, so the cells show the values the channel holds under the new range.
    ShowValues(m_editRow, channel);
}

void CAOSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel)
        return;
    CIOChannelSetting& channel = *m_editChannel;
    IOAnalogSettings& analog = channel.Analog();
    const IOLimits& limits = LimitsOf(channel);
    // Converted ahead of the checks for every column, but used only after AcceptDouble has taken
    // the text. The unit column never uses it.
    const float value = static_cast<float>(DecimalTextValue(text));
    switch (m_editColumn) {
    case kSlopeColumn:
    case kOffsetColumn: {
        const IOLimit& limit = limits[m_editColumn == kSlopeColumn ? kLimitAOSlope : kLimitAOOffset];
        if (!AcceptDouble(text, limit.realMinimum, limit.realMaximum))
            return;
        SetEditedCellText(text);
        (m_editColumn == kSlopeColumn ? analog.slope : analog.offset) = value;
        double minimum = 0.0;
        double maximum = 0.0;
        // Asked for after the new slope or offset is stored, so that the range reflects it. The
        // old power-on and safe-mode values may lie outside the new range, so both go to its
        // minimum: with a scaled range of 4 to 20, both become 4. When the call reports no range,
        // the two values stay.
        if (channel.GetAoScaledRange(minimum, maximum) == 0) {
            analog.powerOnValue = static_cast<float>(minimum);
            analog.safeModeValue = static_cast<float>(minimum);
            List()->SetItemText(m_editRow, kPowerOnColumn, FloatText(analog.powerOnValue));
            List()->SetItemText(m_editRow, kSafeModeColumn, FloatText(analog.safeModeValue));
        }
        break;
    }
    case kUnitColumn:
        if (!AcceptLength(text, limits[kLimitAOUnitLength]))
            return;
        SetEditedCellText(text);
        analog.unitText = CIOChannelSetting::FitText(text);
        break;
    case kPowerOnColumn:
    case kSafeModeColumn: {
        // A range code without a row has no scaled range: the fixed slope bounds hold then.
        double minimum = limits[kLimitAOSlope].realMinimum;
        double maximum = limits[kLimitAOSlope].realMaximum;
        // Replaces the starting bounds when the channel has a scaled range, so the value is
        // checked in the same scaled units in which it is entered.
        channel.GetAoScaledRange(minimum, maximum);
        if (!AcceptDouble(text, minimum, maximum))
            return;
        // Reached only with a value inside the bounds; a refused text changes neither the cell nor
        // the channel.
        SetEditedCellText(text);
        (m_editColumn == kPowerOnColumn ? analog.powerOnValue : analog.safeModeValue) = value;
        break;
    }
    default:
        break;
    }
}

void CAOSettingPage::ApplyToAll()
{
    CopyToOtherRows([this](int source, int row) {
        // Starts at the mode column, so the slot, channel and name cells of the target row keep
        // their own texts. The settings behind the copied cells follow through CopySettings.
        for (int column = kModeColumn; column <= kSafeModeColumn; ++column)
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ChannelAt(row)->CopySettings(*ChannelAt(source));
    });
}
