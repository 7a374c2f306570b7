/*
 * Creates one device list page, hidden at first, and passes refresh and cancel requests on to it.
 */
#include "DeploymentTabPage.h"

#include "DeviceListPage.h"

CDeploymentTabPage::CDeploymentTabPage(QWidget* parent) : m_page(new CDeviceListPage(&m_log, parent))
{
    m_page->Create(CMassDeployBasePage::IDD, parent);
    m_page->SetContainer(this);
    m_page->hide();
}

CDeploymentTabPage::~CDeploymentTabPage()
{
    // Null when the parent has already deleted the page; otherwise the page goes before m_log,
    // which it points to.
    delete m_page.data();
}

QWidget* CDeploymentTabPage::Window()
{
    return m_page.data();
}

void CDeploymentTabPage::RefreshOperationPage()
{
    if (!m_page)
        return;
    m_page->ResetRows();
    if (!m_page->isHidden())
        m_page->LoadDevices(nullptr);
}

void CDeploymentTabPage::SetCancelRequested(bool requested)
{
    if (m_page)
        m_page->SetCancelRequested(requested);
}
