/*
 * Sets up the shared register page for kIoTypeFIR, with Float as its value kind.
 */
#include "FloatInternalRegisterSetting.h"

#include "properties/IOChannelSetting.h"

CFloatInternalRegisterSetting::CFloatInternalRegisterSetting(CDeviceConfig* config, QWidget* parent)
    : CInternalRegisterSetting({kIoTypeFIR, 3019, 60058, ValueKind::Float, 0, 0}, config, parent)
{
}
