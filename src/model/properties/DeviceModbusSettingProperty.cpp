/*
 * Keeps the Modbus settings of a device configuration: the address items each slot publishes as a
 * slave and, outside expansion slots, the devices polled as TCP master. InitFromModelIni has to
 * run first, because it builds both lists from the model's INI file; LoadXML and ImportCfgSection
 * then change values in entries that already exist. Work that spans slots goes through
 * SlotsInOrder and PropertyOfSlot, which reach the same kind of property in the other slots.
 * CheckAddressOverlap sets the flag that SaveXML later writes, and the profiles of the master
 * devices decide which registers BuildFreeRegisterRanges reports as free.
 */
#include "DeviceModbusSettingProperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceIOProperty.h"
#include "DeviceTextReader.h"
#include "DeviceTextWriter.h"
#include "IPv4Text.h"
#include "ModbusDefaultBlocks.h"
#include "ModbusMasterCodes.h"
#include "ModelProfiles.h"
#include "NumericText.h"
#include "ProfileIni.h"
#include "ResultCodes.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "XmlChildren.h"

#include <algorithm>

namespace {

// Model file texts are read into buffers of this size.
constexpr int kIniTextBuffer = 512;

const QString kMasterSection = QStringLiteral("ModbusMasterSetting");

// Keeps the low 16 bits of the parsed number and does not clamp: 65537 becomes 1 and -1 becomes
// 65535. Callers that need a range check have to make it before the value gets here.
uint16_t Word(const QString& text)
{
    return static_cast<uint16_t>(LeadingInt(text));
}

QString Num(int value)
{
    return QString::number(value);
}

// The Slot element's per-item attributes, in the order they are written; every one but the
// description is a 16-bit number of the item.
struct ItemFieldName {
    const char* name;
    uint16_t CModbusAddressItem::*number; // null: the description
};

// SaveXML writes these names and ParseItemAttribute matches them, so a new row is saved and loaded
// without further code. A name must not end in a digit, since trailing digits are split off as the
// item index. Renaming an entry makes existing files lose that value on load.
constexpr ItemFieldName kItemFields[] = {
    {"SlotIndex", &CModbusAddressItem::SlotIndex},
    {"VectorIndex", &CModbusAddressItem::VectorIndex},
    {"Description", nullptr},
    {"StartAddress", &CModbusAddressItem::StartAddress},
    {"FuncCode", &CModbusAddressItem::FuncCode},
    {"OrgFuncCode", &CModbusAddressItem::OrgFuncCode},
    {"ObjectType", &CModbusAddressItem::ObjectType},
    {"TotalChannel", &CModbusAddressItem::TotalChannel},
    {"DataSize", &CModbusAddressItem::DataSize},
    {"Attribute", &CModbusAddressItem::Attribute},
    {"ChannelIndexOffset", &CModbusAddressItem::ChannelIndexOffset},
};

QString ItemFieldText(const CModbusAddressItem& item, const ItemFieldName& field)
{
    if (!field.number)
        return item.Description;
    // The slot's item table always names at least one word per channel; the Item elements keep
    // the stored value.
    if (field.number == &CModbusAddressItem::DataSize && item.DataSize == 0)
        return Num(1);
    // The dot binds tighter than the member-pointer operator, so this reads item.*(field.number):
    // first the pointer is taken from the table row, then it is applied to the item.
    return Num(item.*field.number);
}

// The counterpart of ItemFieldText for loading. Numbers go through Word and so wrap to 16 bits,
// while the description is stored as it was read.
void SetItemField(CModbusAddressItem& item, const ItemFieldName& field, const QString& value)
{
    if (field.number)
        item.*field.number = Word(value);
    else
        item.Description = value;
}

// Splits "StartAddress12" into the field and 12; null for any other name. The suffix must be
// the decimal form the writer uses ("StartAddress012" names nothing).
const ItemFieldName* ParseItemAttribute(const QString& name, int& index)
{
    // Walks back from the end to the first character that is not a digit. For "StartAddress12" it
    // starts at 14 and stops at 12, leaving the prefix "StartAddress" and the suffix "12". A name
    // made of digits alone ends with an empty prefix, which matches no table entry.
    qsizetype digits = name.size();
    while (digits > 0 && name[digits - 1].isDigit())
        --digits;
    const QString suffix = name.mid(digits);
    // Five digits are enough for any 16-bit index, and the limit keeps the conversion below far
    // from overflowing an int. The result can still be as large as 99999, so the caller must
    // compare it with the number of items.
    if (suffix.isEmpty() || suffix.size() > 5)
        return nullptr;
    index = suffix.toInt();
    // Writing the number back and comparing catches leading zeros, and also digits outside ASCII,
    // which isDigit accepts but QString::number does not produce.
    if (QString::number(index) != suffix)
        return nullptr;
    const QStringView prefix = QStringView(name).left(digits);
    for (const ItemFieldName& entry : kItemFields) {
        if (prefix == QLatin1String(entry.name))
            return &entry;
    }
    return nullptr;
}

// The number between the first "=" and the first "," after it (0 without a comma).
int ValueBeforeComma(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    // The comma is searched from the equals sign onwards, so a comma in the text before it does
    // not cut the value short. In "EnableUserDefined_Modbus =1,(x)" the part handed to LeadingInt
    // is "1".
    const qsizetype comma = line.indexOf(u',', equals < 0 ? 0 : equals);
    if (equals < 0 || comma < 0)
        return 0;
    return LeadingInt(QStringView(line).mid(equals + 1, comma - equals - 1));
}

// Without an equals sign the result is 0, which a caller can't tell from a written 0.
int ValueAfterEquals(const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    return equals < 0 ? 0 : LeadingInt(QStringView(line).mid(equals + 1));
}

// The two-digit index written right after the key word; false when no digits stand there.
bool IndexAfter(const QString& line, const QString& word, int& index)
{
    const qsizetype at = line.indexOf(word);
    if (at < 0)
        return false;
    int32_t value = 0;
    // Takes at most two characters after the word, so the tabs and the value that follow on the
    // line are not read as part of the index. "FunCode12" followed by tabs and "=00003" gives 12.
    // On failure index keeps the value the caller gave it.
    if (ScanInt(QStringView(line).mid(at + word.size(), 2), value) == 0)
        return false;
    index = value;
    return true;
}

} // namespace

