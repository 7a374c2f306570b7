// The picture tool: starts the main window as the program does, on any platform plugin, and
// writes pictures of it. Used by scripts/screenshot.sh and scripts/gallery.sh; the program itself
// reads no argument.
//
//   plexaro_screenshot <image.png> [model]
//       the main window with one configuration of a shipped model (the README's picture);
//   plexaro_screenshot [--program-folder <dir>] --make-project <file.prj>
//       writes the gallery's fixture project;
//   plexaro_screenshot [--program-folder <dir>] --project <file.prj> --list
//       prints the gallery's views in tree order, one a line: name, arguments, caption (tabs
//       between them);
//   plexaro_screenshot [--program-folder <dir>] --project <file.prj> --out <image.png>
//                      (--item <config>:<item id> [--tag-type <type label id>]
//                       | --tab <config>:<tab kind> | --dialog <name>
//                       | --deployment | --deployment-operation <string id> | --io-type <config>:<type id>
//                       | --simulator <config>)
//       writes the picture of one view: the settings form with the tree item's page or the tab
//       of the configuration at that position (a tag selection page on the tag type given), a
//       dialog with sample lines, the condition, gate or action dialog, a message content editor
//       holding keywords of the first configuration, the Device Library's Deployment tab with the
//       project's found devices (with the operation of that name chosen and rows filled in as an
//       engineer would before "Submit"), the I/O page with one of its type entries chosen (by the
//       string id of its label), or the configuration's simulator window after a few cycles
//       (the simulator tab's picture shows the canvas after the same cycles). With --item,
//       --row <n> selects row n of the page's list first, and --page-tab <n> chooses tab n of a
//       host page.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PlexaroApp.h"
#include "SettingForm.h"
#include "SettingPageFactory.h"
#include "ShellDialogs.h"

#include "BuiltPages.h"
#include "MassDeployContainer.h"
#include "MassDeployFwrUpdatePage.h"
#include "MassDeployImportPage.h"
#include "MassDeployPage.h"
#include "PhoneEdit.h"
#include "ConflictDlg.h"
#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "IOBasePage.h"
#include "IOSetting.h"
#include "EventBaseTypeSettingDlg.h"
#include "LogicSelectedDlg.h"
#include "TriggerSettingDlg.h"
#include "TypeList.h"
#include "TFContentSetting.h"
#include "TFContentSettingSMS.h"
#include "TFKeywordMenu.h"
#include "TFRulePage.h"
#include "TFSimulatorOperator.h"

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
#include "properties/DeviceP2PPropertyEx.h"
#include "ProgramSettings.h"
#include "StringTable.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// Nobody answers a picture run: every question is declined and nothing is opened.
class CDecliningDialogs final : public IShellDialogs {
public:
    bool RunPreferences(QWidget*) override { return false; }
    bool RunNetworkInterface(const QString&, QWidget*, QString&) override { return false; }
    bool AskStartSearch(QWidget*) override { return false; }
    void ShowAbout(QWidget*) override {}
    bool OpenUrl(const QUrl&) override { return false; }
    bool RunAddDeviceConfig(int, QWidget*, QString&) override { return false; }
    bool RunDuplicate(CDeviceForm*) override { return false; }
    bool RunSortExpansion(CDeviceForm*) override { return false; }
    bool RunConflict(const QString&, const QString&, const QStringList&) override { return false; }
};

struct Options {
    QString image;
    QString model = QStringLiteral("N7600-C8A2");
    QString programFolder;
    QString project;
    QString makeProject;
    bool list = false;
    QString item;
    QString tab;
    QString dialog;
    bool deployment = false;
    int operation = 0;
    QString ioType;
    int row = -1; // with --item: the row of the page's list to select
    int pageTab = -1; // with --item: the tab of a host page to choose
    int tagType = -1; // the I/O type (its label's string id) a tag selection page shows
    QString simulator;
};

// The gallery's configurations, in project order: main units of the shipped models with their
// modules, and after them one of every fixture model file "Gallery-*.ini" the script put into
// the program folder (variants no shipped model reaches).
struct FixtureConfig {
    const char* model;
    std::vector<const char*> modules;
};
const FixtureConfig kFixtureConfigs[] = {
    {"N7600-C8A2", {"X-A4T4", "X-D16"}},
    {"K3100-R8A4", {}},
    {"Z3100-R6", {}},
    {"N7600-L8D", {}},
    {"N7600-W8D", {}},
    {"N3300-A8", {}},
};

// The Deployment tab's operations pictured with rows filled in, besides the tab as it opens.
constexpr int kPicturedOperations[] = {CMassDeployPage::IDS_UPDATE_CONFIG, CMassDeployPage::IDS_UPDATE_FIRMWARE,
                                       CMassDeployPage::IDS_SYSTEM_LOG, CMassDeployPage::IDS_DATE_TIME,
                                       CMassDeployPage::IDS_CHANGE_IP, CMassDeployPage::IDS_CHANGE_NAME,
                                       CMassDeployPage::IDS_LOCATE};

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
const FixtureDevice kFixtureDevices[] = {
    {"Boiler-House", "192.168.1.20", 0x7658, 0x20, 0, nullptr},
    {"Pump-North", "10.8.0.31", 0x7690, 0x31, 0, "GVX-North"},
    {"Line-3", "192.168.1.40", 0x3101, 0x40, 1, nullptr},
    {"Edge-Q1", "192.168.1.50", 0x8810, 0x50, 0, nullptr},
};

// The gallery's rules: the first configuration holds a rich set (full condition and action
// lists, gates in all three layers, an incomplete gate, a second rule with more), the fourth one
// small complete rule, so its simulator tab opens; the rule editor's picture selects a gate of the
// first rule.
constexpr int kRichRulesConfig = 0;
constexpr int kCompleteRulesConfig = 3;
// The configuration whose main unit logs with the gallery's two data-logging profiles.
constexpr int kProfilesConfig = 0;
// The Z3100 head, whose profile logs and uploads by the rule schedules.
constexpr int kZ3100LoggingConfig = 2;
// The pages that list tags by I/O type are pictured with the analog inputs ("AI").
constexpr int kAnalogInputTypeId = 3013;
const char* const kTagTypePages[] = {"CDataLoggingProfileSetting_New", "CVOPCTagSetting"};
constexpr int kSelectedGateId = 8;

