#pragma once
// The servers of the tag push as a read-only list: each record's position, address and port.

#include "ConfigPage.h"

class CListCtrlEx;

class CVOPCServerPage : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 155;

    explicit CVOPCServerPage(QWidget* parent = nullptr);

    // Lists the main unit's server records again.
    void Load(CDeviceConfig* config);
    CListCtrlEx* List() const { return m_list; }

protected:
    bool BuildPage() override;
    void LoadPage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CListCtrlEx* m_list = nullptr;
};
