/*
 * Builds a device configuration whose lists are filled up to the limits set by two model
 * descriptions. WriteMaximalModels puts the model texts on disk and loads them,
 * AddMaximalConfiguration then adds a main unit and two modules by model key, and FillToLimits
 * fills the properties those slots carry. The steps depend on that order, because the fill reads
 * its limits back from the configuration instead of repeating the numbers. Names and addresses are
 * formed from loop counters, so repeated runs produce the same ones.
 */
#include "MaximalConfiguration.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "properties/DataLoggingTag.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Each pair is a channel kind and how many channels of it to list. Numbers start at 1 and run on
// across the kinds: {0, 16} followed by {1, 16} gives Channel1 to Channel16 the value 0 and
// Channel17 to Channel32 the value 1. On return count holds the total, which is also the last
// number used.
QString ChannelList(const std::vector<std::pair<int, int>>& kinds, int& count)
{
    QString text;
    count = 0;
    for (const auto& [kind, n] : kinds) {
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("Channel%1=%2\n").arg(++count).arg(kind);
    }
    return text;
}

QString MasterSection(int devices, int profiles)
{
    // The arguments go in as profiles first and devices second, the reverse of the parameter
    // order, because %1 is the profile limit.
    QString text = QStringLiteral("[ModbusMasterSetting]\nMasterProfileMaxCount=%1\nModbusMasterCount=%2\n").arg(profiles).arg(devices);
    // One arg call replaces every %1 in the text, so device 3 gets DevName3, IP3 and Port3, with 3
    // as the last part of its address.
    for (int d = 1; d <= devices; ++d)
        text += QStringLiteral("DevName%1=Device_%1\nIP%1=10.0.0.%1\nPort%1=502\n").arg(d);
    return text;
}

} // namespace

QString MaximalMainModelKey()
{
    // The Model line of the main model text repeats this string, so a new name has to go into both
    // places.
    return QStringLiteral("BENCH-MAX");
}

QString MaximalModuleModelKey()
{
    return QStringLiteral("BENCH-XM");
}

