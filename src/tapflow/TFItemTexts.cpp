#include "TFItemTexts.h"

#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TFSlotLookups.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"

namespace {

constexpr int kSlotCaptionId = 2109;

} // namespace

QString TFSlotCaption(const CDeviceConfigSlot* slot)
{
    if (!slot)
        return {};
    // The table text holds one "%02d" (the index) and one "%s" (the model name), in that order.
    // Filled in one pass, so a "%" in the model name stays as it is.
    const QString format = LoadStr(kSlotCaptionId);
    const QString index = QStringLiteral("%1").arg(slot->GetSlotIndex(), 2, 10, QLatin1Char('0'));
    QString out;
    bool indexDone = false;
    bool nameDone = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QStringView rest = QStringView(format).mid(i);
        if (!indexDone && rest.startsWith(QLatin1String("%02d"))) {
            out += index;
            indexDone = true;
            i += 3;
        } else if (!nameDone && rest.startsWith(QLatin1String("%s"))) {
            out += slot->GetModelName();
            nameDone = true;
            i += 1;
        } else {
            out += format.at(i);
        }
    }
    return out;
}

QString TFChannelName(const CDeviceConfigSlot* slot, int channel)
{
    const CIOChannelSetting* setting = TFChannelOf(slot, channel);
    return setting ? setting->GetAlias() : QString();
}

QString TFSerialTagName(const CDeviceConfigSlot* slot, int port, int tag)
{
    CDeviceSerialSettingProperty* serial = TFSerialOf(slot);
    const CSerialPortSetting* portSetting = serial ? serial->GetPort(port) : nullptr;
    const CSerialTagSetting* entry = portSetting ? portSetting->GetTagList().GetAt(tag) : nullptr;
    return entry ? entry->TagName : QString();
}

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
