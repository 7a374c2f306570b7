/*
 * Holds a unit's serial ports with their line settings, tunnel and gateway values and tag lists,
 * and moves them between the model profile, the configuration XML and the rule engine's store.
 * InitFromModelIni has to run first: it creates the ports and sets the entry limit, and LoadXML
 * and SaveXML walk just those ports. The save and load helpers share their text tables, so a
 * change on one side needs its match on the other. The flat numbering of tag entries rests on port
 * order, then list order, and GetDataCenterParameter, MapSerialTagIndex and RegisterWithDataCenter
 * must agree on it.
 */
#include "DeviceSerialSettingProperty.h"

#include "DataCenter.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextWriter.h"
#include "IPv4Text.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

// SaveXML and LoadXML both use these element names, so changing one cuts the tie to documents
// saved under the old name.
const QString kRootName = QStringLiteral("SerialFunctionSetting");
const QString kGeneralName = QStringLiteral("SerialGeneralSetting");
const QString kClientName = QStringLiteral("SerialTunnelClient");
const QString kServerName = QStringLiteral("SerialTunnelServer");
const QString kGatewayName = QStringLiteral("SerialGateway");
const QString kTagName = QStringLiteral("SerialTag");

// The stored texts of the enumerated line settings, indexed by the setting's value.
constexpr std::array<const char*, 3> kParityTexts = {"E", "O", "N"};
// The position is the number handed to SetSerialMode, so a text inserted in the middle would shift
// the modes after it: index 2 is the two-wire RS485 text.
constexpr std::array<const char*, 4> kModeTexts = {"SERIAL_MODE_RS232", "SERIAL_MODE_RS422", "SERIAL_MODE_RS485_2W",
                                                   "SERIAL_MODE_RS485_4W"};
constexpr std::array<const char*, 3> kFlowTexts = {"NONE", "RTSCTS", "XONXOFF"};
// LoadGeneral accepts a rate from a document only if it is in this list; 14400, for instance, is
// ignored and the port keeps its rate.
constexpr std::array<int, 11> kBaudRates = {300, 1200, 1800, 2400, 4800, 7200, 9600, 19200, 38400, 57600, 115200};

// Turns a setting's number into its stored text. The fallback is used as an index without a check
// of its own, so it must lie inside the table.
template <size_t N>
QString TextOf(const std::array<const char*, N>& texts, int value, int fallback)
{
    // With the three parity texts a value of 7 or -1 selects the fallback's text, so a number
    // outside the table cannot read past its end.
    const int index = value >= 0 && value < static_cast<int>(N) ? value : fallback;
    return QString::fromLatin1(texts[static_cast<size_t>(index)]);
}

