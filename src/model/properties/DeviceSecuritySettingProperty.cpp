/*
 * Keeps the model key for GetModelKey and reads no ini values.
 */
#include "DeviceSecuritySettingProperty.h"

int CDeviceSecuritySettingProperty::InitFromModelIni(const QString& modelKey)
{
    m_modelKey = modelKey;
    return 0;
}
