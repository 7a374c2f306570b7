/*
 * Keeps the chosen module and type and drives the pages through their load and show callbacks.
 * SelectModule stores the module before it selects a type, because SelectType hands m_module to
 * the page it loads.
 */
#include "PageSelection.h"

CPageSelection::CPageSelection(TypesOf typesOf) : m_typesOf(std::move(typesOf)) {}

void CPageSelection::AddPage(Page page)
{
    for (Page& existing : m_pages) {
        if (existing.typeId == page.typeId) {
            existing = std::move(page);
            return;
        }
    }
    m_pages.push_back(std::move(page));
}

const std::vector<int>& CPageSelection::SelectModule(CDeviceConfigSlot* module)
{
    m_module = module;
    m_types = m_typesOf ? m_typesOf(module) : std::vector<int>{};
    SelectType(m_types.empty() ? -1 : m_types.front());
    return m_types;
}

void CPageSelection::SelectType(int typeId)
{
    m_type = typeId;
    const Page* current = FindPage(typeId);
    // Loading comes before showing, so a hidden page appears with the module's data already in it.
    if (current && current->load)
        current->load(m_module);
    // Hidden first, so two pages never stand over each other.
    for (const Page& page : m_pages) {
        if (&page != current && page.show)
            page.show(false);
    }
    if (current && current->show)
        current->show(true);
}

const CPageSelection::Page* CPageSelection::FindPage(int typeId) const
{
    if (typeId < 0)
        return nullptr;
    for (const Page& page : m_pages) {
        if (page.typeId == typeId)
            return &page;
    }
    return nullptr;
}
