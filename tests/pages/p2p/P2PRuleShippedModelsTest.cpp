// The peer-to-peer rule dialog on the shipped model files, reached through the program's own
// paths: an N7600-C8A2 with a DI module makes a rule that its saved configuration keeps, and a
// K3100-R8A4 makes one that its device text keeps, neither side offering DIO there.

#include "P2PRuleSettingDlg.h"

#include "ModelTestSupport.h"
#include "RuleDialogLists.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "StringTable.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "ResultCodes.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/P2PRule.h"

#include <QComboBox>

#include <memory>

namespace {

// gtest builds a new fixture for each test, so m_group starts out fresh every time. The tests
// round-trip a configuration through a file by adding a second device of the same model to this
// group and loading into it.
class P2PRuleShippedModelsTest : public ModelTest {
protected:
    void SetUp() override
    {
        SetProgramFolder(QString());
        // The tests look up models by name, so the profile table must be filled first. A fatal
        // failure in SetUp keeps gtest from running the test body.
        ASSERT_GT(LoadModelProfiles(), 0);
    }

    // Precondition: slot 0 exists and its kPropP2P property really is a CDeviceP2PPropertyEx,
    // because the cast result is dereferenced directly. The reference points into the
    // configuration, so rules added through a dialog show up in it at once.
    static CDeviceP2PPropertyEx& P2P(const CDeviceConfig* config)
    {
        return *dynamic_cast<CDeviceP2PPropertyEx*>(config->GetSlot(0)->GetPropertyByType(kPropP2P));
    }
    // The model texts of the table's profiles that the dialog offers for a slot kind.
    static QStringList InputModels(bool mainUnits)
    {
        QStringList texts;
        for (int i = 0; i < GetModelProfileCount(); ++i) {
            const ModelProfile* profile = GetModelProfile(i);
            // A non-zero BrainModel counts as a main unit: true keeps those profiles, false keeps
            // the ones where it is zero. The result stays in table order, and the tests compare
            // whole lists, so the dialog must offer the models in that order too.
            if (HasP2PInputChannels(profile->Name) && (profile->BrainModel != 0) == mainUnits)
                texts.append(profile->Model);
        }
        return texts;
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
};

TEST_F(P2PRuleShippedModelsTest, AnN7600RuleIsKeptByItsSavedConfiguration)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
    ASSERT_NE(config, nullptr);
    // The module goes in before the dialog is built, so the local slot list below has a second
    // slot to leave out.
    ASSERT_NE(config->AddDeviceConfigSlot(QStringLiteral("X-D16"), 1, false, 1), nullptr);
    CDeviceP2PPropertyEx& p2p = P2P(config);

    // Add mode passes -1 because there is no rule to open yet; Edit mode further down passes the
    // index of an existing rule.
    auto dialog = std::make_unique<CP2PRuleSettingDlg>(EP2PRuleMode::Add, -1, p2p, *config);
    EXPECT_EQ(Entries(dialog->ModuleList()), InputModels(true));
    EXPECT_TRUE(Entries(dialog->ModuleList()).contains(QStringLiteral("N7600-C8A2")));
    // The DI module has no outputs.
    EXPECT_EQ(Entries(dialog->LocalSlotList()).size(), 1);
    EXPECT_TRUE(dialog->LocalSlotList()->itemText(0).startsWith(QStringLiteral("[Slot 00 Model: N7600-C8A2] - ")));

    // No AO on this unit: an AI remote channel has nowhere to go.
    SetIPAddressCtrlText(*dialog->RemoteAddress(), QStringLiteral("192.168.1.50"));
    Pick(dialog->ModuleList(), QStringLiteral("N3300-A8"));
    EXPECT_EQ(Entries(dialog->RemoteTypeList()), QStringList({"AI"}));
    EXPECT_EQ(dialog->LocalTypeList()->count(), 0);
    // With the local type list empty, OnOK must refuse, report string 72102 and leave the rule
    // list alone; the count of 1 after the later success depends on that.
    EXPECT_FALSE(dialog->OnOK());
    EXPECT_EQ(m_prompter.Last().text, LoadStr(72102));

    // Moving from remote slot 0 to slot 1 swaps the model list from main units to modules, so the
    // slot has to be picked before X-D16 can be.
    Pick(dialog->RemoteSlotList(), QStringLiteral("1"));
    EXPECT_EQ(Entries(dialog->ModuleList()), InputModels(false));
    Pick(dialog->ModuleList(), QStringLiteral("X-D16"));
    EXPECT_EQ(Entries(dialog->RemoteTypeList()), QStringList({"DI"}));
    EXPECT_EQ(dialog->RemoteChannelList()->count(), 16);
    // The remote channel 5 and the local channel 2 differ, so a mix-up of input and output would
    // show in the reloaded rule.
    Pick(dialog->RemoteChannelList(), QStringLiteral("5"));
    EXPECT_EQ(Entries(dialog->LocalTypeList()), QStringList({"DO"}));
    Pick(dialog->LocalChannelList(), QStringLiteral("2"));
    ASSERT_TRUE(dialog->OnOK());
    ASSERT_EQ(p2p.GetRuleCount(), 1);

    // The next rule is not offered DO 2 any more.
    dialog = std::make_unique<CP2PRuleSettingDlg>(EP2PRuleMode::Add, -1, p2p, *config);
    // The local outputs are numbered 0 to 3; the stored rule holds 2, which leaves 0, 1 and 3.
    EXPECT_EQ(Entries(dialog->LocalChannelList()), QStringList({"0", "1", "3"}));
    dialog.reset();

