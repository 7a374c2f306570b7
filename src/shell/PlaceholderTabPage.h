#pragma once
// The placeholder under the Peer-to-Peer and Deployment tabs: a titled empty page that takes
// what the form hands those pages and keeps no more than a count of it.

#include "HostedPages.h"
#include "PlaceholderPage.h"

class CPlaceholderTabPage final : public IP2PPage, public IDeployPage {
public:
    CPlaceholderTabPage(const QString& title, QWidget* parent);
    ~CPlaceholderTabPage() override;

    QWidget* Window() override { return m_page; }
    void SetP2PProperty(CDeviceP2PPropertyEx* property) override { m_p2pProperty = property; }
    void RefreshOperationPage() override { ++m_refreshCount; }
    void SetCancelRequested(bool requested) override { m_cancelRequested = requested; }

    CDeviceP2PPropertyEx* P2PProperty() const { return m_p2pProperty; }
    int RefreshCount() const { return m_refreshCount; }

private:
    CPlaceholderPage* m_page = nullptr; // a child of the parent, deleted here
    CDeviceP2PPropertyEx* m_p2pProperty = nullptr;
    int m_refreshCount = 0;
    bool m_cancelRequested = false;
};
