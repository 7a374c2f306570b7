/*
 * Keeps the peer-to-peer rules of one device, each linking an input channel of a remote device to
 * an output channel of a local slot, and carries them between memory, the configuration XML and
 * the device's text settings. InitFromModelIni sets the number of rule positions the text export
 * fills. The list owns its rules, and a rule's place in it is its number in text keys and user
 * messages, so order matters and removing a rule renumbers those after it. When a channel or slot
 * changes, the dependency operations report, delete or renumber the rules that drive it.
 */
#include "DeviceP2PPropertyEx.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceNetworkSettingProperty.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IOChannelSetting.h"
#include "IONumbers.h"
#include "IPv4Text.h"
#include "MessageText.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TextHelpers.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

#include <algorithm>
#include <charconv>

namespace {

// Each id is paired with a built-in English text below. The %d in both texts takes the rule's
// zero-based place in the list.
constexpr int kMessagePatternId = 7001;
constexpr int kRuleDeletedId = 590;
constexpr int kRuleUsesSlotId = 592;
constexpr char kRuleDeleted[] = "The related Peer-to-Peer rule %d is deleted!";
constexpr char kRuleUsesSlot[] = "The Peer-to-Peer rule %d already configured this slot!";
// Used both to address the model ini values and as the label put into each message, so changing it
// for display would also change where the ini values are looked up.
const QString kServiceTag = QStringLiteral("P2P");

// Output kinds the XML names, and input kinds; any other kind is written as an empty text.
struct KindWord {
    int kind;
    const char* word;
};
// The same tables serve saving and loading, so a word changed here no longer matches files already
// saved. DIO stands in both because such a channel can be either end of a rule, while relays and
// AO are outputs only and DI and AI inputs only.
constexpr KindWord kOutputWords[] = {{kP2PKindDIO, "DIO"}, {kP2PKindDO, "DO"}, {kP2PKindRelay, "RELAY"}, {kP2PKindAO, "AO"}};
constexpr KindWord kInputWords[] = {{kP2PKindDIO, "DIO"}, {kP2PKindDI, "DI"}, {kP2PKindAI, "AI"}};

template <size_t N>
QString WordOfKind(const KindWord (&words)[N], int kind)
{
    for (const KindWord& entry : words) {
        if (entry.kind == kind)
            return QLatin1String(entry.word);
    }
    return {};
}

// The kind of exactly that word; the field stays for any other text.
template <size_t N>
void KindOfWord(const KindWord (&words)[N], const QString& word, int& kind)
{
    // The comparison is exact and case-sensitive, so "do" is not taken for "DO" and leaves the
    // caller's default kind in place.
    for (const KindWord& entry : words) {
        if (word == QLatin1String(entry.word)) {
            kind = entry.kind;
            return;
        }
    }
}

CDeviceIOProperty* IOPropertyOf(const CDeviceConfig* config, int slotIndex)
{
    // Null at any step, whether no config, no such slot or no I/O property in it, ends as a null
    // result. The channel look-ups below accept that null and answer with their own defaults.
    const CDeviceConfigSlot* slot = config ? config->GetSlot(slotIndex) : nullptr;
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

// ---- Channel look-ups (the I/O property's records) ----

int ChannelCountOfKind(const CDeviceIOProperty* io, int kind)
{
    // Without an I/O property the count is 0, so the export loops over channels write nothing.
    return io ? io->GetTypeCount(kind) : 0;
}

// The range code of the AO channel; -1 when there is no such channel.
int AoRangeCode(const CDeviceIOProperty* io, int channel)
{
    const CIOChannelSetting* ao = io ? io->FindChannel(kIoKindAO, channel) : nullptr;
    return ao ? ao->Analog().rangeCode : -1;
}

// The safe-mode status of a DO-mode output (0 off, 1 on, 2 hold last); 0 for a channel that is
// not in DO mode or does not exist.
int DoSafeModeStatus(const CDeviceIOProperty* io, int kind, int channel)
{
    // Kind and type are separate: a DIO channel keeps its kind whichever mode it runs in, and only
    // the type tells that it is an output now. The type is therefore tested before the output
    // settings are read.
    const CIOChannelSetting* output = io ? io->FindChannel(kind, channel) : nullptr;
    return output && output->GetType() == kIoTypeDO ? output->Output().safeModeStatus : 0;
}

bool AoHoldLast(const CDeviceIOProperty* io, int channel)
{
    // A channel that does not exist counts as not holding, which the export writes as 0.
    const CIOChannelSetting* ao = io ? io->FindChannel(kIoKindAO, channel) : nullptr;
    return ao && ao->Analog().holdLast != 0;
}

// Kind and number within the kind of the channel at the flat index; false when there is none.
bool ChannelAt(const CDeviceIOProperty* io, int flatIndex, int& kind, int& number)
{
    // The sign is tested before the cast, since -1 would turn into 4294967295 as an unsigned
    // index. The two output arguments are written only when a channel is found.
    const CIOChannelSetting* channel = io && flatIndex >= 0 ? io->GetChannel(static_cast<uint32_t>(flatIndex)) : nullptr;
    if (!channel)
        return false;
    kind = channel->GetKind();
    number = channel->GetIndexInKind();
    return true;
}

// The "AORange"/"AIRange" code the devices expect, from the range of the local AO channel the
// rule drives: 0-20 mA (range 0) is 2, 4-20 mA (range 1) is 1, anything else 0. A rule whose AO
// channel does not exist (a changed model, a hand-edited file) gets 0.
QString RangeAttribute(const CDeviceConfig* config, const CP2PRule& rule)
{
    // Either analog end is enough to need the range, and both ends take it from the local AO
    // channel numbered OutputChannel. A purely digital rule skips the look-up, keeps -1 and so
    // yields 0.
    const bool ao = rule.OutputType == kP2PKindAO || rule.InputType == kP2PKindAI;
    int code = -1;
    if (ao)
        code = AoRangeCode(IOPropertyOf(config, rule.LocalSlot), rule.OutputChannel);
    return QString::number(code == 0 ? 2 : code == 1 ? 1 : 0);
}

void AddTextChild(CXMLNode* parent, const QString& name, const QString& text)
{
    parent->AddChild(name)->SetText(ToNarrow(text));
}

// A missing child leaves the field as it is.
void ReadChildInt(CXMLNode* parent, const QString& name, int& field)
{
    // The field's present value is its own fallback, so the default set when the rule was
    // constructed survives a missing child.
    field = ChildInt(parent, name).value_or(field);
}

// QString::toDouble of the text; a plain decimal ("-12.5", nearly every value a file holds) is
// read without it, to the same nearest double.
double DecimalOf(const QString& text)
{
    // Holds up to 63 characters; longer texts take the slow path. No terminator is needed because
    // the parser is given the end pointer.
    char digits[64];
    const qsizetype n = text.size();
    bool plain = n > 0 && n < qsizetype(sizeof digits);
    int point = -1;
    for (qsizetype i = 0; plain && i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u == u'.' && point < 0 && i > 0 && text[i - 1] != u'-')
            point = static_cast<int>(i);
        else if (!(u >= u'0' && u <= u'9') && !(u == u'-' && i == 0))
            plain = false;
        digits[i] = static_cast<char>(u);
    }
    if (plain && text[n - 1].isDigit()) {
        double value = 0;
        const std::from_chars_result read = std::from_chars(digits, digits + n, value);
        if (read.ec == std::errc() && read.ptr == digits + n)
            return value;
    }
    return text.toDouble();
}

} // namespace

