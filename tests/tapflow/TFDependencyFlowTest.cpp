// Rules inside a whole configuration while its channels, serial tags and expansion slots
// change: the configuration's broadcasts reach the main unit's rule property, the pages' two-pass
// flows (Cancel changes nothing, OK removes the dependents before the change), slot moves keep
// every reference on its slot, and the result saves and loads unchanged.

#include "DependencyFixture.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "ModelProfiles.h"
#include "TFGate.h"
#include "TFSlotLookups.h"
#include "XMLNode.h"
#include "XMLParser.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"

#include <QRegularExpression>

#include <functional>

namespace {

// What a page does around a change that rules depend on: the check pass into its own list;
// with lines, the conflict dialog and the user's answer; on OK the list emptied, the apply pass
// with the same arguments, its lines to the log pane, then the change. Without lines the change
// is made at once.
struct PageFlow {
    // Lines of the check pass, kept also when the user cancels.
    QStringList shown;
    // Lines of the apply pass; empty after a cancel and when nothing depended on the change.
    QStringList logged;
    // Tells a cancelled flow from a completed one, since both can have lines in shown.
    bool changed = false;
};

using Dependents = std::function<void(int checkOnly, QStringList& lines)>;

// userConfirms matters only when the check pass finds dependents. The change comes last, so the
// apply pass still sees the slots, channels and tags under their old numbers.
PageFlow RunPage(const Dependents& dependents, bool userConfirms, const std::function<void()>& change)
{
    PageFlow flow;
    QStringList lines;
    dependents(1, lines);
    flow.shown = lines;
    if (!lines.isEmpty()) {
        if (!userConfirms)
            return flow;
        // The passes append to the list they are given; without the clear, logged would hold the
        // lines of the check pass as well.
        lines.clear();
        dependents(0, lines);
        flow.logged = lines;
    }
    change();
    flow.changed = true;
    return flow;
}

// The expansion module of these tests: DI, DO, relay, AI and a virtual channel. Its file is
// named after its model, so a saved configuration finds it again when it is loaded.
constexpr int kXVC = 4;
// The file counts channels from 1 and the code from 0, so Channel5 is the one that kXVC = 4
// addresses.
const char kModule[] = "[General]\nModel=TExp\nHWID=0x7102\nBrainModel=0\nExpansionModel=1\n"
                       "ConfigVersion=2.1.0\nT&FEnable=0\n\n[Setting]\nSettingCount=1\nSetting1=IO Setting\n\n"
                       "[IOSetting]\nChannelCount=5\nChannel1=0\nChannel2=1\nChannel3=2\nChannel4=4\nChannel5=8\n";

// Works on a main unit with three equal expansion modules. Because they are of one model, a
// reference that ends up on the wrong slot still finds a channel of the right type; comparing slot
// objects is what reveals it.
class DependencyFlowTest : public DependencyTest {
protected:
    DependencyFlowTest()
    {
        // The model file must exist before LoadModelProfiles reads it, and the profile must be
        // loaded before slots of that model are added.
        m_folders.WriteFile(QStringLiteral("program/Model/TExp.ini"), kModule);
        LoadModelProfiles();
        // Frees slot 1, so that the three modules take slots 1, 2 and 3.
        m_config->RemoveExpansionSlot(1);
        for (int k = 1; k <= 3; ++k)
            m_config->AddDeviceConfigSlot(QStringLiteral("TExp"), k, false, 1);
        // The objects are remembered here because their indexes change in the tests. After a move,
        // m_a still identifies module A wherever it stands.
        m_a = Slot(1);
        m_b = Slot(2);
        m_c = Slot(3);
        // Gives Speed and Load a known type. The data type test later changes Load from 3 to 1 and
        // needs a value that differs.
        Tag(1, 0)->TagType = 3;
        Tag(1, 2)->TagType = 3;
    }

    // The casts are unchecked, so slot 0 must have the serial property. Inconsistencies takes a
    // null result to mean that the port has no such tag.
    CSerialTagSetting* Tag(int port, int index) const
    {
        auto* serial = static_cast<CDeviceSerialSettingProperty*>(Slot(0)->GetPropertyByType(kPropSerial));
        return serial->GetPort(port)->GetTagList().GetAt(index);
    }

