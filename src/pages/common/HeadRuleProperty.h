#pragma once
// The logic-rule property of a configuration's main unit, which the pages ask directly before a
// change that rules depend on (a serial tag's data type, a message target going).

class CDeviceConfig;
class CTFproperty;

// Slot 0's rule property; null without a configuration, a main unit or rules on it.
CTFproperty* FindHeadRuleProperty(const CDeviceConfig* config);
