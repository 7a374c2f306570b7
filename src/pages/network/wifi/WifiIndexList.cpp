/*
 * Binds a combo box to a getter and setter of the network settings, which are looked up anew at
 * each call.
 */
#include "WifiIndexList.h"

#include "FieldBinder.h"

#include "properties/DeviceNetworkSettingProperty.h"

void BindWifiIndexList(QComboBox* list, std::function<CDeviceNetworkSettingProperty*()> network,
                       int (CDeviceNetworkSettingProperty::*get)() const, int (CDeviceNetworkSettingProperty::*set)(int),
                       std::function<void(int index)> after)
{
    BindComboOnChoice(
        list, [network, get] { return network() ? (network()->*get)() : -1; },
        [network, set, after](int index) {
            // An index of -1 means no entry is chosen, so neither the setter nor the follow-up
            // gets to see it.
            if (!network() || index < 0)
                return false;
            (network()->*set)(index);
            if (after)
                after(index);
            return true;
        });
}
