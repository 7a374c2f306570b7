/*
 * Registers two network pages with the page factory by class name.
 */
#include "NetworkGeneralPages.h"

#include "NetworkGeneralBasePage.h"
#include "NetworkLanSetting.h"

#include "SettingPageFactory.h"

void RegisterNetworkGeneralPages()
{
    RegisterSettingPageClass(QStringLiteral("CNetworkLanSetting"), MakeSettingPageMaker<CNetworkLanSetting>());
    const QString general = QStringLiteral("CNetworkGeneralBasePage");
    RegisterSettingPageClass(general, MakeSettingPageMaker<CNetworkGeneralBasePage>());
    RegisterSettingPageVariants(general, [](const CDeviceConfig* config) {
        // The variant follows the interface page's class name: one ending in "_N3300" gives
        // "N3300", any other an empty string.
        const QString variant = CNetworkGeneralBasePage::InterfacePageClass(config);
        return variant.endsWith(QStringLiteral("_N3300")) ? QStringLiteral("N3300") : QString();
    });
}