CTFproperty* RulesOf(CDeviceConfig* config)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(0) : nullptr;
    return slot ? dynamic_cast<CTFproperty*>(slot->GetPropertyByType(kPropTapflow)) : nullptr;
}

void PutCondition(CTFRule* rule, int ownId, int kind, int channel, const QString& name)
{
    CTFTrigger* t = rule->FindTrigger(ownId) ? rule->FindTrigger(ownId) : rule->AddTrigger(ownId);
    if (!t)
        return;
    TFConditionData& data = *t->GetConditionData();
    data = {};
    data.TriggerType = kTFTriggerEvent;
    data.Kind = kind;
    if (kind == kTFEventDI) {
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
    const int layer = gateId / 8 + 1;
    const int deep = gateId % 8;
    CTFGate* gate = rule->FindGateById(gateId) ? rule->FindGateById(gateId) : rule->AddGate(gateId, layer, deep, logic);
    if (!gate)
        return;
    ApplyGateSelection(*rule, layer, deep, inputs);
    gate->SetLogicType(logic);
    gate->SetUsed(1);
    gate->BuildWires();
    rule->UpdateAddButtons(layer);
}

void FinishRule(CTFRule* rule)
{
    rule->CreateTriggerHintText();
    rule->CreateThenHintText();
    rule->CreateElseHintText();
}

void AddRichRules(CTFproperty* rules)
{
    CTFRule* rule = rules->GetRuleCount() ? rules->FindRule(0) : rules->AddFirstRule();
    const char* const conditions[] = {"Door open", "Door closed", "Start-up", "Pump running",
                                      "Tank full", "Start-up check", "Alarm reset", "Level switch"};
    for (int i = 0; i < 8; ++i)
        PutCondition(rule, i, i == 2 || i == 5 ? kTFEventStartUp : kTFEventDI, i % 4, QString::fromLatin1(conditions[i]));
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
    PutGate(rule, 0, OR_LOGIC, {rule->FindTrigger(0), rule->FindTrigger(1)});
    PutGate(rule, 1, AND_LOGIC, {rule->FindTrigger(2)});
    PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, 0, kTFActionTagPush, QStringLiteral("Push tags"));
    FinishRule(rule);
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
        timer->index = int(rules->GetTimerList()->list.size());
        rules->GetTimerList()->list.push_back(std::move(timer));
    }
    auto atTime = [](int hour) { return QDateTime(QDate(1970, 1, 2), QTime(hour, 0), Qt::LocalTime).toSecsSinceEpoch(); };
    auto periodic = std::make_unique<TFScheduleItem>();
    periodic->kind = 0;
    periodic->name = QStringLiteral("Working_Hours");
    periodic->startTime = atTime(8);
    periodic->endTime = atTime(17);
    periodic->dayFlags = {0, 1, 1, 1, 1, 1, 0};
    periodic->startDate = QDateTime(QDate(2026, 1, 5), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
    periodic->endDate = periodic->startDate;
    periodic->index = 100;
    rules->GetScheduleList()->list.push_back(std::move(periodic));
    auto holiday = std::make_unique<TFScheduleItem>();
    holiday->kind = 1;
    holiday->name = QStringLiteral("Plant_Holidays");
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
        entry->uniqueId = int(rules->GetPhoneBook()->list.size());
        entry->name = QString::fromLatin1(each.name);
        entry->number = QString::fromLatin1(each.number);
        rules->GetPhoneBook()->list.push_back(std::move(entry));
    }
    auto sms = std::make_unique<TFSmsItem>();
    sms->name = QStringLiteral("Tank_Alarm000009");
    sms->content = QStringLiteral("Tank level high at $<TIME>");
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
    auto& book = rules->GetMailListCenter()->list;
    const struct {
        const char* name;
        const char* address;
    } singles[] = {{"Operations", "operations@example.com"}, {"Maintenance", "maintenance@example.com"}};
    for (const auto& each : singles) {
        auto entry = std::make_unique<TFMailListItem>();
        entry->uniqueId = int(book.size());
        entry->members = {{QString::fromLatin1(each.name), QString::fromLatin1(each.address)}};
        book.push_back(std::move(entry));
    }
    auto group = std::make_unique<TFMailListItem>();
    group->uniqueId = int(book.size());
    group->isGroup = 1;
    group->groupName = QStringLiteral("On_Call");
    for (const auto& entry : book)
        group->members.push_back(entry->members.front());
    book.push_back(std::move(group));

    auto email = std::make_unique<TFEmailItem>();
    email->name = QStringLiteral("Tank_High2");
    email->subject = QStringLiteral("Tank level high");
    email->senderName = QStringLiteral("Plant N7600");
    email->senderAddress = QStringLiteral("plant@example.com");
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
        profile->UniqueID = number++;
        profile->ReleaseDate = QStringLiteral("20260101000000");
        for (int i = 0; i < log->GetTagCount(); ++i) {
            const CTagSetting* tag = log->GetTag(static_cast<uint32_t>(i));
            if (tag->IsSerial || tag->TypeOrIndex != each.type)
                continue;
            auto copy = std::make_unique<DataLoggingTag>();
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
    profile->LoggingSchedules = {100};
    profile->UploadOption = 1;
    profile->UploadSchedules = {101};
    profile->TimeRange = 24;
    log->AddProfile(std::move(profile));
}

// One complete rule: two conditions through an OR gate, a THEN and an ELSE action.
void AddCompleteRules(CTFproperty* rules)
{
    CTFRule* rule = rules->GetRuleCount() ? rules->FindRule(0) : rules->AddFirstRule();
    PutCondition(rule, 0, kTFEventStartUp, 0, QStringLiteral("Start-up"));
    PutCondition(rule, 1, kTFEventModbusHostFail, 0, QStringLiteral("Host lost"));
    PutGate(rule, 0, OR_LOGIC, {rule->FindTrigger(0), rule->FindTrigger(1)});
    PutAction(rule, &CTFRule::FindThenEvent, &CTFRule::AddThenEvent, 0, kTFActionTagPush, QStringLiteral("Push tags"));
    PutAction(rule, &CTFRule::FindElseEvent, &CTFRule::AddElseEvent, 0, kTFActionTagPush, QStringLiteral("Stop push"));
    FinishRule(rule);
    rules->RefreshCanvas();
}

