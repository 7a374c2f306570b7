/*
 * Registers a maker for each of three SNMP setting pages with the page factory, under a string key
 * equal to the page's class name.
 */
#include "SNMPPages.h"

#include "SNMPServerSetting.h"
#include "SNMPServerV1V2CSetting.h"
#include "SNMPTrapSetting.h"

#include "SettingPageFactory.h"

void RegisterSNMPPages()
{
    RegisterSettingPageClass(QStringLiteral("CSNMPServerSetting"), MakeSettingPageMaker<CSNMPServerSetting>());
    RegisterSettingPageClass(QStringLiteral("CSNMPServerV1V2CSetting"), MakeSettingPageMaker<CSNMPServerV1V2CSetting>());
    RegisterSettingPageClass(QStringLiteral("CSNMPTrapSetting"), MakeSettingPageMaker<CSNMPTrapSetting>());
}