// The largest unit the model files describe: every kind, long lists everywhere (a unit has one
// system channel).
QString MaximalMainModelText()
{
    int count = 0;
    // ChannelList also sets count, so it runs in a statement of its own before the format chain
    // reads count. The pairs add up to 77 channels.
    const QString channels =
        ChannelList({{0, 16}, {1, 16}, {2, 8}, {3, 8}, {4, 8}, {5, 4}, {6, 4}, {7, 4}, {8, 8}, {11, 1}}, count);
    // SettingCount, the service Count and ModbusCount are written by hand and match the numbered
    // entries that follow them: 10, 4 and 4. The TotalChannel values match the channel pairs above
    // for the same ObjectType number: 16 for 0, 16 for 1, 8 for 4 and 4 for 5. Adding an entry or
    // changing a pair means changing these too. The channel list ends in a line break, so DIFilter
    // can follow %2 directly.
    return QStringLiteral("[General]\nModel=BENCH-MAX\nHWID=0x7b01\nWTHWID=0x7b81\nBrainModel=1\nExpansionModel=0\n"
                          "ConfigVersion=2.1\nT&FEnable=1\nP2PEnable=1\nSupportExpansionCount=8\nDSTEnable=1\n"
                          "IPAccessibleCount=32\n\n[P2P]\nCount=64\nPort=9300\n\n[IOSetting]\nChannelCount=%1\n%2"
                          "DIFilter=1000\nDOWidth=1000\nRelayPulseWidth=1000\nIRCount=64\nFIRCount=32\nBIRCount=32\nDWIRCount=32\n\n"
                          "[Setting]\nSettingCount=10\nSetting1=GeneralInfo\nSetting2=NetworkSetting\nSetting3=IO Setting\n"
                          "Setting4=Security\nSetting5=Modbus Setting\nSetting6=VOPC\nSetting7=DataLogging\nSetting8=SNMP Server\n"
                          "Setting9=SNMP Server V1V2C\nSetting10=Serial Port\n\n[SerialPort]\nPortCount=2\nSerialTagCount=64\n\n"
                          "[TFSetting]\nTimerMaxCount=48\nScheduleMaxCount=48\nRulesSum=48\n\n"
                          "[LAN]\nIpConfig=Static,DHCP,DHCP/BOOTP,BOOTP\nIpAddress=192.168.125.1\nMask=255.255.255.0\n"
                          "Gateway=192.168.125.254\nExpansionSlotStartIpddress=192.168.127.1\nIdleTimeout=60\n\n"
                          "[GeneralInfo]\nDSTOffsetTime=20 minutes,30 minutes,40 minutes,60 minutes\n"
                          "DSTMonth=January,February,March,April,May,June,July,August,September,October,November,December\n"
                          "DSTWeek=1st,2nd,3rd,4th,Last\nDSTDay=Monday,Tuesday,Wednesday,Thursday,Friday,Saturday,Sunday\n"
                          "DSTHour=00:00,01:00,02:00,03:00\n\n"
                          "[Service]\nCount=4\nname0=U00,1,Web Server,TCP,80,\nname1=U01,0,Secure Web Server,TCP,443,\n"
                          "name2=U02,1,Modbus Server,TCP,502,\nname3=U03,1,Configuration Utility,TCP/UDP,10124,\n\n"
                          "[SNMP]\nVersion=SNMPv1,SNMPv2c,SNMPv3\nRead_Community=public\nWrite_Community=private\n"
                          "V3ReadAuthProtocol=None,MD5,SHA\nV3ReadPrivacyProtocol=None,DES,AES\nV3RWAuthProtocol=None,MD5,SHA\n"
                          "V3RWPrivacyProtocol=None,DES,AES\nSNMPTrapServerCount=2\n\n"
                          "[DefaultModbusSetting]\nModbusCount=4\n"
                          "Description1=DI\nStartAddress1=0\nFuncCode1=2\nTotalChannel1=16\nObjectType1=0\n"
                          "Description2=DO\nStartAddress2=0\nFuncCode2=1\nTotalChannel2=16\nObjectType2=1\n"
                          "Description3=AI\nStartAddress3=0\nFuncCode3=4\nTotalChannel3=8\nObjectType3=4\n"
                          "Description4=AO\nStartAddress4=0\nFuncCode4=3\nTotalChannel4=4\nObjectType4=5\n\n")
               .arg(count)
               .arg(channels) +
           MasterSection(8, 16);
}

QString MaximalModuleModelText()
{
    int count = 0;
    // These pairs add up to 32 channels. The 8 channels of kind 0 match TotalChannel1=8 in the
    // text below.
    const QString channels = ChannelList({{0, 8}, {1, 8}, {2, 4}, {3, 4}, {4, 4}, {5, 2}, {6, 1}, {7, 1}}, count);
    return QStringLiteral("[General]\nModel=BENCH-XM\nHWID=0x7b10\nBrainModel=0\nExpansionModel=1\nConfigVersion=1.0\n\n"
                          "[IOSetting]\nChannelCount=%1\n%2DIFilter=1000\nDOWidth=1000\nRelayPulseWidth=1000\n\n"
                          "[Setting]\nSettingCount=4\nSetting1=IO Setting\nSetting2=Modbus Setting\nSetting3=VOPC\n"
                          "Setting4=DataLogging\n\n"
                          "[DefaultModbusSetting]\nModbusCount=1\nDescription1=DI\nStartAddress1=10\nFuncCode1=2\n"
                          "TotalChannel1=8\nObjectType1=0\n")
        .arg(count)
        .arg(channels);
}

