#include "EmailBasePage.h"

#include "EmailContentSetting.h"
#include "EmailListSetting.h"
#include "EmailServerSetting.h"
#include "TabHost.h"

#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>

namespace {

constexpr int kTabLeft = 5;
constexpr int kTabBottomGap = 5;

} // namespace

CEmailBasePage::CEmailBasePage(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

bool CEmailBasePage::BuildPage()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("EmailTabs"));
    m_tabs->tabBar()->setExpanding(false);
    m_tabs->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-width: %1px; height: %2px; }").arg(kTabWidth - 4).arg(kTabHeight - 4));
    m_server = new CEmailServerSetting(nullptr);
    m_recipients = new CEmailListSetting(nullptr);
    m_content = new CEmailContentSetting(nullptr);
    if (!m_server->Create(CEmailServerSetting::kTemplateId, m_tabs) ||
        !m_recipients->Create(CEmailListSetting::kTemplateId, m_tabs) ||
        !m_content->Create(CEmailContentSetting::kTemplateId, m_tabs))
        return false;
    m_host = new CTabHost(m_tabs, kTabWidth);
    // The first tab is chosen as it is added; the page may not know its configuration yet.
    m_host->AddTab(kIdsServerTab, m_server, [this] {
        if (DeviceConfig())
            m_server->LoadFromConfig(DeviceConfig());
    });
    // The other tabs check against the server record, so it takes the server form first, a
    // host typed without leaving its edit included.
    m_host->AddTab(kIdsRecipientsTab, m_recipients, [this] {
        m_server->SaveToRecord();
        if (DeviceConfig())
            m_recipients->SetDeviceConfig(DeviceConfig());
    });
    m_host->AddTab(kIdsContentTab, m_content, [this] {
        m_server->SaveToRecord();
        if (DeviceConfig())
            m_content->SetDeviceConfig(DeviceConfig());
    });
    PlaceTabs();
    return true;
}

void CEmailBasePage::LoadPage()
{
    CConfigPage::LoadPage();
    // The chosen tab's page reads the configuration now that it is known.
    const int chosen = m_host->CurrentTabId();
    if (chosen == kIdsServerTab)
        m_server->LoadFromConfig(DeviceConfig());
    else if (chosen == kIdsRecipientsTab)
        m_recipients->SetDeviceConfig(DeviceConfig());
    else if (chosen == kIdsContentTab)
        m_content->SetDeviceConfig(DeviceConfig());
}

void CEmailBasePage::PlaceTabs()
{
    if (m_tabs)
        m_tabs->setGeometry(kTabLeft, 0, qMax(0, width() - kTabLeft), qMax(0, height() - kTabBottomGap));
}

void CEmailBasePage::resizeEvent(QResizeEvent* event)
{
    CConfigPage::resizeEvent(event);
    PlaceTabs();
}