// The value whose text matches, ignoring case; -1 when none does.
template <size_t N>
int ValueOf(const std::array<const char*, N>& texts, const QString& text)
{
    for (size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(texts[i]), Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    // Index 0 is a valid choice, so "no match" needs a value below it; ReadChoiceAttr tests for
    // that before it calls accept.
    return -1;
}

// Port 3 gives "Set_03". The same name is used under each of the five groups, and it is what ties
// one port's settings together across them.
QString SetName(int port)
{
    return QString::asprintf("Set_%02d", port);
}

// Reads an enumerated attribute into the field; a missing attribute or a text that matches no
// choice leaves it as it is.
template <size_t N, typename Accept>
void ReadChoiceAttr(CXMLNode* node, const QString& name, const std::array<const char*, N>& texts, Accept accept)
{
    if (CXMLNodeAttr* attr = node->FindAttr(name)) {
        const int value = ValueOf(texts, attr->GetValue());
        if (value >= 0)
            accept(value);
    }
}

// Reads a decimal attribute into the field; a missing attribute leaves it as it is.
template <typename Accept>
void ReadIntAttr(CXMLNode* node, const char* name, Accept accept)
{
    // The test is for presence, not for a nonzero number, so a stored 0 is still passed to accept.
    if (const std::optional<int> value = AttrInt(node, name))
        accept(*value);
}

// Takes bytes rather than a QString, so the caller settles the encoding: tag names come through
// ToNarrow, numbers are plain digits.
void AddTextChild(CXMLNode* parent, const QString& name, const QByteArray& text)
{
    parent->AddChild(name)->SetText(text);
}

void AddIntChild(CXMLNode* parent, const QString& name, int value)
{
    AddTextChild(parent, name, QByteArray::number(value));
}

// Word orders (0, 2) are the "swapped" forms the device's HiLoConvert flag stands for.
bool HiLoConvertOf(const CSerialTagSetting& tag)
{
    // For function codes outside 1 to 4 the flag is written as 0. Conversion 0 with code 3, for
    // example, is written as 1, and DataConversionOf turns that back into 0.
    return tag.FunctionCode >= 1 && tag.FunctionCode <= 4 && (tag.DataConversion == 0 || tag.DataConversion == 2);
}

// The flag maps back by function code alone: coils and inputs carry byte orders, registers
// word orders.
int DataConversionOf(int functionCode, bool hiLo)
{
    if (functionCode == 1 || functionCode == 2)
        return hiLo ? 2 : 3;
    if (functionCode == 3 || functionCode == 4)
        return hiLo ? 0 : 1;
    // Other function codes get 3 whatever the flag says, which matches HiLoConvertOf giving false
    // for them.
    return 3;
}

// The store's subtype of an entry: 0 BYTE, 1 WORD, 2 DWORD, 3 int, 4 float.
uint8_t DataCenterSubtypeOf(int tagType)
{
    // Types 1 and 2 share the byte subtype, so from type 3 on the subtype is the tag type minus 2:
    // type 6 becomes 4.
    switch (tagType) {
    case 1:
    case 2:
        return 0;
    case 3:
        return 1;
    case 4:
        return 2;
    case 5:
        return 3;
    case 6:
        return 4;
    default:
        // No page makes another type; a register read is at least a word, so such an entry
        // still gets a value instead of an empty object.
        return 1;
    }
}

// Choices are written as texts and quantities as decimal numbers. A choice outside its table is
// saved as the fallback, so the document holds a text that LoadGeneral can match.
void SaveGeneral(CXMLNode* set, const CSerialPortSetting& port)
{
    set->AddAttr(QStringLiteral("Parity"), TextOf(kParityTexts, port.GetParity(), kParityNone));
    set->AddAttr(QStringLiteral("SerialMode"), TextOf(kModeTexts, port.GetSerialMode(), kSerialRs232));
    set->AddAttr(QStringLiteral("StopBitNum"), QString::number(port.GetStopBits()));
    set->AddAttr(QStringLiteral("DataBitNum"), QString::number(port.GetDataBits()));
    set->AddAttr(QStringLiteral("BaudRate"), QString::number(port.GetBaudRate()));
    set->AddAttr(QStringLiteral("FlowControl"), TextOf(kFlowTexts, port.GetFlowControl(), kFlowNone));
    // Stored one lower than the port's value: function 0 is written as -1 and function 1 as 0. The
    // table in LoadGeneral undoes this shift.
    set->AddAttr(QStringLiteral("SerialFuncType"), QString::number(port.GetFunction() - 1));
}

// Each attribute is handled on its own, so one that is absent or refused leaves its field at the
// earlier value without stopping the others.
void LoadGeneral(CXMLNode* set, CSerialPortSetting& port)
{
    // The index of the matching text is the function number, which adds back the 1 that
    // SaveGeneral took off: "-1" sits at index 0 and "2" at index 3. A text outside the table
    // leaves the function unchanged.
    static constexpr std::array<const char*, 5> kFunctionTexts = {"-1", "0", "1", "2", "3"};
    ReadChoiceAttr(set, QStringLiteral("SerialFuncType"), kFunctionTexts, [&](int v) { port.SetFunction(v); });
    ReadChoiceAttr(set, QStringLiteral("SerialMode"), kModeTexts, [&](int v) { port.SetSerialMode(v); });
    // Numbers the port cannot be set to are refused like unknown texts: the field keeps its value.
    ReadIntAttr(set, "BaudRate", [&](int rate) {
        if (std::find(kBaudRates.begin(), kBaudRates.end(), rate) != kBaudRates.end())
            port.SetBaudRate(rate);
    });
    ReadIntAttr(set, "StopBitNum", [&](int bits) {
        if (bits == 1 || bits == 2)
            port.SetStopBits(bits);
    });
    ReadIntAttr(set, "DataBitNum", [&](int bits) {
        if (bits >= 5 && bits <= 8)
            port.SetDataBits(bits);
    });
    ReadChoiceAttr(set, QStringLiteral("FlowControl"), kFlowTexts, [&](int v) { port.SetFlowControl(v); });
    ReadChoiceAttr(set, QStringLiteral("Parity"), kParityTexts, [&](int v) { port.SetParity(v); });
}

void SaveTags(CXMLNode* set, const CSerialTagList& tags)
{
    set->AddAttr(QStringLiteral("Timeout"), QString::asprintf("%02d", tags.GetTimeout()));
    // This counts entries, not Tags elements: a single run of length 4 adds one element below but
    // 4 here. LoadTags works from the elements and does not read this number.
    AddIntChild(set, QStringLiteral("TagQuantity"), tags.GetCount());
    for (int i = 0; i < tags.GetCount(); ++i) {
        const CSerialTagSetting& tag = *tags.GetAt(i);
        // Only the head of a run is written; its Length stands for the entries that follow it, and
        // LoadTags hands both to AppendRun to build the run again.
        if (!tag.IsHead)
            continue;
        CXMLNode* run = set->AddChild(QStringLiteral("Tags"));
        run->AddAttr(QStringLiteral("Length"), QString::number(tag.Length));
        CXMLNode* record = run->AddChild(QStringLiteral("Tag"));
        // Names are code-page text in the document and go on into the device's own files.
        AddTextChild(record, QStringLiteral("TagName"), ToNarrow(CDeviceTextWriter::CleanValue(tag.TagName)));
        AddIntChild(record, QStringLiteral("StartAddr"), tag.StartAddr);
        AddIntChild(record, QStringLiteral("TagType"), tag.TagType);
        AddIntChild(record, QStringLiteral("DeviceID"), tag.DeviceID);
        AddIntChild(record, QStringLiteral("FunctionCode"), tag.FunctionCode);
        AddIntChild(record, QStringLiteral("HiLoConvert"), HiLoConvertOf(tag) ? 1 : 0);
    }
}

// The head entry a "Tag" element describes, from the defaults.
std::unique_ptr<CSerialTagSetting> ReadHead(CXMLNode* record)
{
    auto head = std::make_unique<CSerialTagSetting>();
    if (const std::optional<QString> name = ChildText(record, QStringLiteral("TagName")))
        head->TagName = CDeviceTextWriter::CleanValue(*name);
    if (const std::optional<QString> address = ChildText(record, QStringLiteral("StartAddr"))) {
        // The number is read into 64 bits first, so an address such as 70000 is seen as too large
        // and refused rather than wrapped to 4464 by the cast. A refused address leaves the
        // default in place.
        const int64_t value = LeadingInt64(*address);
        if (value >= 0 && value <= std::numeric_limits<uint16_t>::max())
            head->StartAddr = static_cast<uint16_t>(value);
    }
    // Pairs an element name with the member it fills, so the three plain integers share one loop.
    // An element that is missing leaves the default of a new CSerialTagSetting.
    struct IntField {
        const char* name;
        int CSerialTagSetting::*field;
    };
    static constexpr IntField kFields[] = {
        {"TagType", &CSerialTagSetting::TagType},
        {"DeviceID", &CSerialTagSetting::DeviceID},
        {"FunctionCode", &CSerialTagSetting::FunctionCode},
    };
    for (const IntField& f : kFields) {
        if (const std::optional<int> value = ChildInt(record, QLatin1String(f.name)))
            (*head).*f.field = *value;
    }
    // Comparing the optional with 1 makes a missing element count as false, the same as a stored
    // 0.
    const bool hiLo = ChildInt(record, QStringLiteral("HiLoConvert")) == 1;
    // Has to follow the loop above, because the same flag means a different conversion for each
    // pair of function codes: a flag of 1 gives 2 for code 1 but 0 for code 3.
    head->DataConversion = DataConversionOf(head->FunctionCode, hiLo);
    return head;
}

// Replaces the port's list with the runs found under set, in document order, which also fixes the
// entries' flat index.
void LoadTags(CXMLNode* set, CSerialTagList& tags, int limit)
{
    ReadIntAttr(set, "Timeout", [&](int seconds) { tags.SetTimeout(seconds); });
    // Emptied first so that a repeated load replaces the entries instead of adding to them.
    tags.DeleteAll();
    for (CXMLNode* child = set->GetFirstChild(); child; child = set->GetNextChild()) {
        if (child->GetName().compare(QLatin1String("Tags"), Qt::CaseInsensitive) != 0)
            continue;
        CXMLNode* record = FirstChildNamed(child, QStringLiteral("Tag"));
        // Worked out again for each run, as earlier runs have used part of the limit: with a limit
        // of 10 and 8 entries present, a Length of 5 is cut to 2. Once nothing is left, further
        // runs are skipped, and std::clamp below needs an upper bound of at least 1.
        const int room = limit - tags.GetCount();
        if (!record || room <= 0)
            continue;
        int length = 1;
        ReadIntAttr(child, "Length", [&](int value) { length = value; });
        // A run never reaches past the port's limit, and so never past the store's 16-bit count.
        length = std::clamp(length, 1, room);
        std::unique_ptr<CSerialTagSetting> head = ReadHead(record);
        // SaveTags writes heads only, so without this mark the run would be missing from the next
        // saved document.
        head->IsHead = 1;
        head->Length = length;
        tags.AppendRun(std::move(head));
    }
}

} // namespace