CDeviceModbusSettingProperty::CDeviceModbusSettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
    : CDeviceConfigProperty(kPropModbus, 1, config, slot)
{
}

CDeviceModbusSettingProperty::~CDeviceModbusSettingProperty() = default;

// ---- Model defaults ----------------------------------------------------------------------------

int CDeviceModbusSettingProperty::InitFromModelIni(const QString& modelKey)
{
    m_modelName = modelKey;
    QString iniPath; // stays empty for an unknown model: every value takes its default
    ::GetModelIniPath(modelKey, iniPath);
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    const bool expansion = slot && slot->IsExpansion();
    // An expansion slot has no master settings of its own, so its master device list is left as it
    // was.
    if (!expansion)
        ReadMasterSettings(iniPath);

    // The old items are destroyed here, so pointers handed out earlier by GetAddressItem dangle
    // after this call.
    m_items.clear();
    // The K3100 section applies to a slot that is not an expansion; an expansion slot, or a
    // property without a slot, reads the general section whatever the model.
    const QString section = !expansion && slot && slot->IsK3100Model() ? QStringLiteral("K3100_DefaultModbusSetting")
                                                                       : QStringLiteral("DefaultModbusSetting");
    // Keys in the model file are numbered from 1: "StartAddress" with k = 3 looks up
    // "StartAddress3", which describes the item at position 2 of m_items.
    auto text = [&](const QString& key, int k, const QString& fallback) {
        return IniReadString(section, key + QString::number(k), fallback, iniPath, kIniTextBuffer);
    };
    const int slotIndex = slot ? slot->GetSlotIndex() : 0;
    // A count of zero or less skips the loop and leaves the property without address items.
    const int count = LeadingInt(IniReadString(section, QStringLiteral("ModbusCount"), QString(), iniPath, kIniTextBuffer));
    // VectorIndex is 16 bits wide: no model can have more items than it can number.
    for (int k = 1; k <= std::min(count, 0xFFFF); ++k) {
        auto item = std::make_unique<CModbusAddressItem>();
        item->Description = text(QStringLiteral("Description"), k, QString());
        const uint16_t start = Word(text(QStringLiteral("StartAddress"), k, QString()));
        item->DataSize = Word(text(QStringLiteral("DataSize"), k, QStringLiteral("1")));
        const uint16_t funcCode = Word(text(QStringLiteral("FuncCode"), k, QString()));
        item->TotalChannel = Word(text(QStringLiteral("TotalChannel"), k, QString()));
        item->ObjectType = Word(text(QStringLiteral("ObjectType"), k, QString()));
        item->Attribute = Word(text(QStringLiteral("Attribute"), k, QString()));
        item->ChannelIndexOffset = Word(text(QStringLiteral("ChannelIndexOffset"), k, QStringLiteral("0")));
        // The address from the file is kept without the slot offset, apart from the StartAddress
        // in use, so that later edits do not lose it.
        item->DefaultStartAddress = start;
        // Each slot gets its own address window: slot 0 uses the file's address unchanged, slot 2
        // adds twice the stride. The sum is cut to 16 bits, so an address beyond 65535 wraps round
        // to the low end.
        item->StartAddress = static_cast<uint16_t>(start + kModbusSlotAddressStride * slotIndex);
        item->FuncCode = funcCode;
        // FuncCode can be changed by the user, a configuration file or a device text; OrgFuncCode
        // records what the model file said.
        item->OrgFuncCode = funcCode;
        item->SlotIndex = static_cast<uint16_t>(slotIndex);
        item->VectorIndex = static_cast<uint16_t>(k - 1);
        item->Slot = GetOwnerSlot();
        m_items.push_back(std::move(item));
    }
    return 0;
}

