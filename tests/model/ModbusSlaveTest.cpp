// The Modbus slave address table: items from the model file's section for the slot, their
// reference numbers, the "Modbus_Slave" XML both ways, renumbering and the overlap report.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModbusP2PTestSupport.h"
#include "XMLParser.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

namespace {

class ModbusSlaveTest : public ModbusP2PTest {};

// Puts an item into one string so that a single comparison catches a change in any listed field.
// Current and model values stand side by side, as in "3010/10" for the start address. The Slot
// pointer is not included and is checked separately. Each arg call works on the result of the one
// before, so a description must not itself contain a marker such as %2.
QString ItemText(const CModbusAddressItem& item)
{
    return QStringLiteral("%1|%2/%3|fc%4/%5|ds%6|n%7|slot%8|obj%9|vec%10|attr%11|off%12")
        .arg(item.Description)
        .arg(item.StartAddress)
        .arg(item.DefaultStartAddress)
        .arg(item.FuncCode)
        .arg(item.OrgFuncCode)
        .arg(item.DataSize)
        .arg(item.TotalChannel)
        .arg(item.SlotIndex)
        .arg(item.ObjectType)
        .arg(item.VectorIndex)
        .arg(item.Attribute)
        .arg(item.ChannelIndexOffset);
}

// A null property gives an empty list, because the loop condition tests the pointer before asking
// for the count.
QStringList ItemTexts(const CDeviceModbusSettingProperty* property)
{
    QStringList out;
    for (int i = 0; property && i < property->GetAddressItemCount(); ++i)
        out.append(ItemText(*property->GetAddressItem(i)));
    return out;
}

// The offset is 3000 per slot number and is added to StartAddress only; DefaultStartAddress keeps
// the number from the model file. The vector index is the item's position in its own table, so it
// starts at 0 again in each slot.
TEST_F(ModbusSlaveTest, ItemsComeFromTheSlotsSectionWithTheSlotOffset)
{
    CDeviceConfig* config = MakeConfig({"M-MOD", "M-BARE", "M-MOD"});
    EXPECT_EQ(ItemTexts(Modbus(config, 0)),
              (QStringList{"DI|0/0|fc2/2|ds1|n8|slot0|obj0|vec0|attr0|off0", "Word|100/100|fc4/4|ds2|n3|slot0|obj8|vec1|attr5|off4",
                           "DO|65534/65534|fc1/1|ds1|n4|slot0|obj1|vec2|attr0|off0"}));
    EXPECT_EQ(ItemTexts(Modbus(config, 1)),
              (QStringList{"Mod DI|3010/10|fc2/2|ds1|n4|slot1|obj0|vec0|attr0|off0", "Mod AO|3020/20|fc3/3|ds1|n2|slot1|obj5|vec1|attr0|off0"}));
    EXPECT_EQ(Modbus(config, 2), nullptr);
    // 3 x 3000 + 10 = 9010. The module without a table in slot 2 still takes up a slot number.
    EXPECT_EQ(Modbus(config, 3)->GetAddressItem(0)->StartAddress, 9010);
    EXPECT_EQ(Modbus(config, 3)->GetAddressItem(0)->Slot, config->GetSlot(3));
    EXPECT_EQ(Modbus(config, 3)->GetAddressItem(0)->GetOwnSlotIndex(), 3);
    // The table has two items, so index 2 is the first one past the end; it gives null, as a
    // negative index does.
    EXPECT_EQ(Modbus(config, 1)->GetAddressItem(2), nullptr);
    EXPECT_EQ(Modbus(config, 1)->GetAddressItem(-1), nullptr);
    // Only the main unit holds master devices, even where a module's file lists some.
    EXPECT_EQ(Modbus(config, 0)->GetMasterDeviceCount(), 3);
    EXPECT_EQ(Modbus(config, 1)->GetMasterDeviceCount(), 0);

    // A K3100 main unit reads its own section.
    CDeviceConfig* k3110 = m_group->AddDeviceConfig(QStringLiteral("K-3110"));
    EXPECT_EQ(ItemTexts(Modbus(k3110, 0)),
              (QStringList{"DI|0/0|fc2/2|ds1|n4|slot0|obj0|vec0|attr0|off0", "DI Value|48/48|fc4/4|ds1|n1|slot0|obj0|vec1|attr0|off0"}));
}

TEST_F(ModbusSlaveTest, TheSlotOffsetWrapsAt65536)
{
    CDeviceConfig* config = MakeConfig();
    // Built for index 22 (22 x 3000 + 10 = 66010), whatever position it lands in afterwards.
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("M-MOD"), 22, false, 1);
    // Taken from the returned slot, because a lookup by number 22 would depend on where the slot
    // ended up.
    auto* modbus = dynamic_cast<CDeviceModbusSettingProperty*>(slot->GetPropertyByType(kPropModbus));
    ASSERT_NE(modbus, nullptr);
    // The start address is held in 16 bits: 66010 - 65536 = 474. The default below shows that only
    // the shifted value wraps.
    EXPECT_EQ(modbus->GetAddressItem(0)->StartAddress, 474);
    EXPECT_EQ(modbus->GetAddressItem(0)->DefaultStartAddress, 10);
}

