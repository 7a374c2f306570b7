/*
 * Keeps the visible page, the keyboard focus and the clipped tab region in step with the selected
 * tab. Each tab stores its page number as tab data; OnTabChanged reads it back and PageOf maps it
 * to the page. Tab changes and resizes both end in LayoutPages, which fits the tab widget to the
 * dialog.
 */
#include "SearchDlg.h"

#include "ToolAddLocalDlg.h"
#include "ToolAddManualDlg.h"
#include "ToolGatewayDlg.h"

#include "ToolDialogHelpers.h"
#include "WidgetHelpers.h"

#include <QTabBar>
#include <QTabWidget>

CSearchDlg::CSearchDlg(IDeviceTreeLink* panel, ILogSink* log, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CSearchDlg"));
    setWindowTitle(QStringLiteral("Search for Devices"));
    // The dialog is still hidden, so Qt holds the resize event back until it is shown; resizeEvent
    // would otherwise reach LayoutPages while m_tabs is null.
    resize(560, 440);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QString::number(IDC_TAB));
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { width: %1px; height: %2px; }").arg(kTabWidth).arg(kTabHeight));

    m_local = new CToolAddLocalDlg(panel, log, this, m_tabs);
    m_manual = new CToolAddManualDlg(panel, log, this, m_tabs);
    m_gateway = new CToolGatewayDlg(panel, log, this, m_tabs);
    const struct {
        QWidget* page;
        int textId;
        const char* text;
        int number;
    } tabs[] = {
        {m_local, IDS_LAN, "LAN", kPageLan},
        {m_manual, IDS_WAN, "WAN", kPageWan},
        {m_gateway, IDS_GVX, "GVX", kPageGvx},
    };
    for (const auto& tab : tabs) {
        const int index = m_tabs->addTab(tab.page, ToolText(tab.textId, tab.text));
        m_tabs->tabBar()->setTabData(index, tab.number);
    }
    m_tabs->setCurrentIndex(0);
    // Connected after the tabs are added, so building them triggers no handler; the first pass is
    // run by hand below.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { OnTabChanged(); });
    OnTabChanged();
    // Until now LayoutPages left the region alone, since OnTabChanged had just clipped it.
    m_initialising = false;
}

CSearchDlg::~CSearchDlg() = default;

QWidget* CSearchDlg::PageOf(int number) const
{
    switch (number) {
    case kPageLan: return m_local;
    case kPageWan: return m_manual;
    case kPageGvx: return m_gateway;
    default: return nullptr;
    }
}

void CSearchDlg::OnTabChanged()
{
    const int selected = m_tabs->tabBar()->tabData(m_tabs->currentIndex()).toInt();
    for (int number : {kPageLan, kPageWan, kPageGvx}) {
        QWidget* page = PageOf(number);
        page->setVisible(number == selected);
        if (number == selected)
            page->setFocus();
    }
    ClipTabCtrlRegion(m_tabs, kTabWidth);
    LayoutPages();
}

void CSearchDlg::LayoutPages()
{
    m_tabs->setGeometry(rect());
    // The tab widget places its pages itself; the region follows the new size.
    if (!m_initialising)
        ClipTabCtrlRegion(m_tabs, kTabWidth);
}

void CSearchDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    LayoutPages();
}