    // A condition on a channel as the condition dialog makes it: index and slot object, and a
    // channel comparand's data-center address.
    CTFTrigger* PutOn(int rule, int own, TFConditionData d)
    {
        // Pairs the index with the object it names now. Later moves have to change the index and
        // keep the object, which is how Inconsistencies recognises a lost reference.
        d.SourceSlot = Slot(d.slot);
        // A serial tag comparand is identified by port and tag, so it has no slot or channel to
        // resolve.
        if (d.CompareType == kTFCompareOtherData && d.Value != kTFCompareSerialTag) {
            d.CompSlot = Slot(d.slotComp);
            TFChannelParameters(Channel(d.slotComp, d.CompChannel), d.dataTypeComp, d.dataIDComp);
        }
        return PutCondition(rule, own, d);
    }

    // A template because THEN and ELSE events are different types. The slot given must be the one
    // whose index the action already carries, or the action is inconsistent from the start.
    template <class Event>
    static void Target(Event* action, CDeviceConfigSlot* slot)
    {
        action->GetActionData()->TargetSlot = slot;
    }

    // Rules over every slot, channel kind and tag the tests change. Expansion slots A, B, C are
    // slots 1, 2, 3; port 1 holds Speed, Torque, Load.
    void BuildRules()
    {
        // Conditions 0 and 1 of rule 0 sit on modules A and B. Removing B must take condition 1
        // and leave condition 0.
        CTFTrigger* c0 = PutOn(0, 0, EventOn(kTFEventDI, 1, kXDI, kIoTypeDI));
        CTFTrigger* c1 = PutOn(0, 1, EventOn(kTFEventRelay, 2, kXRelay, kIoTypeRelay));
        // The comparand is a virtual channel of B, which must leave with B.
        CTFTrigger* c2 = PutOn(0, 2, Against(CompareOn(kTFCompareAI, 3, kXAI, kIoTypeAI), kTFCompareVC, 2, kXVC, 0));
        // Compares the tag with index 2, Load. It stays when Torque is deleted and has to follow
        // its tag to index 1.
        CTFTrigger* c3 = PutCondition(0, 3, TagCompare(1, 2));
        // Depends on Torque, index 1, together with the comparand of condition 0 in rule 1.
        CTFTrigger* c4 = PutCondition(0, 4, TagEvent(1, 1));
        // Two levels of gates: gate 0 joins conditions 0 and 1, gate 1 joins 2, 3 and 4, and gate
        // 8 takes the outputs of both. Removing single conditions therefore also exercises the
        // links between gates and the conditions that remain.
        CTFGate* g0 = UseGate(0, 0, AND_LOGIC);
        CTFGate* g1 = UseGate(0, 1, OR_LOGIC);
        CTFGate* g8 = UseGate(0, 8, AND_LOGIC);
        Feed(g0, c0);
        Feed(g0, c1);
        Feed(g1, c2);
        Feed(g1, c3);
        Feed(g1, c4);
        Feed(g8, g0);
        Feed(g8, g1);
        // Rule 0 acts on B, C and the main unit, so removing B clears THEN 0, while THEN 1 stays
        // and moves from slot 3 to 2.
        Target(PutThen(0, 0, DeviceAction(kTFActionDO, kIoTypeDO, 2, kXDO)), m_b);
        Target(PutThen(0, 1, DeviceAction(kTFActionRelay, kIoTypeRelay, 3, kXRelay)), m_c);
        Target(PutElse(0, 0, DeviceAction(kTFActionDO, kIoTypeDO, 0, kChDO)), Slot(0));

        // Source channel and comparand are of different kinds here: the analog input is on the
        // main unit, the comparand is the Torque tag. Deleting the tag must find the condition
        // through its comparand.
        CTFTrigger* d0 = PutOn(1, 0, AgainstTag(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), 1, 1));
        CTFTrigger* d1 = PutOn(1, 1, CompareOn(kTFCompareCounter, 0, kChCounter, kIoTypeCounter));
        CTFTrigger* d2 = PutOn(1, 2, EventOn(kTFEventDI, 3, kXDI, kIoTypeDI));
        CTFGate* h0 = UseGate(1, 0, OR_LOGIC);
        Feed(h0, d0);
        Feed(h0, d1);
        Feed(h0, d2);
        Target(PutThen(1, 0, DeviceAction(kTFActionAnalogOutput, 0, kChAO, 0)), Slot(0));
        // The one item that uses the relay of module A. Other items use relays too, but on slots 2
        // and 3, so a type change on slot 1 must report this action alone.
        Target(PutElse(1, 0, DeviceAction(kTFActionRelay, kIoTypeRelay, 1, kXRelay)), m_a);

