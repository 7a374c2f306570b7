/*
 * Holds a configuration as a list of slots, the main unit first and the expansion modules behind
 * it, and loads, saves and edits it as a whole. Most settings live in the properties of slot 0;
 * this class finds them by type and passes loads, saves and change notices on to them. A slot's
 * index equals its position between calls, and the methods that change the list restore that with
 * RenumberSlots. Edits that shift slots first tell the properties the old and new indexes, and P2P
 * rules are reached across the whole group.
 */
#include "DeviceConfig.h"

#include "Clock.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceFormLink.h"
#include "DeviceTextReader.h"
#include "IniReadBatch.h"
#include "ModelProfiles.h"
#include "ProfileIni.h"
#include "ResultCodes.h"
// After ResultCodes.h: the store's header defines E_FAIL as a macro only where none exists.
#include "DataCenter.h"
#include "MessageText.h"
#include "StringTable.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XMLParser.h"
#include "XmlChildren.h"
#include "properties/DeviceDataLoggingProperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr int kTreeLabelId = 5115;
constexpr char kTreeLabel[] = "[Slot %02d Model: %s] - %s";
constexpr int kScheduleQuestionId = 3156;
// Written into every configuration file as the version of the tool that made it.
const QString kCfgToolVersion = QStringLiteral("2.4.17");
// Four octets of 255 give this value too, so a caller cannot tell that text from a refused one.
constexpr uint32_t kNoAddress = 0xFFFFFFFFu;

// The leading decimal number of the text, 0 when there is none (as _wtoi reads it).
int LeadingInt(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    // The sign counts among the ten characters read. "12abc" gives 12; a lone sign, or a number
    // too large for int, fails in toInt and gives 0.
    while (end < t.size() && t[end].isDigit() && end < 10)
        ++end;
    bool ok = false;
    const int value = t.left(end).toInt(&ok);
    return ok ? value : 0;
}

// A dotted address of four decimal octets; anything else gives the all-ones address, as the
// socket library's parser does for a text it refuses.
uint32_t DottedAddressOrNone(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return kNoAddress;
    uint32_t value = 0;
    for (const QString& part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return kNoAddress;
        // toInt would accept a sign, so "+5" has to be stopped here.
        for (const QChar c : part) {
            if (!c.isDigit())
                return kNoAddress;
        }
        const int octet = part.toInt();
        if (octet > 255)
            return kNoAddress;
        // The first octet ends up in the top byte: octets 1, 2, 3 and 4 give 0x01020304.
        value = (value << 8) | static_cast<uint32_t>(octet);
    }
    return value;
}

} // namespace

// A new configuration starts with its main slot, which takes over the version of its model, and
// with a fresh identity. LoadXML can replace the identity later.
CDeviceConfig::CDeviceConfig(const QString& modelKey, CDeviceConfigGroup* group) : CBaseObj(kObjConfig), m_group(group)
{
    CDeviceConfigSlot* main = AddDeviceConfigSlot(modelKey, 0, false, 0);
    main->SetConfigVersion(main->GetModelConfigVersion());
    m_guid = NewConfigGuid();
}

CDeviceConfig::~CDeviceConfig()
{
    // Slots were given a pointer to this object, so they are destroyed here, while its other
    // members still exist.
    DeleteAllSlots();
}

// Restores the rule that index and position agree. It tells no property about the change, so
// references to slots must have been moved separately.
void CDeviceConfig::RenumberSlots()
{
    for (size_t p = 0; p < m_slots.size(); ++p)
        m_slots[p]->SetSlotIndex(static_cast<int>(p));
}

// Adds a slot at the end or, with insert, right behind the main unit. With fewer than two slots
// both are the same place. The slotIndex passed in lasts only for the constructor: RenumberSlots
// replaces it with the position. The list owns the slot, and the returned pointer is good until
// the slot is removed.
CDeviceConfigSlot* CDeviceConfig::AddDeviceConfigSlot(const QString& modelKey, int slotIndex, bool insert, int isExpansion)
{
    auto slot = std::make_unique<CDeviceConfigSlot>(this, slotIndex, modelKey, isExpansion);
    CDeviceConfigSlot* added = slot.get();
    if (insert && m_slots.size() >= 2)
        m_slots.insert(m_slots.begin() + 1, std::move(slot));
    else
        m_slots.push_back(std::move(slot));
    RenumberSlots();
    return added;
}

