// The rule property's simulation of its configuration's rules on the workstation: the engine
// loaded from the saved configuration, one rule cycle at a time, the truth values the canvas
// shows, and the simulator log made of what the engine and the store report.

#include "TFproperty.h"

#include "DataCenter.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TFItemTexts.h"
#include "TFPageWindow.h"
#include "TFRule.h"
#include "TFSimulatorWindow.h"
#include "TFSlotLookups.h"
#include "TFTrigger.h"
#include "TapflowEngine.h"
#include "properties/DataLogProfile.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/IOChannelSetting.h"

#include <QFile>

namespace {

// A reported identifier of "Q" is logged with the string table text of this id in place of a
// setting's name.
constexpr int kVopcEnableTextId = 61306;
constexpr int kStartCode = 2;
constexpr int kStopCode = 3;
constexpr int kSmsSuffixLength = 6;
// Store types and object indexes the change lines name.
constexpr int kDcSerialTag = 9;
constexpr int kDcSystem = 10;
constexpr int kDcRelayCurrent = 43;
constexpr int kDcRelayTotal = 44;
constexpr int kSystemModbusHostFail = 13;
constexpr int kSystemLinkUp = 22;
// Link changes of the main unit are worded as cellular for modes below this value and as WIFI from
// it upward: mode 19 reads "Cellular", mode 20 "WIFI".
constexpr int kWifiModeFrom = 20;

const QString kActionPrefix = QStringLiteral("[Action] ");
const QString kStartText = QStringLiteral(" = Start");
const QString kStopText = QStringLiteral(" = Stop");

// Only two outcomes: a code other than kStartCode reads as Stop. OnTimerAction has a third state,
// Restart, and so picks its text itself.
QString StartStop(int code)
{
    return code == kStartCode ? kStartText : kStopText;
}

// "N Time" or "N Times".
QString Times(uint32_t count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Time") : QStringLiteral(" Times"));
}

// The settings of a list whose stored identifier is the one reported each count one more send;
// the text names the last of them, empty when none matched.
template <class Head>
QString CountSends(Head& head, const QString& identifier, const QString& label)
{
    // The name is compared whole, with its closing kind digit, and that digit is dropped only for
    // display. With the label "Send Email:", a setting stored as "Door2" and sent for the first
    // time gives: Send Email:"Door" 1 Time.
    QString text;
    for (auto& item : head.list) {
        if (item->name != identifier)
            continue;
        // Counted before the text is built, so the number shown includes the send being reported.
        ++item->sendCount;
        text = label + u'"' + TFDropLast(item->name, 1) + QStringLiteral("\" ") + Times(item->sendCount);
    }
    return text;
}

// The value as its data type reads, for the "SET TO" lines.
QString NumberText(const DataCenterValue& value)
{
    // The data type decides which union member is valid to read. Floats go through "%f" and so
    // show six decimals: 1.5 reads "1.500000".
    switch (value.dataType) {
    case DATACENTER_DT_UINT8: return QString::number(value.value.u8);
    case DATACENTER_DT_UINT16: return QString::number(value.value.u16);
    case DATACENTER_DT_UINT32: return QString::number(value.value.u32);
    case DATACENTER_DT_INT32: return QString::number(value.value.i32);
    case DATACENTER_DT_FLOAT: return QString::asprintf("%f", double(value.value.f32));
    default: return QString::number(value.value.u32);
    }
}

} // namespace

// Returns 0 when an incomplete rule refuses the run, before the engine is touched, and 1
// otherwise. A file the engine cannot load still returns 1, and is told to the user in the
// simulator log instead.
int CTFproperty::StartSimulation(const QString& configXmlPath)
{
    // The engine opens the file by its bytes: the whole path, as the file system names it. Kept
    // even when the rules are refused, so the reset that follows removes the file the caller
    // wrote, with the devices' logins in it.
    m_simulationPath = QFile::encodeName(configXmlPath);
    // A page without rules (its one blank rule) has nothing incomplete to refuse.
    for (const auto& r : m_rules) {
        if (!IsRuleListBlank() && !r->IsValid())
            return 0;
    }
    // The engine comes first because RefreshConditionStates reads the rule tables that parsing the
    // file builds.
    LoadEngine();
    RefreshConditionStates();
    ITFSimulatorWindow* simulator = m_window ? m_window->OpenSimulator() : nullptr;
    if (simulator) {
        simulator->SetDeviceConfig(GetDeviceConfig());
        simulator->Show();
    }
    // Checked only after the simulator has been opened, since AddSimulatorLine drops its text
    // while there is no window to show it.
    if (!TF_IsLoaded())
        AddSimulatorLine(0, QStringLiteral("The configuration could not be loaded: the rules do not run."));
    return 1;
}

