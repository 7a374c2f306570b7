/*
 * Makes the serial port page creatable by its class name.
 */
#include "SerialPages.h"

#include "SerialSetting.h"

#include "SettingPageFactory.h"

void RegisterSerialPages()
{
    RegisterSettingPageClass(QStringLiteral("CSerialSetting"), MakeSettingPageMaker<CSerialSetting>());
}
