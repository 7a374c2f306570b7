/*
 * Registers the maker of CIOSetting under its class name.
 */
#include "IOChannelPages.h"

#include "IOSetting.h"

#include "SettingPageFactory.h"

void RegisterIOChannelPages()
{
    RegisterSettingPageClass(QStringLiteral("CIOSetting"), MakeSettingPageMaker<CIOSetting>());
}