// Collects the P2P property of each configuration in the group, or just this one's when there is
// no group. Configurations without a main slot or without that property are left out, so the
// result holds no null pointers.
std::vector<CDeviceP2PPropertyEx*> CDeviceConfig::GroupP2PProperties()
{
    std::vector<CDeviceP2PPropertyEx*> found;
    auto add = [&found](CDeviceConfig* config) {
        CDeviceConfigSlot* main = config->GetSlot(0);
        if (auto* p2p = main ? dynamic_cast<CDeviceP2PPropertyEx*>(main->GetPropertyByType(kPropP2P)) : nullptr)
            found.push_back(p2p);
    };
    if (m_group) {
        for (int i = 0; i < m_group->GetCount(); ++i)
            add(m_group->GetAt(i));
    } else {
        add(this);
    }
    return found;
}

// Applies the index pairs in the order given, to each P2P property reached. The order matters to
// the callers, which arrange the pairs so that one move does not catch references already moved by
// another.
void CDeviceConfig::NotifyGroupP2P(const std::vector<std::pair<int, int>>& changes)
{
    const std::vector<CDeviceP2PPropertyEx*> reached = GroupP2PProperties();
    for (CDeviceP2PPropertyEx* p2p : reached) {
        for (const auto& [from, to] : changes)
            p2p->OnSlotIndexChanged(this, from, to);
    }
    // The marks are cleared only after the last pair, so they last through the whole series of
    // moves.
    for (CDeviceP2PPropertyEx* p2p : reached)
        p2p->ClearRuleMarks();
}

// Puts a new module in front of an existing expansion slot and returns it, or null when that slot
// is null, foreign or the main unit. References are moved first, while the slots still answer to
// their old indexes; the list changes afterwards.
CDeviceConfigSlot* CDeviceConfig::InsertExpansionSlot(CDeviceConfigSlot* before, const QString& modelKey)
{
    // The place must be known before any reference moves: a foreign slot changes nothing.
    auto at = std::find_if(m_slots.begin(), m_slots.end(), [before](const auto& slot) { return slot.get() == before; });
    if (!before || at == m_slots.end() || at == m_slots.begin())
        return nullptr;
    const int k = before->GetSlotIndex();
    const int n = GetSlotCount();
    std::vector<std::pair<int, int>> changes;
    // Highest index first: with 4 slots and k = 2 the pairs are (3,4) and (2,3). The other way
    // round, a reference moved from 2 to 3 would be moved again to 4.
    for (int i = n - 1; i >= k; --i)
        changes.emplace_back(i, i + 1);
    CDeviceConfigSlot* main = GetSlot(0);
    for (const auto& [from, to] : changes)
        main->NotifySlotIndexChanged(from, to, false);
    NotifyGroupP2P(changes);

    const auto position = at - m_slots.begin();
    auto slot = std::make_unique<CDeviceConfigSlot>(this, k, modelKey, 1);
    CDeviceConfigSlot* added = slot.get();
    m_slots.insert(m_slots.begin() + position, std::move(slot));
    RenumberSlots();
    return added;
}

