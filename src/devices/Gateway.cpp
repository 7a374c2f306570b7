/*
 * Turns a gateway's downloaded XML device list into owned entries that the device list code can
 * show and search. LoadDeviceList walks the children of the root and passes each one with
 * attributes to ReadEntry, which copies the texts into fixed fields, so the entries outlive the
 * parsed tree. The entries are held by unique pointers in m_devices. GetDevice and CopyDevices
 * hand out plain pointers into that list, which stay valid while further files are appended and
 * end with ClearDevices or the gateway itself.
 */
#include "Gateway.h"

#include "AttributeReader.h"
#include "HexText.h"
#include "IPv4Text.h"
#include "RecordFields.h"
#include "NarrowText.h"
#include "NumericText.h"
#include "Prompter.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"

#include <cstring>
#include <optional>

namespace {

const char kParsingFailed[] = "Error: Parsing Configuration file failed.";

// The entry of a device element, or none when a required attribute is missing or unreadable.
std::unique_ptr<GatewayDeviceEntry> ReadEntry(CXMLNode* element)
{
    const CAttributeReader attributes(element);
    const std::optional<QString> modHwId = attributes.Text("ModHwId");
    const std::optional<QString> mac = attributes.Text("MAC");
    const std::optional<QString> ip = attributes.Text("IP");
    const std::optional<QString> uniqueId = attributes.Text("UniqueID");
    const std::optional<QString> serverName = attributes.Text("ServerName");
    // Only presence is tested here. Of the five texts, just the MAC can still reject the element
    // further down, when its digits cannot be read.
    if (!modHwId || !mac || !ip || !uniqueId || !serverName)
        return nullptr;
    auto entry = std::make_unique<GatewayDeviceEntry>();
    MODULE_LIST& record = entry->entry.record;
    entry->productId = static_cast<uint16_t>(LeadingHexValue(*modHwId));
    record.ModHwId = entry->productId;
    if (!ReadMacDigits(*mac, 3, entry->mac))
        return nullptr;
    std::memcpy(record.MAC, entry->mac, sizeof record.MAC);
    CopyNarrow(record.IP, ToNarrow(*ip));
    // Parsed from the field just filled rather than from the attribute, so the number and the
    // stored text describe the same address even when the text was cut to fit.
    entry->address = IPv4FromText(FromNarrowField(record.IP, sizeof record.IP));
    entry->uniqueId = LeadingInt(*uniqueId);
    CopyNarrow(entry->serverName, ToNarrow(*serverName));
    std::memcpy(record.ServerName, entry->serverName, sizeof record.ServerName);
    // The two ports are optional. Without the attribute the entry keeps the defaults of
    // SearchResultEntry, 80 and 502.
    if (std::optional<QString> webPort = attributes.Text("WebPort"))
        entry->entry.webPort = static_cast<uint16_t>(LeadingInt(*webPort));
    if (std::optional<QString> modbusPort = attributes.Text("ModbusPort"))
        entry->entry.modbusPort = static_cast<uint16_t>(LeadingInt(*modbusPort));
    return entry;
}

} // namespace

CGateway::CGateway(const GatewayRow* settings) : m_settings(settings) {}

CGateway::~CGateway() = default;

GatewayDeviceEntry* CGateway::GetDevice(int index) const
{
    if (index < 0 || index >= GetDeviceCount())
        return nullptr;
    return m_devices[static_cast<size_t>(index)].get();
}

int CGateway::ClearDevices()
{
    m_devices.clear();
    return 0;
}

std::vector<GatewayDeviceEntry*> CGateway::CopyDevices() const
{
    std::vector<GatewayDeviceEntry*> copy;
    for (const std::unique_ptr<GatewayDeviceEntry>& entry : m_devices)
        copy.push_back(entry.get());
    return copy;
}

QString CGateway::GetDeviceLabel(const GatewayRow* settings, const GatewayDeviceEntry& entry)
{
    // The three-argument arg replaces all places in one pass, so a gateway name that itself
    // contains "%2" is left as it is. Without settings the label starts with the dash.
    return QStringLiteral("%1-%2-%3")
        .arg(settings ? settings->name : QString(), ModelDisplayName(entry.productId),
             FromNarrowField(entry.entry.record.IP, sizeof entry.entry.record.IP));
}

int CGateway::LoadDeviceList(const QString& path)
{
    CXMLParser* parser = CXMLParser_New();
    if (!parser) {
        Prompt(0, QString::fromLatin1(kParsingFailed));
        return 0;
    }
    CXMLNode* root = nullptr;
    if (parser->Load(path, &root) != 0 || !root) {
        Prompt(0, QString::fromLatin1(kParsingFailed));
        CXMLParser_Release(parser);
        return 0;
    }
    // The first "Device" child, then every later sibling whatever its name.
    CXMLNode* element = root->GetFirstChild();
    // The root keeps the position of the walk, so this loop and the next one share it: the second
    // continues from the element found here.
    while (element && element->GetName() != QLatin1String("Device"))
        element = root->GetNextChild();
    for (; element; element = root->GetNextChild()) {
        // An element without attributes is passed over silently, while one with some attributes
        // but not all the required ones ends the load.
        if (!element->GetFirstAttr())
            continue;
        std::unique_ptr<GatewayDeviceEntry> entry = ReadEntry(element);
        if (!entry) {
            Prompt(0, QString::fromLatin1(kParsingFailed));
            break;
        }
        m_devices.push_back(std::move(entry));
    }
    // The nodes are freed through the parser, so this has to come before its release. The early
    // break above arrives here too.
    parser->FreeNodes(root);
    CXMLParser_Release(parser);
    return 0;
}
