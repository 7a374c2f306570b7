#pragma once
// A drop-down list of the Wi-Fi tabs bound to one option index of the main unit's network
// settings: it shows the stored index and stores the entry the user picks, by mouse or keys, at
// once, then runs the follow-up with it.

#include <QString>

#include <functional>

class CDeviceNetworkSettingProperty;
class QComboBox;

void BindWifiIndexList(QComboBox* list, std::function<CDeviceNetworkSettingProperty*()> network,
                       int (CDeviceNetworkSettingProperty::*get)() const, int (CDeviceNetworkSettingProperty::*set)(int),
                       std::function<void(int index)> after = {});
