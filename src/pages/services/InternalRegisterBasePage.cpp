/*
 * Creates four register pages, lays them out in a grid and passes the configuration on to them
 * when the page loads.
 */
#include "InternalRegisterBasePage.h"

#include "BooleanIRSetting.h"
#include "DWORDIRSetting.h"
#include "FloatInternalRegisterSetting.h"
#include "InternalRegisterSetting.h"

#include <QGridLayout>

CInternalRegisterBasePage::CInternalRegisterBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

bool CInternalRegisterBasePage::BuildPage()
{
    m_pages = {new CInternalRegisterSetting(DeviceConfig()), new CFloatInternalRegisterSetting(DeviceConfig()),
               new CBooleanIRSetting(DeviceConfig()), new CDWORDIRSetting(DeviceConfig())};
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int position = 0; position < 4; ++position) {
        CInternalRegisterSetting* page = m_pages[size_t(position)];
        // One page that cannot be created fails the whole build, and the later ones are not tried.
        if (!page->Create(CInternalRegisterSetting::kTemplateId, this))
            return false;
        // Position 2 goes to row 1, column 0, and position 3 to row 1, column 1.
        grid->addWidget(page, position / 2, position % 2);
        page->show();
    }
    return true;
}

void CInternalRegisterBasePage::LoadPage()
{
    CConfigPage::LoadPage();
    // The register pages read their rows once they know the configuration.
    for (CInternalRegisterSetting* page : m_pages) {
        // A page that already has this configuration is not given it again.
        if (page->DeviceConfig() != DeviceConfig())
            page->SetDeviceConfig(DeviceConfig());
    }
}
