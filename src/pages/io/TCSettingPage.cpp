/*
 * Sets up the RTD page for thermocouples, with sensors 8 to 10 raw.
 */
#include "TCSettingPage.h"

#include "properties/IOChannelSetting.h"

CTCSettingPage::CTCSettingPage(QWidget* parent)
    : CRTDSettingPage(Layout{kIoTypeTC, {2069, 2070, 576, 8008}, 100, kLimitTCSlope, kLimitTCOffset, 8, 10, false, true},
                      parent)
{
}
