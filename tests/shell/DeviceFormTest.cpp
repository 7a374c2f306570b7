// The device panel: roots and labels, the tab kind and force flag of each selection, module
// items standing for their device, pruned context menus, adding found devices and the start-up
// search question.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "XButtonXP.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "Gateway.h"
#include "GatewaySettings.h"
#include "GroupMgr.h"
#include "ProgramSettings.h"
#include "ResultCodes.h"
#include "WidgetHelpers.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include <cstring>

namespace {

using Ids = std::vector<int>;

// Fills just the fields the tests read, so slots are set by the caller afterwards. strncpy gets
// the array size minus one, so a longer name is cut and the last byte keeps what the entry's own
// initialisation put there.
SearchResultEntry MakeEntry(const char* server, const char* ip, uint16_t productId)
{
    SearchResultEntry entry;
    std::strncpy(entry.record.ServerName, server, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    entry.record.ModHwId = productId;
    return entry;
}

// Holds a main window with its panels set up. The tests act on the device panel through Panel()
// and read the outcome from the settings form through Form(), because a selection in a panel tree
// decides what the form shows. The group and device managers are singletons shared with the
// window, so a configuration added to group 0 through CGroupMgr is the same object the panel puts
// into its tree.
class DeviceFormTest : public ShellTest {
protected:
    DeviceFormTest()
    {
        // The models and the AskSearch setting are in place before InitPanels builds the trees.
        // With AskSearch at 0 the Device Library button asks nothing; the start-up question test
        // raises it to 1 itself.
        AddPanelModels("4");
        SetAskSearch(QStringLiteral("0"));
        m_frame.InitPanels();
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CSettingForm* Form() { return m_frame.GetSettingForm(); }

    CMainFrame m_frame;
};

// The configuration root stands for the group manager itself, not for a group. "Group 1" exists in
// the manager from the start, yet the tests hang its configurations directly under the root.
TEST_F(DeviceFormTest, InitTreesBuildsBothRootsAndTheFirstGroup)
{
    EXPECT_EQ(Panel()->DeviceRoot()->text(0), "Device Library");
    EXPECT_EQ(Panel()->ConfigRoot()->text(0), "Configuration Library");
    EXPECT_EQ(CDeviceForm::ObjectOf(Panel()->DeviceRoot()).DeviceLibrary(), CDeviceMgr::GetInstance());
    EXPECT_EQ(CDeviceForm::ObjectOf(Panel()->ConfigRoot()).object, CGroupMgr::GetInstance());
    ASSERT_EQ(CGroupMgr::GetInstance()->GetGroupCount(), 1);
    EXPECT_EQ(CGroupMgr::GetInstance()->GetGroup(0)->GetName(), "Group 1");
    // One tree is shown at a time and the two toggle buttons mirror that choice: the configuration
    // tree is in front after set-up, with its root selected.
    EXPECT_FALSE(Panel()->ConfigTree()->isHidden());
    EXPECT_TRUE(Panel()->DeviceTree()->isHidden());
    EXPECT_EQ(Panel()->ConfigTree()->currentItem(), Panel()->ConfigRoot());
    EXPECT_TRUE(Panel()->ConfigButton()->GetToggleState());
    EXPECT_FALSE(Panel()->DeviceButton()->GetToggleState());
    EXPECT_EQ(Panel()->DeviceButton()->text(), "Device Library");
}

TEST_F(DeviceFormTest, LabelsOfDevicesModulesConfigurationsAndSlots)
{
    SearchResultEntry plain = MakeEntry("Boiler", "10.0.0.5", 0x7001);
    // Two slots are declared but slot 1 has product id 0, so the null results further down have
    // different causes: index 1 lies inside the count but names no module, while index 2 equals
    // the count and lies outside it.
    plain.record.SlotCount = 2;
    plain.record.Slots[0].ModHwId = 0x8016;
    plain.record.Slots[1].ModHwId = 0;
    CDevice* device = nullptr;
    QTreeWidgetItem* item = Panel()->AddDeviceItem(plain, &device);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(item->text(0), "Boiler - 10.0.0.5");
    // Adding the item also writes to the entry passed in: a non-zero treeLink marks a result that
    // has its item in the tree.
    EXPECT_NE(plain.treeLink, 0u);
    QTreeWidgetItem* module = Panel()->AddDeviceSlotItem(item, device, 0);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->text(0), "X-DI16");
    EXPECT_EQ(Panel()->AddDeviceSlotItem(item, device, 1), nullptr); // product id 0
    EXPECT_EQ(Panel()->AddDeviceSlotItem(item, device, 2), nullptr); // past the record's slots

    // A device behind a gateway is labelled with the gateway's name, its own name and its own
    // address. The gateway's address stays out of the label and is kept on the device, as
    // GetGatewayIP shows.
    SearchResultEntry behind = MakeEntry("Pump", "192.168.9.7", 0x7001);
    const GatewayRow gateway{QStringLiteral("GVX 1"), QStringLiteral("203.0.113.9"), 9400};
    CDevice* remote = nullptr;
    QTreeWidgetItem* remoteItem = Panel()->AddGatewayDeviceItem(behind, gateway, &remote);
    EXPECT_EQ(remoteItem->text(0), "GVX 1 - Pump - 192.168.9.7");
    EXPECT_STREQ(remote->GetGatewayIP(), "203.0.113.9");

    remote->SetGatewayName(QStringLiteral("GVX 2"));
    // Blanking the label first proves that the refresh writes the text anew from the device, with
    // the changed gateway name. The directly reached device is refreshed in the same call and must
    // keep its two-part label.
    remoteItem->setText(0, QString());
    Panel()->RefreshDeviceLabels();
    EXPECT_EQ(remoteItem->text(0), "GVX 2 - Pump - 192.168.9.7");
    EXPECT_EQ(item->text(0), "Boiler - 10.0.0.5");

    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-DI"), 1, false, 1);
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    // Just the start of the label is compared. The model appears as its display name, N-Main, not
    // as the key N-MAIN it was added with, and slot numbers have two digits: 00 for the
    // configuration itself, 01 for its module.
    EXPECT_TRUE(configItem->text(0).startsWith("[Slot 00 Model: N-Main] - "));
    // After the insertion the configuration knows the panel, the settings form and the form's tab
    // control, so the three pointers are checked on this item.
    EXPECT_EQ(config->GetDeviceForm(), Panel());
    EXPECT_EQ(config->GetMainView(), Form());
    EXPECT_EQ(config->GetSettingWindow(), Form()->GetTabCtrl());
    EXPECT_EQ(Panel()->InsertSlotItem(configItem, config, slot)->text(0), "[Slot 01 Model: X-DI16]");
}

// The choice is a static function, so no window is needed. The group manager gives kind 0, a
// configuration or slot gives 1, and the device library or a device gives 6, whatever kind is
// current. A group and a gateway keep the current one: 4 stays 4 and 2 stays 2.
TEST(DeviceFormTabKind, ChosenPerObjectKind)
{
    struct {
        int kind;
        int current;
        int expected;
    } rows[] = {{ShellObject::kGroupMgr, 6, 0}, {ShellObject::kConfig, 0, 1}, {ShellObject::kSlot, 6, 1},
                {ShellObject::kDeviceLibrary, 1, 6}, {ShellObject::kDevice, 1, 6}, {ShellObject::kGroup, 4, 4},
                {ShellObject::kGateway, 2, 2}};
    // Supplies a non-null address and nothing more. It is no object of the kinds listed, so
    // PreferredTabKind has to decide by the kind alone and must not use the pointer.
    int dummy = 0;
    for (const auto& row : rows)
        EXPECT_EQ(CDeviceForm::PreferredTabKind(ShellObject{row.kind, &dummy}, row.current), row.expected) << row.kind;
}

// Moves from a configuration to one of its own slots. Both selections belong to the same
// configuration, so a form that compared configurations alone could keep its old settings tree.
TEST_F(DeviceFormTest, ConfigurationTreeSelectionsForceARebuild)
{
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-DI"), 1, false, 1);
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    QTreeWidgetItem* slotItem = Panel()->InsertSlotItem(configItem, config, slot);

    Panel()->ConfigTree()->setCurrentItem(configItem);
    EXPECT_EQ(Form()->CurrentObject().Config(), config);
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSettingsTab);
    QTreeWidgetItem* row = Form()->SettingTree()->Tree()->topLevelItem(0);
    ASSERT_NE(row, nullptr);
    row->setText(0, "marked"); // only a rebuild removes the mark
    Panel()->ConfigTree()->setCurrentItem(slotItem);
    EXPECT_EQ(Form()->CurrentObject().Slot(), slot);
    // Reading "System" here means the row was made again; a tree that had been kept would still
    // say "marked".
    EXPECT_EQ(Form()->SettingTree()->Tree()->topLevelItem(0)->text(0), "System");
    // A selected slot counts as a selection of the configuration that owns it.
    EXPECT_EQ(Panel()->GetSelectedConfig(), config);
}

// A module has no object kind of its own in the settings form: selecting its item passes on the
// parent device, and the form offers the deployment tab alone.
TEST_F(DeviceFormTest, ModuleItemHandsOverItsDevice)
{
    SearchResultEntry entry = MakeEntry("Boiler", "10.0.0.5", 0x7001);
    entry.record.SlotCount = 1;
    entry.record.Slots[0].ModHwId = 0x8016;
    CDevice* device = nullptr;
    QTreeWidgetItem* item = Panel()->AddDeviceItem(entry, &device);
    QTreeWidgetItem* module = Panel()->AddDeviceSlotItem(item, device, 0);
    Panel()->ShowTree(0);
    Panel()->DeviceTree()->setCurrentItem(module);
    EXPECT_EQ(Form()->CurrentObject().kind, ShellObject::kDevice);
    EXPECT_EQ(Form()->CurrentObject().Device(), device);
    EXPECT_EQ(Form()->TabKinds(), (std::vector<int>{CSettingForm::kDeploymentTab}));
}

// The layouts are lists of command ids, with the entries of the add submenu kept apart from the
// others. Vectors compare element by element, so a changed order fails here just as a missing
// command does.
TEST(DeviceFormMenus, ConfigurationMenuIsPrunedPerItem)
{
    using L = CDeviceForm::ContextMenuLayout;
    const L root = CDeviceForm::ConfigMenuLayout(ShellObject::kGroupMgr);
    EXPECT_EQ(root.addGroup, (Ids{5902, 5912}));
    EXPECT_EQ(root.items, (Ids{5914}));
    const L config = CDeviceForm::ConfigMenuLayout(ShellObject::kConfig);
    EXPECT_EQ(config.addGroup, (Ids{5902}));
    EXPECT_EQ(config.items, (Ids{5910, 5905, 5903, 5914}));
    const L slot = CDeviceForm::ConfigMenuLayout(ShellObject::kSlot);
    EXPECT_TRUE(slot.addGroup.empty());
    EXPECT_EQ(slot.items, (Ids{5914, 5915}));
    // An empty layout means that the item has no context menu.
    EXPECT_TRUE(CDeviceForm::ConfigMenuLayout(ShellObject::kGroup).IsEmpty());
}

TEST_F(DeviceFormTest, DeviceMenuIsPrunedPerItemAndModel)
{
    EXPECT_EQ(CDeviceForm::DeviceMenuLayout(ShellObject::Of(CDeviceMgr::GetInstance())).items, (Ids{5811, 5826}));
    SearchResultEntry plain = MakeEntry("A", "10.0.0.1", 0x7001);
    SearchResultEntry z3100 = MakeEntry("B", "10.0.0.2", 0x3101);
    // The devices go straight into the manager and get no tree item, since the layout is worked
    // out from the object alone. The two entries differ in product id, and 0x3101 brings the
    // additional command 5825 at the end.
    CDevice* a = CDeviceMgr::GetInstance()->AddFromSearchEntry(plain);
    CDevice* b = CDeviceMgr::GetInstance()->AddFromSearchEntry(z3100);
    EXPECT_EQ(CDeviceForm::DeviceMenuLayout(ShellObject::Of(a)).items, (Ids{5827, 5826}));
    EXPECT_EQ(CDeviceForm::DeviceMenuLayout(ShellObject::Of(b)).items, (Ids{5827, 5826, 5825}));
    EXPECT_TRUE(CDeviceForm::DeviceMenuLayout(ShellObject::Of(CGroupMgr::GetInstance())).IsEmpty());
}

// The window is sized and shown first because the test works with pixel positions, which need a
// laid-out tree.
TEST_F(DeviceFormTest, RightClickShowsTheMenuOfTheItemUnderTheCursorOnly)
{
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-DI"), 1, false, 1);
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    QTreeWidgetItem* slotItem = Panel()->InsertSlotItem(configItem, config, slot);
    m_frame.resize(1000, 700);
    m_frame.show();
    QTreeWidget* tree = Panel()->ConfigTree();
    // An item under a collapsed parent has no visible rectangle, so without this step slotRect
    // would be invalid.
    ExpandTreeItemRecursive(Panel()->ConfigRoot());

    // Two pixels above the lower edge of the viewport there is no row, as the few items end far
    // higher. The call then returns false and creates no menu, although the root is still
    // selected.
    EXPECT_FALSE(Panel()->ShowContextMenu(tree, QPoint(5, tree->viewport()->height() - 2)));
    EXPECT_EQ(Panel()->ContextMenu(), nullptr);

    const QRect slotRect = tree->visualItemRect(slotItem);
    ASSERT_TRUE(slotRect.isValid());
    // The call returns while the menu is open, which lets the test read its actions. It also moves
    // the selection to the clicked item, so the commands apply to what is under the cursor.
    ASSERT_TRUE(Panel()->ShowContextMenu(tree, slotRect.center()));
    EXPECT_EQ(tree->currentItem(), slotItem);
    QStringList texts;
    for (QAction* action : Panel()->ContextMenu()->actions())
        texts.append(action->text());
    EXPECT_EQ(texts, QStringList({"Delete...\tCtrl+Del", "Sort..."}));
    // The menu is still open at this point and is closed before the window goes away.
    Panel()->ContextMenu()->close();
}

// The first result has a loaded model and the second, 0x5555, has none. The second call over the
// same results must not add the known device again: one item and one device remain, and the
// skipped result keeps a treeLink of 0.
TEST_F(DeviceFormTest, AddNewDevicesToTreeTakesKnownModelsOnce)
{
    auto& results = CDeviceMgr::GetInstance()->GetSearchResults();
    results.push_back(std::make_unique<SearchResultEntry>(MakeEntry("Known", "10.0.0.8", 0x7001)));
    results.push_back(std::make_unique<SearchResultEntry>(MakeEntry("Unknown", "10.0.0.9", 0x5555)));
    m_frame.AddNewDevicesToTree();
    m_frame.AddNewDevicesToTree();
    ASSERT_EQ(Panel()->DeviceRoot()->childCount(), 1);
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), "Known - 10.0.0.8");
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    EXPECT_NE(results[0]->treeLink, 0u);
    EXPECT_EQ(results[1]->treeLink, 0u);
}

