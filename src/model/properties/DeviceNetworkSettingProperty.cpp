/*
 * Holds the LAN, cellular and Wi-Fi settings of one slot and carries them between the model ini
 * file, the configuration XML and the network section of the device text. InitFromModelIni has to
 * run first: it fills defaults and option lists, sizes the caller id and port forwarding lists,
 * and sets the wireless flag and mode by which SaveXML and LoadXML choose their branches. LAN and
 * cellular elements pass through binding tables shared by writer and reader. The Wi-Fi block is
 * written leaf by leaf, and MD5 digests of its sections, taken on load and on save, decide which
 * release dates are renewed.
 */
#include "DeviceNetworkSettingProperty.h"

#include "AddressChecks.h"
#include "Clock.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IPv4Text.h"
#include "Md5.h"
#include "ModelProfiles.h"
#include "NetworkDefaults.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <initializer_list>

namespace {

// Text keys of the model file hold up to 511 characters.
constexpr int kModelTextBuffer = 512;

// Section names of the model ini file. LAN is read for every model; CELLULAR and WIFI are
// alternatives chosen by the "CellularMode" key of the General section.
const QString kSectionLan = QStringLiteral("LAN");
const QString kSectionGeneral = QStringLiteral("General");
const QString kSectionCellular = QStringLiteral("CELLULAR");
const QString kSectionWifi = QStringLiteral("WIFI");

// The two words an on/off leaf of the Wi-Fi block carries in its "Value" attribute. The LAN and
// cellular elements use "1" and "0" instead, see Flag and ParseFlag.
const QString kEnable = QStringLiteral("ENABLE");
const QString kDisable = QStringLiteral("DISABLE");
const QString kValue = QStringLiteral("Value");
// Carries the list index of the leaves in the security section. The advanced and basic sections
// use a separate attribute name for each leaf instead.
const QString kMetaIndex = QStringLiteral("MetaData_Index");
const QString kReleaseDate = QStringLiteral("WifiReleaseDate");
// Gives fourteen digits without separators, so two stamps compare as text in the same order as in
// time.
const QString kDateFormat = QStringLiteral("yyyyMMddHHmmss");

// The importer stops at this header and hands it back, because by then the line is already taken
// from the reader.
const QString kAliasHeader = QStringLiteral("[5. Alias Settings]");

// A missing key reads as an empty string, so a caller that needs another default has to test for
// empty, as ReadLanIni does for the idle timeout.
QString ReadText(const QString& section, const QString& key, const QString& ini)
{
    return IniReadString(section, key, QString(), ini, kModelTextBuffer);
}

// Any nonzero field is written as "1", so a value such as 2 comes back as 1 after a save and a
// load.
QString Flag(int32_t value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Only a positive number is on: "1" and "2" give 1, while "0" and "-1" give 0.
int32_t ParseFlag(const QString& value)
{
    return LeadingInt(value) > 0 ? 1 : 0;
}

} // namespace

// One attribute of an element bound to its field.
struct NetworkAttrBinding {
    // The kind decides both the text form on writing and the parsing on reading. kFlag, kNumber
    // and kIndex16 use the number pointer, kText and kWriteOnlyText the text pointer; the other
    // pointer stays null and must not be followed.
    enum Kind { kFlag, kNumber, kText, kIndex16, kWriteOnlyText };
    const char* name;
    Kind kind;
    // Both pointers refer to fields owned elsewhere, so a binding may not outlive the property, or
    // the local string, that it was made from.
    int32_t* number = nullptr;
    QString* text = nullptr;
};

namespace {

using Binding = NetworkAttrBinding;
using Bindings = std::vector<NetworkAttrBinding>;

// These helpers pair each kind with the pointer it needs, so that a table entry cannot combine,
// say, kText with a null text pointer. The two index helpers bind the list's selected index, never
// its texts.
Binding FlagAttr(const char* name, int32_t& field) { return {name, Binding::kFlag, &field, nullptr}; }
Binding NumberAttr(const char* name, int32_t& field) { return {name, Binding::kNumber, &field, nullptr}; }
Binding IndexAttr(const char* name, OptionList& list) { return {name, Binding::kNumber, &list.index, nullptr}; }
Binding Index16Attr(const char* name, OptionList& list) { return {name, Binding::kIndex16, &list.index, nullptr}; }
Binding TextAttr(const char* name, QString& field) { return {name, Binding::kText, nullptr, &field}; }
Binding WriteOnlyTextAttr(const char* name, QString& field) { return {name, Binding::kWriteOnlyText, nullptr, &field}; }

// Adds the attributes in table order. A null element is accepted, so callers can pass the result
// of AddChild straight in.
void WriteBindings(CXMLNode* element, const Bindings& bindings)
{
    if (!element)
        return;
    for (const Binding& b : bindings) {
        const QString name = QString::fromLatin1(b.name);
        switch (b.kind) {
        case Binding::kFlag:
            element->AddAttr(name, Flag(*b.number));
            break;
        case Binding::kNumber:
        case Binding::kIndex16:
            element->AddAttr(name, QString::number(*b.number));
            break;
        case Binding::kText:
        case Binding::kWriteOnlyText:
            element->AddAttr(name, *b.text);
            break;
        }
    }
}

// True when a binding has the name (and took the value, unless it is written only).
bool ReadBinding(const Bindings& bindings, const QString& name, const QString& value)
{
    // The name has to match exactly and the first match ends the search, so a name listed twice in
    // one table would only ever fill its first field.
    for (const Binding& b : bindings) {
        if (name != QLatin1String(b.name))
            continue;
        switch (b.kind) {
        case Binding::kFlag:
            *b.number = ParseFlag(value);
            break;
        case Binding::kNumber:
            *b.number = LeadingInt(value);
            break;
        case Binding::kIndex16:
            // Kept as the device's unsigned 16-bit word: -1 comes back as 65535.
            *b.number = static_cast<uint16_t>(LeadingInt(value));
            break;
        case Binding::kText:
            *b.text = value;
            break;
        // The name still counts as known, so the function returns true, but the text in the file
        // is dropped.
        case Binding::kWriteOnlyText:
            break;
        }
        return true;
    }
    return false;
}

// Walks the attributes the element really has rather than the table. A field whose attribute is
// missing therefore keeps its value, usually the model default, and an attribute with an unknown
// name is passed over. GetNextAttr takes no position, so the element itself keeps the place: do
// not start a second walk over the same element inside such a loop.
void ReadBindings(CXMLNode* element, const Bindings& bindings)
{
    if (!element)
        return;
    for (CXMLNodeAttr* attr = element->GetFirstAttr(); attr; attr = element->GetNextAttr())
        ReadBinding(bindings, attr->GetName(), attr->GetValue());
}

// The element at the end of the path, each step a depth-first search from the one before.
CXMLNode* FindPath(CXMLNode* from, std::initializer_list<const char*> path)
{
    CXMLNode* node = from;
    // Because each step searches all depths, a path may leave out levels. From the advanced
    // section, {"Scan_Channels", "A_0"} finds the leaf although both lie below "Turbo_Roaming".
    // Name a parent whenever the leaf's name occurs more than once, as "RF_2G" does.
    for (const char* step : path) {
        if (!node)
            return nullptr;
        node = node->FindElement(QString::fromLatin1(step));
    }
    return node;
}

// Returns false for a missing element or attribute and then leaves value untouched, which is how
// the readers below tell "absent" from "present but empty".
bool AttrValue(CXMLNode* element, const QString& name, QString& value)
{
    if (!element)
        return false;
    CXMLNodeAttr* attr = element->FindAttr(name);
    if (!attr)
        return false;
    value = attr->GetValue();
    return true;
}

// An absent attribute leaves the field alone, so the model's default or an earlier value survives
// a file that lacks it.
void ReadNumberAttr(CXMLNode* element, const QString& name, int32_t& field)
{
    QString value;
    if (AttrValue(element, name, value))
        field = LeadingInt(value);
}

// An attribute that is present but empty does clear the field; only an absent one keeps it.
void ReadTextAttr(CXMLNode* element, const QString& name, QString& field)
{
    QString value;
    if (AttrValue(element, name, value))
        field = value;
}

// "ENABLE" exactly is on; any other value is off; a missing one changes nothing.
void ReadEnableAttr(CXMLNode* element, int32_t& field)
{
    QString value;
    if (AttrValue(element, kValue, value))
        field = value == kEnable ? 1 : 0;
}

// The index of a numbered attribute name such as "CallerID3": the prefix and then a decimal
// number as the writer forms it (no sign, no leading zero); -1 for any other name.
int NumberedIndex(const QString& name, QLatin1String prefix)
{
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return -1;
    const QStringView digits = QStringView(name).mid(prefix.size());
    // Nine digits reach at most 999999999, which fits an int, so toInt cannot overflow below.
    // "CallerID0" gives 0, but "CallerID03" gives -1 because the writer never forms a leading
    // zero.
    if (digits.size() > 9 || (digits.size() > 1 && digits[0] == u'0'))
        return -1;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return -1;
    }
    return digits.toInt();
}

// Every UTF-16LE byte of the text counts, so a change at its end changes the digest too.
QString DigestOfWholeText(const QString& text)
{
    // Two bytes for each UTF-16 unit: "AB" becomes the four bytes 41 00 42 00. The fixed byte
    // order keeps the digest the same on hosts of either endianness.
    QByteArray utf16le(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), utf16le.data());
    uint8_t digest[kMd5DigestSize];
    // A failed digest gives an empty string, while a successful one gives lowercase hex with two
    // characters for each byte.
    if (!MD5Digest(utf16le.constData(), static_cast<size_t>(utf16le.size()), digest))
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), kMd5DigestSize).toHex());
}

// Indexed fields that a caller names by number: anything outside the array reads as nothing and
// changes nothing.
template <typename Array>
bool InArray(const Array& array, int index, int first = 0)
{
    // A negative index is refused by the first test, since first is never below 0 here, so the
    // cast to size_t sees no negative number. With first above 0 the leading entries are refused
    // as well, which the digest accessors use to shut out entry 0.
    return index >= first && static_cast<size_t>(index) < array.size();
}

// Returns a copy, so the caller never holds a reference into the array.
template <typename Array>
QString EntryOrEmpty(const Array& array, int index, int first = 0)
{
    return InArray(array, index, first) ? array[static_cast<size_t>(index)] : QString();
}

template <typename Array>
void StoreEntry(Array& array, int index, const QString& text, int first = 0)
{
    if (InArray(array, index, first))
        array[static_cast<size_t>(index)] = text;
}

// The table holds pairs whose second member is the length. An index outside it gives 0, the same
// answer as an entry without a key.
template <typename Table>
int KeyLengthAt(const Table& table, int index)
{
    return InArray(table, index) ? table[static_cast<size_t>(index)].second : 0;
}

// Qt turns the milliseconds into local time here, so the stamp follows the computer's time zone.
QString LocalStamp()
{
    return QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toString(kDateFormat);
}

// The "WLANSettings" element itself or the first one below the element.
CXMLNode* WlanSettingsOf(CXMLNode* element)
{
    if (!element)
        return nullptr;
    // Accepting the block itself as well as a parent lets the digest methods be called with
    // either; SaveWlanXml passes the block, and other callers may pass the network element.
    if (element->GetName() == QLatin1String("WLANSettings"))
        return element;
    return element->FindElement(QStringLiteral("WLANSettings"));
}