        TFSnmpTrapItem* trap = AddTrap(QStringLiteral("Trap_1"));
        trap->variables[0] = Variable(1, 1, kXAI, kIoTypeAI);
        trap->variables[1] = Variable(1, 2, kXDI, kIoTypeDI);
        trap->variables[2] = Variable(1, 0, kChAI, kIoTypeAI);
        // Taken by reference, so that slot object, channel and address are stored in the trap
        // itself.
        for (TFSnmpTrapVariable& v : trap->variables) {
            v.slotObject = Slot(v.slot);
            v.channel = Channel(v.slot, v.channelIndex);
            TFChannelParameters(v.channel, v.dataType, v.objectIndex);
        }
    }

    // Every way a rule item or trap variable can be out of step with the configuration: a slot
    // index that is not the slot object it was made on, a channel whose type is not the one it
    // was made for, a serial tag index past its port's list. Empty when all agree.
    QStringList Inconsistencies() const
    {
        QStringList out;
        // An item without a slot object is passed over, as there is nothing to compare its index
        // with.
        auto slotAgrees = [&](const QString& what, int index, CDeviceConfigSlot* object) {
            if (object && m_config->GetSlot(index) != object)
                out.append(what + QStringLiteral(" names slot %1, made on another").arg(index));
        };
        // A missing slot is reported as a missing channel, and Channel is not called for it.
        auto typeAgrees = [&](const QString& what, int slot, int channel, int madeFor) {
            CDeviceConfigSlot* s = m_config->GetSlot(slot);
            CIOChannelSetting* ch = s ? Channel(slot, channel) : nullptr;
            if (!ch)
                out.append(what + QStringLiteral(" names no channel %1/%2").arg(slot).arg(channel));
            else if (ch->GetType() != madeFor)
                out.append(what + QStringLiteral(" made for type %1, channel is %2").arg(madeFor).arg(ch->GetType()));
        };
        // Finds references that were not shifted after a tag was deleted, once they point past the
        // end of the list.
        auto tagExists = [&](const QString& what, int port, int tag) {
            if (!Tag(port, tag))
                out.append(what + QStringLiteral(" names no tag %1/%2").arg(port).arg(tag));
        };
        // Rules are fetched by number from 0 up, so their numbers must be without gaps.
        for (int r = 0; r < Rules()->GetRuleCount(); ++r) {
            CTFRule* rule = Rules()->FindRule(r);
            for (CTFTrigger* t : rule->GetTriggers()) {
                const TFConditionData& d = *t->GetConditionData();
                const QString what = QStringLiteral("rule %1 condition %2").arg(r).arg(t->GetOwnID());
                // A cleared condition can stay in the rule with its old data, which no longer has
                // to match anything.
                if (!t->IsConfigured())
                    continue;
                slotAgrees(what, d.slot, d.SourceSlot);
                if (d.CompareType == kTFCompareOtherData && d.Value != kTFCompareSerialTag)
                    slotAgrees(what + QStringLiteral(" comparand"), d.slotComp, d.CompSlot);
                // For channel events SourceRef holds the channel type. For other kinds it means
                // something else, such as a timer or schedule number, so the check stops at
                // kTFEventRelay.
                if (d.TriggerType == kTFTriggerEvent && d.Kind <= kTFEventRelay)
                    typeAgrees(what, d.slot, d.SourceChannel, d.SourceRef);
                // Among the comparisons, the counter is the one whose SourceRef is checked as a
                // channel type.
                if (d.TriggerType == kTFTriggerComparison && d.Kind == kTFCompareCounter)
                    typeAgrees(what, d.slot, d.SourceChannel, d.SourceRef);
                if ((d.TriggerType == kTFTriggerEvent && d.Kind == kTFEventSerialTag) ||
                    (d.TriggerType == kTFTriggerComparison && d.Kind == kTFCompareSerialTag))
                    tagExists(what, d.SerialPort, d.SerialTag);
                // Checked apart from the source, since a condition can have a tag on one side
                // only: condition 0 of rule 1 compares an analog input with a tag.
                if (d.CompareType == kTFCompareOtherData && d.Value == kTFCompareSerialTag)
                    tagExists(what + QStringLiteral(" comparand"), d.CompSerialPort, d.CompSerialTag);
            }
            auto action = [&](const QString& what, const TFActionData& d) {
                // The words have different meanings by action kind. Up to kTFActionRelay, Word4 is
                // the slot, Word5 the channel and Word1 the channel type. For an analog output the
                // slot is in Word5, and there is no type to check.
                if (d.PropertyType <= kTFActionRelay) {
                    slotAgrees(what, d.Word4, d.TargetSlot);
                    typeAgrees(what, d.Word4, d.Word5, d.Word1);
                } else if (d.PropertyType == kTFActionAnalogOutput) {
                    slotAgrees(what, d.Word5, d.TargetSlot);
                }
            };
            for (CTFEvent* e : rule->GetThenEvents())
                if (e->IsConfigured())
                    action(QStringLiteral("rule %1 THEN %2").arg(r).arg(e->GetOwnID()), *e->GetActionData());
            for (CTFEvent* e : rule->GetElseEvents())
                if (e->IsConfigured())
                    action(QStringLiteral("rule %1 ELSE %2").arg(r).arg(e->GetOwnID()), *e->GetActionData());
        }
        for (const auto& trap : Rules()->GetSnmpTrapList()->list) {
            for (size_t n = 0; n < trap->variables.size(); ++n) {
                const TFSnmpTrapVariable& v = trap->variables[n];
                // Unused variables are skipped; a trap has a fixed set of them and need not fill
                // it.
                if (!v.enabled)
                    continue;
                const QString what = trap->name + QStringLiteral(" variable %1").arg(n);
                slotAgrees(what, v.slot, v.slotObject);
                typeAgrees(what, v.slot, v.channelIndex, v.channelType);
            }
        }
        return out;
    }