// Whether the simulator tab would start for the configuration: it refuses incomplete rules with
// a message nobody answers in a picture run.
bool RulesComplete(CDeviceConfig* config)
{
    CTFproperty* rules = RulesOf(config);
    for (int i = 0; rules && i < rules->GetRuleCount(); ++i) {
        if (!rules->FindRule(i)->IsValid())
            return false;
    }
    return rules != nullptr;
}

// One picture of the gallery.
struct View {
    QString name;    // file name without ".png"
    QString args;    // the arguments that show it
    QString caption; // what it shows
};

void Settle(int milliseconds)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

void Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s <image.png> [model]\n"
                 "       %s [--program-folder <dir>] --make-project <file.prj>\n"
                 "       %s [--program-folder <dir>] --project <file.prj> --list\n"
                 "       %s [--program-folder <dir>] --project <file.prj> --out <image.png>\n"
                 "          (--item <config>:<item id> [--tag-type <type label id>] [--row <n>] [--page-tab <n>]\n"
                 "           | --tab <config>:<tab kind>\n"
                 "           | --dialog (conflict | condition | gate | action | content | content-sms | phone-book)\n"
                 "           | --deployment | --deployment-operation <string id> | --io-type <config>:<type id>\n"
                 "           | --simulator <config>)\n",
                 program, program, program, program);
}

bool ParseArguments(const QStringList& args, Options& options)
{
    if (args.size() >= 2 && !args[1].startsWith(QStringLiteral("--"))) {
        options.image = args[1];
        if (args.size() > 2)
            options.model = args[2];
        return args.size() <= 3;
    }
    for (int i = 1; i < args.size(); ++i) {
        const QString& flag = args[i];
        if (flag == QStringLiteral("--list")) {
            options.list = true;
            continue;
        }
        if (flag == QStringLiteral("--deployment")) {
            options.deployment = true;
            continue;
        }
        if (i + 1 >= args.size())
            return false;
        const QString value = args[++i];
        if (flag == QStringLiteral("--program-folder"))
            options.programFolder = value;
        else if (flag == QStringLiteral("--project"))
            options.project = value;
        else if (flag == QStringLiteral("--make-project"))
            options.makeProject = value;
        else if (flag == QStringLiteral("--out"))
            options.image = value;
        else if (flag == QStringLiteral("--item"))
            options.item = value;
        else if (flag == QStringLiteral("--tab"))
            options.tab = value;
        else if (flag == QStringLiteral("--dialog"))
            options.dialog = value;
        else if (flag == QStringLiteral("--io-type"))
            options.ioType = value;
        else if (flag == QStringLiteral("--row"))
            options.row = value.toInt();
        else if (flag == QStringLiteral("--page-tab"))
            options.pageTab = value.toInt();
        else if (flag == QStringLiteral("--tag-type"))
            options.tagType = value.toInt();
        else if (flag == QStringLiteral("--deployment-operation") && value.toInt() > 0) {
            options.deployment = true;
            options.operation = value.toInt();
        } else if (flag == QStringLiteral("--simulator"))
            options.simulator = value;
        else
            return false;
    }
    if (!options.makeProject.isEmpty())
        return true;
    if (options.project.isEmpty())
        return false;
    const int views = int(!options.item.isEmpty()) + int(!options.tab.isEmpty()) + int(!options.dialog.isEmpty())
                      + int(options.deployment) + int(!options.ioType.isEmpty()) + int(!options.simulator.isEmpty());
    return options.list ? views == 0 : views == 1 && !options.image.isEmpty();
}

// "<config>:<number>" into its two numbers.
bool SplitPair(const QString& text, int& config, int& number)
{
    const QStringList parts = text.split(u':');
    bool configOk = false;
    bool numberOk = false;
    if (parts.size() == 2) {
        config = parts[0].toInt(&configOk);
        number = parts[1].toInt(&numberOk);
    }
    return configOk && numberOk;
}

CDeviceConfig* AddConfig(CDeviceForm* panel, const QString& model, const std::vector<QString>& modules)
{
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    CDeviceConfig* config = group ? group->AddDeviceConfig(model) : nullptr;
    if (!config) {
        std::fprintf(stderr, "no configuration of %s\n", qUtf8Printable(model));
        return nullptr;
    }
    for (const QString& module : modules)
        config->AddDeviceConfigSlot(module, config->GetSlotCount(), false, 1);
    QTreeWidgetItem* item = panel->InsertConfigItem(panel->ConfigRoot(), config);
    for (int i = 1; i < config->GetSlotCount(); ++i)
        panel->InsertSlotItem(item, config, config->GetSlot(i));
    return config;
}

void AddFixtureDevices()
{
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    for (const FixtureDevice& fixture : kFixtureDevices) {
        SearchResultEntry entry;
        std::strncpy(entry.record.ServerName, fixture.name, sizeof entry.record.ServerName - 1);
        std::strncpy(entry.record.IP, fixture.ip, sizeof entry.record.IP - 1);
        entry.record.ModHwId = fixture.productId;
        const uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x2A, 0x10, fixture.macLast};
        std::memcpy(entry.record.MAC, mac, sizeof mac);
        entry.record.LockMode = fixture.lockMode;
        CDevice* device = devices->AddFromSearchEntry(entry);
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
    devices->GetAt(0)->SetUserName(kUser, static_cast<int>(std::strlen(kUser)));
    devices->GetAt(0)->SetPassword(kPassword, static_cast<int>(std::strlen(kPassword)));
}

// The peer-to-peer map of the gallery's first configuration: two rules that drive its own DO
// channels from inputs of two remote units.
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
    const FixtureRule rules[] = {{0xC0A80114u, 1, "X-D16", 3, 0}, {0xC0A80128u, 0, "N7600-C8A2", 2, 1}};
    for (const FixtureRule& fixture : rules) {
        auto rule = std::make_unique<CP2PRule>();
        rule->RemoteIp = fixture.remoteIp;
        rule->RemoteSlot = fixture.remoteSlot;
        rule->RemoteModule = QString::fromLatin1(fixture.remoteModule);
        rule->InputType = kP2PKindDI;
        rule->InputChannel = fixture.inputChannel;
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
    if (vc && source)
        vc->Virtual() = IOVirtualSettings{1, head->GetSlotIndex(), source->GetFlatIndex(), 2, 10};
}