    const QString path = m_folders.Path(QStringLiteral("n7600.cfg"));
    ASSERT_EQ(config->SaveXML(path), S_OK);
    // Loading into a second device means that the rule found there came from the file, not from
    // the object that was saved.
    CDeviceConfig* loaded = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
    ASSERT_TRUE(LoadConfigXmlFile(*loaded, path));
    ASSERT_EQ(P2P(loaded).GetRuleCount(), 1);
    const CP2PRule& rule = *P2P(loaded).GetRule(0);
    EXPECT_EQ(rule.RemoteIp, 0xC0A80132u);
    EXPECT_EQ(rule.RemoteSlot, 1);
    EXPECT_EQ(rule.RemoteModule, QStringLiteral("X-D16"));
    EXPECT_EQ(rule.InputType, kP2PKindDI);
    EXPECT_EQ(rule.InputChannel, 5);
    EXPECT_EQ(rule.LocalSlot, 0);
    EXPECT_EQ(rule.OutputType, kP2PKindDO);
    EXPECT_EQ(rule.OutputChannel, 2);
    // The test never sets the interval or the disconnection mode, so 1000 and 2 are what a rule
    // ends up with when both are left alone.
    EXPECT_EQ(rule.IntervalMSec, 1000);
    EXPECT_EQ(rule.DisconnectionMode, 2);

    // Editing the reloaded rule offers its own channel again.
    CP2PRuleSettingDlg edit(EP2PRuleMode::Edit, 0, P2P(loaded), *loaded);
    // Nothing is picked in this dialog before the checks: constructing it in Edit mode must
    // already select the values of rule 0.
    EXPECT_EQ(edit.RemoteSlotList()->currentText(), QStringLiteral("1"));
    EXPECT_EQ(edit.ModuleList()->currentText(), QStringLiteral("X-D16"));
    EXPECT_EQ(edit.RemoteChannelList()->currentText(), QStringLiteral("5"));
    EXPECT_EQ(edit.LocalChannelList()->currentText(), QStringLiteral("2"));
}

TEST_F(P2PRuleShippedModelsTest, AK3100RuleIsKeptByItsDeviceText)
{
    CDeviceConfig* config = m_group.AddDeviceConfig(QStringLiteral("K3100-R8A4"));
    ASSERT_NE(config, nullptr);
    CDeviceP2PPropertyEx& p2p = P2P(config);
    {
        CP2PRuleSettingDlg dialog(EP2PRuleMode::Add, -1, p2p, *config);
        EXPECT_EQ(Entries(dialog.RemoteSlotList()), QStringList({"0"}));
        EXPECT_FALSE(dialog.ModuleList()->isEnabled());
        // The model box is disabled and blank, yet the stored rule must still name the unit's own
        // model, as checked after both rules are added.
        EXPECT_EQ(dialog.ModuleList()->currentText(), QString());
        EXPECT_FALSE(Entries(dialog.RemoteTypeList()).contains(QStringLiteral("DIO")));
        SetIPAddressCtrlText(*dialog.RemoteAddress(), QStringLiteral("10.0.0.9"));
        Pick(dialog.RemoteTypeList(), QStringLiteral("DI"));
        Pick(dialog.RemoteChannelList(), QStringLiteral("7"));
        EXPECT_EQ(Entries(dialog.LocalTypeList()), QStringList({"Relay"}));
        Pick(dialog.LocalChannelList(), QStringLiteral("4"));
        ASSERT_TRUE(dialog.OnOK());
    }
    {
        CP2PRuleSettingDlg dialog(EP2PRuleMode::Add, -1, p2p, *config);
        SetIPAddressCtrlText(*dialog.RemoteAddress(), QStringLiteral("10.0.0.9"));
        Pick(dialog.RemoteTypeList(), QStringLiteral("AO"));
        Pick(dialog.RemoteChannelList(), QStringLiteral("3"));
        // The analog pairing also runs from a remote AO to a local AI, while the remote DI above
        // led to a relay.
        EXPECT_EQ(Entries(dialog.LocalTypeList()), QStringList({"AI"}));
        Pick(dialog.LocalChannelList(), QStringLiteral("1"));
        ASSERT_TRUE(dialog.OnOK());
    }
    // The count is asserted, not just expected, because the lines below dereference rules by
    // index.
    ASSERT_EQ(p2p.GetRuleCount(), 2);
    EXPECT_EQ(p2p.GetRule(0)->RemoteModule, QStringLiteral("K3100-R8A4"));

    const QString path = m_folders.Path(QStringLiteral("k3100.txt"));
    ASSERT_EQ(config->SaveXML(path), S_OK);
    CDeviceConfig* loaded = m_group.AddDeviceConfig(QStringLiteral("K3100-R8A4"));
    // Here the file that SaveXML wrote is read back with LoadTextExport, where the other test uses
    // LoadConfigXmlFile.
    ASSERT_EQ(loaded->LoadTextExport(path), S_OK);
    ASSERT_EQ(P2P(loaded).GetRuleCount(), 2);
    const CP2PRule& relay = *P2P(loaded).GetRule(0);
    EXPECT_EQ(relay.RemoteIp, 0x0A000009u);
    EXPECT_EQ(relay.InputType, kP2PKindDI);
    EXPECT_EQ(relay.InputChannel, 7);
    // The device reads a relay output as DO of the same number.
    EXPECT_EQ(relay.OutputType, kP2PKindDO);
    EXPECT_EQ(relay.OutputChannel, 4);
    // Rules keep the order they were added in, so index 1 is the analog rule from the second
    // dialog.
    const CP2PRule& analog = *P2P(loaded).GetRule(1);
    EXPECT_EQ(analog.InputType, kP2PKindAO);
    EXPECT_EQ(analog.InputChannel, 3);
    EXPECT_EQ(analog.OutputType, kP2PKindAI);
    EXPECT_EQ(analog.OutputChannel, 1);
}

} // namespace
