/*
 * Builds a demonstration project and saves it. MakeProject adds the found devices, then one
 * configuration per entry of a fixed table, filling in serial, peer-to-peer, Modbus, logging and
 * rule settings by the entry's position, and finally the fixture model files. The helpers look up
 * a property on the main unit in slot 0 and most of them return quietly when it is missing, so a
 * model lacking a feature is still added. Several settings refer to one another by number, which
 * makes the order of the calls matter.
 */
#include "GalleryFixture.h"

#include "DeviceForm.h"
#include "MainFrame.h"

#include "GateSelection.h"
#include "TFElseEvent.h"
#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "ProgramSettings.h"
#include "TextHelpers.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/ModbusMasterCodes.h"

#include <QDateTime>

#include <cstdio>
#include <cstring>
#include <memory>

namespace galleryfixture {

namespace {

// The gallery's configurations, in project order: main units of the shipped models with their
// modules, and after them one of every fixture model file "Gallery-*.ini" the script put into
// the program folder (variants no shipped model reaches).
struct FixtureConfig {
    const char* model;
    // Added in this order after the main unit, so for the first configuration X-A4T4 goes to slot
    // 1 and X-D16 to slot 2.
    std::vector<const char*> modules;
};
// The position in this table decides which extra settings a configuration gets: 0 receives the
// serial, peer-to-peer, Modbus master and profile data, 2 the Z3100 logging. Reordering the
// entries means changing those constants too.
const FixtureConfig kFixtureConfigs[] = {
    {"N7600-C8A2", {"X-A4T4", "X-D16"}},
    {"K3100-R8A4", {}},
    {"Z3100-R6", {}},
    {"N7600-L8D", {}},
    {"N7600-W8D", {}},
    {"N3300-A8", {}},
};

// The gallery's found devices, as a search and a gateway would have added them: a direct device
// with a stored login, one behind a gateway, a K3100 in lock mode and the edge controller.
struct FixtureDevice {
    const char* name;
    const char* ip;
    uint16_t productId;
    uint8_t macLast;
    int32_t lockMode;
    const char* gatewayName; // behind a gateway when given
};
// The entry with the stored login has to stay first, since AddFixtureDevices gives the login to
// the device at index 0.
const FixtureDevice kFixtureDevices[] = {
    {"Boiler-House", "192.168.1.20", 0x7658, 0x20, 0, nullptr},
    {"Pump-North", "10.8.0.31", 0x7690, 0x31, 0, "GVX-North"},
    {"Line-3", "192.168.1.40", 0x3101, 0x40, 1, nullptr},
    {"Edge-Q1", "192.168.1.50", 0x8810, 0x50, 0, nullptr},
};

// The configuration whose main unit logs with the gallery's two data-logging profiles.
constexpr int kProfilesConfig = 0;
// The Z3100 head, whose profile logs and uploads by the rule schedules.
constexpr int kZ3100LoggingConfig = 2;

void PutCondition(CTFRule* rule, int ownId, int kind, int channel, const QString& name)
{
    // Reuses a condition that already has this id, so a rule that comes with conditions is
    // overwritten in place rather than given duplicates.
    CTFTrigger* t = rule->FindTrigger(ownId) ? rule->FindTrigger(ownId) : rule->AddTrigger(ownId);
    if (!t)
        return;
    TFConditionData& data = *t->GetConditionData();
    // Resets the data of a reused condition, so nothing from its earlier kind remains beside the
    // new one.
    data = {};
    data.TriggerType = kTFTriggerEvent;
    data.Kind = kind;
    if (kind == kTFEventDI) {
        // A digital input needs to say where it is read: the main unit of the configuration that
        // owns the rule's page. Other kinds keep the empty source from the reset, and their
        // channel argument is ignored.
        data.SourceSlot = rule->GetPage()->GetOwnerConfig()->GetSlot(0);
        data.SourceChannel = channel;
    }
    t->SetName(name);
    t->SetConfigured(1);
}

template <class Event>
void PutAction(CTFRule* rule, Event* (CTFRule::*find)(int) const, Event* (CTFRule::*add)(int), int ownId,
               int kind, const QString& name)
{
    // The two member pointers select the THEN or the ELSE list, so one body serves both event
    // types. As with conditions, an existing event with this id is reused.
    Event* e = (rule->*find)(ownId) ? (rule->*find)(ownId) : (rule->*add)(ownId);
    if (!e)
        return;
    TFActionData& data = *e->GetActionData();
    data.PropertyType = kind;
    data.Word3 = kind == kTFActionTagPush ? 2 : 0;
    e->SetName(name);
    e->SetConfigured(1);
}

// A gate of the rule used with that logic and those inputs, wired as the gate dialog's OK does.
void PutGate(CTFRule* rule, int gateId, int logic, const std::vector<CTFBaseObj*>& inputs)
{
    // Gate ids run in blocks of eight per layer, with layers counted from 1 and places from 0.
    // Gate 3 is layer 1, place 3; gate 9 is layer 2, place 1; gate 16 is layer 3, place 0.
    const int layer = gateId / 8 + 1;
    const int deep = gateId % 8;
    CTFGate* gate = rule->FindGateById(gateId) ? rule->FindGateById(gateId) : rule->AddGate(gateId, layer, deep, logic);
    if (!gate)
        return;
    // Inputs, logic and the used mark are all set before the wires are built. The logic is set
    // again below because a reused gate did not pass through AddGate with it.
    ApplyGateSelection(*rule, layer, deep, inputs);
    gate->SetLogicType(logic);
    gate->SetUsed(1);
    gate->BuildWires();
    rule->UpdateAddButtons(layer);
}

void FinishRule(CTFRule* rule)
{
    // Called last for a rule, once its conditions, gates and actions are in place, so the three
    // hint texts describe the finished rule.
    rule->CreateTriggerHintText();
    rule->CreateThenHintText();
    rule->CreateElseHintText();
}

void AddRichRules(CTFproperty* rules)
{
    // A project's rule property may already hold its first rule; that one is filled in, and a new
    // one is made only when the list is empty.
    CTFRule* rule = rules->GetRuleCount() ? rules->FindRule(0) : rules->AddFirstRule();
    const char* const conditions[] = {"Door open", "Door closed", "Start-up", "Pump running",
                                      "Tank full", "Start-up check", "Alarm reset", "Level switch"};
    // Conditions 2 and 5 are start-up events. The others are digital inputs on channel i % 4, so
    // conditions 0, 1, 3, 4, 6 and 7 read channels 0, 1, 3, 0, 2 and 3.
    for (int i = 0; i < 8; ++i)
        PutCondition(rule, i, i == 2 || i == 5 ? kTFEventStartUp : kTFEventDI, i % 4, QString::fromLatin1(conditions[i]));
    // These look an input up at the moment of the call, so a gate must have been put before it can
    // feed another. That is why the gates are made layer by layer: 0 to 4, then 8 and 9, then 16.
    auto c = [rule](int ownId) -> CTFBaseObj* { return rule->FindTrigger(ownId); };
    auto g = [rule](int gateId) -> CTFBaseObj* { return rule->FindGateById(gateId); };
    PutGate(rule, 0, AND_LOGIC, {c(0), c(1)});
    PutGate(rule, 1, OR_LOGIC, {c(2), c(3)});
    PutGate(rule, 2, NOT_LOGIC, {c(4)});
    PutGate(rule, 3, OR_LOGIC, {c(5), c(6)});
    // Incomplete: an AND gate with one input, feeding nothing.
    PutGate(rule, 4, AND_LOGIC, {c(7)});
    PutGate(rule, 8, AND_LOGIC, {g(0), g(1)});
    PutGate(rule, 9, OR_LOGIC, {g(2), g(3)});
    // The end of the tree: gate 8 joins gates 0 and 1, gate 9 joins 2 and 3, and this one joins 8
    // and 9, so conditions 0 to 6 all reach it.
    PutGate(rule, 16, OR_LOGIC, {g(8), g(9)});
    const char* const thenActions[] = {"Push tags", "Restart", "Push tags again", "Restart unit",
                                       "Push to OPC", "Reboot", "Push once more", "Final restart"};
    for (int i = 0; i < 8; ++i)
        PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, i, i % 2 ? kTFActionReboot : kTFActionTagPush,
                  QString::fromLatin1(thenActions[i]));
    PutAction(rule, &CTFRule::FindElseEvent, &CTFRule::AddElseEvent, 0, kTFActionTagPush, QStringLiteral("Stop push"));
    PutAction(rule, &CTFRule::FindElseEvent, &CTFRule::AddElseEvent, 1, kTFActionReboot, QStringLiteral("Restart"));
    FinishRule(rule);