// Rebuilds the master device list from the model file. The number of devices is fixed here:
// LoadMasterXML fills in devices that exist but adds none. Pointers from GetMasterDevice or
// GetMasterDeviceList are invalid after this call.
void CDeviceModbusSettingProperty::ReadMasterSettings(const QString& iniPath)
{
    m_masterDevices.clear();
    m_masterProfileMaxCount =
        static_cast<uint16_t>(IniReadInt(kMasterSection, QStringLiteral("MasterProfileMaxCount"), 0, iniPath));
    const int count = IniReadInt(kMasterSection, QStringLiteral("ModbusMasterCount"), 0, iniPath);
    auto text = [&](const QString& key, int k, const QString& fallback) {
        return IniReadString(kMasterSection, key + QString::number(k), fallback, iniPath, kIniTextBuffer);
    };
    auto number = [&](const QString& key, int k, int& field) {
        // The field's present value serves as the fallback, so a key missing from the model file
        // leaves the default that CModbusMasterDevice was constructed with.
        field = IniReadInt(kMasterSection, key + QString::number(k), field, iniPath);
    };
    // The device list has a fixed size the firmware knows; a count beyond 16 bits is no model's.
    for (int k = 1; k <= std::min(count, 0xFFFF); ++k) {
        auto device = std::make_unique<CModbusMasterDevice>();
        // Index equals the position in m_masterDevices. SaveMasterXML names its elements by Index
        // while LoadMasterXML searches by position, so the two must stay equal for a saved file to
        // load into the right devices.
        device->Index = static_cast<uint16_t>(k - 1);
        device->DeviceName = text(QStringLiteral("DevName"), k, QString());
        device->IpAddress = ParseMasterAddress(text(QStringLiteral("IP"), k, QString()));
        number(QStringLiteral("Port"), k, device->Port);
        number(QStringLiteral("DeplayBetweenPolls"), k, device->DelayBetweenPolls);
        number(QStringLiteral("ConnectionTimeout"), k, device->ConnectionTimeout);
        number(QStringLiteral("ReConnectDelay"), k, device->ReconnectDelay);
        number(QStringLiteral("ReConnectCycle"), k, device->ReconnectCycles);
        number(QStringLiteral("CycleDelay"), k, device->CycleDelay);
        number(QStringLiteral("PollingTimeout"), k, device->PollingTimeout);
        number(QStringLiteral("PollingRetries"), k, device->PollingRetries);
        // The fallback name counts from 0 although the keys count from 1: the device read from
        // "StatusName1" is called "ModbusTCPMasterDeviceStatus_0" when that key is absent.
        device->StatusTagName =
            text(QStringLiteral("StatusName"), k, QStringLiteral("ModbusTCPMasterDeviceStatus_%1").arg(k - 1));
        m_masterDevices.push_back(std::move(device));
    }
}

// ---- Slots ------------------------------------------------------------------------------------

CDeviceModbusSettingProperty* CDeviceModbusSettingProperty::PropertyOfSlot(const CDeviceConfigSlot* slot) const
{
    // This test has to come before the next one. A property without an owner slot would otherwise
    // find its null owner equal to the null argument and return itself.
    if (!slot)
        return nullptr;
    // The own slot is answered without a lookup. The const_cast is there because this method is
    // const while callers such as RestoreDefaultAddresses change the items of the property they
    // get.
    if (slot == GetOwnerSlot())
        return const_cast<CDeviceModbusSettingProperty*>(this);
    // The cast gives null when the slot has no Modbus property, so every caller has to test the
    // result.
    return dynamic_cast<CDeviceModbusSettingProperty*>(slot->GetPropertyByType(kPropModbus));
}

// Gives the slots of the whole configuration in position order, or just the owner slot when there
// is no configuration, or an empty list when there is neither. SaveXML numbers its Slot elements
// by position in this list.
std::vector<CDeviceConfigSlot*> CDeviceModbusSettingProperty::SlotsInOrder() const
{
    std::vector<CDeviceConfigSlot*> slotList;
    if (const CDeviceConfig* config = GetOwnerConfig()) {
        for (int s = 0; s < config->GetSlotCount(); ++s)
            slotList.push_back(config->GetSlot(s));
    } else if (GetOwnerSlot()) {
        slotList.push_back(GetOwnerSlot());
    }
    return slotList;
}

