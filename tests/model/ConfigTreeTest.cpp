// The configuration tree: defaults, slot insertion, removal and reordering with their index
// notifications, the group's names and addresses, and the manager's lifetime.

#include "ConfigVersion.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceFormLink.h"
#include "GroupMgr.h"
#include "ModelTestSupport.h"
#include "ResultCodes.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

namespace {

// Exercises the tree from the manager through groups and configurations down to slots. The fixture
// registers a main unit and an expansion module, and MakeConfig builds configurations of them in
// one shared group. Tests that watch renumbering call RecordAllKinds before MakeConfig, empty
// m_log, change the slots and compare the "old->new" lines each property received. The naming
// tests set server names through the general info property and read the shared m_prompter for the
// message shown. The manager tests at the end use no fixture and release the single instance
// themselves.
class ConfigTreeTest : public ModelTest {
protected:
    ConfigTreeTest()
    {
        AddModel(MakeModel(QStringLiteral("N-MAIN"), QStringLiteral("N-Main"),
                           {QStringLiteral("GeneralInfo"), QStringLiteral("NetworkSetting")}, 1));
        AddExpansionModel(QStringLiteral("X-MOD"), QStringLiteral("X-Mod"), {QStringLiteral("IO Setting")});
    }

    // A configuration of N-MAIN with expansion modules 1..modules, built from recording kinds.
    CDeviceConfig* MakeConfig(int modules)
    {
        CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N-MAIN"));
        for (int i = 1; i <= modules; ++i)
            config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), i, false, 1);
        return config;
    }

    // Lists the slots by position as "index:user data", for example "0:0 1:1", so one comparison
    // covers both the numbering and the sort keys.
    static QString Models(const CDeviceConfig* config)
    {
        QStringList out;
        for (int p = 0; p < config->GetSlotCount(); ++p) {
            const CDeviceConfigSlot* slot = config->GetSlotAt(p);
            out.append(QStringLiteral("%1:%2").arg(slot->GetSlotIndex()).arg(slot->GetUserData()));
        }
        return out.join(u' ');
    }

    // Has to return void because ASSERT_NE leaves the function with a plain return.
    static void SetServerName(CDeviceConfig* config, const QString& name)
    {
        auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
        ASSERT_NE(info, nullptr);
        info->SetServerName(name);
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(ConfigTreeTest, ANewConfigurationHasOneMainSlotAndTheDefaults)
{
    CDeviceConfig* config = MakeConfig(0);
    CDeviceConfig* other = MakeConfig(0);
    ASSERT_EQ(config->GetSlotCount(), 1);
    const CDeviceConfigSlot* main = config->GetSlot(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->GetSlotIndex(), 0);
    EXPECT_EQ(main->IsExpansion(), 0);
    EXPECT_EQ(main->GetModelName(), QStringLiteral("N-Main"));
    EXPECT_EQ(main->GetConfigVersion(), QStringLiteral("2.1.0"));
    // None of the expected values is -1, so these starting values show that the first getter wrote
    // all three outputs.
    int enabled = -1, seconds = -1, autoClear = -1;
    config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(seconds, 30);
    EXPECT_EQ(autoClear, 0);
    config->GetHostConnectionTimeout(enabled, seconds);
    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(seconds, 60);
    EXPECT_NE(config->GetGUID(), ConfigGuid{});
    EXPECT_NE(config->GetGUID(), other->GetGUID());
    EXPECT_EQ(config->GetGroup(), &m_group);
    EXPECT_EQ(config->GetObjType(), kObjConfig);
    EXPECT_EQ(main->GetObjType(), kObjSlot);
}

// The result is the sign of stored against given: 2.1.0 against 2.2.0 gives -1, and 2.3.1 against
// 2.2.0 gives 1. A null configuration counts as older.
TEST_F(ConfigTreeTest, CompareConfigVersionReadsTheVersionStoredInSlotZero)
{
    CDeviceConfig* config = MakeConfig(0);
    EXPECT_EQ(CompareConfigVersion(config, QStringLiteral("2.1.0")), 0);
    EXPECT_EQ(CompareConfigVersion(config, QStringLiteral("2.2.0")), -1);
    config->GetSlot(0)->SetConfigVersion(QStringLiteral("2.3.1"));
    EXPECT_EQ(CompareConfigVersion(config, QStringLiteral("2.2.0")), 1);
    EXPECT_EQ(CompareConfigVersion(nullptr, QStringLiteral("2.2.0")), -1);
    // The same question gave 0 at the start of the test. With slot 0 gone there is no stored
    // version to read, and the answer becomes -1.
    config->DeleteAllSlots();
    EXPECT_EQ(CompareConfigVersion(config, QStringLiteral("2.1.0")), -1);
}

TEST_F(ConfigTreeTest, AddWithInsertGoesRightAfterTheMainUnitOnceTwoSlotsExist)
{
    CDeviceConfig* config = MakeConfig(0);
    // With just the main unit present the insert flag makes no difference and the module lands in
    // slot 1. The 7 passed here has no influence on the index.
    CDeviceConfigSlot* first = config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), 7, true, 1);
    EXPECT_EQ(first->GetSlotIndex(), 1);
    CDeviceConfigSlot* second = config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), 7, false, 1);
    // Now that two modules exist, the flag puts the new one directly behind the main unit and
    // pushes the others from 1 to 2 and from 2 to 3.
    CDeviceConfigSlot* inserted = config->AddDeviceConfigSlot(QStringLiteral("X-MOD"), 7, true, 1);
    EXPECT_EQ(inserted->GetSlotIndex(), 1);
    EXPECT_EQ(first->GetSlotIndex(), 2);
    EXPECT_EQ(second->GetSlotIndex(), 3);
    EXPECT_EQ(config->GetSlot(1), inserted);
}

