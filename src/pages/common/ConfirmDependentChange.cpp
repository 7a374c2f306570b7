/*
 * Guards a change that would remove or reset dependent settings. The work is split into a check
 * pass that gathers lines for the conflict dialog and an apply pass that runs after the user
 * agrees, with the apply pass's lines going to the log. The channel type functions supply such
 * passes by asking the configuration itself and then the peer-to-peer properties of the group. The
 * functions that confirm return true when the caller may go on, and the apply pass has already run
 * by then if the check listed anything.
 */
#include "ConfirmDependentChange.h"

#include "PaneLogSink.h"
#include "ShellDialogs.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "StringTable.h"
#include "properties/DeviceConfigProperty.h"

namespace {

constexpr int kChannelModeCaptionId = 600;
constexpr int kChannelModeTitleId = 585;

} // namespace

bool ConfirmDependentChange(const DependencyPass& check, const DependencyPass& apply, const QString& caption,
                            const QString& title, ILogSink* log)
{
    QStringList lines;
    check(lines);
    if (lines.isEmpty())
        return true;
    // Returning here leaves the settings alone, because so far nothing but the check pass has run.
    if (!ShellDialogs().RunConflict(caption, title, lines))
        return false;
    // What the apply pass removed may differ from what the check foresaw; the log tells what was done.
    lines.clear();
    apply(lines);
    LogDependentLines(lines, log);
    return true;
}

bool ConfirmDependentChanges(const std::vector<DependentChange>& changes, ILogSink* log)
{
    // Asking and applying are separate loops on purpose: with three changes, a Cancel at the third
    // must not find the first two already applied.
    for (const DependentChange& change : changes) {
        QStringList lines;
        change.check(lines);
        if (!lines.isEmpty() && !ShellDialogs().RunConflict(change.caption, change.title, lines))
            return false;
    }
    // One list gathers the lines of all apply passes, so the log follows the order of the changes.
    QStringList lines;
    for (const DependentChange& change : changes)
        change.apply(lines);
    LogDependentLines(lines, log);
    return true;
}

void LogDependentLines(const QStringList& lines, ILogSink* log)
{
    CPaneLogSink pane;
    ILogSink& sink = log ? *log : pane;
    for (const QString& line : lines)
        sink.AddLog(line);
}

bool ConfirmChannelTypeChange(CDeviceConfig& config, int slotIndex, int channelIndex, int newType, ILogSink* log)
{
    const ConfigGuid guid = config.GetGUID();
    // Builds a pass for either mode, 1 to check and 0 to apply, so both walk the same settings.
    // The configuration is captured by reference, which holds because both passes run before this
    // function returns.
    auto pass = [&config, guid, slotIndex, channelIndex, newType](int checkOnly) {
        return [&config, guid, slotIndex, channelIndex, newType, checkOnly](QStringList& lines) {
            config.BroadcastChannelTypeChanged(checkOnly, slotIndex, channelIndex, newType, lines);
            NotifyGroupP2PChannelTypeChanged(checkOnly, guid, slotIndex, channelIndex, newType, lines);
        };
    };
    return ConfirmDependentChange(pass(1), pass(0), LoadStr(kChannelModeCaptionId), LoadStr(kChannelModeTitleId), log);
}

void NotifyGroupP2PChannelTypeChanged(int checkOnly, const ConfigGuid& guid, int slotIndex, int channelIndex,
                                      int newType, QStringList& lines)
{
    const CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    // A null group ends the loop at once. A configuration with a null slot 0 is skipped below.
    for (int i = 0; group && i < group->GetCount(); ++i) {
        const CDeviceConfigSlot* main = group->GetAt(i)->GetSlot(0);
        if (CDeviceConfigProperty* p2p = main ? main->GetPropertyByType(kPropP2P) : nullptr)
            p2p->OnChannelTypeChanged(checkOnly, &guid, slotIndex, channelIndex, newType, lines);
    }
}