    // Rule and trap lines only: the other properties answer the broadcasts too.
    static QStringList RuleLines(const QStringList& lines)
    {
        // The pattern is anchored to the start of the line, so a line of another property is not
        // kept for merely mentioning one of these names. The order of the lines is preserved.
        return lines.filter(QRegularExpression(QStringLiteral(R"(^\[(Tapflow Plus|SNMPTrap)\] )")));
    }

    // The configuration's document, loaded into a new configuration of the group.
    CDeviceConfig* Reloaded()
    {
        // The result is added to the same group as the original, and the caller removes it when
        // done. Failures in here are recorded but do not stop the test.
        const QByteArray document = m_config->MakeXML();
        EXPECT_FALSE(document.isEmpty());
        CXMLParser* parser = CXMLParser_New();
        CXMLNode* root = nullptr;
        EXPECT_EQ(parser->Parse(document, &root), 0);
        CDeviceConfig* loaded = m_group.AddDeviceConfig(QStringLiteral("T-MAIN"));
        EXPECT_EQ(loaded->LoadXML(root, 0, 1), 0);
        CXMLParser_Release(parser);
        // A module whose model could not be found again would show up here as a missing slot.
        EXPECT_EQ(loaded->GetSlotCount(), m_config->GetSlotCount());
        return loaded;
    }

    static CTFproperty* RulesOf(CDeviceConfig* config)
    {
        return static_cast<CTFproperty*>(config->GetSlot(0)->GetPropertyByType(kPropTapflow));
    }

    // The rule subtree that the reloaded configuration writes.
    QByteArray SavedRulesOfReloaded()
    {
        // Goes through document, load and second save, so a comparison with SavedRules shows
        // whether anything is lost or changed on the way.
        CDeviceConfig* loaded = Reloaded();
        CXMLParser* out = CXMLParser_New();
        CXMLNode* service = out->Create(QStringLiteral("ServiceConfiguration"));
        RulesOf(loaded)->SaveXML(service);
        QByteArray bytes;
        out->Print(bytes);
        CXMLParser_Release(out);
        // The bytes are already printed, so they do not depend on the temporary configuration.
        m_group.RemoveDeviceConfig(loaded);
        return bytes;
    }