// Removes one expansion slot and moves the ones behind it down. The main unit cannot be removed.
// BroadcastSlotRemoved is not called from here; after this method the index names the slot that
// followed, if there was one.
int32_t CDeviceConfig::RemoveExpansionSlot(int slotIndex)
{
    if (slotIndex < 1)
        return E_FAIL;
    auto at = std::find_if(m_slots.begin(), m_slots.end(),
                           [slotIndex](const auto& slot) { return slot->GetSlotIndex() == slotIndex; });
    if (at == m_slots.end())
        return E_FAIL;
    const int n = GetSlotCount();
    CDeviceConfigSlot* main = GetSlot(0);
    // Lowest index first, the reverse of an insertion: removing slot 2 of 5 gives 3 to 2, then 4
    // to 3. From the top down, a reference moved from 4 to 3 would go on to 2.
    for (int j = slotIndex + 1; j < n; ++j)
        main->NotifySlotIndexChanged(j, j - 1, true);
    if (auto* p2p = dynamic_cast<CDeviceP2PPropertyEx*>(main->GetPropertyByType(kPropP2P)))
        p2p->ClearRuleMarks();
    m_slots.erase(at);
    RenumberSlots();
    return S_OK;
}

// Reorders the expansion slots by the new index that the caller has put in each one's UserData.
// Those values must be 1 to n - 1, each used once: RenumberSlots would close a gap in the list,
// but the references have already been told the UserData values. Slot 0 must exist and stays
// first.
void CDeviceConfig::ApplyExpansionOrder()
{
    const int n = GetSlotCount();
    std::vector<std::pair<int, int>> changes;
    for (int i = n - 1; i >= 1; --i)
        changes.emplace_back(i, m_slots[static_cast<size_t>(i)]->GetUserData());
    // The main unit gets the whole list in one call. When slots 1 and 2 change places the pairs
    // are (2,1) and (1,2), and applied one after the other to the same reference they would cancel
    // out.
    GetSlot(0)->NotifySlotsReordered(changes);
    NotifyGroupP2P(changes);
    // Slot p answers to index p until it is moved, so each position takes its own new index.
    for (int i = n - 1; i >= 1; --i)
        m_slots[static_cast<size_t>(i)]->SetSlotIndex(m_slots[static_cast<size_t>(i)]->GetUserData());
    m_slots[0]->SetSlotIndex(0);
    // The sort starts behind the main unit, so no UserData value can displace it.
    std::stable_sort(m_slots.begin() + 1, m_slots.end(),
                     [](const auto& a, const auto& b) { return a->GetSlotIndex() < b->GetSlotIndex(); });
    RenumberSlots();
}

void CDeviceConfig::DeleteAllSlots()
{
    while (!m_slots.empty())
        m_slots.erase(m_slots.begin());
}

// Searches by index, while GetSlotAt goes by position. The two agree except while
// ApplyExpansionOrder is giving out new indexes.
CDeviceConfigSlot* CDeviceConfig::GetSlot(int slotIndex) const
{
    for (const auto& slot : m_slots) {
        if (slot->GetSlotIndex() == slotIndex)
            return slot.get();
    }
    return nullptr;
}

CDeviceConfigSlot* CDeviceConfig::GetSlotAt(int position) const
{
    if (position < 0 || position >= GetSlotCount())
        return nullptr;
    return m_slots[static_cast<size_t>(position)].get();
}

// Returns the first slot in list order when several carry the same value.
CDeviceConfigSlot* CDeviceConfig::GetSlotByUserData(int value) const
{
    for (const auto& slot : m_slots) {
        if (slot->GetUserData() == value)
            return slot.get();
    }
    return nullptr;
}

int CDeviceConfig::GetSupportExpansionCount() const
{
    const CDeviceConfigSlot* main = GetSlot(0);
    return main ? main->GetSupportExpansionCount() : 0;
}

// Reads the model's ini file on each call; a missing entry counts as 0 and means no expansion.
bool CDeviceConfig::SupportsExpansion() const
{
    const CDeviceConfigSlot* main = GetSlot(0);
    if (!main)
        return false;
    return IniReadInt(QStringLiteral("General"), QStringLiteral("SupportExpansionCount"), 0, main->GetModelIniPath()) > 0;
}

void CDeviceConfig::GetConnectionWatchdog(int& enabled, int& seconds, int& autoClear) const
{
    enabled = m_watchdogEnabled;
    seconds = m_watchdogSeconds;
    autoClear = m_watchdogAutoClear;
}