// An element name may only be built from characters XML allows in a name; a model file's item
// data that holds anything else is not used to name the WEP key element.
bool IsNameFragment(const QString& text)
{
    // An empty text passes, as no character fails the test, so WriteWlanSecurityXml checks for
    // empty separately.
    for (const QChar c : text) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
                        || c == u'-' || c == u'.';
        if (!ok)
            return false;
    }
    return true;
}

// Text between the first "=" and the first "," of a line; empty when either is missing or the
// comma comes first.
QString BetweenEqualsAndComma(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    const qsizetype comma = line.indexOf(u',');
    // "NET_CONFIG<tab>=1,(DHCP)" gives "1" and "IDLE_TIMEOUT<tab>=60,(sec)" gives "60"; the unit
    // or name in brackets is cut off.
    if (eq < 0 || comma < 0 || comma < eq)
        return {};
    return line.mid(eq + 1, comma - eq - 1);
}

// Takes everything up to the end of the line, untrimmed, so it suits lines that carry no bracketed
// remark. A line without "=" gives an empty text, which the importer then stores.
QString AfterEquals(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

} // namespace

// The reconnection host is set here because ReadCellularIni replaces it only when the model file
// names one.
CDeviceNetworkSettingProperty::CDeviceNetworkSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
    : CDeviceConfigProperty(kPropNetwork, 0, config, slot), m_reconnectionDestIP(DefaultReconnectionHost())
{
}

CDeviceNetworkSettingProperty::~CDeviceNetworkSettingProperty() = default;

// ---- Model file -------------------------------------------------------------------------------

int CDeviceNetworkSettingProperty::InitFromModelIni(const QString& modelName)
{
    m_modelName = modelName;
    QString ini;
    GetModelIniPath(modelName, ini); // an unknown model leaves the path empty: every read defaults
    // The LAN part is read before the wireless test because every model has it, wireless or not.
    ReadLanIni(ini);
    // A model without the wireless option ends here, with the mode and the wireless flag as they
    // were; SaveXML and LoadXML then handle only the LAN part.
    if (IniReadInt(kSectionGeneral, QStringLiteral("CellularEnable"), 0, ini) == 0)
        return 0;
    m_cellularMode = static_cast<uint16_t>(IniReadInt(kSectionGeneral, QStringLiteral("CellularMode"), 0, ini));
    m_isWireless = 1;
    // Modes below kFirstWifiMode are cellular, the others Wi-Fi. The same comparison in SaveXML
    // and LoadXML has to stay in step with this one, or a block would be written from fields that
    // were never filled.
    if (m_cellularMode < kFirstWifiMode)
        ReadCellularIni(ini);
    else
        ReadWifiIni(ini);
    return 0;
}

// Every text is replaced, also by an empty one when the key is missing, so running this again
// drops what the user had entered.
void CDeviceNetworkSettingProperty::ReadLanIni(const QString& ini)
{
    m_ipConfiguration.texts = SplitCommaList(ReadText(kSectionLan, QStringLiteral("IpConfig"), ini));
    m_ipAddress = ReadText(kSectionLan, QStringLiteral("IpAddress"), ini);
    m_netmask = ReadText(kSectionLan, QStringLiteral("Mask"), ini);
    m_gateway = ReadText(kSectionLan, QStringLiteral("Gateway"), ini);
    m_dns0 = ReadText(kSectionLan, QStringLiteral("Dns1"), ini);
    m_dns1 = ReadText(kSectionLan, QStringLiteral("Dns2"), ini);
    m_privateIpFirstSlotSlaveModule = ReadText(kSectionLan, QStringLiteral("ExpansionSlotStartIpddress"), ini);
    m_valueServerSocketIdleTimeout = ReadText(kSectionLan, QStringLiteral("IdleTimeout"), ini);
    // The timeout is kept as text, as it is in the XML, and a model that gives none gets 60.
    if (m_valueServerSocketIdleTimeout.isEmpty())
        m_valueServerSocketIdleTimeout = QStringLiteral("60");
}

// Brings the cellular fields listed here to the model's defaults. Several keys feed two lists at
// once, because the model describes the choices while each side keeps its own selected index.
void CDeviceNetworkSettingProperty::ReadCellularIni(const QString& ini)
{
    const QString& s = kSectionCellular;
    auto number = [&](const char* key, int defaultValue) {
        return IniReadInt(s, QString::fromLatin1(key), defaultValue, ini);
    };
    auto text = [&](const char* key) { return ReadText(s, QString::fromLatin1(key), ini); };
    auto options = [&](const char* key) { return SplitCommaList(text(key)); };

    m_cellularAsPrimary = number("CellularAsPrimary", 1);
    m_cellularAlwaysOn = number("CellularAlwaysOn", 1);
    m_byTapflow = number("ByTapflow", 1);
    m_wakeOnCall = number("WakeOnCall", 0);
    m_destURL = text("DestUrl");
    m_continuousCheckCount = number("ContinuousCheckCount", 3);
    m_retryInterval = number("RetryInterval", 30);
    // The clamp comes before the slots are added, so the count never promises more entries than
    // AddCallerIdSlots can make.
    m_maxCallerIDCount = std::clamp(number("MaxCallerIDCount", 5), 0, kMaxCallerIds);
    ClearCallerIds(); // the list always matches the model's count, however often this runs
    AddCallerIdSlots(m_maxCallerIDCount);
    // The model file has no keys for the user names, passwords and PINs, so they are emptied, and
    // nothing of an earlier model stays behind.
    m_priUserName.clear();
    m_priPassword.clear();
    m_priSimPin.clear();
    m_secUserName.clear();
    m_secPassword.clear();
    m_secSimPin.clear();
    // Both SIMs start from the same access point name and the same choices. They are separate
    // fields afterwards, so editing one does not change the other.
    m_priAPN = m_secAPN = text("APN");
    m_priBandConfig.texts = m_secBandConfig.texts = options("Band");
    m_priPPPAuthConfig.texts = m_secPPPAuthConfig.texts = options("PPP_Auth");
    m_priDialATCmd = m_secDialATCmd = text("AT_Cmd");
    m_resetModeConfig.texts = options("ResetMode");
    m_reconnectionGSMTimeout = number("ReconnectionGSMTimeout", 60);
    m_reconnectionGPRSRetry = number("ReconnectionGPRSRetry", 30);
    m_reconnectionByPing = number("ReconnectionByPing", 1);
    const QString destUrl = text("ReconnectionDestUrl");
    // Unlike the gateway address further down, an empty value here keeps the host set by the
    // constructor.
    if (!destUrl.isEmpty())
        m_reconnectionDestIP = destUrl;
    m_reconnectionRetryMode = number("ReconnectionRetryMode", 1);
    m_autoRetryConfig.texts = options("ReconnectionAutoRetryValue");
    m_reconnectionRetryInterval = number("ReconnectionRetryInterval", 60);
    m_reconnectionSimRedundantCheck = number("ReconnectionSimRedundantCheck", 1);
    m_reconnectionSystemReconnect = number("ReconnectionSystemReconnect", 1);
    m_reconnectionSystemReconnectHour = number("ReconnectionSystemReconnectHour", 1);
    m_ddnsServerAddressConfig.texts = options("DDNSServerAddress");
    m_enableDDNS = number("EnableDDNS", 0);

    m_vpnTunnelModeConfig.texts = options("TunnelMode");
    m_enableVPN = number("EnableVPN", 0);
    // Incoming and outgoing ESP, like the two ISAKMP phases below, offer the same choices but are
    // selected separately.
    m_vpnESPIncomingEncModeConfig.texts = m_vpnESPOutgoingEncModeConfig.texts = options("ESP_EncMode");
    m_vpnESPIncomingAuthModeConfig.texts = m_vpnESPOutgoingAuthModeConfig.texts = options("ESP_AuthMode");
    m_vpnISAKMPIdentityOptionConfig.texts = options("ISAKMP_IdentityOption");
    m_vpnISAKMPP1OperationModeConfig.texts = options("ISAKMP_OperationMode");
    m_vpnISAKMPP1EncModeConfig.texts = m_vpnISAKMPP2EncModeConfig.texts = options("ISAKMP_EncMode");
    m_vpnISAKMPP1AuthModeConfig.texts = m_vpnISAKMPP2AuthModeConfig.texts = options("ISAKMP_AuthMode");
    m_vpnISAKMPP1DHGroupModeConfig.texts = m_vpnISAKMPP2DHGroupModeConfig.texts = options("ISAKMP_DHGroup");
    m_isakmpP1SALifetime = number("ISAKMP_P1SALifetime", 86400);
    m_isakmpP2SALifetime = number("ISAKMP_P2SALifetime", 28800);
    m_vpnISAKMPPFSStatus = number("ISAKMP_PFS", 0);
    m_vpnISAKMPNATStatus = number("ISAKMP_NST_T", 0);
    m_vpnISAKMPAntiReplayStatus = number("ISAKMP_AntiReplay", 0);
    m_vpnISAKMPDPDStatus = number("ISAKMP_DPD", 0);

    m_portForwardingEnable = number("EnablePORTFORWARDING", 0);
    // The clamp bounds the loop below and also excludes a negative number, which
    // GetPortForwardingEntry would otherwise turn into a very large unsigned limit.
    m_maxPortForwardingQuantity = std::clamp(number("MaxPortForwardingQuantity", 10), 0, kMaxPortForwardingEntries);
    m_portForwardingEntries.clear();
    // Entries are numbered from 1 when they are made, while GetPortForwardingEntry and the XML
    // attribute names count from 0: the entry made with 1 is stored under index 0. Pointers handed
    // out earlier by GetPortForwardingEntry are no longer valid after this loop.
    for (int n = 1; n <= m_maxPortForwardingQuantity; ++n)
        m_portForwardingEntries.push_back(PortForwardingEntry::Numbered(n));
    m_enableGateway = number("EnableGateway", 0);
    // Replaces the initial address even when the key is missing.
    m_gatewayIPAddress = text("GatewayIP");
    m_gatewayPort = number("GatewayPort", 9401);
    m_gatewayHeartbeat = number("GatewayHeartbeat", 30);
}

