/*
 * Ties each page's class name to a maker for that page type, so both can be created by name.
 */
#include "EmailSnmpPages.h"

#include "EmailBasePage.h"
#include "SNMPTrapBasePage.h"

#include "SettingPageFactory.h"

void RegisterEmailSnmpPages()
{
    RegisterSettingPageClass(QStringLiteral("CEmailBasePage"), MakeSettingPageMaker<CEmailBasePage>());
    RegisterSettingPageClass(QStringLiteral("CSNMPTrapBasePage"), MakeSettingPageMaker<CSNMPTrapBasePage>());
}
