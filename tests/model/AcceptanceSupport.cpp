/*
 * Fills a device configuration with recognisable test values, saves and reopens it as a project
 * archive, and cuts stored XML and text into pieces that can be compared. SetAwayFromDefaults
 * passes the properties it finds to the Set functions, with channels and serial tags going before
 * the tag pools that depend on them. SaveProject writes whatever the CGroupMgr singleton holds.
 * OpenProject replaces that singleton before it reads the archive, so anything needed from the old
 * group must be taken first. The masking, area, section and difference functions work on bytes
 * alone and need no fixture.
 */
#include "AcceptanceSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "IOTestSupport.h"
#include "ModelProfiles.h"
#include "RecordingLog.h"
#include "ResultCodes.h"
#include "TFproperty.h"
#include "TFElseEvent.h"
#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTimerItem.h"
#include "TFTrigger.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "ZipTool.h"
#include "properties/DataLoggingTag.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceSNMPServerSettingProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/DeviceVOPCProperty.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <tinyxml2.h>

namespace {

// A null slot, a slot without the property and a property of another class all give nullptr, so
// callers can test the result in an if and skip what a model does not have.
template <typename T>
T* PropertyOf(CDeviceConfigSlot* slot, int type)
{
    return slot ? dynamic_cast<T*>(slot->GetPropertyByType(type)) : nullptr;
}

// An expansion module's channels come back from its device text, which carries pulse widths in
// whole units of 1000 and AO values as 12-bit raw values: the ends of a range come back exactly.
void FitModuleText(CDeviceIOProperty& io)
{
    for (uint32_t i = 0; i < io.GetChannelCount(); ++i) {
        CIOChannelSetting& channel = *io.GetChannel(i);
        IOOutputSettings& output = channel.Output();
        // Integer division rounds up to the next multiple of 1000: 1 and 1000 both give 1000, 1500
        // gives 2499 / 1000 = 2 and so 2000, and 0 stays 0.
        output.onWidth = (output.onWidth + 999) / 1000 * 1000;
        output.offWidth = (output.offWidth + 999) / 1000 * 1000;
        IOAnalogSettings& analog = channel.Analog();
        // Channels of other types, and AO channels whose range code has no row, keep their analog
        // values.
        if (const IORangeRow* row = channel.GetType() == kIoTypeAO ? CIOChannelSetting::FindAoRange(analog.rangeCode) : nullptr) {
            // The raw end of the range is scaled with the channel's own offset and slope, so these
            // must be set before this runs. Power-on takes the top end and safe mode the bottom,
            // which keeps the two values distinguishable.
            analog.powerOnValue = analog.offset + analog.slope * static_cast<float>(row->maximum);
            analog.safeModeValue = analog.offset + analog.slope * static_cast<float>(row->minimum);
        }
    }
}

// The configuration is passed as well because the watchdog and the host timeout at the end are set
// on it, not on the property.
void SetGeneralInfo(CDeviceConfig& config, CDeviceGeneralInfoProperty& info)
{
    info.SetServerName(QStringLiteral("Pump House 7"));
    info.SetServerLocation(QStringLiteral("North Wing, Rack B"));
    info.SetTimeZone(33);
    info.SetTimeServerLocation(QStringLiteral("time.example.test"));
    info.SetTimeServerSyncMin(QStringLiteral("720"));
    info.SetDayLightSavingEnabled(1);
    info.SetDSTOffsetTime(3);
    info.SetStartDateMonth(2);
    info.SetStartDateWeek(4);
    info.SetStartDateDay(6);
    info.SetStartDateHour(2);
    info.SetEndDateMonth(9);
    info.SetEndDateWeek(4);
    info.SetEndDateDay(6);
    info.SetEndDateHour(3);
    int n = 0;
    for (CAccountSetting* account : info.GetAccountList()) {
        account->SetUsername(QStringLiteral("login%1").arg(n));
        account->SetPassword(QStringLiteral("Secret-%1").arg(n));
        // Inverting the current value gives a change whatever the model's default is, but a second
        // run would change it back.
        account->SetEnabled(account->GetEnabled() ? 0 : 1);
        ++n;
    }
    info.SetAccessIpEnable(1);
    n = 0;
    for (CAccessIpEntry* entry : info.GetAccessIpList()) {
        // Even entries are switched off and odd ones on. The index also goes into both octets
        // below: entry 3 gets 3 in its address and 3 * 16 = 48 in its mask. The mask octet stays
        // within 255 for up to 16 entries.
        entry->SetEnable(n % 2);
        entry->SetIP(QStringLiteral("10.1.%1.0").arg(n));
        entry->SetMask(QStringLiteral("255.255.%1.0").arg(n * 16));
        ++n;
    }
    for (CServiceSetting* service : info.GetServiceList())
        service->SetState(service->GetState() ? 0 : 1);
    info.SetAccountIdleTimeout(17);
    info.SetAccountRetryFailureTime(4);
    info.SetAccountLockoutTime(23);
    info.SetLoginFailureMsg(QStringLiteral("Wrong login, ask the shift lead."));
    info.SetSystemUseNotificationMsg(QStringLiteral("Plant staff only."));
    info.SetAccessLog(1);
    config.SetConnectionWatchdog(1, 45, 1);
    config.SetHostConnectionTimeout(1, 90);
}

void SetNetwork(CDeviceNetworkSettingProperty& network)
{
    network.SetIPConfiguration(1);
    network.SetIpAddress(QStringLiteral("10.20.30.40"));
    network.SetNetmask(QStringLiteral("255.255.0.0"));
    network.SetGateway(QStringLiteral("10.20.0.1"));
    network.SetDNS_0(QStringLiteral("10.20.0.2"));
    network.SetDNS_1(QStringLiteral("10.20.0.3"));
    // This setter reports a status, and 0 is expected here. A refused address fails the test at
    // this point and not later as a puzzling difference after reopening.
    EXPECT_EQ(network.SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.126.219")), 0);
    network.SetValueServerSocketIdleTimeout(QStringLiteral("75"));
    // The switches from here on are inverted from their current state, so each one differs from
    // what the model started with.
    network.SetEnableServerSocketIdleTimeout(network.GetEnableServerSocketIdleTimeout() ? 0 : 1);
    network.SetEnableWebAccess(network.GetEnableWebAccess() ? 0 : 1);
    network.SetEnableHTTPS(network.GetEnableHTTPS() ? 0 : 1);
    network.SetEnCGISvr(network.GetEnCGISvr() ? 0 : 1);
    network.SetEnRestAPI(network.GetEnRestAPI() ? 0 : 1);
    network.SetEnATSearch(network.GetEnATSearch() ? 0 : 1);
    network.SetEnPlexaro(network.GetEnPlexaro() ? 0 : 1);
    network.SetEnRemoteAction(network.GetEnRemoteAction() ? 0 : 1);
    network.SetEnP2P(network.GetEnP2P() ? 0 : 1);
}

// Runs once for each slot that has the property. The slot index enters the addresses so that
// blocks of different slots do not get the same shift.
void SetModbus(CDeviceModbusSettingProperty& modbus, int slotIndex)
{
    for (int i = 0; i < modbus.GetAddressItemCount(); ++i) {
        // The item is changed as a copy and handed back through UpdateAddressItem, so the property
        // itself carries out the update.
        CModbusAddressItem copy = *modbus.GetAddressItem(i);
        // Item 0 of slot 1 moves by 100 + 1000 = 1100 and item 2 of slot 2 by 300 + 2000 = 2300.
        // Shifts stay unique while a slot has at most ten items, as an eleventh in slot 0 would
        // also move by 1100. The cast keeps the low 16 bits.
        copy.StartAddress = static_cast<uint16_t>(copy.StartAddress + 100 * (i + 1) + 1000 * slotIndex);
        modbus.UpdateAddressItem(i, copy);
    }
    int n = 0;
    for (CModbusMasterDevice* device : modbus.GetMasterDeviceList()) {
        device->EnableDataCollection = 1;
        device->DeviceName = QStringLiteral("Boiler PLC %1").arg(n);
        device->IpAddress = 0x0A000A00u + static_cast<uint32_t>(n + 1);
        device->Port = 5020 + n;
        device->DelayBetweenPolls = 250 + n;
        device->StatusTagName = QStringLiteral("BoilerStatus%1").arg(n);
        device->ConnectionTimeout = 1500;
        device->ReconnectDelay = 2500;
        device->ReconnectCycles = 7;
        device->CycleDelay = 9;
        device->PollingTimeout = 1200;
        device->PollingRetries = 1;
        auto profile = std::make_unique<CModbusMasterProfile>();
        profile->DeviceId = static_cast<uint16_t>(3 + n);
        profile->FunctionTextId = 6050;
        profile->SetProfileName(QStringLiteral("Levels%1").arg(n));
        profile->StartAddress = 40 + n;
        profile->Length = 2;
        profile->RegisterKind = 9;
        // The start advances by the Length of 2 set above, so device 0 begins at 0, device 1 at 2
        // and device 2 at 4.
        profile->RegisterStart = static_cast<uint16_t>(2 * n);
        profile->DataFormat = 1;
        device->Profiles.push_back(std::move(profile));
        // The local pointer is empty after the move, so the profile is reached through the list.
        // The quantity is updated only once length, kind and format are set, and the profiles are
        // numbered after the new one has joined the list.
        modbus.UpdateRegisterQuantity(*device->Profiles.back());
        device->NumberProfiles();
        ++n;
    }
}

// Sets the part that both SNMP properties share through their base class. The callers pass
// different version values, 2 and 1, so a mix-up between the two properties shows.
void SetSnmpAgent(CSNMPAgentPropertyBase& agent, int version)
{
    agent.SetModuleEnable(agent.GetModuleEnable() ? 0 : 1);
    agent.SetVersionEnable(version);
    agent.SetContact(QStringLiteral("ops@example.test"));
    agent.SetLocation(QStringLiteral("Substation 4"));
    agent.SetReadCommunity(QStringLiteral("plantread"));
    agent.SetWriteCommunity(QStringLiteral("plantwrite"));
}

void SetSnmp(CDeviceSNMPServerSettingProperty& snmp)
{
    SetSnmpAgent(snmp, 2);
    snmp.SetReadOnlyUserName(QStringLiteral("watcher"));
    snmp.SetReadOnlyAuthenticPwd(QStringLiteral("watch-auth-1"));
    snmp.SetReadOnlyPrivatePwd(QStringLiteral("watch-priv-1"));
    // The read-only user gets protocols 2 and 1, the read-write user below 1 and 2. Crossed users
    // or crossed protocol kinds therefore change the stored values.
    snmp.SetV3ReadAuthProtocol(2);
    snmp.SetV3ReadPrivacyProtocol(1);
    snmp.SetReadWriteUserName(QStringLiteral("operator"));
    snmp.SetReadWriteAuthenticPwd(QStringLiteral("op-auth-2"));
    snmp.SetReadWritePrivatePwd(QStringLiteral("op-priv-2"));
    snmp.SetV3RWAuthProtocol(1);
    snmp.SetV3RWPrivacyProtocol(2);
}

void SetSnmpV1V2C(CDeviceSNMPServerV1V2CSettingProperty& snmp)
{
    SetSnmpAgent(snmp, 1);
    for (int i = 0; i < snmp.GetTrapServerCount(); ++i)
        snmp.GetTrapServer(i)->SetAddress(0xC0A80A00u + static_cast<uint32_t>(i + 5));
    for (int i = 0; i < snmp.GetTrapCount(); ++i) {
        CSNMPTrapRecord* trap = snmp.GetTrap(i);
        // Even traps are on and odd ones off, so both states occur as soon as there are two traps.
        trap->SetEnable(i % 2 ? 0 : 1);
        trap->SetSID(10 + i);
        // Digital traps are given no threshold or hysteresis. For the others the value follows the
        // index, so trap 3 gets 2.5 + 3 = 5.5.
        if (trap->GetKind() != CSNMPTrapRecord::kDigital) {
            trap->SetValue(2.5f + static_cast<float>(i));
            trap->SetHysteresis(0.5f);
        }
    }
}

// Port 0 becomes a Modbus port with tags and port 1 a tunnel client, so both groups of settings
// are covered. A port the model lacks is skipped. This must run before SetVOPC, which chooses
// serial tags only where an entry exists in the port's list.
void SetSerial(CDeviceSerialSettingProperty& serial)
{
    if (CSerialPortSetting* port = serial.GetPort(0)) {
        port->SetSerialMode(kSerialRs485TwoWire);
        port->SetBaudRate(19200);
        port->SetStopBits(2);
        port->SetDataBits(7);
        port->SetParity(kParityEven);
        port->SetFlowControl(kFlowRtsCts);
        port->SetFunction(kSerialModbusTags);
        port->GetTagList().SetTimeout(9);
        // Four tags with different types, conversions and function codes. For t = 2 the tag has
        // type 4, conversion 2, function code 3, start address 120 and device 4, and it is the one
        // with length 2.
        const int types[] = {1, 3, 4, 6};
        for (int t = 0; t < 4; ++t) {
            auto head = std::make_unique<CSerialTagSetting>();
            head->TagName = QStringLiteral("Meter%1").arg(t);
            head->TagType = types[t];
            head->DataConversion = t;
            head->FunctionCode = 1 + t;
            head->StartAddr = static_cast<uint16_t>(100 + 10 * t);
            head->DeviceID = 2 + t;
            head->Length = t == 2 ? 2 : 1;
            port->GetTagList().AppendRun(std::move(head));
        }
    }
    if (CSerialPortSetting* port = serial.GetPort(1)) {
        port->SetSerialMode(kSerialRs422);
        port->SetBaudRate(38400);
        port->SetParity(kParityOdd);
        port->SetFunction(kSerialTunnelClient);
        port->SetTunnelServerIP(0x0A0B0C0Du);
        port->SetTunnelServerPort(4100);
        port->SetTunnelListenPort(4200);
        port->SetTcpIdleTimeout(25);
        port->SetGatewayTimeout(1800);
    }
}

void SetP2P(CDeviceP2PPropertyEx& p2p)
{
    p2p.SetPort(9455);
    p2p.GetPortRef().HeartbeatSec = 8;
    p2p.GetPortRef().NetDelayToleranceSec = 14;
    struct RuleRow {
        int inputType, inputChannel, outputType, outputChannel, disconnection;
    };
    // Each row pairs an input with an output kind and its own disconnection mode. The row number n
    // makes the remaining fields differ: the third rule gets remote slot 2, percentage 22 and
    // interval 2502.
    const RuleRow rows[] = {
        {kP2PKindDI, 1, kP2PKindDO, 1, 1},
        {kP2PKindDI, 2, kP2PKindRelay, 0, 0},
        {kP2PKindAI, 1, kP2PKindAO, 1, 3},
    };
    int n = 0;
    for (const RuleRow& row : rows) {
        auto rule = std::make_unique<CP2PRule>();
        rule->RemoteIp = 0xC0A80A14u + static_cast<uint32_t>(n);
        rule->RemoteSlot = n;
        rule->RemoteModule = QStringLiteral("Remote%1").arg(n);
        rule->InputType = row.inputType;
        rule->InputChannel = row.inputChannel;
        rule->LocalSlot = 0;
        rule->OutputType = row.outputType;
        rule->OutputChannel = row.outputChannel;
        rule->OnChange = 1;
        rule->OnChangePercentage = 20 + n;
        // The interval is switched off but still gets a value of its own, so the number can be
        // compared even while its switch is 0.
        rule->IntervalEnable = 0;
        rule->IntervalMSec = 2500 + n;
        rule->DisconnectionMode = row.disconnection;
        // Only the analog output gets a fractional value; the digital and relay rules keep 0.
        rule->DisconnectionValue = row.outputType == kP2PKindAO ? 6.5f : 0.0f;
        // The pointer is passed by name and not moved, and the rule is not touched after the call.
        // A rejected rule fails the test but the remaining rows are still tried.
        EXPECT_EQ(p2p.AddRule(rule), S_OK);
        ++n;
    }
}

// The main unit's instance carries the module settings and servers; every slot's its own tags.
void SetVOPC(CDeviceVOPCProperty& vopc, bool main)
{
    if (main) {
        CVOPCModuleSetting& module = *vopc.GetModuleSetting();
        module.ModuleEnable = 1;
        module.OPMode = kVOPCFailover;
        module.Heartbeat = 45;
        module.FailOverRetryTimes = 5;
        module.FailOverRetryInterval = 7;
        for (uint32_t i = 0; i < vopc.GetServerCount(); ++i) {
            vopc.GetServer(i)->IP = 0x0A141E00u + i + 1;
            vopc.GetServer(i)->Port = static_cast<int32_t>(9910 + i);
        }
    }
    // A serial tag can be chosen only where the port has that entry.
    auto* serial = PropertyOf<CDeviceSerialSettingProperty>(vopc.GetOwnerSlot(), kPropSerial);
    const auto entryExists = [serial](const CTagSetting& tag) {
        // A slot without a serial property, or a port number without a port, counts as having no
        // entry. TypeOrIndex is read here as a position in the port's tag list, so it must be
        // below the count.
        const CSerialPortSetting* port = serial ? serial->GetPort(tag.ChannelOrPort) : nullptr;
        return port && tag.TypeOrIndex < port->GetTagList().GetCount();
    };
    for (uint32_t i = 0; i < vopc.GetTagCount(); ++i) {
        CTagSetting& tag = *vopc.GetTag(i);
        // Tags 2, 5, 8 and so on are left out, as are serial tags without an entry, which gives a
        // mix of chosen and unchosen ones.
        tag.selected = i % 3 == 2 || (tag.IsSerial && !entryExists(tag)) ? 0 : 1;
        // The XML keeps chosen tags only; the others stay as the model made them.
        if (!tag.selected)
            continue;
        tag.SetDesc(QStringLiteral("Tag %1 of the line").arg(i));
        tag.EnableOnChange = tag.EnableOnChange ? 0 : 1;
        // The percentage cycles from 10 to 59 while the interval keeps growing: tag 4 gets 14 and
        // 11, tag 52 gets 12 and 59.
        tag.Percentage = static_cast<int32_t>(10 + i % 50);
        tag.EnableInterval = tag.EnableInterval ? 0 : 1;
        tag.Interval = static_cast<int32_t>(7 + i);
    }
}

// FTP clients and the server login, the storage values, and two user profiles that log tags of
// the pools of the main unit and of an expansion module.
void SetDataLogging(CDeviceConfig& config, CDeviceDataLoggingProperty& log)
{
    for (int i = 0; i < log.GetFtpServerCount(); ++i) {
        CDataLogFtpClientSetting& client = *log.GetFtpServer(static_cast<uint32_t>(i));
        client.URL = QStringLiteral("ftp%1.example.test").arg(i);
        client.Port = QStringLiteral("%1").arg(2121 + i);
        client.Username = QStringLiteral("uploader%1").arg(i);
        client.Password = QStringLiteral("Up-%1-load").arg(i);
        client.ConnectionTimeout = QStringLiteral("%1").arg(2500 + i);
    }
    for (int i = 0; i < log.GetFtpAccountCount(); ++i) {
        CDataLogFtpAccount& account = *log.GetFtpAccount(static_cast<uint32_t>(i));
        account.Username = QStringLiteral("fetcher%1").arg(i);
        account.Password = QStringLiteral("Fetch-%1").arg(i);
        account.Enable = 1;
    }
    log.SetTSType(1);
    log.SetFSType(0);
    log.SetVOPCProfileSize(3000);
    // Stops at two new profiles or at the property's limit, whichever comes first. AddProfile at
    // the end of the body raises the count that is tested here.
    for (int n = 0; n < 2 && log.GetProfileCount() < log.GetProfileMaxCounter(); ++n) {
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QStringLiteral("LINE%16").arg(n);
        profile->StartInstant = 1;
        profile->TotalSizeMB = 3 + n;
        profile->MaxRecordsPerFile = 500 + n;
        profile->TimeRange = 2 + n;
        profile->UniqueID = 1 + n;
        profile->ReleaseDate = QStringLiteral("2026111%10930%12").arg(n).arg(n);
        profile->FSType = 0;
        // Tags of the pool of the main unit and of the first expansion module that has one.
        for (int p = 0; p < config.GetSlotCount(); ++p) {
            auto* pool = PropertyOf<CDeviceDataLoggingProperty>(config.GetSlotAt(p), kPropDataLogging);
            // Profile 0 takes tags 0, 3, 6 and profile 1 takes 1, 4, 7, so the two never log the
            // same pool entry. A slot without a pool adds nothing.
            for (int t = n; pool && t < pool->GetTagCount(); t += 3) {
                auto tag = std::make_unique<DataLoggingTag>();
                // The copy comes first so that the selection, description and slot set below
                // replace what came from the pool. The three fields that identify the source are
                // assigned explicitly from the same pool entry.
                tag->CopyFrom(*pool->GetTag(static_cast<uint32_t>(t)));
                tag->IsSerial = pool->GetTag(static_cast<uint32_t>(t))->IsSerial;
                tag->ChannelOrPort = pool->GetTag(static_cast<uint32_t>(t))->ChannelOrPort;
                tag->TypeOrIndex = pool->GetTag(static_cast<uint32_t>(t))->TypeOrIndex;
                tag->selected = 1;
                tag->SetDesc(QStringLiteral("Logged %1.%2").arg(p).arg(t));
                // The slot is stored as the position used with GetSlotAt, the same number that
                // appears in the description.
                tag->slot = p;
                profile->Tags.push_back(std::move(tag));
            }
        }
        log.AddProfile(std::move(profile));
    }
}

// One rule as the editor builds it: a timer OR a schedule through gate 0, a tag push on each
// branch; the remote-action server on with one source.
void SetRules(CTFproperty& rules)
{
    auto schedule = std::make_unique<TFScheduleItem>();
    schedule->kind = 0;
    schedule->name = QStringLiteral("Night shift");
    // This index is the link to the schedule: the second trigger below names it as its source, and
    // the first trigger names timer index 0 in the same way. Change both places together.
    schedule->index = 101;
    rules.GetScheduleList()->list.push_back(std::move(schedule));
    auto timer = std::make_unique<TFTimerItem>();
    timer->index = 0;
    timer->name = QStringLiteral("Flush");
    timer->seconds = QStringLiteral("45");
    rules.GetTimerList()->list.push_back(std::move(timer));

    CTFRule* rule = rules.AddFirstRule();
    ASSERT_NE(rule, nullptr);
    const int sources[][2] = {{kTFEventTimer, 0}, {kTFEventSchedule, 101}};
    for (int ownId = 0; ownId < 2; ++ownId) {
        // A trigger the new rule already has under this id is reused; otherwise one is added, so
        // the id does not occur twice.
        CTFTrigger* trigger = rule->FindTrigger(ownId) ? rule->FindTrigger(ownId) : rule->AddTrigger(ownId);
        ASSERT_NE(trigger, nullptr);
        trigger->GetConditionData()->TriggerType = kTFTriggerEvent;
        trigger->GetConditionData()->Kind = sources[ownId][0];
        trigger->GetConditionData()->SourceRef = sources[ownId][1];
        // The configured state is set both in the rule and in the trigger. The then and else
        // events below follow the same pattern, so keep the two in step.
        rule->SetTriggerConfigured(ownId, 1);
        trigger->SetConfigured(1);
    }
    CTFGate* gate = rule->FindGateById(0);
    ASSERT_NE(gate, nullptr);
    gate->SetLogicType(OR_LOGIC);
    gate->SetUsed(1);
    for (CTFTrigger* trigger : rule->GetTriggers()) {
        // The link is recorded on both sides, gate to trigger and trigger to gate. The loop takes
        // all triggers of the rule, so it has to follow the one that adds them.
        gate->AddConnectedTrigger(trigger);
        trigger->AddConnectedGate(gate);
    }
    // Event 0 of each branch is used without a check, so the new rule must come with one. Word3 is
    // 2 here and 3 in the else branch, which tells the two pushes apart.
    CTFEvent* then = rule->FindThenEvent(0);
    then->GetActionData()->PropertyType = kTFActionTagPush;
    then->GetActionData()->Word3 = 2;
    rule->SetThenConfigured(0, 1);
    then->SetConfigured(1);
    CTFEvent* otherwise = rule->FindElseEvent(0);
    otherwise->GetActionData()->PropertyType = kTFActionTagPush;
    otherwise->GetActionData()->Word3 = 3;
    rule->SetElseConfigured(0, 1);
    otherwise->SetConfigured(1);

    rules.SetModuleEnable(1);
    rules.GetRemoteActionServerList()->sourceIps.append(QStringLiteral("10.20.30.40"));
}

// Reads only the first line, trims its line ending and takes the text between the fixed words as
// the model name, inner spaces included. A file that cannot be opened or has another first line
// gives an empty string, which OpenProject then fails to match to a model.
QString ModelNameOfDeviceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString banner = QString::fromLatin1(file.readLine()).trimmed();
    static const QRegularExpression kBanner(QStringLiteral("^Tessaro (.*) Remote Ethernet I/O Server Configuration$"));
    const QRegularExpressionMatch match = kBanner.match(banner);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A missing step anywhere on the path, a null root included, gives an empty string, so OpenProject
// can call this even after a failed load.
QString ProductIdOf(CXMLNode* root)
{
    CXMLNode* product = root ? root->FindElement(QStringLiteral("Product")) : nullptr;
    CXMLNode* system = product ? product->FindElement(QStringLiteral("SystemInformation")) : nullptr;
    CXMLNodeAttr* id = system ? system->FindAttr(QStringLiteral("ModHwId")) : nullptr;
    return id ? id->GetValue() : QString();
}

QByteArray PrintElement(const tinyxml2::XMLElement* element)
{
    tinyxml2::XMLPrinter printer;
    element->Accept(&printer);
    // The bytes are copied because the printer's buffer ends with this function.
    return QByteArray(printer.CStr());
}

} // namespace

AcceptanceTest::AcceptanceTest()
{
    const QDir data(QStringLiteral(PLEXARO_ACCEPTANCE_DATA_DIR));
    // The profile files are copied into the test's own folder before LoadModelProfiles runs, since
    // models can be looked up only once their profiles are loaded.
    for (const QString& name : data.entryList({QStringLiteral("*.ini")}, QDir::Files))
        m_folders.WriteFile(QStringLiteral("program/Model/") + name, CTestFolders::ReadFile(data.filePath(name)));
    EXPECT_GE(LoadModelProfiles(), 4);
}

AcceptanceTest::~AcceptanceTest()
{
    // The group manager outlives a single fixture, so it is released here to keep one test's
    // configurations out of the next.
    CGroupMgr::ReleaseInstance();
}

// Makes the main unit with one module in slot 1 and another in slot 2. SetAwayFromDefaults relies
// on this layout when it treats position 0 as the main unit and later positions as modules.
CDeviceConfig* AcceptanceTest::AddFullConfig(CDeviceConfigGroup& group)
{
    CDeviceConfig* config = group.AddDeviceConfig(QString::fromLatin1(kAcceptanceMain));
    config->AddDeviceConfigSlot(QString::fromLatin1(kAcceptanceModuleA), 1, false, 1);
    config->AddDeviceConfigSlot(QString::fromLatin1(kAcceptanceModuleB), 2, false, 1);
    return config;
}

// Releasing the instance drops the groups it held, so do not use configurations taken from it
// earlier. The next GetInstance call starts with a new manager.
CDeviceConfigGroup* AcceptanceTest::FreshProjectGroup()
{
    CGroupMgr::ReleaseInstance();
    return CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
}

bool AcceptanceTest::ZipToolPresent()
{
    // A missing file is not executable either, so both cases give false.
    return QFileInfo(GetZipToolPath()).isExecutable();
}

bool AcceptanceTest::SaveProject(const QString& projectPath)
{
    // The target folder may not exist yet, so it is created before the archive is written.
    QDir().mkpath(QFileInfo(projectPath).absolutePath());
    CProjectArchive::SaveContent content;
    content.groups = CGroupMgr::GetInstance()->ConfigMembers();
    CRecordingLog log;
    const CProjectArchive::SaveResult saved = CProjectArchive(&log).Save(projectPath, content);
    // The failure is recorded with the path and also returned, so a caller can stop before it
    // tries to open a project that was not written.
    EXPECT_EQ(saved.status, CProjectArchive::SaveStatus::Saved) << saved.path.toStdString();
    return saved.status == CProjectArchive::SaveStatus::Saved;
}

// Loads in two passes. While the archive is being opened, each member becomes a configuration in
// the new group; afterwards the XML members are read again for their service part.
OpenedProject AcceptanceTest::OpenProject(const QString& projectPath)
{
    OpenedProject opened;
    CDeviceConfigGroup* group = FreshProjectGroup();
    CRecordingLog log;
    QStringList xmlMembers;
    opened.result = CProjectArchive(&log).Open(
        projectPath,
        [&](int, const QString& path, ConfigMemberKind kind) {
            // The raw bytes are kept before any parsing, so a test can still compare a member that
            // fails to load.
            opened.members.push_back({kind, CTestFolders::ReadFile(path)});
            if (kind == ConfigMemberKind::DeviceText) {
                // Device text names its model in the first line, while XML identifies it by
                // product id. Text members return early and so take no part in the second pass.
                const QString key = FindModelNameByPathText(ModelNameOfDeviceText(path));
                EXPECT_FALSE(key.isEmpty()) << path.toStdString();
                if (!key.isEmpty()) {
                    EXPECT_EQ(group->AddDeviceConfig(key)->LoadTextExport(path), S_OK);
                }
                return;
            }
            CXMLParser* parser = CXMLParser_New();
            CXMLNode* root = nullptr;
            EXPECT_EQ(parser->Load(path, &root), 0) << path.toStdString();
            const QString key = FindModelNameByProductId(ProductIdOf(root));
            EXPECT_FALSE(key.isEmpty()) << path.toStdString();
            // Only members that produced a configuration are remembered for the second pass. The
            // root belongs to the parser's document, so it is used before the parser is released.
            if (root && !key.isEmpty()) {
                group->AddDeviceConfig(key)->LoadXML(root, 0, 1);
                xmlMembers.append(path);
            }
            CXMLParser_Release(parser);
        },
        [](int, const QString&) {});
    // Peer-to-peer rules may name other configurations, so they are read once all exist.
    for (const QString& path : xmlMembers) {
        // The file is loaded afresh by path, so the extracted members must still be on disk after
        // Open has returned.
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        if (parser->Load(path, &root) == 0 && root) {
            ConfigGuid guid{};
            // The GUID ties the file to the configuration made from it in the first pass. A
            // missing or unreadable GUID, or one no configuration has, skips the service part
            // without a failure.
            if (CXMLNodeAttr* text = root->FindAttr(QStringLiteral("GUID")); text && ConfigGuidFromText(text->GetValue(), guid)) {
                if (CDeviceConfig* config = group->FindByGUID(guid))
                    config->LoadServiceConfiguration(root);
            }
        }
        CXMLParser_Release(parser);
    }
    opened.log = log.Lines();
    return opened;
}

// Call this once on a newly made configuration. Several switches are inverted, so a second call
// would turn them back, and rules and profiles would be added again. Properties a model lacks are
// passed over silently.
void SetAwayFromDefaults(CDeviceConfig& config)
{
    for (int p = 0; p < config.GetSlotCount(); ++p) {
        CDeviceConfigSlot* slot = config.GetSlotAt(p);
        if (auto* io = PropertyOf<CDeviceIOProperty>(slot, kPropIO)) {
            PopulateEveryKind(*io);
            // Only positions after the main unit go through device text, and the fit has to follow
            // the populating step whose values it adjusts.
            if (p > 0)
                FitModuleText(*io);
        }
        if (auto* modbus = PropertyOf<CDeviceModbusSettingProperty>(slot, kPropModbus))
            SetModbus(*modbus, p);
    }
    CDeviceConfigSlot* main = config.GetSlot(0);
    if (auto* info = PropertyOf<CDeviceGeneralInfoProperty>(main, kPropGeneralInfo))
        SetGeneralInfo(config, *info);
    if (auto* network = PropertyOf<CDeviceNetworkSettingProperty>(main, kPropNetwork))
        SetNetwork(*network);
    if (auto* snmp = PropertyOf<CDeviceSNMPServerSettingProperty>(main, kPropSNMP))
        SetSnmp(*snmp);
    if (auto* snmp = PropertyOf<CDeviceSNMPServerV1V2CSettingProperty>(main, kPropSNMPV1V2C))
        SetSnmpV1V2C(*snmp);
    if (auto* serial = PropertyOf<CDeviceSerialSettingProperty>(main, kPropSerial))
        SetSerial(*serial);
    if (auto* p2p = PropertyOf<CDeviceP2PPropertyEx>(main, kPropP2P))
        SetP2P(*p2p);
    if (auto* rules = PropertyOf<CTFproperty>(main, kPropTapflow))
        SetRules(*rules);
    // The tag pools follow the channels and serial tags set above.
    for (int p = 0; p < config.GetSlotCount(); ++p) {
        // Must come before SetDataLogging, which copies its profile tags from these pools, and
        // after SetSerial and the channel setup.
        if (auto* log = PropertyOf<CDeviceDataLoggingProperty>(config.GetSlotAt(p), kPropDataLogging))
            log->InitvTag();
    }
    if (auto* log = PropertyOf<CDeviceDataLoggingProperty>(main, kPropDataLogging))
        SetDataLogging(config, *log);
    // Tags name channels and serial entries, so they are chosen once those stand.
    for (int p = 0; p < config.GetSlotCount(); ++p) {
        if (auto* vopc = PropertyOf<CDeviceVOPCProperty>(config.GetSlotAt(p), kPropVOPC))
            SetVOPC(*vopc, p == 0);
    }
}

// Replaces the value of each matching attribute so that values which change between runs do not
// count as differences: with GUID, the text GUID="ab12" becomes GUID="*". The word boundary keeps
// longer names such as MyGUID unchanged. The name goes into the pattern unescaped, so pass plain
// attribute names.
QByteArray MaskAttribute(QByteArray xml, const QByteArray& attribute)
{
    const QRegularExpression pattern(QStringLiteral("\\b%1=\"[^\"]*\"").arg(QString::fromLatin1(attribute)));
    return QString::fromUtf8(xml).replace(pattern, QString::fromLatin1(attribute) + QStringLiteral("=\"*\"")).toUtf8();
}

// Replaces whole lines and keeps a carriage return, so "Time=12:30\r" becomes "Time=*\r" for the
// key Time. The match is by prefix: a line starting with TimeZone would be masked too, so choose a
// key that no other line begins with.
QByteArray MaskTextLine(QByteArray text, const QByteArray& key)
{
    QList<QByteArray> lines = text.split('\n');
    for (QByteArray& line : lines) {
        if (line.startsWith(key))
            line = key + (line.endsWith('\r') ? "=*\r" : "=*");
    }
    return lines.join('\n');
}

// Names each stored area and pairs it with its printed XML, in document order and with repeated
// names kept. Slot_0 is split into its child elements, such as "Slot_0/" plus the child's name,
// while other slots stay whole. XML that does not parse or has no Product gives an empty list, so
// check for that before comparing two results.
std::vector<std::pair<QString, QByteArray>> StoredSettingAreas(const QByteArray& xml)
{
    std::vector<std::pair<QString, QByteArray>> areas;
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.constData(), static_cast<size_t>(xml.size())) != tinyxml2::XML_SUCCESS)
        return areas;
    const tinyxml2::XMLElement* product = document.RootElement() ? document.RootElement()->FirstChildElement("Product") : nullptr;
    if (!product)
        return areas;
    auto addChildren = [&areas](const QString& prefix, const tinyxml2::XMLElement* parent) {
        // A null parent yields no areas, which lets the service part at the end be passed in
        // without checking that it exists.
        for (const auto* e = parent ? parent->FirstChildElement() : nullptr; e; e = e->NextSiblingElement())
            areas.emplace_back(prefix + QString::fromUtf8(e->Name()), PrintElement(e));
    };
    const tinyxml2::XMLElement* device = product->FirstChildElement("DeviceConfiguration");
    for (const auto* slot = device ? device->FirstChildElement() : nullptr; slot; slot = slot->NextSiblingElement()) {
        const QString name = QString::fromUtf8(slot->Name());
        if (name == QLatin1String("Slot_0"))
            addChildren(QStringLiteral("Slot_0/"), slot);
        else
            areas.emplace_back(name, PrintElement(slot));
    }
    addChildren(QStringLiteral("ServiceConfiguration/"), product->FirstChildElement("ServiceConfiguration"));
    return areas;
}

