// The Modbus/TCP slave address map on configurations of the shipped models, driven as the
// engineer does: every slot's items in one list, the point type and start address edited in
// their cells and written into the slot's property, the overlap report, the filter, the service
// switch, the host connection timeout and Restore Default.

#include "ModbusDynamicAddressSetting.h"

#include "BoxPrompter.h"
#include "InCellListCtrl.h"
#include "PageHarness.h"
#include "TestFolders.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Inputs of one bit and output registers of two words each.
const QByteArray kModule = "[General]\nModel=M-MOD\nHWID=0x8101\nBrainModel=0\nExpansionModel=1\nConfigVersion=2.1.0\n"
                           "[Setting]\nSettingCount=1\nSetting1=Modbus Setting\n"
                           "[DefaultModbusSetting]\nModbusCount=2\n"
                           "Description1=AO\nStartAddress1=10\nDataSize1=2\nFuncCode1=3\nTotalChannel1=2\nObjectType1=5\n"
                           "Description2=DI\nStartAddress2=20\nDataSize2=1\nFuncCode2=2\nTotalChannel2=8\nObjectType2=0\n";

// Every test starts from one configuration: the shipped main unit in slot 0 and the small module
// in slots 1 and 2. The page edits that configuration's Modbus properties, so tests check both the
// cells and the stored items.
class ModbusDynamicAddressSettingTest : public ::testing::Test {
protected:
    ModbusDynamicAddressSettingTest()
    {
        // The shipped main unit, from the program's own folder, beside a module with a map of
        // its own (no shipped module has one).
        SetProgramFolder(QString());
        // Read while the program folder is still the program's own. After the switch to the test
        // folder, only the files written here can be found.
        const QByteArray shipped = CTestFolders::ReadFile(ProgramFolder() + QStringLiteral("/Model/N7600-C8A2.ini"));
        m_folders.WriteFile(QStringLiteral("program/Model/N7600-C8A2.ini"), shipped);
        m_folders.WriteFile(QStringLiteral("program/Model/M-MOD.ini"), kModule);
        SetProgramFolder(m_folders.ProgramFolder());
        // The profiles are loaded after both model files are written and the folder is switched,
        // and before the first configuration is made from a model name.
        LoadModelProfiles();
        m_config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        m_config->AddDeviceConfigSlot(QStringLiteral("M-MOD"), 1, false, 1);
        m_config->AddDeviceConfigSlot(QStringLiteral("M-MOD"), 2, false, 1);
    }
    // This body runs before the members are destroyed, so the page and the configuration outlive
    // the profiles and their destructors must not need them.
    ~ModbusDynamicAddressSettingTest() override { FreeModelProfiles(); }