CDeviceP2PPropertyEx::CDeviceP2PPropertyEx(CDeviceConfig* config, CDeviceConfigSlot* slot)
    : CDeviceConfigProperty(kPropP2P, 1, config, slot)
{
}

CDeviceP2PPropertyEx::~CDeviceP2PPropertyEx() = default;

// Must run before ExportCfgSection, which writes as many positions as the quantity set here. A
// negative Count is raised to 0, which leaves the rule groups of the export empty, and a missing
// Port becomes 9300.
int CDeviceP2PPropertyEx::InitFromModelIni(const QString& modelKey)
{
    m_modelName = modelKey;
    QString iniPath; // stays empty for an unknown model: every value takes its default
    ::GetModelIniPath(modelKey, iniPath);
    m_ruleQuantity = std::max(0, IniReadInt(kServiceTag, QStringLiteral("Count"), 0, iniPath));
    m_link.Port = static_cast<uint32_t>(IniReadInt(kServiceTag, QStringLiteral("Port"), 9300, iniPath));
    return 0;
}

// ---- Rule list --------------------------------------------------------------------------------

CP2PRule* CDeviceP2PPropertyEx::GetRule(int index) const
{
    // The result is borrowed and null for an index out of range. It stays valid while other rules
    // are added or removed, because the list moves the owning pointers and not the rules
    // themselves.
    if (index < 0 || index >= GetRuleCount())
        return nullptr;
    return m_rules[static_cast<size_t>(index)].get();
}

