#pragma once
// The "Email" item's page: three tabs, the SMTP server ("Server"), the address book
// ("Recipients") and the e-mails rule actions send ("Email Content"). Each tab reads the rule
// property again when it is chosen; the server form is stored before either other tab is shown,
// so the e-mails are checked against the server as the engineer last left it.

#include "ConfigPage.h"

class CEmailContentSetting;
class CEmailListSetting;
class CEmailServerSetting;
class CTabHost;
class QTabWidget;

class CEmailBasePage final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60509;
    // The tabs' labels, which are also their item data.
    enum : int { kIdsServerTab = 60043, kIdsRecipientsTab = 60064, kIdsContentTab = 60045 };
    static constexpr int kTabWidth = 100;
    static constexpr int kTabHeight = 25;

    explicit CEmailBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return m_tabs; }
    CTabHost* TabHost() const { return m_host; }
    CEmailServerSetting* ServerPage() const { return m_server; }
    CEmailListSetting* RecipientsPage() const { return m_recipients; }
    CEmailContentSetting* ContentPage() const { return m_content; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTabs();

    QTabWidget* m_tabs = nullptr;
    CTabHost* m_host = nullptr;
    CEmailServerSetting* m_server = nullptr;
    CEmailListSetting* m_recipients = nullptr;
    CEmailContentSetting* m_content = nullptr;
};