    // An AND gate with one input, and a condition that feeds nothing.
    rule = rules->AddRule(1);
    PutCondition(rule, 0, kTFEventDI, 0, QStringLiteral("Door open"));
    PutCondition(rule, 1, kTFEventDI, 1, QStringLiteral("Door closed"));
    PutCondition(rule, 2, kTFEventStartUp, 0, QStringLiteral("Start-up"));
    // Ids count afresh in each rule, so gate 0 and conditions 0 to 2 here have nothing to do with
    // those of the first rule.
    PutGate(rule, 0, OR_LOGIC, {rule->FindTrigger(0), rule->FindTrigger(1)});
    PutGate(rule, 1, AND_LOGIC, {rule->FindTrigger(2)});
    PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, 0, kTFActionTagPush, QStringLiteral("Push tags"));
    FinishRule(rule);
    // One refresh after both rules are complete covers everything added above.
    rules->RefreshCanvas();
}

// The service settings the rule service pages show: two timers, a periodic and a holiday
// schedule, a CGI request and command, a remote-action target and source, two phone-book
// entries with an SMS message to the first and an SMS command.
void AddServiceSettings(CTFproperty* rules)
{
    const struct {
        const char* name;
        const char* seconds;
        int enable;
    } timers[] = {{"Pump_Delay", "30", 1}, {"Alarm_Hold", "300", 0}};
    for (const auto& each : timers) {
        auto timer = std::make_unique<TFTimerItem>();
        timer->name = QString::fromLatin1(each.name);
        timer->seconds = QString::fromLatin1(each.seconds);
        timer->enable = each.enable;
        // The index is the timer's position in the list, so it is taken before the push: 0 and 1
        // when the list starts empty.
        timer->index = int(rules->GetTimerList()->list.size());
        rules->GetTimerList()->list.push_back(std::move(timer));
    }
    // A time of day is stored as seconds since the epoch, in local time on 2 January 1970. On that
    // date the value stays positive in time zones ahead of UTC: 00:00 at UTC+2 gives 79200, where
    // 1 January would give -7200.
    auto atTime = [](int hour) { return QDateTime(QDate(1970, 1, 2), QTime(hour, 0), Qt::LocalTime).toSecsSinceEpoch(); };
    auto periodic = std::make_unique<TFScheduleItem>();
    periodic->kind = 0;
    periodic->name = QStringLiteral("Working_Hours");
    periodic->startTime = atTime(8);
    periodic->endTime = atTime(17);
    // The first and last of the seven flags are clear and the five between them are set.
    periodic->dayFlags = {0, 1, 1, 1, 1, 1, 0};
    periodic->startDate = QDateTime(QDate(2026, 1, 5), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    periodic->endDate = periodic->startDate;
    // AddZ3100Logging names the schedules by these indexes, 100 for logging and 101 for uploading,
    // so the numbers must be changed in both places.
    periodic->index = 100;
    rules->GetScheduleList()->list.push_back(std::move(periodic));
    auto holiday = std::make_unique<TFScheduleItem>();
    holiday->kind = 1;
    holiday->name = QStringLiteral("Plant_Holidays");
    // Two of the holiday's entries are filled, the second being 12/25 from 6:00 to 18:00; the
    // remaining ones keep their defaults.
    holiday->days[0] = {1, QStringLiteral("1"), QStringLiteral("1"), atTime(0), atTime(23)};
    holiday->days[1] = {1, QStringLiteral("12"), QStringLiteral("25"), atTime(6), atTime(18)};
    holiday->index = 101;
    rules->GetScheduleList()->list.push_back(std::move(holiday));

    auto request = std::make_unique<TFCgiCommandItem>();
    request->name = QStringLiteral("Pump_Report5");
    request->domain = QStringLiteral("scada.example.com");
    request->path = QStringLiteral("cgi-bin/report");
    request->query = QStringLiteral("pump=1&state=on");
    request->retry = QStringLiteral("3");
    request->retryInterval = QStringLiteral("10");
    request->interval = QStringLiteral("0");
    rules->GetCgiCommandList()->list.push_back(std::move(request));
    auto command = std::make_unique<TFCgiServerItem>();
    command->name = QStringLiteral("Start_Pump8");
    command->command = QStringLiteral("start_pump");
    rules->GetCgiServerList()->list.push_back(std::move(command));
    auto target = std::make_unique<TFRemoteActionItem>();
    target->name = QStringLiteral("Open_Valve3");
    target->ip = QStringLiteral("192.168.1.30");
    target->id = 2;
    rules->GetRemoteActionList()->list.push_back(std::move(target));
    auto source = std::make_unique<TFRemoteActionItem>();
    source->name = QStringLiteral("Remote_Stop4");
    source->remoteType = 1;
    source->gatewayId = QStringLiteral("17");
    source->id = 0;
    rules->GetRemoteActionServerList()->list.push_back(std::move(source));
    rules->RegroupSources();

    const struct {
        const char* name;
        const char* number;
    } book[] = {{"Shift_Lead", "+4915112345678"}, {"Maintenance", "+4930987654"}};
    for (const auto& each : book) {
        auto entry = std::make_unique<TFPhoneItem>();
        // The id is the entry's position, so with an empty book Shift_Lead gets 0 and Maintenance
        // gets 1.
        entry->uniqueId = int(rules->GetPhoneBook()->list.size());
        entry->name = QString::fromLatin1(each.name);
        entry->number = QString::fromLatin1(each.number);
        rules->GetPhoneBook()->list.push_back(std::move(entry));
    }
    auto sms = std::make_unique<TFSmsItem>();
    sms->name = QStringLiteral("Tank_Alarm000009");
    sms->content = QStringLiteral("Tank level high at $<TIME>");
    // The message carries its own copy of the recipient's id, name and number. They have to match
    // the first phone-book entry above, or the message would point to one person and show another.
    sms->recipients[0].uniqueId = 0;
    sms->recipients[0].name = QStringLiteral("Shift_Lead");
    sms->recipients[0].number = QStringLiteral("+4915112345678");
    sms->synchronicityRetry = QStringLiteral("2");
    sms->interval = QStringLiteral("30");
    rules->GetSmsList()->list.push_back(std::move(sms));
    auto smsCommand = std::make_unique<TFCgiServerItem>();
    smsCommand->name = QStringLiteral("Pump_Off8");
    smsCommand->command = QStringLiteral("PUMP OFF");
    rules->GetSmsServerList()->list.push_back(std::move(smsCommand));
}

// The e-mail and SNMP trap settings their pages show: a server with its login user, an address
// book of two addresses and a group of both, an e-mail to the group, and a trap to one server
// carrying the main unit's first channel.
void AddMessageSettings(CDeviceConfig* config, CTFproperty* rules)
{
    rules->GetEmailServer()->userName = QStringLiteral("plant.alerts");
    // A reference to the list itself, so the pushes below change the rule property's address book
    // directly.
    auto& book = rules->GetMailListCenter()->list;
    const struct {
        const char* name;
        const char* address;
    } singles[] = {{"Operations", "operations@example.com"}, {"Maintenance", "maintenance@example.com"}};
    for (const auto& each : singles) {
        auto entry = std::make_unique<TFMailListItem>();
        // Ids follow the list position: in an empty book the two addresses get 0 and 1, and the
        // group after them gets 2.
        entry->uniqueId = int(book.size());
        entry->members = {{QString::fromLatin1(each.name), QString::fromLatin1(each.address)}};
        book.push_back(std::move(entry));
    }
    auto group = std::make_unique<TFMailListItem>();
    group->uniqueId = int(book.size());
    group->isGroup = 1;
    group->groupName = QStringLiteral("On_Call");
    // The group is not in the book yet, so the loop meets the single addresses only and copies the
    // member of each. Pushing the group first would make it collect from itself.
    for (const auto& entry : book)
        group->members.push_back(entry->members.front());
    book.push_back(std::move(group));

    auto email = std::make_unique<TFEmailItem>();
    email->name = QStringLiteral("Tank_High2");
    email->subject = QStringLiteral("Tank level high");
    email->senderName = QStringLiteral("Plant N7600");
    email->senderAddress = QStringLiteral("plant@example.com");
    // The last entry is the group pushed just before. The e-mail takes its id and also its raw
    // address, while the book keeps the ownership, so the entry must outlive the e-mail's use of
    // it. Growth of the list does no harm, as it moves the owning pointers and not the entries.
    email->mailUniqueId = book.back()->uniqueId;
    email->recipient = book.back().get();
    email->content = QStringLiteral("Tank level high at $<TIME>");
    rules->GetEmailList()->list.push_back(std::move(email));

    auto trap = std::make_unique<TFSnmpTrapItem>();
    trap->name = QStringLiteral("Pump_Fault0");
    trap->server1 = QStringLiteral("192.168.1.100");
    trap->server2 = QStringLiteral("0.0.0.0");
    trap->specificTrap = 3;
    trap->stringValue = QStringLiteral("Pump fault at $<TIME>");
    CDeviceConfigSlot* head = config->GetSlot(0);
    auto* io = head ? dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
    // Without an I/O property or a channel 0 the trap is still added, just with no variable bound
    // to it.
    if (CIOChannelSetting* channel = io ? io->GetChannel(0) : nullptr) {
        TFSnmpTrapVariable& binding = trap->variables[0];
        binding.enabled = 1;
        binding.slotObject = head;
        binding.channel = channel;
        binding.channelIndex = channel->GetFlatIndex();
        binding.channelType = channel->GetType();
        channel->GetDataCenterParameter(binding.dataType, binding.objectIndex);
    }
    rules->GetSnmpTrapList()->list.push_back(std::move(trap));
}

// The gallery's data-logging profiles on the main unit: one logging the analog inputs, one the
// digital inputs, each with the tags of its kind.
void AddFixtureProfiles(CDeviceConfig* config)
{
    // A null configuration, an absent main unit and a unit without data logging all end here, with
    // nothing changed.
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* log = head ? dynamic_cast<CDeviceDataLoggingProperty*>(head->GetPropertyByType(kPropDataLogging)) : nullptr;
    if (!log)
        return;
    const struct {
        const char* name;
        int size;
        int perFile;
        int type;
    } profiles[] = {{"PLANT6", 512, 1000, kIoTypeAI}, {"LINE6", 600, 2000, kIoTypeDI}};
    int number = 0;
    for (const auto& each : profiles) {
        auto profile = std::make_unique<CDataLogProfile>();
        profile->Name = QString::fromLatin1(each.name);
        profile->TotalSizeMB = each.size;
        profile->MaxRecordsPerFile = each.perFile;
        // The profiles are numbered from 0 in table order: PLANT6 is 0 and LINE6 is 1.
        profile->UniqueID = number++;
        profile->ReleaseDate = QStringLiteral("20260101000000");
        for (int i = 0; i < log->GetTagCount(); ++i) {
            const CTagSetting* tag = log->GetTag(static_cast<uint32_t>(i));
            // Serial tags are passed over whatever their type. They can exist by now, because
            // MakeProject sets up the serial ports of the same configuration before it adds the
            // profiles.
            if (tag->IsSerial || tag->TypeOrIndex != each.type)
                continue;
            auto copy = std::make_unique<DataLoggingTag>();
            // The cast assigns only the CTagSetting part of the logging tag; the selection mark
            // belongs to the derived type and is set separately. The profile thus owns copies, not
            // the tags of the property.
            static_cast<CTagSetting&>(*copy) = *tag;
            copy->selected = 1;
            profile->Tags.push_back(std::move(copy));
        }
        log->AddProfile(std::move(profile));
    }
}

// The Z3100 head's logging: a 4 GB card with a buffer, and a profile that logs during the
// working hours and uploads to the first FTP client when the holidays begin.
void AddZ3100Logging(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* log = head ? dynamic_cast<CDeviceDataLoggingProperty*>(head->GetPropertyByType(kPropDataLogging)) : nullptr;
    if (!log)
        return;
    log->SetFSType(0);
    log->SetExternalMemorySize(4);
    log->SetVOPCProfileSize(500);
    auto profile = std::make_unique<CDataLogProfile>();
    profile->Name = QStringLiteral("SHIFT6");
    profile->TotalSizeMB = 1024;
    profile->MaxRecordsPerFile = 5000;
    profile->ReleaseDate = QStringLiteral("20260101000000");
    profile->LoggingOption = 1;
    // These are schedule indexes made by AddServiceSettings: 100 is Working_Hours and 101 is
    // Plant_Holidays. MakeProject therefore adds the service settings before this logging.
    profile->LoggingSchedules = {100};
    profile->UploadOption = 1;
    profile->UploadSchedules = {101};
    profile->TimeRange = 24;
    log->AddProfile(std::move(profile));
}

// One complete rule: two conditions through an OR gate, a THEN and an ELSE action.
void AddCompleteRules(CTFproperty* rules)
{
    // Fills in an existing first rule or makes one, as AddRichRules does. Neither condition is a
    // digital input, so the rule needs no source channel.
    CTFRule* rule = rules->GetRuleCount() ? rules->FindRule(0) : rules->AddFirstRule();
    PutCondition(rule, 0, kTFEventStartUp, 0, QStringLiteral("Start-up"));
    PutCondition(rule, 1, kTFEventModbusHostFail, 0, QStringLiteral("Host lost"));
    PutGate(rule, 0, OR_LOGIC, {rule->FindTrigger(0), rule->FindTrigger(1)});
    PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, 0, kTFActionTagPush, QStringLiteral("Push tags"));
    PutAction(rule, &CTFRule::FindElseEvent, &CTFRule::AddElseEvent, 0, kTFActionTagPush, QStringLiteral("Stop push"));
    FinishRule(rule);
    rules->RefreshCanvas();
}

