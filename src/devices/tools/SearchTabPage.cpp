/*
 * Forwards the pages' requests to the search dialog, the log and the panel, leaving out a target
 * whose pointer is null.
 */
#include "SearchTabPage.h"

#include "DeviceTreeLink.h"

#include "DeviceMgr.h"
#include "LogSink.h"

#include <QDialog>

CSearchTabPage::CSearchTabPage(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent)
    : QWidget(parent), m_panel(panel), m_log(log), m_searchDialog(searchDialog)
{
}

CSearchTabPage::~CSearchTabPage() = default;

void CSearchTabPage::OnCancel()
{
    if (m_searchDialog)
        m_searchDialog->reject();
}

void CSearchTabPage::Log(const QString& text) const
{
    if (m_log)
        m_log->AddLog(text);
}

void CSearchTabPage::RefreshAfterAdding() const
{
    // Runs with or without a panel; the tree steps below need one.
    CDeviceMgr::GetInstance()->RefreshDeployPage();
    if (m_panel) {
        m_panel->ExpandDeviceTree();
        m_panel->RefreshDeviceLabels();
    }
}
