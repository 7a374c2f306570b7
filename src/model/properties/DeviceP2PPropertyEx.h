#pragma once
// Peer-to-peer rules of a main unit ("P2PClientSetting"). Its rules name slots of any
// configuration of the group, so renumbering passes mark what they moved and clear the marks
// afterwards (ClearRuleMarks), lest a rule move twice in one pass. No rules are held yet.

#include "DeviceConfigProperty.h"

class CDeviceP2PPropertyEx : public CDeviceConfigProperty {
public:
    CDeviceP2PPropertyEx(CDeviceConfig* config, CDeviceConfigSlot* slot) : CDeviceConfigProperty(kPropP2P, 1, config, slot)
    {
    }

    virtual void ClearRuleMarks();
};
