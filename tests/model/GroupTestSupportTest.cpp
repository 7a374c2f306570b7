// The two-configuration group: both configurations stand in the project's first group, each
// with every channel kind and a peer-to-peer property of its own.

#include "GroupTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupMgr.h"
#include "properties/DeviceP2PPropertyEx.h"

namespace {

TEST_F(TwoConfigGroupTest, BothConfigurationsInTheFirstGroup)
{
    ASSERT_EQ(CGroupMgr::GetInstance()->GetGroupCount(), 1);
    CDeviceConfigGroup* group = CGroupMgr::GetInstance()->GetGroup(0);
    EXPECT_EQ(group, ProjectGroup());
    ASSERT_EQ(group->GetCount(), 2);
    EXPECT_EQ(group->GetAt(0), First());
    EXPECT_EQ(group->GetAt(1), Second());
    EXPECT_NE(First()->GetGUID(), Second()->GetGUID());
    for (CDeviceConfig* config : {First(), Second()}) {
        ASSERT_NE(IOOf(config, 0), nullptr);
        EXPECT_EQ(static_cast<int>(IOOf(config, 0)->GetChannelCount()), kEveryKindChannels);
        ASSERT_NE(P2POf(config), nullptr);
    }
    EXPECT_NE(P2POf(First()), P2POf(Second()));
    AddP2PRule(P2POf(Second()), 0, kIoKindDO, 1);
    EXPECT_EQ(P2POf(Second())->GetRuleCount(), 1);
    EXPECT_EQ(P2POf(First())->GetRuleCount(), 0);
}

} // namespace