// Compares addresses and not contents, so a copy of a rule is not found and gives -1.
int CDeviceP2PPropertyEx::IndexOfRule(const CP2PRule* rule) const
{
    for (size_t i = 0; i < m_rules.size(); ++i) {
        if (m_rules[i].get() == rule)
            return static_cast<int>(i);
    }
    return -1;
}

// Takes ownership only on success. On E_FAIL the caller's pointer is untouched and still owns the
// rule; on S_OK it is empty.
int CDeviceP2PPropertyEx::AddRule(std::unique_ptr<CP2PRule>& rule)
{
    if (!rule || IsFull())
        return E_FAIL;
    m_rules.push_back(std::move(rule));
    return S_OK;
}

int CDeviceP2PPropertyEx::InsertRule(std::unique_ptr<CP2PRule>& rule, const CP2PRule* existing)
{
    if (!rule || IsFull())
        return E_FAIL;
    const int at = IndexOfRule(existing);
    // The new rule goes right behind the existing one. With three rules and existing at 0 it lands
    // at index 1, and the old 1 and 2 become 2 and 3. An unknown or null existing rule gives -1
    // and the new one is appended, as it is when existing is last.
    if (at < 0 || at + 1 >= GetRuleCount())
        m_rules.push_back(std::move(rule));
    else
        m_rules.insert(m_rules.begin() + at + 1, std::move(rule));
    return S_OK;
}

// Destroys the rule, so the caller's pointer is dangling afterwards, and later rules move down by
// one. A rule that is not in the list is no error.
int CDeviceP2PPropertyEx::RemoveRule(const CP2PRule* rule)
{
    const int at = IndexOfRule(rule);
    if (at >= 0)
        m_rules.erase(m_rules.begin() + at);
    return S_OK;
}

// Needed before each new round of OnSlotIndexChanged calls, because rules still marked from an
// earlier round would be skipped.
void CDeviceP2PPropertyEx::ClearRuleMarks()
{
    for (const auto& rule : m_rules)
        rule->RenumberMark = 0;
}