void AddFixtureDevices()
{
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    // Each device passes through a search entry, the same record type the panel's own device
    // functions take, and the manager creates the device from it.
    for (const FixtureDevice& fixture : kFixtureDevices) {
        SearchResultEntry entry;
        CopyFixedText(entry.record.ServerName, fixture.name);
        CopyFixedText(entry.record.IP, fixture.ip);
        entry.record.ModHwId = fixture.productId;
        // The first five bytes are shared, and the last one tells the devices apart, so macLast
        // must differ between table entries.
        const uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x2A, 0x10, fixture.macLast};
        std::memcpy(entry.record.MAC, mac, sizeof mac);
        entry.record.LockMode = fixture.lockMode;
        CDevice* device = devices->AddFromSearchEntry(entry);
        // The gateway data is set on the finished device, because it is not part of the search
        // record filled above. Just one entry of the table, Pump-North, names a gateway.
        if (fixture.gatewayName) {
            static const char kGatewayIp[] = "10.8.0.1";
            device->SetFromGateway(1);
            device->SetGatewayIP(kGatewayIp, static_cast<int>(std::strlen(kGatewayIp)));
            device->SetGatewayName(QString::fromLatin1(fixture.gatewayName));
        }
    }
    // A login typed earlier: its cells show the user and the masked password, "Lock" says N.
    static const char kUser[] = "admin";
    static const char kPassword[] = "gallery-pw";
    // Index 0 is Boiler-House only if the device manager was empty beforehand, so this function
    // expects to run on a fresh project.
    devices->GetAt(0)->SetUserName(kUser, static_cast<int>(std::strlen(kUser)));
    devices->GetAt(0)->SetPassword(kPassword, static_cast<int>(std::strlen(kPassword)));
}

