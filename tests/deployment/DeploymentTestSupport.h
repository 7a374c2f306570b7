#pragma once
// Shared pieces of the deployment tests: fixture devices put into the device list as a search
// or a gateway would, small model files, and a container that records what the page asks of it.

#include "MassDeployBasePage.h"
#include "MassDeployContainer.h"
#include "ShellTestSupport.h"

#include "Device.h"
#include "SearchResultEntry.h"

#include <cstdint>

// What a page last asked of its container, and how often.
class CRecordingContainer final : public IMassDeployContainer {
public:
    void EnableSubmit(bool enable) override
    {
        submit = enable;
        ++calls;
    }
    void EnableApplyToAll(bool enable) override
    {
        applyToAll = enable;
        ++calls;
    }
    void EnableRestore(bool enable) override
    {
        restore = enable;
        ++calls;
    }
    void RefreshOperationPage() override { ++refreshes; }

    bool submit = false;
    bool applyToAll = false;
    bool restore = false;
    int calls = 0;
    int refreshes = 0;
};

// Columns as the device name change page lays them out: logins before "Lock".
class CLoginTestPage final : public CMassDeployBasePage {
public:
    int Run() override { return 0; }
    enum { kColUserName = 7, kColPassword = 8, kColLock = 9, kColResult = 10 };
    explicit CLoginTestPage(ILogSink* log, QWidget* parent = nullptr);
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override { return column == kColUserName || column == kColPassword; }
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    using CMassDeployBasePage::CommitLoginCell;
};

// One found device as the tests describe it.
struct FixtureDevice {
    const char* name = "";
    const char* ip = "";
    uint16_t productId = 0;
    uint8_t macLast = 0;
    int32_t lockMode = 0;
    // Behind a gateway when the gateway name is given.
    const char* gatewayName = nullptr;
    const char* gatewayIp = "";
    int gatewayPort = 9400;
};

class DeploymentTest : public ShellTest {
protected:
    // "N-MAIN" (0x7001), the K3100 model "K-MAIN" (0x3100) and the edge controller "Q-MAIN"
    // (0x8810), each with their other product ids.
    DeploymentTest();

    // Appends the device to the device list, without telling the deployment page.
    CDevice* AddDevice(const FixtureDevice& fixture);
    static void SetLogin(CDevice* device, const char* user, const char* password);
};