    CDeviceConfigSlot* m_a = nullptr;
    CDeviceConfigSlot* m_b = nullptr;
    CDeviceConfigSlot* m_c = nullptr;
};

// Proves the starting point, so that an inconsistency found in the other tests stems from the
// change they make.
TEST_F(DependencyFlowTest, TheFixtureStartsConsistent)
{
    BuildRules();
    EXPECT_EQ(Inconsistencies(), QStringList{});
}

TEST_F(DependencyFlowTest, ChannelTypeChangeThroughTheConfiguration)
{
    BuildRules();
    // Snapshot and saved document are both kept, because a cancelled flow may alter neither.
    const QString before = Snapshot();
    const QByteArray xml = SavedRules();
    auto dependents = [&](int checkOnly, QStringList& lines) {
        m_config->BroadcastChannelTypeChanged(checkOnly, 1, kXRelay, kIoTypeRelayPulse, lines);
    };
    // Changes the channel alone. The rules are cleaned up by the apply pass before it, not by
    // SetType.
    auto change = [&] { Channel(1, kXRelay)->SetType(kIoTypeRelayPulse); };

    PageFlow cancelled = RunPage(dependents, false, change);
    EXPECT_EQ(RuleLines(cancelled.shown), QStringList{"[Tapflow Plus] Rule:1 ELSE:0 uses this channel"});
    EXPECT_FALSE(cancelled.changed);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(SavedRules(), xml);
    EXPECT_EQ(Channel(1, kXRelay)->GetType(), kIoTypeRelay);

    // Starts from the same state as the first run, since the cancelled one changed nothing.
    PageFlow confirmed = RunPage(dependents, true, change);
    EXPECT_EQ(RuleLines(confirmed.logged), QStringList{"[Tapflow Plus] Rule:1 ELSE:0 is deleted!"});
    EXPECT_TRUE(confirmed.changed);
    // ELSE event 0 remains in the rule and merely loses its configuration.
    EXPECT_EQ(Rules()->FindRule(1)->FindElseEvent(0)->IsConfigured(), 0);
    EXPECT_EQ(Inconsistencies(), QStringList{});
    EXPECT_EQ(QString::fromUtf8(SavedRulesOfReloaded()), QString::fromUtf8(SavedRules()));
}

// The digital output of slot 3 is used by no rule, although other channels of that slot are. The
// user's answer is set to no, so a completed change shows that nobody was asked.
TEST_F(DependencyFlowTest, AChangeNothingDependsOnIsMadeWithoutADialog)
{
    BuildRules();
    const QString before = Snapshot();
    int asked = 0;
    PageFlow flow = RunPage(
        [&](int checkOnly, QStringList& lines) {
            ++asked;
            m_config->BroadcastChannelTypeChanged(checkOnly, 3, kXDO, kIoTypeDI, lines);
        },
        false, [&] { Channel(3, kXDO)->SetType(kIoTypeDI); });
    EXPECT_TRUE(flow.shown.isEmpty());
    EXPECT_TRUE(flow.changed);
    // The check pass ran and the apply pass did not.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(DependencyFlowTest, SerialTagDeletionThenShift)
{
    BuildRules();
    const QString before = Snapshot();
    auto* serial = static_cast<CDeviceSerialSettingProperty*>(Slot(0)->GetPropertyByType(kPropSerial));
    // Names the tag by its index before the deletion, port 1 and tag 1.
    auto dependents = [&](int checkOnly, QStringList& lines) { m_config->BroadcastSerialTagRemoved(checkOnly, 1, 1, lines); };
    // The tag is removed first, then references from index 2 upwards move down by one. By then the
    // apply pass has dropped the references to index 1, so those of Load can take that number
    // without mixing with them.
    auto change = [&] {
        serial->GetPort(1)->GetTagList().RemoveTag(Tag(1, 1));
        m_config->BroadcastShiftSerialTags(1, 2, -1);
    };

    PageFlow cancelled = RunPage(dependents, false, change);
    // Two ways to depend on the tag: as the source of an event condition and as the comparand of a
    // comparison.
    const QStringList expected = {"[Tapflow Plus] Rule:0 Condition:4 uses this Tag",
                                  "[Tapflow Plus] Rule:1 Condition:0 uses this Tag"};
    EXPECT_EQ(RuleLines(cancelled.shown), expected);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Tag(1, 1)->TagName, QStringLiteral("Torque"));

    RunPage(dependents, true, change);
    // Condition 4 is taken out of its rule, while condition 0 below stays as an unconfigured
    // entry. Tests must therefore ask for null in one case and for the configured flag in the
    // other.
    EXPECT_EQ(Rules()->FindRule(0)->FindTrigger(4), nullptr);
    EXPECT_EQ(Rules()->FindRule(1)->FindTrigger(0)->IsConfigured(), 0);
    // The comparison on Load followed its tag to index 1.
    const TFConditionData& load = *Rules()->FindRule(0)->FindTrigger(3)->GetConditionData();
    EXPECT_EQ(load.SerialTag, 1);
    EXPECT_EQ(Tag(load.SerialPort, load.SerialTag)->TagName, QStringLiteral("Load"));
    EXPECT_EQ(Inconsistencies(), QStringList{});
    EXPECT_EQ(QString::fromUtf8(SavedRulesOfReloaded()), QString::fromUtf8(SavedRules()));
}