// Going from the highest slot down keeps references apart. If 2->3 were sent before 3->4, a
// reference just moved from 2 to 3 would be moved again to 4 and point at the wrong module.
TEST_F(ConfigTreeTest, InsertingSendsDescendingChangesThenTheGroupsPeerToPeerThenClearsMarks)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(3);
    MakeConfig(0); // a second configuration whose peer-to-peer rules may name this one's slots
    CDeviceConfigSlot* before = config->GetSlot(2);
    m_log.Take();

    CDeviceConfigSlot* added = config->InsertExpansionSlot(before, QStringLiteral("X-MOD"));
    ASSERT_NE(added, nullptr);
    // Slot 0's own kinds first (peer-to-peer left out), then each configuration's peer-to-peer.
    const QStringList expected = {
        "0@0:3->4", "1@0:3->4", "0@0:2->3", "1@0:2->3",
        "9@0:3->4", "9@0:2->3", "9@0:3->4", "9@0:2->3",
        "9@0:ClearMarks", "9@0:ClearMarks",
    };
    // The two filters leave out other calls that the new slot may log, and compare the renumbering
    // and the clearing of marks.
    EXPECT_EQ(m_log.Filter(QStringLiteral("->")) + m_log.Filter(QStringLiteral("Clear")), expected);
    EXPECT_EQ(added->GetSlotIndex(), 2);
    EXPECT_EQ(before->GetSlotIndex(), 3);
    EXPECT_EQ(config->GetSlotCount(), 5);
    // The tree keeps a slot's index equal to its position, which other code may rely on after any
    // insertion.
    for (int p = 0; p < config->GetSlotCount(); ++p)
        EXPECT_EQ(config->GetSlotAt(p)->GetSlotIndex(), p);
    EXPECT_EQ(added->IsExpansion(), 1);
}

// A slot of another configuration, the main unit and null are all refused with a null result. The
// count stays at 3, the main unit and its two modules.
TEST_F(ConfigTreeTest, InsertingBeforeAForeignOrMainSlotSendsNothing)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(2);
    CDeviceConfig* other = MakeConfig(2);
    m_log.Take();
    EXPECT_EQ(config->InsertExpansionSlot(other->GetSlot(1), QStringLiteral("X-MOD")), nullptr);
    EXPECT_EQ(config->InsertExpansionSlot(config->GetSlot(0), QStringLiteral("X-MOD")), nullptr);
    EXPECT_EQ(config->InsertExpansionSlot(nullptr, QStringLiteral("X-MOD")), nullptr);
    EXPECT_TRUE(m_log.Lines().isEmpty()) << m_log.Lines().join(u'\n').toStdString();
    EXPECT_EQ(config->GetSlotCount(), 3);
}