int MakeProject(CMainFrame* frame, const QString& path)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    AddFixtureDevices();
    int position = 0;
    for (const FixtureConfig& fixture : kFixtureConfigs) {
        std::vector<QString> modules(fixture.modules.begin(), fixture.modules.end());
        CDeviceConfig* config = AddConfig(panel, QString::fromLatin1(fixture.model), modules);
        CTFproperty* rules = RulesOf(config);
        if (position == kSerialConfig)
            AddSerialSettings(config);
        if (position == kP2PRulesConfig)
            AddP2PRules(config);
        if (position == kProfilesConfig)
            AddFixtureProfiles(config);
        if (rules && position == kZ3100LoggingConfig) {
            AddServiceSettings(rules);
            AddZ3100Logging(config);
        }
        if (rules && position == kRichRulesConfig) {
            AddRichRules(rules);
            AddServiceSettings(rules);
            AddMessageSettings(config, rules);
        }
        else if (rules && position == kCompleteRulesConfig)
            AddCompleteRules(rules);
        ++position;
    }
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        if (profile->Name.startsWith(QStringLiteral("Gallery-")) && profile->BrainModel)
            AddChannelVariety(AddConfig(panel, profile->Name, {}));
    }
    SetProjectPath(path);
    return frame->SaveProject() == 0 ? 0 : 1;
}

// The panel's item of the configuration at that position of the project, selected with its
// Settings tab; null when there is none.
CDeviceConfig* SelectConfig(CMainFrame* frame, int position)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    QTreeWidgetItem* root = panel->ConfigRoot();
    if (!root || position < 0 || position >= root->childCount())
        return nullptr;
    panel->ShowTree(1);
    panel->ConfigTree()->setCurrentItem(root->child(position));
    Settle(50);
    return CDeviceForm::ObjectOf(root->child(position)).Config();
}

// Every item of the settings tree, in tree order.
std::vector<QTreeWidgetItem*> TreeItems(QTreeWidget* tree)
{
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* head = tree->topLevelItem(i);
        items.push_back(head);
        for (int c = 0; c < head->childCount(); ++c)
            items.push_back(head->child(c));
    }
    return items;
}

QString Safe(const QString& text)
{
    QString safe = text.trimmed();
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]+")), QStringLiteral("-"));
    return safe;
}

// The class a hosted tab shows, empty while the tab has no maker installed.
QString TabClass(CSettingForm* form, int kind)
{
    QWidget* window = nullptr;
    if ((kind == CSettingForm::kRuleEditorTab || kind == CSettingForm::kSimulatorTab) && HasRulePageProvider())
        window = form->RulePage() ? form->RulePage()->Window() : nullptr;
    else if (kind == CSettingForm::kP2PTab && HasP2PPageMaker())
        window = form->P2PPage() ? form->P2PPage()->Window() : nullptr;
    if (!window)
        return {};
    const QString name = QString::fromLatin1(window->metaObject()->className());
    return kind == CSettingForm::kSimulatorTab ? name + QStringLiteral("-Simulator") : name;
}

// The type entries the I/O page offers for every slot of the configuration.
std::vector<int> IOTypeEntries(const CDeviceConfig* config)
{
    return CIOSetting::TypeEntriesFor(CollectIoKindFlags(config, nullptr));
}

// Pages pictured a second time with another row of their list selected (the fixture's rows).
struct RowView {
    const char* className;
    const char* suffix;
    int row;
    const char* shown;
};
const RowView kRowViews[] = {
    {"CScheduleBasePage", "Holiday", 1, "a holiday schedule selected"},
};

// Host pages pictured a second time on another of their tabs (the first is the plain view's).
struct PageTabView {
    const char* className;
    const char* suffix;
    int tab;
    const char* shown;
};
const PageTabView kPageTabViews[] = {
    {"CCGICommandSettingBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CRemoteActionBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CSMSSettingBasePage", "As-Client", 1, "the \"As Client\" tab"},
    {"CNetworkCellularBasePage", "VPN", 1, "the VPN tab"},
    {"CNetworkCellularBasePage", "Port-Forwarding", 3, "the Port Forwarding tab"},
    {"CWifiBasePage", "Security", 1, "the \"Security\" tab"},
    {"CWifiBasePage", "Advanced", 2, "the \"Advanced\" tab"},
};

