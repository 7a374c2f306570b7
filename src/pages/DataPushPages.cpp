#include "DataPushPages.h"

#include "DataLoggingFtpSetting.h"
#include "VOPCServerSetting.h"
#include "VantroMessageBasePage.h"

#include "SettingPageFactory.h"

void RegisterDataPushPages()
{
    RegisterSettingPageClass(QStringLiteral("CDataLoggingFtpSetting"), MakeSettingPageMaker<CDataLoggingFtpSetting>());
    RegisterSettingPageClass(QStringLiteral("CVOPCServerSetting"), MakeSettingPageMaker<CVOPCServerSetting>());
    RegisterSettingPageClass(QStringLiteral("CVantroMessageBasePage"), MakeSettingPageMaker<CVantroMessageBasePage>());
}