// Here the lowest slot goes first, the reverse of insertion. Were 3->2 sent before 2->1, a
// reference moved from 3 to 2 would be carried on to 1. The second configuration adds no lines,
// since one peer-to-peer line per change and a single ClearMarks are all that appear.
TEST_F(ConfigTreeTest, RemovingSendsAscendingChangesToSlotZeroOnlyPeerToPeerIncluded)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(3);
    MakeConfig(0);
    m_log.Take();

    EXPECT_EQ(config->RemoveExpansionSlot(1), S_OK);
    const QStringList expected = {"0@0:2->1", "1@0:2->1", "9@0:2->1", "0@0:3->2", "1@0:3->2", "9@0:3->2", "9@0:ClearMarks"};
    EXPECT_EQ(m_log.Filter(QStringLiteral("->")) + m_log.Filter(QStringLiteral("Clear")), expected);
    ASSERT_EQ(config->GetSlotCount(), 3);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(config->GetSlotAt(p)->GetSlotIndex(), p);
}

// Index 0 is the main unit, 5 lies past the end and -1 before the start. Each gives E_FAIL without
// any renumbering call.
TEST_F(ConfigTreeTest, RemovingTheMainUnitOrAMissingSlotFailsAndChangesNothing)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(1);
    m_log.Take();
    EXPECT_EQ(config->RemoveExpansionSlot(0), E_FAIL);
    EXPECT_EQ(config->RemoveExpansionSlot(5), E_FAIL);
    EXPECT_EQ(config->RemoveExpansionSlot(-1), E_FAIL);
    EXPECT_TRUE(m_log.Filter(QStringLiteral("->")).isEmpty());
    EXPECT_EQ(config->GetSlotCount(), 2);
}

TEST_F(ConfigTreeTest, ApplyingTheSortOrderMovesEachModuleToItsUserData)
{
    RecordAllKinds();
    CDeviceConfig* config = MakeConfig(3);
    CDeviceConfigSlot* a = config->GetSlot(1);
    CDeviceConfigSlot* b = config->GetSlot(2);
    CDeviceConfigSlot* c = config->GetSlot(3);
    // User data is the target position: a goes from 1 to 3, b from 2 to 1 and c from 3 to 2.
    a->SetUserData(3);
    b->SetUserData(1);
    c->SetUserData(2);
    m_log.Take();

    // These moves form a ring, so no order of single steps would work: a reference to slot 3 would
    // become 2, then 1, then 3 again. That is why a property needs the whole mapping at once.
    config->ApplyExpansionOrder();
    // Each kind takes the whole new order in one call, pair by pair unless it keeps slot numbers.
    const QStringList expected = {"0@0:3->2", "0@0:2->1", "0@0:1->3", "1@0:3->2", "1@0:2->1", "1@0:1->3",
                                  "9@0:3->2", "9@0:2->1", "9@0:1->3", "9@0:ClearMarks"};
    EXPECT_EQ(m_log.Filter(QStringLiteral("->")) + m_log.Filter(QStringLiteral("Clear")), expected);
    // The same slot objects are found at their new places, so pointers taken before the sort stay
    // good and now answer with a new index.
    EXPECT_EQ(config->GetSlotAt(1), b);
    EXPECT_EQ(config->GetSlotAt(2), c);
    EXPECT_EQ(config->GetSlotAt(3), a);
    EXPECT_EQ(Models(config), QStringLiteral("0:0 1:1 2:2 3:3"));
}