std::vector<View> ListViews(CMainFrame* frame)
{
    std::vector<View> views;
    std::map<QString, int> seen; // a class shown once, from the first configuration offering it
    const QStringList registered = RegisteredSettingPageClasses();
    // The I/O page is pictured once per type entry, on the configuration that offers the most,
    // where its item would stand first.
    const QString io = QStringLiteral("CIOSetting");
    size_t ioViewsAt = 0;
    int ioConfig = -1;
    size_t ioEntries = 0;
    QString ioModel;
    CSettingForm* form = frame->GetSettingForm();
    QTreeWidgetItem* root = frame->GetDeviceForm()->ConfigRoot();
    for (int position = 0; root && position < root->childCount(); ++position) {
        CDeviceConfig* config = SelectConfig(frame, position);
        if (!config || !config->GetSlot(0))
            continue;
        const bool z3100 = config->GetSlot(0)->IsZ3100Model();
        const QString model = config->GetSlot(0)->GetModelString();
        for (QTreeWidgetItem* item : TreeItems(form->SettingTree()->Tree())) {
            const int id = item->data(0, CDeviceSettingDlg::kItemIdRole).toInt();
            const SettingPageEntry* entry = FindSettingPageEntry(id, z3100);
            if (!entry || !registered.contains(QString::fromLatin1(entry->className)))
                continue;
            QString name = QString::fromLatin1(entry->className);
            if (name == io) {
                if (ioConfig < 0)
                    ioViewsAt = views.size();
                if (IOTypeEntries(config).size() > ioEntries) {
                    ioEntries = IOTypeEntries(config).size();
                    ioConfig = position;
                    ioModel = model;
                }
                continue;
            }
            // One class on two items of a tree (the serial ports) is told apart by the item, a
            // host showing other sub-pages on other main units by its variant.
            if (entry->portIndex >= 0)
                name += u'-' + Safe(item->text(0));
            const QString variant = SettingPageVariant(QString::fromLatin1(entry->className), config);
            if (!variant.isEmpty())
                name += u'-' + Safe(variant);
            if (seen.count(name))
                continue;
            seen[name] = 1;
            const QString path = item->parent() ? item->parent()->text(0) + QStringLiteral(" › ") + item->text(0) : item->text(0);
            QString args = QStringLiteral("--item %1:%2").arg(position).arg(id);
            QString caption = QStringLiteral("%1: Settings › %2").arg(model, path);
            if (std::find_if(std::begin(kTagTypePages), std::end(kTagTypePages),
                             [&name](const char* page) { return name == QLatin1String(page); })
                != std::end(kTagTypePages)) {
                args += QStringLiteral(" --tag-type %1").arg(kAnalogInputTypeId);
                caption += QStringLiteral(", the AI tags of all slots");
            }
            views.push_back({name, args, caption});
            for (const RowView& extra : kRowViews) {
                if (name == QLatin1String(extra.className))
                    views.push_back({name + u'-' + QLatin1String(extra.suffix),
                                     QStringLiteral("--item %1:%2 --row %3").arg(position).arg(id).arg(extra.row),
                                     QStringLiteral("%1: Settings › %2, %3").arg(model, path, QLatin1String(extra.shown))});
            }
            for (const PageTabView& extra : kPageTabViews) {
                if (name == QLatin1String(extra.className))
                    views.push_back({name + u'-' + QLatin1String(extra.suffix),
                                     QStringLiteral("--item %1:%2 --page-tab %3").arg(position).arg(id).arg(extra.tab),
                                     QStringLiteral("%1: Settings › %2, %3").arg(model, path, QLatin1String(extra.shown))});
            }
        }
        QTabBar* tabs = form->TabBar();
        for (int i = 0; i < tabs->count(); ++i) {
            const int kind = tabs->tabData(i).toInt();
            // The rule page is made by the first visit of its tab.
            if (kind == CSettingForm::kRuleEditorTab && !form->RulePage()) {
                tabs->setCurrentIndex(i);
                Settle(50);
            }
            const QString name = TabClass(form, kind);
            if (name.isEmpty() || seen.count(name) || (kind == CSettingForm::kSimulatorTab && !RulesComplete(config)))
                continue;
            seen[name] = 1;
            views.push_back({name, QStringLiteral("--tab %1:%2").arg(position).arg(kind),
                             QStringLiteral("%1: %2 tab").arg(model, tabs->tabText(i).trimmed())});
            if (kind == CSettingForm::kSimulatorTab)
                views.push_back({QStringLiteral("TFSimulatorOperator"), QStringLiteral("--simulator %1").arg(position),
                                 QStringLiteral("%1: the simulator window after a few cycles").arg(model)});
        }
    }
    if (ioConfig >= 0) {
        std::vector<View> ioViews;
        for (int typeId : IOTypeEntries(CDeviceForm::ObjectOf(root->child(ioConfig)).Config())) {
            const QString label = LoadStr(typeId);
            ioViews.push_back({io + u'-' + Safe(label), QStringLiteral("--io-type %1:%2").arg(ioConfig).arg(typeId),
                               QStringLiteral("%1: Settings › I/O › %2").arg(ioModel, label)});
        }
        views.insert(views.begin() + static_cast<std::ptrdiff_t>(ioViewsAt), ioViews.begin(), ioViews.end());
    }
    if (HasDeployPageMaker() && form->DeployPage() && form->DeployPage()->Window()) {
        views.push_back({QString::fromLatin1(form->DeployPage()->Window()->metaObject()->className()),
                         QStringLiteral("--deployment"), QStringLiteral("Device Library: Deployment tab")});
        if (auto* container = qobject_cast<CMassDeployPage*>(form->DeployPage()->Window())) {
            for (int id : kPicturedOperations) {
                if (CMassDeployBasePage* page = container->OperationPage(id))
                    views.push_back({QString::fromLatin1(page->metaObject()->className()),
                                     QStringLiteral("--deployment-operation %1").arg(id),
                                     QStringLiteral("Device Library: Deployment tab, \"%1\" with chosen rows").arg(LoadStr(id))});
            }
        }
    }
    views.push_back({QStringLiteral("CConflictDlg"), QStringLiteral("--dialog conflict"),
                     QStringLiteral("The settings a change removes, confirmed before it is made")});
    views.push_back({QStringLiteral("CTriggerSettingDlg"), QStringLiteral("--dialog condition"),
                     QStringLiteral("N7600-C8A2: Condition Setting of the rich rule's first condition")});
    views.push_back({QStringLiteral("CLogicSelectedDlg"), QStringLiteral("--dialog gate"),
                     QStringLiteral("N7600-C8A2: Logic Gate Setting of a layer 2 gate of the rich rule")});
    views.push_back({QStringLiteral("CEventBaseTypeSettingDlg"), QStringLiteral("--dialog action"),
                     QStringLiteral("N7600-C8A2: Action Settings of the rich rule's first THEN action, "
                                    "switching a DO channel off")});
    views.push_back({QStringLiteral("CTFContentSetting"), QStringLiteral("--dialog content"),
                     QStringLiteral("N7600-C8A2: the message content editor of the TCP/UDP message, e-mail and "
                                    "SNMP trap pages, with keywords")});
    views.push_back({QStringLiteral("CPhoneEdit"), QStringLiteral("--dialog phone-book"),
                     QStringLiteral("N7600-C8A2: Settings › Tapflow Plus › SMS, \"As Client\" tab, \"Phone Book\"")});
    views.push_back({QStringLiteral("CTFContentSettingSMS"), QStringLiteral("--dialog content-sms"),
                     QStringLiteral("N7600-C8A2: the SMS content editor, with keywords")});
    return views;
}

