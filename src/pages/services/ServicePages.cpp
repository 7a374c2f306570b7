#include "ServicePages.h"

#include "InternalRegisterBasePage.h"
#include "ScheduleBasePage.h"
#include "TimerSetting.h"

#include "SettingPageFactory.h"

void RegisterServicePages()
{
    RegisterSettingPageClass(QStringLiteral("CTimerSetting"), MakeSettingPageMaker<CTimerSetting>());
    RegisterSettingPageClass(QStringLiteral("CScheduleBasePage"), MakeSettingPageMaker<CScheduleBasePage>());
    RegisterSettingPageClass(QStringLiteral("CInternalRegisterBasePage"), MakeSettingPageMaker<CInternalRegisterBasePage>());
}
