/*
 * Saves one data logging profile as an XML element and loads it back. In memory a tag names its
 * channel or serial entry by position, while the file uses a type and index pair. Saving
 * translates through ResolveTag and loading through LoadTag, both against the I/O and serial
 * properties of the given configuration, so those have to be in place before either call. A tag
 * that cannot be translated is left out in both directions without making the call fail.
 */
#include "DataLogProfile.h"

#include "DataLogXml.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceSerialSettingProperty.h"
#include "IOChannelSetting.h"
#include "IONumbers.h"
#include "XMLNode.h"

namespace {

// A missing configuration, slot or property and a property of another class all give null, so
// callers need a single test.
CDeviceIOProperty* IOOfSlot(CDeviceConfig* config, int slotIndex)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : nullptr;
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

CDeviceSerialSettingProperty* SerialOfSlot(CDeviceConfig* config, int slotIndex)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : nullptr;
    return slot ? dynamic_cast<CDeviceSerialSettingProperty*>(slot->GetPropertyByType(kPropSerial)) : nullptr;
}

// What the device stores a tag's values under and the range it scales changes against; false
// when the tag's channel or serial entry is not there.
struct TagAddress {
    int dcType = 0;
    int dcIndex = 0;
    int percentage = 0;
    QString minValue = QStringLiteral("0.0");
    QString maxValue = QStringLiteral("1.0");
};

// ChannelOrPort and TypeOrIndex mean port and list entry for a serial tag, but for an I/O tag
// ChannelOrPort is the channel number. On false the output may be partly filled, since the
// percentage is set first, and must not be used.
bool ResolveTag(const DataLoggingTag& tag, CDeviceConfig* config, TagAddress& out)
{
    out.percentage = tag.Percentage;
    if (tag.IsSerial) {
        CDeviceSerialSettingProperty* serial = SerialOfSlot(config, tag.slot);
        if (!serial)
            return false;
        CSerialPortSetting* port = serial->GetPort(tag.ChannelOrPort);
        // An entry equal to the count is already outside: with 3 entries, 0 to 2 pass. The test
        // comes first so that the address below is asked only for an entry that exists.
        if (!port || tag.TypeOrIndex < 0 || tag.TypeOrIndex >= port->GetTagList().GetCount())
            return false;
        serial->GetDataCenterParameter(tag.ChannelOrPort, tag.TypeOrIndex, out.dcType, out.dcIndex);
        // Serial tags leave here and keep the default range of 0.0 to 1.0.
        return true;
    }
    CDeviceIOProperty* io = IOOfSlot(config, tag.slot);
    // The sign is tested before the cast, because -1 would become 4294967295 as a uint32_t.
    const CIOChannelSetting* channel =
        (io && tag.ChannelOrPort >= 0) ? io->GetChannel(static_cast<uint32_t>(tag.ChannelOrPort)) : nullptr;
    if (!channel)
        return false;
    channel->GetDataCenterParameter(out.dcType, out.dcIndex);
    const int type = channel->GetType();
    // On/off types are saved with 100 whatever the tag holds. Only the resolved copy changes; the
    // tag keeps its own percentage.
    if (DataLoggingTag::IsOnOffType(type))
        out.percentage = 100;
    double minimum = 0.0;
    double maximum = 0.0;
    // Starts as "no range". Only a 0 from one of the two range calls replaces the default limits,
    // so types other than AI and AO keep 0.0 and 1.0.
    int found = -1;
    if (type == kIoTypeAI)
        found = channel->GetAiScaledRange(minimum, maximum);
    else if (type == kIoTypeAO)
        found = channel->GetAoScaledRange(minimum, maximum);
    if (found == 0) {
        out.minValue = FixedText(minimum, 6);
        out.maxValue = FixedText(maximum, 6);
    }
    return true;
}

