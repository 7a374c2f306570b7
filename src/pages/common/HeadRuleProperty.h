#pragma once
// The logic-rule property of a configuration's main unit, which the setting pages ask before
// they delete a setting that rules may use.

class CDeviceConfig;
class CTFproperty;

// Slot 0's rule property; null when the configuration, its main unit or the property is missing.
CTFproperty* FindHeadRuleProperty(const CDeviceConfig* config);
