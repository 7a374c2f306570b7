// The dependency broadcasts reach exactly the kinds and slots they name, in slot and property order.

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "ModelTestSupport.h"
#include "StringTable.h"

namespace {

// Checks which properties hear a change that one configuration broadcasts. The fixture has
// recording kinds write each call to the shared m_log as kind, slot and arguments, so "2@1:" means
// kind 2 in slot 1. Two configurations of one model share a group: m_config has a module in slot
// 1, while m_other has just its main unit and shows what crosses from one configuration to the
// other. Each test fires a broadcast, compares the log in its exact order and reads the messages
// list for what the properties reported.
class BroadcastTest : public ModelTest {
protected:
    BroadcastTest()
    {
        RecordAllKinds();
        AddModel(MakeModel(QStringLiteral("B-MAIN"), QStringLiteral("B-Main"),
                           {"IO Setting", "VOPC", "DataLogging", "Serial Port"}, 1, 1));
        AddExpansionModel(QStringLiteral("B-MOD"), QStringLiteral("B-Mod"), {"IO Setting"}, 1);
        m_config = m_group.AddDeviceConfig(QStringLiteral("B-MAIN"));
        m_config->AddDeviceConfigSlot(QStringLiteral("B-MOD"), 1, false, 1);
        m_other = m_group.AddDeviceConfig(QStringLiteral("B-MAIN"));
        // Empties the log of whatever building the two configurations wrote, so a test sees just
        // the lines of its own broadcast.
        m_log.Take();
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    CDeviceConfig* m_other = nullptr;
};

// Kind 9, the peer-to-peer kind, sits in both slots, yet neither slot has a line for it here; the
// serial tag test shows it is there to be reached.
TEST_F(BroadcastTest, ChannelTypeReachesEverySlotButNeverPeerToPeer)
{
    QStringList messages;
    m_config->BroadcastChannelTypeChanged(1, 1, 3, 6, messages);
    EXPECT_EQ(m_log.Lines(), (QStringList{"2@0:ChannelType(1,null,1,3,6)", "4@0:ChannelType(1,null,1,3,6)",
                                          "5@0:ChannelType(1,null,1,3,6)", "8@0:ChannelType(1,null,1,3,6)",
                                          "7@0:ChannelType(1,null,1,3,6)", "2@1:ChannelType(1,null,1,3,6)"}));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BroadcastTest, SerialTagCallsReachEveryPropertyOfEverySlot)
{
    QStringList messages;
    m_config->BroadcastSerialTagRemoved(0, 1, 5, messages);
    EXPECT_EQ(m_log.Take(), (QStringList{"2@0:SerialTagRemoved(0,1,5)", "4@0:SerialTagRemoved(0,1,5)",
                                         "5@0:SerialTagRemoved(0,1,5)", "8@0:SerialTagRemoved(0,1,5)",
                                         "9@0:SerialTagRemoved(0,1,5)", "7@0:SerialTagRemoved(0,1,5)",
                                         "2@1:SerialTagRemoved(0,1,5)", "9@1:SerialTagRemoved(0,1,5)"}));
    m_config->BroadcastShiftSerialTags(1, 6, -2);
    // Six properties in slot 0 and two in slot 1 make the eight lines.
    EXPECT_EQ(m_log.Lines().size(), 8);
    EXPECT_EQ(m_log.Lines().filter(QStringLiteral("Shift(1,6,-2)")).size(), 8);
}

TEST_F(BroadcastTest, SlotRemovedReachesEachConfigurationsPeerToPeerOnce)
{
    QStringList messages;
    m_config->BroadcastSlotRemoved(1, 1, messages);
    // Slot 0's own kinds, then the peer-to-peer of slot 0 of this configuration and of the other.
    EXPECT_EQ(m_log.Lines(), (QStringList{"2@0:SlotRemoved(1,1)", "4@0:SlotRemoved(1,1)", "5@0:SlotRemoved(1,1)",
                                          "8@0:SlotRemoved(1,1)", "7@0:SlotRemoved(1,1)", "9@0:SlotRemoved(1,1)",
                                          "9@0:SlotRemoved(1,1)"}));
    auto* own = dynamic_cast<CRecordingP2P*>(m_config->GetSlot(0)->GetPropertyByType(kPropP2P));
    auto* other = dynamic_cast<CRecordingP2P*>(m_other->GetSlot(0)->GetPropertyByType(kPropP2P));
    ASSERT_TRUE(own && other);
    // Both peer-to-peer properties log as "9@0", so the two last lines above look alike. Naming
    // the recorders proves that one line came from each configuration, not two from the same one.
    own->recorder.tag = QStringLiteral("own");
    other->recorder.tag = QStringLiteral("other");
    m_log.Take();
    m_config->BroadcastSlotRemoved(0, 1, messages);
    EXPECT_EQ(m_log.Filter(QStringLiteral("own:")).size(), 1);
    EXPECT_EQ(m_log.Filter(QStringLiteral("other:")).size(), 1);
}

TEST_F(BroadcastTest, ScheduleDeletedAsksTagPushAndDataLoggingAndAddsTheQuestionOnlyAfterALine)
{
    QStringList messages;
    m_config->BroadcastScheduleDeleted(1, 101, messages);
    EXPECT_EQ(m_log.Take(), (QStringList{"4@0:ScheduleDeleted(1,101)", "5@0:ScheduleDeleted(1,101)"}));
    EXPECT_TRUE(messages.isEmpty());

    // From here the data logging property reports a use. Its line goes in first and the question
    // text follows, which gives two messages; without a reported line the question stays out, as
    // the first half showed.
    dynamic_cast<CRecordingDataLog*>(m_config->GetSlot(0)->GetPropertyByType(kPropDataLogging))->recorder.reportUses = true;
    m_config->BroadcastScheduleDeleted(1, 101, messages);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("5@0:uses"));
    EXPECT_EQ(messages[1], LoadStr(3156));
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("Deleting this schedule may cause")));
}

TEST_F(BroadcastTest, CheckLinesComeInBroadcastOrder)
{
    for (int p = 0; p < m_config->GetSlot(0)->GetPropertyCount(); ++p) {
        if (auto* io = dynamic_cast<CRecordingIO*>(m_config->GetSlot(0)->GetPropertyByIndex(p)))
            io->recorder.reportUses = true;
    }
    dynamic_cast<CRecordingIO*>(m_config->GetSlot(1)->GetPropertyByType(kPropIO))->recorder.reportUses = true;
    QStringList messages;
    m_config->BroadcastChannelTypeChanged(1, 0, 0, 2, messages);
    EXPECT_EQ(messages, (QStringList{"2@0:uses", "2@1:uses"}));
    messages.clear();
    // The properties still report uses, but a first argument of 0 collects none of them.
    m_config->BroadcastChannelTypeChanged(0, 0, 0, 2, messages);
    EXPECT_TRUE(messages.isEmpty()); // apply mode is not check mode
}

} // namespace
