#include "DeviceDataLoggingProperty.h"

void CDeviceDataLoggingProperty::InitvTag() {}
