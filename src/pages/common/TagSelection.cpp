/*
 * Ties a module list and an I/O type list to a set of tag list pages. CSelectionHost runs the
 * choices: it asks the constructor's callback for a module's types and uses the load and show
 * callbacks that AddPage hands over for each page. The three buttons look up the current page on
 * every click, so they need no update when the choice changes.
 */
#include "TagSelection.h"

#include "InCellListCtrl.h"
#include "MyComboBox.h"
#include "SelectionHost.h"
#include "TagListPage.h"

#include <QLabel>
#include <QPushButton>

CTagSelection::CTagSelection(QWidget* host, TagsOf tagsOf) : QObject(host), m_tagsOf(std::move(tagsOf))
{
    m_moduleLabel = new QLabel(QStringLiteral("Select Module"), host);
    m_modules = new CMyComboBox(host);
    m_modules->setObjectName(QStringLiteral("ModuleList"));
    m_typeLabel = new QLabel(QStringLiteral("I/O Type"), host);
    m_types = new QComboBox(host);
    m_types->setObjectName(QStringLiteral("IoTypeList"));
    m_selectAll = new QPushButton(QStringLiteral("Select All"), host);
    m_unselectAll = new QPushButton(QStringLiteral("Unselect All"), host);
    m_applyToAll = new QPushButton(QStringLiteral("Apply to All"), host);
    m_host = new CSelectionHost(m_modules, m_types, [this](CDeviceConfigSlot* module) {
        return TagTypeListOf(m_config, module, m_tagsOf);
    });
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        if (CTagListPage* page = CurrentPage())
            page->SelectAll();
    });
    connect(m_unselectAll, &QPushButton::clicked, this, [this] {
        if (CTagListPage* page = CurrentPage())
            page->DeselectAll();
    });
    connect(m_applyToAll, &QPushButton::clicked, this, [this] {
        if (CTagListPage* page = CurrentPage())
            page->CopyToChecked();
    });
}

void CTagSelection::AddPage(CTagListPage* page)
{
    m_pages.push_back(page);
    page->hide();
    m_host->AddPage({TagTypeOfPageKind(page->Kind()),
                     [this, page](CDeviceConfigSlot* module) { page->LoadTags(m_config, module); },
                     [page](bool shown) { page->setVisible(shown); }});
}

void CTagSelection::SetDeviceConfig(CDeviceConfig* config)
{
    // Set before the host is told, because the type and load callbacks read m_config when they run
    // and would otherwise still use the former configuration.
    m_config = config;
    m_host->SetDeviceConfig(config);
}

void CTagSelection::Refresh()
{
    CPageSelection& selection = m_host->Selection();
    selection.SelectType(selection.CurrentType());
}

CTagListPage* CTagSelection::CurrentPage() const
{
    // The type list holds string ids while a page knows its kind, so the choice is translated
    // before the search; a negative kind means no page.
    const int kind = TagPageKindOfType(m_host->Selection().CurrentType());
    if (kind < 0)
        return nullptr;
    for (CTagListPage* page : m_pages) {
        if (page->Kind() == kind)
            return page;
    }
    return nullptr;
}

void CTagSelection::ClearRows()
{
    // Hidden pages are emptied too, since their rows still point at the tag records of their last
    // load.
    for (CTagListPage* page : m_pages)
        page->List()->DeleteAllItems();
}

void CTagSelection::PlacePages(const QRect& area)
{
    for (CTagListPage* page : m_pages)
        page->setGeometry(area);
}
