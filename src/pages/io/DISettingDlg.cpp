/*
 * Edits the DI filter as a count of base units, while the channel stores it as a time. AddRow
 * turns the time into a count, and OnCellEditEnded turns a checked count back into a time.
 * ApplyToAll spreads one count over the rows and works out the time for the base of each.
 */
#include "DISettingDlg.h"

#include "IOTimeBase.h"
#include "InCellListCtrl.h"

#include "Prompter.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <array>

namespace {

const std::array<CIOBasePage::Column, 5> kColumns = {{
    {0, CIOBasePage::kSlotHeadingId, 150},
    {1, CIOBasePage::kChannelHeadingId, 75},
    {CDISettingDlg::kNameColumn, 8012, 150},
    {CDISettingDlg::kFilterColumn, 2039, 150},
    {CDISettingDlg::kBaseColumn, 65056, 150},
}};

} // namespace

CDISettingDlg::CDISettingDlg(QWidget* parent) : CIOBasePage(kIoTypeDI, parent) {}

bool CDISettingDlg::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

void CDISettingDlg::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const int base = DIFilterBase(channel);
    List()->SetItemText(row, kFilterColumn, QString::number(TimeToCount(channel.Input().filter, base)));
    List()->SetItemText(row, kBaseColumn, TimeBaseText(base));
    SetReadOnlyCell(row, kNameColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

bool CDISettingDlg::IsHotCell(int, int column) const
{
    return column == kFilterColumn;
}

void CDISettingDlg::OnCellClicked(int row, int column)
{
    if (column == kFilterColumn && ChannelAt(row))
        BeginCellEdit(row, column, ChannelAt(row));
}

void CDISettingDlg::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel || m_editColumn != kFilterColumn)
        return;
    bool number = false;
    const int value = text.toInt(&number);
    // Writing the number back must give the same text, so 007 and +5 are refused although toInt
    // reads them. A plain -3 passes and is left to the bounds check below.
    if (!number || QString::number(value) != text) {
        Prompt(0, kNotPlainNumberText);
        return;
    }
    const int base = DIFilterBase(*m_editChannel);
    const IOLimit& limit = LimitsOf(*m_editChannel)[kLimitDIFilter];
    if (!AcceptUInt(text, UnsignedMinimum(limit), HighestStorableCount(UnsignedMaximum(limit), base)))
        return;
    const std::optional<int32_t> time = CountToTime(static_cast<uint32_t>(value), base);
    // Without a time the edit ends before cell or channel is written, so the two stay in step.
    if (!time)
        return;
    SetEditedCellText(text);
    m_editChannel->Input().filter = *time;
}

void CDISettingDlg::ApplyToAll()
{
    const CIOChannelSetting* source = ChannelAt(SourceRow());
    if (!source)
        return;
    // Read before the loop, which also rewrites the source row's own filter.
    const int32_t sourceTime = source->Input().filter;
    const int sourceBase = DIFilterBase(*source);
    const QString count = QString::number(TimeToCount(sourceTime, sourceBase));
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        CIOChannelSetting* channel = ChannelAt(row);
        const std::optional<int32_t> time = ConvertTimeBase(sourceTime, sourceBase, DIFilterBase(*channel));
        // A row whose base cannot take the count keeps its old cell and filter, and the loop goes
        // on with the others.
        if (!time)
            continue;
        List()->SetItemText(row, kFilterColumn, count);
        channel->Input().filter = *time;
    }
}
