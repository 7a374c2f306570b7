// A found device's ConfigGUID names a configuration of the open project's first group.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "GroupConfigDirectory.h"
#include "GroupMgr.h"
#include "ModelTestSupport.h"

namespace {

class GroupConfigDirectoryTest : public ModelTest {
protected:
    // The group manager is a single shared instance, so groups left in it would still be there for
    // the next test and change which group is first.
    ~GroupConfigDirectoryTest() override { CGroupMgr::ReleaseInstance(); }
};

TEST_F(GroupConfigDirectoryTest, FindsConfigurationsOfTheFirstGroupByGuid)
{
    // The model has to be known before a configuration can be added under its name.
    AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"), {"GeneralInfo"}));
    CGroupConfigDirectory directory;
    EXPECT_EQ(directory.FindByGUID(NewConfigGuid()), nullptr); // no group yet

    // The order of the AddGroup calls matters, because the group added first is the one the
    // directory searches. Two configurations of the same model in it show that the GUID, not the
    // model name, selects the result.
    CDeviceConfigGroup* first = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    CDeviceConfig* a = first->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfig* b = first->AddDeviceConfig(QStringLiteral("N-MAIN"));
    CDeviceConfigGroup* second = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 2"));
    CDeviceConfig* elsewhere = second->AddDeviceConfig(QStringLiteral("N-MAIN"));
    ASSERT_TRUE(a && b && elsewhere);

    EXPECT_EQ(directory.FindByGUID(a->GetGUID()), a);
    EXPECT_EQ(directory.FindByGUID(b->GetGUID()), b);
    EXPECT_EQ(directory.FindByGUID(elsewhere->GetGUID()), nullptr); // only the first group counts
    EXPECT_EQ(directory.FindByGUID(NewConfigGuid()), nullptr);
    EXPECT_EQ(directory.GetGUID(a), a->GetGUID());
    // A null configuration is allowed and gives an all-zero GUID.
    EXPECT_EQ(directory.GetGUID(nullptr), GuidBytes{});
}

// Both pairs of GUID helpers have to agree on the text, or a GUID saved with a device would not
// find its configuration. Parsing accepts surrounding spaces and capital letters, and writing
// gives lower case without spaces. A text in braces is refused and leaves the output as it was.
TEST_F(GroupConfigDirectoryTest, TheConfigurationTextIsTheDeviceFileText)
{
    ConfigGuid guid{};
    ASSERT_TRUE(ConfigGuidFromText(QStringLiteral(" 12345678-9ABC-def0-0123-456789abcdef "), guid));
    EXPECT_EQ(ConfigGuidToText(guid), GuidToText(guid));
    EXPECT_EQ(ConfigGuidToText(guid), QStringLiteral("12345678-9abc-def0-0123-456789abcdef"));
    const ConfigGuid before = guid;
    EXPECT_FALSE(ConfigGuidFromText(QStringLiteral("{12345678-9abc-def0-0123-456789abcdef}"), guid));
    EXPECT_EQ(guid, before);
}

} // namespace