// The peer-to-peer map of the gallery's first configuration: two rules that drive its own DO 0
// and DO 2 from inputs of two remote units (DO 1 stays free for the rule dialog's picture).
constexpr int kP2PRulesConfig = 0;

void AddP2PRules(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* p2p = head ? dynamic_cast<CDeviceP2PPropertyEx*>(head->GetPropertyByType(kPropP2P)) : nullptr;
    if (!p2p)
        return;
    struct FixtureRule {
        uint32_t remoteIp;
        int remoteSlot;
        const char* remoteModule;
        int inputChannel;
        int outputChannel;
    };
    const FixtureRule rules[] = {{0xC0A80114u, 1, "X-D16", 3, 0}, {0xC0A80128u, 0, "N7600-C8A2", 2, 2}};
    for (const FixtureRule& fixture : rules) {
        auto rule = std::make_unique<CP2PRule>();
        rule->RemoteIp = fixture.remoteIp;
        rule->RemoteSlot = fixture.remoteSlot;
        rule->RemoteModule = QString::fromLatin1(fixture.remoteModule);
        rule->InputType = kP2PKindDI;
        rule->InputChannel = fixture.inputChannel;
        // Slot 0 is the main unit itself, so the outputs are its own and not those of an expansion
        // module.
        rule->LocalSlot = 0;
        rule->OutputType = kP2PKindDO;
        rule->OutputChannel = fixture.outputChannel;
        p2p->AddRule(rule);
    }
}

