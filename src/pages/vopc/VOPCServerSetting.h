#pragma once
// The "Server Connection" page of tag push: the general page (the Z3100 one on a Z3100 main
// unit) and the list of servers, behind tabs the page never shows, so the general page is what
// the engineer sees. The settings tree hands the configuration over at construction and again
// once the window exists.

#include "ConfigPage.h"

class CVOPCGeneralPage;
class CVOPCServerPage;

class CVOPCServerSetting : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 134;
    // The tabs.
    static constexpr int kGeneralTab = 0;
    static constexpr int kServerTab = 1;

    explicit CVOPCServerSetting(CDeviceConfig* config);

    // Loads the tab's page and shows it in place of the other.
    void ChooseTab(int tab);
    int CurrentTab() const { return m_tab; }
    CVOPCGeneralPage* GeneralPage() const { return m_general; }
    CVOPCServerPage* ServerPage() const { return m_servers; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CVOPCGeneralPage* m_general = nullptr;
    CVOPCServerPage* m_servers = nullptr;
    int m_tab = kGeneralTab;
};