// Returns the first match in list order, or null. The local slot is not compared, only the kind
// and number of the output.
CP2PRule* CDeviceP2PPropertyEx::FindRuleByOutput(int outputType, int outputChannel) const
{
    for (const auto& rule : m_rules) {
        if (rule->OutputType == outputType && rule->OutputChannel == outputChannel)
            return rule.get();
    }
    return nullptr;
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceP2PPropertyEx::SaveXML(CXMLNode* element)
{
    if (!element)
        return 0;
    CXMLNode* setting = element->AddChild(QStringLiteral("P2PClientSetting"));
    // This is the number of rules present, not the model's limit. LoadXML does not read it but
    // counts the child elements instead.
    setting->AddAttr(QStringLiteral("RuleQuantity"), QString::number(GetRuleCount()));
    setting->AddAttr(QStringLiteral("HeartbeatSec"), QString::number(m_link.HeartbeatSec));
    setting->AddAttr(QStringLiteral("NetDelayToleranceSec"), QString::number(m_link.NetDelayToleranceSec));
    setting->AddAttr(QStringLiteral("Port"), QString::number(m_link.Port));
    setting->AddAttr(QStringLiteral("ModuleEnable"), QStringLiteral("1"));

    const CDeviceConfig* config = GetOwnerConfig();
    QString ownIp;
    // The address comes from slot 0 of the configuration, or from the property's own slot when
    // there is no configuration. Without a network property it stays empty and the IP element is
    // still written.
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : GetOwnerSlot();
    if (auto* network = main ? dynamic_cast<CDeviceNetworkSettingProperty*>(main->GetPropertyByType(kPropNetwork)) : nullptr)
        ownIp = network->GetIpAddress();

    auto boolText = [](int value) { return value ? QStringLiteral("true") : QStringLiteral("false"); };
    for (const auto& rule : m_rules) {
        CXMLNode* ruleElement = setting->AddChild(QStringLiteral("Rule"));
        // Worked out once because both ends carry the same code. An AI input driving a 4-20 mA AO
        // gets 1 in AORange and in AIRange; an end that is not analog gets "0".
        const QString range = RangeAttribute(config, *rule);

        CXMLNode* to = ruleElement->AddChild(QStringLiteral("PeerTo"));
        AddTextChild(to, QStringLiteral("IP"), ownIp);
        AddTextChild(to, QStringLiteral("SlotIndex"), QString::number(rule->LocalSlot));
        CXMLNode* output = to->AddChild(QStringLiteral("OutputType"));
        output->SetText(ToNarrow(WordOfKind(kOutputWords, rule->OutputType)));
        output->AddAttr(QStringLiteral("AORange"), rule->OutputType == kP2PKindAO ? range : QStringLiteral("0"));
        AddTextChild(to, QStringLiteral("ChannelIndex"), QString::number(rule->OutputChannel));
        AddTextChild(to, QStringLiteral("DisconnectionMode"), QString::number(rule->DisconnectionMode));
        AddTextChild(to, QStringLiteral("DisconnectionValue"), FixedText(double(rule->DisconnectionValue), 6));

        CXMLNode* from = ruleElement->AddChild(QStringLiteral("PeerFrom"));
        AddTextChild(from, QStringLiteral("IP"), IPv4ToCString(rule->RemoteIp));
        AddTextChild(from, QStringLiteral("SlotIndex"), QString::number(rule->RemoteSlot));
        AddTextChild(from, QStringLiteral("Module"), rule->RemoteModule);
        CXMLNode* input = from->AddChild(QStringLiteral("InputType"));
        input->SetText(ToNarrow(WordOfKind(kInputWords, rule->InputType)));
        input->AddAttr(QStringLiteral("AIRange"), rule->InputType == kP2PKindAI ? range : QStringLiteral("0"));
        AddTextChild(from, QStringLiteral("ChannelIndex"), QString::number(rule->InputChannel));

        CXMLNode* option = ruleElement->AddChild(QStringLiteral("Option"));
        AddTextChild(option, QStringLiteral("OnChange"), boolText(rule->OnChange));
        AddTextChild(option, QStringLiteral("OnChangePercentage"), QString::number(rule->OnChangePercentage));
        AddTextChild(option, QStringLiteral("Interval"), boolText(rule->IntervalEnable));
        AddTextChild(option, QStringLiteral("IntervalMSec"), QString::number(rule->IntervalMSec));
        // A rule that exists is enabled. There is no per-rule switch to save, and LoadXML does not
        // look at this element.
        AddTextChild(option, QStringLiteral("Enable"), QStringLiteral("true"));
    }
    return 0;
}

int CDeviceP2PPropertyEx::LoadXML(CXMLNode* element)
{
    // Emptied before the element is checked, so a null element or one without the setting leaves
    // no rules rather than the old ones.
    m_rules.clear();
    CXMLNode* setting = element ? element->FindElement(QStringLiteral("P2PClientSetting")) : nullptr;
    if (!setting)
        return 0;
    // A missing attribute gives 0 and replaces the link's current value, unlike a missing child of
    // a rule, which keeps its default.
    auto attr = [setting](const char* name) { return AttrInt(setting, name).value_or(0); };
    m_link.HeartbeatSec = static_cast<uint32_t>(attr("HeartbeatSec"));
    m_link.NetDelayToleranceSec = static_cast<uint32_t>(attr("NetDelayToleranceSec"));
    m_link.Port = static_cast<uint16_t>(attr("Port"));

    // The position of this walk is kept by the setting node itself, so the body must not start
    // another walk over the same node. It searches only below ruleElement.
    for (CXMLNode* ruleElement = setting->GetFirstChild(); ruleElement; ruleElement = setting->GetNextChild()) {
        auto rule = std::make_unique<CP2PRule>();
        if (CXMLNode* from = FirstChildNamed(ruleElement, QStringLiteral("PeerFrom"))) {
            if (const std::optional<QString> ip = ChildText(from, QStringLiteral("IP")))
                rule->RemoteIp = IPv4FromText(*ip);
            ReadChildInt(from, QStringLiteral("SlotIndex"), rule->RemoteSlot);
            rule->RemoteModule = ChildText(from, QStringLiteral("Module")).value_or(rule->RemoteModule);
            if (const std::optional<QString> kind = ChildText(from, QStringLiteral("InputType")))
                KindOfWord(kInputWords, *kind, rule->InputType);
            ReadChildInt(from, QStringLiteral("ChannelIndex"), rule->InputChannel);
        }
        CXMLNode* to = FirstChildNamed(ruleElement, QStringLiteral("PeerTo"));
        if (to) {
            ReadChildInt(to, QStringLiteral("SlotIndex"), rule->LocalSlot);
            if (const std::optional<QString> kind = ChildText(to, QStringLiteral("OutputType")))
                KindOfWord(kOutputWords, *kind, rule->OutputType);
            ReadChildInt(to, QStringLiteral("ChannelIndex"), rule->OutputChannel);
        }
        if (CXMLNode* option = FirstChildNamed(ruleElement, QStringLiteral("Option"))) {
            // Only the exact text "false" switches the option off; any other text that is present
            // switches it on. A missing element keeps the default.
            if (const std::optional<QString> onChange = ChildText(option, QStringLiteral("OnChange")))
                rule->OnChange = *onChange == QLatin1String("false") ? 0 : 1;
            ReadChildInt(option, QStringLiteral("OnChangePercentage"), rule->OnChangePercentage);
            if (const std::optional<QString> interval = ChildText(option, QStringLiteral("Interval")))
                rule->IntervalEnable = *interval == QLatin1String("false") ? 0 : 1;
            ReadChildInt(option, QStringLiteral("IntervalMSec"), rule->IntervalMSec);
        }
        // Set here and not left to the rule's own defaults, so an element without these two
        // children loads as mode 2 with value 0. They must come before the reads that may replace
        // them.
        rule->DisconnectionMode = 2;
        rule->DisconnectionValue = 0.0f;
        if (to) {
            ReadChildInt(to, QStringLiteral("DisconnectionMode"), rule->DisconnectionMode);
            // Trimming lets a padded number use the fast path of DecimalOf, which refuses spaces.
            // Text that is not a number gives 0.
            if (const std::optional<QString> value = ChildText(to, QStringLiteral("DisconnectionValue")))
                rule->DisconnectionValue = static_cast<float>(DecimalOf(value->trimmed()));
        }
        rule->RenumberMark = 0;
        m_rules.push_back(std::move(rule));
    }
    return 0;
}

// ---- Device text ------------------------------------------------------------------------------

int CDeviceP2PPropertyEx::ExportCfgSection(CDeviceTextWriter& file, int enable, int)
{
    // A disabled export leaves out the whole section, header included, and still reports success.
    if (!enable)
        return 0;
    file.WriteLine(QStringLiteral("[7. Peer to peer I/O Settings]"));
    file.WriteLine(QString(31, u'-'));
    file.WriteLine(QStringLiteral("Port\t\t=%1").arg(m_link.Port));
    file.WriteLine(QString());

    // One group of lines per key, a line for every position up to RuleQuantity; a position
    // without a rule carries the device's default.
    auto group = [this, &file](const char* key, auto value, int fallback) {
        // With a quantity of 4 and two rules, Peer_INTERVAL_TIME00 and 01 carry the rules' values,
        // while 02 and 03 carry the fallback of 500. Rules beyond the quantity are not written.
        for (int i = 0; i < m_ruleQuantity; ++i) {
            const CP2PRule* rule = GetRule(i);
            file.WriteLine(IntText("%s%02d\t=%d", key, i, rule ? value(*rule) : fallback));
        }
        file.WriteLine(QString());
    };
    // This group has to come first, since ImportCfgSection creates a rule for each enabled line
    // and the later groups only fill in rules that exist. Rules occupy the first positions without
    // gaps, so their line numbers match the indexes they get on import.
    group("Peer_CH_ENABLE", [](const CP2PRule&) { return 1; }, 0);
    group("Peer_LOCALCH", [](const CP2PRule& r) { return EncodeP2PChannel(r.OutputType, r.OutputChannel); }, 0);
    for (int i = 0; i < m_ruleQuantity; ++i) {
        const CP2PRule* rule = GetRule(i);
        // The text is formatted in two steps: asprintf fills in the number and turns %%s into %s,
        // which WriteLine then replaces with the address. Position 3 gives the key REMOTEIP03.
        file.WriteLine(QString::asprintf("REMOTEIP%02d\t=%%s", i), {rule ? IPv4ToCString(rule->RemoteIp) : QStringLiteral("0.0.0.0")});
    }
    file.WriteLine(QString());
    const int port = static_cast<int>(m_link.Port);
    // All rules share one port, so each position repeats the link's port. Import takes the port
    // from the single Port line and passes over these.
    group("Peer_REMOTEPORT", [port](const CP2PRule&) { return port; }, port);
    group("Peer_REMOTECH", [](const CP2PRule& r) { return EncodeP2PChannel(r.InputType, r.InputChannel); }, 0);
    group("Peer_INTERVAL_TIME", [](const CP2PRule& r) { return r.IntervalMSec; }, 500);
    group("Peer_ONCHANGE", [](const CP2PRule& r) { return r.OnChange; }, 0);
    group("Peer_PERCENT", [](const CP2PRule& r) { return r.OnChangePercentage; }, 1);
    group(
        "Peer_DIR",
        [](const CP2PRule& r) {
            // Only the pure output kinds give 1. A DIO output gives 0, the same as a position
            // without a rule.
            return r.OutputType == kP2PKindDO || r.OutputType == kP2PKindRelay || r.OutputType == kP2PKindAO ? 1 : 0;
        },
        0);

    // Safe states of the main unit's own outputs, which the device applies when a link drops.
    const CDeviceConfig* config = GetOwnerConfig();
    const CDeviceIOProperty* io = config ? IOPropertyOf(config, 0) : nullptr;
    // Without a configuration, or without an I/O property in slot 0, the property's own slot
    // supplies the channels. If that fails too, no safe-state lines are written.
    if (!io && GetOwnerSlot())
        io = dynamic_cast<const CDeviceIOProperty*>(GetOwnerSlot()->GetPropertyByType(kPropIO));
    for (int kind : {kP2PKindDO, kP2PKindDIO}) {
        const int count = ChannelCountOfKind(io, kind);
        for (int j = 0; j < count; ++j) {
            // Each channel of the kind gets a line, even a DIO channel that is not an output at
            // present, which reads as status 0 and is written as Off.
            switch (DoSafeModeStatus(io, kind, j)) {
            case 1:
                file.WriteLine(QString::asprintf("Peer_DO_SM_STATUS%02d=1 ,(On)", j));
                break;
            case 2:
                file.WriteLine(QString::asprintf("Peer_DO_SM_STATUS%02d=2 ,(Hold Last)", j));
                break;
            default:
                file.WriteLine(QString::asprintf("Peer_DO_SM_STATUS%02d=0 ,(Off)", j));
                break;
            }
        }
    }
    file.WriteLine(QString());
    const int aoCount = ChannelCountOfKind(io, kP2PKindAO);
    for (int j = 0; j < aoCount; ++j) {
        file.WriteLine(AoHoldLast(io, j) ? QString::asprintf("Peer_AO_SM_HOLDLAST%02d=1 ,(Enabled)", j)
                                         : QString::asprintf("Peer_AO_SM_HOLDLAST%02d=0 ,(Disabled)", j));
    }
    file.WriteLine(QString());
    // The heartbeat is the last line of the section. The network delay tolerance is not part of
    // this text and is kept only in the XML.
    file.WriteLine(QStringLiteral("Peer_TO_HEARTBEAT=%1").arg(m_link.HeartbeatSec));
    file.WriteLine(QString());
    return 0;
}

// Appends to the list without clearing it, while the numbers in the keys count from its start, so
// the list should be empty beforehand. Returns 0 whether it stops at the next section or at the
// end of the input.
int CDeviceP2PPropertyEx::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    nextHeader.clear();
    enum class Key { Enable, LocalChannel, RemoteIp, RemoteChannel, Interval, OnChange, Percent, Heartbeat };
    struct KeyWord {
        Key key;
        const char* word;
    };
    // Tried in this order; the first word the key holds decides.
    static constexpr KeyWord kWords[] = {
        {Key::Enable, "Peer_CH_ENABLE"},      {Key::LocalChannel, "Peer_LOCALCH"}, {Key::RemoteIp, "REMOTEIP"},
        {Key::RemoteChannel, "Peer_REMOTECH"}, {Key::Interval, "Peer_INTERVAL_TIME"}, {Key::OnChange, "Peer_ONCHANGE"},
        {Key::Percent, "Peer_PERCENT"},       {Key::Heartbeat, "Peer_TO_HEARTBEAT"},
    };
    QString line;
    while (reader.ReadLine(line)) {
        if (line.contains(QLatin1String("[8. SNMP Settings]"))) {
            // The header has already been taken from the reader, so it is handed to the caller,
            // who could not read it again. It stays empty when the input ends first.
            nextHeader = line;
            break;
        }
        if (!line.contains(u'='))
            continue;
        QString key;
        QString valueText;
        SplitKeyValue(line, key, valueText);
        const int value = LeadingInt(valueText);
        if (key == QLatin1String("Port")) {
            m_link.Port = static_cast<uint32_t>(value);
            continue;
        }
        const KeyWord* match = nullptr;
        for (const KeyWord& entry : kWords) {
            if (key.contains(QLatin1String(entry.word))) {
                match = &entry;
                break;
            }
        }
        if (!match)
            continue;
        if (match->key == Key::Enable) {
            // Rules come in the order of these lines; never more than the device can run.
            if (value != 0 && !IsFull())
                m_rules.push_back(std::make_unique<CP2PRule>());
            continue;
        }
        // Handled before the index is parsed, because this key has no number behind its word and
        // would be dropped there.
        if (match->key == Key::Heartbeat) {
            m_link.HeartbeatSec = static_cast<uint32_t>(value);
            continue;
        }
        int32_t index = 0;
        // The index is what follows the word. In "Peer_LOCALCH03" the word is 12 characters long
        // and starts at 0, so "03" is scanned and gives rule 3. Adding the word's position allows
        // for text in front of it.
        const qsizetype after = key.indexOf(QLatin1String(match->word)) + qsizetype(qstrlen(match->word));
        if (ScanInt(QStringView(key).mid(after), index) == 0)
            continue;
        CP2PRule* rule = GetRule(index);
        // Export also writes lines for positions without a rule. Their index lies past the end of
        // the list, so they are dropped here.
        if (!rule)
            continue;
        switch (match->key) {
        case Key::LocalChannel:
            // One number holds both the kind and the channel, so both fields are filled together.
            // It must stay the inverse of the EncodeP2PChannel call in the export.
            DecodeP2PChannel(value, rule->OutputType, rule->OutputChannel);
            break;
        case Key::RemoteIp:
            // Uses the text and not the parsed integer, which cannot hold a dotted address.
            rule->RemoteIp = IPv4FromText(valueText.trimmed());
            break;
        case Key::RemoteChannel:
            DecodeP2PChannel(value, rule->InputType, rule->InputChannel);
            break;
        case Key::Interval:
            rule->IntervalMSec = value;
            break;
        case Key::OnChange:
            rule->OnChange = value;
            break;
        case Key::Percent:
            // Written by every export; a value the page would refuse keeps the rule's default.
            if (value >= 1 && value <= 100)
                rule->OnChangePercentage = value;
            break;
        // Enable and Heartbeat never get this far, since both are dealt with before the index is
        // read.
        default:
            break;
        }
    }
    return 0;
}

