// The peer-to-peer rule dialog against fixture models: what each list offers on a main unit
// outside the K3100 series and on a K3100 one, the local channels other rules hold, the
// disconnection modes and the AO value, the checks of OK in their order with nothing written
// before all pass, and the rule stored by add, insert and edit.

#include "P2PRuleChoices.h"
#include "P2PRuleSettingDlg.h"

#include "ModelTestSupport.h"
#include "RuleDialogLists.h"

#include "AddressFieldText.h"
#include "ModelProfiles.h"
#include "IPAddressCtrl.h"
#include "StringTable.h"
#include "Validators.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"
#include "properties/P2PRule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>

#include <memory>

namespace {

// Channels given as "Channel%d" kind codes, one a character ('0' DI ... '5' AO).
QString IoSection(const QString& kinds)
{
    // The file numbers its channels from 1: "0044" gives ChannelCount=4 with Channel1=0,
    // Channel2=0, Channel3=4 and Channel4=4. Within a kind the dialog counts from 0.
    QString text = QStringLiteral("\n[IOSetting]\nChannelCount=%1\n").arg(kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        text += QStringLiteral("Channel%1=%2\n").arg(i + 1).arg(kinds[i]);
    return text;
}

// The digital and analog abilities are separate keys, so a model can have channels of a kind and
// still be without that ability.
QString P2PSection(int di, int ai, int count = 4)
{
    return QStringLiteral("\n[P2P]\nCount=%1\nPort=9300\nDIP2PEnable=%2\nAIP2PEnable=%3\n").arg(count).arg(di).arg(ai);
}

// The remote side of an analog rule: AI of the "Inputs" module in slot 1.
void PickAnalogRemote(CP2PRuleSettingDlg& dialog)
{
    // The order is needed: the slot refills the module list and the module refills the type list,
    // so a later pick would be lost if made first.
    Pick(dialog.RemoteSlotList(), QStringLiteral("1"));
    Pick(dialog.ModuleList(), QStringLiteral("Inputs"));
    Pick(dialog.RemoteTypeList(), QStringLiteral("AI"));
}

// Each test builds the model table in the constructor, makes a configuration from it, opens a
// dialog that works on that configuration's property, and presses OK by calling OnOK. Message
// boxes land in m_prompter, so a refusal can be checked without a window.
class P2PRuleSettingDlgTest : public ModelTest {
public:
    P2PRuleSettingDlgTest()
    {
        // Main units: DI 2, DO 3, DIO 2, AO 2; another with DI and AI; one with outputs only.
        AddUnit(QStringLiteral("A-MAIN"), QStringLiteral("Main"), IoSection(QStringLiteral("000111335500")), 0, 1, 1);
        AddUnit(QStringLiteral("A-HEAD"), QStringLiteral("Head"), IoSection(QStringLiteral("0044")), 0, 1, 1);
        // Offered nowhere as a remote module, because a remote side outside the K3100 series needs
        // inputs.
        AddUnit(QStringLiteral("A-OUT"), QStringLiteral("OutHead"), IoSection(QStringLiteral("11")), 0, 1, 0);
        // Expansions: inputs only (DI 2, AI 3), relays only, DIO only.
        AddUnit(QStringLiteral("B-IN"), QStringLiteral("Inputs"), IoSection(QStringLiteral("00444")), 1, 1, 1);
        // Without inputs too, but its relays make it a local target for digital rules.
        AddUnit(QStringLiteral("B-RELAY"), QStringLiteral("Relays"), IoSection(QStringLiteral("22")), 1, 0, 0);
        AddUnit(QStringLiteral("B-DIO"), QStringLiteral("Dio"), IoSection(QStringLiteral("333")), 1, 1, 0);
        // K3100: a main unit with DI 4, relay 2, AI 2, DO 2, AO 1, DIO 2; another with digital abilities
        // only; one without the digital ability.
        AddUnit(QStringLiteral("K-MAIN"), QStringLiteral("KMain"), IoSection(QStringLiteral("0000224411533")), 0, 1, 1,
                true);
        AddUnit(QStringLiteral("K-DIGITAL"), QStringLiteral("KDigital"), IoSection(QStringLiteral("00")), 0, 1, 0, true);
        AddUnit(QStringLiteral("K-ANALOG"), QStringLiteral("KAnalog"), IoSection(QStringLiteral("44")), 0, 0, 1, true);
    }

    // The key names the profile and is what a rule stores, such as B-IN; the model is the name the
    // lists show, such as Inputs. Tests pick by the second and compare stored rules by the first.
    void AddUnit(const QString& key, const QString& model, const QString& io, int expansion, int di, int ai,
                 bool k3100 = false)
    {
        TestModel m = MakeModel(key, model, {QStringLiteral("IO Setting")}, expansion ? 0 : 1);
        m.expansion = expansion;
        m.k3100 = k3100 ? 1 : 0;
        m.extra = io + P2PSection(di, ai);
        AddModel(m);
    }

    // A-MAIN with B-IN in slot 1 and B-RELAY in slot 2 (or the K3100 main unit alone).
    CDeviceConfig* MakeConfig(bool k3100 = false)
    {
        m_config = m_group.AddDeviceConfig(k3100 ? QStringLiteral("K-MAIN") : QStringLiteral("A-MAIN"));
        EXPECT_NE(m_config, nullptr);
        if (!k3100) {
            EXPECT_NE(m_config->AddDeviceConfigSlot(QStringLiteral("B-IN"), 1, false, 1), nullptr);
            EXPECT_NE(m_config->AddDeviceConfigSlot(QStringLiteral("B-RELAY"), 2, false, 1), nullptr);
            // DIO 0 and 1 drive outputs; DO 2 is a pulse output.
            Channel(0, kIoKindDIO, 0)->SetType(kIoTypeDO);
            Channel(0, kIoKindDIO, 1)->SetType(kIoTypeDO);
            // Together with the lines above this leaves DO 0 and 1 and DIO 0 and 1 as the main
            // unit's free digital targets. Several expected lists below depend on it.
            Channel(0, kIoKindDO, 2)->SetType(kIoTypePulse);
        }
        return m_config;
    }
    // Dereferenced without a check, so MakeConfig must have run and slot 0 must have the
    // peer-to-peer property.
    CDeviceP2PPropertyEx& P2P() const
    {
        return *dynamic_cast<CDeviceP2PPropertyEx*>(m_config->GetSlot(0)->GetPropertyByType(kPropP2P));
    }
    // Gives null when the slot has no IO property; the callers here use the result directly and so
    // must name an existing channel.
    CIOChannelSetting* Channel(int slot, int kind, int index) const
    {
        auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(slot)->GetPropertyByType(kPropIO));
        return io ? io->FindChannel(kind, index) : nullptr;
    }
    // The raw pointer is taken before the call because the property then takes the rule over. It
    // stays usable as long as the rule is in the list.
    CP2PRule* AddRule(int localSlot, int outputType, int outputChannel, int inputType = kP2PKindDI)
    {
        auto rule = std::make_unique<CP2PRule>();
        rule->RemoteIp = 0x0A000001;
        rule->LocalSlot = localSlot;
        rule->OutputType = outputType;
        rule->OutputChannel = outputChannel;
        rule->InputType = inputType;
        CP2PRule* made = rule.get();
        EXPECT_EQ(P2P().AddRule(rule), 0);
        return made;
    }
    CP2PRuleSettingDlg& Open(EP2PRuleMode mode = EP2PRuleMode::Add, int ruleIndex = -1)
    {
        // A second call destroys the earlier dialog, so references to it end there. The index is
        // the rule to edit or the one to insert behind, and -1 for Add.
        m_dialog = std::make_unique<CP2PRuleSettingDlg>(mode, ruleIndex, P2P(), *m_config);
        return *m_dialog;
    }
    // Makes the dialog able to pass every check of OK.
    void FillValid(CP2PRuleSettingDlg& dialog)
    {
        // A new dialog on these configurations starts with usable choices, and the remote address
        // is the one entry still missing.
        SetIPAddressCtrlText(*dialog.RemoteAddress(), QStringLiteral("192.168.1.20"));
    }
    // Takes the texts away as it reads them, so the next call reports only newer boxes.
    QStringList TakeBoxes()
    {
        QStringList texts;
        for (const PromptRequest& request : m_prompter.Requests())
            texts.append(request.text);
        m_prompter.Clear();
        return texts;
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    // Declared last and so destroyed first, because the dialog holds on to the configuration that
    // m_group owns.
    std::unique_ptr<CP2PRuleSettingDlg> m_dialog;
};

TEST_F(P2PRuleSettingDlgTest, RemoteListsOfAMainUnitComeFromTheModelTableBySlotKind)
{
    MakeConfig();
    CP2PRuleSettingDlg& dialog = Open();
    EXPECT_EQ(Entries(dialog.RemoteSlotList()),
              QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_TRUE(dialog.RemoteSlotList()->isEnabled());
    // Slot 0: main units with DI, DIO or AI (the K3100 ones too); the one with outputs only is not offered.
    EXPECT_EQ(Entries(dialog.ModuleList()), QStringList({"Head", "Main", "KAnalog", "KDigital", "KMain"}));
    EXPECT_TRUE(dialog.ModuleList()->isEnabled());
    // The expected entries follow the order of the keys, not of the names: A-HEAD, A-MAIN,
    // K-ANALOG and so on. That makes Head the first and the default choice.
    EXPECT_EQ(dialog.ModuleList()->currentText(), QStringLiteral("Head"));

    // Any slot but 0 takes expansions. Relays is left out since it has no inputs.
    Pick(dialog.RemoteSlotList(), QStringLiteral("3"));
    EXPECT_EQ(Entries(dialog.ModuleList()), QStringList({"Dio", "Inputs"}));

    struct Case {
        const char* module;
        QStringList types;
        QStringList firstIndices;
    };
    const Case cases[] = {
        {"Inputs", {"DI", "AI"}, {"0", "1"}},
        {"Dio", {"DIO"}, {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        // Picking a module refills the types and, for the first type, the channels: Inputs starts
        // with DI and its two channels, and its three AI channels appear only once AI is picked.
        Pick(dialog.ModuleList(), QString::fromLatin1(c.module));
        EXPECT_EQ(Entries(dialog.RemoteTypeList()), c.types);
        EXPECT_EQ(Entries(dialog.RemoteChannelList()), c.firstIndices);
    }
    Pick(dialog.ModuleList(), QStringLiteral("Inputs"));
    Pick(dialog.RemoteTypeList(), QStringLiteral("AI"));
    EXPECT_EQ(Entries(dialog.RemoteChannelList()), QStringList({"0", "1", "2"}));
}

TEST_F(P2PRuleSettingDlgTest, AK3100MainUnitHasAFixedRemoteSideWithoutDIO)
{
    MakeConfig(true);
    CP2PRuleSettingDlg& dialog = Open();
    EXPECT_EQ(Entries(dialog.RemoteSlotList()), QStringList({"0"}));
    EXPECT_FALSE(dialog.RemoteSlotList()->isEnabled());
    // The K3100 profiles with the main unit's digital and analog abilities, then the blank entry.
    EXPECT_EQ(Entries(dialog.ModuleList()), QStringList({"KMain", ""}));
    // The blank entry is the current one and the list is locked, so the user sees no module name
    // here although a K-MAIN entry exists. KDigital and KAnalog are missing because each lacks one
    // of the two abilities K-MAIN has.
    EXPECT_EQ(dialog.ModuleList()->currentText(), QString());
    EXPECT_FALSE(dialog.ModuleList()->isEnabled());
    // DIO is numbered as DI 0 in the device text those units keep, so it is never offered.
    EXPECT_EQ(Entries(dialog.RemoteTypeList()), QStringList({"DI", "DO", "Relay", "AI", "AO"}));
    // The counts are fixed for the series and do not come from the profile: K-MAIN itself has 4 DI
    // and 2 relays, yet 16 and 6 are offered.
    const std::pair<const char*, int> counts[] = {{"DI", 16}, {"DO", 16}, {"Relay", 6}, {"AI", 8}, {"AO", 4}};
    for (const auto& [type, count] : counts) {
        SCOPED_TRACE(type);
        Pick(dialog.RemoteTypeList(), QString::fromLatin1(type));
        EXPECT_EQ(dialog.RemoteChannelList()->count(), count);
        // Channels count from 0, so the last DI entry is 15.
        EXPECT_EQ(dialog.RemoteChannelList()->itemText(count - 1), QString::number(count - 1));
    }
}

TEST_F(P2PRuleSettingDlgTest, LocalSlotsAreTheOnesWithOutputsExceptOnK3100)
{
    MakeConfig();
    // The entry of slot 0 also carries the server name, which is read from the configuration
    // instead of being written into the expected text.
    const QString server = m_config->GetServerName();
    CP2PRuleSettingDlg& dialog = Open();
    // Slot 1 holds inputs only.
    EXPECT_EQ(Entries(dialog.LocalSlotList()),
              QStringList({QStringLiteral("[Slot 00 Model: Main] - %1").arg(server), "[Slot 02 Model: Relays]"}));

    // A K3100 main unit with inputs only is offered all the same.
    CDeviceConfig* k3100 = m_group.AddDeviceConfig(QStringLiteral("K-DIGITAL"));
    ASSERT_NE(k3100, nullptr);
    // The choices can be asked without a dialog; the configuration alone decides the local slots.
    const CP2PRuleChoices choices(k3100, nullptr, nullptr);
    const std::vector<CP2PRuleChoices::LocalSlot> offeredSlots = choices.LocalSlots();
    ASSERT_EQ(offeredSlots.size(), 1u);
    EXPECT_EQ(offeredSlots[0].slot, k3100->GetSlot(0));
    // On this series a remote DO is paired with a local DI, which is why a unit with nothing but
    // inputs has to stay in the list.
    EXPECT_EQ(choices.LocalKinds(kP2PKindDO, offeredSlots[0].slot), std::vector<int>({kP2PKindDI}));
}

TEST_F(P2PRuleSettingDlgTest, LocalTypesFollowTheRemoteType)
{
    // The remote type decides which local types fit: outside K3100 digital inputs lead to DO, DIO
    // or Relay and AI to AO, as far as the chosen slot has them. K3100 also allows the reverse, DO
    // to DI and AO to AI, but gives a remote relay no partner and leaves local DIO out.
    struct Case {
        const char* name;
        bool k3100;
        const char* remoteSlot;
        const char* module; // null: left as it is
        const char* remoteType;
        const char* localSlot; // prefix of the entry
        QStringList localTypes;
    };
    const Case cases[] = {
        {"DI to the main unit's outputs", false, "1", "Inputs", "DI", "[Slot 00", {"DO", "DIO"}},
        {"DIO to relays", false, "1", "Dio", "DIO", "[Slot 02", {"Relay"}},
        {"AI to AO", false, "1", "Inputs", "AI", "[Slot 00", {"AO"}},
        {"AI and no AO", false, "1", "Inputs", "AI", "[Slot 02", {}},
        {"K3100 DI without DIO", true, "0", nullptr, "DI", "[Slot 00", {"DO", "Relay"}},
        {"K3100 DO to DI", true, "0", nullptr, "DO", "[Slot 00", {"DI"}},
        {"K3100 AO to AI", true, "0", nullptr, "AO", "[Slot 00", {"AI"}},
        {"K3100 AI to AO", true, "0", nullptr, "AI", "[Slot 00", {"AO"}},
        {"K3100 relay has no local side", true, "0", nullptr, "Relay", "[Slot 00", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeConfig(c.k3100);
        CP2PRuleSettingDlg& dialog = Open();
        Pick(dialog.RemoteSlotList(), QString::fromLatin1(c.remoteSlot));
        if (c.module)
            Pick(dialog.ModuleList(), QString::fromLatin1(c.module));
        Pick(dialog.RemoteTypeList(), QString::fromLatin1(c.remoteType));
        // The entry is found by its beginning, since the rest holds the model and, for slot 0, the
        // server name. Exactly one must match, or the pick below would be a guess.
        const QStringList offeredSlots = Entries(dialog.LocalSlotList()).filter(QString::fromLatin1(c.localSlot));
        ASSERT_EQ(offeredSlots.size(), 1);
        Pick(dialog.LocalSlotList(), offeredSlots[0]);
        EXPECT_EQ(Entries(dialog.LocalTypeList()), c.localTypes);
        EXPECT_EQ(dialog.LocalTypeList()->isEnabled(), !c.localTypes.isEmpty());
        // The dialog refers to the configuration, so it has to be gone before the configuration is
        // removed.
        m_dialog.reset();
        m_group.RemoveDeviceConfig(m_config);
    }
}

TEST_F(P2PRuleSettingDlgTest, ALocalTypeThatStillFitsStaysWhenTheRemoteSideChanges)
{
    MakeConfig();
    CP2PRuleSettingDlg& dialog = Open();
    Pick(dialog.RemoteSlotList(), QStringLiteral("1"));
    Pick(dialog.ModuleList(), QStringLiteral("Inputs"));
    Pick(dialog.LocalTypeList(), QStringLiteral("DIO"));
    Pick(dialog.LocalChannelList(), QStringLiteral("1"));

    // The remote type changes from DI to DIO here. Both fit a local DIO, so neither the type nor
    // the channel may fall back to the first entry.
    Pick(dialog.ModuleList(), QStringLiteral("Dio"));
    EXPECT_EQ(dialog.LocalTypeList()->currentText(), QStringLiteral("DIO"));
    EXPECT_EQ(dialog.LocalChannelList()->currentText(), QStringLiteral("1"));

    Pick(dialog.ModuleList(), QStringLiteral("Inputs"));
    Pick(dialog.RemoteTypeList(), QStringLiteral("AI"));
    // AO is the only partner of AI, so the earlier DIO is lost. Going back to DI does not bring it
    // back but starts at the first entry, DO.
    EXPECT_EQ(Entries(dialog.LocalTypeList()), QStringList({"AO"}));
    Pick(dialog.RemoteTypeList(), QStringLiteral("DI"));
    EXPECT_EQ(Entries(dialog.LocalTypeList()), QStringList({"DO", "DIO"}));
    EXPECT_EQ(dialog.LocalTypeList()->currentText(), QStringLiteral("DO"));
}

TEST_F(P2PRuleSettingDlgTest, LocalChannelsAreTheFreeOnesInAnOutputMode)
{
    MakeConfig();
    // The order gives the indices: this is rule 0, the relay rule 1 and the DO 1 rule 2, which is
    // the one edited below.
    AddRule(0, kP2PKindDO, 0);
    AddRule(2, kP2PKindRelay, 1);
    AddRule(0, kP2PKindDO, 1); // rule 2
    {
        CP2PRuleSettingDlg& dialog = Open();
        // DO 2 is a pulse output; DO 0 and 1 are driven by rules.
        EXPECT_EQ(Entries(dialog.LocalChannelList()), QStringList());
        // An empty channel list is disabled but the type stays offered, so the user can still move
        // on to DIO.
        EXPECT_FALSE(dialog.LocalChannelList()->isEnabled());
        Pick(dialog.LocalTypeList(), QStringLiteral("DIO"));
        EXPECT_EQ(Entries(dialog.LocalChannelList()), QStringList({"0", "1"}));
        Pick(dialog.LocalSlotList(), QStringLiteral("[Slot 02 Model: Relays]"));
        // Relay 1 is held by a rule, which leaves only 0. The same channel number on another slot
        // or of another kind would not block it.
        EXPECT_EQ(Entries(dialog.LocalChannelList()), QStringList({"0"}));
    }
    // The edited rule's own channel is offered, and selected.
    CP2PRuleSettingDlg& edit = Open(EP2PRuleMode::Edit, 2);
    // The channel check leaves out the edited rule itself: DO 0 is still held by rule 0, while DO
    // 1 is free for its own rule. Without that an edit would lose its channel on opening.
    EXPECT_EQ(edit.LocalTypeList()->currentText(), QStringLiteral("DO"));
    EXPECT_EQ(Entries(edit.LocalChannelList()), QStringList({"1"}));
    EXPECT_TRUE(edit.LocalChannelList()->isEnabled());
}

TEST_F(P2PRuleSettingDlgTest, DisconnectionModesAndTheAOValue)
{
    MakeConfig();
    // This value of the channel is what the dialog shows later as the starting value once AO 1 is
    // picked, with six decimals.
    Channel(0, kIoKindAO, 1)->Analog().safeModeValue = 12.5f;
    CP2PRuleSettingDlg& dialog = Open();
    const QStringList digital{LoadStr(72110), LoadStr(72111), LoadStr(72112)};
    EXPECT_EQ(Entries(dialog.DisconnectionList()), digital);
    // The third entry is the default. The analog list has only two entries but starts on the same
    // text, 72112.
    EXPECT_EQ(dialog.DisconnectionList()->currentIndex(), 2);
    EXPECT_TRUE(dialog.ValueEdit()->isHidden());
    EXPECT_EQ(dialog.ValueEdit()->text(), QStringLiteral("0"));

    Pick(dialog.RemoteSlotList(), QStringLiteral("1"));
    Pick(dialog.ModuleList(), QStringLiteral("Inputs"));
    Pick(dialog.RemoteTypeList(), QStringLiteral("AI"));
    EXPECT_EQ(Entries(dialog.DisconnectionList()), QStringList({LoadStr(72113), LoadStr(72112)}));
    EXPECT_EQ(dialog.DisconnectionList()->currentText(), LoadStr(72112));
    EXPECT_TRUE(dialog.ValueEdit()->isHidden());

    Pick(dialog.LocalChannelList(), QStringLiteral("1"));
    // The value is filled when the channel is picked, even though the edit stays hidden until
    // 72113 is chosen.
    EXPECT_EQ(dialog.ValueEdit()->text(), QStringLiteral("12.500000"));
    Pick(dialog.DisconnectionList(), LoadStr(72113));
    EXPECT_FALSE(dialog.ValueEdit()->isHidden());
    EXPECT_FALSE(dialog.ValueUnit()->isHidden());
    EXPECT_TRUE(dialog.ValueEdit()->isEnabled());

    // Out of the channel's scaled range: the validator's message and the range's minimum.
    double minimum = 0.0;
    double maximum = 0.0;
    ASSERT_EQ(Channel(0, kIoKindAO, 1)->GetAoScaledRange(minimum, maximum), 0);
    // One above the maximum read from the channel, so the test holds whatever range the channel
    // has.
    dialog.ValueEdit()->setText(QString::number(maximum + 1.0));
    // Sent by hand because the check runs when the edit loses the focus, and setText alone does
    // not cause that.
    QFocusEvent leave(QEvent::FocusOut);
    QCoreApplication::sendEvent(dialog.ValueEdit(), &leave);
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 65091);
    EXPECT_EQ(dialog.ValueEdit()->text(), QString::asprintf("%.6f", minimum));
    m_prompter.Clear();
    // The middle of the range is valid and must pass without a box.
    dialog.ValueEdit()->setText(QString::number((minimum + maximum) / 2));
    QCoreApplication::sendEvent(dialog.ValueEdit(), &leave);
    EXPECT_EQ(m_prompter.Count(), 0u);

    // Back to a digital output: the digital list again, the value edit hidden.
    Pick(dialog.RemoteTypeList(), QStringLiteral("DI"));
    EXPECT_EQ(Entries(dialog.DisconnectionList()), digital);
    EXPECT_TRUE(dialog.ValueEdit()->isHidden());
}

TEST_F(P2PRuleSettingDlgTest, OkChecksInOrderAndWritesNothingOnARefusal)
{
    // set prepares one situation in an otherwise valid dialog. The expected box is named by boxId,
    // or by its literal text when boxId is 0.
    struct Case {
        const char* name;
        std::function<void(P2PRuleSettingDlgTest&, CP2PRuleSettingDlg&)> set;
        QString box; // the literal text, or empty for the text of boxId
        int boxId = 0;
    };
    const Case cases[] = {
        {"blank address first, whatever else is missing",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             // This also leaves no local type and no criterion, so three checks would fail. A
             // single box with the address text proves that the address comes first.
             PickAnalogRemote(d);
             Pick(d.LocalSlotList(), QStringLiteral("[Slot 02 Model: Relays]"));
             d.RemoteAddress()->ClearAddress();
             d.IntervalCheck()->setChecked(false);
         },
         QString(), 72100},
        {"address 0.0.0.0",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) { SetIPAddressCtrlText(*d.RemoteAddress(), QStringLiteral("0.0.0.0")); },
         QString(), 72100},
        {"no local type",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             // An analog remote needs an AO and the relay module has none, so the local type list
             // is empty.
             PickAnalogRemote(d);
             Pick(d.LocalSlotList(), QStringLiteral("[Slot 02 Model: Relays]"));
         },
         QString(), 72102},
        {"no free local channel",
         [](P2PRuleSettingDlgTest& t, CP2PRuleSettingDlg& d) {
             // The rules are added after the dialog was opened; picking the slot afterwards
             // rebuilds the channel list, and both relays are then taken.
             t.AddRule(2, kP2PKindRelay, 0);
             t.AddRule(2, kP2PKindRelay, 1);
             Pick(d.LocalSlotList(), QStringLiteral("[Slot 02 Model: Relays]"));
         },
         QString(), 72103},
        {"no criterion",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             // At least one of the two has to be ticked, otherwise the rule would never have a
             // reason to send.
             d.IntervalCheck()->setChecked(false);
             d.OnChangeCheck()->setChecked(false);
         },
         QString(), 72104},
        {"interval 499", [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) { d.IntervalEdit()->setText("499"); },
         QStringLiteral("The interval should be between 500 and 65535.")},
        {"interval 65536", [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) { d.IntervalEdit()->setText("65536"); },
         QStringLiteral("The interval should be between 500 and 65535.")},
        {"empty interval", [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) { d.IntervalEdit()->clear(); },
         QStringLiteral("The interval should be between 500 and 65535.")},
        {"interval before the percentage",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             PickAnalogRemote(d);
             // Interval and percentage are both wrong here, and the interval must be the one
             // reported.
             d.IntervalEdit()->setText("70000");
             d.OnChangeCheck()->setChecked(true);
             d.PercentageEdit()->setText("0");
         },
         QStringLiteral("The interval should be between 500 and 65535.")},
        {"percentage 0 on an analog remote",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             PickAnalogRemote(d);
             d.OnChangeCheck()->setChecked(true);
             d.PercentageEdit()->setText("0");
         },
         QStringLiteral("The percentage should be between 1 and 100.")},
        {"percentage 101 on an analog remote",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             PickAnalogRemote(d);
             d.OnChangeCheck()->setChecked(true);
             d.PercentageEdit()->setText("101");
         },
         QStringLiteral("The percentage should be between 1 and 100.")},
        {"AO value out of range when taken by Enter",
         [](P2PRuleSettingDlgTest&, CP2PRuleSettingDlg& d) {
             PickAnalogRemote(d);
             Pick(d.DisconnectionList(), LoadStr(72113));
             // No focus change follows, as when Enter is pressed while typing, so OnOK has to
             // check the value itself.
             d.ValueEdit()->setText("1000");
         },
         QString(), kIdsDoubleRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeConfig();
        CP2PRule* kept = AddRule(0, kP2PKindDO, 0);
        // A copy taken before OK, to compare with the existing rule after the refusal.
        const CP2PRule before = *kept;
        CP2PRuleSettingDlg& dialog = Open();
        FillValid(dialog);
        c.set(*this, dialog);
        // Counted after set, since one case adds rules of its own.
        const int rules = P2P().GetRuleCount();
        // Drops boxes raised while the case was prepared, so the count below belongs to OnOK
        // alone.
        m_prompter.Clear();
        EXPECT_FALSE(dialog.OnOK());
        // Exactly one box: OnOK stops at the first failed check.
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().stringId, c.boxId);
        if (c.boxId == 0) {
            EXPECT_EQ(m_prompter.Last().text, c.box);
        } else if (c.boxId != kIdsDoubleRange) {
            // For kIdsDoubleRange only the id is compared, not the text.
            EXPECT_EQ(m_prompter.Last().text, LoadStr(c.boxId));
        }
        EXPECT_EQ(P2P().GetRuleCount(), rules);
        EXPECT_EQ(kept->OutputChannel, before.OutputChannel);
        m_dialog.reset();
        m_group.RemoveDeviceConfig(m_config);
    }
}

