#include "DeviceIOProperty.h"

int CDeviceIOProperty::ImportAliasSection(CDeviceTextReader&, QString& nextHeader)
{
    nextHeader.clear();
    return 0;
}

int CDeviceIOProperty::RegisterDataCenterObjects()
{
    return 0;
}