TEST_F(DeviceFormTest, StartUpQuestionOnlyWithAnEmptyListAndAskSearchSet)
{
    int searches = 0;
    // The command merely counts its calls, so a positive answer starts no search on the network.
    m_frame.SetDeviceSearchCommand([&searches] { ++searches; });

    Panel()->OnDeviceLibraryButton();
    EXPECT_EQ(m_dialogs.searchQuestions, 0); // AskSearch 0

    SetAskSearch(QStringLiteral("1"));
    m_dialogs.searchAnswer = false;
    Panel()->OnDeviceLibraryButton();
    EXPECT_EQ(m_dialogs.searchQuestions, 1);
    EXPECT_EQ(searches, 0);
    // The question comes again on the next click, as a refusal is not remembered. The totals are
    // now two questions and one search.
    m_dialogs.searchAnswer = true;
    Panel()->OnDeviceLibraryButton();
    EXPECT_EQ(searches, 1);
    EXPECT_FALSE(Panel()->DeviceTree()->isHidden());
    EXPECT_TRUE(Panel()->ConfigTree()->isHidden());
    EXPECT_EQ(Form()->TabKinds(), (std::vector<int>{CSettingForm::kDeploymentTab}));

    SearchResultEntry entry = MakeEntry("Known", "10.0.0.8", 0x7001);
    // One device in the list is enough to silence the question: AskSearch is still 1 and the
    // prepared answer is still yes, but the count stays at 2.
    Panel()->AddDeviceItem(entry);
    Panel()->OnDeviceLibraryButton();
    EXPECT_EQ(m_dialogs.searchQuestions, 2);
}