// The property keeps ownership of the returned item. An index out of range gives null, which
// ImportCfgSection relies on to drop lines for items the model does not have.
CModbusAddressItem* CDeviceModbusSettingProperty::GetAddressItem(int index) const
{
    if (index < 0 || index >= GetAddressItemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

// Takes over the function code and the start address and ignores the other fields of the copy. An
// index out of range changes nothing and still returns 0. The overlap flag is not refreshed, so
// CheckAddressOverlap has to be called after an edit for the flag to match.
int CDeviceModbusSettingProperty::UpdateAddressItem(int index, const CModbusAddressItem& copy)
{
    if (CModbusAddressItem* item = GetAddressItem(index)) {
        item->FuncCode = copy.FuncCode;
        item->StartAddress = copy.StartAddress;
    }
    return 0;
}

uint16_t CDeviceModbusSettingProperty::GetOwnSlotIndex() const
{
    return GetOwnerSlot() ? static_cast<uint16_t>(GetOwnerSlot()->GetSlotIndex()) : 0;
}

// Compares the items of all slots, returns a text naming the clashing pairs and records in
// m_modbusOverLapped whether there were any. An empty text means no overlap. The flag is set on
// this object and not on the properties of the other slots.
QString CDeviceModbusSettingProperty::CheckAddressOverlap()
{
    auto line = [](const CModbusAddressItem& a, const CModbusAddressItem& b) {
        return QStringLiteral("Slot%1 \"%2\" Overlapped with Slot%3 \"%4\"")
            .arg(a.SlotIndex)
            .arg(a.Description)
            .arg(b.SlotIndex)
            .arg(b.Description);
    };
    std::vector<CDeviceModbusSettingProperty*> properties;
    for (CDeviceConfigSlot* slot : SlotsInOrder())
        properties.push_back(PropertyOfSlot(slot)); // null for a slot without one: left out

    QString report;
    for (size_t s = 0; s < properties.size(); ++s) {
        if (!properties[s])
            continue;
        const auto& items = properties[s]->m_items;
        for (size_t i = 0; i < items.size(); ++i) {
            const CModbusAddressItem& a = *items[i];
            // Starting at i + 1 here, and at slot s + 1 below, tests each pair once and no item
            // against itself: items 0, 1 and 2 give the pairs 0-1, 0-2 and 1-2. This counts on
            // ModbusItemsOverlap giving the same answer whichever item comes first.
            for (size_t j = i + 1; j < items.size(); ++j) {
                if (ModbusItemsOverlap(a, *items[j]))
                    report += line(a, *items[j]);
            }
            for (size_t t = s + 1; t < properties.size(); ++t) {
                if (!properties[t])
                    continue;
                for (const auto& b : properties[t]->m_items) {
                    if (!ModbusItemsOverlap(a, *b))
                        continue;
                    if (report.isEmpty())
                        report = QStringLiteral("Modbus Address Setting: \r\n");
                    report += line(a, *b) + QStringLiteral("\r\n, ");
                }
            }
        }
    }
    m_modbusOverLapped = report.isEmpty() ? 0 : 1;
    return report;
}

// Resets the items of all slots, not just those of the owner slot. The check runs after the last
// reset, so that the returned text and the flag describe the restored addresses and not a mixture
// of old and new ones.
QString CDeviceModbusSettingProperty::RestoreDefaultAddresses()
{
    for (CDeviceConfigSlot* slot : SlotsInOrder()) {
        if (CDeviceModbusSettingProperty* property = PropertyOfSlot(slot)) {
            for (const auto& item : property->m_items)
                item->RestoreDefault();
        }
    }
    return CheckAddressOverlap();
}

// Relabels the items of the slot found at oldIndex, so the configuration must still answer to the
// old index when this is called. Start addresses stay as they are, although InitFromModelIni
// derived them from the slot index. Changes in another configuration are ignored.
void CDeviceModbusSettingProperty::OnSlotIndexChanged(CDeviceConfig* config, int oldIndex, int newIndex)
{
    if (!config || config != GetOwnerConfig())
        return;
    CDeviceModbusSettingProperty* property = PropertyOfSlot(config->GetSlotAt(oldIndex));
    if (!property)
        return;
    for (const auto& item : property->m_items)
        item->SlotIndex = static_cast<uint16_t>(newIndex);
}

// ---- Configuration XML ------------------------------------------------------------------------

int CDeviceModbusSettingProperty::SaveXML(CXMLNode* element)
{
    if (!element)
        return 0;
    CXMLNode* slave = element->AddChild(QStringLiteral("Modbus_Slave"));
    CXMLNode* meta = slave->AddChild(QStringLiteral("MetaData"));
    const std::vector<CDeviceConfigSlot*> slotList = SlotsInOrder();
    meta->AddNumberAttr(QStringLiteral("SlotCount"), static_cast<int>(slotList.size()));

    // Counts the channels written so far, across all items and slots. With items of 8 and 4
    // channels, the first gets Index 0 to 7, the second 8 to 11, and Quantity ends at 12.
    int published = 0;
    for (size_t s = 0; s < slotList.size(); ++s) {
        CXMLNode* slotElement = meta->AddChild(QStringLiteral("Slot%1").arg(s));
        const CDeviceModbusSettingProperty* property = PropertyOfSlot(slotList[s]);
        const int count = property ? property->GetAddressItemCount() : 0;
        // A slot without a Modbus property still gets its element, with a count of 0, so that the
        // numbering of the Slot elements has no gaps and agrees with SlotCount.
        slotElement->AddNumberAttr(QStringLiteral("ModbusCount"), count);
        for (int i = 0; i < count; ++i) {
            const CModbusAddressItem& item = *property->m_items[static_cast<size_t>(i)];
            // The fields of all items share one element, and the item's position is appended to
            // keep the names apart: the second item's start address becomes "StartAddress1".
            // LoadXML takes the names apart again with ParseItemAttribute.
            for (const ItemFieldName& entry : kItemFields)
                slotElement->AddAttr(QLatin1String(entry.name) + Num(i), ItemFieldText(item, entry));
            // Each channel becomes an Item element of its own, while the attributes above describe
            // the item as a whole. LoadXML reads the Slot attributes and not these elements.
            for (int c = 0; c < item.TotalChannel; ++c) {
                CXMLNode* channel = slave->AddChild(QStringLiteral("Item"));
                channel->AddNumberAttr(QStringLiteral("Index"), published + c);
                channel->AddNumberAttr(QStringLiteral("SlotIndex"), item.SlotIndex);
                channel->AddNumberAttr(QStringLiteral("ObjectType"), item.ObjectType);
                channel->AddNumberAttr(QStringLiteral("ObjectIndex"), static_cast<uint16_t>(item.ChannelIndexOffset + c));
                // The type is written one below the function code, so function code 3 appears as
                // 2.
                channel->AddNumberAttr(QStringLiteral("ModbusType"), item.FuncCode - 1);
                // Channels follow each other at a distance of DataSize: an item at address 100
                // with a DataSize of 2 puts its first three channels at 100, 102 and 104.
                channel->AddNumberAttr(QStringLiteral("ModbusAddress"), item.StartAddress + c * item.DataSize);
                channel->AddNumberAttr(QStringLiteral("Attribute"), item.Attribute);
                channel->AddNumberAttr(QStringLiteral("DataSize"), item.DataSize);
            }
            published += item.TotalChannel;
        }
    }
    // This is the result of the last CheckAddressOverlap or the value last loaded; saving does not
    // run the check again.
    slave->AddNumberAttr(QStringLiteral("ModbusOverLapped"), m_modbusOverLapped ? 1 : 0);
    slave->AddNumberAttr(QStringLiteral("ModuleEnable"), m_moduleEnable ? 1 : 0);
    slave->AddAttr(QStringLiteral("ListenPort"), QStringLiteral("502"));
    slave->AddNumberAttr(QStringLiteral("Quantity"), published);

    SaveMasterXML(element);
    return 0;
}

// Overwrites values in items that InitFromModelIni has already created and adds or removes none.
// Whatever the file does not mention keeps its present value, and a missing Modbus_Slave element
// does not stop the master part from being loaded.
int CDeviceModbusSettingProperty::LoadXML(CXMLNode* element)
{
    if (!element)
        return 0;
    if (CXMLNode* slave = element->FindElement(QStringLiteral("Modbus_Slave"))) {
        for (CXMLNodeAttr* attr = slave->GetFirstAttr(); attr; attr = slave->GetNextAttr()) {
            if (attr->GetName() == QLatin1String("ModuleEnable"))
                m_moduleEnable = LeadingInt(attr->GetValue()) != 0 ? 1 : 0;
            else if (attr->GetName() == QLatin1String("ModbusOverLapped"))
                m_modbusOverLapped = LeadingInt(attr->GetValue()) != 0 ? 1 : 0;
        }
        CXMLNode* meta = slave->FindElement(QStringLiteral("MetaData"));
        CXMLNodeAttr* slotCount = meta ? meta->FindAttr(QStringLiteral("SlotCount")) : nullptr;
        const CDeviceConfig* config = GetOwnerConfig();
        // The items are reached through the configuration's slots, so a property without a
        // configuration loads the two flags and the master settings but no address items.
        if (slotCount && config) {
            // The file may describe more slotList than this configuration has; those are left.
            const int count = std::min(LeadingInt(slotCount->GetValue()), config->GetSlotCount());
            for (int s = 0; s < count; ++s) {
                CXMLNode* slotElement = FirstChildNamed(meta, QStringLiteral("Slot%1").arg(s));
                CDeviceModbusSettingProperty* property = PropertyOfSlot(config->GetSlotAt(s));
                if (!slotElement || !property)
                    continue;
                CXMLNodeAttr* modbusCount = slotElement->FindAttr(QStringLiteral("ModbusCount"));
                // Limits the index both by what the file declares and by what the slot really has.
                // If the file says 6 and the model has 4, attributes for items 4 and 5 are passed
                // over instead of reaching past the end of m_items.
                const int items =
                    std::min(modbusCount ? LeadingInt(modbusCount->GetValue()) : 0, property->GetAddressItemCount());
                // GetNextAttr takes no position, so the place in the list is remembered outside
                // this loop; the body should not begin another attribute walk on the same element.
                for (CXMLNodeAttr* attr = slotElement->GetFirstAttr(); attr; attr = slotElement->GetNextAttr()) {
                    int index = 0;
                    const ItemFieldName* field = ParseItemAttribute(attr->GetName(), index);
                    // ModbusCount itself is met here too and falls out, because its name has no
                    // number at the end.
                    if (field && index < items)
                        SetItemField(*property->m_items[static_cast<size_t>(index)], *field, attr->GetValue());
                }
            }
        }
    }
    LoadMasterXML(element);
    return 0;
}

// Writes one Set element for each master device, with its profiles as children. The attribute
// names are those LoadMasterXML looks for, so both methods have to change together.
void CDeviceModbusSettingProperty::SaveMasterXML(CXMLNode* parent) const
{
    CXMLNode* master = parent->AddChild(QStringLiteral("ModbusTcpMaster"));
    master->AddAttr(QStringLiteral("ModuleEnable"), QStringLiteral("1"));
    master->AddNumberAttr(QStringLiteral("SetCount"), GetMasterDeviceCount());
    for (const auto& device : m_masterDevices) {
        // "Set0" and the index as it stands: device 10 is "Set010", as the devices expect it.
        CXMLNode* set = master->AddChild(QStringLiteral("Set0%1").arg(device->Index));
        set->AddAttr(QStringLiteral("ip"), IPv4ToCString(device->IpAddress));
        set->AddNumberAttr(QStringLiteral("port"), device->Port);
        set->AddNumberAttr(QStringLiteral("connTimeoutMS"), device->ConnectionTimeout);
        set->AddNumberAttr(QStringLiteral("delayBtwConnMS"), device->ReconnectDelay);
        set->AddNumberAttr(QStringLiteral("delayBtwCycleS"), device->CycleDelay);
        set->AddNumberAttr(QStringLiteral("reconnPerCycle"), device->ReconnectCycles);
        set->AddNumberAttr(QStringLiteral("pollTimeoutMS"), device->PollingTimeout);
        set->AddNumberAttr(QStringLiteral("delayBtwPollsMS"), device->DelayBetweenPolls);
        set->AddNumberAttr(QStringLiteral("pollRetry"), device->PollingRetries);
        set->AddAttr(QStringLiteral("deviceName"), device->DeviceName);
        set->AddNumberAttr(QStringLiteral("EnableDataCollection"), device->EnableDataCollection ? 1 : 0);
        set->AddAttr(QStringLiteral("StatusTagName"), device->StatusTagName);
        set->AddNumberAttr(QStringLiteral("profileCount"), static_cast<int>(device->Profiles.size()));
        for (const auto& profile : device->Profiles) {
            CXMLNode* element = set->AddChild(QStringLiteral("profile"));
            // The two codes have different lowest valid values: an irType of 0 is a real kind
            // (WORD), so only a negative one is written as empty, while a pointType of 0 already
            // counts as none.
            const int pointType = PointTypeFromFunctionTextId(profile->FunctionTextId);
            const int irType = IrTypeFromRegisterKind(profile->RegisterKind);
            element->AddNumberAttr(QStringLiteral("deviceID"), profile->DeviceId);
            element->AddAttr(QStringLiteral("pointType"), pointType > 0 ? Num(pointType) : QString());
            element->AddNumberAttr(QStringLiteral("startAddr"), profile->StartAddress);
            element->AddNumberAttr(QStringLiteral("pointTypeLength"), profile->Length);
            element->AddAttr(QStringLiteral("irType"), irType >= 0 ? Num(irType) : QString());
            element->AddNumberAttr(QStringLiteral("irStartIdx"), profile->RegisterStart);
            element->AddNumberAttr(QStringLiteral("irQuantity"), profile->RegisterQuantity);
            element->AddNumberAttr(QStringLiteral("dataFormat"), profile->DataFormat);
            element->AddAttr(QStringLiteral("profileName"), profile->ProfileName);
        }
    }
}

// Fills the devices created by ReadMasterSettings. Set elements beyond the number of devices the
// model has are not looked at.
void CDeviceModbusSettingProperty::LoadMasterXML(CXMLNode* parent)
{
    CXMLNode* master = parent->FindElement(QStringLiteral("ModbusTcpMaster"));
    if (!master)
        return;
    for (size_t i = 0; i < m_masterDevices.size(); ++i) {
        CModbusMasterDevice& device = *m_masterDevices[i];
        CXMLNode* set = FirstChildNamed(master, QStringLiteral("Set0%1").arg(i));
        if (!set)
            continue; // the device keeps what the model file gave it
        // These two helpers touch a field only when the attribute has a value to give, so an older
        // or shorter file leaves the model's setting in place.
        auto read = [set](const char* name, auto&& apply) {
            if (const std::optional<QString> value = AttrText(set, name))
                apply(*value);
        };
        auto number = [set](const char* name, int& field) {
            if (const std::optional<int> value = AttrInt(set, name))
                field = *value;
        };
        if (const std::optional<int> value = AttrInt(set, "EnableDataCollection"))
            device.EnableDataCollection = *value != 0 ? 1 : 0;
        number("port", device.Port);
        read("ip", [&](const QString& v) { device.IpAddress = ParseMasterAddress(v); });
        number("connTimeoutMS", device.ConnectionTimeout);
        number("delayBtwConnMS", device.ReconnectDelay);
        number("delayBtwCycleS", device.CycleDelay);
        number("reconnPerCycle", device.ReconnectCycles);
        number("pollTimeoutMS", device.PollingTimeout);
        number("delayBtwPollsMS", device.DelayBetweenPolls);
        number("pollRetry", device.PollingRetries);
        read("deviceName", [&](const QString& v) { device.DeviceName = v; });
        read("StatusTagName", [&](const QString& v) { device.StatusTagName = v; });
        number("profileCount", device.DeclaredProfileCount);

        // The file's profiles replace the device's; never more than the children present.
        device.Profiles.clear();
        // Both limits apply: with a declared count of 5 and three children, three profiles are
        // read; with a count of 2 and three children, two are. A count of zero or less leaves the
        // device without profiles.
        int remaining = device.DeclaredProfileCount;
        for (CXMLNode* child = set->GetFirstChild(); child && remaining > 0; child = set->GetNextChild(), --remaining) {
            // Each profile starts from its constructed defaults, and these remain for attributes
            // that are missing.
            auto profile = std::make_unique<CModbusMasterProfile>();
            profile->DeviceListIndex = static_cast<int>(i);
            auto attr = [child](const char* name, auto&& apply) {
                if (const std::optional<QString> value = AttrText(child, name))
                    apply(*value);
            };
            auto integer = [child](const char* name, auto&& apply) {
                if (const std::optional<int> value = AttrInt(child, name))
                    apply(*value);
            };
            integer("deviceID", [&](int v) { profile->DeviceId = static_cast<uint16_t>(v); });
            integer("pointType", [&](int v) { profile->FunctionTextId = FunctionTextIdFromPointType(v); });
            integer("startAddr", [&](int v) { profile->StartAddress = v; });
            integer("pointTypeLength", [&](int v) { profile->Length = static_cast<uint16_t>(v); });
            attr("irType", [&](const QString& v) {
                // An empty value is no kind at all, not kind 0 (WORD).
                profile->RegisterKind = v.trimmed().isEmpty() ? 0 : RegisterKindFromIrType(LeadingInt(v));
            });
            integer("irStartIdx", [&](int v) { profile->RegisterStart = static_cast<uint16_t>(v); });
            integer("irQuantity", [&](int v) { profile->RegisterQuantity = static_cast<uint16_t>(v); });
            integer("dataFormat", [&](int v) { profile->DataFormat = static_cast<uint16_t>(v); });
            attr("profileName", [&](const QString& v) { profile->SetProfileName(v); });
            device.Profiles.push_back(std::move(profile));
        }
        // Numbering waits until the list is complete, since the profiles have just been replaced
        // as a whole.
        device.NumberProfiles();
    }
}

// ---- Master accessors -------------------------------------------------------------------------

CModbusMasterDevice* CDeviceModbusSettingProperty::GetMasterDevice(int index) const
{
    if (index < 0 || index >= GetMasterDeviceCount())
        return nullptr;
    return m_masterDevices[static_cast<size_t>(index)].get();
}

// The pointers are borrowed from m_masterDevices and stand in the same order, so a position in
// this list can be passed to GetMasterDevice.
std::vector<CModbusMasterDevice*> CDeviceModbusSettingProperty::GetMasterDeviceList() const
{
    std::vector<CModbusMasterDevice*> list;
    list.reserve(m_masterDevices.size());
    for (const auto& device : m_masterDevices)
        list.push_back(device.get());
    return list;
}

// Names have to be unique within one device, not across devices, and are compared exactly,
// including case. For an existing profile its own position is skipped, so saving profile 2 under
// its present name is no clash; for a new one profilePosition is ignored. An unknown device gives
// 0.
int CDeviceModbusSettingProperty::IsProfileNameUsed(int isNew, const QString& name, int devicePosition,
                                                    int profilePosition) const
{
    const CModbusMasterDevice* device = GetMasterDevice(devicePosition);
    if (!device)
        return 0;
    for (size_t p = 0; p < device->Profiles.size(); ++p) {
        if (!isNew && static_cast<int>(p) == profilePosition)
            continue;
        if (device->Profiles[p]->ProfileName == name)
            return 1;
    }
    return 0;
}

// The method is const because it leaves the property alone; the quantity is stored in the caller's
// profile through the last argument. It has to be called again after the function, register kind
// or length changes.
void CDeviceModbusSettingProperty::UpdateRegisterQuantity(CModbusMasterProfile& profile) const
{
    ComputeModbusRegisterQuantity(profile.FunctionTextId, profile.RegisterKind, profile.Length, profile.RegisterQuantity);
}

int CDeviceModbusSettingProperty::RegisterCountOfKind(uint16_t registerKind) const
{
    const CDeviceConfig* config = GetOwnerConfig();
    // The registers belong to the main unit, so slot 0 is asked even when this property sits in
    // another slot. The owner slot stands in when there is no configuration.
    const CDeviceConfigSlot* main = config ? config->GetSlot(0) : GetOwnerSlot();
    const auto* io = main ? dynamic_cast<const CDeviceIOProperty*>(main->GetPropertyByType(kPropIO)) : nullptr;
    if (!io)
        return 0;
    switch (registerKind) {
    case kRegisterKindWord:
        return io->GetIRCount();
    case kRegisterKindFloat:
        return io->GetFIRCount();
    case kRegisterKindBool:
        return io->GetBIRCount();
    case kRegisterKindDword:
        return io->GetDWIRCount();
    default:
        return 0;
    }
}

// Marks the registers that profiles of this kind occupy on any master device, then collects the
// gaps into m_freeRanges. The profile being edited is left out so that its own registers are
// offered again; pass null to count every profile. An unknown kind has no registers and gives an
// empty list.
void CDeviceModbusSettingProperty::BuildFreeRegisterRanges(uint16_t registerKind, const CModbusMasterProfile* edited)
{
    m_freeRanges.clear();
    // Holding the count to 0xFFFF lets the start, end and length of a range fit the 16-bit values
    // stored below.
    const int count = std::clamp(RegisterCountOfKind(registerKind), 0, 0xFFFF);
    std::vector<bool> used(static_cast<size_t>(count), false);
    for (const auto& device : m_masterDevices) {
        for (const auto& profile : device->Profiles) {
            // The edited record by identity: names repeat across devices, so a name would also
            // free another device's registers.
            if (profile->RegisterKind != registerKind || profile.get() == edited)
                continue;
            // A profile reaching past the registers the model has marks only those it has.
            const int end = std::min(profile->RegisterStart + profile->RegisterQuantity, count);
            for (int r = profile->RegisterStart; r < end; ++r)
                used[static_cast<size_t>(r)] = true;
        }
    }
    for (int r = 0; r < count;) {
        if (used[static_cast<size_t>(r)]) {
            ++r;
            continue;
        }
        const int start = r;
        while (r < count && !used[static_cast<size_t>(r)])
            ++r;
        // The second value is one past the last free register. With 10 registers of which 2 to 4
        // are used, the ranges are {0, 2, 2} and {5, 10, 5}.
        m_freeRanges.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(r), static_cast<uint16_t>(r - start)});
    }
}

