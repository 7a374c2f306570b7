#include "Gateway.h"

#include "IPv4Text.h"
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

std::optional<QString> Attribute(CXMLNode* node, const char* name)
{
    CXMLNodeAttr* attribute = node->FindAttr(QString::fromLatin1(name));
    if (!attribute)
        return std::nullopt;
    return attribute->GetValue();
}

template <size_t N>
void CopyNarrow(char (&field)[N], const QByteArray& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), std::min<size_t>(strnlen(text.constData(), text.size()), N - 1));
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// Two hexadecimal digits at positions 0, 3, 6, 9, 12 and 15; the separators are not examined.
bool ReadSeparatedMac(const QString& text, uint8_t* mac)
{
    if (text.size() < 17)
        return false;
    for (int i = 0; i < 6; ++i) {
        const int high = HexDigit(text[3 * i]);
        const int low = HexDigit(text[3 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        mac[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

uint16_t ReadHexWord(const QString& text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    int end = 0;
    while (end < digits.size() && end < 8 && HexDigit(digits[end]) >= 0)
        ++end;
    return static_cast<uint16_t>(end ? digits.left(end).toUInt(nullptr, 16) : 0);
}

// The entry of a device element, or none when a required attribute is missing or unreadable.
std::unique_ptr<GatewayDeviceEntry> ReadEntry(CXMLNode* element)
{
    const std::optional<QString> modHwId = Attribute(element, "ModHwId");
    const std::optional<QString> mac = Attribute(element, "MAC");
    const std::optional<QString> ip = Attribute(element, "IP");
    const std::optional<QString> uniqueId = Attribute(element, "UniqueID");
    const std::optional<QString> serverName = Attribute(element, "ServerName");
    if (!modHwId || !mac || !ip || !uniqueId || !serverName)
        return nullptr;
    auto entry = std::make_unique<GatewayDeviceEntry>();
    MODULE_LIST& record = entry->entry.record;
    entry->productId = ReadHexWord(*modHwId);
    record.ModHwId = entry->productId;
    if (!ReadSeparatedMac(*mac, entry->mac))
        return nullptr;
    std::memcpy(record.MAC, entry->mac, sizeof record.MAC);
    CopyNarrow(record.IP, ToNarrow(*ip));
    entry->address = IPv4FromText(FromNarrowField(record.IP, sizeof record.IP));
    entry->uniqueId = LeadingInt(*uniqueId);
    CopyNarrow(entry->serverName, ToNarrow(*serverName));
    std::memcpy(record.ServerName, entry->serverName, sizeof record.ServerName);
    if (std::optional<QString> webPort = Attribute(element, "WebPort"))
        entry->entry.webPort = static_cast<uint16_t>(LeadingInt(*webPort));
    if (std::optional<QString> modbusPort = Attribute(element, "ModbusPort"))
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
    while (element && element->GetName() != QLatin1String("Device"))
        element = root->GetNextChild();
    for (; element; element = root->GetNextChild()) {
        if (!element->GetFirstAttr())
            continue;
        std::unique_ptr<GatewayDeviceEntry> entry = ReadEntry(element);
        if (!entry) {
            Prompt(0, QString::fromLatin1(kParsingFailed));
            break;
        }
        m_devices.push_back(std::move(entry));
    }
    parser->FreeNodes(root);
    CXMLParser_Release(parser);
    return 0;
}