// Each Wi-Fi option has up to three keys built from one base name: "RFType" holds the texts,
// "RFTypeItemData" the values for the device and "RFTypeSelect" the index chosen at first. The
// helpers below form these names, so a new option needs only its base name and default.
void CDeviceNetworkSettingProperty::ReadWifiIni(const QString& ini)
{
    const QString& s = kSectionWifi;
    auto number = [&](const QString& key, int defaultValue) { return IniReadInt(s, key, defaultValue, ini); };
    // Texts and item data are parallel lists: one index selects the text on show and the value
    // written to the XML, so both keys of the model file have to list the choices in the same
    // order.
    auto lists = [&](const char* key, WlanOptionList& list) {
        const QString k = QString::fromLatin1(key);
        list.texts = SplitCommaList(ReadText(s, k, ini));
        list.itemData = SplitCommaList(ReadText(s, k + QStringLiteral("ItemData"), ini));
    };
    // A missing selection key gives its own default, not the constructor's index.
    auto triple = [&](const char* key, WlanOptionList& list, int defaultSelect) {
        lists(key, list);
        list.index = number(QString::fromLatin1(key) + QStringLiteral("Select"), defaultSelect);
    };
    // A scan list has three selections, "Select0" to "Select2", over one list of choices. Only the
    // first has a default of its own; the other two fall back to 0, which
    // FillScanChannelSelections treats as not chosen.
    auto scan = [&](const char* key, WlanOptionList& list, std::array<int32_t, 3>& selects, int firstDefault) {
        lists(key, list);
        for (int k = 0; k < 3; ++k)
            selects[k] = number(QString::fromLatin1(key) + QStringLiteral("Select%1").arg(k), k == 0 ? firstDefault : 0);
    };

    triple("RFType", m_rfType, 2);
    // Only the two lists are read here; the selected index stays as it was, since no "Select" key
    // is asked for.
    lists("ChannelWidth", m_channelWidth);
    m_ssid = ReadText(s, QStringLiteral("SSID"), ini);
    triple("AdvTransmissionRateB", m_advTransmissionRateB, 0);
    triple("AdvTransmissionRateA", m_advTransmissionRateA, 0);
    triple("AdvTransmissionRateG", m_advTransmissionRateG, 0);
    triple("AdvTransmissionRateBG", m_advTransmissionRateBG, 0);
    triple("AdvTransmissionPower", m_advTransmissionPower, 7);
    m_advFragmentationThreshold = number(QStringLiteral("AdvFragmentationThreshold"), 2346);
    m_advRTSThreshold = number(QStringLiteral("AdvRTSThreshold"), 2346);
    triple("AdvWMM", m_advWMM, 0);
    triple("AdvTurboRoamingAPAliveCheck", m_advTurboRoamingAPAliveCheck, 1);
    m_advTurboRoamingSelect = number(QStringLiteral("AdvTurboRoamingSelect"), 0);
    m_advTurboRoamingAPCandidateThreshold = number(QStringLiteral("AdvTurboRoamingAPCandidateThreshold"), -68);
    m_advTurboRoamingRoamingThresholdA = number(QStringLiteral("AdvTurboRoamingRoamingThresholdA"), -66);
    m_advTurboRoamingRoamingThresholdBG = number(QStringLiteral("AdvTurboRoamingRoamingThresholdBG"), -61);
    m_advTurboRoamingRoamingDifference = number(QStringLiteral("AdvTurboRoamingRoamingDifference"), -68);
    scan("AdvTurboRoamingScanChannelsB_G_BG", m_scanChannelsBG, m_scanChannelsBGSelect, 6);
    scan("AdvTurboRoamingScanChannelsA", m_scanChannelsA, m_scanChannelsASelect, 1);
    triple("SecurityMode", m_securityMode, 0);
    triple("WEPAuthenticationType", m_wepAuthenticationType, 0);
    triple("WEPKeyType", m_wepKeyType, 0);
    triple("WEPKeyLength", m_wepKeyLength, 0);
    triple("WEPKeyIndex", m_wepKeyIndex, 0);
    triple("WPAType", m_wpaType, 0);
    triple("WPAEncryptionMethod", m_wpaEncryptionMethod, 0);
    triple("WPAEAPOLVrsion", m_wpaEAPOLVrsion, 0);
    triple("WPAEAPProtocol", m_wpaEAPProtocol, 0);
    triple("WPATTLSInnerAuthentication", m_wpaTTLSInnerAuthentication, 0);
    triple("WPAPEAPInnerAuthentication", m_wpaPEAPInnerAuthentication, 0);
}

// ---- Accessors with rules ---------------------------------------------------------------------

int CDeviceNetworkSettingProperty::SetPrivateIpFirstSlotSlaveModule(const QString& address)
{
    // A refused address returns 1 and leaves the stored one unchanged. ExportIpAddress counts the
    // expansion modules' addresses up from this value.
    if (!CheckExpSlotStartIPAddress(address))
        return 1;
    m_privateIpFirstSlotSlaveModule = address;
    return 0;
}

// Replaces the stored address with the default the group works out for this configuration, so an
// address the user typed is lost. Without a configuration or a group the current address stays and
// is returned.
QString CDeviceNetworkSettingProperty::RefreshIpAddress()
{
    CDeviceConfig* config = GetOwnerConfig();
    if (config && config->GetGroup())
        m_ipAddress = config->GetGroup()->GetDefaultIPAddress(config);
    return m_ipAddress;
}

// The pointers give direct access to the stored texts although the method is const. The property
// keeps ownership, and the pointers last until ClearCallerIds runs, which ReadCellularIni also
// does. Adding slots does not disturb them, because each text is a separate allocation.
std::vector<QString*> CDeviceNetworkSettingProperty::GetCallerIdList() const
{
    std::vector<QString*> list;
    list.reserve(m_callerIds.size());
    for (const auto& text : m_callerIds)
        list.push_back(text.get());
    return list;
}

int CDeviceNetworkSettingProperty::SetCallerId(int index, const QString& text)
{
    // The limit is the number of slots, not m_maxCallerIDCount, which a loaded file may have
    // lowered. LoadCellularXml tests the count itself before it calls this.
    if (index < 0 || static_cast<size_t>(index) >= m_callerIds.size())
        return 1;
    *m_callerIds[static_cast<size_t>(index)] = text;
    return 0;
}

void CDeviceNetworkSettingProperty::AddCallerIdSlots(int count)
{
    // Adds only what still fits: with two places left, a request for five adds two. A zero or
    // negative count, or a full list, adds nothing.
    const int room = kMaxCallerIds - static_cast<int>(m_callerIds.size());
    for (int k = 0; k < std::min(count, room); ++k)
        m_callerIds.push_back(std::make_unique<QString>());
}

// Destroys the texts and so ends the life of every pointer GetCallerIdList gave out. The count
// field is not touched.
void CDeviceNetworkSettingProperty::ClearCallerIds()
{
    m_callerIds.clear();
}

// The option index is the position in the encryption mode list; an index outside the table gives
// 0.
int CDeviceNetworkSettingProperty::GetVPNEncKeyLength(int optionIndex) const
{
    return KeyLengthAt(m_espEncKeyLengths, optionIndex);
}

int CDeviceNetworkSettingProperty::GetVPNAuthKeyLength(int optionIndex) const
{
    return KeyLengthAt(m_espAuthKeyLengths, optionIndex);
}

// Both limits matter. The quantity can be lowered by a loaded file while the vector keeps its
// size, so with ten entries and a quantity of 4, index 4 already gives null. The pointer belongs
// to the property and is lost when the model file is read again.
PortForwardingEntry* CDeviceNetworkSettingProperty::GetPortForwardingEntry(unsigned index)
{
    if (index >= static_cast<unsigned>(m_maxPortForwardingQuantity) || index >= m_portForwardingEntries.size())
        return nullptr;
    return &m_portForwardingEntries[index];
}

int CDeviceNetworkSettingProperty::SetPortForwardingEntry(unsigned index, PortForwardingEntry entry)
{
    PortForwardingEntry* live = GetPortForwardingEntry(index);
    if (!live)
        return 1;
    // The entry is taken by value so that its address buffer can be closed with a zero before it
    // is stored; InternalIpText then finds an end even when the caller filled the whole buffer.
    entry.internalIp[PortForwardingEntry::kInternalIpSize - 1] = 0;
    *live = entry;
    return 0;
}

// The array has room for several keys, but the XML writer and reader use only entry 0, which holds
// the key for the selected key number.
QString CDeviceNetworkSettingProperty::GetWepKey(int index) const
{
    return EntryOrEmpty(m_wepKeys, index);
}

void CDeviceNetworkSettingProperty::SetWepKey(int index, const QString& text)
{
    StoreEntry(m_wepKeys, index, text);
}

// The section is one of the kWlan constants. kWlanAll addresses the date of the whole block, which
// unlike a digest does exist.
QString CDeviceNetworkSettingProperty::GetWifiReleaseDate(int section) const
{
    return EntryOrEmpty(m_wifiReleaseDates, section);
}

void CDeviceNetworkSettingProperty::SetWifiReleaseDate(int section, const QString& date)
{
    StoreEntry(m_wifiReleaseDates, section, date);
}

// Entry 0 of the digests is unused: the block itself has no digest.
QString CDeviceNetworkSettingProperty::GetWlanDigest(int section) const
{
    // Passing kWlanAdvanced as the first valid index makes a request for entry 0 return an empty
    // text.
    return EntryOrEmpty(m_wifiDigests, section, kWlanAdvanced);
}

