/*
 * Configures the inherited pulse page for relay pulse channels, with their own headings, limits
 * and the relay pulse width base.
 */
#include "RelayPulseSettingPage.h"

#include "properties/IOChannelSetting.h"

CRelayPulseSettingPage::CRelayPulseSettingPage(QWidget* parent)
    : CPulseSettingPage(Layout{kIoTypeRelayPulse, 65103, 65104, 100, kLimitRelayPulseOnWidth, kLimitRelayPulseOffWidth,
                               kLimitRelayPulseCount, kLimitRelayPulsePowerOnDelay, true},
                        parent)
{
}
