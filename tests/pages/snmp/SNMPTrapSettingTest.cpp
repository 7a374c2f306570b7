// The trap page driven through its controls: the module and I/O type lists worked out from the
// trap records' channels, the digital and analog lists of the chosen type, the check boxes,
// in-cell trap IDs, values and hysteresis with their range checks, the three buttons, and the
// two trap server addresses.

#include "SNMPAnalogChannelPage.h"
#include "SNMPDigitalChannelPage.h"
#include "SNMPTrapSetting.h"

#include "ModelTestSupport.h"
#include "PageHarness.h"

#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSNMPServerV1V2CSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/SNMPTrapRecord.h"
#include "properties/SNMPTrapServer.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Channels: DI 0, DI 1, DIO 0, AI 0, AI 1, Relay 0.
const char kHeadChannels[] = "\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=0\nChannel3=3\nChannel4=4\n"
                             "Channel5=4\nChannel6=2\n";
// Channels: Relay 0, Relay 1.
const char kRelayChannels[] = "\n[IOSetting]\nChannelCount=2\nChannel1=2\nChannel2=2\n";
// Channels: TC 0, DO 0.
const char kModuleChannels[] = "\n[IOSetting]\nChannelCount=2\nChannel1=7\nChannel2=1\n";
// Leaves out the trap server count, which the constructor appends where a model has one. The
// closing newline matters, as the appended key has to start on its own line.
const char kSnmp[] = "\n[SNMP]\nVersion=SNMPv1,SNMPv2c\nRead_Community=public\nWrite_Community=private\n";

const QStringList kSettings = {QStringLiteral("GeneralInfo"), QStringLiteral("IO Setting"),
                               QStringLiteral("SNMP Server V1V2C")};

// The default config is a TR-K3K head in slot 0 with a TR-XTC module in slot 1. TR-ONE differs
// from the head in having one trap server, and TR-XRL is a module made up of relays alone.
class SNMPTrapSettingTest : public ModelTest {
protected:
    // Models come first, since AddDeviceConfig and AddDeviceConfigSlot look them up by name.
    SNMPTrapSettingTest()
    {
        TestModel head = MakeModel(QStringLiteral("TR-K3K"), QStringLiteral("TR-K3K"), kSettings);
        head.k3100 = 1;
        head.extra = QString::fromLatin1(kHeadChannels) + QString::fromLatin1(kSnmp) + "SNMPTrapServerCount=2\n";
        AddModel(head);
        TestModel module = MakeModel(QStringLiteral("TR-XTC"), QStringLiteral("TR-XTC"),
                                     {QStringLiteral("IO Setting"), QStringLiteral("SNMP Server V1V2C")});
        module.expansion = 1;
        module.hwid = QStringLiteral("0x7302");
        module.extra = QString::fromLatin1(kModuleChannels) + QString::fromLatin1(kSnmp);
        AddModel(module);
        TestModel relays = MakeModel(QStringLiteral("TR-XRL"), QStringLiteral("TR-XRL"),
                                     {QStringLiteral("IO Setting"), QStringLiteral("SNMP Server V1V2C")});
        relays.expansion = 1;
        relays.hwid = QStringLiteral("0x7304");
        relays.extra = QString::fromLatin1(kRelayChannels) + QString::fromLatin1(kSnmp);
        AddModel(relays);
        TestModel lone = MakeModel(QStringLiteral("TR-ONE"), QStringLiteral("TR-ONE"), kSettings);
        lone.hwid = QStringLiteral("0x7303");
        lone.extra = QString::fromLatin1(kHeadChannels) + QString::fromLatin1(kSnmp) + "SNMPTrapServerCount=1\n";
        AddModel(lone);
        m_config = m_group.AddDeviceConfig(QStringLiteral("TR-K3K"));
        m_config->AddDeviceConfigSlot(QStringLiteral("TR-XTC"), 1, false, 1);
    }