    CDeviceModbusSettingProperty* Modbus(int slot) const
    {
        // Null when the slot has no Modbus property; AllItems counts on that to pass over such a
        // slot.
        return dynamic_cast<CDeviceModbusSettingProperty*>(m_config->GetSlot(slot)->GetPropertyByType(kPropModbus));
    }
    // Every item of every slot in slot and item order.
    std::vector<CModbusAddressItem*> AllItems() const
    {
        std::vector<CModbusAddressItem*> items;
        for (int slot = 0; slot < m_config->GetSlotCount(); ++slot) {
            for (int i = 0; Modbus(slot) && i < Modbus(slot)->GetAddressItemCount(); ++i)
                items.push_back(Modbus(slot)->GetAddressItem(i));
        }
        return items;
    }
    // The page as the settings tree makes it: configuration first, then the window.
    CModbusDynamicAddressSetting& Open()
    {
        // On a second Open the new page is built before the old one is destroyed, and both work on
        // the same configuration.
        m_page = std::make_unique<CModbusDynamicAddressSetting>(nullptr);
        m_page->SetDeviceConfig(m_config);
        EXPECT_TRUE(m_page->Create(CModbusDynamicAddressSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        return *m_page;
    }
    CInCellListCtrl* List() const { return m_page->List(); }
    // The first row showing the item of that slot and description.
    int RowOf(int slot, const QString& description) const
    {
        // Searches only the rows now shown, so an item hidden by the filter gives -1 as well.
        for (int row = 0; row < List()->GetItemCount(); ++row) {
            const CModbusAddressItem* item = m_page->ItemAt(row);
            if (item->SlotIndex == slot && item->Description == description)
                return row;
        }
        return -1;
    }
    void TypeStartAddress(int row, const QString& text)
    {
        // The click opens the edit inside the cell and Enter commits it. A failed ASSERT here
        // leaves only this helper, and the test itself runs on.
        m_harness.ClickCell(List(), row, CModbusDynamicAddressSetting::kColStartAddress);
        ASSERT_TRUE(List()->CellEdit()->isVisible());
        m_harness.Retype(List()->CellEdit(), text);
        m_harness.PressEnter();
    }
    QStringList CellList() const
    {
        QStringList texts;
        for (int i = 0; i < List()->CellList()->count(); ++i)
            texts.append(List()->CellList()->itemText(i));
        return texts;
    }
    QString Texts(int row) const
    {
        QStringList cells;
        // Joins the cells in column order, so one string comparison checks a whole row.
        for (int c = 0; c < CModbusDynamicAddressSetting::kColumnCount; ++c)
            cells.append(List()->GetItemText(row, c));
        return cells.join(u'|');
    }

    CTestFolders m_folders;
    CPageHarness m_harness;
    // Built from m_harness, so it must stay declared after it.
    CBoxPrompter m_prompter{m_harness};
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    // Declared last and therefore destroyed first, while the configuration and the window it uses
    // still exist.
    std::unique_ptr<CModbusDynamicAddressSetting> m_page;
};

TEST_F(ModbusDynamicAddressSettingTest, EverySlotsItemsAreListedInSlotOrderWithTheirTexts)
{
    Open();
    const std::vector<CModbusAddressItem*> items = AllItems();
    // Three items of the main unit (DI, DO, AI) and two of each module: 3 + 2 + 2 = 7.
    ASSERT_EQ(items.size(), 7u);
    ASSERT_EQ(List()->GetItemCount(), int(items.size()));
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        // The pointers themselves must match: the page shows the property's own items and not
        // copies, so a test may change an item directly and the page works on the same object.
        EXPECT_EQ(m_page->ItemAt(row), items[size_t(row)]);
        EXPECT_EQ(List()->GetItemText(row, 0), QString::number(row));
    }
    // The reference is the start address plus one, behind the digit of the point type: input 0
    // reads 10001, coil 0 reads 00001, input register 0 reads 30001.
    EXPECT_EQ(Texts(0), QStringLiteral("0|[Slot 00 Model: N7600-C8A2]|DI|02: INPUT STATUS|Read Only|0|10001|4|1 BIT"));
    EXPECT_EQ(Texts(1), QStringLiteral("1|[Slot 00 Model: N7600-C8A2]|DO|01: COIL STATUS|Read/Write|0|00001|4|1 BIT"));
    EXPECT_EQ(Texts(2), QStringLiteral("2|[Slot 00 Model: N7600-C8A2]|AI|04: INPUT REGISTER|Read Only|0|30001|2|1 WORD"));
    // A module's addresses are moved by 3000 for each slot. AO starts at 10 in the model, so in
    // slot 1 it stands at 3000 + 10 = 3010, with reference 40001 + 3010 = 43011.
    EXPECT_EQ(Texts(3), QStringLiteral("3|[Slot 01 Model: M-MOD]|AO|03: HOLDING REGISTER|Read/Write|3010|43011|2|2 WORDS"));
    // The same sum for slot 2: 2 * 3000 + 20 = 6020, with reference 10001 + 6020 = 16021.
    EXPECT_EQ(Texts(6), QStringLiteral("6|[Slot 02 Model: M-MOD]|DI|02: INPUT STATUS|Read Only|6020|16021|8|1 BIT"));
    // The two editable columns keep the list's colours; the others are grey on white.
    QColor background;
    QColor text;
    ASSERT_TRUE(List()->GetCellColors(0, CModbusDynamicAddressSetting::kColDescription, &background, &text));
    EXPECT_EQ(text, QColor(150, 150, 150));
    EXPECT_EQ(background, QColor(255, 255, 255));
    // Passes either when the cell has no colours of its own or when its text is not the grey of
    // the fixed columns.
    EXPECT_FALSE(List()->GetCellColors(0, CModbusDynamicAddressSetting::kColStartAddress, &background, &text) &&
                 text == QColor(150, 150, 150));
    // The shipped map has no overlap: no message on opening.
    EXPECT_EQ(m_prompter.Count(), 0u);
}

// The value is compared only when stored is true; in the refused cases its 0 is just a filler.
struct StartAddressCase {
    const char* name;
    const char* typed;
    bool stored;
    uint16_t value;
};

TEST_F(ModbusDynamicAddressSettingTest, TheStartAddressCellTakesDigitsUpTo65534)
{
    const StartAddressCase cases[] = {
        {"plain", "120", true, 120},
        {"empty counts as 0", "", true, 0},
        {"highest", "65534", true, 65534},
        {"one above", "65535", false, 0},
        {"letters", "12a", false, 0},
        {"sign", "-5", false, 0},
    };
    Open();
    // DO is the only coil item in this configuration, so no address typed here can overlap another
    // item, and a box can only come from the format check.
    const int row = RowOf(0, QStringLiteral("DO"));
    for (const StartAddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        CModbusAddressItem* item = m_page->ItemAt(row);
        // Item and cell both go back to 7 before each case. No accepted case stores 7, so a
        // refused entry is recognised by the 7 coming back.
        item->StartAddress = 7;
        List()->SetItemText(row, CModbusDynamicAddressSetting::kColStartAddress, QStringLiteral("7"));
        m_prompter.Recorder().Clear();
        TypeStartAddress(row, QString::fromLatin1(c.typed));
        if (c.stored) {
            EXPECT_EQ(item->StartAddress, c.value);
            // The number is padded to at least four digits behind the leading 0 and may grow
            // longer: 120 gives 00121, an empty cell gives 00001, and 65534 gives 065535.
            EXPECT_EQ(List()->GetItemText(row, CModbusDynamicAddressSetting::kColReference),
                      QStringLiteral("0%1").arg(c.value + 1, 4, 10, QChar(u'0')));
            EXPECT_EQ(m_prompter.Count(), 0u);
        } else {
            // A refused entry must leave the stored item alone and also put the old text back into
            // the cell.
            EXPECT_EQ(item->StartAddress, 7);
            EXPECT_EQ(List()->GetItemText(row, CModbusDynamicAddressSetting::kColStartAddress), QStringLiteral("7"));
            ASSERT_EQ(m_prompter.Count(), 1u);
            EXPECT_EQ(m_prompter.Recorder().Last().text, QStringLiteral("The data format is not correct!"));
        }
    }
}

TEST_F(ModbusDynamicAddressSettingTest, AnOverlapIsStoredAndReportedWithTheErrorIcon)
{
    Open();
    // The main unit's DI are inputs 0-3; slot 2's DI moved onto them overlap.
    const int row = RowOf(2, QStringLiteral("DI"));
    ASSERT_GE(row, 0);
    CModbusAddressItem* item = m_page->ItemAt(row);
    // The eight inputs of slot 2 now cover 2 to 9 and share 2 and 3 with the main unit.
    TypeStartAddress(row, QStringLiteral("2"));
    // The overlap is only reported, not refused: the address is in the property all the same.
    // VectorIndex is the item's position within its own slot's property, not its row in the list.
    EXPECT_EQ(Modbus(2)->GetAddressItem(item->VectorIndex)->StartAddress, 2);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Recorder().Last().kind, PromptKind::Error);
    EXPECT_TRUE(m_prompter.Recorder().Last().text.contains(QStringLiteral("Overlapped with"))) << m_prompter.Recorder().Last().text.toStdString();
    EXPECT_EQ(Modbus(2)->GetModbusOverLapped(), 1);