TEST_F(DependencyFlowTest, SerialTagDataTypeOnTheMainUnitsRuleProperty)
{
    BuildRules();
    const QString before = Snapshot();
    // Calls the rule property directly and not through a broadcast, so no other property adds
    // lines and they can be compared unfiltered. The arguments after checkOnly are port 1, tag 2
    // and the new type 1.
    auto dependents = [&](int checkOnly, QStringList& lines) { Rules()->OnSerialTagDataTypeChanged(checkOnly, 1, 2, 1, lines); };
    auto change = [&] { Tag(1, 2)->TagType = 1; };

    PageFlow cancelled = RunPage(dependents, false, change);
    EXPECT_EQ(cancelled.shown, QStringList{"[Tapflow Plus] Rule:0 Condition:3 uses this Tag"});
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(Tag(1, 2)->TagType, 3);

    PageFlow confirmed = RunPage(dependents, true, change);
    EXPECT_EQ(confirmed.logged, QStringList{"[Tapflow Plus] Rule:0 Condition:3 is deleted!"});
    EXPECT_EQ(Rules()->FindRule(0)->FindTrigger(3), nullptr);
    // Condition 4 watches tag 1 on the same port and must survive.
    EXPECT_NE(Rules()->FindRule(0)->FindTrigger(4), nullptr);
}

TEST_F(DependencyFlowTest, SlotRemovalThenRenumbering)
{
    BuildRules();
    const QString before = Snapshot();
    const QByteArray xml = SavedRules();
    auto dependents = [&](int checkOnly, QStringList& lines) { m_config->BroadcastSlotRemoved(checkOnly, 2, lines); };
    // The assertion returns from this lambda only, so the test continues and the slot count below
    // stops it if the removal failed.
    auto change = [&] { ASSERT_EQ(m_config->RemoveExpansionSlot(2), 0); };

    PageFlow cancelled = RunPage(dependents, false, change);
    // Condition 2 reads its value from module C but compares it with a channel of B, so it depends
    // on slot 2 through its comparand. The trap loses one variable and keeps the other two.
    const QStringList expected = {"[Tapflow Plus] Rule:0 Condition:1 uses this slot",
                                  "[Tapflow Plus] Rule:0 Condition:2 uses this slot",
                                  "[Tapflow Plus] Rule:0 THEN:0 uses this slot", "[SNMPTrap] Trap_1 Variable 1 uses this slot"};
    EXPECT_EQ(RuleLines(cancelled.shown), expected);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(SavedRules(), xml);
    // The main unit and three modules.
    EXPECT_EQ(m_config->GetSlotCount(), 4);

    PageFlow confirmed = RunPage(dependents, true, change);
    EXPECT_EQ(RuleLines(confirmed.logged).size(), 4);
    ASSERT_EQ(m_config->GetSlotCount(), 3);
    // Module C closes the gap and moves from slot 3 to 2.
    EXPECT_EQ(m_config->GetSlot(2), m_c);
    CTFRule* rule = Rules()->FindRule(0);
    EXPECT_EQ(rule->FindTrigger(1), nullptr);
    EXPECT_EQ(rule->FindTrigger(2), nullptr);
    EXPECT_EQ(rule->FindThenEvent(0)->IsConfigured(), 0);
    // The items on C follow it: the THEN action here and condition 2 of rule 1 below both change
    // their slot from 3 to 2.
    EXPECT_EQ(rule->FindThenEvent(1)->GetActionData()->Word4, 2);
    EXPECT_EQ(Rules()->FindRule(1)->FindTrigger(2)->GetConditionData()->slot, 2);
    EXPECT_EQ(Inconsistencies(), QStringList{});
    EXPECT_EQ(QString::fromUtf8(SavedRulesOfReloaded()), QString::fromUtf8(SavedRules()));
}