// The values are stored as given, without a range check.
void CDeviceConfig::SetConnectionWatchdog(int enabled, int seconds, int autoClear)
{
    m_watchdogEnabled = enabled;
    m_watchdogSeconds = seconds;
    m_watchdogAutoClear = autoClear;
}

void CDeviceConfig::GetHostConnectionTimeout(int& enabled, int& seconds) const
{
    enabled = m_hostTimeoutEnabled;
    seconds = m_hostTimeoutSeconds;
}

void CDeviceConfig::SetHostConnectionTimeout(int enabled, int seconds)
{
    m_hostTimeoutEnabled = enabled;
    m_hostTimeoutSeconds = seconds;
}

QString CDeviceConfig::GetServerName() const
{
    const CDeviceConfigSlot* main = GetSlot(0);
    auto* info = main ? dynamic_cast<CDeviceGeneralInfoProperty*>(main->GetPropertyByType(kPropGeneralInfo)) : nullptr;
    return info ? info->GetServerName() : QString();
}

void CDeviceConfig::UpdateTreeLabel()
{
    if (!m_deviceForm)
        return;
    // The label shows the main unit, hence the fixed slot number 0, which %02d prints as 00. The
    // temporary strings behind qUtf8Printable live until the whole call has ended.
    const CDeviceConfigSlot* main = GetSlot(0);
    m_deviceForm->SetSelectedConfigText(FormatStringId(kTreeLabelId, kTreeLabel, 0,
                                                       qUtf8Printable(main ? main->GetModelName() : QString()),
                                                       qUtf8Printable(GetServerName())));
}

// ---- Broadcasts -------------------------------------------------------------------------------

void CDeviceConfig::BroadcastChannelTypeChanged(int checkOnly, int slotIndex, int channelIndex, int newType,
                                                QStringList& messages)
{
    // P2P properties are skipped in this broadcast; the other kinds are told in each slot, not
    // just in the main unit.
    for (const auto& slot : m_slots) {
        for (int p = 0; p < slot->GetPropertyCount(); ++p) {
            CDeviceConfigProperty* property = slot->GetPropertyByIndex(p);
            if (property->GetType() != kPropP2P)
                property->OnChannelTypeChanged(checkOnly, nullptr, slotIndex, channelIndex, newType, messages);
        }
    }
}

void CDeviceConfig::BroadcastSerialTagRemoved(int checkOnly, int port, int tagIndex, QStringList& messages)
{
    for (const auto& slot : m_slots) {
        for (int p = 0; p < slot->GetPropertyCount(); ++p)
            slot->GetPropertyByIndex(p)->OnSerialTagRemoved(checkOnly, port, tagIndex, messages);
    }
}

void CDeviceConfig::BroadcastShiftSerialTags(int port, int firstIndex, int delta)
{
    for (const auto& slot : m_slots) {
        for (int p = 0; p < slot->GetPropertyCount(); ++p)
            slot->GetPropertyByIndex(p)->ShiftSerialTags(port, firstIndex, delta);
    }
}

// Tells the main unit's properties, then the P2P properties of the whole group, that a slot goes.
// Rules in other configurations can name this one's slots, so this object is passed along to say
// whose slot it is.
void CDeviceConfig::BroadcastSlotRemoved(int checkOnly, int slotIndex, QStringList& messages)
{
    if (CDeviceConfigSlot* main = GetSlot(0)) {
        for (int p = 0; p < main->GetPropertyCount(); ++p) {
            CDeviceConfigProperty* property = main->GetPropertyByIndex(p);
            // P2P is left to the loop over GroupP2PProperties below, so that it is not told twice.
            if (property->GetType() != kPropP2P)
                property->OnSlotRemoved(checkOnly, this, slotIndex, messages);
        }
    }
    for (CDeviceP2PPropertyEx* p2p : GroupP2PProperties())
        p2p->OnSlotRemoved(checkOnly, this, slotIndex, messages);
}

