/*
 * Hosts the server and client command pages as two tabs and hands them back by their own types.
 */
#include "CGICommandSettingBasePage.h"

#include "CGICommandServerSetting.h"
#include "CGICommandSetting.h"

CCGICommandSettingBasePage::CCGICommandSettingBasePage(CDeviceConfig* config, QWidget* parent)
    : CServiceTabHostPage(config, parent)
{
}

bool CCGICommandSettingBasePage::BuildPage()
{
    // The server page goes first and the client page second; the casts in Server and Client rely
    // on this order.
    return AddPages(new CCGICommandServerSetting(DeviceConfig()), CCGICommandServerSetting::kTemplateId,
                    new CCGICommandSetting(DeviceConfig()), CCGICommandSetting::kTemplateId);
}

CCGICommandServerSetting* CCGICommandSettingBasePage::Server() const
{
    return static_cast<CCGICommandServerSetting*>(ServerPage());
}

CCGICommandSetting* CCGICommandSettingBasePage::Client() const
{
    return static_cast<CCGICommandSetting*>(ClientPage());
}
