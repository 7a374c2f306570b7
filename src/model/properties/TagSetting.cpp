/*
 * Presets, copies and resets the sending rule of a tag. The copies are layered: CopyFrom adds the
 * description to CopyCriterion, and both resets go through CopyFrom with a newly made tag as the
 * source. None of them changes ChannelOrPort or TypeOrIndex.
 */
#include "TagSetting.h"

#include "IOChannelSetting.h"

void CTagSetting::ApplyTypeDefaults(int channelType)
{
    switch (channelType) {
    case kIoTypeDI:
    case kIoTypeDO:
    case kIoTypePulse:
    case kIoTypeRelay:
    case kIoTypeRelayPulse:
        // These types start by sending on change; the 5-second interval is set but switched off.
        EnableOnChange = 1;
        Percentage = 0;
        EnableInterval = 0;
        Interval = 5;
        break;
    case kIoTypeCounter:
    case kIoTypeRTD:
    case kIoTypeTC:
    case kIoTypeVC:
    case kIoTypeIR:
    case kIoTypeFIR:
    case kIoTypeBIR:
    case kIoTypeDWIR:
        EnableOnChange = 0;
        Percentage = 0;
        EnableInterval = 1;
        Interval = 5;
        break;
    case kIoTypeAI:
    case kIoTypeAO:
        EnableOnChange = 0;
        // Interval sending as in the group above, but with a 50 percent threshold stored while
        // sending on change is off.
        Percentage = 50;
        EnableInterval = 1;
        Interval = 5;
        break;
    case kIoTypeSystem:
        EnableOnChange = 1;
        Percentage = 0;
        EnableInterval = 0;
        Interval = 0;
        break;
    default:
        break;
    }
}

void CTagSetting::CopyFrom(const CTagSetting& source)
{
    Desc = source.Desc;
    CopyCriterion(source);
}

void CTagSetting::CopyCriterion(const CTagSetting& source)
{
    selected = source.selected;
    EnableOnChange = source.EnableOnChange;
    Percentage = source.Percentage;
    EnableInterval = source.EnableInterval;
    Interval = source.Interval;
}

void CTagSetting::Reset()
{
    // ResetValues puts the text "Desc" back, so the description has to be cleared after it.
    ResetValues();
    Desc.clear();
    IsSerial = 0;
}

void CTagSetting::ResetValues()
{
    // Taking the values from a new object keeps the reset in step with the initializers in the
    // class, such as Percentage 50 and Interval 5.
    const CTagSetting fresh;
    CopyFrom(fresh);
}

void CTagSetting::SetDesc(const QString& text)
{
    Desc = text.left(kDescMax);
}
