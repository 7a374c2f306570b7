/*
 * Gives the deployment tests their models, devices and logins. The fixture registers three models
 * when it is built; AddDevice then fills a search entry, hands it to the shared device manager and
 * returns the manager's device, on which SetLogin can write a user name and password.
 */
#include "DeploymentTestSupport.h"

#include "DeviceMgr.h"

#include <cstring>
#include <iterator>

CLoginTestPage::CLoginTestPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    static const MassDeployColumn columns[] = {
        {kColUserName, IDS_USERNAME, 80}, {kColPassword, IDS_PASSWORD, 80}, {kColLock, IDS_LOCK, 40}, {kColResult, IDS_RESULT, 80}};
    InitColumns(columns, static_cast<int>(std::size(columns)));
}

void CLoginTestPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

DeploymentTest::DeploymentTest()
{
    AddModel({QStringLiteral("N-MAIN"),
              {{"Model", "N-Main"}, {"HWID", "0x7001"}, {"WTHWID", "0x7a01"}, {"CHWID", "0x7c01"}, {"CWTHWID", "0x7d01"}},
              {"GeneralInfo"}});
    AddModel({QStringLiteral("K-MAIN"), {{"Model", "K-Main"}, {"HWID", "0x3100"}, {"IsK3100Device", "1"}}, {"GeneralInfo"}});
    AddModel({QStringLiteral("Q-MAIN"), {{"Model", "Q-Main"}, {"HWID", "0x8810"}, {"IsiQ8810Device", "1"}}, {"GeneralInfo"}});
}

CDevice* DeploymentTest::AddDevice(const FixtureDevice& fixture)
{
    SearchResultEntry entry;
    // Copies at most one byte less than the field holds, so a longer name is cut and the last byte
    // stays untouched.
    std::strncpy(entry.record.ServerName, fixture.name, sizeof entry.record.ServerName - 1);
    std::strncpy(entry.record.IP, fixture.ip, sizeof entry.record.IP - 1);
    entry.record.ModHwId = fixture.productId;
    // Devices differ only in the last byte: macLast 1 gives 00-D0-C9-AB-0C-01.
    const uint8_t mac[6] = {0x00, 0xD0, 0xC9, 0xAB, 0x0C, fixture.macLast};
    std::memcpy(entry.record.MAC, mac, sizeof mac);
    entry.record.LockMode = fixture.lockMode;
    CDevice* device = CDeviceMgr::GetInstance()->AddFromSearchEntry(entry);
    // A null gateway name means a direct device, and the gateway's address and port are then
    // ignored. With a name, the address must not be null, as strlen reads it.
    if (fixture.gatewayName) {
        device->SetFromGateway(1);
        device->SetGatewayIP(fixture.gatewayIp, static_cast<int>(std::strlen(fixture.gatewayIp)));
        device->SetGatewayPort(fixture.gatewayPort);
        device->SetGatewayName(QString::fromUtf8(fixture.gatewayName));
    }
    return device;
}

void DeploymentTest::SetLogin(CDevice* device, const char* user, const char* password)
{
    device->SetUserName(user, static_cast<int>(std::strlen(user)));
    device->SetPassword(password, static_cast<int>(std::strlen(password)));
}