TEST_F(P2PRuleSettingDlgTest, ARemoteSlotWithoutModulesIsRefusedSecond)
{
    MakeConfig();
    // No expansion module of the table has inputs now.
    for (const char* key : {"B-IN", "B-DIO"})
        ASSERT_TRUE(QFile::remove(m_folders.Path(QStringLiteral("program/Model/%1.ini").arg(QLatin1String(key)))));
    // The files are removed after MakeConfig, so the configuration could still be built with B-IN.
    // The table keeps the old entries until this reload, which has to come before the dialog
    // opens.
    LoadModelProfiles();
    CP2PRuleSettingDlg& dialog = Open();
    FillValid(dialog);
    // Unticked to leave a later check failing as well, so the box below shows that the missing
    // module is reported before it.
    dialog.IntervalCheck()->setChecked(false);
    Pick(dialog.RemoteSlotList(), QStringLiteral("4"));
    // An empty module list empties the type and channel lists with it.
    EXPECT_EQ(dialog.ModuleList()->count(), 0);
    EXPECT_EQ(dialog.RemoteTypeList()->count(), 0);
    EXPECT_EQ(dialog.RemoteChannelList()->count(), 0);
    EXPECT_FALSE(dialog.OnOK());
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, LoadStr(72101));
    EXPECT_EQ(P2P().GetRuleCount(), 0);
}

