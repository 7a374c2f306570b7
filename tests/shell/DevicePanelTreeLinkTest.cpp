// The device panel as the search tabs reach it: new results and gateway devices become items of
// the Device Library, and a device's item takes a label by its device.

#include "DevicePanelTreeLink.h"
#include "DeviceForm.h"
#include "MainFrame.h"
#include "ShellTestSupport.h"

#include "DeviceMgr.h"
#include "Gateway.h"
#include "GatewaySettings.h"
#include "ProgramSettings.h"

#include <QTreeWidget>

#include <cstring>

namespace {

// The last byte of the MAC differs from call to call, so the records stand for separate devices by
// MAC as well as by address.
SearchResultEntry MakeEntry(const char* server, const char* ip, uint16_t productId, uint8_t lastMacByte)
{
    SearchResultEntry entry;
    std::strncpy(entry.record.ServerName, server, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, ip, sizeof entry.record.IP - 1);
    entry.record.ModHwId = productId;
    entry.record.MAC[5] = lastMacByte;
    return entry;
}

class DevicePanelTreeLinkTest : public ShellTest {
protected:
    DevicePanelTreeLinkTest()
    {
        // The HWID matches the 0x7001 of the test entries. A result whose product id belongs to no
        // loaded model would get no item.
        AddModel({QStringLiteral("N-MAIN"), {{"Model", "N-Main"}, {"HWID", "0x7001"}}, {"GeneralInfo"}});
        SetAskSearch(QStringLiteral("0"));
        m_frame.InitPanels();
    }
    // The device manager outlives a single test, so it is released to keep these devices out of
    // the next one. This body runs before the members are destroyed, so the window still exists at
    // that moment.
    ~DevicePanelTreeLinkTest() override { CDeviceMgr::ReleaseInstance(); }
    QTreeWidgetItem* Root() { return m_frame.GetDeviceForm()->DeviceRoot(); }

    CMainFrame m_frame;
    // Holds a pointer to the frame and is therefore declared after it: the frame is built first
    // and destroyed last.
    CDevicePanelTreeLink m_link{&m_frame};
};

TEST_F(DevicePanelTreeLinkTest, ResultsAndGatewayDevicesBecomeItemsAndTakeLabels)
{
    auto& results = CDeviceMgr::GetInstance()->GetSearchResults();
    results.push_back(std::make_unique<SearchResultEntry>(MakeEntry("Known", "10.0.0.8", 0x7001, 1)));
    m_link.AddNewDevicesToTree();
    ASSERT_EQ(Root()->childCount(), 1);

    // Declared before the gateway that is built from its address, so it outlives it.
    GatewayRow row{QStringLiteral("North"), QStringLiteral("10.9.0.1"), 9400};
    CGateway gateway(&row);
    GatewayDeviceEntry entry;
    entry.entry = MakeEntry("Remote", "192.168.9.1", 0x7001, 2);
    m_link.AddGatewayDevicesToTree(&gateway, &entry);
    ASSERT_EQ(Root()->childCount(), 2);
    // Devices and items are in the order they were added, so index 1 is the remote device both in
    // the manager and under the root.
    CDevice* remote = CDeviceMgr::GetInstance()->GetAt(1);
    EXPECT_TRUE(remote->IsFromGateway());

    m_link.SetDeviceItemText(remote, QStringLiteral("North-N-Main-192.168.9.1"));
    EXPECT_EQ(Root()->child(1)->text(0), QStringLiteral("North-N-Main-192.168.9.1"));
    EXPECT_EQ(Root()->child(0)->text(0), QStringLiteral("Known - 10.0.0.8"));
    // A text set by hand lasts until the next refresh, which builds the label again from gateway
    // name, device name and address. The text set above has the model name in the middle, so the
    // two cannot be confused.
    m_link.RefreshDeviceLabels();
    EXPECT_EQ(Root()->child(1)->text(0), QStringLiteral("North - Remote - 192.168.9.1"));
    m_link.ExpandDeviceTree();
    EXPECT_TRUE(Root()->isExpanded());

    // A device without an item, and a link without a window, change nothing.
    CDevice loose(MakeEntry("Loose", "10.0.0.9", 0x7001, 3));
    m_link.SetDeviceItemText(&loose, QStringLiteral("x"));
    // Without a window the calls must return quietly. The labels compared below would show "x" or
    // "y" if one of them had reached an item.
    CDevicePanelTreeLink none(nullptr);
    none.AddNewDevicesToTree();
    none.SetDeviceItemText(remote, QStringLiteral("y"));
    none.RefreshDeviceLabels();
    EXPECT_EQ(Root()->child(0)->text(0), QStringLiteral("Known - 10.0.0.8"));
    EXPECT_EQ(Root()->child(1)->text(0), QStringLiteral("North - Remote - 192.168.9.1"));
}

} // namespace
