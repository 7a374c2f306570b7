#pragma once
// The network page tests' fixture models: an Ethernet head, a K3100 head, cellular heads below
// the Wi-Fi modes (a plain one, an N3300 and a Z3100 one), a Wi-Fi head, each with the general
// information and network kinds, and an Ethernet head without a first expansion module address; and the typing of an address into an address field.

#include "BoxPrompter.h"
#include "ModelTestSupport.h"
#include "PageHarness.h"
#include "RecordingLog.h"

#include "DeviceConfigGroup.h"

class CDeviceNetworkSettingProperty;
class CIPAddressCtrl;

class NetworkPagesTest : public ModelTest {
protected:
    NetworkPagesTest();

    CDeviceConfig* Add(const char* model) { return m_group.AddDeviceConfig(QString::fromLatin1(model)); }
    static CDeviceNetworkSettingProperty* Network(CDeviceConfig* config);
    // Empties the field, types the text into it as the user does and leaves it.
    void EnterAddress(CIPAddressCtrl* address, const QString& text);

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness;
    CBoxPrompter m_box{m_harness};
    CRecordingLog m_log;
};
