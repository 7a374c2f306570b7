/*
 * Fills a five-column grid with channels and writes changes of mode and name straight into the
 * CIOChannelSetting behind the row. A click opens a choice list or a text edit, and the two end
 * handlers go by m_editChannel and m_editColumn before they pass the new value to ChangeMode or
 * ChangeName. What a mode code means depends on the terminal kind: a channel type for the digital
 * kinds, a range, sensor or disabled code for the analog ones, and an enable flag for kIoKindVC.
 */
#include "ChannelSettingDlg.h"

#include "IOChannelLabels.h"
#include "InCellListCtrl.h"

#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "properties/IOChannelSetting.h"

#include <array>

namespace {

const std::array<CIOBasePage::Column, 5> kColumns = {{
    {CChannelSettingDlg::kSlotColumn, CIOBasePage::kSlotHeadingId, 150},
    {CChannelSettingDlg::kChannelColumn, CIOBasePage::kChannelHeadingId, 75},
    {CChannelSettingDlg::kTypeColumn, 2019, 150},
    {CChannelSettingDlg::kModeColumn, 2020, 150},
    {CChannelSettingDlg::kNameColumn, 8012, 150},
}};

// The digital kinds' choices, {label, channel type}.
constexpr CodeLabel kDIChoices[] = {{kIoTypeDI, 2022}, {kIoTypeCounter, 2023}};
constexpr CodeLabel kDOChoices[] = {{kIoTypeDO, 2024}, {kIoTypePulse, 2025}};
constexpr CodeLabel kRelayChoices[] = {{kIoTypeRelay, 2059}, {kIoTypeRelayPulse, 2060}};
constexpr CodeLabel kDIOChoices[] = {{kIoTypeDI, 2022}, {kIoTypeCounter, 2023}, {kIoTypeDO, 2024}, {kIoTypePulse, 2025}};
// These codes go into Virtual().enable as they are, so they must stay 1 and 0.
constexpr CodeLabel kVCChoices[] = {{1, kEnabledLabelId}, {0, kDisabledLabelId}};

constexpr int kNameInUseId = 60076;
constexpr int kFullStopId = 1991;
// One to 30 characters, none of them a full stop: names travel in dotted tag paths.
constexpr ConstPattern kNamePattern = "^([^.]){1,30}$";

} // namespace

CChannelSettingDlg::CChannelSettingDlg(QWidget* parent) : CIOBasePage(kChannelModeKind, parent) {}

bool CChannelSettingDlg::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

void CChannelSettingDlg::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    // A kind without a label gives a negative id, which must not reach LoadStr; the type cell is
    // then left empty.
    const int kindLabel = IoTypeLabelId(channel.GetKind());
    List()->SetItemText(row, kTypeColumn, kindLabel < 0 ? QString() : LoadStr(kindLabel));
    List()->SetItemText(row, kModeColumn, ModeLabel(channel));
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
    SetReadOnlyCell(row, kTypeColumn);
}

bool CChannelSettingDlg::IsHotCell(int, int column) const
{
    return column == kModeColumn || column == kNameColumn;
}

std::vector<CIOBasePage::Choice> CChannelSettingDlg::ModeChoices(const CIOChannelSetting& channel, int& current)
{
    // Holds for the digital kinds, whose codes are channel types; the analog and kIoKindVC cases
    // overwrite it.
    current = channel.GetType();
    switch (channel.GetKind()) {
    case kIoKindDI:
        return ChoicesOf(kDIChoices);
    case kIoKindDO:
        return ChoicesOf(kDOChoices);
    case kIoKindRelay:
        return ChoicesOf(kRelayChoices);
    case kIoKindDIO:
        return ChoicesOf(kDIOChoices);
    case kIoKindAI:
        // A disabled AI shows "Disabled"; a disabled AO, RTD or TC its stored code.
        current = IsAnalogEnabled(channel) ? StoredModeCode(channel) : kDisabledCode;
        return AnalogModeChoices(channel);
    case kIoKindAO:
    case kIoKindRTD:
    case kIoKindTC:
        current = StoredModeCode(channel);
        return AnalogModeChoices(channel);
    case kIoKindVC:
        current = channel.Virtual().enable;
        return ChoicesOf(kVCChoices);
    default:
        return {};
    }
}