void CDeviceConfig::BroadcastScheduleDeleted(int checkOnly, int scheduleId, QStringList& messages)
{
    if (CDeviceConfigSlot* main = GetSlot(0)) {
        for (int type : {kPropVOPC, kPropDataLogging}) {
            if (CDeviceConfigProperty* property = main->GetPropertyByType(type))
                property->OnScheduleDeleted(checkOnly, scheduleId, messages);
        }
    }
    // The question follows the collected messages and is added only if there are some. Entries
    // already in the list count as well, so a caller should pass it in empty.
    if (!messages.isEmpty())
        messages.append(LoadStr(kScheduleQuestionId));
}

// ---- Configuration XML ------------------------------------------------------------------------

namespace {

// Builds the "Project" document of the configuration into the parser; false when a module's
// device text could not be made (the document is then incomplete and must not be used).
bool BuildDocument(CDeviceConfig& config, CXMLParser& parser)
{
    CDeviceConfigSlot* main = config.GetSlot(0);
    CXMLNode* root = parser.Create(QStringLiteral("Project"));
    if (!main || !root)
        return false;
    // This is the version of the model, not the one stored in the slot with SetConfigVersion.
    root->AddAttr(QStringLiteral("ConfigVersion"), main->GetModelConfigVersion());
    root->AddAttr(QStringLiteral("ReleaseDate"),
                  QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs()).toString(QStringLiteral("yyyyMMddHHmmss")));
    root->AddAttr(QStringLiteral("CfgToolVersion"), kCfgToolVersion);
    root->AddAttr(QStringLiteral("GUID"), ConfigGuidToText(config.GetGUID()));

    CXMLNode* product = root->AddChild(QStringLiteral("Product"));
    CXMLNode* system = product->AddChild(QStringLiteral("SystemInformation"));
    system->AddAttr(QStringLiteral("ModHwId"), main->GetHWID());
    system->AddAttr(QStringLiteral("wModHwId"), main->GetWTHWID());
    system->AddAttr(QStringLiteral("cModHwId"), main->GetCHWID());
    system->AddAttr(QStringLiteral("cwModHwId"), main->GetCWTHWID());
    CXMLNode* device = product->AddChild(QStringLiteral("DeviceConfiguration"));
    // The count includes the main unit, and LoadXML relies on that when it reads Slot_1 up to
    // SlotQuantity - 1.
    device->AddAttr(QStringLiteral("SlotQuantity"), QString::number(config.GetSlotCount()));
    CXMLNode* service = product->AddChild(QStringLiteral("ServiceConfiguration"));

    if (main->SaveXML(device, service) != 0)
        return false;

    QString firstModule;
    if (auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(main->GetPropertyByType(kPropNetwork)))
        firstModule = network->GetPrivateIpFirstSlotSlaveModule();
    uint32_t address = DottedAddressOrNone(firstModule);
    for (int p = 1; p < config.GetSlotCount(); ++p) {
        if (config.GetSlotAt(p)->SaveExpansionXML(device, address) != S_OK)
            return false;
        // Each module gets the address after the previous one's. Only the last octet counts up,
        // without a carry: 254 is followed by 255 and then by 0, and the upper three octets stay.
        address = (address & 0xFFFFFF00u) | ((address + 1) & 0xFFu);
    }
    return true;
}

} // namespace

// Writes the configuration to a file: a text export for a K3100 model, XML for the others. A
// document that could not be built completely is not written at all.
int32_t CDeviceConfig::SaveXML(const QString& path)
{
    CDeviceConfigSlot* main = GetSlot(0);
    if (!main)
        return E_FAIL;
    if (main->IsK3100Model())
        return main->SaveTextExport(path);
    CXMLParser* parser = CXMLParser_New();
    if (!parser)
        return E_FAIL;
    const bool built = BuildDocument(*this, *parser);
    const int saved = built ? parser->SaveFile(path) : -1;
    // Reached whether or not building and saving worked, so the parser is released on each path
    // that created it.
    CXMLParser_Release(parser);
    return built && saved == 0 ? S_OK : E_FAIL;
}