int CDeviceSerialSettingProperty::InitFromModelIni(const QString& modelKey)
{
    QString path;
    GetModelIniPath(modelKey, path);
    const QString section = QStringLiteral("SerialPort");
    // A missing or negative count becomes 0, which leaves a property without ports; the other
    // methods then have nothing to walk and still succeed.
    const int count = std::max(0, IniReadInt(section, QStringLiteral("PortCount"), 0, path));
    m_maxSerialTagCount = std::max(0, IniReadInt(section, QStringLiteral("SerialTagCount"), 0, path));
    // Destroys the ports of an earlier call, so pointers obtained from GetPort do not outlive a
    // new initialisation.
    m_ports.clear();
    for (int p = 0; p < count; ++p)
        m_ports.push_back(std::make_unique<CSerialPortSetting>(p));
    return 0;
}

CSerialPortSetting* CDeviceSerialSettingProperty::GetPort(int index) const
{
    // The negative test must come before the cast to size_t, which would turn -1 into a huge
    // index. The returned port stays owned by m_ports.
    if (index < 0 || index >= GetPortCount())
        return nullptr;
    return m_ports[static_cast<size_t>(index)].get();
}

int CDeviceSerialSettingProperty::GetTotalTagCount() const
{
    int total = 0;
    for (const auto& port : m_ports)
        total += port->GetTagList().GetCount();
    return total;
}