// ---- Dependency operations --------------------------------------------------------------------

void CDeviceP2PPropertyEx::ReportAndRemove(int checkOnly, QStringList& messages,
                                           const std::function<bool(const CP2PRule&)>& picks)
{
    const QString pattern = LoadStr(kMessagePatternId);
    const int textId = checkOnly ? kRuleUsesSlotId : kRuleDeletedId;
    const char* const builtIn = checkOnly ? kRuleUsesSlot : kRuleDeleted;
    // Matches are collected first and removed afterwards, so the messages give the numbers the
    // user sees before the deletion. If rules 1 and 2 match, erasing at once would shift 2 down to
    // 1 and the loop would step past it.
    std::vector<const CP2PRule*> picked;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        if (!picks(*m_rules[i]))
            continue;
        messages.append(FormatText(pattern, {kServiceTag, FormatStringId(textId, builtIn, static_cast<int>(i))}));
        picked.push_back(m_rules[i].get());
    }
    // A check leaves the list as it was, so a caller can show the conflicts first and then call
    // again to delete.
    if (checkOnly)
        return;
    // The collected pointers stay valid during this loop, because each call destroys only its own
    // rule. Removing by pointer also avoids indexes that shift.
    for (const CP2PRule* rule : picked)
        RemoveRule(rule);
}