// Gives the same document as SaveXML, but in memory and without the branch for K3100 models. An
// empty array means failure.
QByteArray CDeviceConfig::MakeXML()
{
    CXMLParser* parser = CXMLParser_New();
    if (!parser)
        return {};
    QByteArray bytes;
    // Print is not reached when building fails; when Print itself fails, bytes it may have left
    // are thrown away.
    if (!BuildDocument(*this, *parser) || parser->Print(bytes) != 0)
        bytes.clear();
    CXMLParser_Release(parser);
    return bytes;
}

// Rebuilds the slot list from a document. The old slots go first, so on failure the previous
// contents are not restored. The model of the main unit comes from the old slot 0, not from the
// document.
int CDeviceConfig::LoadXML(CXMLNode* root, int, int readGuid)
{
    // The rebuilt slots and the kinds' loaders read the model files key by key: each file is
    // checked once for the whole load.
    CIniReadBatch batch;
    // The model and version are copied out now because DeleteAllSlots destroys the slot they come
    // from.
    const CDeviceConfigSlot* oldMain = GetSlot(0);
    const QString modelKey = oldMain ? oldMain->GetModelString() : QString();
    const QString storedVersion = oldMain ? oldMain->GetConfigVersion() : QString();
    DeleteAllSlots();
    CDeviceConfigSlot* main = AddDeviceConfigSlot(modelKey, 0, false, 0);
    // The version of the content is the loader's to set; a rebuild keeps what it had.
    main->SetConfigVersion(storedVersion);
    // Without a document the call works as a reset: a fresh main slot of the same model and
    // version, and no expansion slots.
    if (!root)
        return 0;

    // With readGuid 0 the configuration keeps its own identity. It also keeps it when the
    // attribute is missing or is not a GUID, since ConfigGuidFromText then leaves m_guid alone.
    if (readGuid) {
        if (CXMLNodeAttr* guid = root->FindAttr(QStringLiteral("GUID")))
            ConfigGuidFromText(guid->GetValue(), m_guid);
    }
    CXMLNode* product = FirstChildNamed(root, QStringLiteral("Product"));
    CXMLNode* device = FirstChildNamed(product, QStringLiteral("DeviceConfiguration"));
    CXMLNode* service = FirstChildNamed(product, QStringLiteral("ServiceConfiguration"));
    int slotQuantity = 0;
    if (device) {
        if (CXMLNodeAttr* quantity = device->FindAttr(QStringLiteral("SlotQuantity")))
            slotQuantity = LeadingInt(quantity->GetValue());
        // A count from the file is bounded by the elements that are there to read.
        slotQuantity = std::min(slotQuantity, CountChildren(device));
    }

    auto* io = main->GetPropertyByType(kPropIO);
    auto* serial = main->GetPropertyByType(kPropSerial);
    auto* dataLog = dynamic_cast<CDeviceDataLoggingProperty*>(main->GetPropertyByType(kPropDataLogging));

    // Each slot is inserted directly behind the main unit, so reading from the highest number down
    // gives the order of the file: 3, then 2 3, then 1 2 3. If an element or its Model is missing,
    // the slot is left out and the later ones move up by one.
    for (int k = slotQuantity - 1; k >= 1; --k) {
        CXMLNode* element = FirstChildNamed(device, QStringLiteral("Slot_%1").arg(k));
        CXMLNodeAttr* model = element ? element->FindAttr(QStringLiteral("Model")) : nullptr;
        if (!model)
            continue;
        const QString key = FindModelNameByPathText(model->GetValue());
        AddDeviceConfigSlot(key, k, true, 1)->LoadExpansion(element);
    }
    // The main unit's channels and serial tags come first: the data-logging tag pool is built
    // from them before the other settings, which may name its tags, are read.
    if (CXMLNode* element = FirstChildNamed(device, QStringLiteral("Slot_0")); element && io)
        io->LoadXML(element);
    if (serial) {
        if (service)
            serial->LoadXML(service);
        if (dataLog)
            dataLog->InitvTag();
    }

    // A kind that refuses its part (it has told the user why) fails the load.
    int result = 0;
    for (int p = 0; p < main->GetPropertyCount(); ++p) {
        CDeviceConfigProperty* property = main->GetPropertyByIndex(p);
        // These two were loaded above, ahead of the tag pool, and must not be read twice.
        if (property == io || property == serial)
            continue;
        CXMLNode* element = property->IsModule() ? service : device;
        // One refusal does not stop the loop: the remaining kinds are still loaded, and the result
        // reports the failure at the end.
        if (element && property->LoadXML(element) != 0)
            result = E_FAIL;
    }
    return result;
}