// ---- Device text ------------------------------------------------------------------------------

int CDeviceModbusSettingProperty::ExportCfgSection(CDeviceTextWriter& file, int enable, int)
{
    if (!enable)
        return 0;
    if (const CDeviceConfigSlot* slot = GetOwnerSlot())
        WriteModbusDefaultBlock(slot->GetModelName(), file);
    file.WriteLine(QLatin1String(kModbusUserDefinedTitle));
    file.WriteLine(QString(18, u'-'));
    // The K3100 firmware keeps its own defaults unless the text asks otherwise, and this tool
    // never does.
    file.WriteLine(QStringLiteral("EnableUserDefined_Modbus =0,(Disabled)"));

    // Writes a title and one line for each item, numbered from 0. The value function must return
    // an int, since asprintf can't check it against the %d in the format. With the first format
    // below, item 3 at address 1200 gives "DMBUS_ADDR03", two tabs and "=01200". ImportCfgSection
    // depends on the key word, the two digits right after it and the equals sign.
    auto list = [this, &file](const char* title, const char* format, auto value) {
        file.WriteLine(QLatin1String(title));
        for (int i = 0; i < GetAddressItemCount(); ++i)
            file.WriteLine(QString::asprintf(format, i, value(*m_items[static_cast<size_t>(i)])));
    };
    list("-Define Address(DEC)-", "DMBUS_ADDR%02d\t\t=%05d", [](const CModbusAddressItem& item) { return int(item.StartAddress); });
    list("-Function Code-", "FunCode%02d\t\t=%05d", [](const CModbusAddressItem& item) { return int(item.FuncCode); });
    list("-Reference Address(DEC)-", "REFADDR%02d\t\t=%05d",
         [](const CModbusAddressItem& item) { return item.GetReferenceNumber(); });
    list("-Total Channels-", "Total_Ch%02d\t\t=%d", [](const CModbusAddressItem& item) { return int(item.TotalChannel); });
    file.WriteLine(QString());
    return 0;
}

