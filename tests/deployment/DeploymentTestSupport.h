#pragma once
// Shared pieces of the deployment tests: fixture devices put into the device list as a search
// or a gateway would, small model files, and a container that records what the page asks of it.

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
};