    // Reopened on an overlapping map, the page tells at once.
    m_prompter.Recorder().Clear();
    Open();
    EXPECT_EQ(m_prompter.Count(), 1u);
}

TEST_F(ModbusDynamicAddressSettingTest, PointTypeChoicesFollowTheModelsDefaultCode)
{
    Open();
    const int ai = RowOf(0, QStringLiteral("AI"));
    m_harness.ClickCell(List(), ai, CModbusDynamicAddressSetting::kColPointType);
    // An item that is a register by default can only become the other register type. The bit item
    // DI below is offered all four types.
    EXPECT_EQ(CellList(), (QStringList{"03: HOLDING REGISTER", "04: INPUT REGISTER"}));
    EXPECT_EQ(List()->CellList()->currentText(), QStringLiteral("04: INPUT REGISTER"));
    m_harness.PickListEntry(List()->CellList(), 0);
    EXPECT_EQ(m_page->ItemAt(ai)->FuncCode, 3);
    EXPECT_EQ(Modbus(0)->GetAddressItem(m_page->ItemAt(ai)->VectorIndex)->FuncCode, 3);
    // The new type changes the access text and the first digit of the reference, 30001 to 40001;
    // start address, channel count and data size stay.
    EXPECT_EQ(Texts(ai), QStringLiteral("%1|[Slot 00 Model: N7600-C8A2]|AI|03: HOLDING REGISTER|Read/Write|0|40001|2|1 WORD").arg(ai));

    const int di = RowOf(0, QStringLiteral("DI"));
    m_harness.ClickCell(List(), di, CModbusDynamicAddressSetting::kColPointType);
    EXPECT_EQ(CellList(), (QStringList{"01: COIL STATUS", "02: INPUT STATUS", "03: HOLDING REGISTER", "04: INPUT REGISTER"}));
    m_harness.PickListEntry(List()->CellList(), 3);
    EXPECT_EQ(m_page->ItemAt(di)->FuncCode, 4);
    // A bit item moved to a register type takes a whole word, so its data type text must change as
    // well.
    EXPECT_EQ(List()->GetItemText(di, CModbusDynamicAddressSetting::kColDataType), QStringLiteral("1 WORD"));
}

