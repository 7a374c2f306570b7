/*
 * Ties each Modbus page's class name to a maker for that class in the setting page factory; a
 * further page needs its own call here.
 */
#include "ModbusPages.h"

#include "ModbusDynamicAddressSetting.h"
#include "ModbusMasterSetting.h"
#include "ModbusMasterPointSetting.h"

#include "SettingPageFactory.h"

void RegisterModbusPages()
{
    RegisterSettingPageClass(QStringLiteral("CModbusDynamicAddressSetting"),
                             MakeSettingPageMaker<CModbusDynamicAddressSetting>());
    RegisterSettingPageClass(QStringLiteral("CModbusMasterSetting"), MakeSettingPageMaker<CModbusMasterSetting>());
    RegisterSettingPageClass(QStringLiteral("CModbusMasterPointSetting"), MakeSettingPageMaker<CModbusMasterPointSetting>());
}
