/*
 * Sets up the shared register page for kIoTypeDWIR with DWord values.
 */
#include "DWORDIRSetting.h"

#include "properties/IOChannelSetting.h"

CDWORDIRSetting::CDWORDIRSetting(CDeviceConfig* config, QWidget* parent)
    : CInternalRegisterSetting({kIoTypeDWIR, 5681, 60051, ValueKind::DWord, kNameMax, 0}, config, parent)
{
}
