#pragma once
// The page under the Deployment tab: the device list page, rebuilt from the device list after
// every change of it. It stands in for the operation container, so it takes the page's button
// requests and keeps their last state.

#include "DeviceListPage.h"
#include "HostedPages.h"
#include "MassDeployContainer.h"
#include "PaneLogSink.h"

#include <QPointer>

class CDeploymentTabPage final : public IDeployPage, public IMassDeployContainer {
public:
    explicit CDeploymentTabPage(QWidget* parent);
    ~CDeploymentTabPage() override;

    QWidget* Window() override;
    // Rebuilds the rows at once when the page is shown; a hidden page fills them when it shows.
    void RefreshOperationPage() override;
    void SetCancelRequested(bool requested) override;

    void EnableSubmit(bool enable) override { m_submitEnabled = enable; }
    void EnableApplyToAll(bool enable) override { m_applyToAllEnabled = enable; }
    void EnableRestore(bool enable) override { m_restoreEnabled = enable; }

    CDeviceListPage* Page() const { return m_page.data(); }
    bool IsSubmitEnabled() const { return m_submitEnabled; }
    bool IsApplyToAllEnabled() const { return m_applyToAllEnabled; }

private:
    CPaneLogSink m_log;
    QPointer<CDeviceListPage> m_page; // a child of the parent, deleted here
    bool m_submitEnabled = false;
    bool m_applyToAllEnabled = false;
    bool m_restoreEnabled = false;
};