// Takes only the P2P settings from a document and leaves the slots and other settings as they are.
// The result is 0 even if there was nothing to load.
int CDeviceConfig::LoadServiceConfiguration(CXMLNode* root)
{
    CXMLNode* product = FirstChildNamed(root, QStringLiteral("Product"));
    CXMLNode* service = FirstChildNamed(product, QStringLiteral("ServiceConfiguration"));
    CDeviceConfigSlot* main = GetSlot(0);
    CDeviceConfigProperty* p2p = main ? main->GetPropertyByType(kPropP2P) : nullptr;
    if (service && p2p)
        p2p->LoadXML(service);
    return 0;
}

// ---- Device text ------------------------------------------------------------------------------

int32_t CDeviceConfig::LoadTextExport(const QString& path)
{
    CDeviceTextReader reader({});
    if (!reader.Open(path))
        return E_FAIL;
    CDeviceConfigSlot* main = GetSlot(0);
    if (!main)
        return S_OK;

    // Sections 2 and 5 both belong to the I/O property, so the type alone cannot choose the import
    // method.
    enum class Reader { Section, Alias };
    struct Header {
        const char* text;
        int type;
        Reader reader;
    };
    // Compared in this order for every line: a file in the frame's order is read in one pass.
    static constexpr Header kHeaders[] = {
        {"[1. Model]", kPropGeneralInfo, Reader::Section},
        {"[2. I/O Configurations]", kPropIO, Reader::Section},
        {"[3. Modbus address table]", kPropModbus, Reader::Section},
        {kModbusUserDefinedTitle, kPropModbus, Reader::Section},
        {"[4. Network Settings]", kPropNetwork, Reader::Section},
        {"[5. Alias Settings]", kPropIO, Reader::Alias},
        {"[6. Vantro OPC Server Settings]", kPropVOPC, Reader::Section},
        {"[7. Peer to peer I/O Settings]", kPropP2P, Reader::Section},
        {"[8. SNMP Settings]", kPropSNMPV1V2C, Reader::Section},
    };
    QString line;
    while (reader.ReadLine(line)) {
        for (const Header& header : kHeaders) {
            if (line != QLatin1String(header.text))
                continue;
            CDeviceConfigProperty* property = main->GetPropertyByType(header.type);
            // If the model lacks this kind, its section is not imported: the outer loop reads its
            // lines one by one and finds no title in them.
            if (!property)
                continue;
            QString next;
            if (header.reader == Reader::Alias) {
                if (auto* io = dynamic_cast<CDeviceIOProperty*>(property))
                    io->ImportAliasSection(reader, next);
            } else {
                property->ImportCfgSection(reader, next);
            }
            // The import returns in next the line it stopped at, often the following title. It is
            // compared only with the entries after the current one, so kHeaders must stay in the
            // order the sections have in the file.
            line = next;
        }
    }
    return S_OK;
}

// ---- Rule simulation data store ---------------------------------------------------------------

int CDeviceConfig::InitDataCenter()
{
    // The store only asks for a context block; the configuration has nothing to put in it.
    static const uint8_t kContext[96] = {};
    int result = DataCenter_Init(kContext);
    // If the store does not start, no slot is registered.
    if (result != 0)
        return result;
    for (const auto& slot : m_slots) {
        const int registered = slot->RegisterWithDataCenter();
        // The first error is kept, but the remaining slots are still registered. The store stays
        // open after such an error, so ExitDataCenter is still needed.
        if (registered != 0 && result == 0)
            result = registered;
    }
    return result;
}

int CDeviceConfig::ExitDataCenter()
{
    return DataCenter_Deinit();
}
