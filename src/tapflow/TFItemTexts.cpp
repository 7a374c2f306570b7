/*
 * Builds the short texts of rule items from slot settings and stored codes. A missing slot, entry
 * or code gives an empty string instead of an error, so callers can join the results directly.
 */
#include "TFItemTexts.h"

#include "DeviceConfigSlot.h"
#include "MessageText.h"
#include "TFSlotLookups.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

namespace {

constexpr int kSlotCaptionId = 2109;
constexpr char kSlotCaption[] = "[Slot %02d Model: %s]";

} // namespace

QString TFSlotCaption(const CDeviceConfigSlot* slot)
{
    if (!slot)
        return {};
    return FormatStringId(kSlotCaptionId, kSlotCaption, slot->GetSlotIndex(), qUtf8Printable(slot->GetModelName()));
}

QString TFChannelName(const CDeviceConfigSlot* slot, int channel)
{
    const CIOChannelSetting* setting = TFChannelOf(slot, channel);
    return setting ? setting->GetAlias() : QString();
}

// Each step tests the result of the one before, so a missing serial property, port or tag ends in
// an empty name and not in a null access.
QString TFSerialTagName(const CDeviceConfigSlot* slot, int port, int tag)
{
    CDeviceSerialSettingProperty* serial = TFSerialOf(slot);
    const CSerialPortSetting* portSetting = serial ? serial->GetPort(port) : nullptr;
    const CSerialTagSetting* entry = portSetting ? portSetting->GetTagList().GetAt(tag) : nullptr;
    return entry ? entry->TagName : QString();
}

// Dropping 1 from "Temp1" leaves "Temp"; dropping 5 from it leaves nothing.
QString TFDropLast(const QString& text, int count)
{
    return text.size() > count ? text.left(text.size() - count) : QString();
}

QString TFCodeText(const char* const* texts, int count, int code)
{
    return code >= 0 && code < count ? QString::fromLatin1(texts[code]) : QString();
}

QString TFFixed(double value, int decimals)
{
    // QString::number never follows the process locale.
    return QString::number(value, 'f', decimals);
}
