/*
 * Builds the device models of the network page tests: the constructor puts the general lines and
 * ini sections of each into a TestModel and hands it to AddModel, so a test can add a device by
 * its model key. The models share one LAN section and differ in their general keys and in what is
 * appended to that section. EnterAddress then plays a user's input on an address field, and
 * Network gives the property in which a test reads the outcome.
 */
#include "NetworkPagesTestSupport.h"

#include "IPAddressCtrl.h"

#include "HeadProperties.h"

#include <QLineEdit>

namespace {

const QString kLan = QStringLiteral("\n[LAN]\nIpConfig=Static,DHCP,BOOTP\nIpAddress=192.168.1.40\nMask=255.255.255.0\n"
                                    "Gateway=192.168.1.254\nExpansionSlotStartIpddress=192.168.127.1\nIdleTimeout=60\n");

} // namespace

NetworkPagesTest::NetworkPagesTest()
{
    struct Fixture {
        const char* key;
        const char* hwid;
        const char* general;
        int k3100;
        const char* cellular;
    };
    const Fixture fixtures[] = {
        {"NW-LAN", "0x7101", "", 0, ""},
        {"NW-K3100", "0x7102", "", 1, ""},
        {"NW-CELL", "0x7103", "CellularEnable=1\nCellularMode=3\n", 0, "\n[CELLULAR]\nMaxCallerIDCount=5\n"},
        {"NW-N3300", "0x7104", "CellularEnable=1\nCellularMode=3\nIsN3300Device=1\n", 0,
         "\n[CELLULAR]\nMaxCallerIDCount=3\n"},
        {"NW-Z3100", "0x7105", "CellularEnable=1\nCellularMode=19\nIsZ3100Device=1\n", 0, "\n[CELLULAR]\n"},
        {"NW-WIFI", "0x7106", "CellularEnable=1\nCellularMode=21\n", 0, "\n[WIFI]\n"},
        {"NW-NOEXP", "0x7107", "", 0, ""},
    };
    for (const Fixture& f : fixtures) {
        TestModel model = MakeModel(QString::fromLatin1(f.key), QString::fromLatin1(f.key),
                                    {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")});
        model.hwid = QString::fromLatin1(f.hwid);
        model.k3100 = f.k3100;
        model.general = QString::fromLatin1(f.general);
        model.extra = kLan + QString::fromLatin1(f.cellular);
        // The text to remove must match kLan exactly, line end included, or the address would stay
        // in the model.
        if (model.key == QLatin1String("NW-NOEXP"))
            model.extra.remove(QStringLiteral("ExpansionSlotStartIpddress=192.168.127.1\n"));
        AddModel(model);
    }
}

CDeviceNetworkSettingProperty* NetworkPagesTest::Network(CDeviceConfig* config)
{
    return NetworkOf(config);
}

void NetworkPagesTest::EnterAddress(CIPAddressCtrl* address, const QString& text)
{
    m_harness.Focus(address->FieldEdit(0));
    // Clearing between focus and typing keeps old octets from mixing with the new text.
    address->ClearAddress();
    m_harness.Type(text);
    m_harness.Leave();
}
