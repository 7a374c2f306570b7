/*
 * Registers a maker for each of the four security pages under the page's class name, so that a
 * page can be made from the name alone; a name has to be registered before a page is asked for by
 * it.
 */
#include "SecurityPages.h"

#include "SecurityAccessControlSetting.h"
#include "SecurityServiceSetting.h"
#include "SecurityUserAccountSetting.h"
#include "SecurityUserSetting.h"

#include "SettingPageFactory.h"

void RegisterSecurityPages()
{
    RegisterSettingPageClass(QStringLiteral("CSecurityAccessControlSetting"),
                             MakeSettingPageMaker<CSecurityAccessControlSetting>());
    RegisterSettingPageClass(QStringLiteral("CSecurityServiceSetting"), MakeSettingPageMaker<CSecurityServiceSetting>());
    RegisterSettingPageClass(QStringLiteral("CSecurityUserAccountSetting"),
                             MakeSettingPageMaker<CSecurityUserAccountSetting>());
    RegisterSettingPageClass(QStringLiteral("CSecurityUserSetting"), MakeSettingPageMaker<CSecurityUserSetting>());
}
