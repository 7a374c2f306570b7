/*
 * Runs the DO page with the relay kind and delay limit.
 */
#include "RelaySettingPage.h"

#include "properties/IOChannelSetting.h"

CRelaySettingPage::CRelaySettingPage(QWidget* parent)
    : CDOSettingPage(Layout{kIoTypeRelay, 2, kLimitRelayPowerOnDelay}, parent)
{
}
