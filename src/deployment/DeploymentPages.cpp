#include "DeploymentPages.h"

#include "DeploymentTabPage.h"

void RegisterDeploymentPages()
{
    SetDeployPageMaker([](QWidget* parent) -> std::unique_ptr<IDeployPage> {
        return std::make_unique<CDeploymentTabPage>(parent);
    });
}