TEST_F(ConfigTreeTest, LookupsPastTheEndGiveNull)
{
    CDeviceConfig* config = MakeConfig(1);
    EXPECT_EQ(config->GetSlot(2), nullptr);
    EXPECT_EQ(config->GetSlotAt(-1), nullptr);
    EXPECT_EQ(config->GetSlotAt(2), nullptr);
    EXPECT_EQ(config->GetSlotByUserData(42), nullptr);
    config->GetSlot(1)->SetUserData(42);
    EXPECT_EQ(config->GetSlotByUserData(42), config->GetSlot(1));
    EXPECT_EQ(m_group.GetAt(1), nullptr);
    // An all-zero GUID matches nothing, in keeping with the default test, where a new
    // configuration already has a GUID that is not zero.
    EXPECT_EQ(m_group.FindByGUID(ConfigGuid{}), nullptr);
    EXPECT_EQ(m_group.FindByGUID(config->GetGUID()), config);
    CDeviceConfigGroup foreign(QStringLiteral("Other"));
    CDeviceConfig* stranger = foreign.AddDeviceConfig(QStringLiteral("N-MAIN"));
    // A configuration that belongs to another group is refused, and this group's count is
    // untouched.
    EXPECT_EQ(m_group.RemoveDeviceConfig(stranger), E_FAIL);
    EXPECT_EQ(m_group.GetCount(), 1);
    EXPECT_EQ(m_group.RemoveDeviceConfig(config), S_OK);
    EXPECT_EQ(m_group.GetCount(), 0);
}

// Deleting the slots takes away the properties these getters read from. They have to fall back to
// zero, false, an empty name and a fixed address instead of using a null slot.
TEST_F(ConfigTreeTest, WithoutSlotZeroTheConfigurationAnswersWithDefaults)
{
    CDeviceConfig* config = MakeConfig(0);
    config->DeleteAllSlots();
    EXPECT_EQ(config->GetSupportExpansionCount(), 0);
    EXPECT_FALSE(config->SupportsExpansion());
    EXPECT_EQ(config->GetServerName(), QString());
    EXPECT_EQ(m_group.GetDefaultIPAddress(config), QStringLiteral("192.168.125.1"));
}

// This is the counterpart of the fallback above: with a network property in slot 0, its address
// wins over the fixed one.
TEST_F(ConfigTreeTest, TheDefaultAddressIsTheMainUnitsOwn)
{
    CDeviceConfig* config = MakeConfig(0);
    auto* network = dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork));
    ASSERT_NE(network, nullptr);
    network->SetIpAddress(QStringLiteral("10.0.0.7"));
    EXPECT_EQ(m_group.GetDefaultIPAddress(config), QStringLiteral("10.0.0.7"));
}

// One row of the naming table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct UniqueNameCase {
    const char* name;
    QStringList names; // server names of the group's configurations; the first is asked about
    QString expected;
    bool announced;
};

class UniqueServerNameTest : public ConfigTreeTest, public ::testing::WithParamInterface<UniqueNameCase> {};

TEST_P(UniqueServerNameTest, GivesTheFirstFreeNameAndAnnouncesOnlyAChange)
{
    const UniqueNameCase& row = GetParam();
    std::vector<CDeviceConfig*> configs;
    for (const QString& name : row.names) {
        configs.push_back(MakeConfig(0));
        SetServerName(configs.back(), name);
    }
    EXPECT_EQ(m_group.MakeUniqueServerName(configs.front()), row.expected);
    // Asking again gives the same answer, so the first call did not store the new name: had it
    // done so, there would be no clash left and no second message. The text passed here changes
    // neither the result nor the message.
    EXPECT_EQ(m_group.MakeUniqueServerName(configs.front(), QStringLiteral("ignored")), row.expected);
    if (row.announced) {
        ASSERT_EQ(m_prompter.Count(), 2u);
        EXPECT_EQ(m_prompter.Last().stringId, 5122);
        EXPECT_EQ(m_prompter.Last().text,
                  QStringLiteral("The \"Server Name\" of this new configuration is %1.").arg(row.expected));
    } else {
        EXPECT_EQ(m_prompter.Count(), 0u);
    }
}

