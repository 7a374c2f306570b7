/*
 * Makes the built pages known to the program by calling the registration function of one page area
 * after another. The areas share no argument or result here, so each one brings its own class
 * names and makers. A new page area needs its header included above and its call added to the list
 * in RegisterBuiltPages.
 */
#include "BuiltPages.h"

#include "DataPushPages.h"
#include "DeploymentPages.h"
#include "EmailSnmpPages.h"
#include "GeneralInfoPages.h"
#include "IOChannelPages.h"
#include "ModbusPages.h"
#include "NetworkCellularPages.h"
#include "NetworkGeneralPages.h"
#include "P2PPages.h"
#include "RuleEditor.h"
#include "SerialPages.h"
#include "SNMPPages.h"
#include "TagSelectionPages.h"
#include "ServicePages.h"
#include "SecurityPages.h"
#include "WifiPages.h"

#include "HostedPages.h"
#include "SettingPageFactory.h"

// Returns nothing and checks nothing, so a caller cannot learn from here whether an area's
// registration took effect.
void RegisterBuiltPages()
{
    RegisterRuleEditor();
    // Each page area adds its lines here:
    //   RegisterSettingPageClass(QStringLiteral("CSomePage"), MakeSettingPageMaker<CSomePage>());
    //   SetP2PPageMaker(...);
    RegisterDeploymentPages();
    RegisterGeneralInfoPages();
    RegisterNetworkGeneralPages();
    RegisterIOChannelPages();
    RegisterTagSelectionPages();
    RegisterDataPushPages();
    RegisterModbusPages();
    RegisterSerialPages();
    RegisterServicePages();
    RegisterEmailSnmpPages();
    RegisterSecurityPages();
    RegisterSNMPPages();
    RegisterNetworkCellularPages();
    RegisterWifiPages();
    RegisterP2PPages();
}
