#pragma once
// The logic-rule property of a configuration's main unit (slot 0), which keeps every service
// list the rule pages and the service pages edit.

class CDeviceConfig;
class CTFproperty;

// Null when there is no configuration, no slot 0 or no rule property on it.
CTFproperty* FindHeadRuleProperty(const CDeviceConfig* config);