// Returns the section from its header up to the next line that starts with a bracket, or an empty
// array if the header is absent.
QByteArray TextSection(const QByteArray& text, const QByteArray& header)
{
    const qsizetype start = text.indexOf(header);
    if (start < 0)
        return {};
    // The search starts behind the header so that it cannot find the section itself. In
    // "[A]\nx=1\n[B]" the match is at 7, and taking 7 + 1 bytes keeps the last line's newline but
    // not the next bracket. Without a further section the rest of the text is taken.
    const qsizetype next = text.indexOf("\n[", start + header.size());
    return text.mid(start, next < 0 ? -1 : next + 1 - start);
}

// Compares line by line at equal positions, so one inserted line makes the lines after it differ
// as well. At most twelve differences are listed. An empty result means that the texts agree apart
// from whitespace at the ends of lines.
std::string LineDifferences(const QByteArray& expected, const QByteArray& actual)
{
    const QList<QByteArray> a = expected.split('\n');
    const QList<QByteArray> b = actual.split('\n');
    std::string out;
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 12; ++i) {
        // Trimming also removes carriage returns, so line endings do not count. The marker stands
        // in for a line that the shorter text does not have.
        const QByteArray left = i < a.size() ? a[i].trimmed() : QByteArray("<none>");
        const QByteArray right = i < b.size() ? b[i].trimmed() : QByteArray("<none>");
        if (left == right)
            continue;
        // Long lines (element texts, one-line subtrees) are shown from a little before they part.
        qsizetype from = 0;
        while (from < left.size() && from < right.size() && left[from] == right[from])
            ++from;
        // If the lines part at offset 100, output starts at offset 20, shown as column 21; if they
        // part within the first 80 bytes, it starts at the beginning. Columns count from the
        // trimmed text.
        from = std::max<qsizetype>(0, from - 80);
        out += "line " + std::to_string(i + 1) + " from column " + std::to_string(from + 1) + "\n  expected: " +
               left.mid(from, 240).toStdString() + "\n  actual:   " + right.mid(from, 240).toStdString() + "\n";
        ++shown;
    }
    // Added even when the limit of twelve ended the loop, so missing or extra lines further down
    // are still reported.
    if (a.size() != b.size())
        out += "line counts " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + "\n";
    return out;
}
