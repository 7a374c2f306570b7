// The shipped model files give every main unit with a Modbus table its items without overlaps,
// masters with the record defaults where the unit polls, and peer-to-peer limits where enabled.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/DeviceP2PPropertyEx.h"

#include <gtest/gtest.h>

namespace {

// Creates a configuration from every loaded profile and checks its slot 0. A unit without one of
// the two properties is passed over, not failed.
TEST(ModbusShippedModelsTest, TablesMastersAndPeerToPeerLimits)
{
    SetProgramFolder(QString());
    // Without profiles the loop below would not run, and its checks would pass without having
    // looked at anything.
    ASSERT_GT(LoadModelProfiles(), 0);
    CDeviceConfigGroup group(QStringLiteral("Group 1"));
    int withMasters = 0;
    for (int i = 0; i < GetModelProfileCount(); ++i) {
        const ModelProfile* profile = GetModelProfile(i);
        CDeviceConfigSlot* slot = group.AddDeviceConfig(profile->Name)->GetSlot(0);
        // Added to the messages in the loop, since a failure would otherwise not tell which model
        // it came from.
        const std::string name = profile->Name.toStdString();
        if (auto* modbus = dynamic_cast<CDeviceModbusSettingProperty*>(slot->GetPropertyByType(kPropModbus))) {
            EXPECT_GT(modbus->GetAddressItemCount(), 0) << name;
            for (int k = 0; k < modbus->GetAddressItemCount(); ++k) {
                const CModbusAddressItem* item = modbus->GetAddressItem(k);
                EXPECT_FALSE(item->Description.isEmpty()) << name;
                // 1 to 4 are the standard Modbus read functions: coils, discrete inputs, holding
                // registers and input registers.
                EXPECT_GE(item->FuncCode, 1) << name;
                EXPECT_LE(item->FuncCode, 4) << name;
                EXPECT_GT(item->TotalChannel, 0) << name;
            }
            EXPECT_EQ(modbus->CheckAddressOverlap(), QString()) << name;
            for (CModbusMasterDevice* device : modbus->GetMasterDeviceList()) {
                // 502 is the standard Modbus TCP port.
                EXPECT_EQ(device->Port, 502) << name;
                EXPECT_EQ(device->DelayBetweenPolls, 1000) << name;
                EXPECT_EQ(device->IpAddress, 0u) << name;
                // The name ends in the device's own Index, so index 2 expects
                // ModbusTCPMasterDeviceStatus_2.
                EXPECT_EQ(device->StatusTagName, QStringLiteral("ModbusTCPMasterDeviceStatus_%1").arg(device->Index)) << name;
            }
            if (modbus->GetMasterDeviceCount() > 0) {
                ++withMasters;
                EXPECT_GT(modbus->GetMasterProfileMaxCount(), 0) << name;
            }
        }
        if (auto* p2p = dynamic_cast<CDeviceP2PPropertyEx*>(slot->GetPropertyByType(kPropP2P))) {
            EXPECT_EQ(p2p->GetRuleQuantity(), 16) << name;
            EXPECT_EQ(p2p->GetPort(), 9300) << name;
        }
    }
    // Proves that the master checks ran for at least one model; a device list that is empty
    // everywhere would satisfy them too.
    EXPECT_GT(withMasters, 0);
    FreeModelProfiles();
}

} // namespace
