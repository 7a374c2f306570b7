/*
 * Holds what is known about one device and moves it between a search answer, memory and a
 * Device.cfg element. A device starts either from a search entry or through FromDatabase, and both
 * paths fill the record first and then choose the protocol from its ModHwId. SaveDatabase and
 * LoadDatabase mirror each other: the attributes that loading requires are written on every save.
 * The web and Modbus ports exist twice, as members that loading fills and in the search entry,
 * which address building and saving read.
 */
#include "Device.h"

#include "ConfigLink.h"
#include "AttributeReader.h"
#include "HexText.h"
#include "LoginProtection.h"
#include "RecordFields.h"
#include "TraceLog.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

// Takes the array by reference so that its own size N goes along as the length, with no separate
// constant to keep in step.
template <size_t N>
QString Wide(const char (&field)[N])
{
    return FromNarrowField(field, N);
}

// Twelve lower-case digits without separators, leading zeros kept: the bytes 00 1A 2B 03 04 05
// give "001a2b030405".
QString MacText(const uint8_t* mac)
{
    return QString::asprintf("%02x%02x%02x%02x%02x%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
}

} // namespace

CDevice::CDevice() = default;

CDevice::CDevice(const SearchResultEntry& entry)
{
    UpdateFromSearchEntry(entry);
    ChooseProtocol();
}

// The device is handed out only after every step has succeeded; on failure the half-filled object
// is deleted here and the caller gets null.
std::unique_ptr<CDevice> CDevice::FromDatabase(CXMLNode* root)
{
    if (!root)
        return nullptr;
    std::unique_ptr<CDevice> device(new CDevice());
    if (!device->LoadDatabase(root))
        return nullptr;
    // LoadDatabase fills only the port members, while GetWebAddress and SaveDatabase read the
    // entry's ports. Without this copy a saved port would be lost on the first load.
    device->m_entry.webPort = static_cast<uint16_t>(device->m_webPort);
    device->m_entry.modbusPort = static_cast<uint16_t>(device->m_modbusPort);
    device->ChooseProtocol();
    return device;
}

CDevice::~CDevice() = default;

// Must run after the record is filled, since the choice rests on ModHwId. Until then m_protocol is
// null and GetProtocol must not be called.
void CDevice::ChooseProtocol()
{
    m_protocol = MakeDeviceProtocol(m_entry.record.ModHwId);
}

void CDevice::SetUserName(const char* text, int length)
{
    CopyCut(m_userName, text, length);
}

void CDevice::SetPassword(const char* text, int length)
{
    CopyCut(m_password, text, length);
}

// The second login lives in memory only: saving and loading leave it out, so a reloaded device
// starts with it empty.
void CDevice::SetUserName2(const char* text, int length)
{
    CopyCut(m_userName2, text, length);
}

void CDevice::SetPassword2(const char* text, int length)
{
    CopyCut(m_password2, text, length);
}

void CDevice::SetGatewayIP(const char* text, int length)
{
    CopyCut(m_gatewayIp, text, length);
}

// Replaces only what a search can tell. Logins, gateway data, the configuration link and the
// protocol tag stay as they were.
void CDevice::UpdateFromSearchEntry(const SearchResultEntry& entry)
{
    m_entry.treeLink = entry.treeLink;
    m_entry.title = entry.title;
    m_entry.webPort = entry.webPort;
    m_entry.modbusPort = entry.modbusPort;
    std::memcpy(&m_entry.record, &entry.record, sizeof m_entry.record);
}

