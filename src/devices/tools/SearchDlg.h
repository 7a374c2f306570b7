#pragma once
// The search dialog: three tabs that find devices on the local network (LAN), by IP address
// (WAN) and through gateway servers (GVX), each adding what it finds to the Device Library.

#include <QDialog>

class CToolAddLocalDlg;
class CToolAddManualDlg;
class CToolGatewayDlg;
class IDeviceTreeLink;
class ILogSink;
class QTabWidget;

class CSearchDlg : public QDialog {
    Q_OBJECT
public:
    enum { IDD = 5054, IDC_TAB = 1002 };
    enum { IDS_LAN = 3183, IDS_WAN = 3184, IDS_GVX = 3185 };
    enum Page : int { kPageLan = 0, kPageWan = 1, kPageGvx = 2 };
    static constexpr int kTabWidth = 150;
    static constexpr int kTabHeight = 25;

    // panel and log are owned by the caller (the shell's device panel and log pane).
    CSearchDlg(IDeviceTreeLink* panel, ILogSink* log, QWidget* parent = nullptr);
    ~CSearchDlg() override;

    QTabWidget* Tabs() const { return m_tabs; }
    CToolAddLocalDlg* LocalPage() const { return m_local; }
    CToolAddManualDlg* ManualPage() const { return m_manual; }
    CToolGatewayDlg* GatewayPage() const { return m_gateway; }
    // The page whose number is the tab's item data; null for none.
    QWidget* PageOf(int number) const;

    // Shows the page of the selected tab, hides the others, and lays the dialog out again.
    void OnTabChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayoutPages();

    QTabWidget* m_tabs = nullptr;
    CToolAddLocalDlg* m_local = nullptr;
    CToolAddManualDlg* m_manual = nullptr;
    CToolGatewayDlg* m_gateway = nullptr;
    bool m_initialising = true;
};