void CChannelSettingDlg::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    if (column == kModeColumn) {
        int current = 0;
        const std::vector<Choice> choices = ModeChoices(*channel, current);
        // A kind that ModeChoices does not handle gives an empty list, and the click then opens
        // nothing.
        if (!choices.empty())
            BeginChoiceList(row, column, channel, choices, current);
    } else if (column == kNameColumn) {
        BeginCellEdit(row, column, channel);
    }
}

void CChannelSettingDlg::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel || m_editColumn != kModeColumn)
        return;
    ChangeMode(*m_editChannel, ChosenCode(index), ChosenLabel(index));
}

// Picking the current mode again returns silently; otherwise ConfirmModeChange must agree before
// the cell and the channel are changed together. Only the digital kinds get a newType that differs
// from the current type, so an analog or kIoKindVC change is confirmed with the type the channel
// already has.
void CChannelSettingDlg::ChangeMode(CIOChannelSetting& channel, int code, const QString& label)
{
    const int kind = channel.GetKind();
    int newType = channel.GetType();
    switch (kind) {
    case kIoKindDI:
    case kIoKindDO:
    case kIoKindRelay:
    case kIoKindDIO:
        if (code == channel.GetType())
            return;
        newType = code;
        break;
    case kIoKindAI:
    case kIoKindAO:
    case kIoKindRTD:
    case kIoKindTC:
        if (AnalogChoiceChangesNothing(channel, code))
            return;
        break;
    case kIoKindVC:
        if (code == channel.Virtual().enable)
            return;
        break;
    default:
        return;
    }
    if (!ConfirmModeChange(channel, newType))
        return;
    SetEditedCellText(label);
    switch (kind) {
    case kIoKindAI:
    case kIoKindAO:
        // Disabling only clears the flag: kDisabledCode is not a range and must not reach the
        // range setters.
        if (code == kDisabledCode) {
            channel.Analog().enable = 0;
        } else if (kind == kIoKindAI) {
            channel.SetAiRange(code);
        } else {
            channel.SetAoRange(code);
        }
        break;
    case kIoKindRTD:
    case kIoKindTC:
        if (code == kDisabledCode) {
            channel.Sensor().enable = 0;
        } else if (kind == kIoKindRTD) {
            channel.SetRtdSensor(code);
        } else {
            channel.SetTcSensor(code);
        }
        break;
    case kIoKindVC:
        channel.Virtual().enable = code;
        break;
    // Only the digital kinds get here, since kinds without modes have already returned in the
    // first switch.
    default:
        channel.SetType(newType);
        break;
    }
}

void CChannelSettingDlg::OnCellEditEnded(const QString& text)
{
    if (m_editChannel && m_editColumn == kNameColumn)
        ChangeName(*m_editChannel, text);
}

void CChannelSettingDlg::ChangeName(CIOChannelSetting& channel, const QString& text)
{
    // A refused length or a name in use returns with cell and alias as they were, whereas a
    // pattern failure goes on and writes the old alias back to both. Typing Tank.1 over Pump thus
    // shows the error, and the cell and the channel end up with Pump.
    if (!AcceptLength(text, LimitsOf(channel)[kLimitAliasLength]))
        return;
    if (IsNameInUse(channel.GetSlotIndex(), text, channel.GetFlatIndex())) {
        PromptId(kNameInUseId);
        return;
    }
    QString name = text;
    if (!RegexMatch(text, kNamePattern)) {
        Prompt(kFullStopId, LoadStr(kFullStopId) + QStringLiteral("\r\n"), PromptKind::Error);
        name = channel.GetAlias();
    }
    SetEditedCellText(name);
    channel.SetAlias(name);
}
