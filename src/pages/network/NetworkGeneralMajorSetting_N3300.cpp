/*
 * Puts "Wake On Call" first and forces it on Z3100 heads as well as on N3300 ones.
 */
#include "NetworkGeneralMajorSetting_N3300.h"

#include "DeviceConfigSlot.h"

CNetworkGeneralMajorSetting_N3300::CNetworkGeneralMajorSetting_N3300(QWidget* parent)
    : CNetworkGeneralMajorSetting(true, parent)
{
}

bool CNetworkGeneralMajorSetting_N3300::ForcesWakeOnCall(const CDeviceConfigSlot& head) const
{
    return head.IsN3300Model() || head.IsZ3100Model();
}