// Shared by the first start and by ReloadEngine. The store is set up and all three callbacks are
// registered before the file is parsed, so that whatever is reported during the parse can already
// reach this property.
void CTFproperty::LoadEngine()
{
    if (CDeviceConfig* config = GetDeviceConfig())
        config->InitDataCenter();
    DataCenter_RegisterCallback(&CTFproperty::DataCenterCallback, -1, this);
    TF_SetEventCallback(&CTFproperty::EngineEventCallback, this);
    TF_SetActionCallback(&CTFproperty::TimerActionCallback, this);
    // Set before the load and whatever its result: the callbacks hold this object's address from
    // here on, so destruction must detach them even if no configuration was loaded.
    m_simulating = true;
    if (mxml_node_t* tree = TF_LoadConfigFile(m_simulationPath.constData())) {
        // A section the file lacks is reported by the engine; the rest still runs.
        TF_ParseConfig(tree);
        TF_FreeConfigTree(tree);
    }
}

// Detaches the engine and the store without using the window or the device configuration. The flag
// makes it do nothing when no simulation was started or ResetEngine has already ended it.
void CTFproperty::EndSimulationOnDestruction()
{
    if (!m_simulating)
        return;
    // The engine and the store would otherwise call a property that is gone.
    TF_Reset();
    DataCenter_Deinit();
    m_simulating = false;
}

// Loads the same file again after a ResetEngine call that kept it. The path is held as encoded
// bytes for the engine, so it is decoded for each QFile call. Without a path or a file, nothing
// changes.
void CTFproperty::ReloadEngine()
{
    if (m_simulationPath.isEmpty() || !QFile::exists(QFile::decodeName(m_simulationPath)))
        return;
    LoadEngine();
}

// A zero closeSimulator is a stop: the engine and the store are taken down, but the window and the
// file stay for ReloadEngine. A non-zero value ends the simulation and drops both.
void CTFproperty::ResetEngine(int closeSimulator)
{
    TF_Reset();
    // The engine and the store are taken down here, so EndSimulationOnDestruction has nothing left
    // to do until LoadEngine sets the flag again.
    m_simulating = false;
    if (CDeviceConfig* config = GetDeviceConfig())
        config->ExitDataCenter();
    m_cycleLines.clear();
    OnClear();
    if (closeSimulator) {
        if (m_window)
            m_window->CloseSimulator();
        // The file holds the devices' logins: it goes when the simulation ends. Stop reloads it,
        // so only the end removes it.
        if (!m_simulationPath.isEmpty())
            QFile::remove(QFile::decodeName(m_simulationPath));
    }
    Invalidate();
}

// Runs one rule cycle, in simulation mode 1 only, then shows the resulting condition states on the
// canvas.
void CTFproperty::OnRunOnce()
{
    if (m_simulationMode != 1)
        return;
    // Must be set before the cycle runs: LogChangeText reads it to log a store change as an action
    // of the rules rather than as a change from outside.
    m_cycleRunning = 1;
    TF_RunCycle();
    RefreshConditionStates();
    m_cycleRunning = 0;
    m_showSimulationState = 1;
    // Lines are logged once per cycle. Without this clearing, an action that fires again in the
    // next cycle would count as a repeat and not be shown.
    m_cycleLines.clear();
    if (m_window)
        m_window->Invalidate();
}

// Copies the engine's result for each configured condition's trigger group into the condition. It
// runs after the load and after each cycle; conditions that are not configured keep the state they
// had.
void CTFproperty::RefreshConditionStates()
{
    const TFRuleTables* tables = TF_GetRuleList();
    for (const auto& r : m_rules) {
        for (CTFTrigger* t : r->GetTriggers()) {
            if (!t->IsConfigured())
                continue;
            // Signed on purpose, so a negative index can be told apart before the cast to
            // unsigned. With three groups loaded, indexes 0 to 2 are read, while -1 and 3 give 0.
            const int group = t->GetGroupIndex();
            // Without loaded tables, or for an index they do not hold, the condition shows FALSE.
            const bool held = tables && tables->triggerGroups && group >= 0 &&
                              static_cast<uint32_t>(group) < tables->triggerGroupCount;
            t->SetLiveState(held ? tables->triggerGroups[group].result : 0);
        }
    }
    Invalidate();
}