TEST_F(P2PRuleSettingDlgTest, BoundaryValuesThatPass)
{
    // The limits themselves pass: 500 and 65535 for the interval, 1 and 100 for the percentage.
    // The last two rows hold a percentage of 0, which is ignored unless the remote is analog and
    // On Change is ticked.
    struct Case {
        const char* name;
        bool analog;
        const char* interval;
        bool onChange;
        const char* percentage;
    };
    const Case cases[] = {
        {"interval 500", false, "500", false, "50"},
        {"interval 65535", false, "65535", false, "50"},
        {"percentage 1 and 100 on analog", true, "1000", true, "1"},
        {"percentage 100 on analog", true, "1000", true, "100"},
        {"percentage not checked on a digital remote", false, "1000", true, "0"},
        {"percentage not checked without On Change", true, "1000", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeConfig();
        CP2PRuleSettingDlg& dialog = Open();
        FillValid(dialog);
        if (c.analog)
            PickAnalogRemote(dialog);
        // The percentage fields follow the remote type and not the On Change tick, so they show
        // even while the tick is off.
        EXPECT_EQ(dialog.PercentageEdit()->isHidden(), !c.analog);
        EXPECT_EQ(dialog.PercentageUnit()->isHidden(), !c.analog);
        dialog.IntervalEdit()->setText(QString::fromLatin1(c.interval));
        dialog.OnChangeCheck()->setChecked(c.onChange);
        dialog.PercentageEdit()->setText(QString::fromLatin1(c.percentage));
        EXPECT_TRUE(dialog.OnOK());
        EXPECT_EQ(TakeBoxes(), QStringList());
        ASSERT_EQ(P2P().GetRuleCount(), 1);
        // The literal is converted back to a number, so the stored interval is compared with what
        // was typed.
        EXPECT_EQ(P2P().GetRule(0)->IntervalMSec, QByteArray(c.interval).toInt());
        m_dialog.reset();
        m_group.RemoveDeviceConfig(m_config);
    }
}

TEST_F(P2PRuleSettingDlgTest, OkStoresEveryFieldByAddInsertAndEdit)
{
    MakeConfig();
    CP2PRule* first = AddRule(0, kP2PKindDO, 0);
    CP2PRule* second = AddRule(0, kP2PKindDO, 1);
    // AO 0 gets a value other than the 7.25 typed later, so it is clear which of the two ends up
    // in the rule.
    Channel(0, kIoKindAO, 0)->Analog().safeModeValue = 4.0f;

    // Insert after rule 0: AI 2 of an "Inputs" module in remote slot 1 to AO 0, sent on a 10 %
    // change and every 2 s, set to 7.25 when the link drops.
    CP2PRuleSettingDlg& insert = Open(EP2PRuleMode::Insert, 0);
    SetIPAddressCtrlText(*insert.RemoteAddress(), QStringLiteral("10.1.2.3"));
    Pick(insert.RemoteSlotList(), QStringLiteral("1"));
    Pick(insert.ModuleList(), QStringLiteral("Inputs"));
    Pick(insert.RemoteTypeList(), QStringLiteral("AI"));
    Pick(insert.RemoteChannelList(), QStringLiteral("2"));
    Pick(insert.DisconnectionList(), LoadStr(72113));
    // Starts from the channel's own value, before anything is typed.
    EXPECT_EQ(insert.ValueEdit()->text(), QStringLiteral("4.000000"));
    insert.ValueEdit()->setText(QStringLiteral("7.25"));
    insert.OnChangeCheck()->setChecked(true);
    insert.PercentageEdit()->setText(QStringLiteral("10"));
    insert.IntervalEdit()->setText(QStringLiteral("2000"));
    ASSERT_TRUE(insert.OnOK());
    ASSERT_EQ(P2P().GetRuleCount(), 3);
    // The pointers are compared, not the contents: the insert must keep the existing rule objects
    // and only move the second from index 1 to 2.
    EXPECT_EQ(P2P().GetRule(0), first);
    EXPECT_EQ(P2P().GetRule(2), second);
    // The reference stays good through the edit below, which writes into this same object; the
    // later checks read the results through it.
    const CP2PRule& made = *P2P().GetRule(1);
    EXPECT_EQ(made.RemoteIp, 0x0A010203u);
    EXPECT_EQ(made.RemoteSlot, 1);
    // The key is stored, although the list showed Inputs.
    EXPECT_EQ(made.RemoteModule, QStringLiteral("B-IN"));
    EXPECT_EQ(made.InputType, kP2PKindAI);
    EXPECT_EQ(made.InputChannel, 2);
    EXPECT_EQ(made.LocalSlot, 0);
    EXPECT_EQ(made.OutputType, kP2PKindAO);
    EXPECT_EQ(made.OutputChannel, 0);
    EXPECT_EQ(made.OnChange, 1);
    EXPECT_EQ(made.OnChangePercentage, 10);
    EXPECT_EQ(made.IntervalEnable, 1);
    EXPECT_EQ(made.IntervalMSec, 2000);
    // The mode is not the position in the list: 72113 is the first of the two analog entries and
    // is stored as 3.
    EXPECT_EQ(made.DisconnectionMode, 3);
    EXPECT_FLOAT_EQ(made.DisconnectionValue, 7.25f);
    EXPECT_EQ(made.RenumberMark, 0);

    // Editing it opens with its choices, mode 3 and its value shown.
    P2P().GetRule(1)->RenumberMark = 1;
    // The rule was marked just before, so that the check after OK can show that the edit sets
    // RenumberMark back to 0.
    CP2PRuleSettingDlg& edit = Open(EP2PRuleMode::Edit, 1);
    EXPECT_EQ(edit.RemoteSlotList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(edit.ModuleList()->currentText(), QStringLiteral("Inputs"));
    EXPECT_EQ(edit.RemoteTypeList()->currentText(), QStringLiteral("AI"));
    EXPECT_EQ(edit.RemoteChannelList()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(edit.LocalTypeList()->currentText(), QStringLiteral("AO"));
    EXPECT_EQ(edit.LocalChannelList()->currentText(), QStringLiteral("0"));
    EXPECT_EQ(edit.DisconnectionList()->currentText(), LoadStr(72113));
    EXPECT_FALSE(edit.ValueEdit()->isHidden());
    EXPECT_EQ(edit.ValueEdit()->text(), QStringLiteral("7.250000"));
    EXPECT_TRUE(edit.OnChangeCheck()->isChecked());
    EXPECT_EQ(edit.PercentageEdit()->text(), QStringLiteral("10"));
    EXPECT_EQ(edit.IntervalEdit()->text(), QStringLiteral("2000"));
    // Unticked: the flags go, the percentage and interval stay as they were.
    edit.OnChangeCheck()->setChecked(false);
    edit.PercentageEdit()->setText(QStringLiteral("77"));
    edit.IntervalCheck()->setChecked(false);
    edit.IntervalEdit()->setText(QStringLiteral("9000"));
    // Ticked again before OK, so only the final state counts: 33 is stored and the 77 typed in
    // between leaves no trace.
    edit.OnChangeCheck()->setChecked(true);
    edit.PercentageEdit()->setText(QStringLiteral("33"));
    ASSERT_TRUE(edit.OnOK());
    EXPECT_EQ(P2P().GetRuleCount(), 3);
    EXPECT_EQ(made.OnChangePercentage, 33);
    EXPECT_EQ(made.IntervalEnable, 0);
    // The interval is unticked at OK, so the typed 9000 is dropped and the earlier 2000 stays.
    EXPECT_EQ(made.IntervalMSec, 2000);
    EXPECT_EQ(made.RenumberMark, 0);

    // Add appends.
    CP2PRuleSettingDlg& add = Open();
    FillValid(add);
    EXPECT_EQ(add.ModuleList()->currentText(), QStringLiteral("Head"));
    // Both DO 0 and DO 1 are held by rules and DO 2 is a pulse output, so the default type DO has
    // no free channel and OK would be refused.
    Pick(add.LocalTypeList(), QStringLiteral("DIO"));
    ASSERT_TRUE(add.OnOK());
    ASSERT_EQ(P2P().GetRuleCount(), 4);
    EXPECT_EQ(P2P().GetRule(3)->OutputType, kP2PKindDIO);
    EXPECT_EQ(P2P().GetRule(3)->RemoteModule, QStringLiteral("A-HEAD"));
    // Nothing was picked in the disconnection list, so its default, the third digital entry, is
    // stored as 2.
    EXPECT_EQ(P2P().GetRule(3)->DisconnectionMode, 2);
}

TEST_F(P2PRuleSettingDlgTest, AK3100RuleStoresTheFirstModule)
{
    MakeConfig(true);
    CP2PRuleSettingDlg& dialog = Open();
    FillValid(dialog);
    Pick(dialog.RemoteTypeList(), QStringLiteral("DO"));
    // 15 is the last of the 16 channels offered for DO, while K-MAIN itself has only two.
    Pick(dialog.RemoteChannelList(), QStringLiteral("15"));
    EXPECT_EQ(Entries(dialog.LocalTypeList()), QStringList({"DI"}));
    // The local side does follow the unit: it has four DI, so 3 is the last one.
    Pick(dialog.LocalChannelList(), QStringLiteral("3"));
    ASSERT_TRUE(dialog.OnOK());
    ASSERT_EQ(P2P().GetRuleCount(), 1);
    const CP2PRule& rule = *P2P().GetRule(0);
    // The module list shows a blank, but the rule must still name a module, and it takes the
    // list's first entry.
    EXPECT_EQ(rule.RemoteModule, QStringLiteral("K-MAIN"));
    // InputType holds the remote kind and OutputType the local one whatever their direction, so
    // here a DO is stored as input and a DI as output.
    EXPECT_EQ(rule.InputType, kP2PKindDO);
    EXPECT_EQ(rule.InputChannel, 15);
    EXPECT_EQ(rule.OutputType, kP2PKindDI);
    EXPECT_EQ(rule.OutputChannel, 3);
}

} // namespace
