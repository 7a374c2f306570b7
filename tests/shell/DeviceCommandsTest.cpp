// The device commands of the Device Library: the update rule over every kind of selection, the
// delete with its question, the web console of a device's own address, and each tool dialog
// opened for the selected device.

#include "DeviceCommands.h"
#include "DeviceForm.h"
#include "MainFrame.h"
#include "ShellTestSupport.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "GatewaySettings.h"
#include "ProgramSettings.h"
#include "ResultCodes.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <cstring>
#include <map>

namespace {

// Makes a search answer without a network. The caller chooses the last MAC byte, so that devices
// in one test can be told apart.
SearchResultEntry MakeEntry(const char* server, const char* ip, uint16_t productId, uint8_t macTail)
{
    SearchResultEntry entry;
    // The copy stops one byte before the end of the field, so a longer text is cut and leaves the
    // last byte alone.
    std::strncpy(entry.record.ServerName, server, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    entry.record.ModHwId = productId;
    const uint8_t mac[6] = {0x02, 0x00, 0x00, 0x24, 0x00, macTail};
    std::memcpy(entry.record.MAC, mac, 6);
    // The two modules match the two slot items that AddDevice inserts, at indexes 0 and 1.
    entry.record.SlotCount = 2;
    entry.record.Slots[0].ModHwId = 0x8016;
    entry.record.Slots[1].ModHwId = 0x8016;
    return entry;
}

// Records the dialogs it is asked to run: their class and the address they show.
class CRecordingToolRunner final : public IDeviceToolRunner {
public:
    // The object registers itself for as long as it lives, so a test gets the recording by
    // declaring it, and the destructor leaves no pointer to a dead runner for the next test.
    CRecordingToolRunner() { SetDeviceToolRunner(this); }
    ~CRecordingToolRunner() override { SetDeviceToolRunner(nullptr); }
    int Run(QDialog& dialog) override
    {
        classes.append(QString::fromLatin1(dialog.metaObject()->className()));
        auto* ip = dialog.findChild<QLineEdit*>(QStringLiteral("1178"));
        // A dialog without the field adds an empty text, which keeps the two lists at the same
        // length and makes the address check fail.
        addresses.append(ip ? ip->text() : QString());
        // The dialog is never executed, so the test does not wait for a user. This value is what
        // RunTool hands back.
        return QDialog::Accepted;
    }
    QStringList classes;
    QStringList addresses;
};

class DeviceCommandsTest : public ShellTest {
protected:
    DeviceCommandsTest()
    {
        AddPanelModels();
        SetAskSearch(QStringLiteral("0"));
        m_frame.InitPanels();
        // The commands depend on which library is shown, so each test starts with the Device
        // Library in front.
        Panel()->OnDeviceLibraryButton();
    }
    CDeviceForm* Panel() { return m_frame.GetDeviceForm(); }
    CDeviceCommands& Commands() { return *m_frame.DeviceCommands(); }
    QTreeWidget* Tree() { return Panel()->DeviceTree(); }
    // A device item with its two module items.
    QTreeWidgetItem* AddDevice(const char* server, const char* ip, uint16_t productId, uint8_t macTail)
    {
        SearchResultEntry entry = MakeEntry(server, ip, productId, macTail);
        CDevice* device = nullptr;
        // The item shows the device, and the new device object comes back through the pointer
        // because the slot items need it.
        QTreeWidgetItem* item = Panel()->AddDeviceItem(entry, &device);
        Panel()->AddDeviceSlotItem(item, device, 0);
        Panel()->AddDeviceSlotItem(item, device, 1);
        return item;
    }
    bool Enabled(int id)
    {
        // The states are refreshed first, so the answer belongs to the selection of this moment
        // and not to an earlier update.
        m_frame.UpdateCommandStates();
        return m_frame.Action(id)->isEnabled();
    }

    CMainFrame m_frame;
};

TEST_F(DeviceCommandsTest, UpdateRuleOverEveryKindOfSelection)
{
    using C = CDeviceCommands;
    const int menuIds[] = {C::kSearch, C::kErase, C::kDelete, C::kWebConsole};
    // Filled in by the second row and used by the later ones, so the rows must run in the order
    // given.
    QTreeWidgetItem* plain = nullptr;
    QTreeWidgetItem* z3100 = nullptr;
    QTreeWidgetItem* deviceSlot = nullptr;
    QTreeWidgetItem* gateway = nullptr;
    struct Row {
        const char* name;
        // The selection is a step to run and not a stored item, since most items do not exist yet
        // when the table is built.
        std::function<void()> select;
        std::map<int, bool> states; // the menu commands
        // Set when the rule has no say on the selection. The loop passes true as the present
        // state, so a command that is left alone answers true and one that the rule decides
        // answers false.
        bool keepsStates = false;
    };
    const Row rows[] = {
        {"root of an empty library", [&] { Tree()->setCurrentItem(Panel()->DeviceRoot()); },
         {{C::kSearch, true}, {C::kErase, false}, {C::kDelete, false}, {C::kWebConsole, false}}},
        {"root with devices",
         [&] {
             // The product ids make the difference between the rows below: the erase command is
             // open to the device with 0x3101 and closed to the one with 0x7001.
             plain = AddDevice("Plain", "10.0.0.8", 0x7001, 1);
             z3100 = AddDevice("Zed", "10.0.0.9", 0x3101, 2);
             Tree()->setCurrentItem(Panel()->DeviceRoot());
         },
         {{C::kSearch, true}, {C::kErase, false}, {C::kDelete, true}, {C::kWebConsole, false}}},
        {"a device of another series", [&] { Tree()->setCurrentItem(plain); },
         {{C::kSearch, false}, {C::kErase, false}, {C::kDelete, true}, {C::kWebConsole, true}}},
        {"a Z3100 device", [&] { Tree()->setCurrentItem(z3100); },
         {{C::kSearch, false}, {C::kErase, true}, {C::kDelete, true}, {C::kWebConsole, true}}},
        {"a module item of the Z3100 device", [&] { Tree()->setCurrentItem(z3100->child(1)); },
         {{C::kSearch, false}, {C::kErase, true}, {C::kDelete, true}, {C::kWebConsole, true}}},
        {"an item of kind 6",
         [&] {
             // Made by hand with a real device behind it, so the disabled commands follow from the
             // kind and not from a missing device.
             deviceSlot = new QTreeWidgetItem(QStringList(QStringLiteral("slot")));
             deviceSlot->setData(0, CDeviceForm::kKindRole, 6);
             deviceSlot->setData(0, CDeviceForm::kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(CDeviceMgr::GetInstance()->GetAt(0))));
             plain->addChild(deviceSlot);
             // The settings form sends such a selection back to the root: the rule is read as it stands.
             const QSignalBlocker blocker(Tree());
             Tree()->setCurrentItem(deviceSlot);
         },
         {{C::kSearch, false}, {C::kErase, false}, {C::kDelete, false}, {C::kWebConsole, false}}},
        {"an item the rule leaves alone keeps the states",
         [&] {
             gateway = new QTreeWidgetItem(QStringList(QStringLiteral("gateway")));
             gateway->setData(0, CDeviceForm::kKindRole, 7);
             Panel()->DeviceRoot()->addChild(gateway);
             Tree()->setCurrentItem(z3100);
             // The states are first set from the Z3100 device. That gives the kept states known
             // values, the same four as in the row of that device.
             m_frame.UpdateCommandStates();
             const QSignalBlocker blocker(Tree());
             Tree()->setCurrentItem(gateway);
         },
         {{C::kSearch, false}, {C::kErase, true}, {C::kDelete, true}, {C::kWebConsole, true}},
         true},
        {"the Device Library hidden", [&] {
             // The Z3100 device stays selected while its library is hidden, so the visibility
             // alone turns the commands off. This row comes last because nothing shows the library
             // again.
             Tree()->setCurrentItem(z3100);
             Panel()->OnConfigLibraryButton();
         },
         {{C::kSearch, false}, {C::kErase, false}, {C::kDelete, false}, {C::kWebConsole, false}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.select();
        for (int id : menuIds)
            EXPECT_EQ(Enabled(id), row.states.at(id)) << id;
        // The tool commands and the two silent removals are never enabled by the rule.
        for (int id = C::kClearDevices; id <= C::kAddByAddress; ++id)
            EXPECT_EQ(Commands().UpdateDeviceCommandUI(id, true), row.keepsStates) << id;
    }
}

TEST_F(DeviceCommandsTest, DeleteAsksAndRemovesTheDeviceWithItsModules)
{
    QTreeWidgetItem* first = AddDevice("First", "10.0.0.8", 0x7001, 1);
    AddDevice("Second", "10.0.0.9", 0x7001, 2);
    ASSERT_EQ(first->childCount(), 2);
    // A module item is selected on purpose: the command must act on the device that owns it.
    Tree()->setCurrentItem(first->child(1));

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    // A cancelled question returns 1 and leaves both devices; a completed delete returns 0.
    EXPECT_EQ(Commands().OnDeleteDeviceCommand(), 1);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 2);
    EXPECT_EQ(m_prompter.Last().stringId, CDeviceCommands::IDS_DELETE_QUESTION);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::OkCancel);

    m_frame.Action(CDeviceCommands::kDelete)->trigger(); // answered OK
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    ASSERT_EQ(Panel()->DeviceRoot()->childCount(), 1);
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), QStringLiteral("Second - 10.0.0.9"));
    // Compares the item's device with the manager's, so the tree cannot be left pointing at the
    // deleted one.
    EXPECT_EQ(CDeviceForm::ObjectOf(Panel()->DeviceRoot()->child(0)).Device(), CDeviceMgr::GetInstance()->GetAt(0));
    // The selection falls back to the root, on which a further delete means all devices.
    EXPECT_EQ(Tree()->currentItem(), Panel()->DeviceRoot());

    // On the root: every device.
    AddDevice("Third", "10.0.0.10", 0x7001, 3);
    Tree()->setCurrentItem(Panel()->DeviceRoot());
    EXPECT_EQ(Commands().OnDeleteDeviceCommand(), 0);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    EXPECT_EQ(Panel()->DeviceRoot()->childCount(), 0);
}

