// The LAN page driven through its controls: the IP configuration options and which address
// controls they leave to the user, the option a Wi-Fi head stores on opening, the device address
// kept out of the expansion modules' addresses, the netmask check, and the fields stored as typed.

#include "NetworkLanSetting.h"

#include "NetworkPagesTestSupport.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"

#include "DeviceConfig.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Compared with the box text and with the log line, so a refused device address has to report the
// same sentence in both places.
const QString kRangeMessage = QStringLiteral("Device IP address cannot be in the range of expansion slot IP address.");
const QString kNetmaskMessage = QStringLiteral("The Netmask is invalid.");

// Adds to the shared models and harness the opening of a LAN page and the reading of its address
// controls. The tests act on the controls and then compare them with the network property of the
// same configuration.
class NetworkLanSettingTest : public NetworkPagesTest {
protected:
    // Opened as the settings tree opens it: the configuration first, then the window.
    CNetworkLanSetting* Open(CDeviceConfig* config)
    {
        // The page is made without a parent and gets its window in Create. The configuration and
        // the log sink are set before that call, so whatever the page loads or logs while it is
        // created already uses them.
        auto* page = new CNetworkLanSetting(nullptr);
        page->SetDeviceConfig(config);
        page->SetLogSink(&m_log);
        EXPECT_TRUE(page->Create(CNetworkLanSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(page);
        return page;
    }
    // Reads the control as text through the same helper for a full and a blank address; a blank
    // control gives an empty string, which is what the DNS check on a fresh page relies on.
    static QString Shown(CIPAddressCtrl* address)
    {
        QString text;
        GetIPAddressCtrlText(*address, text);
        return text;
    }
    // Chooses an entry through the open popup rather than by setting the index, so the page sees a
    // user's choice and stores it.
    void Pick(QComboBox* list, int index)
    {
        m_harness.Focus(list);
        list->showPopup();
        m_harness.PickListEntry(list, index);
    }
    // Gives one flag per address control, in the order of the page's own address constants, so a
    // whole row of states can be compared with one vector.
    std::vector<bool> AddressesEnabled(CNetworkLanSetting* page)
    {
        std::vector<bool> enabled;
        for (int address = 0; address < CNetworkLanSetting::kAddressCount; ++address)
            enabled.push_back(page->AddressControl(address)->isEnabled());
        return enabled;
    }
};

TEST_F(NetworkLanSettingTest, OnlyTheFirstOptionLeavesTheAddressesToTheUserAndK3100HeadsNeverTheirDns)
{
    // atFirst holds the enabled states expected while option 0 is chosen. They are checked on
    // opening and again after returning from DHCP.
    struct Case {
        const char* model;
        std::vector<bool> atFirst;
    };
    for (const Case& c : {Case{"NW-LAN", {true, true, true, true, true}}, Case{"NW-K3100", {true, true, true, false, false}}}) {
        CDeviceConfig* config = Add(c.model);
        CNetworkLanSetting* page = Open(config);
        QComboBox* list = page->IpConfigurationList();
        ASSERT_EQ(list->count(), 3) << c.model;
        EXPECT_EQ(list->itemText(1), "DHCP");
        EXPECT_TRUE(list->isEnabled());
        EXPECT_EQ(list->currentIndex(), 0);
        EXPECT_EQ(AddressesEnabled(page), c.atFirst) << c.model;
        // The last flag is false only in the K3100 row, so it also tells which head is being
        // tested and whether the DNS label should be dimmed along with its control.
        const bool k3100 = !c.atFirst.back();
        EXPECT_EQ(page->AddressLabel(CNetworkLanSetting::kDns1)->isEnabled(), !k3100) << c.model;
        EXPECT_EQ(Shown(page->AddressControl(CNetworkLanSetting::kIpAddress)), "192.168.1.40");
        EXPECT_EQ(Shown(page->AddressControl(CNetworkLanSetting::kDns1)), "");

        // Option 1 has to disable all five addresses, and going back to 0 has to restore the row
        // exactly: for the K3100 head the last two stay disabled instead of being switched on with
        // the others.
        Pick(list, 1);
        EXPECT_EQ(Network(config)->GetIPConfiguration(), 1);
        EXPECT_EQ(AddressesEnabled(page), std::vector<bool>(5, false)) << c.model;
        Pick(list, 0);
        EXPECT_EQ(Network(config)->GetIPConfiguration(), 0);
        EXPECT_EQ(AddressesEnabled(page), c.atFirst) << c.model;
        // The page is deleted before the next model opens its own in the same harness window.
        delete page;
    }
}

TEST_F(NetworkLanSettingTest, AWifiHeadStoresTheFirstOptionOnOpeningAndKeepsItFixed)
{
    CDeviceConfig* config = Add("NW-WIFI");
    // Option 2 is stored before opening, so the 0 read afterwards can only have been written by
    // the opening itself.
    Network(config)->SetIPConfiguration(2);
    CNetworkLanSetting* page = Open(config);
    EXPECT_EQ(Network(config)->GetIPConfiguration(), 0);
    EXPECT_EQ(page->IpConfigurationList()->currentIndex(), 0);
    EXPECT_FALSE(page->IpConfigurationList()->isEnabled());
    EXPECT_EQ(AddressesEnabled(page), std::vector<bool>(5, true));

    // A cellular head below the Wi-Fi modes keeps its choice.
    CDeviceConfig* cellular = Add("NW-CELL");
    Network(cellular)->SetIPConfiguration(2);
    CNetworkLanSetting* second = Open(cellular);
    EXPECT_EQ(Network(cellular)->GetIPConfiguration(), 2);
    EXPECT_TRUE(second->IpConfigurationList()->isEnabled());
    // With option 2 kept, the addresses are disabled here, whereas the Wi-Fi head above was moved
    // to option 0 and has them all enabled.
    EXPECT_EQ(AddressesEnabled(second), std::vector<bool>(5, false));
}

TEST_F(NetworkLanSettingTest, TheDeviceAddressStaysOutOfTheExpansionModulesAddresses)
{
    CDeviceConfig* config = Add("NW-LAN");
    ASSERT_EQ(Network(config)->SetPrivateIpFirstSlotSlaveModule(QStringLiteral("192.168.1.100")), 0);
    CNetworkLanSetting* page = Open(config);
    CIPAddressCtrl* address = page->AddressControl(CNetworkLanSetting::kIpAddress);
    struct Case {
        const char* typed;
        bool refused;
    };
    for (const Case& c : {Case{"192.168.1.100", true}, Case{"192.168.1.131", true}, Case{"192.168.1.99", false},
                          Case{"192.168.1.132", false}}) {
        Network(config)->SetIpAddress(QStringLiteral("10.1.1.1"));
        m_box.Recorder().Clear();
        m_log.Clear();
        EnterAddress(address, QString::fromLatin1(c.typed));
        EXPECT_EQ(Shown(address), QString::fromLatin1(c.typed)) << "the control keeps what was typed";
        if (c.refused) {
            ASSERT_EQ(m_box.Count(), 1u) << c.typed;
            EXPECT_EQ(m_box.Recorder().Last().text, kRangeMessage);
            EXPECT_EQ(m_log.Lines(), QStringList{kRangeMessage});
            EXPECT_EQ(Network(config)->GetIpAddress(), "10.1.1.1") << c.typed;
        } else {
            EXPECT_EQ(m_box.Count(), 0u) << c.typed;
            EXPECT_TRUE(m_log.Lines().isEmpty());
            EXPECT_EQ(Network(config)->GetIpAddress(), QString::fromLatin1(c.typed));
        }
    }
    m_harness.Focus(address->FieldEdit(0));
    // Clearing alone stores nothing that is checked here; the empty address is expected once the
    // control has been left.
    address->ClearAddress();
    m_harness.Leave();
    EXPECT_EQ(Network(config)->GetIpAddress(), "") << "a blank control stores an empty address";
}

TEST_F(NetworkLanSettingTest, WithoutAnExpansionAddressEveryDeviceAddressIsStored)
{
    CDeviceConfig* config = Add("NW-NOEXP");
    // The test depends on this model having no first module address. Without one there is no range
    // to compare with, so the check has to let any address through.
    ASSERT_EQ(Network(config)->GetPrivateIpFirstSlotSlaveModule(), "");
    CNetworkLanSetting* page = Open(config);
    for (const char* typed : {"192.168.127.1", "0.0.0.0", "192.168.1.1"}) {
        EnterAddress(page->AddressControl(CNetworkLanSetting::kIpAddress), QString::fromLatin1(typed));
        EXPECT_EQ(Network(config)->GetIpAddress(), QString::fromLatin1(typed));
    }
    EXPECT_EQ(m_box.Count(), 0u);
}

TEST_F(NetworkLanSettingTest, ANetmaskTheDeviceCannotUseIsRefusedAndLogged)
{
    CDeviceConfig* config = Add("NW-LAN");
    CNetworkLanSetting* page = Open(config);
    CIPAddressCtrl* mask = page->AddressControl(CNetworkLanSetting::kNetmask);
    // A good mask is stored first, because the refusals below are expected to put exactly this one
    // back.
    EnterAddress(mask, QStringLiteral("255.255.0.0"));
    EXPECT_EQ(Network(config)->GetNetmask(), "255.255.0.0");
    EXPECT_EQ(m_box.Count(), 0u);

    // The first mask has one bits after a zero bit, the second leaves no bits for hosts, and the
    // third is a blank control. Unlike a blank device address, a blank mask is refused.
    for (const char* typed : {"255.0.255.0", "255.255.255.255", ""}) {
        m_box.Recorder().Clear();
        m_log.Clear();
        EnterAddress(mask, QString::fromLatin1(typed));
        ASSERT_EQ(m_box.Count(), 1u) << typed;
        EXPECT_EQ(m_box.Recorder().Last().text, kNetmaskMessage);
        EXPECT_EQ(m_log.Lines(), QStringList{kNetmaskMessage});
        EXPECT_EQ(Network(config)->GetNetmask(), "255.255.0.0") << typed;
        EXPECT_EQ(Shown(mask), "255.255.0.0") << "the stored mask is shown again";
    }

    // With the stored mask emptied, a refusal has nothing to restore: the typed text stays in the
    // control while the property stays empty.
    Network(config)->SetNetmask(QString());
    EnterAddress(mask, QStringLiteral("255.0.255.0"));
    EXPECT_EQ(Shown(mask), "255.0.255.0") << "with no mask stored there is none to show again";
    EXPECT_EQ(Network(config)->GetNetmask(), "");
}

TEST_F(NetworkLanSettingTest, GatewayAndDnsAreStoredAsTyped)
{
    CDeviceConfig* config = Add("NW-LAN");
    CNetworkLanSetting* page = Open(config);
    EnterAddress(page->AddressControl(CNetworkLanSetting::kGateway), QStringLiteral("0.0.0.0"));
    EnterAddress(page->AddressControl(CNetworkLanSetting::kDns1), QStringLiteral("8.8.8.8"));
    // Only two octets are typed, so the other two are still blank when the control is left, and
    // the stored text becomes 1.2.0.0.
    EnterAddress(page->AddressControl(CNetworkLanSetting::kDns2), QStringLiteral("1.2"));
    EXPECT_EQ(Network(config)->GetGateway(), "0.0.0.0");
    EXPECT_EQ(Network(config)->GetDNS_0(), "8.8.8.8");
    EXPECT_EQ(Network(config)->GetDNS_1(), "1.2.0.0") << "blank octets read as 0";
    EXPECT_EQ(m_box.Count(), 0u);
}

} // namespace
