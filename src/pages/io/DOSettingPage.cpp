/*
 * Edits the power-on state, power-on delay and safe-mode state of output channels. A Layout gives
 * the channel kind, the first settings column and the index of the delay limit, so the same
 * handlers can serve pages arranged differently. AddRow turns the values in channel.Output() into
 * cell texts, and the end handlers write a choice or an accepted delay back.
 */
#include "DOSettingPage.h"

#include "IOChannelLabels.h"
#include "InCellListCtrl.h"

#include "NumericText.h"
#include "StringTable.h"
#include "properties/IOChannelSetting.h"

#include <vector>

namespace {

constexpr int kNameColumn = 2;
constexpr int kOnId = 2050;
constexpr int kOffId = 2051;
constexpr int kThirdSafeModeId = 65117;
constexpr CodeLabel kStatusChoices[] = {{1, kOnId}, {0, kOffId}};
constexpr CodeLabel kSafeModeChoices[] = {{1, kOnId}, {0, kOffId}, {2, kThirdSafeModeId}};

QString StatusText(int status)
{
    return LoadStr(status ? kOnId : kOffId);
}

QString SafeModeText(int status)
{
    // Only 1 and 2 have labels of their own; 0 and any other stored number read as off.
    return LoadStr(status == 1 ? kOnId : status == 2 ? kThirdSafeModeId : kOffId);
}

} // namespace

// The first settings column is 3, one past kNameColumn, so this page shows the name.
CDOSettingPage::CDOSettingPage(QWidget* parent) : CDOSettingPage(Layout{kIoTypeDO, 3, kLimitDOPowerOnDelay}, parent) {}

CDOSettingPage::CDOSettingPage(const Layout& layout, QWidget* parent) : CIOBasePage(layout.kind, parent), m_layout(layout)
{
}

bool CDOSettingPage::BuildPage()
{
    std::vector<Column> columns = {{0, kSlotHeadingId, 150}, {1, kChannelHeadingId, 75}};
    if (m_layout.firstColumn > kNameColumn)
        columns.push_back({kNameColumn, 8012, 150});
    columns.push_back({StatusColumn(), 2048, 150});
    columns.push_back({DelayColumn(), 577, 150});
    columns.push_back({SafeModeColumn(), 2049, 150});
    InitColumns(columns);
    return true;
}

void CDOSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    const IOOutputSettings& output = channel.Output();
    List()->SetItemText(row, StatusColumn(), StatusText(output.powerOnStatus));
    List()->SetItemText(row, DelayColumn(), QString::number(output.powerOnDelay));
    List()->SetItemText(row, SafeModeColumn(), SafeModeText(output.safeModeStatus));
    // Must be the same test as in BuildPage, or the name would be written where no name column was
    // set up.
    if (m_layout.firstColumn > kNameColumn) {
        SetReadOnlyCell(row, kNameColumn);
        List()->SetItemText(row, kNameColumn, channel.GetAlias());
    }
}

bool CDOSettingPage::IsHotCell(int, int column) const
{
    return column == StatusColumn() || column == SafeModeColumn();
}

void CDOSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    // Any nonzero status shows as on, so a stored 5 is mapped to 1 to match an entry of the list.
    if (column == StatusColumn())
        BeginChoiceList(row, column, channel, ChoicesOf(kStatusChoices), channel->Output().powerOnStatus ? 1 : 0);
    else if (column == SafeModeColumn())
        BeginChoiceList(row, column, channel, ChoicesOf(kSafeModeChoices), channel->Output().safeModeStatus);
    else if (column == DelayColumn())
        BeginCellEdit(row, column, channel);
}

void CDOSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel || m_editColumn != DelayColumn())
        return;
    // The layout names which limit bounds the delay. A refused text returns before cell and
    // setting change.
    const IOLimit& limit = LimitsOf(*m_editChannel)[m_layout.delayLimit];
    if (!AcceptUInt(text, UnsignedMinimum(limit), UnsignedMaximum(limit)))
        return;
    SetEditedCellText(text);
    m_editChannel->Output().powerOnDelay = LeadingInt(text);
}

void CDOSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel)
        return;
    // The chosen code is stored as it is; an edit in another column returns before the cell is
    // rewritten.
    if (m_editColumn == StatusColumn())
        m_editChannel->Output().powerOnStatus = ChosenCode(index);
    else if (m_editColumn == SafeModeColumn())
        m_editChannel->Output().safeModeStatus = ChosenCode(index);
    else
        return;
    SetEditedCellText(ChosenLabel(index));
}

void CDOSettingPage::ApplyToAll()
{
    // Cell texts and settings are copied separately, since neither updates the other. The delay is
    // copied without conversion, as no time base is involved.
    CopyToOtherRows([this](int source, int row) {
        for (int column : {StatusColumn(), SafeModeColumn(), DelayColumn()})
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ChannelAt(row)->CopySettings(*ChannelAt(source));
    });
}