// Stores each word with its lowest byte first, whatever the byte order of the machine: data1 =
// 0x11223344 fills bytes 0 to 3 with 44 33 22 11, and data2 starts at byte 4.
void CDevice::SetConfigGUID(uint32_t data1, uint32_t data2, uint32_t data3, uint32_t data4)
{
    const uint32_t words[4] = {data1, data2, data3, data4};
    for (int w = 0; w < 4; ++w)
        for (int b = 0; b < 4; ++b)
            m_configGuid[4 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
}

void CDevice::GetConfigGUID(uint8_t guid[16]) const
{
    std::memcpy(guid, m_configGuid.data(), m_configGuid.size());
}

void CDevice::GetWebAddress(QString& address) const
{
    if (IsFromGateway()) {
        address = QStringLiteral("http://") + Wide(m_gatewayIp);
        if (m_entry.webPort != 80)
            address += u':' + QString::number(m_entry.webPort);
        return;
    }
    address = m_entry.record.UseSecond ? Wide(m_entry.record.IP2) : Wide(m_entry.record.IP);
}

int CDevice::SaveDatabase(const QString& folder) const
{
    CXMLParser* parser = CXMLParser_New();
    if (!parser)
        return kXmlDocumentTableFull;
    TraceLog("SaveDatabase()->CreateRootNode", __FILE__, __LINE__);
    CXMLNode* root = parser->Create(QStringLiteral("Device"));
    if (!root) {
        CXMLParser_Release(parser);
        return kXmlNoRoot;
    }
    const MODULE_LIST& record = m_entry.record;
    auto set = [root](const char* name, const QString& value) { root->AddAttr(QString::fromLatin1(name), value); };
    auto number = [](long value) { return QString::number(value); };
    set("UserName", ProtectLogin(QByteArray(m_userName)));
    set("Password", ProtectLogin(QByteArray(m_password)));
    set("GatewayName", m_gatewayName);
    set("GatewayIP", Wide(m_gatewayIp));
    set("FindFromGateway", number(m_findFromGateway != 0));
    set("GatewayPort", number(m_gatewayPort));
    set("GatewayUniqueID", number(m_gatewayUniqueId));
    // The text stays empty when no configuration is linked, even if m_configGuid still holds an
    // earlier value. For a linked one the directory's GUID wins over the stored bytes, which serve
    // only when no directory is installed.
    QString guidText;
    if (m_config) {
        IConfigDirectory* directory = ConfigDirectory();
        guidText = GuidToText(directory ? directory->GetGUID(m_config) : m_configGuid);
    }
    set("ConfigGUID", guidText);
    set("WebPort", number(m_entry.webPort));
    set("ModbusPort", number(m_entry.modbusPort));
    set("ServerName", Wide(record.ServerName));
    set("FWVersion", QString::asprintf("0x%x", record.FWVersion));
    set("ModHwId", QString::asprintf("0x%x", record.ModHwId));
    set("IP", Wide(record.IP));
    set("MAC", MacText(record.MAC));
    set("IP2", Wide(record.IP2));
    set("MAC2", MacText(record.MAC2));
    set("SlotCount", number(record.SlotCount));
    set("LockMode", number(record.LockMode != 0));
    set("ExpMode", number(record.ExpMode != 0));
    set("NewHW", number(record.NewHW != 0));
    // SlotCount comes from the device's answer and may exceed the Slots array, so it is capped
    // before it is used as an index bound.
    const int slotCount = std::min<int>(record.SlotCount, DALVO_MAX_SLOTS);
    for (int i = 0; i < slotCount; ++i) {
        if (record.Slots[i].ModHwId == 0)
            continue;
        CXMLNode* slot = root->AddChild(QStringLiteral("Slot"));
        if (slot)
            slot->AddAttr(QStringLiteral("ModHwId"), QString::asprintf("0x%x", record.Slots[i].ModHwId));
    }
    // The status is kept until the nodes and the parser are released, so a failed write cleans up
    // just like a successful one.
    const int status = parser->SaveFile(folder + QStringLiteral("/Device.cfg"), 1, root);
    parser->FreeNodes(root);
    CXMLParser_Release(parser);
    return status;
}

bool CDevice::LoadDatabase(CXMLNode* root)
{
    if (!root)
        return false;
    const CAttributeReader attributes(root);
    const std::optional<QString> userName = attributes.Text("UserName");
    const std::optional<QString> password = attributes.Text("Password");
    const std::optional<QString> configGuid = attributes.Text("ConfigGUID");
    // Checked before any member changes. A later failure in LoadModuleList does leave the logins
    // and gateway fields already overwritten.
    if (!userName || !password || !configGuid)
        return false;
    CopyNarrow(m_userName, UnprotectLogin(*userName));
    CopyNarrow(m_password, UnprotectLogin(*password));

    // The current member value is the fallback for a missing attribute, so a new device keeps
    // gateway port 9400, web port 80 and Modbus port 502.
    m_findFromGateway = attributes.Int("FindFromGateway", m_findFromGateway);
    m_gatewayPort = attributes.Int("GatewayPort", m_gatewayPort);
    m_gatewayUniqueId = attributes.Int("GatewayUniqueID", m_gatewayUniqueId);
    m_webPort = attributes.Int("WebPort", m_webPort);
    m_modbusPort = attributes.Int("ModbusPort", m_modbusPort);
    if (std::optional<QString> gatewayIp = attributes.Text("GatewayIP"))
        CopyNarrow(m_gatewayIp, ToNarrow(*gatewayIp));
    if (std::optional<QString> gatewayName = attributes.Text("GatewayName"))
        m_gatewayName = *gatewayName;

    GuidFromText(*configGuid, m_configGuid);
    // Cleared first so that no earlier link survives a failed lookup. The GUID is resolved only at
    // this point, so the configurations must be in the directory before the devices are loaded;
    // otherwise the link stays null until SetConfig.
    m_config = nullptr;
    if (IConfigDirectory* directory = ConfigDirectory(); directory && !IsZeroGuid(m_configGuid))
        m_config = directory->FindByGUID(m_configGuid);
    return LoadModuleList(root);
}

bool CDevice::LoadModuleList(CXMLNode* root)
{
    const CAttributeReader attributes(root);
    // Everything is read into a zeroed local record and copied at the end, so a failure leaves the
    // device's present record untouched.
    MODULE_LIST record{};
    const std::optional<QString> serverName = attributes.Text("ServerName");
    const std::optional<QString> ip = attributes.Text("IP");
    const std::optional<QString> fwVersion = attributes.Text("FWVersion");
    const std::optional<QString> modHwId = attributes.Text("ModHwId");
    const std::optional<QString> mac = attributes.Text("MAC");
    const std::optional<QString> slotCount = attributes.Text("SlotCount");
    if (!serverName || !ip || !fwVersion || !modHwId || !mac || !slotCount)
        return false;
    CopyNarrow(record.ServerName, ToNarrow(*serverName));
    CopyNarrow(record.IP, ToNarrow(*ip));
    record.FWVersion = static_cast<uint16_t>(LeadingHexValue(*fwVersion));
    record.ModHwId = static_cast<uint16_t>(LeadingHexValue(*modHwId));
    if (!ReadMacDigits(*mac, 2, record.MAC))
        return false;
    if (std::optional<QString> ip2 = attributes.Text("IP2"))
        CopyNarrow(record.IP2, ToNarrow(*ip2));
    // A missing MAC2 is accepted and leaves zeros, but one that is present and unreadable rejects
    // the whole element.
    if (std::optional<QString> mac2 = attributes.Text("MAC2"); mac2 && !ReadMacDigits(*mac2, 2, record.MAC2))
        return false;
    // Clamped before the narrowing cast: "-1" becomes 0 here, where the cast alone would make it
    // 65535.
    record.SlotCount = static_cast<uint16_t>(std::clamp(LeadingInt(*slotCount), 0, DALVO_MAX_SLOTS));
    record.LockMode = attributes.Flag("LockMode");
    record.ExpMode = attributes.Flag("ExpMode");
    record.NewHW = attributes.Flag("NewHW");
    int slot = 0;
    // The root itself keeps the position of this walk, so the body must not start another walk
    // over the root's children. Children beyond DALVO_MAX_SLOTS are ignored.
    for (CXMLNode* child = root->GetFirstChild(); child && slot < DALVO_MAX_SLOTS; child = root->GetNextChild()) {
        CXMLNodeAttr* id = child->FindAttr(QStringLiteral("ModHwId"));
        record.Slots[slot++].ModHwId = static_cast<uint16_t>(LeadingHexValue(id ? id->GetValue() : QString()));
    }
    std::memcpy(&m_entry.record, &record, sizeof record);
    return true;
}
