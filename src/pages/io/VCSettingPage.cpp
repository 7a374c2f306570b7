/*
 * Edits virtual channels, each of which takes its value from a channel of some slot through a
 * function and a time interval. Clicks build the choice lists from the current configuration, and
 * the end handlers store the pick in the channel's virtual settings. The settings depend on each
 * other: a new slot resets the source, and a new source resets enable, interval and function. For
 * that reason ShowSettings redraws the whole row after a pick. The single stored interval appears
 * in one of two columns, chosen by the function, and only that one can be edited.
 */
#include "VCSettingPage.h"

#include "DeviceForm.h"
#include "IOChannelLabels.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "NumericText.h"
#include "StringTable.h"
#include "properties/ChannelModeLabel.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <array>

namespace {

const std::array<CIOBasePage::Column, 9> kColumns = {{
    {0, CIOBasePage::kSlotHeadingId, 150},
    {1, CIOBasePage::kChannelHeadingId, 75},
    {CVCSettingPage::kNameColumn, 8012, 150},
    {CVCSettingPage::kStatusColumn, 2117, 75},
    {CVCSettingPage::kSourceSlotColumn, 2116, 100},
    {CVCSettingPage::kSourceChannelColumn, 2111, 150},
    {CVCSettingPage::kFunctionColumn, 2112, 80},
    {CVCSettingPage::kIntervalColumn, 2113, 100},
    {CVCSettingPage::kSamplingColumn, 2140, 150},
}};

constexpr CodeLabel kStatusChoices[] = {{1, kEnabledLabelId}, {0, kDisabledLabelId}};
constexpr int kNoneId = 2128;
// Stored as the source channel when none is picked; the code below treats any negative number as
// no source.
constexpr int kNoSource = -1;
// These two are stored in and compared with the operation field, so they have to agree with the
// codes of VcFunctionLabels.
constexpr int kInstantaneous = 4;
constexpr int kIncremental = 5;

QString LabelText(int id)
{
    return id < 0 ? QString() : LoadStr(id);
}

} // namespace

CVCSettingPage::CVCSettingPage(QWidget* parent) : CIOBasePage(kIoTypeVC, parent) {}

bool CVCSettingPage::BuildPage()
{
    InitColumns(kColumns);
    return true;
}

int CVCSettingPage::IntervalColumnOf(const CIOChannelSetting& channel)
{
    // Display, hot cells and editing all ask this method, which keeps them agreed on the column
    // that holds the interval.
    return VcFunctionUsesInterval(channel.Virtual().operation) ? kIntervalColumn : kSamplingColumn;
}

CDeviceIOProperty* CVCSettingPage::SourceIO(int slotIndex) const
{
    CDeviceConfigSlot* slot = DeviceConfig() ? DeviceConfig()->GetSlot(slotIndex) : nullptr;
    // The result is null when there is no configuration, no such slot or no I/O property of this
    // type, so callers have to test it.
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

const CIOChannelSetting* CVCSettingPage::SourceOf(const CIOChannelSetting& channel) const
{
    const IOVirtualSettings& settings = channel.Virtual();
    // The sign is tested before the cast to unsigned below, where -1 would turn into channel
    // 4294967295.
    const CDeviceIOProperty* io = settings.sourceChannel < 0 ? nullptr : SourceIO(settings.sourceSlot);
    return io ? io->GetChannel(static_cast<uint32_t>(settings.sourceChannel)) : nullptr;
}

bool CVCSettingPage::IsUnscaledCounter(const CIOChannelSetting* source)
{
    // A missing source counts as not being an unscaled counter, so it does not restrict the
    // functions.
    return source && source->GetType() == kIoTypeCounter && source->Input().scalingEnable == 0;
}

QString CVCSettingPage::SourceSlotText(int slotIndex) const
{
    const CDeviceConfigSlot* slot = DeviceConfig() ? DeviceConfig()->GetSlot(slotIndex) : nullptr;
    if (!slot)
        return {};
    return slotIndex == 0 ? slot->GetModelName() : CDeviceForm::SlotLabel(*slot);
}

QString CVCSettingPage::SourceChannelText(const CIOChannelSetting* source, int number)
{
    if (number < 0)
        return LoadStr(kNoneId);
    const QString kind = source ? LabelText(IoTypeLabelId(source->GetKind())) : QString();
    const QString type = source ? LabelText(ChannelModeLabelId(source->GetType())) : QString();
    // A number whose channel cannot be found still shows, with kind and type left empty. Both
    // texts go in with one call, so a percent marker inside the first is not replaced by the
    // second.
    return QStringLiteral("CH %1 - %2 (%3)").arg(number).arg(kind, type);
}

void CVCSettingPage::AddRow(CIOChannelSetting& channel, const QString& slotText, const QString& channelNumber)
{
    const int row = BeginRow(channel, slotText, channelNumber);
    ShowSettings(row, channel);
    SetReadOnlyCell(row, kNameColumn);
    List()->SetItemText(row, kNameColumn, channel.GetAlias());
}

void CVCSettingPage::ShowSettings(int row, const CIOChannelSetting& channel)
{
    const IOVirtualSettings& settings = channel.Virtual();
    List()->SetItemText(row, kStatusColumn, LoadStr(settings.enable ? kEnabledLabelId : kDisabledLabelId));
    List()->SetItemText(row, kSourceSlotColumn, SourceSlotText(settings.sourceSlot));
    List()->SetItemText(row, kSourceChannelColumn, SourceChannelText(SourceOf(channel), settings.sourceChannel));
    List()->SetItemText(row, kFunctionColumn, LabelOf(VcFunctionLabels(), settings.operation));
    const int intervalColumn = IntervalColumnOf(channel);
    List()->SetItemText(row, intervalColumn, QString::number(settings.timeInterval));
    // The other column is blanked because a new function can move the interval from one column to
    // the other.
    List()->SetItemText(row, intervalColumn == kIntervalColumn ? kSamplingColumn : kIntervalColumn, QString());
}

bool CVCSettingPage::IsHotCell(int row, int column) const
{
    if (column == kIntervalColumn || column == kSamplingColumn) {
        const CIOChannelSetting* channel = ChannelAt(row);
        return channel && IntervalColumnOf(*channel) == column;
    }
    return column >= kStatusColumn && column <= kFunctionColumn;
}

void CVCSettingPage::OnCellClicked(int row, int column)
{
    CIOChannelSetting* channel = ChannelAt(row);
    if (!channel)
        return;
    const IOVirtualSettings& settings = channel->Virtual();
    switch (column) {
    case kStatusColumn:
        BeginChoiceList(row, column, channel, ChoicesOf(kStatusChoices), settings.enable ? 1 : 0);
        break;
    case kSourceSlotColumn: {
        std::vector<Choice> modules;
        for (int position = 0; DeviceConfig() && position < DeviceConfig()->GetSlotCount(); ++position) {
            // The code of an entry is the slot's own index, not its position in the list, since
            // the two can differ when positions are skipped.
            if (const CDeviceConfigSlot* slot = DeviceConfig()->GetSlotAt(position))
                modules.push_back({SourceSlotText(slot->GetSlotIndex()), slot->GetSlotIndex()});
        }
        BeginChoiceList(row, column, channel, modules, settings.sourceSlot);
        break;
    }
    case kSourceChannelColumn: {
        std::vector<Choice> sources = {{LoadStr(kNoneId), kNoSource}};
        const CDeviceIOProperty* io = SourceIO(settings.sourceSlot);
        for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i) {
            const CIOChannelSetting* source = io->GetChannel(i);
            // Only counter and AI channels qualify as sources. The code is the channel's index, so
            // the numbers stay right although other channels are left out.
            if (source && (source->GetType() == kIoTypeCounter || source->GetType() == kIoTypeAI))
                sources.push_back({SourceChannelText(source, static_cast<int>(i)), static_cast<int>(i)});
        }
        // A disabled channel preselects the none entry, even if a source number is still stored.
        BeginChoiceList(row, column, channel, sources, settings.enable ? settings.sourceChannel : kNoSource);
        break;
    }
    case kFunctionColumn: {
        std::vector<Choice> functions = ChoicesOf(VcFunctionLabels());
        // An unscaled counter as source leaves only functions 4 and 5 in the list; for other
        // sources all of them stay.
        if (IsUnscaledCounter(SourceOf(*channel)))
            std::erase_if(functions, [](const Choice& f) { return f.code != kInstantaneous && f.code != kIncremental; });
        BeginChoiceList(row, column, channel, functions, settings.operation);
        break;
    }
    case kIntervalColumn:
    case kSamplingColumn:
        if (IntervalColumnOf(*channel) == column)
            BeginCellEdit(row, column, channel);
        break;
    default:
        break;
    }
}