// Needs a configuration that has a slot 0, and expects one just added, since profiles are appended
// to whatever the lists already hold. Each property is looked up by type and cast; a slot without
// it yields null and that part is skipped, so modules can lack what the main unit has.
void FillToLimits(CDeviceConfig& config)
{
    for (int p = 0; p < config.GetSlotCount(); ++p) {
        auto* io = dynamic_cast<CDeviceIOProperty*>(config.GetSlotAt(p)->GetPropertyByType(kPropIO));
        // io is tested first in the loop condition, so a slot without this property runs no pass
        // and the pointer is not used.
        for (uint32_t i = 0; io && i < io->GetChannelCount(); ++i)
            io->GetChannel(i)->SetAlias(QStringLiteral("Slot %1 channel %2").arg(p).arg(i));
    }
    // The settings filled below, apart from the tag selection and tag pools, are taken from this
    // slot alone.
    CDeviceConfigSlot* main = config.GetSlot(0);
    if (auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(main->GetPropertyByType(kPropGeneralInfo))) {
        info->SetServerName(QStringLiteral("Bench unit"));
        info->SetAccessIpEnable(1);
        // Numbers the entries so that each gets an address of its own, differing in the third
        // part.
        int n = 0;
        for (CAccessIpEntry* entry : info->GetAccessIpList()) {
            entry->SetEnable(1);
            entry->SetIP(QStringLiteral("10.0.%1.0").arg(n++));
        }
    }
    if (auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(main->GetPropertyByType(kPropSerial))) {
        for (int port = 0; port < serial->GetPortCount(); ++port) {
            // Each port is switched to the tag function and then filled up to the tag limit. Port
            // and tag number form the name, so tag 5 of port 1 is P1Tag5, with start address 5.
            serial->GetPort(port)->SetFunction(kSerialModbusTags);
            for (int t = 0; t < serial->GetMaxSerialTagCount(); ++t) {
                auto tag = std::make_unique<CSerialTagSetting>();
                tag->TagName = QStringLiteral("P%1Tag%2").arg(port).arg(t);
                tag->StartAddr = static_cast<uint16_t>(t);
                serial->GetPort(port)->GetTagList().Append(std::move(tag));
            }
        }
    }
    if (auto* p2p = dynamic_cast<CDeviceP2PPropertyEx*>(main->GetPropertyByType(kPropP2P))) {
        for (int r = 0; r < p2p->GetRuleQuantity(); ++r) {
            auto rule = std::make_unique<CP2PRule>();
            // Counts up from a fixed base, so no two rules share a remote address.
            rule->RemoteIp = 0x0A000000u + static_cast<uint32_t>(r);
            rule->OutputType = kP2PKindDO;
            // Keeps the channel within 0 to 15, since the main model describes 16 DO channels.
            // Rule 17 therefore uses channel 1 again.
            rule->OutputChannel = r % 16;
            // A nonzero result ends the fill early. The rule is passed without std::move, so
            // AddRule takes the pointer by reference, and a rule it leaves behind is freed when
            // the pass ends.
            if (p2p->AddRule(rule) != 0)
                break;
        }
    }
    // Every tag pushed, every profile logging every tag of every slot's pool.
    for (int p = 0; p < config.GetSlotCount(); ++p) {
        CDeviceConfigSlot* slot = config.GetSlotAt(p);
        if (auto* vopc = dynamic_cast<CDeviceVOPCProperty*>(slot->GetPropertyByType(kPropVOPC))) {
            // The push is the main unit's to switch on: a module's setting is not stored.
            if (p == 0)
                vopc->GetModuleSetting()->ModuleEnable = 1;
            for (uint32_t t = 0; t < vopc->GetTagCount(); ++t)
                vopc->GetTag(t)->selected = 1;
        }
        // Done for all slots before any profile is built, because the profile loop below reads the
        // pools of the modules as well as the main unit's. Moving this call into that loop would
        // let profiles read pools not yet prepared.
        if (auto* pool = dynamic_cast<CDeviceDataLoggingProperty*>(slot->GetPropertyByType(kPropDataLogging)))
            pool->InitvTag();
    }
    // Profiles are added to the main unit only, but each one collects tags from the pools of all
    // slots.
    if (auto* log = dynamic_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging))) {
        for (int n = 0; n < log->GetProfileMaxCounter(); ++n) {
            auto profile = std::make_unique<CDataLogProfile>();
            profile->Name = QStringLiteral("PROFILE%16").arg(n);
            // Ids start at 1, while n starts at 0.
            profile->UniqueID = n + 1;
            profile->TotalSizeMB = 1;
            profile->MaxRecordsPerFile = 1000;
            for (int p = 0; p < config.GetSlotCount(); ++p) {
                auto* pool = dynamic_cast<CDeviceDataLoggingProperty*>(config.GetSlotAt(p)->GetPropertyByType(kPropDataLogging));
                // A slot without a pool adds no tags; the null test comes before the count is
                // read.
                for (int t = 0; pool && t < pool->GetTagCount(); ++t) {
                    const CTagSetting& source = *pool->GetTag(static_cast<uint32_t>(t));
                    // Each profile owns its own tag objects, so the pool's tags stay where they
                    // are and can serve the next profile.
                    auto tag = std::make_unique<DataLoggingTag>();
                    tag->CopyFrom(source);
                    tag->IsSerial = source.IsSerial;
                    tag->ChannelOrPort = source.ChannelOrPort;
                    tag->TypeOrIndex = source.TypeOrIndex;
                    tag->selected = 1;
                    // The position of the slot the tag came from. It is set after CopyFrom, so
                    // nothing copied from the source can replace it.
                    tag->slot = p;
                    profile->Tags.push_back(std::move(tag));
                }
            }
            // The profile is handed over once its tag list is complete, as the local pointer is
            // empty after the move.
            log->AddProfile(std::move(profile));
        }
    }
    if (auto* modbus = dynamic_cast<CDeviceModbusSettingProperty*>(main->GetPropertyByType(kPropModbus))) {
        for (CModbusMasterDevice* device : modbus->GetMasterDeviceList()) {
            device->EnableDataCollection = 1;
            // The main model asks for 8 master devices with up to 16 profiles each, 128 in all.
            // Each profile takes k as its register start and as the number in its name.
            for (int k = 0; k < modbus->GetMasterProfileMaxCount(); ++k) {
                auto profile = std::make_unique<CModbusMasterProfile>();
                profile->FunctionTextId = 6050;
                profile->SetProfileName(QStringLiteral("Profile_%1").arg(k));
                profile->RegisterKind = 9;
                profile->RegisterStart = static_cast<uint16_t>(k);
                device->Profiles.push_back(std::move(profile));
            }
            // Called once the device's last profile is in the list, so it works on the full set.
            device->NumberProfiles();
        }
    }
}

