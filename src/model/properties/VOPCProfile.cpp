/*
 * Builds a logging profile from the tags selected for push in the slots of a configuration and
 * writes it as XML. SaveXML sets the order: the tags are collected first, because the size and the
 * change code it writes both depend on that step. The code is computed over the tags in slot order
 * and then tag order, so a different order generally gives a different code.
 */
#include "VOPCProfile.h"

#include "Crc16.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceDataLoggingProperty.h"
#include "DeviceIOProperty.h"
#include "DeviceVOPCProperty.h"
#include "IOChannelSetting.h"
#include "NarrowText.h"
#include "XMLNode.h"

const QString& CVOPCProfile::ProfileName()
{
    static const QString name = QStringLiteral("VOPCLGR6");
    return name;
}

// The configuration is held as a plain pointer and read again on later calls, so it must outlive
// their use of it.
CVOPCProfile::CVOPCProfile(CDeviceConfig* config) : m_config(config)
{
    Name = ProfileName();
    StartInstant = 1;
    TotalSizeMB = 1024;
    MaxRecordsPerFile = 2000;
    TimeRange = 0;
    EditorValue = 0;
    UniqueID = kUniqueID;
    ReleaseDate = QStringLiteral("2015010100000");
    ProfileType = kVOPCProfile;
}

int CVOPCProfile::CollectTags()
{
    // Made afresh each time, so a second call does not list the tags twice.
    DeleteProfileTags(Tags);
    if (!m_config)
        return 0;
    const int slotCount = m_config->GetSlotCount();
    for (int i = 0; i < slotCount; ++i) {
        CDeviceConfigSlot* slot = m_config->GetSlot(i);
        auto* vopc = slot ? dynamic_cast<CDeviceVOPCProperty*>(slot->GetPropertyByType(kPropVOPC)) : nullptr;
        if (!vopc)
            continue;
        const uint32_t tagCount = vopc->GetTagCount();
        for (uint32_t t = 0; t < tagCount; ++t) {
            const CTagSetting* source = vopc->GetTag(t);
            if (!source || !source->selected)
                continue;
            auto tag = std::make_unique<DataLoggingTag>();
            // The cast assigns the CTagSetting part alone; the slot belongs to the logging tag and
            // is set separately, as MakeChangeText needs it to find the channel.
            static_cast<CTagSetting&>(*tag) = *source;
            tag->slot = i;
            Tags.push_back(std::move(tag));
        }
    }
    // The size comes from slot 0, the main unit; without a data-logging property there,
    // TotalSizeMB keeps its value, 1024 from the constructor.
    CDeviceConfigSlot* main = m_config->GetSlot(0);
    if (auto* dataLog =
            main ? dynamic_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging)) : nullptr)
        TotalSizeMB = dataLog->GetVOPCProfileSize();
    return 0;
}

QString CVOPCProfile::MakeChangeText() const
{
    QString text;
    for (const auto& tag : Tags) {
        // Numbers and aliases are joined without separators: I/O tags on channels 3 and 4 with
        // aliases "A" and "B" give "3A4B".
        text += QString::number(tag->IsSerial ? tag->TypeOrIndex : tag->ChannelOrPort);
        // The alias is looked up by the channel-or-port value for serial tags too, as the
        // device computes the same code.
        CDeviceConfigSlot* slot = m_config ? m_config->GetSlot(tag->slot) : nullptr;
        auto* io = slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
        // The sign is checked before the cast, which would turn -1 into 4294967295.
        const CIOChannelSetting* channel =
            (io && tag->ChannelOrPort >= 0) ? io->GetChannel(static_cast<uint32_t>(tag->ChannelOrPort)) : nullptr;
        if (channel)
            text += channel->GetAlias();
    }
    return text;
}

QString CVOPCProfile::MakeChangeCode() const
{
    const QByteArray narrow = ToNarrow(MakeChangeText());
    const uint16_t crc =
        modbus_rtu_crc16_value(reinterpret_cast<const uint8_t*>(narrow.constData()), static_cast<size_t>(narrow.size()));
    // Low byte first and without zero padding: 0x0A1F gives "1F" and "A", so "1FA". Padding would
    // change the code for such values.
    return (QString::number(crc & 0xFF, 16) + QString::number(crc >> 8, 16)).toUpper();
}

int CVOPCProfile::SaveXML(CXMLNode* profileGroup, int recordsPerFile, int storage)
{
    CollectTags();
    CXMLNode* element = profileGroup->AddChild(QStringLiteral("ProfileVOPC"));
    // Records per file and storage come from the caller, not from the MaxRecordsPerFile set in the
    // constructor.
    AddProfileAttrs(element, Name, TotalSizeMB, 1, recordsPerFile, kUniqueID, MakeChangeCode(), kVOPCProfile, storage);
    SaveTagGroup(element, m_config);
    return 0;
}