ITFSimulatorWindow* CTFproperty::GetSimulator() const
{
    return m_window ? m_window->Simulator() : nullptr;
}

// Column 0 takes the action lines and the load failure; column 1 takes the system states and the
// changes that arrive outside a cycle. The text is lost when no simulator window is open.
void CTFproperty::AddSimulatorLine(int column, const QString& text)
{
    if (ITFSimulatorWindow* simulator = GetSimulator())
        simulator->AddLogLine(column, text);
}

// ---- what the engine and the store report

void CTFproperty::EngineEventCallback(const char* identifier, int actionCode, void* context)
{
    // The context is the property that LoadEngine registered; the static callbacks only turn it
    // back into an object and forward. A null identifier becomes an empty string, since
    // OnEngineEvent takes a QString.
    if (context)
        static_cast<CTFproperty*>(context)->OnEngineEvent(QString::fromUtf8(identifier ? identifier : ""), actionCode);
}

void CTFproperty::TimerActionCallback(uint32_t key, int action, void* context)
{
    if (context)
        static_cast<CTFproperty*>(context)->OnTimerAction(static_cast<int>(key), action);
}

void CTFproperty::DataCenterCallback(int event, DataCenterChange* change, void* context)
{
    // The change is passed on by reference, so a null pointer has to be dropped here.
    if (context && change)
        static_cast<CTFproperty*>(context)->OnDataCenterChange(event, *change);
}

// The identifier tells what acted: "Q" alone is the enable action, and one that ends in a digit
// names a setting whose kind BuildSendText reads from that digit.
void CTFproperty::OnEngineEvent(const QString& identifier, int actionCode)
{
    QString message;
    if (identifier == QStringLiteral("Q"))
        message = LoadStr(kVopcEnableTextId) + u' ' + StartStop(actionCode);
    else if (!identifier.isEmpty() && identifier.back().isDigit())
        message = BuildSendText(identifier, actionCode);
    AddSimulatorLine(0, kActionPrefix + message);
}

// The last character picks the list to search, so the identifier must not be empty; OnEngineEvent
// checks that before it calls. Sends raise the counters of the matching settings, while data logs
// and FTP uploads are only looked up. An empty text means that nothing matched.
QString CTFproperty::BuildSendText(const QString& identifier, int actionCode)
{
    switch (identifier.back().unicode()) {
    case u'0': return CountSends(m_snmpTrapList, identifier, QStringLiteral("Send SNMP Trap:"));
    case u'1': return CountSends(m_tcpUdpList, identifier, QStringLiteral("Send TCP/UDP Message:"));
    case u'2': return CountSends(m_emailList, identifier, QStringLiteral("Send Email:"));
    case u'3': return CountSends(m_remoteActionList, identifier, QStringLiteral("Send Remote Action Client:"));
    case u'5': return CountSends(m_cgiCommandList, identifier, QStringLiteral("Send CGI Client:"));
    case u'9': {
        // An SMS action names its copy: the setting's identifier and a six-character suffix.
        QString text;
        // The suffix differs between copies, so it is cut from both sides before comparing.
        // "Alarm000019" becomes "Alarm" and matches each list entry that is "Alarm" plus any six
        // characters; each match counts one send.
        const QString setting = TFDropLast(identifier, kSmsSuffixLength);
        for (auto& sms : m_smsList.list) {
            if (TFDropLast(sms->name, kSmsSuffixLength) != setting)
                continue;
            ++sms->sendCount;
            text = QStringLiteral("Send SMS:\"") + TFDropLast(sms->name, kSmsSuffixLength) + QStringLiteral("\" ") +
                   Times(sms->sendCount);
        }
        return text;
    }
    case u'6': {
        QString text;
        const CDeviceDataLoggingProperty* dataLog = MainDataLogging();
        // The null test sits in the loop condition, so a device without data logging falls through
        // to the empty text. Profiles are matched by their whole Name, closing digit included.
        for (int i = 0; dataLog && i < dataLog->GetProfileCount(); ++i) {
            const CDataLogProfile* profile = dataLog->GetProfile(static_cast<uint32_t>(i));
            if (profile && profile->Name == identifier)
                text = QStringLiteral("Data Log:") + profile->GetDisplayName() + u' ' + StartStop(actionCode);
        }
        return text;
    }
    case u'7': {
        // The action keeps the profile's number, which is not its place in the list.
        for (const auto& r : m_rules) {
            // The first rule that knows the identifier settles the answer: its number is looked up
            // among the profiles, and if no profile has it the result is empty without asking
            // later rules.
            const int number = r->FindFtpUploadProfile(identifier);
            if (number == CTFRule::kNoFtpProfile)
                continue;
            const CDeviceDataLoggingProperty* dataLog = MainDataLogging();
            for (int i = 0; dataLog && i < dataLog->GetProfileCount(); ++i) {
                const CDataLogProfile* profile = dataLog->GetProfile(static_cast<uint32_t>(i));
                if (profile && profile->UniqueID == number)
                    return QStringLiteral("FTP Upload:\"") + profile->GetDisplayName() + QStringLiteral("\" Start");
            }
            return {};
        }
        return {};
    }
    default: return {};
    }
}