void CVCSettingPage::OnCellComboEnded(int index)
{
    if (index < 0 || !m_editChannel)
        return;
    CIOChannelSetting& channel = *m_editChannel;
    IOVirtualSettings& settings = channel.Virtual();
    const int code = ChosenCode(index);
    switch (m_editColumn) {
    case kStatusColumn:
        settings.enable = code;
        break;
    case kSourceSlotColumn:
        // The list closes up with its entry also when nothing was picked: the same slot keeps
        // the source the engineer set.
        if (code == settings.sourceSlot)
            return;
        // The reset has to come before the new slot is stored, so that it cannot undo the choice.
        channel.ResetVirtualChannelSource();
        settings.sourceSlot = code;
        break;
    case kSourceChannelColumn:
        if (code == settings.sourceChannel)
            return;
        ChangeSource(channel, code);
        break;
    case kFunctionColumn:
        settings.operation = code;
        break;
    default:
        return;
    }
    // The whole row is redrawn because one pick may change several cells: a new source also alters
    // status, function and interval.
    ShowSettings(m_editRow, channel);
}

void CVCSettingPage::ChangeSource(CIOChannelSetting& channel, int number)
{
    IOVirtualSettings& settings = channel.Virtual();
    settings.enable = number == kNoSource ? 0 : 1;
    settings.sourceChannel = number;
    settings.timeInterval = 1;
    // SourceOf reads the source channel, so the number must already be stored above. Picking an
    // unscaled counter gives function 4, anything else, including none, gives 0.
    settings.operation = IsUnscaledCounter(SourceOf(channel)) ? kInstantaneous : 0;
}

void CVCSettingPage::OnCellEditEnded(const QString& text)
{
    if (!m_editChannel || (m_editColumn != kIntervalColumn && m_editColumn != kSamplingColumn))
        return;
    const IOLimit& limit = LimitsOf(*m_editChannel)[kLimitVCInterval];
    // Both interval columns share this limit and the same stored field, so it does not matter here
    // which one was edited.
    if (!AcceptUInt(text, UnsignedMinimum(limit), UnsignedMaximum(limit)))
        return;
    SetEditedCellText(text);
    m_editChannel->Virtual().timeInterval = LeadingInt(text);
}

void CVCSettingPage::ApplyToAll()
{
    CopyToOtherRows([this](int source, int row) {
        // Interval and sampling are both copied, the blank one included, so the target rows show
        // the value in the same column as the source row.
        for (int column = kStatusColumn; column <= kSamplingColumn; ++column)
            List()->SetItemText(row, column, List()->GetItemText(source, column));
        ChannelAt(row)->CopySettings(*ChannelAt(source));
    });
}