TEST_F(DeviceFormTest, SelectedConfigTextRelabelsOnlyConfigurations)
{
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-DI"), 1, false, 1);
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    QTreeWidgetItem* slotItem = Panel()->InsertSlotItem(configItem, config, slot);

    // A slot leads GetSelectedConfig to its configuration, but the label change does not follow
    // that path: with the root or a slot selected, the text of that item stays as it was.
    for (QTreeWidgetItem* other : {Panel()->ConfigRoot(), slotItem}) {
        const QString label = other->text(0);
        Panel()->ConfigTree()->setCurrentItem(other);
        Panel()->SetSelectedConfigText("changed");
        EXPECT_EQ(other->text(0), label);
    }
    Panel()->ConfigTree()->setCurrentItem(configItem);
    Panel()->SetSelectedConfigText("relabelled");
    EXPECT_EQ(configItem->text(0), "relabelled");
}

TEST_F(DeviceFormTest, ReloadingTheTreesLetsTheSettingsFormGoOfTheirObjects)
{
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigSlot* slot = config->AddDeviceConfigSlot(QStringLiteral("X-DI"), 1, false, 1);
    QTreeWidgetItem* configItem = Panel()->InsertConfigItem(Panel()->ConfigRoot(), config);
    // Selecting the slot gives the settings form pointers to both the slot and its configuration,
    // which is the state the reload has to undo.
    Panel()->ConfigTree()->setCurrentItem(Panel()->InsertSlotItem(configItem, config, slot));
    ASSERT_EQ(Form()->SettingTree()->CurrentConfig(), config);

    // The old tree and its configuration are deleted here; nothing of them may be used again.
    Panel()->LoadDatabase();
    // From here on config, slot and configItem point to deleted objects and must not be read. The
    // form has dropped the configuration and shows the group manager, the object behind the new
    // root.
    EXPECT_EQ(Form()->SettingTree()->CurrentConfig(), nullptr);
    EXPECT_EQ(Form()->CurrentObject().object, CGroupMgr::GetInstance());
    // Switching to another object makes the form leave the previous one, which would reach into
    // deleted memory if it still held the old configuration.
    Form()->SetCurrentObject(ShellObject::Of(CDeviceMgr::GetInstance()), 0, CSettingForm::kDeploymentTab);
    EXPECT_EQ(Form()->TabKinds(), (std::vector<int>{CSettingForm::kDeploymentTab}));
}

// Each failing call lacks one condition: first the path is good but the root is selected, then a
// configuration is selected but the path is empty. The save returns 0 when both are met.
TEST_F(DeviceFormTest, SaveSelectedConfigXmlNeedsAConfigurationAndAPath)
{
    const QString path = m_folders.Path("out.xml");
    EXPECT_EQ(Panel()->SaveSelectedConfigXml(path), E_FAIL); // the root is selected
    CDeviceConfig* config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N-MAIN"));
    Panel()->ConfigTree()->setCurrentItem(Panel()->InsertConfigItem(Panel()->ConfigRoot(), config));
    EXPECT_EQ(Panel()->SaveSelectedConfigXml(QString()), E_FAIL);
    EXPECT_EQ(Panel()->SaveSelectedConfigXml(path), 0);
    EXPECT_TRUE(CTestFolders::ReadFile(path).contains("Project"));
}

} // namespace
