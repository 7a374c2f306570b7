/*
 * Hosts the two SMS tabs: BuildPage creates the server and client pages, and the accessors cast
 * them back.
 */
#include "SMSSettingBasePage.h"

#include "SMSContentSetting.h"
#include "SMSServerSetting.h"

CSMSSettingBasePage::CSMSSettingBasePage(CDeviceConfig* config, QWidget* parent) : CServiceTabHostPage(config, parent)
{
}

bool CSMSSettingBasePage::BuildPage()
{
    return AddPages(new CSMSServerSetting(DeviceConfig()), CSMSServerSetting::kTemplateId,
                    new CSMSContentSetting(DeviceConfig()), CSMSContentSetting::kTemplateId);
}

CSMSServerSetting* CSMSSettingBasePage::Server() const
{
    // The cast holds because BuildPage passes a CSMSServerSetting as the first page; change both
    // together.
    return static_cast<CSMSServerSetting*>(ServerPage());
}

CSMSContentSetting* CSMSSettingBasePage::Client() const
{
    return static_cast<CSMSContentSetting*>(ClientPage());
}