// The tag of one "Tag" element, or null when it names nothing in the configuration.
std::unique_ptr<DataLoggingTag> LoadTag(CXMLNode* element, CDeviceConfig* config)
{
    const int dcType = DataLogIntAttr(element, QStringLiteral("DCType")).value_or(0);
    const int dcIndex = DataLogIntAttr(element, QStringLiteral("DCTypeIndex")).value_or(0);
    const int slotIndex = DataLogIntAttr(element, QStringLiteral("Slot")).value_or(0);

    auto tag = std::make_unique<DataLoggingTag>();
    tag->Desc.clear();
    // The type read from the file decides which property can translate the index: the serial one
    // for its own kind, the I/O one for everything else.
    if (dcType == CDeviceSerialSettingProperty::kDataCenterKind) {
        CDeviceSerialSettingProperty* serial = SerialOfSlot(config, 0);
        if (!serial)
            return nullptr;
        // Both start at -1, so one that is still negative after the mapping means that no serial
        // entry was found for this index.
        int port = -1;
        int entry = -1;
        serial->MapSerialTagIndex(dcType, dcIndex, port, entry);
        if (port < 0 || entry < 0)
            return nullptr;
        tag->IsSerial = 1;
        tag->ChannelOrPort = port;
        tag->TypeOrIndex = entry;
        // Serial tags belong to the main unit's ports, whatever slot the file gives.
        tag->slot = 0;
    } else {
        CDeviceIOProperty* io = IOOfSlot(config, slotIndex);
        // A missing I/O property and a failed mapping both end as -1. The next line relies on
        // this: a flat number of 0 or more proves that io is not null.
        const int flat = io ? io->MapDataCenterIndex(dcType, dcIndex) : -1;
        const CIOChannelSetting* channel = flat >= 0 ? io->GetChannel(static_cast<uint32_t>(flat)) : nullptr;
        if (!channel)
            return nullptr;
        tag->IsSerial = 0;
        tag->ChannelOrPort = flat;
        // The file's pair does not carry the channel type directly, so it is taken from the
        // channel as it is configured now.
        tag->TypeOrIndex = channel->GetType();
        tag->slot = slotIndex;
    }
    tag->selected = 1;
    CXMLNode* criterion = element->FindElement(QStringLiteral("Criterion"));
    // Criterion and the elements under it are optional. Where an element or attribute is missing,
    // the tag keeps the value it was created with.
    if (CXMLNode* onChange = criterion ? criterion->FindElement(QStringLiteral("OnChange")) : nullptr) {
        tag->Percentage = DataLogIntAttr(onChange, QStringLiteral("Percentage")).value_or(tag->Percentage);
        tag->EnableOnChange = DataLogIntAttr(onChange, QStringLiteral("EnableOnChange")).value_or(tag->EnableOnChange);
    }
    if (CXMLNode* interval = criterion ? criterion->FindElement(QStringLiteral("Interval")) : nullptr) {
        tag->Interval = DataLogIntAttr(interval, QStringLiteral("Interval")).value_or(tag->Interval);
        tag->EnableInterval = DataLogIntAttr(interval, QStringLiteral("EnableInterval")).value_or(tag->EnableInterval);
    }
    return tag;
}

} // namespace

void DeleteProfileTags(DataLoggingTagList& tags)
{
    tags.clear();
}

CDataLogProfile::~CDataLogProfile() = default;

// Drops the last character of Name, so "LOG1" is shown as "LOG". For an empty name the length is
// -1, which QString answers with the whole, still empty, text.
QString CDataLogProfile::GetDisplayName() const
{
    return Name.left(Name.size() - 1);
}

void CDataLogProfile::AddProfileAttrs(CXMLNode* element, const QString& name, int totalSizeMB, int startInstant,
                                      int maxRecordsPerFile, int uniqueId, const QString& releaseDate,
                                      int profileType, int fsType)
{
    element->AddAttr(QStringLiteral("Name"), name);
    element->AddAttr(QStringLiteral("TotalSizeMB"), QString::number(totalSizeMB));
    element->AddAttr(QStringLiteral("StartInstant"), QString::number(startInstant));
    element->AddAttr(QStringLiteral("MaxRecordsPerFile"), QString::number(maxRecordsPerFile));
    element->AddAttr(QStringLiteral("UniqueID"), QString::number(uniqueId));
    element->AddAttr(QStringLiteral("ReleaseDate"), releaseDate);
    element->AddAttr(QStringLiteral("ProfileType"), QString::number(profileType));
    element->AddAttr(QStringLiteral("FSType"), QString::number(fsType));
}

void CDataLogProfile::SaveTagGroup(CXMLNode* profileElement, CDeviceConfig* config) const
{
    CXMLNode* group = profileElement->AddChild(QStringLiteral("TagGroup"));
    int written = 0;
    for (const auto& tag : Tags) {
        TagAddress address;
        // Only an inconsistent file could leave a tag without its channel; such a tag is not
        // written rather than written through a channel that is gone.
        if (!ResolveTag(*tag, config, address))
            continue;
        CXMLNode* element = group->AddChild(QStringLiteral("Tag"));
        // Slot 0 matches LoadTag, which looks for serial entries there.
        element->AddNumberAttr(QStringLiteral("Slot"), tag->IsSerial ? 0 : tag->slot);
        element->AddNumberAttr(QStringLiteral("DCType"), address.dcType);
        element->AddNumberAttr(QStringLiteral("DCTypeIndex"), address.dcIndex);
        CXMLNode* criterion = element->AddChild(QStringLiteral("Criterion"));
        CXMLNode* onChange = criterion->AddChild(QStringLiteral("OnChange"));
        onChange->AddNumberAttr(QStringLiteral("Percentage"), address.percentage);
        onChange->AddAttr(QStringLiteral("EnableOnChange"), DataLogFlag(tag->EnableOnChange));
        onChange->AddAttr(QStringLiteral("MinValue"), address.minValue);
        onChange->AddAttr(QStringLiteral("MaxValue"), address.maxValue);
        CXMLNode* interval = criterion->AddChild(QStringLiteral("Interval"));
        interval->AddNumberAttr(QStringLiteral("Interval"), tag->Interval);
        interval->AddAttr(QStringLiteral("EnableInterval"), DataLogFlag(tag->EnableInterval));
        ++written;
    }
    // Added after the loop because skipped tags are known only then: 5 tags with one unresolved
    // give a TagCount of 4.
    group->AddNumberAttr(QStringLiteral("TagCount"), written);
}

