#include "DeviceP2PPropertyEx.h"

void CDeviceP2PPropertyEx::ClearRuleMarks() {}