// The reference number is a base chosen by function code, plus the start address, plus 1. The
// bases are 0 for code 1, 10000 for 2, 40000 for 3 and 30000 for 4, so code 2 at address 9 gives
// 10000 + 9 + 1 = 10010. Other codes use base 0.
TEST_F(ModbusSlaveTest, ReferenceNumbersAndTextsFollowTheFunctionCode)
{
    struct Row {
        uint16_t funcCode;
        uint16_t start;
        int reference;
        const char* text;
    };
    const Row rows[] = {
        {1, 0, 1, "00001"},      {2, 9, 10010, "10010"}, {3, 31, 40032, "40032"},
        {4, 47, 30048, "30048"}, {0, 5, 6, "keep"},      {7, 5, 6, "keep"},
    };
    for (const Row& row : rows) {
        CModbusAddressItem item;
        item.FuncCode = row.funcCode;
        item.StartAddress = row.start;
        EXPECT_EQ(item.GetReferenceNumber(), row.reference) << row.funcCode;
        // Filled beforehand to show that FormatModbusAddress leaves the text alone for codes
        // outside 1 to 4. For known codes it writes five digits with leading zeros, as in "00001".
        QString text = QStringLiteral("keep");
        FormatModbusAddress(item, text);
        EXPECT_EQ(text, QLatin1String(row.text)) << row.funcCode;
    }
}

TEST_F(ModbusSlaveTest, UpdateCopiesOnlyFunctionAndStartAndRestoreGoesBackToTheModel)
{
    CDeviceConfig* config = MakeConfig({"M-MOD", "M-MOD"});
    // A copy by value, so the edits below reach the table only through UpdateAddressItem.
    CModbusAddressItem copy = *Modbus(config, 2)->GetAddressItem(1);
    copy.FuncCode = 4;
    copy.StartAddress = 777;
    copy.Description = QStringLiteral("renamed");
    copy.TotalChannel = 99;
    EXPECT_EQ(Modbus(config, 2)->UpdateAddressItem(1, copy), 0);
    // Index 5 is past the end of the table. The call changes nothing and still returns 0, so the
    // return value does not tell whether an item was updated.
    EXPECT_EQ(Modbus(config, 2)->UpdateAddressItem(5, copy), 0);
    // Only 777 and fc4 arrived. The changed description and channel count were dropped, and the
    // default address 20 and original code 3 are kept for a later restore.
    EXPECT_EQ(ItemText(*Modbus(config, 2)->GetAddressItem(1)), "Mod AO|777/20|fc4/3|ds1|n2|slot2|obj5|vec1|attr0|off0");
    Modbus(config, 0)->GetAddressItem(0)->StartAddress = 4000;

    // Restoring uses the item's slot index as it stands (after renumbering, the new one).
    Modbus(config, 2)->GetAddressItem(0)->SlotIndex = 5;
    // Called on the main unit's property, yet it restores the items of the other slots as well.
    EXPECT_TRUE(Modbus(config, 0)->RestoreDefaultAddresses().isEmpty());
    EXPECT_EQ(Modbus(config, 0)->GetAddressItem(0)->StartAddress, 0);
    // Address and function code both go back: 2 x 3000 + 20 = 6020, and code 3 from OrgFuncCode.
    EXPECT_EQ(ItemText(*Modbus(config, 2)->GetAddressItem(1)), "Mod AO|6020/20|fc3/3|ds1|n2|slot2|obj5|vec1|attr0|off0");
    // 5 x 3000 + 10 = 15010, from the index set above and not from the slot the item really sits
    // in.
    EXPECT_EQ(Modbus(config, 2)->GetAddressItem(0)->StartAddress, 15010);
}