// Selects the configuration the view argument ("<config>:<number>") names, lets choose
// pick what it shows from its number and writes the settings form's picture; false when either
// finds nothing.
bool SaveFormView(CMainFrame* frame, const QString& pair, const QString& image,
                  const std::function<bool(CSettingForm* form, int number)>& choose)
{
    int position = 0;
    int number = 0;
    if (!SplitPair(pair, position, number) || !SelectConfig(frame, position) || !choose(frame->GetSettingForm(), number))
        return false;
    Settle(300);
    return frame->GetSettingForm()->grab().save(image);
}

// Selects the row of the first list on the settings tree's page, as a click on it does.
bool SelectPageRow(CSettingForm* form, int row)
{
    CSettingPage* page = form->SettingTree()->CurrentPage();
    CListCtrl* list = page ? page->findChild<CListCtrl*>() : nullptr;
    if (!list || row < 0 || row >= list->GetItemCount())
        return false;
    list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

// Chooses tab n of the host page the settings tree shows, as a click on its header does.
bool ChoosePageTab(CSettingForm* form, int tab)
{
    CSettingPage* page = form->SettingTree()->CurrentPage();
    auto* tabs = page ? page->findChild<QTabWidget*>() : nullptr;
    if (!tabs || tab < 0 || tab >= tabs->count())
        return false;
    tabs->tabBar()->setCurrentIndex(tab);
    return true;
}

bool ChooseItem(CSettingForm* form, int id)
{
    QTreeWidget* tree = form->SettingTree()->Tree();
    for (QTreeWidgetItem* item : TreeItems(tree)) {
        if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == id) {
            tree->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

// A click on the box of a used gate of the first rule, as the user selects a gate: the picture
// shows the selection's wires. Nothing when the rules have no such gate.
void SelectFixtureGate(CSettingForm* form)
{
    IRulePage* page = form->RulePage();
    QWidget* canvas = page ? page->Window() : nullptr;
    CTFproperty* rules = RulesOf(form->CurrentObject().Config());
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFGate* gate = rule ? rule->FindGateById(kSelectedGateId) : nullptr;
    if (!canvas || !gate || !gate->IsUsed())
        return;
    const QPointF point = QPointF(gate->GetBoxRect().center() - rules->GetScrollPosition());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, point, canvas->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &click);
    }
}

TFSimulatorOperator* SimulatorOf(CSettingForm* form)
{
    auto* page = dynamic_cast<CTFRulePage*>(form->RulePage());
    return page ? page->SimulatorWindow() : nullptr;
}

// The simulator of the shown rule page run for a few cycles from a fixed start, with the Modbus
// host status changed on the way, as a user tries the rules; paused at the end, so the pictures
// stay as the cycles left them.
void RunFixtureSimulation(CSettingForm* form)
{
    TFSimulatorOperator* simulator = SimulatorOf(form);
    if (!simulator)
        return;
    simulator->move(0, 0);
    simulator->DatePicker()->setDate(QDate(2026, 7, 1));
    simulator->TimePicker()->setTime(QTime(8, 0, 0));
    simulator->OnRun();
    constexpr int kTicks = 3;
    for (int tick = 0; tick < kTicks; ++tick) {
        simulator->OnTick();
        if (tick != 0)
            continue;
        for (const auto& row : simulator->Rows()) {
            if (row->rowKind != TFSimulatorInputRow::kStatus)
                continue;
            simulator->OnInputClick(simulator->LineOf(row.get()), 2);
            break;
        }
    }
    simulator->OnRun();
    Settle(100);
}

// Picks the I/O type with that label id in the shown page's "I/O Type" list, as the user picks
// it; false when the page has no such list or type.
bool PickIoType(CSettingForm* form, int typeId)
{
    QWidget* page = form->SettingTree()->CurrentPage();
    auto* types = page ? page->findChild<QComboBox*>(QStringLiteral("IoTypeList")) : nullptr;
    const int index = types ? types->findData(typeId) : -1;
    if (index < 0)
        return false;
    types->setCurrentIndex(index);
    emit types->activated(index);
    return true;
}

bool ChooseTab(CSettingForm* form, int kind)
{
    QTabBar* tabs = form->TabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabData(i).toInt() == kind) {
            tabs->setCurrentIndex(i);
            if (kind == CSettingForm::kRuleEditorTab) {
                Settle(50);
                SelectFixtureGate(form);
            } else if (kind == CSettingForm::kSimulatorTab) {
                Settle(50);
                RunFixtureSimulation(form);
            }
            return true;
        }
    }
    return false;
}

// The rows an engineer fills in before "Submit": the first two devices ticked, one linked to a
// configuration of its model (the configuration update) and one with a file in its file cell.
void FillPicturedRows(CMassDeployBasePage* page, int operation)
{
    CInCellListCtrl* list = page->DeviceList();
    if (list->GetItemCount() < 2)
        return;
    if (operation == CMassDeployPage::IDS_UPDATE_CONFIG) {
        CDevice* device = page->DeviceOfRow(0);
        CGroupMgr* groups = CGroupMgr::GetInstance();
        const QString id = QString::asprintf("0x%x", device->GetRecord().ModHwId);
        for (int i = 0; groups->GetGroupCount() > 0 && i < groups->GetGroup(0)->GetCount(); ++i) {
            CDeviceConfig* config = groups->GetGroup(0)->GetAt(i);
            if (config->GetSlot(0) && (config->GetSlot(0)->GetHWID() == id || config->GetSlot(0)->GetWTHWID() == id)) {
                const ConfigGuid& guid = config->GetGUID();
                uint32_t words[4] = {};
                for (int w = 0; w < 4; ++w)
                    for (int b = 0; b < 4; ++b)
                        words[w] |= uint32_t(guid[size_t(4 * w + b)]) << (8 * b);
                device->SetConfig(config);
                device->SetConfigGUID(words[0], words[1], words[2], words[3]);
                break;
            }
        }
        page->LoadDevices(nullptr);
        const QString file = QStringLiteral("/home/engineer/configs/pump-north.cfg");
        list->SetItemText(1, CMassDeployImportPage::kColFile, file);
        page->DeviceOfRow(1)->SetKeyFilePath(file);
    } else if (operation == CMassDeployPage::IDS_UPDATE_FIRMWARE) {
        const QString file = QStringLiteral("/home/engineer/firmware/N7600-v3.4.7.hfm");
        for (int row : {0, 1}) {
            list->SetItemText(row, CMassDeployFwrUpdatePage::kColFile, file);
            page->DeviceOfRow(row)->SetKeyFilePath(file);
        }
    } else if (operation == CMassDeployPage::IDS_CHANGE_IP || operation == CMassDeployPage::IDS_CHANGE_NAME) {
        // New values typed into the first two rows, so "Restore" stands enabled.
        const bool address = operation == CMassDeployPage::IDS_CHANGE_IP;
        const int column = address ? int(CMassDeployBasePage::kColAddress) : int(CMassDeployBasePage::kColDeviceName);
        const QString values[] = {address ? QStringLiteral("192.168.10.21") : QStringLiteral("Boiler-House-1"),
                                  address ? QStringLiteral("192.168.10.22") : QStringLiteral("Pump-North-2")};
        for (int row : {0, 1})
            list->SetItemText(row, column, values[row]);
        if (IMassDeployContainer* container = page->GetContainer())
            container->EnableRestore(true);
    } else if (operation == CMassDeployPage::IDS_LOCATE) {
        // The one device to find on site.
        list->SetCheck(0, true);
        return;
    }
    for (int row : {0, 1})
        list->SetCheck(row, true);
}