// LoadModelProfiles takes no folder, so programFolder must be the one it reads from.
bool WriteMaximalModels(const QString& programFolder)
{
    const QString folder = programFolder + QStringLiteral("/Model/");
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return false;
    const auto write = [&folder](const QString& key, const QString& text) {
        // The chain stops at the first step that fails. flush has to come before setFileTime: text
        // still in the buffer would be written at closing and would give the file the current time
        // again.
        QFile file(folder + key + QStringLiteral(".ini"));
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) > 0 && file.flush()
            && file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-1), QFileDevice::FileModificationTime);
    };
    // The table is loaded only after both files are written. The count must be exactly 2, so a
    // third model picked up by the load makes the result false.
    return write(MaximalMainModelKey(), MaximalMainModelText()) && write(MaximalModuleModelKey(), MaximalModuleModelText())
        && LoadModelProfiles() == 2;
}

CDeviceConfig* AddMaximalConfiguration(CDeviceConfigGroup& group)
{
    CDeviceConfig* config = group.AddDeviceConfig(MaximalMainModelKey());
    config->AddDeviceConfigSlot(MaximalModuleModelKey(), 1, false, 1);
    config->AddDeviceConfigSlot(MaximalModuleModelKey(), 2, false, 1);
    // The fill walks the slots present at this moment, so it has to follow both module slots; one
    // added later would stay unfilled.
    FillToLimits(*config);
    return config;
}