// The serial ports of the gallery's first configuration: port 1 polls Modbus serial tags, one of
// them a run of three registers; port 2 is a tunnel client.
constexpr int kSerialConfig = 0;

void AddSerialSettings(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* serial = head ? dynamic_cast<CDeviceSerialSettingProperty*>(head->GetPropertyByType(kPropSerial)) : nullptr;
    // Both ports are set or neither: a unit with a single port is left as it is, although the
    // first half would fit it.
    if (!serial || serial->GetPortCount() < 2)
        return;
    struct FixtureTag {
        const char* name;
        int type;
        int conversion;
        int functionCode;
        uint16_t start;
        int deviceId;
        int length;
    };
    // The numbers after the name are type, conversion, function code, start address, device id and
    // length. In Modbus, function 3 reads holding registers, 4 input registers and 2 discrete
    // inputs. TankLevel thus reads input registers from address 10 of device 1, with length 3.
    const FixtureTag tags[] = {{"Flow", 4, 1, 3, 0, 1, 1},
                               {"TankLevel", 6, 1, 4, 10, 1, 3},
                               {"PumpRunning", 1, 3, 2, 0, 2, 1},
                               {"Pressure", 6, 0, 3, 20, 2, 1}};
    CSerialPortSetting* port = serial->GetPort(0);
    port->SetFunction(kSerialModbusTags);
    port->SetBaudRate(9600);
    port->SetSerialMode(kSerialRs485TwoWire);
    for (const FixtureTag& fixture : tags) {
        auto tag = std::make_unique<CSerialTagSetting>();
        tag->TagName = QString::fromLatin1(fixture.name);
        tag->TagType = fixture.type;
        tag->DataConversion = fixture.conversion;
        tag->FunctionCode = fixture.functionCode;
        tag->StartAddr = fixture.start;
        tag->DeviceID = fixture.deviceId;
        tag->Length = fixture.length;
        port->GetTagList().AppendRun(std::move(tag));
    }
    CSerialPortSetting* tunnel = serial->GetPort(1);
    tunnel->SetFunction(kSerialTunnelClient);
    tunnel->SetTunnelServerIP(0xC0A8010A);
    tunnel->SetTunnelServerPort(4001);
}

