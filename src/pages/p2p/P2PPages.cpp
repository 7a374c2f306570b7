#include "P2PPages.h"

#include "P2PPropertyDlg.h"

#include "HostedPages.h"

void RegisterP2PPages()
{
    SetP2PPageMaker([](QWidget* parent) -> std::unique_ptr<IP2PPage> {
        auto page = std::make_unique<CP2PPropertyDlg>();
        page->Create(CP2PPropertyDlg::kTemplateId, parent);
        return page;
    });
}
