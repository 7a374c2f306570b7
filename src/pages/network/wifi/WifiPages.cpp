/*
 * Registers the maker of the Wi-Fi host page by class name.
 */
#include "WifiPages.h"

#include "WifiBasePage.h"

#include "SettingPageFactory.h"

void RegisterWifiPages()
{
    RegisterSettingPageClass(QStringLiteral("CWifiBasePage"), MakeSettingPageMaker<CWifiBasePage>());
}