TEST_F(DeviceCommandsTest, CtrlDeleteOnTheDeviceListAsksAndDeletes)
{
    // DeleteByFocus acts on the list that has the keyboard focus, which a widget can have only in
    // a shown and active window.
    m_frame.show();
    m_frame.activateWindow();
    QTreeWidgetItem* first = AddDevice("First", "10.0.0.8", 0x7001, 1);
    AddDevice("Second", "10.0.0.9", 0x7001, 2);
    Tree()->setCurrentItem(first);
    Tree()->setFocus();
    QApplication::processEvents();
    if (!Tree()->hasFocus())
        GTEST_SKIP() << "this platform gives no keyboard focus to an inactive window";

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    // The result is 1 for cancel, for a delete and for an empty list alike, so it tells nothing of
    // the outcome. The device count has to be checked each time.
    EXPECT_EQ(Panel()->DeleteByFocus(), 1);
    EXPECT_EQ(m_prompter.Last().stringId, CDeviceCommands::IDS_DELETE_QUESTION);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 2);

    m_prompter.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(Panel()->DeleteByFocus(), 1);
    ASSERT_EQ(CDeviceMgr::GetInstance()->GetCount(), 1);
    EXPECT_EQ(Panel()->DeviceRoot()->child(0)->text(0), QStringLiteral("Second - 10.0.0.9"));

    // An empty list asks nothing.
    Tree()->setCurrentItem(Panel()->DeviceRoot());
    m_prompter.QueueAnswer(PromptAnswer::Ok);
    EXPECT_EQ(Panel()->DeleteByFocus(), 1);
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
    // The prompt count is taken just before the call, as the earlier questions of this test are
    // included in it.
    const auto asked = m_prompter.Count();
    EXPECT_EQ(Panel()->DeleteByFocus(), 1);
    EXPECT_EQ(m_prompter.Count(), asked);
}

