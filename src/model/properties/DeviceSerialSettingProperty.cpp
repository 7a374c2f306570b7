#include "DeviceSerialSettingProperty.h"

int CDeviceSerialSettingProperty::RegisterDataCenterObjects()
{
    return 0;
}