// Saving the main unit's property writes the tables of the whole configuration. MetaData holds one
// element per slot with the item records, and the Item elements after it list each channel on its
// own.
TEST_F(ModbusSlaveTest, SaveWritesEverySlotAndOneItemPerChannel)
{
    CDeviceConfig* config = MakeConfig({"M-BARE", "M-MOD"});
    CDeviceModbusSettingProperty* main = Modbus(config, 0);
    main->GetAddressItem(0)->TotalChannel = 2;
    main->GetAddressItem(1)->ChannelIndexOffset = 65535; // the object index wraps, the address does not
    // A data size of 0 is treated differently in the two parts of the output: the slot record
    // shows 1, while the Item elements keep 0 and both channels stay at address 65534.
    main->GetAddressItem(2)->DataSize = 0;
    main->GetAddressItem(2)->TotalChannel = 2;
    // Any nonzero value would do here; the file is expected to hold 1.
    main->SetModuleEnable(7);
    tinyxml2::XMLDocument doc;
    // Parse makes its own copy of the text, so the temporary byte array may go away after this
    // statement.
    ASSERT_EQ(doc.Parse(SaveXml(*main).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = doc.RootElement();
    EXPECT_EQ(ChildElementNames(root), (QStringList{"Modbus_Slave", "ModbusTcpMaster"}));
    const tinyxml2::XMLElement* slave = root->FirstChildElement("Modbus_Slave");
    // Quantity is the sum of the channel counts: 2 + 3 + 2 for the main unit and 4 + 2 for the
    // module in slot 2.
    EXPECT_EQ(AttributeTexts(slave), (QStringList{"ModbusOverLapped=0", "ModuleEnable=1", "ListenPort=502", "Quantity=13"}));
    const tinyxml2::XMLElement* meta = slave->FirstChildElement("MetaData");
    EXPECT_EQ(AttributeTexts(meta), QStringList{"SlotCount=3"});
    EXPECT_EQ(ChildElementNames(meta), (QStringList{"Slot0", "Slot1", "Slot2"}));
    const QStringList slot0 = AttributeTexts(meta->FirstChildElement("Slot0"));
    // One ModbusCount plus eleven numbered attributes for each of the three items. It is asserted
    // first because the comparison below takes the leading twelve.
    ASSERT_EQ(slot0.size(), 1 + 3 * 11);
    EXPECT_EQ(slot0.mid(0, 12),
              (QStringList{"ModbusCount=3", "SlotIndex0=0", "VectorIndex0=0", "Description0=DI", "StartAddress0=0", "FuncCode0=2",
                           "OrgFuncCode0=2", "ObjectType0=0", "TotalChannel0=2", "DataSize0=1", "Attribute0=0",
                           "ChannelIndexOffset0=0"}));
    EXPECT_TRUE(slot0.contains("DataSize2=1")); // stored 0, written as 1 here
    // A slot without a Modbus table still has its element, with nothing in it.
    EXPECT_EQ(AttributeTexts(meta->FirstChildElement("Slot1")), QStringList{"ModbusCount=0"});
    EXPECT_EQ(AttributeTexts(meta->FirstChildElement("Slot2")).mid(0, 5),
              (QStringList{"ModbusCount=2", "SlotIndex0=2", "VectorIndex0=0", "Description0=Mod DI", "StartAddress0=6010"}));

    QStringList items;
    // Asking for siblings by name steps over the MetaData element.
    for (const tinyxml2::XMLElement* item = slave->FirstChildElement("Item"); item; item = item->NextSiblingElement("Item"))
        items.append(AttributeTexts(item).join(u' '));
    // Index runs on across slots, while ObjectIndex starts again with each item. ModbusType is the
    // function code less 1. The address is the start plus channel times data size, so Word gives
    // 100, 102 and 104. Its object index is channel plus offset in 16 bits: 65535, then 0, then 1.
    EXPECT_EQ(items,
              (QStringList{
                  "Index=0 SlotIndex=0 ObjectType=0 ObjectIndex=0 ModbusType=1 ModbusAddress=0 Attribute=0 DataSize=1",
                  "Index=1 SlotIndex=0 ObjectType=0 ObjectIndex=1 ModbusType=1 ModbusAddress=1 Attribute=0 DataSize=1",
                  "Index=2 SlotIndex=0 ObjectType=8 ObjectIndex=65535 ModbusType=3 ModbusAddress=100 Attribute=5 DataSize=2",
                  "Index=3 SlotIndex=0 ObjectType=8 ObjectIndex=0 ModbusType=3 ModbusAddress=102 Attribute=5 DataSize=2",
                  "Index=4 SlotIndex=0 ObjectType=8 ObjectIndex=1 ModbusType=3 ModbusAddress=104 Attribute=5 DataSize=2",
                  "Index=5 SlotIndex=0 ObjectType=1 ObjectIndex=0 ModbusType=0 ModbusAddress=65534 Attribute=0 DataSize=0",
                  "Index=6 SlotIndex=0 ObjectType=1 ObjectIndex=1 ModbusType=0 ModbusAddress=65534 Attribute=0 DataSize=0",
                  "Index=7 SlotIndex=2 ObjectType=0 ObjectIndex=0 ModbusType=1 ModbusAddress=6010 Attribute=0 DataSize=1",
                  "Index=8 SlotIndex=2 ObjectType=0 ObjectIndex=1 ModbusType=1 ModbusAddress=6011 Attribute=0 DataSize=1",
                  "Index=9 SlotIndex=2 ObjectType=0 ObjectIndex=2 ModbusType=1 ModbusAddress=6012 Attribute=0 DataSize=1",
                  "Index=10 SlotIndex=2 ObjectType=0 ObjectIndex=3 ModbusType=1 ModbusAddress=6013 Attribute=0 DataSize=1",
                  "Index=11 SlotIndex=2 ObjectType=5 ObjectIndex=0 ModbusType=2 ModbusAddress=6020 Attribute=0 DataSize=1",
                  "Index=12 SlotIndex=2 ObjectType=5 ObjectIndex=1 ModbusType=2 ModbusAddress=6021 Attribute=0 DataSize=1"}));
    // Quantity above counts every published channel.
    EXPECT_EQ(items.size(), 13);
}

// The four channels get 65534, 65535, 65536 and 65537. The sum for a channel is not cut to 16 bits
// on writing, unlike the start address itself.
TEST_F(ModbusSlaveTest, AnAddressBeyond65535IsWrittenUnwrapped)
{
    CDeviceConfig* config = MakeConfig();
    CModbusAddressItem* item = Modbus(config, 0)->GetAddressItem(2); // DO at 65534, four channels
    item->DataSize = 1;
    const QByteArray xml = SaveXml(*Modbus(config, 0));
    EXPECT_TRUE(xml.contains("ModbusAddress=\"65537\"")) << xml.toStdString();
}

TEST_F(ModbusSlaveTest, QuantityCountsAllChannelsAndAModelWithoutItemsWritesAnEmptySlot)
{
    // The model gets no extra text and so no item table, but it does have the Modbus Setting page.
    // The property therefore exists with zero items. It has to be registered before the
    // configuration below asks for it.
    AddModel([] {
        TestModel m = MakeModel(QStringLiteral("M-EMPTY"), QStringLiteral("M-Empty"), {"IO Setting", "Modbus Setting"});
        return m;
    }());
    CDeviceConfig* config = m_group->AddDeviceConfig(QStringLiteral("M-EMPTY"));
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(SaveXml(*Modbus(config, 0)).constData()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* slave = doc.RootElement()->FirstChildElement("Modbus_Slave");
    EXPECT_EQ(AttributeTexts(slave->FirstChildElement("MetaData")->FirstChildElement("Slot0")), QStringList{"ModbusCount=0"});
    EXPECT_EQ(slave->FirstChildElement("Item"), nullptr);
    EXPECT_STREQ(slave->Attribute("Quantity"), "0");
}

// Loading goes through the main unit's property and fills the tables of the other slots too.
// Source and target have the same modules, so items meet at the same slot and position.
TEST_F(ModbusSlaveTest, LoadRestoresItemsByPositionAndKeepsTheirDefaults)
{
    CDeviceConfig* source = MakeConfig({"M-MOD"});
    CModbusAddressItem* item = Modbus(source, 1)->GetAddressItem(1);
    item->StartAddress = 4321;
    item->FuncCode = 4;
    // Covers a letter outside ASCII and characters that XML must escape, both of which have to
    // survive the round trip.
    item->Description = QStringLiteral("Ströme & <AO>");
    Modbus(source, 0)->SetModuleEnable(1);
    Modbus(source, 0)->SetModbusOverLapped(1);
    const QByteArray xml = SaveXml(*Modbus(source, 0));

    CDeviceConfig* target = MakeConfig({"M-MOD"});
    LoadXml(*Modbus(target, 0), xml);
    EXPECT_EQ(ItemTexts(Modbus(target, 1)), ItemTexts(Modbus(source, 1)));
    EXPECT_EQ(ItemTexts(Modbus(target, 0)), ItemTexts(Modbus(source, 0)));
    // The default address is not among the saved attributes. It comes from the target's own model,
    // and loading must leave it alone.
    EXPECT_EQ(Modbus(target, 1)->GetAddressItem(1)->DefaultStartAddress, 20);
    // The link to the slot must still point into the target configuration and not to the source.
    EXPECT_EQ(Modbus(target, 1)->GetAddressItem(1)->Slot, target->GetSlot(1));
    EXPECT_EQ(Modbus(target, 0)->GetModuleEnable(), 1);
    EXPECT_EQ(Modbus(target, 0)->GetModbusOverLapped(), 1);
}

TEST_F(ModbusSlaveTest, LoadStaysWithinTheLiveSlotsAndItems)
{
    CDeviceConfig* config = MakeConfig({"M-BARE", "M-MOD"});
    // More slots than the configuration, more items than each slot, no Slot1 element, a
    // near-miss attribute name, and a slot without a Modbus table named by the file.
    const QByteArray xml = "<ServiceConfiguration><Modbus_Slave ModuleEnable=\"0x1\" ModbusOverLapped=\"2\">"
                           "<MetaData SlotCount=\"40\">"
                           "<Slot0 ModbusCount=\"90\" StartAddress0=\"11\" StartAddress1=\"x\" StartAddress7=\"5\" "
                           "StartAddress02=\"9\" Description2=\"Two\" FuncCode89=\"3\"/>"
                           "<Slot2 ModbusCount=\"1\" StartAddress0=\"-1\" StartAddress1=\"77\"/>"
                           "<Slot3 ModbusCount=\"5\" StartAddress0=\"1\"/>"
                           "</MetaData></Modbus_Slave></ServiceConfiguration>";
    LoadXml(*Modbus(config, 0), xml);
    // "0x1" is not read as hexadecimal and ends up as 0. The overlap flag "2" below becomes 1, as
    // other nonzero values would be expected to do.
    EXPECT_EQ(Modbus(config, 0)->GetModuleEnable(), 0);
    EXPECT_EQ(Modbus(config, 0)->GetModbusOverLapped(), 1);
    // The text "x" is read as 0, so Word moves to address 0. StartAddress02 does not count as item
    // 2's attribute, so that item stays at 65534 and takes only the new description. Attributes
    // absent from the file leave the item's values as they were, and numbers 7 and 89 lie beyond
    // the three items.
    EXPECT_EQ(ItemTexts(Modbus(config, 0)),
              (QStringList{"DI|11/0|fc2/2|ds1|n8|slot0|obj0|vec0|attr0|off0", "Word|0/100|fc4/4|ds2|n3|slot0|obj8|vec1|attr5|off4",
                           "Two|65534/65534|fc1/1|ds1|n4|slot0|obj1|vec2|attr0|off0"}));
    // ModbusCount 1 reaches only the first item; -1 lands in 16 bits as 65535.
    EXPECT_EQ(Modbus(config, 2)->GetAddressItem(0)->StartAddress, 65535);
    // The file's 77 for this item is ignored, which leaves the model address with its offset, 2 x
    // 3000 + 20.
    EXPECT_EQ(Modbus(config, 2)->GetAddressItem(1)->StartAddress, 6020);
}

TEST_F(ModbusSlaveTest, LoadWithoutSlotCountReadsNoItemsAndWithoutTheElementNothing)
{
    CDeviceConfig* config = MakeConfig();
    LoadXml(*Modbus(config, 0), "<S><Modbus_Slave ModuleEnable=\"1\"><MetaData><Slot0 ModbusCount=\"1\" StartAddress0=\"5\"/>"
                                "</MetaData></Modbus_Slave></S>");
    // A missing SlotCount counts as no slots, so Slot0 is not visited although it is there. The
    // attributes of Modbus_Slave itself are still read, and the root element may have any name.
    EXPECT_EQ(Modbus(config, 0)->GetAddressItem(0)->StartAddress, 0);
    EXPECT_EQ(Modbus(config, 0)->GetModuleEnable(), 1);
    LoadXml(*Modbus(config, 0), "<S><Other/></S>");
    // With no Modbus_Slave element the earlier state stays; nothing is reset to defaults.
    EXPECT_EQ(Modbus(config, 0)->GetModuleEnable(), 1);
    EXPECT_EQ(Modbus(config, 0)->GetAddressItemCount(), 3);
}

TEST_F(ModbusSlaveTest, ReorderingSlotsRenumbersItemsButKeepsTheirAddresses)
{
    CDeviceConfig* config = MakeConfig({"M-MOD", "M-MOD"});
    CDeviceModbusSettingProperty* second = Modbus(config, 2);
    ASSERT_EQ(second->GetAddressItem(0)->StartAddress, 6010);
    // The user data holds the position wanted for each slot. Giving slot 1 the value 2 and slot 2
    // the value 1 makes ApplyExpansionOrder swap them.
    config->GetSlot(1)->SetUserData(2);
    config->GetSlot(2)->SetUserData(1);
    config->ApplyExpansionOrder();
    // The property moves along with its slot. The checks that follow rely on this being the same
    // object, so it is asserted.
    ASSERT_EQ(Modbus(config, 1), second);
    EXPECT_EQ(second->GetAddressItem(0)->SlotIndex, 1);
    // Still the address from slot 2, 2 x 3000 + 10. Moving a module must not silently change
    // addresses; only a restore works them out again from the new index.
    EXPECT_EQ(second->GetAddressItem(0)->StartAddress, 6010);
    EXPECT_EQ(Modbus(config, 2)->GetAddressItem(1)->SlotIndex, 2);

    // A call for another configuration changes nothing here.
    CDeviceConfig* other = MakeConfig({"M-MOD"});
    // Slot 1 exists in both configurations, so the call has to be told apart by the configuration
    // pointer and not by the index alone.
    Modbus(config, 0)->OnSlotIndexChanged(other, 1, 7);
    EXPECT_EQ(second->GetAddressItem(0)->SlotIndex, 1);
}

// One change to an item before the check. The slot field is an index into slotOf in the test, not
// a real slot number: 2 stands for the module in slot 3.
struct OverlapItem {
    int slot;
    int item;
    uint16_t start;
    uint16_t funcCode;
    uint16_t dataSize;
    uint16_t channels;
};

// An empty report also means that the overlap flag must be 0. In the expected texts, overlaps
// within a slot follow each other directly, while those between slots end in a line break and a
// comma. The heading appears only in rows without an overlap inside a slot.
struct OverlapCase {
    const char* name;
    std::vector<OverlapItem> items;
    const char* report;
};

// An item covers its start address plus data size times channels, and only items with the same
// function code are compared. With start 100, size 2 and 3 channels the range is 100 to 105, so an
// item at 104 overlaps and one at 106 does not. Ranges wrap: two channels from 65535 cover 65535
// and 0. An item with zero channels covers nothing.
TEST_F(ModbusSlaveTest, OverlapReportFollowsFunctionCodesAndRanges)
{
    // Every item starts far apart (slot 0: 0, 100, 200; slots 1 and 2: 1000.. and 2000..) and
    // with function code 9 unless a row moves it.
    const OverlapCase cases[] = {
        {"nothing", {}, ""},
        {"same slot, touching the end", {{0, 0, 100, 3, 2, 3}, {0, 1, 104, 3, 1, 1}}, "Slot0 \"DI\" Overlapped with Slot0 \"Word\""},
        {"same slot, just after", {{0, 0, 100, 3, 2, 3}, {0, 1, 106, 3, 1, 1}}, ""},
        {"other function code", {{0, 0, 100, 3, 2, 3}, {0, 1, 100, 4, 1, 1}}, ""},
        {"later item starts before", {{0, 0, 200, 3, 1, 4}, {0, 1, 198, 3, 1, 4}}, "Slot0 \"DI\" Overlapped with Slot0 \"Word\""},
        {"three in one slot",
         {{0, 0, 10, 2, 1, 5}, {0, 1, 12, 2, 1, 1}, {0, 2, 14, 2, 1, 1}},
         "Slot0 \"DI\" Overlapped with Slot0 \"Word\"Slot0 \"DI\" Overlapped with Slot0 \"DO\""},
        {"other slots",
         {{0, 0, 50, 1, 1, 8}, {1, 0, 57, 1, 1, 1}, {2, 1, 40, 1, 1, 11}},
         "Modbus Address Setting: \r\nSlot0 \"DI\" Overlapped with Slot1 \"Mod DI\"\r\n, "
         "Slot0 \"DI\" Overlapped with Slot2 \"Mod AO\"\r\n, "},
        {"same slot first, then others",
         {{0, 0, 50, 1, 1, 8}, {0, 2, 52, 1, 1, 1}, {1, 1, 52, 1, 1, 1}},
         "Slot0 \"DI\" Overlapped with Slot0 \"DO\"Slot0 \"DI\" Overlapped with Slot1 \"Mod AO\"\r\n, "
         "Slot0 \"DO\" Overlapped with Slot1 \"Mod AO\"\r\n, "},
        {"a wrapped range meets address 0", {{1, 0, 65535, 3, 1, 2}, {2, 0, 0, 3, 1, 1}},
         "Modbus Address Setting: \r\nSlot1 \"Mod DI\" Overlapped with Slot2 \"Mod DI\"\r\n, "},
        {"an item without channels", {{0, 0, 100, 3, 1, 5}, {0, 1, 102, 3, 1, 0}}, ""},
        {"range wraps past 65535", {{1, 0, 65535, 3, 1, 2}, {2, 0, 65535, 3, 1, 1}},
         "Modbus Address Setting: \r\nSlot1 \"Mod DI\" Overlapped with Slot2 \"Mod DI\"\r\n, "},
    };
    for (const OverlapCase& row : cases) {
        // A new configuration for each row keeps the changes of one row from reaching the next.
        CDeviceConfig* config = MakeConfig({"M-MOD", "M-BARE", "M-MOD"});
        // Slot 2 holds the module without a Modbus table, so it is left out; Modbus would return
        // null for it.
        const int slotOf[] = {0, 1, 3};
        for (int s = 0; s < 3; ++s) {
            CDeviceModbusSettingProperty* property = Modbus(config, slotOf[s]);
            for (int i = 0; i < property->GetAddressItemCount(); ++i) {
                CModbusAddressItem* item = property->GetAddressItem(i);
                // Items of a slot lie 100 apart and slots 1000 apart, far more than the largest
                // model range of 8 addresses. Items a row does not touch therefore never add to
                // its report.
                item->StartAddress = static_cast<uint16_t>(s * 1000 + i * 100);
                item->FuncCode = 9;
                item->SlotIndex = static_cast<uint16_t>(s); // reports name the item's own index
            }
        }
        for (const OverlapItem& change : row.items) {
            CModbusAddressItem* item = Modbus(config, slotOf[change.slot])->GetAddressItem(change.item);
            item->StartAddress = change.start;
            item->FuncCode = change.funcCode;
            item->DataSize = change.dataSize;
            item->TotalChannel = change.channels;
        }
        // Asked of the main unit, but the comparison also takes in the module slots, including
        // pairs in which the main unit has no part.
        const QString report = Modbus(config, 0)->CheckAddressOverlap();
        EXPECT_EQ(report, QString::fromUtf8(row.report)) << row.name;
        // The first character of the expected text is zero only when the text is empty, which
        // gives the flag expected.
        EXPECT_EQ(Modbus(config, 0)->GetModbusOverLapped(), *row.report ? 1 : 0) << row.name;
        m_group->RemoveDeviceConfig(config);
    }
}

} // namespace

namespace {

class ModbusConfigFileTest : public ModbusP2PTest {};

// Sends one changed value each from the address table, the master list and the rules through a
// whole configuration file, where the tests above use a single property.
TEST_F(ModbusConfigFileTest, TheConfigurationFileCarriesItemsMastersAndRules)
{
    CDeviceConfig* source = MakeConfig({"M-MOD"});
    Modbus(source, 1)->GetAddressItem(0)->StartAddress = 3333;
    Modbus(source, 0)->GetMasterDevice(2)->Port = 1503;
    AddRule(P2P(source), 1, kP2PKindAO, 1)->IntervalMSec = 600;
    const QByteArray xml = source->MakeXML();
    ASSERT_FALSE(xml.isEmpty());

    // Starts without the module, so the slot must be created by loading before its address items
    // can be filled in.
    CDeviceConfig* target = MakeConfig();
    CXMLParser* parser = CXMLParser_New();
    CXMLNode* root = nullptr;
    ASSERT_EQ(parser->Parse(xml, &root), 0);
    target->LoadXML(root, 0, 1);
    // Slot 1 is used straight after this, so the test stops here if the module was not created.
    ASSERT_EQ(target->GetSlotCount(), 2);
    ASSERT_NE(Modbus(target, 1), nullptr);
    EXPECT_EQ(Modbus(target, 1)->GetAddressItem(0)->StartAddress, 3333);
    EXPECT_EQ(Modbus(target, 0)->GetMasterDevice(2)->Port, 1503);
    ASSERT_EQ(P2P(target)->GetRuleCount(), 1);
    EXPECT_EQ(P2P(target)->GetRule(0)->IntervalMSec, 600);
    // The project's second pass reads the rules again and replaces them.
    target->LoadServiceConfiguration(root);
    // A second reading that appended instead of replacing would give 2 rules here.
    EXPECT_EQ(P2P(target)->GetRuleCount(), 1);
    // Released last, because root came from this parser and is used up to the second pass.
    CXMLParser_Release(parser);
}

} // namespace
