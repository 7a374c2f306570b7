/*
 * Ties class names to makers of the rule service pages, so that a page can be created from its
 * name alone; RegisterServicePages has to run before such a name is looked up.
 */
#include "ServicePages.h"

#include "CGICommandSettingBasePage.h"
#include "InternalRegisterBasePage.h"
#include "RemoteActionBasePage.h"
#include "SMSSettingBasePage.h"
#include "ScheduleBasePage.h"
#include "TimerSetting.h"

#include "SettingPageFactory.h"

void RegisterServicePages()
{
    // The key is plain text that the compiler does not compare with the class, so renaming a class
    // leaves its key behind.
    RegisterSettingPageClass(QStringLiteral("CTimerSetting"), MakeSettingPageMaker<CTimerSetting>());
    RegisterSettingPageClass(QStringLiteral("CScheduleBasePage"), MakeSettingPageMaker<CScheduleBasePage>());
    RegisterSettingPageClass(QStringLiteral("CInternalRegisterBasePage"), MakeSettingPageMaker<CInternalRegisterBasePage>());
    RegisterSettingPageClass(QStringLiteral("CCGICommandSettingBasePage"), MakeSettingPageMaker<CCGICommandSettingBasePage>());
    RegisterSettingPageClass(QStringLiteral("CRemoteActionBasePage"), MakeSettingPageMaker<CRemoteActionBasePage>());
    RegisterSettingPageClass(QStringLiteral("CSMSSettingBasePage"), MakeSettingPageMaker<CSMSSettingBasePage>());
}