void CDeviceP2PPropertyEx::OnChannelTypeChanged(int checkOnly, const ConfigGuid* guid, int slotIndex, int channelIndex,
                                                int, QStringList& messages)
{
    const CDeviceConfig* config = GetOwnerConfig();
    // The GUID is compared by value, and a change in another configuration is ignored because
    // rules name local slots only by index.
    if (!guid || !config || *guid != config->GetGUID())
        return;
    int kind = 0;
    int number = 0;
    // The caller counts channels across the whole slot, while rules store a kind and a number
    // within it, so the index is translated first. If no such channel exists, no rule is touched.
    if (!ChannelAt(IOPropertyOf(config, slotIndex), channelIndex, kind, number))
        return;
    ReportAndRemove(checkOnly, messages, [&](const CP2PRule& rule) {
        return rule.LocalSlot == slotIndex && rule.OutputType == kind && rule.OutputChannel == number;
    });
}

void CDeviceP2PPropertyEx::OnSlotRemoved(int checkOnly, CDeviceConfig* config, int slotIndex, QStringList& messages)
{
    if (!config || config != GetOwnerConfig())
        return;
    // Each rule whose output lies in that slot is picked, whatever its channel. Rules on other
    // slots keep their index here; renumbering is left to OnSlotIndexChanged.
    ReportAndRemove(checkOnly, messages, [slotIndex](const CP2PRule& rule) { return rule.LocalSlot == slotIndex; });
}

void CDeviceP2PPropertyEx::OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex)
{
    if (!config || config != GetOwnerConfig())
        return;
    for (const auto& rule : m_rules) {
        // The mark keeps a rule from being moved twice in one round. When slots 1 and 2 trade
        // places, the call (1, 2) moves a rule to 2 and marks it, and the call (2, 1) then moves
        // only the rules that were in 2 from the start. Without the mark the first rule would go
        // back to 1.
        if (rule->LocalSlot == oldIndex && rule->RenumberMark == 0) {
            rule->LocalSlot = newIndex;
            rule->RenumberMark = 1;
        }
    }
}
