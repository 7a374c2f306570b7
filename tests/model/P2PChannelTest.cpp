// Peer-to-peer rules against the configuration's channels: range attributes from the local AO
// channel, the safe states of the main unit's outputs, and rules that go with a channel whose
// type changes.

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "DeviceTextWriter.h"
#include "ModbusP2PTestSupport.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"

namespace {

// Exercises peer-to-peer rules against a configuration whose slot 0 is the main unit and whose
// slot 1 is an M-MOD module. Each test first puts channels into a chosen state, then adds rules
// and looks at the saved XML, the exported text or the messages and rules left after a type
// change. The configuration and its peer-to-peer property are shared through two pointers set up
// for every test. Ranges and safe states are taken from the channels when output is produced, so a
// channel can still be changed after the rules exist.
class P2PChannelTest : public ModbusP2PTest {
protected:
    // The configuration has to be made first, because the property is looked up in it.
    P2PChannelTest()
    {
        m_config = MakeConfig({"M-MOD"});
        m_p2p = P2P(m_config);
    }
    // Gives null when the slot has no IO property or the channel does not exist. The slot itself
    // is used unchecked, so it must be 0 or 1 here.
    CIOChannelSetting* Channel(int slot, int kind, int index) const
    {
        auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(slot)->GetPropertyByType(kPropIO));
        return io ? io->FindChannel(kind, index) : nullptr;
    }
    CP2PRule* Add(int localSlot, int outputType, int outputChannel, int inputType = kP2PKindDI)
    {
        return AddRule(m_p2p, localSlot, outputType, outputChannel, inputType);
    }

    CDeviceConfig* m_config = nullptr;
    CDeviceP2PPropertyEx* m_p2p = nullptr;
};

TEST_F(P2PChannelTest, RangeAttributesFollowTheLocalAOChannel)
{
    ASSERT_NE(Channel(0, kIoKindAO, 1), nullptr);
    // The codes differ between slots for the same channel number, so a lookup in the wrong slot
    // would change the expected list.
    Channel(0, kIoKindAO, 0)->Analog().rangeCode = 0;
    Channel(0, kIoKindAO, 1)->Analog().rangeCode = 1;
    Channel(1, kIoKindAO, 0)->Analog().rangeCode = 3;
    Channel(1, kIoKindAO, 1)->Analog().rangeCode = 0;
    Add(0, kP2PKindAO, 0);                  // 0-20 mA
    Add(0, kP2PKindAO, 1);                  // 4-20 mA
    Add(1, kP2PKindAO, 0);                  // a voltage range
    Add(1, kP2PKindAO, 1);                  // the module's own AO
    Add(0, kP2PKindAO, 7);                  // no such channel
    Add(0, kP2PKindDO, 1, kP2PKindAI);      // AI input: the AO channel numbered like the output
    Add(0, kP2PKindDO, 0, kP2PKindDI);      // neither
    Add(2, kP2PKindAO, 0);                  // no such slot
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(SaveXml(*m_p2p).constData()), tinyxml2::XML_SUCCESS);
    QStringList ranges;
    for (const tinyxml2::XMLElement* rule = doc.RootElement()->FirstChildElement("P2PClientSetting")->FirstChildElement("Rule");
         rule; rule = rule->NextSiblingElement("Rule")) {
        ranges.append(QStringLiteral("%1/%2").arg(
            QString::fromUtf8(rule->FirstChildElement("PeerTo")->FirstChildElement("OutputType")->Attribute("AORange")),
            QString::fromUtf8(rule->FirstChildElement("PeerFrom")->FirstChildElement("InputType")->Attribute("AIRange"))));
    }
    // Each pair is AORange/AIRange in rule order. Code 0 is written as 2, code 1 as 1, and the
    // voltage code 3 as 0, the same as for a missing channel or slot. The sixth rule gives 0/1
    // because its AI input takes the range of AO channel 1, whose code is 1.
    EXPECT_EQ(ranges, (QStringList{"2/0", "1/0", "0/0", "2/0", "0/0", "0/1", "0/0", "0/0"}));
}