// The Device Library with its Deployment tab, as a click on the library's item shows it; with an
// operation, that operation chosen and its rows filled in.
bool SaveDeploymentView(CMainFrame* frame, const QString& image, int operation)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    if (!panel->DeviceRoot())
        return false;
    panel->ShowTree(0);
    panel->DeviceTree()->setCurrentItem(panel->DeviceRoot());
    Settle(300);
    if (operation != 0) {
        auto* container = qobject_cast<CMassDeployPage*>(frame->GetSettingForm()->DeployPage()->Window());
        if (!container || !container->OperationPage(operation))
            return false;
        container->ChooseOperation(operation);
        // Fixed texts in place of the run's own folder and clock, so the pictures stay the same.
        if (container->FolderField()->isVisible()) {
            const QString folder = QStringLiteral("/home/engineer/device-logs");
            container->FolderField()->setText(folder);
            container->GetCurrentOperationPage()->SetFolder(folder);
        }
        // The clock page with a moment of its own chosen.
        if (operation == CMassDeployPage::IDS_DATE_TIME) {
            container->ManualButton()->click();
            container->DatePicker()->setDate(QDate(2026, 7, 1));
            container->TimePicker()->setTime(QTime(9, 30, 0));
        }
        FillPicturedRows(container->GetCurrentOperationPage(), operation);
        Settle(300);
    }
    return frame->GetSettingForm()->GetCurrentTabKind() == CSettingForm::kDeploymentTab
           && frame->GetSettingForm()->grab().save(image);
}

// The I/O page with the type entry chosen as the user chooses it, the first row selected.
bool ChooseIOType(CSettingForm* form, int typeId)
{
    if (!ChooseItem(form, CIOSetting::kItemId))
        return false;
    auto* page = qobject_cast<CIOSetting*>(form->SettingTree()->CurrentPage());
    const int index = page ? page->TypeList()->findData(typeId) : -1;
    if (index < 0)
        return false;
    page->TypeList()->setCurrentIndex(index);
    emit page->TypeList()->activated(index);
    if (CIOBasePage* shown = page->GetCurrentPage())
        shown->List()->selectRow(0);
    return true;
}

// The simulator window of the configuration at that position, after its fixture cycles.
bool SaveSimulatorView(CMainFrame* frame, const QString& position, const QString& image)
{
    bool ok = false;
    const int index = position.toInt(&ok);
    if (!ok || !SelectConfig(frame, index) || !ChooseTab(frame->GetSettingForm(), CSettingForm::kSimulatorTab))
        return false;
    TFSimulatorOperator* simulator = SimulatorOf(frame->GetSettingForm());
    Settle(300);
    return simulator && simulator->grab().save(image);
}

// A content editor over the placeholder of a white host, as its owner pages embed it, for the
// gallery's first configuration (an N7600-C8A2), holding fixed keywords and those of its first
// two channels.
bool SaveContentEditorView(CMainFrame* frame, bool sms, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, 0);
    CDeviceConfigSlot* mainUnit = config ? config->GetSlot(0) : nullptr;
    auto* io = mainUnit ? dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO)) : nullptr;
    if (!io || io->GetChannelCount() < 2)
        return false;
    const CIOChannelSetting& first = *io->GetChannel(0);
    const CIOChannelSetting& second = *io->GetChannel(1);
    QWidget host;
    host.setPalette(QPalette(Qt::white));
    host.setAutoFillBackground(true);
    auto* placeholder = new QWidget(&host);
    placeholder->setGeometry(8, 8, 10, 10);
    placeholder->hide();
    std::unique_ptr<CTFContentSettingBase> editor;
    TFMessageContent content;
    if (sms) {
        editor = std::make_unique<CTFContentSettingSMS>(&host);
        content.text = QStringLiteral("%1 is %2 since $<TIME>").arg(first.GetAlias(), TFKeywordMenu::MakeChannelKeyword(first, 0));
    } else {
        editor = std::make_unique<CTFContentSetting>(&host);
        content.text = QStringLiteral("$<DATE> $<TIME> $<NAME> ($<IP>): %1=%2, %3=%4")
                           .arg(first.GetAlias(), TFKeywordMenu::MakeChannelKeyword(first, 0), second.GetAlias(),
                                TFKeywordMenu::MakeChannelKeyword(second, 0));
    }
    editor->SetDeviceConfig(config);
    if (!editor->CreateOver(&host, placeholder))
        return false;
    editor->SetContent(content);
    host.resize(editor->width() + 16, editor->height() + 16);
    host.show();
    Settle(300);
    return host.grab().save(image);
}

