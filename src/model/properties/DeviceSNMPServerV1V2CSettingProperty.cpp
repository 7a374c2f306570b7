/*
 * Keeps the trap servers and channel traps of an SNMP agent and carries them to and from the
 * device text. InitFromModelIni builds both lists once, the traps from the owner slot's I/O
 * channels, so those channels must exist before it runs. Export and import both number the trap
 * lines through TrapsInTextOrder, which looks up the channel kinds afresh on each call; a text
 * therefore reads back onto the same traps only while the channels keep their kinds. The XML
 * methods handle just the shared agent fields.
 */
#include "DeviceSNMPServerV1V2CSettingProperty.h"

#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "FieldText.h"
#include "IPv4Text.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "TextHelpers.h"

#include <charconv>

namespace {

// The six passes of the trap lines: every pass walks the trap list and takes the traps whose
// channel has one of its kinds.
struct Pass {
    // A channel belongs to the pass when its kind equals either field; -1 in alsoKind means there
    // is no second kind.
    int kind;
    int alsoKind;
};
// The row order fixes the running numbers of the device text, so moving a row would send the
// values of existing texts to other traps.
constexpr Pass kPasses[] = {
    {kIoKindDI, kIoKindDIO}, {kIoKindDO, kIoKindDIO}, {kIoKindAI, -1}, {kIoKindAO, -1}, {kIoKindRTD, -1}, {kIoKindTC, -1},
};

// The leading real number of a text as the C conversion reads it (blanks, sign, digits, point,
// exponent), 0 without one; always with a decimal point, whatever the process locale.
double LeadingReal(const QString& text)
{
    const std::string ascii = text.trimmed().toLatin1().toStdString();
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    // std::from_chars accepts a minus sign but no leading plus, so the plus is stepped over:
    // "+12.5 V" gives 12.5.
    if (begin != end && *begin == '+')
        ++begin;
    double value = 0.0;
    const auto result = std::from_chars(begin, end, value);
    // Text after the number is ignored; a text without a number, or with one out of range, gives
    // 0.
    return result.ec == std::errc() ? value : 0.0;
}

// Pads to at least two digits: 7 becomes "07", while 123 stays "123".
QString Number2(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

CDeviceSNMPServerV1V2CSettingProperty::~CDeviceSNMPServerV1V2CSettingProperty() = default;

int CDeviceSNMPServerV1V2CSettingProperty::InitFromModelIni(const QString& modelKey)
{
    // A second run would append another full set of servers and traps to the lists.
    if (m_initialised)
        return 0;
    m_initialised = true;
    m_modelKey = modelKey;
    const QString ini = ModelIniPathOf(modelKey);
    ReadSnmpAgentDefaults(m_agent, ini);

    const int servers =
        BoundedCount(IniReadInt(QString::fromLatin1(kSnmpSection), QStringLiteral("SNMPTrapServerCount"), 2, ini));
    for (int i = 0; i < servers; ++i)
        m_trapServers.push_back(std::make_unique<CSNMPTrapServer>());

    const int channels = ChannelCount();
    // A digital channel gets one trap and an analog one gets two, greater before smaller. Channels
    // DI, AI, DIO thus give position 0, positions 1 and 2, and position 3. Positions and channel
    // numbers drift apart, so each record is given its flat index.
    for (int flat = 0; flat < channels; ++flat) {
        switch (ChannelKindOf(flat)) {
        case kIoKindDI:
        case kIoKindDO:
        case kIoKindDIO:
            m_traps.push_back(std::make_unique<CSNMPTrapRecord>(CSNMPTrapRecord::kDigital, flat));
            break;
        case kIoKindAI:
        case kIoKindAO:
        case kIoKindRTD:
        case kIoKindTC:
            m_traps.push_back(std::make_unique<CSNMPTrapRecord>(CSNMPTrapRecord::kGreater, flat));
            m_traps.push_back(std::make_unique<CSNMPTrapRecord>(CSNMPTrapRecord::kSmaller, flat));
            break;
        default:
            break;
        }
    }
    // Set after ReadSnmpAgentDefaults so that the first version is selected whatever the defaults
    // chose.
    m_agent.version.index = 0;
    return 0;
}

// Null without an owner slot or a matching I/O property; ChannelCount turns that into 0 and
// ChannelKindOf into -1.
CDeviceIOProperty* CDeviceSNMPServerV1V2CSettingProperty::IOProperty() const
{
    CDeviceConfigSlot* slot = GetOwnerSlot();
    return slot ? dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO)) : nullptr;
}

