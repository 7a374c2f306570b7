/*
 * Puts two tabs, both on the page's device configuration, into the tab host; the accessors hand
 * the same two objects back under their own types.
 */
#include "RemoteActionBasePage.h"

#include "RemoteActionServerSetting.h"
#include "RemoteActionSetting.h"

CRemoteActionBasePage::CRemoteActionBasePage(CDeviceConfig* config, QWidget* parent) : CServiceTabHostPage(config, parent)
{
}

bool CRemoteActionBasePage::BuildPage()
{
    return AddPages(new CRemoteActionServerSetting(DeviceConfig()), CRemoteActionServerSetting::kTemplateId,
                    new CRemoteActionSetting(DeviceConfig()), CRemoteActionSetting::kTemplateId);
}

CRemoteActionServerSetting* CRemoteActionBasePage::Server() const
{
    // An unchecked cast: it holds because BuildPage itself creates the page, as this very type.
    return static_cast<CRemoteActionServerSetting*>(ServerPage());
}

CRemoteActionSetting* CRemoteActionBasePage::Client() const
{
    return static_cast<CRemoteActionSetting*>(ClientPage());
}