// The phone book of the gallery's first configuration with its fixture entries, the first
// selected.
bool SavePhoneBookView(CMainFrame* frame, const QString& image)
{
    CPhoneEdit dialog(SelectConfig(frame, kRichRulesConfig));
    if (dialog.List()->GetItemCount() == 0)
        return false;
    dialog.List()->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The gate dialog for the selected gate of the gallery's rich rule, its links ticked.
bool SaveGateDialogView(CMainFrame* frame, const QString& image)
{
    CTFproperty* rules = RulesOf(SelectConfig(frame, kRichRulesConfig));
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFGate* gate = rule ? rule->FindGateById(kSelectedGateId) : nullptr;
    if (!gate)
        return false;
    CLogicSelectedDlg dialog(*rule, gate->GetLayerPosition());
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The condition dialog for the gallery's rich rule's first condition, a DI event.
bool SaveConditionDialogView(CMainFrame* frame, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, kRichRulesConfig);
    CTFproperty* rules = RulesOf(config);
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFTrigger* condition = rule ? rule->FindTrigger(0) : nullptr;
    if (!condition)
        return false;
    CTriggerSettingDlg dialog(condition->GetName(), *condition, config);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The action dialog for the gallery's rich rule's first THEN action, made a DO action that
// switches the main unit's first DO channel off.
bool SaveActionDialogView(CMainFrame* frame, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, kRichRulesConfig);
    CTFproperty* rules = RulesOf(config);
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFThenEvent* action = rule ? rule->FindThenEvent(0) : nullptr;
    CDeviceConfigSlot* mainUnit = config ? config->GetSlot(0) : nullptr;
    auto* io = mainUnit ? dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO)) : nullptr;
    if (!action || !io)
        return false;
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        const CIOChannelSetting* channel = io->GetChannel(i);
        if (!channel || channel->GetType() != kIoTypeDO)
            continue;
        TFActionData& data = *action->GetActionData();
        data.EventType = kTFEventDevice;
        data.PropertyType = kTFActionDO;
        data.Word1 = kIoTypeDO;
        data.Word2 = 1;
        data.TargetSlot = mainUnit;
        data.Word4 = 0;
        data.Word5 = static_cast<int32_t>(i);
        channel->GetDataCenterParameter(data.Word6, data.Word7);
        action->SetName(QStringLiteral("Close valve"));
        break;
    }
    CEventBaseTypeSettingDlg dialog(action->GetName(), *action, config);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

bool SaveDialogView(CMainFrame* frame, const QString& name, const QString& image)
{
    if (name == QStringLiteral("action"))
        return SaveActionDialogView(frame, image);
    if (name == QStringLiteral("condition"))
        return SaveConditionDialogView(frame, image);
    if (name == QStringLiteral("gate"))
        return SaveGateDialogView(frame, image);
    if (name == QStringLiteral("content") || name == QStringLiteral("content-sms"))
        return SaveContentEditorView(frame, name == QStringLiteral("content-sms"), image);
    if (name == QStringLiteral("phone-book"))
        return SavePhoneBookView(frame, image);
    if (name != QStringLiteral("conflict"))
        return false;
    const QStringList lines = {
        QStringLiteral("[Data Logging] Profile \"Plant\": tag DI-0 of slot 0"),
        QStringLiteral("[VOPC] Tag DI-0 of slot 0"),
        QStringLiteral("[Virtual Channel] VC-0 of slot 0 reads DI-0"),
        QStringLiteral("[Peer-to-Peer] Rule 2: local output DI-0 of slot 0"),
    };
    CConflictDlg dialog(LoadStr(600), LoadStr(585), lines);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Options options;
    if (!ParseArguments(app.arguments(), options)) {
        Usage(argv[0]);
        return 2;
    }
    if (!options.programFolder.isEmpty())
        SetProgramFolder(options.programFolder);
    if (!options.project.isEmpty())
        SetProjectPath(options.project);

    CDecliningDialogs dialogs;
    SetShellDialogs(&dialogs);
    RegisterBuiltPages();
    CPlexaroApp plexaro;
    if (!plexaro.InitInstance()) {
        plexaro.ExitInstance();
        // A missing resource folder has said so already.
        if (!plexaro.ResourcesMissing())
            std::fprintf(stderr, "another copy is running\n");
        return 1;
    }
    CMainFrame* frame = plexaro.MainFrame();
    frame->showNormal();
    frame->resize(1280, 800);

    int result = 0;
    if (!options.makeProject.isEmpty()) {
        result = MakeProject(frame, options.makeProject);
    } else if (options.list) {
        for (const View& view : ListViews(frame))
            std::printf("%s\t%s\t%s\n", qUtf8Printable(view.name), qUtf8Printable(view.args), qUtf8Printable(view.caption));
    } else if (!options.project.isEmpty()) {
        const auto chooseItem = [&options](CSettingForm* form, int id) {
            return ChooseItem(form, id) && (options.tagType < 0 || PickIoType(form, options.tagType)) &&
                   (options.row < 0 || SelectPageRow(form, options.row)) &&
                   (options.pageTab < 0 || ChoosePageTab(form, options.pageTab));
        };
        const bool saved = !options.item.isEmpty()  ? SaveFormView(frame, options.item, options.image, chooseItem)
                           : !options.tab.isEmpty() ? SaveFormView(frame, options.tab, options.image, ChooseTab)
                           : options.deployment     ? SaveDeploymentView(frame, options.image, options.operation)
                           : !options.ioType.isEmpty() ? SaveFormView(frame, options.ioType, options.image, ChooseIOType)
                           : !options.simulator.isEmpty() ? SaveSimulatorView(frame, options.simulator, options.image)
                                                          : SaveDialogView(frame, options.dialog, options.image);
        if (!saved) {
            std::fprintf(stderr, "could not show or write %s\n", qUtf8Printable(options.image));
            result = 1;
        }
    } else {
        CDeviceForm* panel = frame->GetDeviceForm();
        if (CDeviceConfig* config = AddConfig(panel, options.model, {})) {
            Q_UNUSED(config);
            SelectConfig(frame, 0);
        }
        Settle(300);
        if (!frame->grab().save(options.image)) {
            std::fprintf(stderr, "could not write %s\n", qUtf8Printable(options.image));
            result = 1;
        }
    }
    plexaro.ExitInstance();
    SetShellDialogs(nullptr);
    return result;
}