// Each timer with this index gets a line of its own, and the last of them is logged again with the
// action prefix. For a timer "T1" and code 2 that gives "T1 = Start" and then "[Action] T1 =
// Start". Codes other than start and stop read as Restart.
void CTFproperty::OnTimerAction(int key, int action)
{
    const QString state = action == kStartCode ? kStartText : action == kStopCode ? kStopText : QStringLiteral(" = Restart");
    QString last;
    for (const auto& timer : m_timerList.list) {
        if (timer->index != key)
            continue;
        last = timer->name + state;
        AddSimulatorLine(0, last);
    }
    AddSimulatorLine(0, kActionPrefix + last);
}

void CTFproperty::OnDataCenterChange(int event, const DataCenterChange& change)
{
    if (event != 1)
        return;
    DataCenterValue value{};
    // The range includes both ends: first 4 and last 6 read the indexes 4, 5 and 6, one value at a
    // time.
    for (int index = change.first; index <= change.last; ++index) {
        // Cleared before each read so that nothing of the previous index remains. The variable
        // lives outside the loop because the subtype of the last index is needed after it.
        value = {};
        if (DataCenter_GetValues(change.slot, change.type, static_cast<uint16_t>(index), 1, &value) != 0)
            continue;
        if (value.dataType == DATACENTER_DT_STRING) {
            // The text of a string value is handed over by the read and must be released here.
            // Strings get no log line.
            DataCenter_FreeTexts(&value, 1);
            continue;
        }
        LogDataCenterChange(change, value, index);
    }
    // Some types and the pulse outputs are logged above but not forwarded to the simulator window
    // as changes.
    const bool noRow = change.type == 5 || change.type == 6 || change.type == 7 || TFIsPulseOutput(change.type, value.subtype);
    if (ITFSimulatorWindow* simulator = GetSimulator(); simulator && !noRow)
        simulator->OnDataCenterChange(event, change);
}

// The line is appended before it is counted, so a count of 1 means its first appearance in this
// cycle. Later repeats are stored but not shown until OnRunOnce clears the list.
void CTFproperty::LogCycleLine(const QString& text)
{
    const QString line = kActionPrefix + text;
    m_cycleLines.append(line);
    if (m_cycleLines.count(line) == 1)
        AddSimulatorLine(0, line);
}

// During a cycle the change is an effect of the rules: it goes to column 0 with the action prefix,
// and triggerPrefix is not used. Outside a cycle it goes to column 1, where the prefix names the
// source.
void CTFproperty::LogChangeText(const QString& text, const QString& triggerPrefix)
{
    if (m_cycleRunning)
        LogCycleLine(text);
    else
        AddSimulatorLine(1, triggerPrefix + text);
}

