#include "ModbusPages.h"

#include "ModbusDynamicAddressSetting.h"

#include "SettingPageFactory.h"

void RegisterModbusPages()
{
    RegisterSettingPageClass(QStringLiteral("CModbusDynamicAddressSetting"),
                             MakeSettingPageMaker<CModbusDynamicAddressSetting>());
}