TEST_F(DependencyFlowTest, InsertingAModuleMovesEveryReferenceWithItsSlot)
{
    BuildRules();
    // Collects what depends on B while it is still in slot 2. This is a check pass, so the rules
    // stay as they are.
    const QStringList lines = [&] {
        QStringList l;
        m_config->BroadcastSlotRemoved(1, 2, l);
        return RuleLines(l);
    }();
    // The new module goes in front of A and takes slot 1. A moves to 2, B to 3 and C to 4.
    ASSERT_NE(m_config->InsertExpansionSlot(m_a, QStringLiteral("TExp")), nullptr);
    ASSERT_EQ(m_config->GetSlotCount(), 5);
    EXPECT_EQ(m_config->GetSlot(2), m_a);
    EXPECT_EQ(m_config->GetSlot(4), m_c);
    EXPECT_EQ(Inconsistencies(), QStringList{});
    // What depended on B (slot 2 before) now depends on slot 3, item for item.
    QStringList moved;
    m_config->BroadcastSlotRemoved(1, 3, moved);
    EXPECT_EQ(ItemKeys(RuleLines(moved)), ItemKeys(lines));
    EXPECT_EQ(QString::fromUtf8(SavedRulesOfReloaded()), QString::fromUtf8(SavedRules()));
}

TEST_F(DependencyFlowTest, SortingMovesTheReferencesOfEveryModuleWithIt)
{
    // A rotation: A (slot 1) goes to 3, B (2) back to 1, C (3) back to 2. Renumbered pair by
    // pair by equality, B's references would follow A's to slot 3.
    PutOn(0, 1, EventOn(kTFEventDI, 1, kXDI, kIoTypeDI));
    Target(PutThen(0, 1, DeviceAction(kTFActionDO, kIoTypeDO, 1, kXDO)), m_a);
    // The source is on the main unit, which does not move, so this condition tests the renumbering
    // of the comparand by itself.
    PutOn(0, 2, Against(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), kTFCompareVC, 1, kXVC, 0));
    PutOn(0, 3, EventOn(kTFEventDI, 2, kXDI, kIoTypeDI));
    PutOn(0, 4, Against(CompareOn(kTFCompareAI, 0, kChAI, kIoTypeAI), kTFCompareVC, 3, kXVC, 0));
    Target(PutThen(0, 2, DeviceAction(kTFActionDO, kIoTypeDO, 3, kXDO)), m_c);
    Target(PutElse(0, 1, DeviceAction(kTFActionDO, kIoTypeDO, 2, kXDO)), m_b);
    TFSnmpTrapItem* trap = AddTrap(QStringLiteral("Trap_1"));
    trap->variables[0] = Variable(1, 1, kXAI, kIoTypeAI);
    // Paired with its slot object by hand, so that the final consistency check can notice a wrong
    // move.
    trap->variables[0].slotObject = m_a;
    trap->variables[1] = Variable(1, 2, kXAI, kIoTypeAI);
    trap->variables[1].slotObject = m_b;
    // The user data of each module holds the position it is to have after sorting.
    m_a->SetUserData(3);
    m_b->SetUserData(1);
    m_c->SetUserData(2);
    m_config->ApplyExpansionOrder();
    ASSERT_EQ(m_config->GetSlot(1), m_b);
    ASSERT_EQ(m_config->GetSlot(2), m_c);
    ASSERT_EQ(m_config->GetSlot(3), m_a);
    CTFRule* rule = Rules()->FindRule(0);
    // References to A change from 1 to 3, those to B from 2 to 1 and those to C from 3 to 2. Each
    // module is checked through a condition source or comparand and through an action.
    EXPECT_EQ(rule->FindTrigger(1)->GetConditionData()->slot, 3);
    EXPECT_EQ(rule->FindTrigger(2)->GetConditionData()->slotComp, 3);
    EXPECT_EQ(rule->FindThenEvent(1)->GetActionData()->Word4, 3);
    EXPECT_EQ(rule->FindTrigger(3)->GetConditionData()->slot, 1);
    EXPECT_EQ(rule->FindTrigger(4)->GetConditionData()->slotComp, 2);
    EXPECT_EQ(rule->FindThenEvent(2)->GetActionData()->Word4, 2);
    EXPECT_EQ(rule->FindElseEvent(1)->GetActionData()->Word4, 1);
    // Trap variables must take part in the same renumbering as the rules.
    EXPECT_EQ(trap->variables[0].slot, 3);
    EXPECT_EQ(trap->variables[1].slot, 1);
    EXPECT_EQ(Inconsistencies(), QStringList{});
}

