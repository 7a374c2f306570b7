#pragma once
// Which child page a host with a module list and a type list shows: choosing a module offers the
// types that module has and chooses the first; choosing a type loads that type's page for the
// chosen module (all slots when none) and shows it alone. Hosts own their pages; this only
// calls them.

#include <functional>
#include <vector>

class CDeviceConfigSlot;

class CPageSelection {
public:
    struct Page {
        int typeId = -1; // the string id of the type entry that shows the page
        std::function<void(CDeviceConfigSlot* module)> load; // null module: every slot
        std::function<void(bool shown)> show;
    };
    // The types offered for a module (null: every slot), as string ids in list order.
    using TypesOf = std::function<std::vector<int>(CDeviceConfigSlot* module)>;

    explicit CPageSelection(TypesOf typesOf);

    // One page per type; a later page of the same type replaces the earlier one.
    void AddPage(Page page);
    // Offers the module's types and chooses the first of them (none when it offers none).
    const std::vector<int>& SelectModule(CDeviceConfigSlot* module);
    // Loads the type's page for the chosen module and shows it, hiding every other page; -1, or
    // a type without a page, hides them all.
    void SelectType(int typeId);

    CDeviceConfigSlot* CurrentModule() const { return m_module; }
    int CurrentType() const { return m_type; }
    const std::vector<int>& Types() const { return m_types; }
    // The page of the chosen type is there.
    bool HasCurrentPage() const { return FindPage(m_type) != nullptr; }

private:
    const Page* FindPage(int typeId) const;

    TypesOf m_typesOf;
    std::vector<Page> m_pages;
    std::vector<int> m_types;
    CDeviceConfigSlot* m_module = nullptr;
    int m_type = -1;
};