int CDeviceSNMPServerV1V2CSettingProperty::ChannelCount() const
{
    const CDeviceIOProperty* io = IOProperty();
    return io ? static_cast<int>(io->GetChannelCount()) : 0;
}

int CDeviceSNMPServerV1V2CSettingProperty::ChannelKindOf(int flatIndex) const
{
    const CDeviceIOProperty* io = IOProperty();
    // The sign is tested before the cast, which would turn a negative index into a huge unsigned
    // one.
    const CIOChannelSetting* channel = io && flatIndex >= 0 ? io->GetChannel(static_cast<uint32_t>(flatIndex)) : nullptr;
    return channel ? channel->GetKind() : -1;
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceSNMPServerV1V2CSettingProperty::SaveXML(CXMLNode* serviceConfiguration)
{
    SaveSnmpAgentXml(serviceConfiguration, m_agent);
    return 0;
}

int CDeviceSNMPServerV1V2CSettingProperty::LoadXML(CXMLNode* serviceConfiguration)
{
    LoadSnmpAgentXml(serviceConfiguration, m_agent, OwnServerElementPosition());
    return 0;
}

// ---- Device text ------------------------------------------------------------------------------

std::vector<int> CDeviceSNMPServerV1V2CSettingProperty::TrapsInTextOrder() const
{
    // With traps 0 (DI), 1 and 2 (one AI channel) and 3 (DIO), the DI pass takes 0 and 3, the DO
    // pass 3 again, and the AI pass 1 and 2. The result is 0, 3, 3, 1, 2.
    std::vector<int> order;
    for (const Pass& pass : kPasses) {
        for (size_t i = 0; i < m_traps.size(); ++i) {
            const int kind = ChannelKindOf(m_traps[i]->GetChannel());
            // The test for kind >= 0 keeps a trap whose channel is gone from matching the -1 in
            // alsoKind.
            if (kind >= 0 && (kind == pass.kind || kind == pass.alsoKind))
                order.push_back(static_cast<int>(i));
        }
    }
    return order;
}

int CDeviceSNMPServerV1V2CSettingProperty::ExportCfgSection(CDeviceTextWriter& file, int enable, int)
{
    if (!enable)
        return 0;
    // Both server lines are written even when the list is shorter; a missing server is written as
    // address 0.
    auto serverText = [this](int index) {
        const CSNMPTrapServer* server = GetTrapServer(index);
        return IPv4ToCString(server ? server->GetAddress() : 0);
    };
    file.WriteLine(QStringLiteral("[8. SNMP Settings]"));
    file.WriteLine(QString(31, u'-'));
    file.WriteLine(QStringLiteral("SNMP_ENABLE=%1").arg(m_agent.moduleEnable));
    file.WriteLine(QStringLiteral("COMMUNITY_R=%s"), {m_agent.readCommunity});
    file.WriteLine(QStringLiteral("COMMUNITY_RW=%s"), {m_agent.writeCommunity});
    file.WriteLine(QStringLiteral("SERVER_IP00=%s"), {serverText(0)});
    file.WriteLine(QStringLiteral("SERVER_IP01=%s"), {serverText(1)});
    file.WriteLine(QStringLiteral("SNMP_CONTACT\t=%s"), {m_agent.contact});
    file.WriteLine(QStringLiteral("SNMP_LOC\t=%s"), {m_agent.location});
    file.WriteLine(QString());

    const std::vector<int> order = TrapsInTextOrder();
    for (size_t n = 0; n < order.size(); ++n) {
        // n is the number in the text and order[n] the list position, so a DIO trap's values
        // appear under two numbers.
        const CSNMPTrapRecord& trap = *m_traps[static_cast<size_t>(order[n])];
        const QString number = Number2(static_cast<int>(n));
        file.WriteLine(QStringLiteral("TRAP_nEnable%1=%2").arg(number).arg(trap.GetEnable()));
        file.WriteLine(QStringLiteral("TRAP_SID%1=%2").arg(number).arg(trap.GetSID()));
        // Three decimals are kept, so 0.0004 is written as 0.000 and reads back as 0.
        file.WriteLine(QStringLiteral("TRAP_GSfValue") + number + QString::asprintf("=%.3f", double(trap.GetValue())));
        file.WriteLine(QStringLiteral("TRAP_Hystersis") + number +
                       QString::asprintf("=%.3f", double(trap.GetHysteresis())));
    }
    file.WriteLine(QStringLiteral("<END>"));
    return 0;
}

// Reads until the reader has no more lines and leaves nextHeader empty, as no section follows this
// one. Lines without an equals sign, such as the dashes and "<END>", are passed over.
int CDeviceSNMPServerV1V2CSettingProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    nextHeader.clear();
    // The text's running numbers count trap lines as the export wrote them, not list positions.
    const std::vector<int> order = TrapsInTextOrder();
    // The positions here match the case numbers of the switch below; change both together.
    static const QString kTrapNames[] = {QStringLiteral("TRAP_nEnable"), QStringLiteral("TRAP_SID"),
                                         QStringLiteral("TRAP_GSfValue"), QStringLiteral("TRAP_Hystersis")};
    QString line;
    while (reader.ReadLine(line)) {
        if (!line.contains(u'='))
            continue;
        QString key;
        QString value;
        SplitKeyValue(line, key, value);
        if (key == u"SNMP_ENABLE") {
            m_agent.moduleEnable = LeadingInt(value);
        } else if (key == u"COMMUNITY_R") {
            m_agent.readCommunity = value;
        } else if (key == u"COMMUNITY_RW") {
            m_agent.writeCommunity = value;
        } else if (key == u"SERVER_IP00" || key == u"SERVER_IP01") {
            // An address for a server the model does not have is dropped.
            if (CSNMPTrapServer* server = GetTrapServer(key == u"SERVER_IP00" ? 0 : 1))
                server->SetAddress(IPv4FromText(value));
        } else if (key == u"SNMP_CONTACT") {
            m_agent.contact = value;
        } else if (key == u"SNMP_LOC") {
            m_agent.location = value;
        } else {
            for (int which = 0; which < 4; ++which) {
                QString rest;
                if (!GetTextAfter(key, kTrapNames[which], rest))
                    continue;
                const int n = LeadingInt(rest);
                // Numbers run from 0 to order.size() - 1: with five entries, TRAP_SID04 is the
                // last one used and TRAP_SID05 is ignored.
                if (n < 0 || static_cast<size_t>(n) >= order.size())
                    break;
                // Two numbers can lead to the same DIO trap, in which case the later line wins.
                CSNMPTrapRecord& trap = *m_traps[static_cast<size_t>(order[static_cast<size_t>(n)])];
                switch (which) {
                case 0:
                    trap.SetEnable(LeadingInt(value));
                    break;
                case 1:
                    trap.SetSID(LeadingInt(value));
                    break;
                case 2:
                    trap.SetValue(static_cast<float>(LeadingReal(value)));
                    break;
                case 3:
                    trap.SetHysteresis(static_cast<float>(LeadingReal(value)));
                    break;
                }
                break;
            }
        }
    }
    return 0;
}

// ---- Accessors --------------------------------------------------------------------------------

CSNMPTrapServer* CDeviceSNMPServerV1V2CSettingProperty::GetTrapServer(int index) const
{
    if (index < 0 || index >= GetTrapServerCount())
        return nullptr;
    // The list keeps ownership; callers must not delete the server.
    return m_trapServers[static_cast<size_t>(index)].get();
}

CSNMPTrapRecord* CDeviceSNMPServerV1V2CSettingProperty::GetTrap(int index) const
{
    // Index is a list position, neither a channel number nor a running number of the device text.
    if (index < 0 || index >= GetTrapCount())
        return nullptr;
    return m_traps[static_cast<size_t>(index)].get();
}