// The entry is not checked against the port's own list, so the caller must pass one that exists.
// With 3 entries on port 0, entry 2 of port 1 has index 5.
void CDeviceSerialSettingProperty::GetDataCenterParameter(int port, int entry, int& kind, int& index) const
{
    kind = kDataCenterKind;
    int before = 0;
    for (int p = 0; p < port && p < GetPortCount(); ++p)
        before += m_ports[static_cast<size_t>(p)]->GetTagList().GetCount();
    index = before + entry;
}

// Walks the ports with a running start index. With lists of 3 and 4 entries, index 5 is not below
// 3, then is below 7, giving port 1 and entry 2. A port with no entries can never match.
void CDeviceSerialSettingProperty::MapSerialTagIndex(int, int flatIndex, int& port, int& entry) const
{
    if (flatIndex < 0)
        return;
    int first = 0;
    for (int p = 0; p < GetPortCount(); ++p) {
        const int count = m_ports[static_cast<size_t>(p)]->GetTagList().GetCount();
        if (flatIndex < first + count) {
            port = p;
            entry = flatIndex - first;
            return;
        }
        first += count;
    }
}

bool CDeviceSerialSettingProperty::FindGatewayPort(int& index) const
{
    for (int p = 0; p < GetPortCount(); ++p) {
        if (m_ports[static_cast<size_t>(p)]->GetFunction() == kSerialModbusGateway) {
            index = p;
            return true;
        }
    }
    return false;
}

int CDeviceSerialSettingProperty::SaveXML(CXMLNode* element)
{
    // A null element is not treated as a failure: nothing is written and the result is 0.
    if (!element)
        return 0;
    CXMLNode* root = element->AddChild(kRootName);
    root->AddAttr(QStringLiteral("ModuleEnable"), QStringLiteral("1"));
    CXMLNode* general = root->AddChild(kGeneralName);
    CXMLNode* client = root->AddChild(kClientName);
    CXMLNode* server = root->AddChild(kServerName);
    CXMLNode* gateway = root->AddChild(kGatewayName);
    CXMLNode* tags = root->AddChild(kTagName);
    tags->AddAttr(QStringLiteral("ContinuousAddrDetect"), QStringLiteral("0"));

    for (int p = 0; p < GetPortCount(); ++p) {
        const CSerialPortSetting& port = *m_ports[static_cast<size_t>(p)];
        const QString name = SetName(p);
        SaveGeneral(general->AddChild(name), port);

        // Client, server and gateway values are written for each port whatever its current
        // function, so settings of a function not in use survive a save and reopen.
        CXMLNode* set = client->AddChild(name);
        set->AddAttr(QStringLiteral("TunnelServerPort"), QString::number(port.GetTunnelServerPort()));
        QString address;
        IPv4ToText(port.GetTunnelServerIP(), address);
        set->AddAttr(QStringLiteral("TunnelServerIP"), address);

        set = server->AddChild(name);
        set->AddAttr(QStringLiteral("TunnelListenPort"), QString::number(port.GetTunnelListenPort()));
        set->AddAttr(QStringLiteral("TCPIdleTimeout"), QString::number(port.GetTcpIdleTimeout()));

        gateway->AddChild(name)->AddAttr(QStringLiteral("Timeout"), QString::number(port.GetGatewayTimeout()));

        SaveTags(tags->AddChild(name), port.GetTagList());
    }
    tags->AddAttr(QStringLiteral("Count"), QString::number(GetTotalTagCount()));
    return 0;
}

