/*
 * Pairs the base page's class name with a maker that creates it.
 */
#include "NetworkCellularPages.h"

#include "NetworkCellularBasePage.h"

#include "SettingPageFactory.h"

void RegisterNetworkCellularPages()
{
    RegisterSettingPageClass(QStringLiteral("CNetworkCellularBasePage"), MakeSettingPageMaker<CNetworkCellularBasePage>());
}
