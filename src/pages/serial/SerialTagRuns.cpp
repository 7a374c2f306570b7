/*
 * Finds run boundaries from the IsHead flags and removes runs in a fixed order: what names the
 * entries goes first, references behind the run shift next, and the entries themselves are erased
 * last.
 */
#include "SerialTagRuns.h"

#include "DeviceConfig.h"
#include "properties/SerialPortSetting.h"

int SerialTagRunSpan(const CSerialTagList& tags, int start)
{
    if (!tags.GetAt(start))
        return 0;
    // The entry at start counts whatever its own flag, so for IsHead values 1, 0, 0, 1 start 0
    // gives 3 and start 1 gives 2.
    int end = start + 1;
    while (tags.GetAt(end) && tags.GetAt(end)->IsHead == 0)
        ++end;
    return end - start;
}

int SerialTagRunStart(const CSerialTagList& tags, int position)
{
    while (position > 0 && tags.GetAt(position) && tags.GetAt(position)->IsHead == 0)
        --position;
    return position;
}

void BroadcastSerialTagsRemoved(CDeviceConfig& config, int checkOnly, int port, int first, int count,
                                QStringList& lines)
{
    for (int index = first; index < first + count; ++index)
        config.BroadcastSerialTagRemoved(checkOnly, port, index, lines);
}

void RemoveSerialTagRun(CDeviceConfig& config, CSerialPortSetting& port, int start, QStringList& lines)
{
    CSerialTagList& tags = port.GetTagList();
    const int span = SerialTagRunSpan(tags, start);
    if (span == 0)
        return;
    // Both broadcasts use positions from before the erase. A run at 2 with span 3 removes
    // references to 2..4, then moves those from 5 on by -3.
    BroadcastSerialTagsRemoved(config, 0, port.GetPortIndex(), start, span, lines);
    config.BroadcastShiftSerialTags(port.GetPortIndex(), start + span, -span);
    tags.RemoveTagRun(tags.GetAt(start));
}

void RemoveAllSerialTags(CDeviceConfig& config, CSerialPortSetting& port, QStringList& lines)
{
    CSerialTagList& tags = port.GetTagList();
    while (tags.GetCount() > 0)
        RemoveSerialTagRun(config, port, SerialTagRunStart(tags, tags.GetCount() - 1), lines);
}