TEST_F(DeviceCommandsTest, WebConsoleOpensTheDevicesOwnAddressOnly)
{
    // The spaces around the address are deliberate: they must be gone from the address that is
    // opened.
    QTreeWidgetItem* direct = AddDevice("Direct", " 10.0.0.8 ", 0x7001, 1);
    Tree()->setCurrentItem(direct);
    m_frame.Action(CDeviceCommands::kWebConsole)->trigger();
    EXPECT_EQ(m_dialogs.opened, QStringList{QStringLiteral("http://10.0.0.8")});

    // A device behind a gateway: its own address, not the gateway's, and no web port.
    SearchResultEntry entry = MakeEntry("Behind", "192.168.1.20", 0x7001, 2);
    // This port and the gateway's address and port below are values that must not turn up in the
    // opened address.
    entry.webPort = 8080;
    GatewayRow row;
    row.address = QStringLiteral("127.0.24.1");
    row.name = QStringLiteral("GW");
    row.port = 9400;
    QTreeWidgetItem* behind = Panel()->AddGatewayDeviceItem(entry, row);
    Tree()->setCurrentItem(behind);
    m_frame.OpenWebConsole();
    EXPECT_EQ(m_dialogs.opened.last(), QStringLiteral("http://192.168.1.20"));

    // Texts that are no address never reach the desktop.
    for (const char* bad : {"10.0.0.8/x", "evil.example", "10.0.0.8:81", "", "1.2.3"}) {
        SCOPED_TRACE(bad);
        // Emptied for every text, so an address opened for an earlier one cannot hide or cause a
        // failure here.
        m_dialogs.opened.clear();
        QTreeWidgetItem* item = AddDevice("Bad", bad, 0x7001, 9);
        Tree()->setCurrentItem(item);
        EXPECT_EQ(Commands().OpenWebConsole(), E_FAIL);
        EXPECT_TRUE(m_dialogs.opened.isEmpty());
    }
    // The root is no device.
    Tree()->setCurrentItem(Panel()->DeviceRoot());
    EXPECT_EQ(Commands().OpenWebConsole(), E_FAIL);
    EXPECT_TRUE(m_dialogs.opened.isEmpty());
}