// In the first row 00 is taken by the second configuration and 01 by the third, which leaves 02.
// An empty name is treated as a wish for "Server 00" and is announced just when that one is taken
// and the number moves on to 01.
INSTANTIATE_TEST_SUITE_P(Cases, UniqueServerNameTest,
                         ::testing::Values(
                             UniqueNameCase{"ClashTakesTheFirstFreeNumber", {"Server 00", "Server 00", "Server 01"}, "Server 02", true},
                             UniqueNameCase{"NoClashKeepsTheName", {"Pump house", "Server 00"}, "Pump house", false},
                             UniqueNameCase{"EmptyNameProposesServer00", {"", "Other"}, "Server 00", false},
                             UniqueNameCase{"EmptyNameWithServer00TakenMovesOn", {"", "Server 00"}, "Server 01", true},
                             UniqueNameCase{"CaseCountsAsDifferent", {"server 00", "Server 00"}, "server 00", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigTreeTest, ANameUsedByAnotherConfigurationIsReportedWithMessage3173)
{
    CDeviceConfig* a = MakeConfig(0);
    CDeviceConfig* b = MakeConfig(0);
    SetServerName(a, QStringLiteral("Tank"));
    SetServerName(b, QStringLiteral("Well"));
    // A configuration's own name does not count as used, and "well" differs from "Well" by case.
    // Neither question brings up a message.
    EXPECT_FALSE(m_group.IsServerNameUsed(a, QStringLiteral("Tank")));
    EXPECT_FALSE(m_group.IsServerNameUsed(a, QStringLiteral("well")));
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_TRUE(m_group.IsServerNameUsed(a, QStringLiteral("Well")));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 3173);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("The Device Name Well already exists. Please change to different name."));
}

// Stands in for the device form and keeps the texts it is sent in order, so a test can check their
// number as well as their wording.
class RecordingForm final : public IDeviceFormLink {
public:
    void SetSelectedConfigText(const QString& text) override { texts.append(text); }
    QStringList texts;
};

TEST_F(ConfigTreeTest, TheTreeLabelReachesTheDeviceFormOnceOneIsSet)
{
    CDeviceConfig* config = MakeConfig(0);
    SetServerName(config, QStringLiteral("Unit A"));
    config->UpdateTreeLabel(); // no form yet: nothing to reach
    RecordingForm form;
    // Setting the form sends nothing by itself; the one text recorded comes from the update that
    // follows.
    config->SetDeviceForm(&form);
    config->UpdateTreeLabel();
    EXPECT_EQ(form.texts, QStringList{QStringLiteral("[Slot 00 Model: N-Main] - Unit A")});
}

TEST(GroupMgrTest, ReleasingTwiceIsHarmlessAndTheNextInstanceStartsEmpty)
{
    CGroupMgr* first = CGroupMgr::GetInstance();
    EXPECT_EQ(CGroupMgr::GetInstance(), first);
    // No models are registered for this test, yet an unknown name still yields a configuration
    // that the group counts and the release has to clean up.
    first->AddGroup(QStringLiteral("Group 1"))->AddDeviceConfig(QStringLiteral("unknown model"));
    EXPECT_EQ(first->GetGroupCount(), 1);
    EXPECT_EQ(first->GetGroup(1), nullptr);
    // From here on the pointer in first must not be used. The second release finds no instance and
    // does nothing, and the next GetInstance makes a new, empty one.
    CGroupMgr::ReleaseInstance();
    CGroupMgr::ReleaseInstance();
    EXPECT_EQ(CGroupMgr::GetInstance()->GetGroupCount(), 0);
    // The instance outlives a test unless it is released, and its groups would show up in the next
    // test's counts.
    CGroupMgr::ReleaseInstance();
}

TEST(GroupMgrTest, RemoveAllConfigsKeepsTheGroups)
{
    CGroupMgr* mgr = CGroupMgr::GetInstance();
    CDeviceConfigGroup* group = mgr->AddGroup(QStringLiteral("Group 1"));
    group->AddDeviceConfig(QStringLiteral("unknown model"));
    group->AddDeviceConfig(QStringLiteral("unknown model"));
    // The group object itself survives, so the pointer taken before the call can still be asked
    // for its count, which is now 0.
    mgr->RemoveAllConfigs();
    EXPECT_EQ(mgr->GetGroupCount(), 1);
    EXPECT_EQ(group->GetCount(), 0);
    CGroupMgr::ReleaseInstance();
}

} // namespace