void CDeviceNetworkSettingProperty::SetWlanDigest(int section, const QString& digest)
{
    StoreEntry(m_wifiDigests, section, digest, kWlanAdvanced);
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceNetworkSettingProperty::SaveXML(CXMLNode* slotElement)
{
    if (!slotElement)
        return 0;
    // The element is added even for a model without wireless, as the LAN part is always written.
    CXMLNode* network = slotElement->AddChild(QStringLiteral("NetworkSetting"));
    if (!network)
        return 0;
    SaveLanXml(network);
    if (!m_isWireless)
        return 0;
    // Only the block that fits the mode is written. A cellular block that LoadXML took from a file
    // into a Wi-Fi unit is therefore not saved again.
    if (m_cellularMode < kFirstWifiMode)
        SaveCellularXml(network);
    else
        SaveWlanXml(network);
    return 0;
}

// Takes the element above the slots, whereas SaveXML takes the slot's own element. The settings
// come from "Slot_0" whichever slot this property belongs to, and when that slot or its network
// element is missing nothing changes.
int CDeviceNetworkSettingProperty::LoadXML(CXMLNode* deviceConfiguration)
{
    CXMLNode* slot = deviceConfiguration ? deviceConfiguration->FindElement(QStringLiteral("Slot_0")) : nullptr;
    CXMLNode* network = slot ? slot->FindElement(QStringLiteral("NetworkSetting")) : nullptr;
    if (!network)
        return 0;
    LoadLanXml(network);
    if (!m_isWireless)
        return 0;
    // Read whatever the model: a Wi-Fi unit takes a cellular block that a file carries.
    if (CXMLNode* cellular = network->FindElement(QStringLiteral("CellularSetting")))
        LoadCellularXml(cellular);
    // The cellular block above is read before this test on purpose; only the Wi-Fi part depends on
    // the mode.
    if (m_cellularMode < kFirstWifiMode)
        return 0;
    ReadWlanSettingsXml(network);
    // So that the next save refreshes only the dates of sections changed after this load.
    DigestAllWlanSections(WlanSettingsOf(network));
    return 0;
}

// One table serves SaveLanXml and LoadLanXml, so an attribute added here is both written and read.
// The entries point into this object, so the table is built anew for each use and not stored.
Bindings CDeviceNetworkSettingProperty::LanBindings()
{
    return {TextAttr("IpAddress", m_ipAddress), Index16Attr("IPConfiguration", m_ipConfiguration),
            TextAttr("Netmask", m_netmask),     TextAttr("Gateway", m_gateway),
            TextAttr("DNS_0", m_dns0),          TextAttr("DNS_1", m_dns1)};
}

// The idle timeout takes two attributes, a flag and a text, so that switching it off does not lose
// the number of seconds.
Bindings CDeviceNetworkSettingProperty::GeneralBindings()
{
    return {FlagAttr("EnableWebAccess", m_enableWebAccess),
            FlagAttr("EnableServerSocketIdleTimeout", m_enableServerSocketIdleTimeout),
            TextAttr("ValueServerSocketIdleTimeout", m_valueServerSocketIdleTimeout),
            TextAttr("PrivateIpFirstSlotSlaveModule", m_privateIpFirstSlotSlaveModule),
            FlagAttr("EnableHTTPS", m_enableHTTPS),
            FlagAttr("EnCGISvr", m_enCGISvr),
            FlagAttr("EnRestAPI", m_enRestAPI),
            FlagAttr("EnATSearch", m_enATSearch),
            FlagAttr("EnPlexaro", m_enPlexaro),
            FlagAttr("EnP2P", m_enP2P)};
}

// The caller ids go between the two halves; "MaxCallerIDCount" ends the first one.
Bindings CDeviceNetworkSettingProperty::CellularHeadBindings()
{
    return {FlagAttr("CellularAsPrimary", m_cellularAsPrimary), FlagAttr("CellularAlwaysOn", m_cellularAlwaysOn),
            FlagAttr("CellularOnByTaF", m_byTapflow), FlagAttr("CellularWakeOnCall", m_wakeOnCall)};
}

// Split from the head so that the caller id attributes keep their place in the element.
// LoadCellularXml looks in both halves, so it does not depend on that order.
Bindings CDeviceNetworkSettingProperty::CellularTailBindings()
{
    return {TextAttr("DestURL", m_destURL), NumberAttr("ContinuousCheckCount", m_continuousCheckCount),
            NumberAttr("RetryInterval", m_retryInterval)};
}

// The band and authentication attributes hold an index into the lists from the model file, not the
// text of the choice. Changing the order of those lists would give a saved file another meaning.
Bindings CDeviceNetworkSettingProperty::SimBindings()
{
    return {TextAttr("PriUserName", m_priUserName),       TextAttr("PriPassword", m_priPassword),
            TextAttr("PriSimPin", m_priSimPin),           TextAttr("PriAPN", m_priAPN),
            TextAttr("PriDialATCmd", m_priDialATCmd),     TextAttr("SecUserName", m_secUserName),
            TextAttr("SecPassword", m_secPassword),       TextAttr("SecSimPin", m_secSimPin),
            TextAttr("SecAPN", m_secAPN),                 TextAttr("SecDialATCmd", m_secDialATCmd),
            IndexAttr("PriBandConfig", m_priBandConfig),  IndexAttr("PriPPPAuthConfig", m_priPPPAuthConfig),
            IndexAttr("SecBandConfig", m_secBandConfig),  IndexAttr("SecPPPAuthConfig", m_secPPPAuthConfig)};
}

// The mode attributes are list indexes, and the life times are whole numbers. Incoming and
// outgoing, and phase 1 and phase 2, have an attribute each although their lists were filled from
// the same model keys.
Bindings CDeviceNetworkSettingProperty::VpnBindings()
{
    return {IndexAttr("VPNTunnelModeConfig", m_vpnTunnelModeConfig),
            FlagAttr("VPNEnable", m_enableVPN),
            TextAttr("VPNRemoteEndpointIP", m_vpnRemoteEndpointIP),
            TextAttr("VPNRemoteSubnetIP", m_vpnRemoteSubnetIP),
            TextAttr("VPNRemoteSubnetNetmask", m_vpnRemoteSubnetNetmask),
            TextAttr("VPNLocalSubnetIP", m_vpnLocalSubnetIP),
            TextAttr("VPNLocalSubnetNetmask", m_vpnLocalSubnetNetmask),
            IndexAttr("VPNESPIncomingEncModeConfig", m_vpnESPIncomingEncModeConfig),
            IndexAttr("VPNESPIncomingAuthModeConfig", m_vpnESPIncomingAuthModeConfig),
            IndexAttr("VPNESPOutgoingEncModeConfig", m_vpnESPOutgoingEncModeConfig),
            IndexAttr("VPNESPOutgoingAuthModeConfig", m_vpnESPOutgoingAuthModeConfig),
            TextAttr("VPNESPIncomingSPI", m_vpnESPIncomingSPI),
            TextAttr("VPNESPIncomingEncKey", m_vpnESPIncomingEncKey),
            TextAttr("VPNESPIncomingAuthKey", m_vpnESPIncomingAuthKey),
            TextAttr("VPNESPOutgoingSPI", m_vpnESPOutgoingSPI),
            TextAttr("VPNESPOutgoingEncKey", m_vpnESPOutgoingEncKey),
            TextAttr("VPNESPOutgoingAuthKey", m_vpnESPOutgoingAuthKey),
            IndexAttr("VPNISAKMPIdentityOptionConfig", m_vpnISAKMPIdentityOptionConfig),
            IndexAttr("VPNISAKMPP1OperationModeConfig", m_vpnISAKMPP1OperationModeConfig),
            IndexAttr("VPNISAKMPP1EncModeConfig", m_vpnISAKMPP1EncModeConfig),
            IndexAttr("VPNISAKMPP1AuthModeConfig", m_vpnISAKMPP1AuthModeConfig),
            IndexAttr("VPNISAKMPP1DHGroupModeConfig", m_vpnISAKMPP1DHGroupModeConfig),
            IndexAttr("VPNISAKMPP2EncModeConfig", m_vpnISAKMPP2EncModeConfig),
            IndexAttr("VPNISAKMPP2AuthModeConfig", m_vpnISAKMPP2AuthModeConfig),
            IndexAttr("VPNISAKMPP2DHGroupModeConfig", m_vpnISAKMPP2DHGroupModeConfig),
            TextAttr("VPNISAKMPPSK", m_vpnISAKMPPSK),
            TextAttr("VPNISAKMPIdentityInput", m_vpnISAKMPIdentityInput),
            NumberAttr("VPNISAKMPP1SALifeTime", m_isakmpP1SALifetime),
            NumberAttr("VPNISAKMPP2SALifeTime", m_isakmpP2SALifetime),
            FlagAttr("VPNISAKMPPFSStatus", m_vpnISAKMPPFSStatus),
            FlagAttr("VPNISAKMPNATStatus", m_vpnISAKMPNATStatus),
            FlagAttr("VPNISAKMPAntiReplayStatus", m_vpnISAKMPAntiReplayStatus),
            FlagAttr("VPNISAKMPDPDStatus", m_vpnISAKMPDPDStatus)};
}

// The attribute names differ from the model file's keys: "ReconnectionAutoRetryEnable" belongs to
// the retry mode, and "SystemReconnectionHourEnable" is the switch for the hour held in
// "ReconnectionHour". The names have to stay as they are for saved files to load.
Bindings CDeviceNetworkSettingProperty::ReconnectionBindings()
{
    return {IndexAttr("ResetModeConfig", m_resetModeConfig),
            IndexAttr("AutoRetryConfig", m_autoRetryConfig),
            NumberAttr("ReconnectionGsmTimeout", m_reconnectionGSMTimeout),
            NumberAttr("ReconnectionGprsRetry", m_reconnectionGPRSRetry),
            NumberAttr("ReconnectionRetryInterval", m_reconnectionRetryInterval),
            NumberAttr("ReconnectionHour", m_reconnectionSystemReconnectHour),
            TextAttr("ReconnectionDestIP", m_reconnectionDestIP),
            FlagAttr("ReconnectionPingEnable", m_reconnectionByPing),
            FlagAttr("ReconnectionAutoRetryEnable", m_reconnectionRetryMode),
            FlagAttr("SimRedundantCheckEnable", m_reconnectionSimRedundantCheck),
            FlagAttr("SystemReconnectionHourEnable", m_reconnectionSystemReconnect)};
}

// The server's text is written for the device and never read back: the index is what counts.
Bindings CDeviceNetworkSettingProperty::DdnsBindings(QString& selectedServer)
{
    // The table keeps a pointer to selectedServer, so the caller's string has to live until the
    // table has been used. Both callers pass a local variable for that reason.
    return {FlagAttr("DDNSEnable", m_enableDDNS),
            IndexAttr("DDNSServerAddressConfig", m_ddnsServerAddressConfig),
            WriteOnlyTextAttr("DDNSServerAddress", selectedServer),
            TextAttr("DDNSHostName", m_ddnsHostName),
            TextAttr("DDNSUserName", m_ddnsUserName),
            TextAttr("DDNSPassword", m_ddnsPassword)};
}

// Port, unique ID and heartbeat are stored as read, without a range check at this point.
Bindings CDeviceNetworkSettingProperty::GatewayBindings()
{
    return {FlagAttr("GatewayEnable", m_enableGateway), TextAttr("GatewayIPAddress", m_gatewayIPAddress),
            NumberAttr("GatewayPort", m_gatewayPort), NumberAttr("GatewayUniqueID", m_gatewayUniqueID),
            NumberAttr("GatewayHeartbeat", m_gatewayHeartbeat)};
}

void CDeviceNetworkSettingProperty::SaveLanXml(CXMLNode* networkSetting)
{
    WriteBindings(networkSetting->AddChild(QStringLiteral("LANSetting")), LanBindings());
    WriteBindings(networkSetting->AddChild(QStringLiteral("General")), GeneralBindings());
}

// Either element may be missing, since ReadBindings accepts null; its fields then keep their
// values.
void CDeviceNetworkSettingProperty::LoadLanXml(CXMLNode* networkSetting)
{
    ReadBindings(networkSetting->FindElement(QStringLiteral("LANSetting")), LanBindings());
    // "EnRemoteAction" is read although the writer leaves it out.
    Bindings general = GeneralBindings();
    // Added to the local copy only, so the table SaveLanXml uses stays without it.
    general.push_back(FlagAttr("EnRemoteAction", m_enRemoteAction));
    ReadBindings(networkSetting->FindElement(QStringLiteral("General")), general);
}

void CDeviceNetworkSettingProperty::SaveCellularXml(CXMLNode* networkSetting)
{
    CXMLNode* cellular = networkSetting->AddChild(QStringLiteral("CellularSetting"));
    if (!cellular)
        return;
    WriteBindings(cellular, CellularHeadBindings());
    // Written before the caller ids because the loader checks each id against the count it knows
    // at that moment.
    cellular->AddAttr(QStringLiteral("MaxCallerIDCount"), QString::number(m_maxCallerIDCount));
    // Goes by the number of slots rather than the count, and numbers them from 0, as NumberedIndex
    // expects on loading.
    for (size_t k = 0; k < m_callerIds.size(); ++k)
        cellular->AddAttr(QStringLiteral("CallerID%1").arg(k), *m_callerIds[k]);
    WriteBindings(cellular, CellularTailBindings());

    WriteBindings(cellular->AddChild(QStringLiteral("GeneralSetting")), SimBindings());
    WriteBindings(cellular->AddChild(QStringLiteral("VPNSetting")), VpnBindings());
    WriteBindings(cellular->AddChild(QStringLiteral("ReconnectionSetting")), ReconnectionBindings());
    SavePortForwardingXml(cellular->AddChild(QStringLiteral("PortForwardingSetting")));
    // Kept in a variable because the binding table stores its address; a temporary would be gone
    // before the text is written.
    QString selectedServer = m_ddnsServerAddressConfig.SelectedText();
    WriteBindings(cellular->AddChild(QStringLiteral("DDNSSetting")), DdnsBindings(selectedServer));
    WriteBindings(cellular->AddChild(QStringLiteral("GatewaySetting")), GatewayBindings());
}

// The attributes of the element itself need a loop of their own, because the caller ids have
// numbered names that a fixed table cannot list. The child elements go through the shared tables.
void CDeviceNetworkSettingProperty::LoadCellularXml(CXMLNode* cellular)
{
    const Bindings head = CellularHeadBindings();
    const Bindings tail = CellularTailBindings();
    const QLatin1String callerPrefix("CallerID");
    for (CXMLNodeAttr* attr = cellular->GetFirstAttr(); attr; attr = cellular->GetNextAttr()) {
        const QString name = attr->GetName();
        const QString value = attr->GetValue();
        // This name is handled before the numbered ones. The limit is the number of slots and not
        // the current count, so a file with a count of 5 can raise the value again after one with
        // 3.
        if (name == QLatin1String("MaxCallerIDCount")) {
            // The list was sized by the model file; a file never names entries beyond it.
            m_maxCallerIDCount = std::clamp(LeadingInt(value), 0, static_cast<int>(m_callerIds.size()));
            continue;
        }
        const int caller = NumberedIndex(name, callerPrefix);
        if (caller >= 0) {
            // With a count of 3, "CallerID0" to "CallerID2" are stored and "CallerID3" is dropped.
            if (caller < m_maxCallerIDCount)
                SetCallerId(caller, value);
            continue;
        }
        // The tail is searched only when the head does not know the name; a name unknown to both
        // is passed over.
        if (!ReadBinding(head, name, value))
            ReadBinding(tail, name, value);
    }
    ReadBindings(cellular->FindElement(QStringLiteral("GeneralSetting")), SimBindings());
    ReadBindings(cellular->FindElement(QStringLiteral("VPNSetting")), VpnBindings());
    ReadBindings(cellular->FindElement(QStringLiteral("ReconnectionSetting")), ReconnectionBindings());
    if (CXMLNode* forwarding = cellular->FindElement(QStringLiteral("PortForwardingSetting")))
        LoadPortForwardingXml(forwarding);
    // Only fills the place of the server text, which is write-only; its content is never used.
    QString ignored;
    ReadBindings(cellular->FindElement(QStringLiteral("DDNSSetting")), DdnsBindings(ignored));
    ReadBindings(cellular->FindElement(QStringLiteral("GatewaySetting")), GatewayBindings());
}

void CDeviceNetworkSettingProperty::SavePortForwardingXml(CXMLNode* element)
{
    if (!element)
        return;
    element->AddAttr(QStringLiteral("PortForwardingEnable"), Flag(m_portForwardingEnable));
    // Has to come before the numbered attributes, because LoadPortForwardingXml skips every entry
    // it meets before the quantity.
    element->AddAttr(QStringLiteral("PortForwardingSupportQuantity"), QString::number(m_maxPortForwardingQuantity));
    // Stops at the first index without an entry, so a quantity above the size of the list ends the
    // output early instead of failing.
    for (unsigned j = 0; j < static_cast<unsigned>(std::max(m_maxPortForwardingQuantity, 0)); ++j) {
        const PortForwardingEntry* entry = GetPortForwardingEntry(j);
        if (!entry)
            break;
        element->AddAttr(QStringLiteral("PortForwardingEnable%1").arg(j), Flag(entry->enable));
        element->AddAttr(QStringLiteral("PortForwardingProtocol%1").arg(j), Flag(entry->protocol));
        element->AddAttr(QStringLiteral("PortForwardingPublicPort%1").arg(j), QString::number(entry->publicPort));
        element->AddAttr(QStringLiteral("PortForwardingInternalPort%1").arg(j), QString::number(entry->internalPort));
        element->AddAttr(QStringLiteral("PortForwardingInternalIP%1").arg(j), entry->InternalIpText());
    }
}

// Each entry is spread over five attributes that share a number at the end, for example
// "PortForwardingPublicPort2" for the third entry. They may come in any order among themselves,
// because each one finds its entry by its own number.
void CDeviceNetworkSettingProperty::LoadPortForwardingXml(CXMLNode* element)
{
    static const QLatin1String kEnablePrefix("PortForwardingEnable");
    static const QLatin1String kProtocolPrefix("PortForwardingProtocol");
    static const QLatin1String kPublicPrefix("PortForwardingPublicPort");
    static const QLatin1String kInternalPortPrefix("PortForwardingInternalPort");
    static const QLatin1String kInternalIpPrefix("PortForwardingInternalIP");
    // Entries are only taken once the quantity is known, as the device writes it first.
    bool quantityRead = false;
    for (CXMLNodeAttr* attr = element->GetFirstAttr(); attr; attr = element->GetNextAttr()) {
        const QString name = attr->GetName();
        const QString value = attr->GetValue();
        // The bare name is the switch for the whole feature and the numbered one belongs to an
        // entry, so the exact comparison comes first. It also comes before the quantity test, so
        // the switch is read wherever it stands.
        if (name == kEnablePrefix) {
            m_portForwardingEnable = ParseFlag(value);
            continue;
        }
        if (name == QLatin1String("PortForwardingSupportQuantity")) {
            // Never more entries than the array the model file sized.
            m_maxPortForwardingQuantity =
                std::clamp(LeadingInt(value), 0, static_cast<int>(m_portForwardingEntries.size()));
            quantityRead = true;
            continue;
        }
        if (!quantityRead)
            continue;
        int j = -1;
        PortForwardingEntry* entry = nullptr;
        // Sets entry as a side effect and returns true only when the name has this prefix, a
        // well-formed number and an entry within the quantity. The chain below relies on that: a
        // failed attempt leaves null, and the next one sets it afresh.
        auto take = [&](QLatin1String prefix) {
            j = NumberedIndex(name, prefix);
            entry = j >= 0 ? GetPortForwardingEntry(static_cast<unsigned>(j)) : nullptr;
            return entry != nullptr;
        };
        // Ports are cut to 16 bits on storing, so 70000 would become 4464. A name that matches
        // none of the prefixes changes nothing.
        if (take(kEnablePrefix))
            entry->enable = ParseFlag(value);
        else if (take(kProtocolPrefix))
            entry->protocol = ParseFlag(value);
        else if (take(kPublicPrefix))
            entry->publicPort = static_cast<uint16_t>(LeadingInt(value));
        else if (take(kInternalPortPrefix))
            entry->internalPort = static_cast<uint16_t>(LeadingInt(value));
        else if (take(kInternalIpPrefix))
            entry->SetInternalIpText(value);
    }
}

// ---- Wi-Fi XML form ---------------------------------------------------------------------------

void CDeviceNetworkSettingProperty::WriteSectionItemValue(CXMLNode* element, const QString& section, const QString& item,
                                                          const QString& value)
{
    if (!element)
        return;
    // AppendAttributeValues later joins the values in the order they were added, so the order of
    // these three is part of the digest. Changing it would make files saved before look altered
    // and renew their release dates.
    element->AddAttr(QStringLiteral("Section"), section);
    element->AddAttr(QStringLiteral("Item"), item);
    element->AddAttr(kValue, value);
}

void CDeviceNetworkSettingProperty::FillScanChannelSelections(int& p, int& q, int& r)
{
    // A place with 0 is taken as not chosen and is filled from one that is: (0,0,6) becomes
    // (6,6,6), (3,0,5) becomes (3,3,5) and (0,4,5) becomes (4,4,5). Any rule that applies leaves
    // all three nonzero, so the later ones no longer fire. (0,0,0) stays as it is.
    if (r != 0 && q == 0 && p == 0) {
        q = r;
        p = r;
    }
    if (q != 0 && p == 0 && r == 0) {
        p = q;
        r = q;
    }
    if (q != 0 && r != 0 && p == 0)
        p = q;
    if (p != 0 && q == 0 && r == 0) {
        q = p;
        r = p;
    }
    if (p != 0 && r != 0 && q == 0)
        q = p;
    if (p != 0 && q != 0 && r == 0)
        r = p;
}

// Builds the block without release dates. SaveWlanXml adds those afterwards, once the digests of
// the finished sections are known.
void CDeviceNetworkSettingProperty::WriteWlanSettingsXml(CXMLNode* wlanSettings)
{
    if (!wlanSettings)
        return;
    WriteSectionItemValue(wlanSettings->AddChild(QStringLiteral("OperationMode"))->AddChild(QStringLiteral("enable")),
                          QString(), QString(), m_wlanOperationMode ? kEnable : kDisable);
    CXMLNode* wlan = wlanSettings->AddChild(QStringLiteral("WLAN"));
    WriteWlanAdvancedXml(wlan->AddChild(QStringLiteral("Advanced_Wireless_Settings")));
    WriteWlanSecurityXml(wlan->AddChild(QStringLiteral("WLAN_Security_Settings")));
    WriteWlanBasicXml(wlan->AddChild(QStringLiteral("Basic_Wireless_Settings")));
    WriteWlanCertificateXml(wlan->AddChild(QStringLiteral("WLAN_Certificate_Settings")));
}

// A leaf made from a list carries two things: "Value" is the item data for the device, and a
// "MetaData" attribute is the selected index. The reader takes the index, so the choice is found
// again even where two choices share the same item data.
void CDeviceNetworkSettingProperty::WriteWlanAdvancedXml(CXMLNode* advanced)
{
    if (!advanced)
        return;
    const QString dev = QStringLiteral("wlanDevWIFI0");
    const QString roaming = QStringLiteral("turboRoaming");
    auto listLeaf = [&](CXMLNode* leaf, const QString& item, const WlanOptionList& list, const QString& meta) {
        // The metadata attribute follows the three common ones here, while the security section
        // puts it first. Both orders enter the digest and should stay.
        WriteSectionItemValue(leaf, dev, item, list.SelectedItemData());
        leaf->AddAttr(meta, QString::number(list.index));
    };

    CXMLNode* rate = advanced->AddChild(QStringLiteral("Transmission_Rate"));
    const std::pair<const char*, const WlanOptionList*> rates[] = {
        {"A", &m_advTransmissionRateA}, {"B", &m_advTransmissionRateB}, {"G", &m_advTransmissionRateG}, {"BG", &m_advTransmissionRateBG}};
    for (const auto& [band, list] : rates) {
        const QString b = QString::fromLatin1(band);
        listLeaf(rate->AddChild(b), QStringLiteral("txRate") + b, *list, QStringLiteral("MetaData_TransmissionRate") + b);
    }
    listLeaf(advanced->AddChild(QStringLiteral("Transmission_Power")), QStringLiteral("txPowerdBm"), m_advTransmissionPower,
             QStringLiteral("MetaData_txPowerdBm"));
    WriteSectionItemValue(advanced->AddChild(QStringLiteral("Fragmentation_Threshold")), dev, QStringLiteral("fragThresh"),
                          QString::number(m_advFragmentationThreshold));
    WriteSectionItemValue(advanced->AddChild(QStringLiteral("RTS_Threshold")), dev, QStringLiteral("rtsThreshold"),
                          QString::number(m_advRTSThreshold));
    listLeaf(advanced->AddChild(QStringLiteral("WMM")), QStringLiteral("wmm"), m_advWMM, QStringLiteral("MetaData_wmm"));

    CXMLNode* turbo = advanced->AddChild(QStringLiteral("Turbo_Roaming"));
    WriteSectionItemValue(turbo->AddChild(QStringLiteral("Enable")), roaming, QStringLiteral("enable"),
                          m_advTurboRoamingSelect ? kEnable : kDisable);
    CXMLNode* scan = turbo->AddChild(QStringLiteral("Scan_Channels"));
    // The device gets a channel for every place; the stored choices stay as the user left them.
    auto scanLeaves = [&](const char* band, const WlanOptionList& list, const std::array<int32_t, 3>& stored) {
        int filled[3] = {stored[0], stored[1], stored[2]};
        // Works on copies, as the method changes its arguments in place. With (6,0,0) stored, all
        // three leaves get the item data of choice 6, while the metadata still says 6, 0 and 0.
        FillScanChannelSelections(filled[0], filled[1], filled[2]);
        const QString upper = QString::fromLatin1(band);
        const QString lower = upper.toLower();
        for (int k = 0; k < 3; ++k) {
            CXMLNode* leaf = scan->AddChild(QStringLiteral("%1_%2").arg(upper).arg(k));
            WriteSectionItemValue(leaf, roaming, QStringLiteral("channel_%1_%2").arg(lower).arg(k), list.ItemDataAt(filled[k]));
            leaf->AddAttr(QStringLiteral("MetaData_channel_%1_%2").arg(lower).arg(k), QString::number(stored[k]));
        }
    };
    scanLeaves("A", m_scanChannelsA, m_scanChannelsASelect);
    // B, G and BG are written from the same list and the same selections, so their leaves carry
    // equal values under different names.
    scanLeaves("B", m_scanChannelsBG, m_scanChannelsBGSelect);
    scanLeaves("G", m_scanChannelsBG, m_scanChannelsBGSelect);
    scanLeaves("BG", m_scanChannelsBG, m_scanChannelsBGSelect);

    CXMLNode* alive = turbo->AddChild(QStringLiteral("AP_Alive_Check"));
    WriteSectionItemValue(alive, roaming, QStringLiteral("apAliveCheck"), m_advTurboRoamingAPAliveCheck.SelectedItemData());
    alive->AddAttr(QStringLiteral("MetaData_apAliveCheck"), QString::number(m_advTurboRoamingAPAliveCheck.index));
    // Writes one setting for both radio bands. Only the roaming threshold has a number for each
    // band; the candidate threshold and the difference repeat the same number, and the reader
    // takes those from "RF_2G".
    auto bands = [&](const char* name, const char* item, int value2G, int value5G) {
        CXMLNode* parent = turbo->AddChild(QString::fromLatin1(name));
        const QString i = QString::fromLatin1(item);
        WriteSectionItemValue(parent->AddChild(QStringLiteral("RF_2G")), roaming, i + QStringLiteral("2G"), QString::number(value2G));
        WriteSectionItemValue(parent->AddChild(QStringLiteral("RF_5G")), roaming, i + QStringLiteral("5G"), QString::number(value5G));
    };
    bands("AP_Candidate_Threshold", "roamingAlive", m_advTurboRoamingAPCandidateThreshold, m_advTurboRoamingAPCandidateThreshold);
    bands("Roaming_Threshold", "roamingThreshold", m_advTurboRoamingRoamingThresholdBG, m_advTurboRoamingRoamingThresholdA);
    bands("Roaming_Difference", "roamingDifference", m_advTurboRoamingRoamingDifference, m_advTurboRoamingRoamingDifference);
    // A constant: no field stands behind it, and ReadWlanAdvancedXml does not read it.
    WriteSectionItemValue(turbo->AddChild(QStringLiteral("TR_Type")), roaming, QStringLiteral("selectTRtype"),
                          QStringLiteral("50ms"));
}

void CDeviceNetworkSettingProperty::WriteWlanSecurityXml(CXMLNode* security)
{
    if (!security)
        return;
    const QString vap = QStringLiteral("wlanVap1");
    // The index goes in before the common attributes, under the one name "MetaData_Index" that
    // ReadWlanSecurityXml asks for.
    auto listLeaf = [&](CXMLNode* leaf, const char* item, const WlanOptionList& list) {
        leaf->AddAttr(kMetaIndex, QString::number(list.index));
        WriteSectionItemValue(leaf, vap, QString::fromLatin1(item), list.SelectedItemData());
    };
    auto textLeaf = [&](CXMLNode* leaf, const QString& item, const QString& value) { WriteSectionItemValue(leaf, vap, item, value); };

    listLeaf(security->AddChild(QStringLiteral("Security_Mode")), "authType", m_securityMode);
    CXMLNode* wep = security->AddChild(QStringLiteral("WEP"));
    listLeaf(wep->AddChild(QStringLiteral("Authentication_Type")), "wepAuth", m_wepAuthenticationType);
    listLeaf(wep->AddChild(QStringLiteral("Key_Type")), "wepType", m_wepKeyType);
    listLeaf(wep->AddChild(QStringLiteral("Key_Length")), "wepLen", m_wepKeyLength);
    listLeaf(wep->AddChild(QStringLiteral("Key_Index")), "wepKeyIndex", m_wepKeyIndex);
    // The key is named by the chosen key number's item data ("1" to "4" in the shipped models),
    // unless there is none or it cannot be part of an element name; then by the number the
    // reader looks for, so the key still comes back.
    QString keyNumber = m_wepKeyIndex.SelectedItemData();
    if (keyNumber.isEmpty() || !IsNameFragment(keyNumber))
        keyNumber = QString::number(static_cast<int64_t>(m_wepKeyIndex.index) + 1);
    // With index 2 and item data "3" the element is "WEP_Key_3", which is also the name the reader
    // forms from index 2 plus 1. Only one key element is written, the one for the selected number.
    textLeaf(wep->AddChild(QStringLiteral("WEP_Key_") + keyNumber), QStringLiteral("wepKey") + keyNumber, m_wepKeys[0]);

    CXMLNode* wpa = security->AddChild(QStringLiteral("WPA_WPA2"));
    listLeaf(wpa->AddChild(QStringLiteral("WPA_TYPE")), "wpaType", m_wpaType);
    listLeaf(wpa->AddChild(QStringLiteral("Encryption_Method")), "wpaEncrypt", m_wpaEncryptionMethod);
    listLeaf(wpa->AddChild(QStringLiteral("EAPOL_Version")), "eapolVersion", m_wpaEAPOLVrsion);
    textLeaf(wpa->AddChild(QStringLiteral("Passphrase")), QStringLiteral("psk"), m_passphrase);
    listLeaf(wpa->AddChild(QStringLiteral("EAP_Protocol")), "eapProto", m_wpaEAPProtocol);
    listLeaf(wpa->AddChild(QStringLiteral("Inner_PEAP_Protocol")), "peapInner", m_wpaPEAPInnerAuthentication);
    listLeaf(wpa->AddChild(QStringLiteral("Inner_TTLS_Protocol")), "ttlsInner", m_wpaTTLSInnerAuthentication);
    textLeaf(wpa->AddChild(QStringLiteral("Anonymous_Name")), QStringLiteral("eapAnonymous"), m_anonymousName);
    textLeaf(wpa->AddChild(QStringLiteral("User_Name")), QStringLiteral("eapUser"), m_userName);
    textLeaf(wpa->AddChild(QStringLiteral("Password")), QStringLiteral("eapPass"), m_eapPassword);
}

void CDeviceNetworkSettingProperty::WriteWlanBasicXml(CXMLNode* basic)
{
    if (!basic)
        return;
    const QString dev = QStringLiteral("wlanDevWIFI0");
    CXMLNode* rf = basic->AddChild(QStringLiteral("RF_type"));
    WriteSectionItemValue(rf, dev, QStringLiteral("rfType"), m_rfType.SelectedItemData());
    rf->AddAttr(QStringLiteral("MetaData_RFTypeIndex"), QString::number(m_rfType.index));
    CXMLNode* width = basic->AddChild(QStringLiteral("Channel_Width"));
    WriteSectionItemValue(width, dev, QStringLiteral("channelWidth"), m_channelWidth.SelectedItemData());
    width->AddAttr(QStringLiteral("MetaData_ChannelWidthIndex"), QString::number(m_channelWidth.index));
    WriteSectionItemValue(basic->AddChild(QStringLiteral("SSID")), QStringLiteral("wlanVap1"), QStringLiteral("ssid"), m_ssid);
}

// The spelling "Pirvate_Password" is part of the file format: the reader and the digest look for
// exactly this name, so it has to be kept in all three places.
void CDeviceNetworkSettingProperty::WriteWlanCertificateXml(CXMLNode* certificate)
{
    if (!certificate)
        return;
    CXMLNode* password = certificate->AddChild(QStringLiteral("Pirvate_Password"));
    WriteSectionItemValue(password, QStringLiteral("certWlan"), QStringLiteral("privatePass"), m_certificatePrivatePassword);
    password->AddAttr(QStringLiteral("Meta_KeyFile_Path"), m_certificateKeyFilePath);
}

// Order matters here: keep the old digests, write the leaves, digest them, renew the dates that
// need it, and only then add the dates as attributes. The dates sit on the block and section
// elements and not on the leaves, so they never enter a digest and cannot cause a change
// themselves.
void CDeviceNetworkSettingProperty::SaveWlanXml(CXMLNode* networkSetting)
{
    CXMLNode* wlanSettings = networkSetting->AddChild(QStringLiteral("WLANSettings"));
    if (!wlanSettings)
        return;
    // A copy, because DigestAllWlanSections overwrites the member with the digests of what has
    // just been written.
    const std::array<QString, 5> kept = m_wifiDigests;
    WriteWlanSettingsXml(wlanSettings);
    DigestAllWlanSections(wlanSettings);
    for (int section = kWlanAdvanced; section <= kWlanCertificate; ++section) {
        const auto s = static_cast<size_t>(section);
        // If only the SSID changed, the basic section and the whole block get a new date and the
        // other three sections keep theirs. A switch of the operation mode renews all four,
        // because its value is part of every section's text. A property that was never loaded has
        // no digests yet, so its first save dates everything.
        if (m_wifiDigests[s] != kept[s] || m_wifiReleaseDates[s].isEmpty()) {
            m_wifiReleaseDates[s] = LocalStamp();
            m_wifiReleaseDates[kWlanAll] = LocalStamp();
        }
    }
    // A block date lost from a loaded file is made again rather than sent empty.
    if (m_wifiReleaseDates[kWlanAll].isEmpty())
        m_wifiReleaseDates[kWlanAll] = LocalStamp();

    wlanSettings->AddAttr(kReleaseDate, m_wifiReleaseDates[kWlanAll]);
    CXMLNode* wlan = wlanSettings->FindElement(QStringLiteral("WLAN"));
    const std::pair<int, const char*> sections[] = {{kWlanAdvanced, "Advanced_Wireless_Settings"},
                                                    {kWlanSecurity, "WLAN_Security_Settings"},
                                                    {kWlanBasic, "Basic_Wireless_Settings"},
                                                    {kWlanCertificate, "WLAN_Certificate_Settings"}};
    for (const auto& [section, name] : sections) {
        // The dates are looked up by section constant, so the order of this table does not matter,
        // but each name has to match the element written above.
        if (CXMLNode* element = FindPath(wlan, {name}))
            element->AddAttr(kReleaseDate, m_wifiReleaseDates[static_cast<size_t>(section)]);
    }
}

// Reads the settings first and the dates last, each from its own element. A missing section leaves
// both its settings and its date unchanged.
void CDeviceNetworkSettingProperty::ReadWlanSettingsXml(CXMLNode* networkSetting)
{
    CXMLNode* wlanSettings = networkSetting ? networkSetting->FindElement(QStringLiteral("WLANSettings")) : nullptr;
    if (!wlanSettings)
        return;
    ReadEnableAttr(FindPath(wlanSettings, {"OperationMode", "enable"}), m_wlanOperationMode);
    CXMLNode* wlan = wlanSettings->FindElement(QStringLiteral("WLAN"));
    CXMLNode* basic = FindPath(wlan, {"Basic_Wireless_Settings"});
    CXMLNode* advanced = FindPath(wlan, {"Advanced_Wireless_Settings"});
    CXMLNode* certificate = FindPath(wlan, {"WLAN_Certificate_Settings"});
    CXMLNode* security = FindPath(wlan, {"WLAN_Security_Settings"});
    ReadWlanBasicXml(basic);
    ReadWlanAdvancedXml(advanced);
    ReadWlanCertificateXml(certificate);
    ReadWlanSecurityXml(security);
    ReadWifiReleaseDate(kWlanAll, wlanSettings);
    ReadWifiReleaseDate(kWlanAdvanced, advanced);
    ReadWifiReleaseDate(kWlanSecurity, security);
    ReadWifiReleaseDate(kWlanBasic, basic);
    ReadWifiReleaseDate(kWlanCertificate, certificate);
}

// The choices are taken from the metadata index and not from "Value", which holds the device's
// item data. The SSID is plain text and so comes from "Value".
void CDeviceNetworkSettingProperty::ReadWlanBasicXml(CXMLNode* basic)
{
    if (!basic)
        return;
    ReadNumberAttr(basic->FindElement(QStringLiteral("RF_type")), QStringLiteral("MetaData_RFTypeIndex"), m_rfType.index);
    ReadNumberAttr(basic->FindElement(QStringLiteral("Channel_Width")), QStringLiteral("MetaData_ChannelWidthIndex"),
                   m_channelWidth.index);
    ReadTextAttr(basic->FindElement(QStringLiteral("SSID")), kValue, m_ssid);
}

void CDeviceNetworkSettingProperty::ReadWlanAdvancedXml(CXMLNode* advanced)
{
    if (!advanced)
        return;
    auto find = [advanced](const char* name) { return advanced->FindElement(QString::fromLatin1(name)); };
    const std::pair<const char*, WlanOptionList*> rates[] = {
        {"A", &m_advTransmissionRateA}, {"B", &m_advTransmissionRateB}, {"G", &m_advTransmissionRateG}, {"BG", &m_advTransmissionRateBG}};
    // The bands are searched below this element only, so that a short name such as "A" or "BG"
    // cannot match elsewhere in the section.
    CXMLNode* rate = find("Transmission_Rate");
    for (const auto& [band, list] : rates) {
        CXMLNode* leaf = FindPath(rate, {band});
        // Files of earlier versions name the index "MetaData_TransmissionRateIndex…"; the name
        // this writer uses wins when both are present.
        ReadNumberAttr(leaf, QStringLiteral("MetaData_TransmissionRateIndex") + QLatin1String(band), list->index);
        ReadNumberAttr(leaf, QStringLiteral("MetaData_TransmissionRate") + QLatin1String(band), list->index);
    }
    ReadNumberAttr(find("Transmission_Power"), QStringLiteral("MetaData_txPowerdBm"), m_advTransmissionPower.index);
    ReadNumberAttr(find("Fragmentation_Threshold"), kValue, m_advFragmentationThreshold);
    ReadNumberAttr(find("RTS_Threshold"), kValue, m_advRTSThreshold);
    ReadNumberAttr(find("WMM"), QStringLiteral("MetaData_wmm"), m_advWMM.index);
    // Found by a search through the whole advanced section, which works because the writer uses
    // this element name once there. Another "Enable" placed before it would be taken instead.
    ReadEnableAttr(find("Enable"), m_advTurboRoamingSelect);
    auto scan = [&](const char* band, std::array<int32_t, 3>& selects) {
        const QString upper = QString::fromLatin1(band);
        const QString lower = upper.toLower();
        // Only the metadata is read. "Value" may hold a channel that FillScanChannelSelections put
        // in, and reading it back would turn a filled place into a choice of the user.
        for (int k = 0; k < 3; ++k) {
            ReadNumberAttr(advanced->FindElement(QStringLiteral("%1_%2").arg(upper).arg(k)),
                           QStringLiteral("MetaData_channel_%1_%2").arg(lower).arg(k), selects[static_cast<size_t>(k)]);
        }
    };
    scan("A", m_scanChannelsASelect);
    // The three bands share one list of choices: the last one read stands.
    scan("B", m_scanChannelsBGSelect);
    scan("G", m_scanChannelsBGSelect);
    scan("BG", m_scanChannelsBGSelect);
    ReadNumberAttr(find("AP_Alive_Check"), QStringLiteral("MetaData_apAliveCheck"), m_advTurboRoamingAPAliveCheck.index);
    // The parent has to be named because "RF_2G" occurs below three elements. For the candidate
    // threshold and the difference one band is enough, as both were written from the same field.
    ReadNumberAttr(FindPath(advanced, {"AP_Candidate_Threshold", "RF_2G"}), kValue, m_advTurboRoamingAPCandidateThreshold);
    ReadNumberAttr(FindPath(advanced, {"Roaming_Threshold", "RF_2G"}), kValue, m_advTurboRoamingRoamingThresholdBG);
    ReadNumberAttr(FindPath(advanced, {"Roaming_Threshold", "RF_5G"}), kValue, m_advTurboRoamingRoamingThresholdA);
    ReadNumberAttr(FindPath(advanced, {"Roaming_Difference", "RF_2G"}), kValue, m_advTurboRoamingRoamingDifference);
}

// A missing section ends in a null element, which both readers below accept, so no separate test
// is needed.
void CDeviceNetworkSettingProperty::ReadWlanCertificateXml(CXMLNode* certificate)
{
    CXMLNode* password = FindPath(certificate, {"Pirvate_Password"});
    ReadTextAttr(password, kValue, m_certificatePrivatePassword);
    // Kept as text for the pages; nothing here opens the file it names.
    ReadTextAttr(password, QStringLiteral("Meta_KeyFile_Path"), m_certificateKeyFilePath);
}

void CDeviceNetworkSettingProperty::ReadWlanSecurityXml(CXMLNode* security)
{
    if (!security)
        return;
    auto find = [security](const QString& name) { return security->FindElement(name); };
    // Has to be read first, since the test below decides by this index whether the rest is read at
    // all. If the attribute is missing, the index already held decides.
    ReadNumberAttr(find(QStringLiteral("Security_Mode")), kMetaIndex, m_securityMode.index);
    // An open network keeps whatever WEP and WPA settings were there.
    if (m_securityMode.index == 0)
        return;
    // The WEP and WPA leaves are looked up directly from the section without naming their parent,
    // so element names have to stay unique across both groups.
    ReadNumberAttr(find(QStringLiteral("Authentication_Type")), kMetaIndex, m_wepAuthenticationType.index);
    ReadNumberAttr(find(QStringLiteral("Key_Type")), kMetaIndex, m_wepKeyType.index);
    ReadNumberAttr(find(QStringLiteral("Key_Length")), kMetaIndex, m_wepKeyLength.index);
    ReadNumberAttr(find(QStringLiteral("Key_Index")), kMetaIndex, m_wepKeyIndex.index);
    // The key index has to be read before this line, because it names the element: index 0 looks
    // for "WEP_Key_1". The 64-bit sum keeps the largest 32-bit index from overflowing.
    ReadTextAttr(find(QStringLiteral("WEP_Key_%1").arg(static_cast<int64_t>(m_wepKeyIndex.index) + 1)), kValue, m_wepKeys[0]);
    ReadNumberAttr(find(QStringLiteral("WPA_TYPE")), kMetaIndex, m_wpaType.index);
    ReadNumberAttr(find(QStringLiteral("Encryption_Method")), kMetaIndex, m_wpaEncryptionMethod.index);
    ReadNumberAttr(find(QStringLiteral("EAPOL_Version")), kMetaIndex, m_wpaEAPOLVrsion.index);
    ReadTextAttr(find(QStringLiteral("Passphrase")), kValue, m_passphrase);
    ReadNumberAttr(find(QStringLiteral("EAP_Protocol")), kMetaIndex, m_wpaEAPProtocol.index);
    ReadNumberAttr(find(QStringLiteral("Inner_PEAP_Protocol")), kMetaIndex, m_wpaPEAPInnerAuthentication.index);
    ReadNumberAttr(find(QStringLiteral("Inner_TTLS_Protocol")), kMetaIndex, m_wpaTTLSInnerAuthentication.index);
    ReadTextAttr(find(QStringLiteral("Anonymous_Name")), kValue, m_anonymousName);
    ReadTextAttr(find(QStringLiteral("User_Name")), kValue, m_userName);
    ReadTextAttr(find(QStringLiteral("Password")), kValue, m_eapPassword);
}

// A missing date keeps the one already held. SaveWlanXml renews a date that is still empty by
// then.
void CDeviceNetworkSettingProperty::ReadWifiReleaseDate(int section, CXMLNode* element)
{
    QString date;
    if (InArray(m_wifiReleaseDates, section) && AttrValue(element, kReleaseDate, date))
        m_wifiReleaseDates[static_cast<size_t>(section)] = date;
}

// ---- Release digests --------------------------------------------------------------------------

void CDeviceNetworkSettingProperty::AppendAttributeValues(CXMLNode* element, QString& text)
{
    if (!element)
        return;
    // Takes the values without names or separators, in the order the element holds them. The
    // digest thus covers both the device value and the metadata index of a leaf, and a missing
    // element adds nothing.
    for (CXMLNodeAttr* attr = element->GetFirstAttr(); attr; attr = element->GetNextAttr())
        text += attr->GetValue();
}

namespace {

using ElementPath = std::initializer_list<const char*>;

// The values of the listed elements, each found along its path from the section element; the
// operation-mode switch, which every section depends on, comes first.
QString SectionText(CXMLNode* wlanSettings, const char* sectionName, std::initializer_list<ElementPath> paths)
{
    QString text;
    CDeviceNetworkSettingProperty::AppendAttributeValues(FindPath(wlanSettings, {"OperationMode", "enable"}), text);
    // The paths start at the section element, so equal leaf names in other sections are not picked
    // up.
    CXMLNode* section = FindPath(wlanSettings, {"WLAN", sectionName});
    for (const ElementPath& path : paths)
        CDeviceNetworkSettingProperty::AppendAttributeValues(FindPath(section, path), text);
    return text;
}

} // namespace

// The list follows the order in which WriteWlanAdvancedXml creates the leaves. A leaf added to the
// writer has to be added here too, or a change to it alone would not renew the release date.
// Changing the order alters the digest of files that did not change.
void CDeviceNetworkSettingProperty::DigestWlanAdvanced(CXMLNode* element)
{
    CXMLNode* wlanSettings = WlanSettingsOf(element);
    // Every leaf of the section counts, the roaming thresholds and difference included: a
    // changed threshold must reach the device like any other change.
    const QString text = SectionText(
        wlanSettings, "Advanced_Wireless_Settings",
        {{"Transmission_Rate", "A"}, {"Transmission_Rate", "B"}, {"Transmission_Rate", "G"}, {"Transmission_Rate", "BG"},
         {"Transmission_Power"}, {"Fragmentation_Threshold"}, {"RTS_Threshold"}, {"WMM"}, {"Turbo_Roaming", "Enable"},
         {"Scan_Channels", "A_0"}, {"Scan_Channels", "A_1"}, {"Scan_Channels", "A_2"}, {"Scan_Channels", "B_0"},
         {"Scan_Channels", "B_1"}, {"Scan_Channels", "B_2"}, {"Scan_Channels", "G_0"}, {"Scan_Channels", "G_1"},
         {"Scan_Channels", "G_2"}, {"Scan_Channels", "BG_0"}, {"Scan_Channels", "BG_1"}, {"Scan_Channels", "BG_2"},
         {"AP_Alive_Check"}, {"AP_Candidate_Threshold", "RF_2G"}, {"AP_Candidate_Threshold", "RF_5G"},
         {"Roaming_Threshold", "RF_2G"}, {"Roaming_Threshold", "RF_5G"}, {"Roaming_Difference", "RF_2G"},
         {"Roaming_Difference", "RF_5G"}, {"TR_Type"}});
    m_wifiDigests[kWlanAdvanced] = DigestOfWholeText(text);
}

// Covers the leaves of an open network as well, although ReadWlanSecurityXml skips them then,
// because the text is built from the XML and not from the fields.
void CDeviceNetworkSettingProperty::DigestWlanSecurity(CXMLNode* element)
{
    CXMLNode* wlanSettings = WlanSettingsOf(element);
    QString text = SectionText(wlanSettings, "WLAN_Security_Settings",
                               {{"Security_Mode"}, {"WEP", "Authentication_Type"}, {"WEP", "Key_Type"}, {"WEP", "Key_Length"},
                                {"WEP", "Key_Index"}});
    CXMLNode* wep = FindPath(wlanSettings, {"WLAN", "WLAN_Security_Settings", "WEP"});
    // The number in the element name depends on the selected key, so each of the four names is
    // tried. The first one present is taken, as the writer makes just one.
    for (int k = 1; k <= 4; ++k) {
        if (CXMLNode* key = wep ? wep->FindElement(QStringLiteral("WEP_Key_%1").arg(k)) : nullptr) {
            AppendAttributeValues(key, text);
            break;
        }
    }
    CXMLNode* wpa = FindPath(wlanSettings, {"WLAN", "WLAN_Security_Settings", "WPA_WPA2"});
    for (const char* name : {"WPA_TYPE", "Encryption_Method", "EAPOL_Version", "Passphrase", "EAP_Protocol",
                             "Inner_PEAP_Protocol", "Inner_TTLS_Protocol", "Anonymous_Name", "User_Name", "Password"})
        AppendAttributeValues(FindPath(wpa, {name}), text);
    m_wifiDigests[kWlanSecurity] = DigestOfWholeText(text);
}

// The smallest of the sections: radio type, channel width and SSID, together with the operation
// mode that SectionText puts in front.
void CDeviceNetworkSettingProperty::DigestWlanBasic(CXMLNode* element)
{
    m_wifiDigests[kWlanBasic] = DigestOfWholeText(
        SectionText(WlanSettingsOf(element), "Basic_Wireless_Settings", {{"RF_type"}, {"Channel_Width"}, {"SSID"}}));
}

// The one leaf holds both the password and the key file's path, so a change to either renews the
// certificate section's date. The content of the key file itself plays no part.
void CDeviceNetworkSettingProperty::DigestWlanCertificate(CXMLNode* element)
{
    m_wifiDigests[kWlanCertificate] =
        DigestOfWholeText(SectionText(WlanSettingsOf(element), "WLAN_Certificate_Settings", {{"Pirvate_Password"}}));
}

// A null block leaves the earlier digests standing rather than replacing them with digests of an
// empty text.
void CDeviceNetworkSettingProperty::DigestAllWlanSections(CXMLNode* wlanSettings)
{
    if (!wlanSettings)
        return;
    DigestWlanAdvanced(wlanSettings);
    DigestWlanSecurity(wlanSettings);
    DigestWlanBasic(wlanSettings);
    DigestWlanCertificate(wlanSettings);
}

// ---- "[4. Network Settings]" of the device text -----------------------------------------------

QString CDeviceNetworkSettingProperty::ExportIpAddress() const
{
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    // The main unit, or a property without a slot, exports its own stored address.
    if (!slot || !slot->IsExpansion())
        return m_ipAddress;
    // An expansion module's address counts up from the main unit's first-slot address in the
    // last octet only.
    QString first;
    const CDeviceConfig* config = GetOwnerConfig();
    // Slot 0 is the main unit, and its network property holds the address that the first expansion
    // slot starts from. The cast also covers a slot without a network property.
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : nullptr;
    if (main) {
        if (auto* network = dynamic_cast<const CDeviceNetworkSettingProperty*>(main->GetPropertyByType(kPropNetwork)))
            first = network->GetPrivateIpFirstSlotSlaveModule();
    }
    const uint32_t base = IPv4FromText(first);
    // Slot 1 gets the base address itself. With a last octet of 10, slot 3 gives 10 + 2 = 12. The
    // mask keeps a carry from reaching the third octet, which the next line takes unchanged from
    // the base.
    const uint32_t last = (base + static_cast<uint32_t>(slot->GetSlotIndex() - 1)) & 0xFFu;
    return IPv4ToCString((base & 0xFFFFFF00u) | last);
}

// Decides two details of the exported text: the spelling of the unit after the idle timeout, and
// whether the auto clear line appears. A slot without an I/O property counts as having no outputs.
bool CDeviceNetworkSettingProperty::SlotHasOutputs() const
{
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    const auto* io = slot ? dynamic_cast<const CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
    if (!io)
        return false;
    // Relays do not count here.
    return io->GetTypeCount(kIoKindDO) > 0 || io->GetTypeCount(kIoKindDIO) > 0 || io->GetTypeCount(kIoKindAO) > 0;
}

int CDeviceNetworkSettingProperty::ExportCfgSection(CDeviceTextWriter& file, int enable, int)
{
    // A disabled section writes nothing at all, not even its header.
    if (!enable)
        return 0;
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    CDeviceConfig* config = GetOwnerConfig();
    int watchdogEnabled = 0;
    int watchdogSeconds = 0;
    int autoClear = 0;
    // The watchdog belongs to the configuration and not to this property, so it is fetched here
    // and, on import, stored back there. Without a configuration all three values stay 0.
    if (config)
        config->GetConnectionWatchdog(watchdogEnabled, watchdogSeconds, autoClear);

    // What a slot gets when the test below fails. Such a slot still writes the full section, with
    // these fixed values and the address from ExportIpAddress.
    int configIndex = 0;
    QString mask = QStringLiteral("255.255.255.0");
    QString gateway = QStringLiteral("0.0.0.0");
    int idleTimeout = 60;
    int watchdog = 0;
    if (slot && !slot->IsExpansion() && slot->IsK3100Model()) {
        configIndex = m_ipConfiguration.index;
        mask = m_netmask;
        gateway = m_gateway;
        idleTimeout = LeadingInt(m_valueServerSocketIdleTimeout);
        // A switched-off watchdog is written as 0 seconds, which ImportCfgSection reads back as
        // off.
        watchdog = watchdogEnabled ? watchdogSeconds : 0;
    }
    static const char* const kConfigNames[] = {"Static", "DHCP", "DHCP/BOOTP", "BOOTP"};
    // The name is only a remark for the reader of the text. An index outside the four names is
    // labelled "Static", while the number before it is written unchanged, and the importer uses
    // only the number.
    const QString configName = QString::fromLatin1(configIndex >= 0 && configIndex < 4 ? kConfigNames[configIndex] : "Static");
    const bool withOutputs = SlotHasOutputs();

    file.WriteLine(QStringLiteral("[4. Network Settings]"));
    file.WriteLine(QString(21, u'-'));
    file.WriteLine(QStringLiteral("NET_CONFIG_OVERWRITE=1"));
    file.WriteLine(QStringLiteral("NET_CONFIG\t=%s,(%s)"), {QString::number(configIndex), configName});
    file.WriteLine(QStringLiteral("NET_IP\t\t=%s"), {ExportIpAddress()});
    file.WriteLine(QStringLiteral("NET_MASK\t=%s"), {mask});
    file.WriteLine(QStringLiteral("NET_GATEWAY\t=%s"), {gateway});
    file.WriteLine(QStringLiteral("NET_MAC\t\t=00-00-00-00-00-00"));
    // The two forms differ only in the case of the unit. The importer cuts at the comma and reads
    // both alike.
    file.WriteLine(withOutputs ? QStringLiteral("IDLE_TIMEOUT\t=%s,(sec)") : QStringLiteral("IDLE_TIMEOUT\t=%s,(Sec)"),
                   {QString::number(idleTimeout)});
    file.WriteLine(QStringLiteral("CONNECTION_WATCHDOG=%s,(Sec)"), {QString::number(watchdog)});
    file.WriteLine(QStringLiteral("IP_FILTER\t=0,(Disabled)"));
    // Numbers are padded to two digits, so the names run from IP_EN00 to IP_EN09. The three loops
    // write ten fixed lines each, and the importer ignores them.
    for (int k = 0; k < 10; ++k)
        file.WriteLine(QStringLiteral("IP_EN%1\t\t=0").arg(k, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < 10; ++k)
        file.WriteLine(QStringLiteral("IP_ADD%1\t=0.0.0.0").arg(k, 2, 10, QLatin1Char('0')));
    for (int k = 0; k < 10; ++k)
        file.WriteLine(QStringLiteral("IP_MSK%1\t=255.255.255.0").arg(k, 2, 10, QLatin1Char('0')));
    // Comes after the watchdog line, and the importer relies on that order. With the watchdog off
    // the value is 0 whatever the configuration holds.
    if (withOutputs)
        file.WriteLine(QStringLiteral("AUTOCLEAR_SAFEMODE=%s"), {QString::number(watchdogEnabled ? autoClear : 0)});
    file.WriteLine(QString());
    return 0;
}

// Each line is recognised by a key it contains, not by its position. Lines with other keys, such
// as the MAC address and the IP filter, are passed over, and a setting whose line is missing keeps
// its value.
int CDeviceNetworkSettingProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    CDeviceConfig* config = GetOwnerConfig();
    QString line;
    while (reader.ReadLine(line)) {
        if (line.isEmpty())
            continue;
        // This test matches both lines whose key begins with NET_CONFIG, so the later one decides.
        // Export writes the overwrite line first, so the index from the real setting is the one
        // that stays.
        if (line.contains(QLatin1String("NET_CONFIG"))) {
            // "NET_CONFIG_OVERWRITE=1" has no comma and reads 0; the "NET_CONFIG" line follows.
            m_ipConfiguration.index = LeadingInt(BetweenEqualsAndComma(line));
        } else if (line.contains(QLatin1String("NET_IP"))) {
            m_ipAddress = AfterEquals(line);
        } else if (line.contains(QLatin1String("NET_MASK"))) {
            m_netmask = AfterEquals(line);
        } else if (line.contains(QLatin1String("NET_GATEWAY"))) {
            m_gateway = AfterEquals(line);
        } else if (line.contains(QLatin1String("IDLE_TIMEOUT"))) {
            const QString value = BetweenEqualsAndComma(line);
            // 0 switches the timeout off but keeps the stored number of seconds, so switching it
            // on again brings the old value back. Any other number is stored as text, as cut from
            // the line.
            if (LeadingInt(value) != 0) {
                m_enableServerSocketIdleTimeout = 1;
                m_valueServerSocketIdleTimeout = value;
            } else {
                m_enableServerSocketIdleTimeout = 0;
            }
        } else if (line.contains(QLatin1String("CONNECTION_WATCHDOG"))) {
            // 0 seconds means off. The auto clear flag is reset to 0 here as well, so the line for
            // it has to follow this one to take effect.
            const int seconds = LeadingInt(BetweenEqualsAndComma(line));
            if (config)
                config->SetConnectionWatchdog(seconds != 0 ? 1 : 0, seconds, 0);
        } else if (line.contains(QLatin1String("AUTOCLEAR_SAFEMODE"))) {
            if (config) {
                int enabled = 0;
                int seconds = 0;
                int autoClear = 0;
                // The setter takes all three values at once, so the two that this line does not
                // carry are fetched first and passed back unchanged.
                config->GetConnectionWatchdog(enabled, seconds, autoClear);
                config->SetConnectionWatchdog(enabled, seconds, LeadingInt(AfterEquals(line)) != 0 ? 1 : 0);
            }
        } else if (line.contains(kAliasHeader)) {
            // The header of the next section has already been read, so it is handed to the caller,
            // who could not get it from the reader again.
            nextHeader = line;
            return 0;
        }
    }
    // The text ended without the next header; nextHeader is left as the caller set it.
    return 0;
}
