/*
 * Stacks up to two sub-pages: an interface selection, where the main unit calls for one, and the
 * general settings under it. InterfacePageClass makes that decision, BuildPage creates and places
 * the pages, and LoadPage hands a changed configuration on to them. The main unit is slot 0, and
 * without it nothing is built.
 */
#include "NetworkGeneralBasePage.h"

#include "NetworkGeneralGeneralSetting.h"
#include "NetworkGeneralMajorSetting.h"
#include "NetworkGeneralMajorSetting_N3300.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

namespace {

// First mode without an interface page: mode 19 still gets one, mode 20 does not.
constexpr int kFirstWifiMode = 20;

} // namespace

CNetworkGeneralBasePage::CNetworkGeneralBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

CNetworkGeneralBasePage::~CNetworkGeneralBasePage() = default;

// BuildPage only tests the name for empty and picks the class by the same model check, so the two
// choices must agree.
QString CNetworkGeneralBasePage::InterfacePageClass(const CDeviceConfig* config)
{
    const CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    if (!head || head->GetCellularEnable() == 0 || head->GetCellularMode() >= kFirstWifiMode)
        return {};
    return head->IsZ3100Model() ? QStringLiteral("CNetworkGeneralMajorSetting_N3300")
                                : QStringLiteral("CNetworkGeneralMajorSetting");
}

bool CNetworkGeneralBasePage::BuildPage()
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    if (!head)
        return false;
    m_general = new CNetworkGeneralGeneralSetting;
    m_general->SetDeviceConfig(DeviceConfig());
    int offset = 0;
    const QString interfaceClass = InterfacePageClass(DeviceConfig());
    if (!interfaceClass.isEmpty()) {
        int interfaceTemplate = CNetworkGeneralMajorSetting::kTemplateId;
        if (head->IsZ3100Model()) {
            m_interface = new CNetworkGeneralMajorSetting_N3300;
            interfaceTemplate = CNetworkGeneralMajorSetting_N3300::kTemplateId;
        } else {
            m_interface = new CNetworkGeneralMajorSetting;
        }
        m_interface->SetDeviceConfig(DeviceConfig());
        m_interface->Create(interfaceTemplate, this);
        m_interface->setGeometry(QRect(QPoint(0, 0), m_interface->sizeHint()));
        m_interface->show();
        // Placed by hand, not by a layout: below an interface page 150 pixels high the general
        // page starts at 150, otherwise at 0.
        offset = m_interface->height();
    }
    m_general->Create(CNetworkGeneralGeneralSetting::kTemplateId, this);
    m_general->setGeometry(QRect(QPoint(0, offset), m_general->sizeHint()));
    m_general->show();
    return true;
}

void CNetworkGeneralBasePage::LoadPage()
{
    // The sub-pages were given the configuration as they were made; a later one reaches them too.
    if (m_interface && m_interface->DeviceConfig() != DeviceConfig())
        m_interface->SetDeviceConfig(DeviceConfig());
    if (m_general && m_general->DeviceConfig() != DeviceConfig())
        m_general->SetDeviceConfig(DeviceConfig());
}
