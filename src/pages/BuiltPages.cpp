#include "BuiltPages.h"

#include "DeploymentPages.h"

#include "HostedPages.h"
#include "SettingPageFactory.h"

void RegisterBuiltPages()
{
    // Each page area adds its lines here:
    //   RegisterSettingPageClass(QStringLiteral("CSomePage"), MakeSettingPageMaker<CSomePage>());
    //   SetP2PPageMaker(...);
    RegisterDeploymentPages();
}
