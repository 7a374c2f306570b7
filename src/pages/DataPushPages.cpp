/*
 * Registers the makers of the pages that deal with where data is sent, each under its class name
 * as text. The server connection page also gets a function that picks a variant from the
 * configuration it is shown for.
 */
#include "DataPushPages.h"

#include "DataLoggingFtpSetting.h"
#include "DataLoggingProfileSetting_Z3100.h"
#include "VOPCServerSetting.h"
#include "VantroMessageBasePage.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "SettingPageFactory.h"

void RegisterDataPushPages()
{
    RegisterSettingPageClass(QStringLiteral("CDataLoggingProfileSetting_Z3100"),
                             MakeSettingPageMaker<CDataLoggingProfileSetting_Z3100>());
    RegisterSettingPageClass(QStringLiteral("CDataLoggingFtpSetting"), MakeSettingPageMaker<CDataLoggingFtpSetting>());
    RegisterSettingPageClass(QStringLiteral("CVOPCServerSetting"), MakeSettingPageMaker<CVOPCServerSetting>());
    // A Z3100 head's server connection has its update schedules.
    RegisterSettingPageVariants(QStringLiteral("CVOPCServerSetting"), [](const CDeviceConfig* config) {
        // Slot 0 holds the head. A null configuration, a null slot or a head of another model
        // gives an empty variant name.
        const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
        return head && head->IsZ3100Model() ? QStringLiteral("Z3100") : QString();
    });
    RegisterSettingPageClass(QStringLiteral("CVantroMessageBasePage"), MakeSettingPageMaker<CVantroMessageBasePage>());
}