int CDataLogProfile::SaveXML(CXMLNode* profileGroup, int position, CDeviceConfig* config) const
{
    // The position becomes part of the element's name, so position 2 gives "Profile2".
    CXMLNode* element = profileGroup->AddChild(QStringLiteral("Profile%1").arg(position));
    AddProfileAttrs(element, Name, TotalSizeMB, StartInstant, MaxRecordsPerFile, UniqueID, ReleaseDate, ProfileType,
                    FSType);
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    // The schedule and upload elements are written only for a Z3100 main unit. LoadXML goes by the
    // elements it finds, not by the model, so a file without them leaves those fields unchanged.
    if (main && main->IsZ3100Model()) {
        CXMLNode* logging = element->AddChild(QStringLiteral("Logging"));
        logging->AddAttr(QStringLiteral("Option"), DataLogFlag(LoggingOption));
        SaveScheduleIds(logging, LoggingSchedules);
        CXMLNode* upload = element->AddChild(QStringLiteral("FTPUpload"));
        upload->AddAttr(QStringLiteral("TimeRange"), QString::number(TimeRange));
        upload->AddAttr(QStringLiteral("Option"), QString::number(UploadOption));
        SaveScheduleIds(upload, UploadSchedules);
    }
    SaveTagGroup(element, config);
    return 0;
}

// Missing attributes fall back in different ways: sizes and counts to 0, UniqueID and FSType to
// the value already held, ReleaseDate to the time text passed in. Tags are appended to the list,
// so the profile should hold none beforehand if it is to mirror the file. The result is 0 even
// when tags were dropped.
int CDataLogProfile::LoadXML(CXMLNode* element, CDeviceConfig* config, const QString& now)
{
    // Names are held in upper case after a load: "log1a" becomes "LOG1A".
    Name = DataLogTextAttr(element, QStringLiteral("Name")).value_or(QString()).toUpper();
    TotalSizeMB = DataLogIntAttr(element, QStringLiteral("TotalSizeMB")).value_or(0);
    StartInstant = DataLogIntAttr(element, QStringLiteral("StartInstant")).value_or(0);
    MaxRecordsPerFile = DataLogIntAttr(element, QStringLiteral("MaxRecordsPerFile")).value_or(0);
    UniqueID = DataLogIntAttr(element, QStringLiteral("UniqueID")).value_or(UniqueID);
    ReleaseDate = DataLogTextAttr(element, QStringLiteral("ReleaseDate")).value_or(now);
    ProfileType = DataLogIntAttr(element, QStringLiteral("ProfileType")).value_or(kUserProfile);
    FSType = DataLogIntAttr(element, QStringLiteral("FSType")).value_or(FSType);

    if (CXMLNode* logging = element->FindElement(QStringLiteral("Logging"))) {
        // Reduced to 0 or 1, so a stored 5 loads as 1. UploadOption below keeps its number as it
        // stands.
        LoggingOption = DataLogIntAttr(logging, QStringLiteral("Option")).value_or(0) != 0 ? 1 : 0;
        LoggingSchedules = LoadScheduleIds(logging->FindElement(QStringLiteral("Schedule")));
    }
    if (CXMLNode* upload = element->FindElement(QStringLiteral("FTPUpload"))) {
        TimeRange = DataLogIntAttr(upload, QStringLiteral("TimeRange")).value_or(TimeRange);
        UploadOption = DataLogIntAttr(upload, QStringLiteral("Option")).value_or(UploadOption);
        UploadSchedules = LoadScheduleIds(upload->FindElement(QStringLiteral("Schedule")));
    }
    if (CXMLNode* group = element->FindElement(QStringLiteral("TagGroup"))) {
        // GetNextChild goes on from the group's own position, so the loop relies on FindElement
        // having left it at the first Tag. LoadTag searches only inside the tag's element, and
        // nothing in the loop body may start another search on the group.
        for (CXMLNode* t = group->FindElement(QStringLiteral("Tag")); t; t = group->GetNextChild()) {
            if (std::unique_ptr<DataLoggingTag> tag = LoadTag(t, config))
                Tags.push_back(std::move(tag));
        }
    }
    return 0;
}
