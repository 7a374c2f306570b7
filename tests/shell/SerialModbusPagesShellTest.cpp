// The serial port, Modbus/TCP slave and Modbus/TCP master items of the main window's settings
// tree open their pages on a configuration of the shipped two-port model, with the program's own
// registrations.

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "ModbusDynamicAddressSetting.h"
#include "ModbusMasterSetting.h"
#include "ModbusMasterPointSetting.h"
#include "SerialSetting.h"
#include "SerialTagPage.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <QComboBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace {

// Puts a single N7600-C8A2 configuration into the main window and opens its communication pages by
// item id. The constructor selects the configuration once, so Open merely has to find and choose
// an item in the settings tree that is already filled. The tests then check the page's class, that
// it refers to the same configuration or port object, and the rows it starts with. The serial test
// also changes a port's mode and follows it into the property.
constexpr int kModbusSlaveItem = 5207;
constexpr int kModbusMasterDeviceItem = 5663;
constexpr int kModbusMasterAddressItem = 5664;
// Indexed by port number: 6052 is the item of port 0 and 6053 that of port 1.
constexpr int kPortItems[] = {6052, 6053};

class SerialModbusPagesShellTest : public ShellTest {
protected:
    SerialModbusPagesShellTest()
    {
        SetProgramFolder(QString());
        LoadModelProfiles();
        m_frame.resize(1200, 900);
        m_frame.InitPanels();
        m_config = CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        CDeviceForm* panel = m_frame.GetDeviceForm();
        panel->InsertConfigItem(panel->ConfigRoot(), m_config);
        panel->ShowTree(1);
        // Selecting the configuration fills the settings tree, so it has to come before a test's
        // first Open.
        panel->ConfigTree()->setCurrentItem(panel->ConfigRoot()->child(0));
    }

    // The page of the settings tree's item, chosen as a click does.
    CSettingPage* Open(int itemId)
    {
        CDeviceSettingDlg* tree = m_frame.GetSettingForm()->SettingTree();
        for (QTreeWidgetItemIterator it(tree->Tree()); *it; ++it) {
            // The first item with the id wins, and the walk ends there.
            if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == itemId) {
                tree->Tree()->setCurrentItem(*it);
                return tree->CurrentPage();
            }
        }
        return nullptr;
    }

    CMainFrame m_frame;
    CDeviceConfig* m_config = nullptr;
};

TEST_F(SerialModbusPagesShellTest, ModbusSlaveOpensTheAddressMap)
{
    CSettingPage* page = Open(kModbusSlaveItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* map = qobject_cast<CModbusDynamicAddressSetting*>(page);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->DeviceConfig(), m_config);
    EXPECT_EQ(map->List()->GetItemCount(), 3);
}

TEST_F(SerialModbusPagesShellTest, ModbusMasterDeviceOpensThePolledDevices)
{
    // The constructor leaves the prompter as it is, so messages from setup are dropped here and
    // the zero count below covers just the opening of this page.
    m_prompter.Clear();
    CSettingPage* page = Open(kModbusMasterDeviceItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* devices = qobject_cast<CModbusMasterSetting*>(page);
    ASSERT_NE(devices, nullptr);
    EXPECT_EQ(devices->DeviceConfig(), m_config);
    ASSERT_EQ(devices->List()->GetItemCount(), 4);
    // Rows and name suffixes both count from 0, so the last of the four rows carries the suffix 3.
    EXPECT_EQ(devices->List()->GetItemText(3, CModbusMasterSetting::kNameColumn), "ModbusTCPDevice_3");
    EXPECT_EQ(devices->SelectedRow(), 0);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(SerialModbusPagesShellTest, EachPortItemOpensItsSerialPortPageAndTagModeShowsTheTagPage)
{
    // The slot hands out properties through a general type; dynamic_cast gives null if the one
    // found is of another class, and the assertion stops the test before it is used.
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropSerial));
    ASSERT_NE(serial, nullptr);
    // Keeps the loop, kPortItems and the model in step: with another port count, the fixed bound
    // of 2 would miss ports or ask for one that is absent.
    ASSERT_EQ(serial->GetPortCount(), 2);
    for (int port = 0; port < 2; ++port) {
        // Adds the port number to failure messages. A failed ASSERT inside the loop leaves the
        // whole test, so port 1 is then not tried.
        SCOPED_TRACE(port);
        CSettingPage* page = Open(kPortItems[port]);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
        auto* serialPage = qobject_cast<CSerialSetting*>(page);
        ASSERT_NE(serialPage, nullptr);
        // Compared by address, which tells the two items apart: item 6053 must show port 1 and not
        // port 0 under another title.
        EXPECT_EQ(serialPage->Port(), serial->GetPort(port));
        // isVisibleTo asks whether the widget would show if the given ancestor did, so it gives an
        // answer although the fixture never calls show on the main window.
        EXPECT_FALSE(serialPage->TagPage()->isVisibleTo(serialPage));

        QComboBox* modes = serialPage->ModeList();
        // findText returns -1 when the entry is missing, and the assertion below keeps that from
        // being set as an index.
        const int tags = modes->findText(QStringLiteral("Modbus Serial Tag"));
        ASSERT_GE(tags, 0);
        modes->setCurrentIndex(tags);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so it is emitted by
        // hand to complete the imitation of a pick from the list.
        emit modes->activated(tags);
        EXPECT_EQ(serial->GetPort(port)->GetFunction(), kSerialModbusTags);
        EXPECT_TRUE(serialPage->TagPage()->isVisibleTo(serialPage));
    }
}

TEST_F(SerialModbusPagesShellTest, ModbusMasterAddressOpensThePollingProfiles)
{
    CDeviceSettingDlg* tree = m_frame.GetSettingForm()->SettingTree();
    QTreeWidgetItem* item = nullptr;
    // Walks the tree itself instead of calling Open, because the item is needed for its own text
    // and its parent's. The test on item ends the loop after the first match.
    for (QTreeWidgetItemIterator it(tree->Tree()); *it && !item; ++it) {
        if ((*it)->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == kModbusMasterAddressItem)
            item = *it;
    }
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(0), QStringLiteral("Address"));
    ASSERT_NE(item->parent(), nullptr);
    // "Address" says little alone; the parent's text shows that the item hangs under the master's
    // row.
    EXPECT_EQ(item->parent()->text(0), QStringLiteral("Modbus/TCP Master"));

    CSettingPage* page = Open(kModbusMasterAddressItem);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(qobject_cast<CPlaceholderPage*>(page), nullptr);
    auto* points = qobject_cast<CModbusMasterPointSetting*>(page);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->DeviceConfig(), m_config);
    // The same four devices that the device page lists are offered here, while the list of points
    // starts empty.
    EXPECT_EQ(points->DeviceList()->count(), 4);
    EXPECT_EQ(points->List()->GetItemCount(), 0);
}

} // namespace