// The Modbus/TCP master polling profiles of the gallery's first configuration: two slave
// devices, each with a profile named "Profile_0", mapped into every kind of internal register.
constexpr int kMasterProfilesConfig = 0;

void AddMasterProfiles(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* modbus = head ? dynamic_cast<CDeviceModbusSettingProperty*>(head->GetPropertyByType(kPropModbus)) : nullptr;
    // The table below addresses slave devices 0 and 1, so a unit offering fewer than two gets no
    // profiles at all.
    if (!modbus || modbus->GetMasterDeviceCount() < 2)
        return;
    struct FixtureProfile {
        int device;
        const char* name;
        uint16_t deviceId;
        uint16_t function;
        int startAddress;
        uint16_t length;
        uint16_t kind;
    };
    const FixtureProfile profiles[] = {
        {0, "Profile_0", 1, kReadHoldingRegistersId, 0, 4, kRegisterKindWord},
        {0, "TankLevels", 1, kReadInputRegistersId, 100, 6, kRegisterKindFloat},
        {1, "Profile_0", 2, kReadCoilStatusId, 0, 8, kRegisterKindBool},
        {1, "Counters", 2, kReadHoldingRegistersId, 200, 4, kRegisterKindDword},
    };
    for (const FixtureProfile& fixture : profiles) {
        auto profile = std::make_unique<CModbusMasterProfile>();
        profile->ProfileName = QString::fromLatin1(fixture.name);
        profile->DeviceId = fixture.deviceId;
        profile->FunctionTextId = fixture.function;
        profile->StartAddress = fixture.startAddress;
        profile->Length = fixture.length;
        profile->RegisterKind = fixture.kind;
        // A BOOL profile has no byte order to choose and keeps conversion 1, as the page stores it.
        profile->DataFormat = fixture.kind == kRegisterKindBool ? 1 : 0;
        // The quantity is worked out once length, register kind and data format are set, and
        // before the profile is moved into the device's list, after which this pointer is null.
        modbus->UpdateRegisterQuantity(*profile);
        CModbusMasterDevice* device = modbus->GetMasterDevice(fixture.device);
        device->Profiles.push_back(std::move(profile));
        // Runs after each push, so the numbering takes in the profile just added.
        device->NumberProfiles();
    }
}

