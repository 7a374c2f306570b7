#pragma once
// Ties a host page's tab control to its tab selection: each tab's label comes from the string
// table and its item data is that string id; choosing a tab hands its page the configuration
// again; after every choice and resize the control is clipped to its body and the chosen tab's
// header (ClipTabCtrlRegion), so the strip right of the tabs shows the page's white.

#include "TabSelection.h"

#include <QObject>

class QTabWidget;
class QWidget;

class CTabHost : public QObject {
    Q_OBJECT
public:
    // The control is the host's; this object lives as its child. Tabs are tabWidth pixels wide.
    CTabHost(QTabWidget* tabs, int tabWidth);

    // Appends the page as the tab labelled with the string id.
    void AddTab(int stringId, QWidget* page, std::function<void()> handConfig);
    // The string id of the chosen tab, -1 when none.
    int CurrentTabId() const { return m_selection.CurrentId(); }
    // Chooses the tab with that label id; false when there is none.
    bool ChooseTab(int stringId);
    const CTabSelection& Selection() const { return m_selection; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnCurrentChanged(int position);

    QTabWidget* m_tabs;
    int m_tabWidth;
    CTabSelection m_selection;
};
