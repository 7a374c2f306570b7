// The host pages' wiring of their lists: the module and type lists show the chosen type's page
// for the chosen module, and the tab control names its tabs by label id, hands the chosen tab the
// configuration again and clips itself to the chosen tab.

#include "SelectionHost.h"
#include "TabHost.h"

#include "IOTestSupport.h"
#include "PageHarness.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "StringTable.h"
#include "TypeList.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

constexpr TypeListRule kRules[] = {{2003, 0}, {2004, KindFlag::DI}, {2008, KindFlag::AI}};

class HostWiringTest : public IOTest {
protected:
    HostWiringTest()
    {
        AddIOModel(QStringLiteral("W-MAIN"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=4\n"));
        AddIOModel(QStringLiteral("W-DI"), QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=0\n"), 0, 1);
        m_config = m_group.AddDeviceConfig(QStringLiteral("W-MAIN"));
        m_config->AddDeviceConfigSlot(QStringLiteral("W-DI"), 1, false, 1);
    }

    CDeviceConfig* m_config = nullptr;
};

TEST_F(HostWiringTest, PicksInEitherListShowTheNamedPage)
{
    CPageHarness harness;
    auto* modules = new QComboBox(harness.Window());
    auto* types = new QComboBox(harness.Window());
    auto* host = new CSelectionHost(modules, types, [this](CDeviceConfigSlot* slot) {
        return BuildTypeList(CollectIoKindFlags(m_config, slot), kRules);
    });
    std::vector<std::pair<int, CDeviceConfigSlot*>> loads;
    for (int id : {2003, 2004, 2008})
        host->AddPage({id, [&loads, id](CDeviceConfigSlot* slot) { loads.push_back({id, slot}); }, {}});
    QSignalSpy shown(host, &CSelectionHost::PageShown);
    host->SetDeviceConfig(m_config);
    EXPECT_EQ(modules->count(), 3);
    EXPECT_EQ(modules->currentIndex(), 0);
    EXPECT_EQ(types->count(), 3);
    EXPECT_EQ(SelectedTypeId(types), 2003);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(loads.back(), (std::pair<int, CDeviceConfigSlot*>{2003, nullptr}));

    // The DI module: its types only, back at the first.
    types->setCurrentIndex(2);
    modules->setCurrentIndex(2);
    emit modules->activated(2);
    EXPECT_EQ(types->count(), 2);
    EXPECT_EQ(SelectedTypeId(types), 2003);
    EXPECT_EQ(loads.back(), (std::pair<int, CDeviceConfigSlot*>{2003, m_config->GetSlot(1)}));
    types->setCurrentIndex(1);
    emit types->activated(1);
    EXPECT_EQ(host->Selection().CurrentType(), 2004);
    EXPECT_EQ(loads.back(), (std::pair<int, CDeviceConfigSlot*>{2004, m_config->GetSlot(1)}));
    EXPECT_EQ(shown.count(), 3);
    EXPECT_EQ(shown.last().at(0).toInt(), 2004);
}

TEST(TabHostTest, TabsByLabelIdConfigurationAgainAndClipped)
{
    CPageHarness harness;
    auto* tabs = new QTabWidget(harness.Window());
    tabs->setGeometry(0, 0, 600, 300);
    auto* host = new CTabHost(tabs, 100);
    std::vector<int> handed;
    for (int id : {5133, 5134, 5135})
        host->AddTab(id, new QWidget(), [&handed, id] { handed.push_back(id); });
    harness.Show(tabs);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(1), LoadStr(5134));
    EXPECT_EQ(tabs->tabBar()->tabData(2).toInt(), 5135);
    EXPECT_EQ(host->CurrentTabId(), 5133);
    EXPECT_EQ(handed, std::vector<int>{5133});
    EXPECT_TRUE(host->ChooseTab(5135));
    EXPECT_EQ(host->CurrentTabId(), 5135);
    EXPECT_EQ(handed, (std::vector<int>{5133, 5135}));
    EXPECT_FALSE(host->ChooseTab(1));
    // The strip right of the headers is cut away; the chosen tab's header stays.
    const QRegion mask = tabs->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(500, 5)));
    EXPECT_TRUE(mask.contains(QPoint(250, 10)));
    tabs->resize(700, 300);
    harness.Settle();
    EXPECT_FALSE(tabs->mask().contains(QPoint(650, 5)));
}

} // namespace