    // Here the page is created and shown before it gets its config, so the lists are filled on a
    // page already visible. Anything a test wants loaded must be set on the config before this
    // call.
    CSNMPTrapSetting* Open(CDeviceConfig* config)
    {
        auto* page = new CSNMPTrapSetting;
        EXPECT_TRUE(page->Create(CSNMPTrapSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(page);
        page->SetDeviceConfig(config);
        m_harness.Settle();
        return page;
    }
    static CDeviceSNMPServerV1V2CSettingProperty* Traps(CDeviceConfig* config, int slot)
    {
        return dynamic_cast<CDeviceSNMPServerV1V2CSettingProperty*>(
            config->GetSlot(slot)->GetPropertyByType(kPropSNMPV1V2C));
    }
    // Takes the channel's position among all channels of the slot, counted from 0, and not its
    // number within a type: on the head, 2 is the DIO and 3 the first AI, written as Channel3 and
    // Channel4 in the text.
    static CIOChannelSetting* Channel(CDeviceConfig* config, int slot, int flat)
    {
        auto* io = dynamic_cast<CDeviceIOProperty*>(config->GetSlot(slot)->GetPropertyByType(kPropIO));
        return io->GetChannel(static_cast<uint32_t>(flat));
    }
    void Pick(QComboBox* list, int index)
    {
        m_harness.Focus(list);
        list->showPopup();
        m_harness.PickListEntry(list, index);
        // Closing the popup can leave the window inactive, and later keys and clicks depend on
        // focus. A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_TRUE(m_harness.Activate());
    }
    static QStringList Entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }
    // Texts come in row order, so comparing with a list checks the order and number of rows as
    // well as their contents.
    static QStringList Column(const CSNMPTrapBasePage2* page, int column)
    {
        QStringList texts;
        for (int row = 0; row < page->List()->GetItemCount(); ++row)
            texts.append(page->List()->GetItemText(row, column));
        return texts;
    }
    // Opens the cell's edit, types the text over it and leaves it with Enter.
    void EditCell(CSNMPTrapBasePage2* page, int row, int column, const QString& text)
    {
        m_harness.ClickCell(page->List(), row, column);
        QLineEdit* edit = page->List()->CellEdit();
        // Stops before typing if the cell did not open, but returns from this helper alone, so the
        // caller's own checks still run.
        ASSERT_TRUE(edit->isVisible());
        // Sets the whole text in one change, so a case like "65536" does not pass through "6" and
        // "65" on the way.
        edit->setText(text);
        m_harness.PressEnter();
    }

    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CPageHarness m_harness{QSize(1000, 700)};
    // Points at the config made in the constructor by m_group; the fixture does not delete it.
    CDeviceConfig* m_config = nullptr;
};

TEST_F(SNMPTrapSettingTest, TheTypeListFollowsTheTrapRecordsOfTheChosenModule)
{
    // The property made one record per DI and DIO channel, two per analog one, none for relays.
    ASSERT_EQ(Traps(m_config, 0)->GetTrapCount(), 7);
    CSNMPTrapSetting* page = Open(m_config);
    // Entry 0 covers all modules, 1 is the head and 2 the module in slot 1, as the type lists
    // below show: the first is the union of the other two.
    EXPECT_EQ(page->Modules()->count(), 3);
    EXPECT_EQ(page->Modules()->currentIndex(), 0);
    EXPECT_EQ(Entries(page->Types()), (QStringList{"DI", "DO", "AI", "TC"})) << "no Relay, a DIO gives DI and DO";
    EXPECT_TRUE(page->DigitalPage()->isVisibleTo(page));
    EXPECT_FALSE(page->AnalogPage()->isVisibleTo(page));

    Pick(page->Modules(), 2);
    EXPECT_EQ(Entries(page->Types()), (QStringList{"DO", "TC"}));
    // Entry 1 is TC, an analog type, so the analog page takes the digital page's place; the two
    // are not shown together.
    Pick(page->Types(), 1);
    EXPECT_TRUE(page->AnalogPage()->isVisibleTo(page));
    EXPECT_FALSE(page->DigitalPage()->isVisibleTo(page));
    EXPECT_EQ(page->AnalogPage()->TypeFilter(), kIoTypeTC);
    // The TC comes first in the module and takes numbers 0 and 1, one for each direction, which
    // leaves 2 for its DO.
    EXPECT_EQ(Column(page->AnalogPage(), CSNMPTrapBasePage2::kChannelColumn), (QStringList{"0", "1"}));
    EXPECT_EQ(Column(page->AnalogPage(), CSNMPTrapBasePage2::kKindColumn), (QStringList{"Greater", "Smaller"}));

    // The head has no TC, so the type chosen before cannot be kept and the page goes back to a
    // digital type.
    Pick(page->Modules(), 1);
    EXPECT_EQ(Entries(page->Types()), (QStringList{"DI", "DO", "AI"}));
    EXPECT_TRUE(page->DigitalPage()->isVisibleTo(page));
}

// Trap numbers are positions in a slot's record list, fixed by the channels it was made from: 0
// and 1 for the DIs, 2 for the DIO, 3 and 4 for AI 0, 5 and 6 for AI 1. Changing a channel's type
// moves its trap to another list or out of sight but does not renumber the rest.
TEST_F(SNMPTrapSettingTest, EachListShowsTheTrapsOfChannelsNowOfItsTypeNumberedPerSlot)
{
    // DIO 0 now counts pulses as an output; DI 1 counts.
    Channel(m_config, 0, 2)->SetType(kIoTypeDO);
    Channel(m_config, 0, 1)->SetType(kIoTypeCounter);
    CSNMPTrapSetting* page = Open(m_config);
    CSNMPDigitalChannelPage* digital = page->DigitalPage();
    EXPECT_EQ(digital->TypeFilter(), kIoTypeDI);
    EXPECT_EQ(Column(digital, CSNMPTrapBasePage2::kChannelColumn), QStringList{"0"}) << "the counter is not a DI";
    EXPECT_EQ(digital->List()->GetHeaderItemCount(), 6);
    EXPECT_EQ(Column(digital, CSNMPTrapBasePage2::kKindColumn), QStringList{"Enabled"});

    Pick(page->Types(), 1);
    // DO: the head's DIO (record 2) and the module's DO (record 2 of its own list), in slot order.
    EXPECT_EQ(Column(digital, CSNMPTrapBasePage2::kChannelColumn), (QStringList{"2", "2"}));
    // Compares just the beginning, since the cell may go on after the model name.
    EXPECT_TRUE(Column(digital, CSNMPTrapBasePage2::kSlotColumn)[0].startsWith("[Slot 00 Model: TR-K3K]"));
    EXPECT_TRUE(Column(digital, CSNMPTrapBasePage2::kSlotColumn)[1].startsWith("[Slot 01 Model: TR-XTC]"));

    Pick(page->Types(), 2);
    CSNMPAnalogChannelPage* analog = page->AnalogPage();
    EXPECT_EQ(analog->List()->GetHeaderItemCount(), 8);
    EXPECT_EQ(Column(analog, CSNMPTrapBasePage2::kChannelColumn), (QStringList{"3", "4", "5", "6"}))
        << "an analog channel takes two numbers";
    EXPECT_EQ(Column(analog, CSNMPTrapBasePage2::kValueColumn)[0], "0.000000");
    EXPECT_EQ(Column(analog, CSNMPTrapBasePage2::kTrapIdColumn)[0], "1");
    // Row 0 is trap 3 and also channel 3. The two numberings part after that: row 2 is trap 5 but
    // belongs to channel 4, because AI 0 takes two traps.
    EXPECT_EQ(Column(analog, CSNMPTrapBasePage2::kNameColumn)[0], Channel(m_config, 0, 3)->GetAlias());
    QColor background, text;
    // Asserted because the colours compared next are filled in by this call.
    ASSERT_TRUE(analog->List()->GetCellColors(0, CSNMPTrapBasePage2::kKindColumn, &background, &text));
    EXPECT_EQ(text, CInCellListCtrl::kReadOnlyText);
}

// A refused text raises one prompt and puts the old text back; an accepted one is stored with no
// prompt and shown exactly as typed.
TEST_F(SNMPTrapSettingTest, CellEditsAreCheckedAndStoredAsTyped)
{
    CSNMPTrapSetting* page = Open(m_config);
    Pick(page->Types(), 2);
    CSNMPAnalogChannelPage* analog = page->AnalogPage();
    // The record behind row 0 is kept for the end, where it must hold the last accepted value of
    // each column.
    CSNMPTrapRecord* record = analog->RecordAt(0);
    ASSERT_NE(record, nullptr);
    struct Case {
        const char* name;
        int column;
        const char* text;
        bool stored;
    };
    // Trap IDs run from 1 to 65535, and both ends are tried from outside. 1e39 is a valid double
    // but exceeds the largest float, about 3.4e38. The order counts: "abc" comes after 2.25, so
    // the cell must return to "2.25" and the record must keep it.
    const Case cases[] = {
        {"trap ID 0", CSNMPTrapBasePage2::kTrapIdColumn, "0", false},
        {"trap ID 65536", CSNMPTrapBasePage2::kTrapIdColumn, "65536", false},
        {"trap ID 65535", CSNMPTrapBasePage2::kTrapIdColumn, "65535", true},
        {"value beyond a float", CSNMPTrapBasePage2::kValueColumn, "1e39", false},
        {"value a negative half", CSNMPTrapBasePage2::kValueColumn, "-0.5", true},
        {"hysteresis 2.25", CSNMPTrapBasePage2::kHysteresisColumn, "2.25", true},
        {"hysteresis not a number", CSNMPTrapBasePage2::kHysteresisColumn, "abc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Prompts add up otherwise, and the count below is meant for a single case.
        m_prompter.Clear();
        const QString before = analog->List()->GetItemText(0, c.column);
        EditCell(analog, 0, c.column, QString::fromLatin1(c.text));
        EXPECT_EQ(m_prompter.Count(), c.stored ? 0u : 1u);
        EXPECT_EQ(analog->List()->GetItemText(0, c.column), c.stored ? QString::fromLatin1(c.text) : before);
    }
    EXPECT_EQ(record->GetSID(), 65535);
    EXPECT_FLOAT_EQ(record->GetValue(), -0.5f);
    EXPECT_FLOAT_EQ(record->GetHysteresis(), 2.25f);

    // The digital list edits the trap ID only.
    Pick(page->Types(), 0);
    // A click on a column that can't be edited must leave the cell edit hidden.
    m_harness.ClickCell(page->DigitalPage()->List(), 0, CSNMPTrapBasePage2::kKindColumn);
    EXPECT_FALSE(page->DigitalPage()->List()->CellEdit()->isVisible());
    EditCell(page->DigitalPage(), 0, CSNMPTrapBasePage2::kTrapIdColumn, QStringLiteral("42"));
    EXPECT_EQ(page->DigitalPage()->RecordAt(0)->GetSID(), 42);
}

// Runs on the AI list, whose four rows are the greater and smaller traps of two channels. Ticks
// choose the targets of apply-to-all, while the highlighted row is its source, ticked or not.
TEST_F(SNMPTrapSettingTest, BoxesAndButtonsSetTheEnablesAndApplyToAllCopiesTheHighlightedRow)
{
    CSNMPTrapSetting* page = Open(m_config);
    Pick(page->Types(), 2);
    CSNMPAnalogChannelPage* analog = page->AnalogPage();
    CInCellListCtrl* list = analog->List();
    ASSERT_EQ(list->GetItemCount(), 4);

    m_harness.Click(page->SelectAllButton());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(analog->RecordAt(row)->GetEnable(), 1) << row;
    // Changes the box through the list, so the record has to follow it; row 1 is also the row that
    // stays unticked to the end.
    list->SetCheck(1, false);
    EXPECT_EQ(analog->RecordAt(1)->GetEnable(), 0) << "a box the user clears";
    m_harness.Click(page->UnselectAllButton());
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(analog->RecordAt(row)->GetEnable(), 0) << row;

    // Nothing highlighted: nothing copied.
    list->clearSelection();
    m_harness.Click(page->ApplyToAllButton());

    // Row 0 is the source, not ticked; rows 2 and 3 are ticked.
    CSNMPTrapRecord* source = analog->RecordAt(0);
    // Record and cell texts are set separately here, so that both agree before the copy and both
    // can be checked in the targets.
    source->SetSID(77);
    source->SetValue(12.5f);
    list->SetItemText(0, CSNMPTrapBasePage2::kTrapIdColumn, QStringLiteral("77"));
    list->SetItemText(0, CSNMPTrapBasePage2::kValueColumn, QStringLiteral("12.5"));
    // Ticking sets these two records' enables to 1. The copy then brings over the source's 0, so
    // the same button press that uses the ticks also clears them.
    list->SetCheck(2, true);
    list->SetCheck(3, true);
    list->selectRow(0);
    m_harness.Click(page->ApplyToAllButton());
    for (int row : {2, 3}) {
        SCOPED_TRACE(row);
        CSNMPTrapRecord* target = analog->RecordAt(row);
        EXPECT_EQ(target->GetSID(), 77);
        EXPECT_FLOAT_EQ(target->GetValue(), 12.5f);
        EXPECT_EQ(target->GetEnable(), 0) << "the source's enable";
        EXPECT_FALSE(list->GetCheck(row)) << "the box shows the enable copied";
        EXPECT_EQ(list->GetItemText(row, CSNMPTrapBasePage2::kValueColumn), "12.5");
        // The direction belongs to the target and is not copied: the source is a greater trap, yet
        // row 3 stays a smaller one.
        EXPECT_EQ(target->GetKind(), row == 2 ? CSNMPTrapRecord::kGreater : CSNMPTrapRecord::kSmaller);
    }
    EXPECT_EQ(analog->RecordAt(1)->GetSID(), 1) << "an unticked row keeps its trap";
}

TEST_F(SNMPTrapSettingTest, TheTrapServerAddressesAreStoredAtEveryFieldChange)
{
    // The first octet is the highest byte: C0 A8 01 02 is 192.168.1.2. It is set before opening,
    // so the page has to load it.
    Traps(m_config, 0)->GetTrapServer(1)->SetAddress(0xC0A80102);
    CSNMPTrapSetting* page = Open(m_config);
    EXPECT_EQ(page->ServerAddress(1)->Fields(), (IAddressField::Octets{192, 168, 1, 2}));

    CIPAddressCtrl* first = page->ServerAddress(0);
    m_harness.Focus(first->FieldEdit(0));
    // No Enter and no change of focus follows, so the address must be stored while the field is
    // still being typed in.
    QTest::keyClicks(first->FieldEdit(0), QStringLiteral("10"));
    EXPECT_EQ(Traps(m_config, 0)->GetTrapServer(0)->GetAddress(), 0x0A000000u) << "blank octets as 0";
    QTest::keyClicks(first->FieldEdit(0), QStringLiteral("."));
    // The dot has moved the focus to the second field, so the key goes to whichever widget has it
    // now. The 1 lands in the second octet, giving 0x0A010000.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    EXPECT_EQ(Traps(m_config, 0)->GetTrapServer(0)->GetAddress(), 0x0A010000u);

    CIPAddressCtrl* second = page->ServerAddress(1);
    // Empties all four octets one at a time. Once none is left the stored address is 0, the same
    // value as 0.0.0.0.
    for (int field = 3; field >= 0; --field) {
        second->FieldEdit(field)->setFocus();
        second->FieldEdit(field)->selectAll();
        QTest::keyClick(second->FieldEdit(field), Qt::Key_Delete);
    }
    EXPECT_EQ(Traps(m_config, 0)->GetTrapServer(1)->GetAddress(), 0u) << "a blank control";
}

// Two cases of absence: a model with one trap server, and a module whose channels give no traps.
TEST_F(SNMPTrapSettingTest, AMissingTrapServerLeavesItsFieldDisabledAndAModuleWithoutTrapsEmptiesTheLists)
{
    CDeviceConfig* lone = m_group.AddDeviceConfig(QStringLiteral("TR-ONE"));
    lone->AddDeviceConfigSlot(QStringLiteral("TR-XRL"), 1, false, 1);
    ASSERT_EQ(Traps(lone, 1)->GetTrapCount(), 0) << "relays have no traps";
    CSNMPTrapSetting* page = Open(lone);
    EXPECT_TRUE(page->ServerAddress(0)->isEnabled());
    EXPECT_FALSE(page->ServerAddress(1)->isEnabled());
    EXPECT_TRUE(page->ServerAddress(1)->IsBlank());
    // The DIO keeps its own type here, so it counts as an input as well as an output and appears
    // in the DI list.
    EXPECT_EQ(page->DigitalPage()->List()->GetItemCount(), 3) << "DI 0, DI 1 and the DIO";

    Pick(page->Modules(), 2);
    EXPECT_EQ(page->Types()->count(), 0);
    // With no type to choose there is no current page, so code using CurrentChannelPage() must
    // handle null. The analog page is still the one shown, with an empty list.
    EXPECT_EQ(page->CurrentChannelPage(), nullptr);
    EXPECT_TRUE(page->AnalogPage()->isVisibleTo(page));
    EXPECT_FALSE(page->DigitalPage()->isVisibleTo(page));
    EXPECT_EQ(page->AnalogPage()->List()->GetItemCount(), 0);
    m_harness.Click(page->SelectAllButton());
    // The relay module has no records to look at, so the head's seven are checked: the button must
    // not reach traps of a module that isn't chosen.
    for (int i = 0; i < Traps(lone, 0)->GetTrapCount(); ++i)
        EXPECT_EQ(Traps(lone, 0)->GetTrap(i)->GetEnable(), 0) << "no list to act on";
}

} // namespace