// Channels of every kind put to use, so each entry of the I/O page shows rows: the second
// terminal of each digital kind in its other mode, a virtual channel averaging an AI, the
// burn-out range on an AI, a resistance RTD and a millivolt TC.
void AddChannelVariety(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* io = head ? dynamic_cast<CDeviceIOProperty*>(head->GetPropertyByType(kPropIO)) : nullptr;
    if (!io)
        return;
    const int modes[][3] = {{kIoKindDI, 1, kIoTypeCounter},     {kIoKindDO, 1, kIoTypePulse},
                            {kIoKindRelay, 1, kIoTypeRelayPulse}, {kIoKindDIO, 1, kIoTypeDO}};
    // Index 1 is the second channel of a kind, counted from 0. A kind the unit lacks gives no
    // channel and its row is skipped, so the same table serves every fixture model.
    for (const auto& [kind, index, type] : modes) {
        if (CIOChannelSetting* channel = io->FindChannel(kind, index))
            channel->SetType(type);
    }
    if (CIOChannelSetting* ai = io->FindChannel(kIoKindAI, 1))
        ai->SetAiRange(kAiRangeBurnout);
    if (CIOChannelSetting* rtd = io->FindChannel(kIoKindRTD, 1))
        rtd->SetRtdSensor(13);
    if (CIOChannelSetting* tc = io->FindChannel(kIoKindTC, 1))
        tc->SetTcSensor(9);
    CIOChannelSetting* vc = io->FindChannel(kIoKindVC, 0);
    CIOChannelSetting* source = io->FindChannel(kIoKindAI, 0);
    // The virtual channel reads the first analog input, so it is set up only when the unit has
    // both. That input is named by slot index and flat index rather than by pointer, and it is a
    // different one from the AI given the burn-out range above.
    if (vc && source)
        vc->Virtual() = IOVirtualSettings{1, head->GetSlotIndex(), source->GetFlatIndex(), 2, 10};
}

} // namespace