TEST_F(DeviceCommandsTest, EachToolOpensForTheSelectedDevice)
{
    // Must exist before the first RunTool, or the tools would run their real dialogs.
    CRecordingToolRunner runner;
    QTreeWidgetItem* item = AddDevice("Zed", "10.0.0.9", 0x3101, 2);
    // A module item again stands for its device, and every tool has to show that device's address.
    Tree()->setCurrentItem(item->child(0));
    using C = CDeviceCommands;
    // Pairs each command with the class of the dialog it must open, so two commands that are mixed
    // up fail by name.
    const std::pair<int, const char*> tools[] = {
        {C::kImport, "CDeviceImportDlg"},   {C::kExport, "CDeviceExportDlg"},       {C::kFirmware, "CDeviceFwrUpgradeDlg"},
        {C::kTimeSync, "CToolTimeSyncDlg"}, {C::kAccount, "CModifyUserSecurity"},   {C::kRestart, "CToolRestartDlg"},
        {C::kReset, "CToolReset2DefaultDlg"}, {C::kSystemLog, "CToolRetrieveSysLogDlg"}, {C::kLocate, "CToolLocateDlg"},
        {C::kErase, "CToolClearMemoryDlg"},
    };
    for (const auto& [command, name] : tools) {
        SCOPED_TRACE(name);
        runner.classes.clear();
        runner.addresses.clear();
        // No answer is queued in this loop, yet the reset command gets past its question, as the
        // prompter answers in favour by default.
        EXPECT_EQ(Commands().RunTool(command), QDialog::Accepted);
        EXPECT_EQ(runner.classes, QStringList{QString::fromLatin1(name)});
        EXPECT_EQ(runner.addresses, QStringList{QStringLiteral("10.0.0.9")});
    }
    // The reset asks first, topmost, with no owner; No opens nothing.
    runner.classes.clear();
    m_prompter.QueueAnswer(PromptAnswer::No);
    // A refused question gives 0, unlike the E_FAIL that is returned when there is no device to
    // work on.
    EXPECT_EQ(Commands().RunTool(C::kReset), 0);
    EXPECT_TRUE(runner.classes.isEmpty());
    EXPECT_EQ(m_prompter.Last().stringId, 5496);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::YesNo);
    EXPECT_EQ(m_prompter.Last().owner, nullptr);

    // No device selected: nothing opens.
    Tree()->setCurrentItem(Panel()->DeviceRoot());
    for (const auto& [command, name] : tools)
        EXPECT_EQ(Commands().RunTool(command), E_FAIL) << name;
    // The file tools need the Device Library shown.
    Tree()->setCurrentItem(item);
    Panel()->OnConfigLibraryButton();
    // The device is selected again, so the hidden library is the only reason left for these three
    // to fail.
    for (int command : {C::kImport, C::kExport, C::kFirmware})
        EXPECT_EQ(Commands().RunTool(command), E_FAIL) << command;
    EXPECT_TRUE(runner.classes.isEmpty());
}

TEST_F(DeviceCommandsTest, SearchCommandRunsTheSearch)
{
    int searches = 0;
    // A counter takes the place of the real search, so nothing is sent to the network.
    m_frame.SetDeviceSearchCommand([&searches] { ++searches; });
    Tree()->setCurrentItem(Panel()->DeviceRoot());
    // Checked before the trigger because Qt ignores a trigger on a disabled action; the count
    // would then be 0 without telling why. The root is selected since the search is enabled only
    // there.
    ASSERT_TRUE(Enabled(CDeviceCommands::kSearch));
    m_frame.Action(CDeviceCommands::kSearch)->trigger();
    EXPECT_EQ(searches, 1);
}

} // namespace
