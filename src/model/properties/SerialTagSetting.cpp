/*
 * Builds continuation entries by copying a head's settings and then overriding what differs.
 */
#include "SerialTagSetting.h"

void CSerialTagSetting::CopyTo(CSerialTagSetting& target) const
{
    target.TagName = TagName;
    target.TagType = TagType;
    target.DataConversion = DataConversion;
    target.FunctionCode = FunctionCode;
    target.StartAddr = StartAddr;
    target.DeviceID = DeviceID;
    target.Length = Length;
}

std::unique_ptr<CSerialTagSetting> CSerialTagSetting::MakeContinuation(int k) const
{
    auto entry = std::make_unique<CSerialTagSetting>();
    CopyTo(*entry);
    // These overrides must follow CopyTo, which would put back the head's name and Length. Head
    // "Tag" with k = 2 gives "Tag_2".
    entry->TagName = QStringLiteral("%1_%2").arg(TagName).arg(k);
    entry->IsHead = 0;
    entry->Length = 1;
    return entry;
}