// Reads lines until the heading of the network section or the end of the text. Start addresses and
// function codes are taken into existing items; reference addresses and channel counts are passed
// over. The overlap flag is not updated here.
int CDeviceModbusSettingProperty::ImportCfgSection(CDeviceTextReader& reader, QString& nextHeader)
{
    nextHeader.clear();
    const CDeviceConfigSlot* slot = GetOwnerSlot();
    // Returns before reading a line, so the reader stays where it was for an expansion slot.
    if (slot && slot->IsExpansion())
        return 0;
    QString line;
    while (reader.ReadLine(line)) {
        int index = 0;
        if (line.contains(QLatin1String("EnableUserDefined_Modbus"))) {
            m_moduleEnable = ValueBeforeComma(line);
        } else if (line.contains(QLatin1String("DMBUS_ADDR"))) {
            // The full key word was tested above, so REFADDR lines do not get here even though
            // they contain "ADDR" as well.
            if (IndexAfter(line, QStringLiteral("ADDR"), index) && GetAddressItem(index))
                GetAddressItem(index)->StartAddress = static_cast<uint16_t>(ValueAfterEquals(line));
        } else if (line.contains(QLatin1String("FunCode"))) {
            if (IndexAfter(line, QStringLiteral("FunCode"), index) && GetAddressItem(index))
                GetAddressItem(index)->FuncCode = static_cast<uint16_t>(ValueAfterEquals(line));
        } else if (line.contains(QLatin1String("[4. Network Settings]"))) {
            // The heading has already been taken from the reader, so it is handed back for the
            // caller to continue with the next section. If the text ends first, nextHeader stays
            // empty.
            nextHeader = line;
            break;
        }
    }
    return 0;
}