TEST_F(ModbusDynamicAddressSettingTest, TheFilterRenumbersAndRestoreDefaultListsEveryItem)
{
    Open();
    const int all = List()->GetItemCount();
    m_page->FilterList()->setCurrentIndex(2);
    // Setting the index from code does not make QComboBox emit activated, which is sent for a
    // user's choice, so the signal is raised by hand.
    emit m_page->FilterList()->activated(2);
    ASSERT_GT(List()->GetItemCount(), 0);
    // Only the three DI items, one of each slot, have function code 2, so the filtered list is
    // shorter than the full one but not empty.
    ASSERT_LT(List()->GetItemCount(), all);
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        EXPECT_EQ(List()->GetItemText(row, 0), QString::number(row));
        EXPECT_EQ(m_page->ItemAt(row)->FuncCode, 2);
    }

    // Moved and re-typed items go back to the model's map, slot 2 at 6000 on.
    for (CModbusAddressItem* item : AllItems()) {
        item->StartAddress = 100;
        // Only the coil item gets another type, so Restore Default has to bring back function
        // codes as well as addresses.
        item->FuncCode = item->OrgFuncCode == 1 ? 3 : item->FuncCode;
    }
    // The first click is answered No and must change nothing. The second has no queued answer, and
    // the default goes on with the restore.
    m_prompter.Recorder().QueueAnswer(PromptAnswer::No);
    m_harness.Click(m_page->RestoreButton());
    EXPECT_EQ(AllItems().front()->StartAddress, 100);
    m_harness.Click(m_page->RestoreButton());
    ASSERT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(m_prompter.Recorder().Requests()[1].kind, PromptKind::YesNo);
    // After the restore every item is listed again although the filter box still stands at its old
    // entry, so the list and the box differ on purpose here.
    EXPECT_EQ(List()->GetItemCount(), all);
    EXPECT_EQ(m_page->FilterList()->currentIndex(), 2);
    for (CModbusAddressItem* item : AllItems()) {
        EXPECT_EQ(item->FuncCode, item->OrgFuncCode);
        // The same rule that placed the items at first: 3000 for each slot plus the model's own
        // start address, so DI of slot 2 ends at 6020.
        EXPECT_EQ(item->StartAddress, item->SlotIndex * 3000 + item->DefaultStartAddress);
    }
    EXPECT_EQ(AllItems().back()->StartAddress, 6020);
    EXPECT_EQ(List()->GetItemText(all - 1, 0), QString::number(all - 1));
}

