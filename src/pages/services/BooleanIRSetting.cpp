/*
 * Configures the shared internal register page for the BIR type with Bool values.
 */
#include "BooleanIRSetting.h"

#include "properties/IOChannelSetting.h"

CBooleanIRSetting::CBooleanIRSetting(CDeviceConfig* config, QWidget* parent)
    : CInternalRegisterSetting({kIoTypeBIR, 5680, 60051, ValueKind::Bool, kNameMax, 1}, config, parent)
{
}