int CDeviceSerialSettingProperty::LoadXML(CXMLNode* element)
{
    CXMLNode* root = FirstChildNamed(element, kRootName);
    if (!root)
        return 0;
    CXMLNode* general = FirstChildNamed(root, kGeneralName);
    CXMLNode* client = FirstChildNamed(root, kClientName);
    CXMLNode* server = FirstChildNamed(root, kServerName);
    CXMLNode* gateway = FirstChildNamed(root, kGatewayName);
    CXMLNode* tags = FirstChildNamed(root, kTagName);

    for (int p = 0; p < GetPortCount(); ++p) {
        CSerialPortSetting& port = *m_ports[static_cast<size_t>(p)];
        const QString name = SetName(p);
        if (CXMLNode* set = FirstChildNamed(general, name))
            LoadGeneral(set, port);
        if (CXMLNode* set = FirstChildNamed(client, name)) {
            ReadIntAttr(set, "TunnelServerPort", [&](int v) { port.SetTunnelServerPort(v); });
            if (CXMLNodeAttr* attr = set->FindAttr(QStringLiteral("TunnelServerIP"))) {
                // The result of ParseIPv4 is not tested, so the 0 set here is what reaches the
                // port if the call does not fill the address in.
                uint32_t address = 0;
                ParseIPv4(attr->GetValue(), address);
                port.SetTunnelServerIP(address);
            }
        }
        if (CXMLNode* set = FirstChildNamed(server, name)) {
            ReadIntAttr(set, "TCPIdleTimeout", [&](int v) { port.SetTcpIdleTimeout(v); });
            ReadIntAttr(set, "TunnelListenPort", [&](int v) { port.SetTunnelListenPort(v); });
        }
        if (CXMLNode* set = FirstChildNamed(gateway, name))
            ReadIntAttr(set, "Timeout", [&](int v) { port.SetGatewayTimeout(v); });
        // With a limit of 0, LoadTags still empties the list and then takes in no runs.
        if (CXMLNode* set = FirstChildNamed(tags, name))
            LoadTags(set, port.GetTagList(), m_maxSerialTagCount);
    }
    return 0;
}

int CDeviceSerialSettingProperty::RegisterWithDataCenter()
{
    const int total = GetTotalTagCount();
    // Checked before the cast to 16 bits below, which would otherwise drop the high bits: 65536
    // entries would be announced as 0.
    if (total > std::numeric_limits<uint16_t>::max())
        return DATACENTER_ERR_RANGE;
    // Filled port by port and in list order, so a subtype's position here equals the flat index
    // from GetDataCenterParameter.
    std::vector<uint8_t> subtypes;
    subtypes.reserve(static_cast<size_t>(total));
    for (const auto& port : m_ports) {
        const CSerialTagList& list = port->GetTagList();
        for (int i = 0; i < list.GetCount(); ++i)
            subtypes.push_back(DataCenterSubtypeOf(list.GetAt(i)->TagType));
    }
    // The descriptor only points into subtypes, so the vector must stay alive and unchanged until
    // the create call has returned. With no entries the call is still made, with a count of 0.
    const DataCenterObjectDescriptor descriptor{static_cast<uint16_t>(total), subtypes.data()};
    // A property without an owner slot registers under slot 0.
    const int slot = GetOwnerSlot() ? GetOwnerSlot()->GetSlotIndex() : 0;
    return DataCenter_CreateObjects(static_cast<uint8_t>(slot), kDataCenterKind, &descriptor);
}

int CDeviceSerialSettingProperty::RegisterDataCenterObjects()
{
    return RegisterWithDataCenter();
}
