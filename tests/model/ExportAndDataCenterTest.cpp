// Export of every configuration into the project work folder, the archive members that write the
// same content, and registration with the rule engine's data store before a simulation.

#include "ResultCodes.h"
// After ResultCodes.h: the store's header defines E_FAIL as a macro only where none exists.
#include "DataCenter.h"
#include "CfgFile.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "ModelTestSupport.h"

#include <QFileInfo>

namespace {

// Checks how configurations leave the model: as files in a work folder, as archive members and as
// slots registered in the data store. The export tests fill a group of the global group manager
// and compare the files, where an exported file carries a checksummed container header and an
// archive member holds the bare content. The registration tests record which property kinds
// register for each slot, then ask the data store what it holds. Both fixtures release global
// state when they end.
class ExportTest : public ModelTest {
protected:
    ExportTest()
    {
        AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"), {"IO Setting", "Serial Port"}));
        AddK3100Model(QStringLiteral("K-MAIN"), QStringLiteral("K3110"), {"GeneralInfo"});
        AddExpansionModel(QStringLiteral("X-MOD"), QStringLiteral("X-MOD"), {"IO Setting"});
        m_group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group 1"));
    }
    // The manager is a single shared instance; without the release its groups would still be there
    // for the next test.
    ~ExportTest() override { CGroupMgr::ReleaseInstance(); }

    CDeviceConfigGroup* m_group = nullptr;
};

TEST_F(ExportTest, EveryConfigurationGoesIntoItsFolderBehindTheContainerHeader)
{
    m_group->AddDeviceConfig(QStringLiteral("N-MAIN"));
    m_group->AddDeviceConfig(QStringLiteral("K-MAIN"));
    const QString base = m_folders.Path(QStringLiteral("work"));
    ASSERT_EQ(CGroupMgr::GetInstance()->ExportConfigFiles(base), S_OK);

    QByteArray data;
    // Folder and file names count from 0 in the order of adding, so the first configuration is
    // Group0/Config0. The K3100 model gets a .txt file and the other a .cfg file.
    const QByteArray xml = CTestFolders::ReadFile(base + QStringLiteral("/Group0/Config0/Config0.cfg"));
    ASSERT_EQ(CheckCfgBytes(xml, &data), CfgForm::Crc16);
    EXPECT_TRUE(data.startsWith("<?xml"));
    const QByteArray text = CTestFolders::ReadFile(base + QStringLiteral("/Group0/Config1/Config1.txt"));
    ASSERT_EQ(CheckCfgBytes(text, &data), CfgForm::Crc16);
    EXPECT_TRUE(data.startsWith("Tessaro K3110 Remote"));
    EXPECT_FALSE(QFileInfo::exists(base + QStringLiteral("/Group0/Config1/Config1.cfg")));
    // Masking with ReadOther leaves an empty set when users outside the owner and group may not
    // read the file.
    EXPECT_EQ(QFileInfo(base + QStringLiteral("/Group0/Config0/Config0.cfg")).permissions() & QFileDevice::ReadOther,
              QFileDevice::Permissions());
}

TEST_F(ExportTest, AConfigurationThatCannotBeWrittenFailsTheExportButTheOthersAreTried)
{
    m_group->AddDeviceConfig(QStringLiteral("N-MAIN"));
    m_group->AddDeviceConfig(QStringLiteral("N-MAIN"));
    const QString base = m_folders.Path(QStringLiteral("work"));
    // A file occupies the name of the first configuration's folder, so that folder cannot be made.
    // The second configuration must still be written although the overall result is a failure.
    m_folders.WriteFile(QStringLiteral("work/Group0/Config0"), "a file where the folder must go");
    EXPECT_EQ(CGroupMgr::GetInstance()->ExportConfigFiles(base), E_FAIL);
    EXPECT_TRUE(QFileInfo::exists(base + QStringLiteral("/Group0/Config1/Config1.cfg")));
}

TEST_F(ExportTest, ArchiveMembersWriteThePlainContentOfEachConfiguration)
{
    m_group->AddDeviceConfig(QStringLiteral("K-MAIN"));
    m_group->AddDeviceConfig(QStringLiteral("N-MAIN"));
    // The outer list runs over groups and the inner one over the group's configurations, in the
    // order of adding.
    auto members = CGroupMgr::GetInstance()->ConfigMembers();
    ASSERT_EQ(members.size(), 1u);
    ASSERT_EQ(members[0].size(), 2u);
    EXPECT_EQ(members[0][0].kind, ConfigMemberKind::DeviceText);
    EXPECT_EQ(members[0][1].kind, ConfigMemberKind::Xml);
    const QString path = m_folders.Path(QStringLiteral("member.cfg"));
    ASSERT_TRUE(members[0][1].write(path));
    EXPECT_TRUE(CTestFolders::ReadFile(path).startsWith("<?xml"));
    // A member's writer does not create missing folders; it reports false.
    EXPECT_FALSE(members[0][1].write(m_folders.Path(QStringLiteral("no/such/folder/x.cfg"))));
}

class DataCenterRegistrationTest : public ModelTest {
protected:
    DataCenterRegistrationTest()
    {
        AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"), {"IO Setting", "Serial Port"}));
        AddExpansionModel(QStringLiteral("X-MOD"), QStringLiteral("X-MOD"), {"IO Setting"});
    }
    // The data store is global, so slots left registered would be counted in the next test.
    ~DataCenterRegistrationTest() override { DataCenter_Deinit(); }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(DataCenterRegistrationTest, EverySlotIsRegisteredInPositionOrderWithItsChannelsAndTags)
{
    RecordAllKinds();
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N-MAIN"));
    // Two one-position modules beside the main slot give slots 0, 1 and 2. The main model
    // registers its I/O and serial port kinds, the modules their I/O kind.
    config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), 1, false, 1);
    config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), 2, false, 1);
    m_log.Take();

    ASSERT_EQ(config->InitDataCenter(), 0);
    EXPECT_EQ(m_log.Lines(), (QStringList{"2@0:Register", "8@0:Register", "2@1:Register", "2@2:Register"}));
    EXPECT_EQ(DataCenter_GetSlotCount(), 3);
    char name[DATACENTER_SLOT_NAME_MAX + 1] = {};
    for (uint8_t slot = 0; slot < 3; ++slot) {
        ASSERT_EQ(DataCenter_GetSlotName(slot, name), 0);
        EXPECT_STREQ(name, "Slot");
    }
    // Slot numbers start at 0, so with three slots the number 3 is the first one refused.
    EXPECT_EQ(DataCenter_GetSlotName(3, name), E_FAIL);

    // A second start begins afresh rather than finding its slots registered already.
    ASSERT_EQ(config->InitDataCenter(), 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 3);

    EXPECT_EQ(config->ExitDataCenter(), 0);
    EXPECT_EQ(DataCenter_GetSlotCount(), 0);
}

} // namespace
