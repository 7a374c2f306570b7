/*
 * Chooses the sub-pages from the head in slot 0 while the page is built and stacks them by hand,
 * the daylight-saving page directly under the main one. Each sub-page binds its own fields to the
 * configuration, so loading here only passes a changed configuration on. The choice of sub-pages
 * is not made again at load.
 */
#include "GeneralInfoBasePage.h"

#include "GeneralInfoSettingDST.h"
#include "GeneralInfoSettingMain.h"
#include "GeneralInfoSettingMain_K3100.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

CGeneralInfoBasePage::CGeneralInfoBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent) {}

CGeneralInfoBasePage::~CGeneralInfoBasePage() = default;

bool CGeneralInfoBasePage::BuildPage()
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    // Fails before any sub-page is made, so both page pointers stay null.
    if (!head)
        return false;
    int mainTemplate = CGeneralInfoSettingMain::kTemplateId;
    if (head->IsK3100Model()) {
        m_main = new CGeneralInfoSettingMain_K3100;
        mainTemplate = CGeneralInfoSettingMain_K3100::kTemplateId;
    } else {
        m_main = new CGeneralInfoSettingMain;
    }
    // The sub-page constructors hand a null configuration to their base, so it is set here, before
    // Create.
    m_main->SetDeviceConfig(DeviceConfig());
    m_main->Create(mainTemplate, this);
    m_main->setGeometry(QRect(QPoint(0, 0), m_main->sizeHint()));
    m_main->show();
    if (head->IsDSTEnabled()) {
        m_dst = new CGeneralInfoSettingDST;
        m_dst->SetDeviceConfig(DeviceConfig());
        m_dst->Create(CGeneralInfoSettingDST::kTemplateId, this);
        // Uses the main page's height, so that page must have its geometry first.
        m_dst->setGeometry(QRect(QPoint(0, m_main->height()), m_dst->sizeHint()));
        m_dst->show();
    }
    return true;
}

void CGeneralInfoBasePage::LoadPage()
{
    // The sub-pages were given the configuration as they were made; a later one reaches them too.
    if (m_main && m_main->DeviceConfig() != DeviceConfig())
        m_main->SetDeviceConfig(DeviceConfig());
    if (m_dst && m_dst->DeviceConfig() != DeviceConfig())
        m_dst->SetDeviceConfig(DeviceConfig());
}
