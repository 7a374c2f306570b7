/*
 * Registers the makers of the two tag selection pages with the page factory, each under its class
 * name as text.
 */
#include "TagSelectionPages.h"

#include "DataLoggingProfileSetting_New.h"
#include "VOPCTagSetting.h"

#include "SettingPageFactory.h"

void RegisterTagSelectionPages()
{
    RegisterSettingPageClass(QStringLiteral("CDataLoggingProfileSetting_New"),
                             MakeSettingPageMaker<CDataLoggingProfileSetting_New>());
    RegisterSettingPageClass(QStringLiteral("CVOPCTagSetting"), MakeSettingPageMaker<CVOPCTagSetting>());
}
