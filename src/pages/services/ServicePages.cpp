#include "ServicePages.h"

#include "TimerSetting.h"

#include "SettingPageFactory.h"

void RegisterServicePages()
{
    RegisterSettingPageClass(QStringLiteral("CTimerSetting"), MakeSettingPageMaker<CTimerSetting>());
}