TEST_F(ModbusDynamicAddressSettingTest, ServiceSwitchAndHostTimeoutAreStored)
{
    // Set before the page opens: the timeout is off but its 60 seconds are kept, so the form has
    // to show the number in a disabled edit.
    m_config->SetHostConnectionTimeout(0, 60);
    Open();
    EXPECT_FALSE(m_page->ServiceBox()->isChecked());
    m_harness.Click(m_page->ServiceBox());
    EXPECT_EQ(Modbus(0)->GetModuleEnable(), 1);

    EXPECT_EQ(m_page->HostTimeoutEdit()->text(), QStringLiteral("60"));
    EXPECT_FALSE(m_page->HostTimeoutEdit()->isEnabled());
    m_harness.Click(m_page->HostTimeoutBox());
    int enabled = 0;
    int seconds = 0;
    m_config->GetHostConnectionTimeout(enabled, seconds);
    EXPECT_EQ(enabled, 1);
    EXPECT_TRUE(m_page->HostTimeoutEdit()->isEnabled());

    m_harness.Focus(m_page->HostTimeoutEdit());
    m_harness.Retype(m_page->HostTimeoutEdit(), QStringLiteral("0"));
    // The timeout is checked on leaving the field. 0 is refused with one box, and the 60 comes
    // back in both the edit and the configuration.
    m_harness.Leave();
    m_config->GetHostConnectionTimeout(enabled, seconds);
    EXPECT_EQ(seconds, 60);
    EXPECT_EQ(m_page->HostTimeoutEdit()->text(), QStringLiteral("60"));
    ASSERT_EQ(m_prompter.Count(), 1u);

    m_harness.Focus(m_page->HostTimeoutEdit());
    m_harness.Retype(m_page->HostTimeoutEdit(), QStringLiteral("65535"));
    m_harness.Leave();
    m_config->GetHostConnectionTimeout(enabled, seconds);
    EXPECT_EQ(enabled, 1);
    EXPECT_EQ(seconds, 65535);
    // Still the one box from the refused 0, so 65535 was taken without a message.
    EXPECT_EQ(m_prompter.Count(), 1u);
}

TEST_F(ModbusDynamicAddressSettingTest, AConfigurationWithoutItemsShowsAnEmptyListAndNoMessage)
{
    // The model names a Modbus setting but gives no default map, so the property exists and holds
    // no items.
    m_folders.WriteFile(QStringLiteral("program/Model/E-MAIN.ini"),
                        "[General]\nModel=E-MAIN\nHWID=0x7002\nBrainModel=1\nConfigVersion=2.1.0\n"
                        "[Setting]\nSettingCount=1\nSetting1=Modbus Setting\n");
    // The profiles were loaded before this model file was written and must be loaded again for its
    // name to be found. From here m_config points to the new configuration, and the helpers follow
    // it.
    LoadModelProfiles();
    m_config = m_group.AddDeviceConfig(QStringLiteral("E-MAIN"));
    ASSERT_NE(m_config, nullptr);
    ASSERT_NE(Modbus(0), nullptr);
    Open();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_EQ(m_prompter.Count(), 0u);
    m_harness.Click(m_page->RestoreButton());
    EXPECT_EQ(m_prompter.Count(), 1u) << "only the question";
}

} // namespace
