/*
 * Each call of the maker builds a new page that the caller owns.
 */
#include "DeploymentPages.h"

#include "MassDeployPage.h"

void RegisterDeploymentPages()
{
    SetDeployPageMaker([](QWidget* parent) -> std::unique_ptr<IDeployPage> {
        return std::make_unique<CMassDeployPage>(parent);
    });
}