// Serial tags, system states and relay counters are recognised by the store type alone. Other
// types are resolved to a channel of the slot named in the change, and the channel's own type then
// decides the wording.
void CTFproperty::LogDataCenterChange(const DataCenterChange& change, const DataCenterValue& value, int index)
{
    CDeviceConfig* config = GetDeviceConfig();
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    const bool on = value.value.u8 != 0;
    switch (change.type) {
    case kDcSerialTag: {
        int port = -1;
        int tag = -1;
        // Serial tags are looked up on slot 0, whatever slot the change names.
        TFSerialTagAt(main, change.type, index, port, tag);
        const QString name = TFSerialTagName(main, port, tag);
        // A byte is worded as a truth value; other types show their number through NumberText.
        const QString text = value.dataType == DATACENTER_DT_UINT8
                                 ? name + u' ' + (on ? QStringLiteral(" = TRUE") : QStringLiteral(" = FALSE"))
                                 : name + QStringLiteral(" SET TO ") + NumberText(value);
        LogChangeText(text, QStringLiteral("Serial Tag:"));
        return;
    }
    case kDcSystem: {
        const QString state = value.dataType != DATACENTER_DT_UINT8 || on ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
        // These states go straight to column 1, even during a cycle, because they bypass
        // LogChangeText. Other system indexes write nothing.
        if (index == kSystemModbusHostFail) {
            AddSimulatorLine(1, QStringLiteral("Modbus host connection failure status SET TO ") + state);
        } else if (index == kSystemLinkUp && main && main->IsCellularEnabled()) {
            AddSimulatorLine(1, (main->GetCellularMode() < kWifiModeFrom ? QStringLiteral("Cellular link up status SET TO ")
                                                                         : QStringLiteral("WIFI link up status SET TO ")) +
                                    state);
        }
        return;
    }
    case kDcRelayCurrent:
    case kDcRelayTotal: {
        // The index is padded to two digits: type kDcRelayTotal with index 3 and value 12 reads
        // "Relay total count value-03 SET TO 12".
        const QString text = QStringLiteral("Relay %1 count value-%2 SET TO %3")
                                 .arg(change.type == kDcRelayCurrent ? QStringLiteral("current") : QStringLiteral("total"))
                                 .arg(index, 2, 10, QLatin1Char('0'))
                                 .arg(value.value.u32);
        LogChangeText(text, QString());
        return;
    }
    default: break;
    }
    CDeviceConfigSlot* slot = config ? config->GetSlot(change.slot) : nullptr;
    // A negative number means that no channel of the slot belongs to this type and index; the
    // change then gets no line.
    const int flat = TFChannelAt(slot, change.type, index);
    const CIOChannelSetting* channel = flat >= 0 ? TFChannelOf(slot, flat) : nullptr;
    if (!channel)
        return;
    const QString head = TFSlotCaption(slot) + u' ';
    const QString name = TFChannelName(slot, flat);
    const QString onOff = on ? QStringLiteral(" = ON") : QStringLiteral(" = OFF");
    const QString floatText = QString::asprintf("%f", double(value.value.f32));
    QString text;
    switch (channel->GetType()) {
    case kIoTypeDI: text = head + name + QStringLiteral("(DI) ") + onOff; break;
    case kIoTypeCounter: text = head + name + QStringLiteral("(Counter) SET TO ") + QString::number(value.value.u32); break;
    case kIoTypeDO: text = head + name + QStringLiteral("(DO) ") + onOff; break;
    case kIoTypePulse:
        // A pulse output's state is in the enabled flag, not in the value, unlike the relay pulse
        // below, which reads the value's byte.
        text = head + name + QStringLiteral("(Pulse) ") + ((value.flags & DATACENTER_FLAG_ENABLED) ? kStartText : kStopText);
        break;
    case kIoTypeRelay: text = head + name + QStringLiteral("(Relay) ") + onOff; break;
    case kIoTypeRelayPulse: text = head + name + QStringLiteral("(Relay Pulse) ") + (on ? kStartText : kStopText); break;
    case kIoTypeAI:
    case kIoTypeAO:
    case kIoTypeRTD:
    case kIoTypeTC: text = head + name + QStringLiteral(" SET TO ") + floatText; break;
    // From here on the lines carry no slot caption, and each type reads the union member of its
    // own width.
    case kIoTypeVC:
    case kIoTypeFIR: text = name + QStringLiteral(" SET TO ") + floatText; break;
    case kIoTypeIR: text = name + QStringLiteral(" SET TO ") + QString::number(value.value.u16); break;
    case kIoTypeBIR: text = name + QStringLiteral(" SET TO ") + QString::number(value.value.u8); break;
    case kIoTypeDWIR: text = name + QStringLiteral(" SET TO ") + QString::number(value.value.i32); break;
    default: return;
    }
    LogChangeText(text, QString());
}

// Gives the data logging property of slot 0, or null when the configuration, the slot or the
// property is absent, so callers test it before use.
const CDeviceDataLoggingProperty* CTFproperty::MainDataLogging() const
{
    CDeviceConfig* config = GetDeviceConfig();
    CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    return main ? dynamic_cast<const CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging)) : nullptr;
}
