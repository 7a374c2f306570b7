// The page selection of the host pages: a module offers its types and shows the first type's
// page loaded for that module; a type shows its page alone; no type hides every page.

#include "PageSelection.h"
#include "TabSelection.h"

#include <gtest/gtest.h>

#include <map>

// Declared outside the unnamed namespace, so that it names the global class; inside, it would be a
// different type.
class CDeviceConfigSlot;

namespace {

// Stand-ins for slots: only their addresses are used.
CDeviceConfigSlot* const kSlotA = reinterpret_cast<CDeviceConfigSlot*>(0x10);
CDeviceConfigSlot* const kSlotEmpty = reinterpret_cast<CDeviceConfigSlot*>(0x20);

class PageSelectionTest : public ::testing::Test {
protected:
    // Pages 1, 2 and 3 write down each load and each show or hide. Type 9, which TypesOf also
    // offers, gets no page on purpose.
    PageSelectionTest()
    {
        for (int id : {1, 2, 3}) {
            m_selection.AddPage({id, [this, id](CDeviceConfigSlot* module) { m_loads.push_back({id, module}); },
                                 [this, id](bool shown) { m_shown[id] = shown; }});
        }
    }

    // No module offers all types, kSlotEmpty offers none, and another slot offers 2 and 3, so its
    // first type differs from that of "no module".
    std::vector<int> TypesOf(CDeviceConfigSlot* module)
    {
        if (module == kSlotEmpty)
            return {};
        return module ? std::vector<int>{2, 3} : std::vector<int>{1, 2, 3, 9};
    }
    // The pages last told to show, in ascending id order because the map is sorted. A page never
    // told anything is not listed.
    std::vector<int> Shown() const
    {
        std::vector<int> ids;
        for (const auto& [id, shown] : m_shown) {
            if (shown)
                ids.push_back(id);
        }
        return ids;
    }

    std::vector<std::pair<int, CDeviceConfigSlot*>> m_loads;
    std::map<int, bool> m_shown;
    // Declared last because its callbacks write to m_loads and m_shown, which must exist before it
    // and outlive it.
    CPageSelection m_selection{[this](CDeviceConfigSlot* module) { return TypesOf(module); }};
};

TEST_F(PageSelectionTest, ModuleOffersItsTypesAndShowsTheFirst)
{
    EXPECT_EQ(m_selection.SelectModule(nullptr), (std::vector<int>{1, 2, 3, 9}));
    EXPECT_EQ(m_selection.CurrentType(), 1);
    EXPECT_EQ(Shown(), std::vector<int>{1});
    m_selection.SelectType(3);
    EXPECT_EQ(Shown(), std::vector<int>{3});
    // Another module goes back to its first type, loaded for that module only.
    m_loads.clear();
    EXPECT_EQ(m_selection.SelectModule(kSlotA), (std::vector<int>{2, 3}));
    EXPECT_EQ(m_selection.CurrentModule(), kSlotA);
    // The log was cleared just before, so this proves a single load: page 3, shown until then, is
    // not loaded for the new module.
    EXPECT_EQ(m_loads, (std::vector<std::pair<int, CDeviceConfigSlot*>>{{2, kSlotA}}));
    EXPECT_EQ(Shown(), std::vector<int>{2});
}

TEST_F(PageSelectionTest, TypeWithoutPageOrModuleWithoutTypesShowsNothing)
{
    m_selection.SelectModule(nullptr);
    m_selection.SelectType(9);
    EXPECT_FALSE(m_selection.HasCurrentPage());
    EXPECT_TRUE(Shown().empty());
    // Brings a page up again first, so that the module without types has something to hide.
    m_selection.SelectType(2);
    m_loads.clear();
    EXPECT_TRUE(m_selection.SelectModule(kSlotEmpty).empty());
    EXPECT_EQ(m_selection.CurrentType(), -1);
    EXPECT_TRUE(m_loads.empty());
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PageSelectionTest, ChoosingATypeAgainReloadsItsPage)
{
    m_selection.SelectModule(kSlotA);
    m_selection.SelectType(3);
    m_selection.SelectType(2);
    // SelectModule loads page 2, then come page 3 and page 2 again: three loads, since a page
    // loaded before is not skipped.
    EXPECT_EQ(m_loads.size(), 3u);
    EXPECT_EQ(m_loads.back(), (std::pair<int, CDeviceConfigSlot*>{2, kSlotA}));
}

// Tabs are chosen by position but reported by label id: position 1 is 5134. Choosing it a second
// time hands over the configuration again, while position 7 does not exist, so it clears the
// current id to -1 and hands over nothing.
TEST(TabSelectionTest, TabsAreFoundByLabelIdAndGetTheConfigurationOnEveryChoice)
{
    CTabSelection tabs;
    std::vector<int> handed;
    for (int id : {5133, 5134, 5135})
        tabs.AddTab({id, [&handed, id] { handed.push_back(id); }});
    EXPECT_EQ(tabs.CurrentId(), -1);
    EXPECT_EQ(tabs.PositionOf(5135), 2);
    EXPECT_EQ(tabs.PositionOf(1), -1);
    EXPECT_EQ(tabs.IdAt(3), -1);
    tabs.Choose(1);
    tabs.Choose(0);
    tabs.Choose(1);
    EXPECT_EQ(tabs.CurrentId(), 5134);
    EXPECT_EQ(handed, (std::vector<int>{5134, 5133, 5134}));
    tabs.Choose(7);
    EXPECT_EQ(tabs.CurrentId(), -1);
    EXPECT_EQ(handed.size(), 3u);
}

} // namespace
