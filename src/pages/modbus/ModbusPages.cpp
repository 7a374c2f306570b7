#include "ModbusPages.h"

#include "ModbusDynamicAddressSetting.h"
#include "ModbusMasterPointSetting.h"

#include "SettingPageFactory.h"

void RegisterModbusPages()
{
    RegisterSettingPageClass(QStringLiteral("CModbusDynamicAddressSetting"),
                             MakeSettingPageMaker<CModbusDynamicAddressSetting>());
    RegisterSettingPageClass(QStringLiteral("CModbusMasterPointSetting"), MakeSettingPageMaker<CModbusMasterPointSetting>());
}