// Gives null for a null configuration, an absent main unit or a unit whose property of this type
// is missing or of another class, so callers need a single test.
CTFproperty* RulesOf(CDeviceConfig* config)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(0) : nullptr;
    return slot ? dynamic_cast<CTFproperty*>(slot->GetPropertyByType(kPropTapflow)) : nullptr;
}

// A unit without rule support counts as incomplete, but one that supports rules and has none
// counts as complete, since the loop finds nothing invalid. The first invalid rule settles the
// answer.
bool RulesComplete(CDeviceConfig* config)
{
    CTFproperty* rules = RulesOf(config);
    for (int i = 0; rules && i < rules->GetRuleCount(); ++i) {
        if (!rules->FindRule(i)->IsValid())
            return false;
    }
    return rules != nullptr;
}

CDeviceConfig* AddConfig(CDeviceForm* panel, const QString& model, const std::vector<QString>& modules)
{
    // New configurations go into group 0. If that group is absent or does not accept the model,
    // the model name is printed to stderr and null is returned, which the setting helpers accept.
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    CDeviceConfig* config = group ? group->AddDeviceConfig(model) : nullptr;
    if (!config) {
        std::fprintf(stderr, "no configuration of %s\n", qUtf8Printable(model));
        return nullptr;
    }
    for (const QString& module : modules)
        config->AddDeviceConfigSlot(module, config->GetSlotCount(), false, 1);
    QTreeWidgetItem* item = panel->InsertConfigItem(panel->ConfigRoot(), config);
    // Starts at 1 because the main unit in slot 0 is represented by the configuration's own item.
    // The slots come from the model, so the tree shows what was really added.
    for (int i = 1; i < config->GetSlotCount(); ++i)
        panel->InsertSlotItem(item, config, config->GetSlot(i));
    return config;
}

int MakeProject(CMainFrame* frame, const QString& path)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    AddFixtureDevices();
    int position = 0;
    for (const FixtureConfig& fixture : kFixtureConfigs) {
        std::vector<QString> modules(fixture.modules.begin(), fixture.modules.end());
        CDeviceConfig* config = AddConfig(panel, QString::fromLatin1(fixture.model), modules);
        // Null when the configuration was not made or its unit has no rules; the rule settings
        // below are then skipped, while the other helpers make their own checks.
        CTFproperty* rules = RulesOf(config);
        // Separate tests rather than a chain, because position 0 matches four of them and takes
        // all those settings together.
        if (position == kSerialConfig)
            AddSerialSettings(config);
        if (position == kP2PRulesConfig)
            AddP2PRules(config);
        if (position == kMasterProfilesConfig)
            AddMasterProfiles(config);
        if (position == kProfilesConfig)
            AddFixtureProfiles(config);
        if (rules && position == kZ3100LoggingConfig) {
            // The service settings come first, since the logging profile refers to the schedules
            // they create.
            AddServiceSettings(rules);
            AddZ3100Logging(config);
        }
        if (rules && position == kRichRulesConfig) {
            AddRichRules(rules);
            AddServiceSettings(rules);
            // Comes with the rich rules only; it takes the configuration as well, because the trap
            // binds a channel of the main unit.
            AddMessageSettings(config, rules);
        }
        else if (rules && position == kCompleteRulesConfig)
            AddCompleteRules(rules);
        // Counts a configuration that could not be made too, so the position constants stay in
        // step with the table.
        ++position;
    }
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        // Picks the fixture models by their name prefix and takes main units only. The
        // configuration is added without modules, and a null result is harmless because
        // AddChannelVariety returns on it.
        if (profile->Name.startsWith(QStringLiteral("Gallery-")) && profile->BrainModel)
            AddChannelVariety(AddConfig(panel, profile->Name, {}));
    }
    // The path is set before the save, which takes no path of its own. Whatever nonzero result the
    // save gives is returned as 1.
    SetProjectPath(path);
    return frame->SaveProject() == 0 ? 0 : 1;
}

} // namespace galleryfixture
