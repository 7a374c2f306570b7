/*
 * Shows one row per analog input and writes edits straight into the channel's settings. A click
 * opens a choice list for the mode or a text edit for the other editable cells, and the matching
 * end handler checks the result before it changes the cell and the channel. Both handlers work on
 * the channel, row and column remembered for the open edit. The scaled burn-out value is derived,
 * so it is written again whenever its inputs change.
 */
#include "AISettingPage.h"

#include "IOChannelLabels.h"
#include "InCellListCtrl.h"

#include "NumericText.h"
#include "Prompter.h"
#include "properties/IOChannelSetting.h"

#include <QApplication>
#include <QPalette>

#include <array>

namespace {

const std::array<CIOBasePage::Column, 9> kColumns = {{
    {0, CIOBasePage::kSlotHeadingId, 150},
    {1, CIOBasePage::kChannelHeadingId, 75},
    {CAISettingPage::kNameColumn, 8012, 150},
    {CAISettingPage::kModeColumn, 2064, 100},
    {CAISettingPage::kBurnoutColumn, 8004, 80},
    {CAISettingPage::kSlopeColumn, 2065, 80},
    {CAISettingPage::kOffsetColumn, 2066, 80},
    {CAISettingPage::kScaledBurnoutColumn, 3180, 120},
    {CAISettingPage::kUnitColumn, 2139, 80},
}};

// Looks at the range code alone. A disabled channel keeps its range code and can still count here,
// so code that needs an active channel tests enable as well.
bool HasBurnout(const CIOChannelSetting& channel)
{
    return channel.Analog().rangeCode == kAiRangeBurnout;
}

} // namespace

CAISettingPage::CAISettingPage(QWidget* parent) : CIOBasePage(kIoTypeAI, parent) {}

bool CAISettingPage::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

void CAISettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const IOAnalogSettings& analog = channel.Analog();
    List()->SetItemText(row, kModeColumn, ModeLabel(channel));
    List()->SetItemText(row, kSlopeColumn, FloatText(analog.slope));
    List()->SetItemText(row, kOffsetColumn, FloatText(analog.offset));
    List()->SetItemText(row, kUnitColumn, analog.unitText);
    SetReadOnlyCell(row, kNameColumn);
    SetReadOnlyCell(row, kScaledBurnoutColumn);
    ShowBurnout(row, channel);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

void CAISettingPage::ShowBurnout(int row, const CIOChannelSetting& channel)
{
    if (HasBurnout(channel)) {
        List()->SetItemText(row, kBurnoutColumn, FloatText(channel.Analog().burnoutValue));
        // Puts the normal colours back, since an earlier range may have left this cell read-only.
        List()->SetCellColors(row, kBurnoutColumn, Qt::white, QApplication::palette().color(QPalette::WindowText));
        List()->SetItemText(row, kScaledBurnoutColumn, FloatText(channel.ScaleValue(channel.Analog().burnoutValue)));
    } else {
        List()->SetItemText(row, kBurnoutColumn, QString());
        SetReadOnlyCell(row, kBurnoutColumn);
        List()->SetItemText(row, kScaledBurnoutColumn, QString());
    }
}

// The burn-out cell is hot only while its channel has the burn-out range; a row without a channel
// is not.
bool CAISettingPage::IsHotCell(int row, int column) const
{
    if (column == kBurnoutColumn) {
        const CIOChannelSetting* channel = ChannelAt(row);
        return channel && HasBurnout(*channel);
    }
    return column == kModeColumn || column == kSlopeColumn || column == kOffsetColumn;
}

void CAISettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    if (column == kModeColumn) {
        // Disabling leaves rangeCode as it was, so a disabled channel must pass kDisabledCode as
        // its current choice instead of its old range.
        BeginChoiceList(row, column, channel, AnalogModeChoices(*channel),
                        IsAnalogEnabled(*channel) ? channel->Analog().rangeCode : kDisabledCode);
    } else if ((column == kBurnoutColumn && HasBurnout(*channel)) || column == kSlopeColumn || column == kOffsetColumn
               || column == kUnitColumn) {
        BeginCellEdit(row, column, channel);
    }
}

void CAISettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel || m_editColumn != kModeColumn)
        return;
    CIOChannelSetting& channel = *m_editChannel;
    const int code = ChosenCode(index);
    // The test for an unchanged choice comes first, so choosing the current mode again asks for no
    // confirmation. Until the change is confirmed, neither the cell nor the channel is touched.
    if (AnalogChoiceChangesNothing(channel, code) || !ConfirmModeChange(channel, kIoTypeAI))
        return;
    SetEditedCellText(ChosenLabel(index));
    if (code == kDisabledCode) {
        channel.Analog().enable = 0;
    } else {
        // Slope, offset and unit are read back after the range is set, so the cells show what the
        // channel now holds and not the values of the old range.
        channel.SetAiRange(code);
        List()->SetItemText(m_editRow, kSlopeColumn, FloatText(channel.Analog().slope));
        List()->SetItemText(m_editRow, kOffsetColumn, FloatText(channel.Analog().offset));
        List()->SetItemText(m_editRow, kUnitColumn, channel.Analog().unitText);
    }
    // Enable is tested too, because a channel just disabled from the burn-out range still has that
    // range code. Its burn-out cells are emptied here.
    if (channel.Analog().enable && HasBurnout(channel)) {
        ShowBurnout(m_editRow, channel);
    } else {
        List()->SetItemText(m_editRow, kBurnoutColumn, QString());
        List()->SetItemText(m_editRow, kScaledBurnoutColumn, QString());
    }
}

void CAISettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel)
        return;
    CIOChannelSetting& channel = *m_editChannel;
    IOAnalogSettings& analog = channel.Analog();
    const IOLimits& limits = LimitsOf(channel);
    switch (m_editColumn) {
    case kBurnoutColumn:
    case kSlopeColumn:
    case kOffsetColumn: {
        // The bounds come from the channel's own limits, one entry for each of the three numeric
        // columns.
        const IOLimit& limit = limits[m_editColumn == kBurnoutColumn ? kLimitAIBurnout
                                      : m_editColumn == kSlopeColumn ? kLimitAISlope
                                                                     : kLimitAIOffset];
        // A refused text leaves both the cell and the stored value as they were.
        if (!AcceptDouble(text, limit.realMinimum, limit.realMaximum))
            return;
        SetEditedCellText(text);
        const float value = static_cast<float>(DecimalTextValue(text));
        if (m_editColumn == kBurnoutColumn) {
            analog.burnoutValue = value;
        } else {
            float& field = m_editColumn == kSlopeColumn ? analog.slope : analog.offset;
            // The same value again changes nothing beyond the cell's text.
            if (value == field)
                return;
            field = value;
        }
        // The scaled value depends on slope and offset as well as on the burn-out value, so an
        // edit of one of the three refreshes it. With another range or a disabled channel the cell
        // is left alone.
        if (analog.enable && HasBurnout(channel))
            List()->SetItemText(m_editRow, kScaledBurnoutColumn, FloatText(channel.ScaleValue(analog.burnoutValue)));
        break;
    }
    case kUnitColumn:
        if (!AcceptLength(text, limits[kLimitAIUnitLength]))
            return;
        SetEditedCellText(text);
        // The cell shows the text as typed, while the channel stores what FitText returns for it.
        analog.unitText = CIOChannelSetting::FitText(text);
        break;
    default:
        break;
    }
}

void CAISettingPage::ApplyToAll()
{
    bool refused = false;
    CopyToOtherRows([this, &refused](int source, int row) {
        CIOChannelSetting& channel = *ChannelAt(row);
        // A negative result means the range was refused for this row. The row's cells are skipped
        // and the copy goes on with the next one; the flag collects the refusals for a single
        // message.
        if (channel.CopySettings(*ChannelAt(source)) < 0) {
            refused = true;
            return;
        }
        // The name and the scaled burn-out value are not copied as text. ShowBurnout then rewrites
        // both burn-out cells from the row's own channel and sets the colours to match.
        for (int column : {kModeColumn, kBurnoutColumn, kSlopeColumn, kOffsetColumn, kUnitColumn})
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ShowBurnout(row, channel);
    });
    if (refused)
        PromptId(kRangeNotSupportedId);
}
