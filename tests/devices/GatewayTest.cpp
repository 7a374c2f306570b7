/*
 * Feeds CGateway small device lists and checks which devices it keeps and how many messages the
 * user gets. Write wraps the given elements in a root and returns the path, LoadDeviceList reads
 * it, and the recording prompter counts the messages. Reading begins at the first Device element
 * and goes on through its later siblings. An error ends the reading with one message but keeps the
 * devices read before it.
 */
#include "DevicesTestSupport.h"
#include "Gateway.h"

namespace {

class GatewayList : public DevicesTest {
protected:
    QString Write(const QByteArray& body)
    {
        return m_folders.WriteFile(QStringLiteral("gw/OVDEVTMP.xml"), "<?xml version=\"1.0\"?>\r\n<Root>" + body + "</Root>");
    }
    // The gateway keeps a pointer to this row and returns the same pointer from GetGatewayInfo, so
    // the row has to outlive it.
    GatewayRow m_row{QStringLiteral("GVX 1"), QStringLiteral("10.1.1.1"), 9400};
};

const QByteArray kFirst =
    "<Device ModHwId=\"0x7601\" MAC=\"00-60-E9-0a-0b-0c\" IP=\"192.168.1.20\" UniqueID=\"4\" ServerName=\"Pump\"/>";

// Info stands before the first Device and is passed over. After that the element name no longer
// matters: Node counts as a device, while Empty, which has no attributes, is skipped without a
// message.
TEST_F(GatewayList, ReadsTheFirstDeviceAndEveryLaterSibling)
{
    CGateway gateway(&m_row);
    EXPECT_EQ(gateway.LoadDeviceList(Write("<Info a=\"1\"/>" + kFirst + "<Empty/>"
                                           "<Node ModHwId=\"0x3100\" MAC=\"00:60:e9:00:00:02\" IP=\"10.0.0.2\" "
                                           "UniqueID=\"5\" ServerName=\"Tank\" WebPort=\"8080\" ModbusPort=\"1502\"/>")),
              0);
    ASSERT_EQ(gateway.GetDeviceCount(), 2);
    const GatewayDeviceEntry* pump = gateway.GetDevice(0);
    EXPECT_EQ(pump->productId, 0x7601);
    EXPECT_EQ(int(pump->entry.record.ModHwId), 0x7601);
    const uint8_t mac[6] = {0x00, 0x60, 0xE9, 0x0A, 0x0B, 0x0C};
    EXPECT_EQ(std::memcmp(pump->mac, mac, 6), 0);
    EXPECT_EQ(std::memcmp(pump->entry.record.MAC, mac, 6), 0);
    // The first number is in the highest byte: 192, 168, 1 and 20 are C0, A8, 01 and 14.
    EXPECT_EQ(pump->address, 0xC0A80114u);
    EXPECT_STREQ(pump->entry.record.IP, "192.168.1.20");
    EXPECT_EQ(pump->uniqueId, 4);
    EXPECT_STREQ(pump->serverName, "Pump");
    EXPECT_STREQ(pump->entry.record.ServerName, "Pump");
    // The first device names no ports and gets 80 and 502, while the second supplies its own.
    EXPECT_EQ(pump->entry.webPort, 80);
    EXPECT_EQ(pump->entry.modbusPort, 502);
    EXPECT_EQ(pump->checked, 0);
    EXPECT_EQ(gateway.GetDevice(1)->entry.webPort, 8080);
    EXPECT_EQ(gateway.GetDevice(1)->entry.modbusPort, 1502);
    EXPECT_EQ(gateway.GetDevice(2), nullptr);
    EXPECT_EQ(gateway.GetDevice(-1), nullptr);
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(CGateway::GetDeviceLabel(&m_row, *pump), QStringLiteral("GVX 1-N7600 Ethernet-192.168.1.20"));
    EXPECT_EQ(gateway.CopyDevices().size(), 2u);
    // The copied list holds the same pointers as the gateway, so its entries are not separate
    // devices.
    EXPECT_EQ(gateway.CopyDevices()[1], gateway.GetDevice(1));
}

TEST_F(GatewayList, NoDeviceChildLeavesTheListEmptyWithoutAMessage)
{
    CGateway gateway(&m_row);
    // This element has an attribute but isn't named Device, so reading never begins. An empty list
    // is a normal result and not an error.
    gateway.LoadDeviceList(Write("<Other ModHwId=\"0x1\"/>"));
    EXPECT_EQ(gateway.GetDeviceCount(), 0);
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(GatewayList, AMissingRequiredAttributeEndsReadingWithOneMessage)
{
    CGateway gateway(&m_row);
    // The middle device lacks UniqueID. The one before it stays in the list, and the complete one
    // after it is not reached.
    gateway.LoadDeviceList(Write(kFirst + "<Device ModHwId=\"0x7601\" MAC=\"00-60-E9-0a-0b-0d\" IP=\"1.2.3.4\" ServerName=\"X\"/>"
                           + kFirst));
    EXPECT_EQ(gateway.GetDeviceCount(), 1);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Error: Parsing Configuration file failed."));
}

TEST_F(GatewayList, HostileTextsAreCutAndABadMacEndsReading)
{
    CGateway gateway(&m_row);
    const QByteArray longName(90, 'n');
    // Overlong texts and a malformed MAC are treated differently. The first device is kept with
    // its name cut from 90 to 59 characters in both copies and its address cut to 15. The second,
    // whose MAC has two bytes, ends the reading.
    gateway.LoadDeviceList(Write("<Device ModHwId=\"0x7601\" MAC=\"00-60-E9-0a-0b-0c\" IP=\"192.168.100.200.300.400\" "
                                 "UniqueID=\"1\" ServerName=\"" + longName + "\"/>"
                                 "<Device ModHwId=\"0x7601\" MAC=\"00-60\" IP=\"1.2.3.4\" UniqueID=\"2\" ServerName=\"S\"/>"));
    ASSERT_EQ(gateway.GetDeviceCount(), 1);
    EXPECT_EQ(std::string(gateway.GetDevice(0)->serverName), std::string(59, 'n'));
    EXPECT_EQ(std::string(gateway.GetDevice(0)->entry.record.ServerName), std::string(59, 'n'));
    EXPECT_STREQ(gateway.GetDevice(0)->entry.record.IP, "192.168.100.200");
    EXPECT_EQ(m_prompter.Count(), 1u);
}

TEST_F(GatewayList, AFileThatIsNoXmlGivesTheMessage)
{
    CGateway gateway(&m_row);
    // Broken text and a missing file each give one message, hence two in all. Clearing the list
    // that is still empty returns 0.
    gateway.LoadDeviceList(m_folders.WriteFile(QStringLiteral("gw/bad.xml"), "<<<"));
    gateway.LoadDeviceList(m_folders.Path(QStringLiteral("gw/missing.xml")));
    EXPECT_EQ(gateway.GetDeviceCount(), 0);
    EXPECT_EQ(m_prompter.Count(), 2u);
    EXPECT_EQ(gateway.ClearDevices(), 0);
    EXPECT_EQ(gateway.GetGatewayInfo(), &m_row);
}

TEST_F(GatewayList, ModelDisplayNameOfAnUnknownIdIsEmpty)
{
    EXPECT_EQ(CGateway::GetModelDisplayName(kK3100Id), QStringLiteral("K3100 sixteen inputs"));
    EXPECT_TRUE(CGateway::GetModelDisplayName(kUnknownId).isEmpty());
}

} // namespace
