/*
 * Writes a model file for a test and finds the tag-push property and the tags of units made from
 * it. A test adds its model first, which also reloads the profiles, and then creates a
 * configuration under the model's key. The look-ups go from slot to property and from channel to
 * tag, and give null where a step finds nothing.
 */
#include "VOPCTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"

void VOPCTest::AddVOPCModel(const VOPCModel& model)
{
    QStringList settings = {QStringLiteral("IO Setting"), QStringLiteral("GeneralInfo"), QStringLiteral("VOPC")};
    if (model.serialProperty)
        settings.append(QStringLiteral("Serial Port"));
    QString text = QStringLiteral("[General]\nModel=%1\nHWID=0x7001\nBrainModel=%2\nExpansionModel=%3\n"
                                  "ConfigVersion=2.1.0\nIsK3100Device=%4\nIsZ3100Device=%5\nT&FEnable=%6\n")
                       .arg(model.key)
                       .arg(model.expansion ? 0 : 1)
                       .arg(model.expansion)
                       .arg(model.k3100)
                       .arg(model.z3100)
                       .arg(model.tf);
    text += QStringLiteral("\n[Setting]\nSettingCount=%1\n").arg(settings.size());
    // The keys count from 1, the list from 0.
    for (int k = 0; k < settings.size(); ++k)
        text += QStringLiteral("Setting%1=%2\n").arg(k + 1).arg(settings[k]);
    // A negative count leaves the whole section out, while 0 writes an explicit zero.
    if (model.servers >= 0)
        text += QStringLiteral("\n[VOPC]\nServerCount=%1\n").arg(model.servers);
    text += QStringLiteral("\n[SerialPort]\nPortCount=%1\nSerialTagCount=%2\n").arg(model.ports).arg(model.serialTags);
    text += model.io;
    m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(model.key), text.toUtf8());
    LoadModelProfiles();
}

CDeviceVOPCProperty* VOPCTest::VOPCOf(CDeviceConfig* config, int slot)
{
    CDeviceConfigSlot* s = config ? config->GetSlot(slot) : nullptr;
    return s ? dynamic_cast<CDeviceVOPCProperty*>(s->GetPropertyByType(kPropVOPC)) : nullptr;
}

CTagSetting* VOPCTest::TagOf(CDeviceVOPCProperty& vopc, int kind, int index)
{
    CDeviceConfigSlot* slot = vopc.GetOwnerSlot();
    auto* io = slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
    const CIOChannelSetting* channel = io ? io->FindChannel(kind, index) : nullptr;
    if (!channel)
        return nullptr;
    for (uint32_t i = 0; i < vopc.GetTagCount(); ++i) {
        CTagSetting* tag = vopc.GetTag(i);
        // A serial tag keeps its port number in ChannelOrPort, which could equal a channel's flat
        // index, so serial tags are passed over.
        if (!tag->IsSerial && tag->ChannelOrPort == channel->GetFlatIndex())
            return tag;
    }
    return nullptr;
}
