/*
 * Registers the page class under its name, with a function that answers "K3100" when slot 0 holds
 * a K3100 head and an empty string otherwise, a null configuration included.
 */
#include "GeneralInfoPages.h"

#include "GeneralInfoBasePage.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "SettingPageFactory.h"

void RegisterGeneralInfoPages()
{
    RegisterSettingPageClass(QStringLiteral("CGeneralInfoBasePage"), MakeSettingPageMaker<CGeneralInfoBasePage>());
    RegisterSettingPageVariants(QStringLiteral("CGeneralInfoBasePage"), [](const CDeviceConfig* config) {
        const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
        return head && head->IsK3100Model() ? QStringLiteral("K3100") : QString();
    });
}
