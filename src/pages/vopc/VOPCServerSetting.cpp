/*
 * Stacks two child pages over the same rectangle and shows one at a time. BuildPage chooses the
 * class of the general page, and LoadPage goes through ChooseTab, which hands the configuration to
 * the current tab's page before showing it.
 */
#include "VOPCServerSetting.h"

#include "VOPCGeneralPage.h"
#include "VOPCGeneralPage_Z3100.h"
#include "VOPCServerPage.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"

#include <QResizeEvent>

CVOPCServerSetting::CVOPCServerSetting(CDeviceConfig* config) : CConfigPage(config, nullptr) {}

bool CVOPCServerSetting::BuildPage()
{
    const CDeviceConfigSlot* head = DeviceConfig() ? DeviceConfig()->GetSlot(0) : nullptr;
    // With no configuration or no slot 0 the plain general page is built, and LoadPage does not
    // choose again.
    const bool z3100 = head && head->IsZ3100Model();
    m_general = z3100 ? new CVOPCGeneralPage_Z3100 : new CVOPCGeneralPage;
    if (!m_general->Create(z3100 ? CVOPCGeneralPage_Z3100::kTemplateId : CVOPCGeneralPage::kTemplateId, this))
        return false;
    m_servers = new CVOPCServerPage;
    if (!m_servers->Create(CVOPCServerPage::kTemplateId, this))
        return false;
    m_servers->hide();
    return true;
}

void CVOPCServerSetting::LoadPage()
{
    ChooseTab(m_tab);
}

void CVOPCServerSetting::ChooseTab(int tab)
{
    // Stored before the early return, so a tab chosen too soon is the one the next LoadPage opens.
    m_tab = tab;
    if (!m_general || !DeviceConfig())
        return;
    if (tab == kServerTab) {
        m_servers->Load(DeviceConfig());
        m_general->hide();
        m_servers->show();
    } else {
        m_general->Load(DeviceConfig());
        m_servers->hide();
        m_general->show();
    }
}

void CVOPCServerSetting::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    for (QWidget* page : {static_cast<QWidget*>(m_general), static_cast<QWidget*>(m_servers)}) {
        if (page)
            page->setGeometry(rect());
    }
}