TEST_F(DependencyFlowTest, EveryBroadcastReachesTheMainUnitsRuleProperty)
{
    BuildRules();
    // Each entry runs a check pass, so the broadcasts leave the rules alone and can share one
    // configuration. The first line is compared, which shows that the message arrived with the
    // right slot, channel or tag.
    const struct {
        const char* name;
        std::function<void(QStringList&)> send;
        const char* firstRuleLine;
    } broadcasts[] = {
        {"channel type", [&](QStringList& l) { m_config->BroadcastChannelTypeChanged(1, 1, kXDI, kIoTypeCounter, l); },
         "[Tapflow Plus] Rule:0 Condition:0 uses this channel"},
        {"serial tag", [&](QStringList& l) { m_config->BroadcastSerialTagRemoved(1, 1, 2, l); },
         "[Tapflow Plus] Rule:0 Condition:3 uses this Tag"},
        {"slot", [&](QStringList& l) { m_config->BroadcastSlotRemoved(1, 1, l); },
         "[Tapflow Plus] Rule:0 Condition:0 uses this slot"},
    };
    for (const auto& b : broadcasts) {
        SCOPED_TRACE(b.name);
        QStringList lines;
        b.send(lines);
        // Stops before front() is called on an empty list.
        ASSERT_FALSE(RuleLines(lines).isEmpty());
        EXPECT_EQ(RuleLines(lines).front(), QString::fromUtf8(b.firstRuleLine));
    }
    // This call has no check pass and changes the rules: references from index 2 upwards move by
    // +1, so the comparison on Load goes from 2 to 3.
    m_config->BroadcastShiftSerialTags(1, 2, 1);
    EXPECT_EQ(Rules()->FindRule(0)->FindTrigger(3)->GetConditionData()->SerialTag, 3);
    QStringList schedule;
    // None of the rules built here has a schedule condition, so deleting a schedule must produce
    // no rule line.
    m_config->BroadcastScheduleDeleted(1, 105, schedule);
    EXPECT_TRUE(RuleLines(schedule).isEmpty());
}

TEST_F(DependencyFlowTest, ALoadedTrapVariableKnowsTheTypeOfItsChannel)
{
    BuildRules();
    CDeviceConfig* loaded = Reloaded();
    // Refers into the loaded configuration and is valid until that is removed at the end of the
    // test.
    const TFSnmpTrapVariable& v = RulesOf(loaded)->GetSnmpTrapList()->list[0]->variables[0];
    ASSERT_NE(v.channel, nullptr);
    EXPECT_EQ(v.channelType, kIoTypeAI);
    // So a type change of that channel finds it, and one to the type it has finds nothing.
    QStringList lines;
    // The rules of BuildRules do not use the analog input of slot 1, so the trap variable is the
    // single dependent.
    loaded->BroadcastChannelTypeChanged(1, 1, kXAI, kIoTypeDI, lines);
    EXPECT_EQ(RuleLines(lines), QStringList{"[SNMPTrap] Trap_1 Variable 0 uses this channel"});
    QStringList none;
    loaded->BroadcastChannelTypeChanged(1, 1, kXAI, kIoTypeAI, none);
    EXPECT_TRUE(RuleLines(none).isEmpty());
    m_group.RemoveDeviceConfig(loaded);
}

} // namespace