TEST_F(P2PChannelTest, SafeStatesComeFromTheMainUnitsOutputs)
{
    ASSERT_NE(Channel(0, kIoKindDIO, 1), nullptr);
    Channel(0, kIoKindDO, 0)->Output().safeModeStatus = 1;
    Channel(0, kIoKindDO, 1)->Output().safeModeStatus = 2;
    Channel(0, kIoKindDO, 2)->SetType(kIoTypePulse);
    // The status stays stored in the channel, but its type decides at export whether it counts.
    Channel(0, kIoKindDO, 2)->Output().safeModeStatus = 1; // not in DO mode: written as off
    Channel(0, kIoKindDIO, 0)->Output().safeModeStatus = 2; // an input: off
    Channel(0, kIoKindDIO, 1)->SetType(kIoTypeDO);
    Channel(0, kIoKindDIO, 1)->Output().safeModeStatus = 2;
    Channel(0, kIoKindAO, 1)->Analog().holdLast = 1;
    // The module's outputs are not the main unit's.
    Channel(1, kIoKindAO, 0)->Analog().holdLast = 1;
    const QByteArray text = ExportText(*m_p2p);
    // Three DO lines come first, then the two DIO channels under the same key with numbering
    // restarted at 00. This block closes the export, so it is compared with the end of the text.
    const QByteArray expected = "\r\nPeer_DO_SM_STATUS00=1 ,(On)\r\n"
                                "Peer_DO_SM_STATUS01=2 ,(Hold Last)\r\n"
                                "Peer_DO_SM_STATUS02=0 ,(Off)\r\n"
                                "Peer_DO_SM_STATUS00=0 ,(Off)\r\n"
                                "Peer_DO_SM_STATUS01=2 ,(Hold Last)\r\n"
                                "\r\n"
                                "Peer_AO_SM_HOLDLAST00=0 ,(Disabled)\r\n"
                                "Peer_AO_SM_HOLDLAST01=1 ,(Enabled)\r\n"
                                "\r\n"
                                "Peer_TO_HEARTBEAT=5\r\n\r\n";
    EXPECT_TRUE(text.endsWith(expected)) << text.toStdString();

    // A status outside the known 0 to 2 is written as off, and the next channel's line is
    // unaffected.
    Channel(0, kIoKindDO, 0)->Output().safeModeStatus = 7;
    EXPECT_TRUE(ExportText(*m_p2p).contains("\r\nPeer_DO_SM_STATUS00=0 ,(Off)\r\nPeer_DO_SM_STATUS01=2"));
}

TEST_F(P2PChannelTest, AChannelTypeChangeTakesOnlyTheOwnConfigurationsRules)
{
    auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
    // Type changes name a channel by its flat index within the slot, not by kind and number, so
    // the index is fetched from the channel itself.
    const int flatDo1 = Channel(0, kIoKindDO, 1)->GetFlatIndex();
    const int flatModuleAo1 = Channel(1, kIoKindAO, 1)->GetFlatIndex();
    ASSERT_NE(io, nullptr);
    CP2PRule* first = Add(0, kP2PKindDO, 0);
    Add(0, kP2PKindDO, 1);
    Add(1, kP2PKindDO, 1); // same kind and number on another slot
    Add(0, kP2PKindDIO, 1);
    Add(0, kP2PKindDO, 1);
    Add(1, kP2PKindAO, 1);
    const ConfigGuid own = m_config->GetGUID();
    CDeviceConfig* other = MakeConfig({"M-MOD"});
    const ConfigGuid foreign = other->GetGUID();

    QStringList messages;
    // A foreign GUID, a null GUID and an unknown flat index must each leave the messages empty.
    m_p2p->OnChannelTypeChanged(1, &foreign, 0, flatDo1, kIoTypePulse, messages);
    m_p2p->OnChannelTypeChanged(1, nullptr, 0, flatDo1, kIoTypePulse, messages);
    m_p2p->OnChannelTypeChanged(1, &own, 0, 999, kIoTypePulse, messages);
    EXPECT_TRUE(messages.isEmpty());

    // With 1 as first argument the affected rules are only reported, and all six remain. Rules 1
    // and 4 match; rule 2 has the same output but sits on slot 1.
    m_p2p->OnChannelTypeChanged(1, &own, 0, flatDo1, kIoTypePulse, messages);
    EXPECT_EQ(messages, (QStringList{P2PLine(592, 1), P2PLine(592, 4)}));
    EXPECT_EQ(m_p2p->GetRuleCount(), 6);
    messages.clear();
    // With 0 the same rules are removed. The messages give their positions before removal, hence 1
    // and 4 and not 1 and 3.
    m_p2p->OnChannelTypeChanged(0, &own, 0, flatDo1, kIoTypePulse, messages);
    EXPECT_EQ(messages, (QStringList{P2PLine(590, 1), P2PLine(590, 4)}));
    EXPECT_EQ(m_p2p->GetRuleCount(), 4);
    // The surviving rule is still the same object, and the former rule 2 has moved up to position
    // 1.
    EXPECT_EQ(m_p2p->GetRule(0), first);
    EXPECT_EQ(m_p2p->GetRule(1)->LocalSlot, 1);

    messages.clear();
    m_p2p->OnChannelTypeChanged(0, &own, 1, flatModuleAo1, 7, messages);
    EXPECT_EQ(messages, QStringList{P2PLine(590, 3)});
    EXPECT_EQ(m_p2p->GetRuleCount(), 3);

    // The configuration's own broadcast never reaches peer-to-peer.
    messages.clear();
    // Rule 0 uses exactly this output, so the count would drop to 2 if the broadcast arrived.
    m_config->BroadcastChannelTypeChanged(0, 0, Channel(0, kIoKindDO, 0)->GetFlatIndex(), kIoTypePulse, messages);
    EXPECT_EQ(m_p2p->GetRuleCount(), 3);
}

} // namespace
