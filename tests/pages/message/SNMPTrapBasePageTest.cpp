// The SNMP trap page on a main unit with two expansion modules: the form's checks in their order,
// v1 and v2c with the specific id, the channel names, the variable rows with their in-cell slot
// and channel lists, the limit after a valid form and Delete through the rules' in-use question.

#include "SNMPTrapBasePage.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"
#include "MyComboBox.h"
#include "TFContentSetting.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFActionData.h"
#include "TFproperty.h"
#include "properties/DeviceIOProperty.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// MakeTrapConfig has to run before OpenPage, because the page takes the config in its constructor.
// Tests then fill the form, choose channels in the cells of the variable rows, and compare the
// page's working bindings with the traps stored in the rules.
class SNMPTrapBasePageTest : public ServicePageTest {
protected:
    // Slot 0 is the main unit with six channels, slot 1 has two AO channels and slot 2 has a lone
    // system channel. The three give the variable rows a mixed list, a plain list and an empty
    // one. The trap limit is written to the main unit's model.
    void MakeTrapConfig(int trapLimit = 5)
    {
        TestModel head = MakeModel(QStringLiteral("TRAP-MAIN"), QStringLiteral("TRAP-MAIN"), {QStringLiteral("IO Setting")}, 0, 1);
        // DI, DIO, two virtual channels, a system channel and AI.
        head.extra = QStringLiteral("\n[IOSetting]\nChannelCount=6\nChannel1=0\nChannel2=3\nChannel3=8\nChannel4=8\n"
                                    "Channel5=11\nChannel6=4\n\n[TFSetting]\nSNMPTrapMaxCount=%1\n")
                         .arg(trapLimit);
        AddModel(head);
        TestModel outputs = MakeModel(QStringLiteral("TRAP-AO"), QStringLiteral("TRAP-AO"), {QStringLiteral("IO Setting")});
        outputs.expansion = 1;
        outputs.extra = QStringLiteral("\n[IOSetting]\nChannelCount=2\nChannel1=5\nChannel2=5\n");
        AddModel(outputs);
        TestModel system = MakeModel(QStringLiteral("TRAP-SYS"), QStringLiteral("TRAP-SYS"), {QStringLiteral("IO Setting")});
        system.expansion = 1;
        system.extra = QStringLiteral("\n[IOSetting]\nChannelCount=1\nChannel1=11\n");
        AddModel(system);
        m_config = m_group.AddDeviceConfig(QStringLiteral("TRAP-MAIN"));
        // A fatal check in a helper leaves only the helper, and the calling test goes on.
        ASSERT_NE(m_config, nullptr);
        ASSERT_NE(m_config->AddDeviceConfigSlot(QStringLiteral("TRAP-AO"), 1, false, 1), nullptr);
        ASSERT_NE(m_config->AddDeviceConfigSlot(QStringLiteral("TRAP-SYS"), 2, false, 1), nullptr);
        // Flat channel 3 is the second of the two virtual channels. The first stays disabled, so
        // the page must list VC-01 and leave VC-00 out.
        Channel(0, 3)->Virtual().enable = 1;
    }
    void OpenPage()
    {
        m_page = std::make_unique<CSNMPTrapBasePage>(m_config);
        Place(*m_page, CSNMPTrapBasePage::kTemplateId);
    }
    // The flat index counts all channels of a slot from 0, whatever their kind: on the main unit 0
    // is DI, 1 is DIO, 2 and 3 are virtual, 4 is the system channel and 5 is AI. The slot must
    // exist. A slot without an IO property gives null.
    CIOChannelSetting* Channel(int slot, int flat) const
    {
        auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(slot)->GetPropertyByType(kPropIO));
        return io ? io->GetChannel(uint32_t(flat)) : nullptr;
    }
    std::vector<std::unique_ptr<TFSnmpTrapItem>>& Traps() { return Rules()->GetSnmpTrapList()->list; }
    void Fill(const QString& name, const QString& server1, const QString& server2 = QStringLiteral("0.0.0.0"))
    {
        m_page->NameEdit()->setText(name);
        SetIPAddressCtrlText(*m_page->ServerAddress(0), server1);
        SetIPAddressCtrlText(*m_page->ServerAddress(1), server2);
    }
    // Writes a variable row as one text: x or - for the tick, then the variable, slot and channel
    // cells.
    QString Row(int row) const
    {
        const CInCellListCtrl* list = m_page->VariableList();
        return QStringList{list->GetCheck(row) ? "x" : "-", list->GetItemText(row, 0), list->GetItemText(row, 1),
                           list->GetItemText(row, 2)}
            .join(u'|');
    }
    static QStringList Entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }
    // Goes through the popup as a user does. In Qt, setCurrentIndex alone would not send the
    // activated signal that a user's choice sends.
    void Choose(CMyComboBox* list, int index)
    {
        list->showPopup();
        m_harness.PickListEntry(list, index);
    }
    // The binding names exactly the channel, with its data-store address.
    static void ExpectBoundTo(const TFSnmpTrapVariable& binding, int slot, const CIOChannelSetting* channel)
    {
        EXPECT_EQ(binding.slot, slot);
        EXPECT_EQ(binding.channel, channel);
        // Without a channel only the slot and the null pointer are laid down. The binding's other
        // fields are not compared.
        if (!channel)
            return;
        // The expected address is asked from the channel itself, so the check holds for each
        // channel type without a table of numbers.
        int type = -1;
        int index = -1;
        channel->GetDataCenterParameter(type, index);
        EXPECT_EQ(binding.channelIndex, channel->GetFlatIndex());
        EXPECT_EQ(binding.channelType, channel->GetType());
        EXPECT_EQ(binding.dataType, type);
        EXPECT_EQ(binding.objectIndex, index);
    }

    // Destroyed before the base fixture, which has the config the page was built on.
    std::unique_ptr<CSNMPTrapBasePage> m_page;
};

// The name function is called on the class, so this test needs neither a page nor a device.
TEST(SNMPTrapChannelNames, EachTypeHasItsForm)
{
    // The kind is what the channel is and the type is how it is used. A DI channel used as a
    // counter takes the type's name, COUNTER-03, while a DIO channel keeps its own name and puts
    // the use in brackets, DIO-04(Counter). The index is filled up to two digits. A type without a
    // name form gives an empty text.
    const struct {
        int kind;
        int type;
        int indexInKind;
        const char* name;
    } cases[] = {
        {kIoKindDI, kIoTypeDI, 0, "DI-00"},
        {kIoKindDI, kIoTypeCounter, 3, "COUNTER-03"},
        {kIoKindDO, kIoTypeDO, 11, "DO-11"},
        {kIoKindDO, kIoTypePulse, 2, "PULSE-02"},
        {kIoKindDIO, kIoTypeDI, 1, "DIO-01(DI)"},
        {kIoKindDIO, kIoTypeCounter, 4, "DIO-04(Counter)"},
        {kIoKindDIO, kIoTypeDO, 5, "DIO-05(DO)"},
        {kIoKindDIO, kIoTypePulse, 6, "DIO-06(Pulse)"},
        {kIoKindRelay, kIoTypeRelay, 7, "RELAY-07"},
        {kIoKindRelay, kIoTypeRelayPulse, 8, "RELAY_PULSE-08"},
        {kIoKindAI, kIoTypeAI, 9, "AI-09"},
        {kIoKindAO, kIoTypeAO, 10, "AO-10"},
        {kIoKindRTD, kIoTypeRTD, 1, "RTD-01"},
        {kIoKindTC, kIoTypeTC, 2, "TC-02"},
        {kIoKindVC, kIoTypeVC, 3, "VC-03"},
        {kIoKindIR, kIoTypeIR, 12, "IR-12"},
        {kIoKindFIR, kIoTypeFIR, 4, "FIR-04"},
        {kIoKindSystem, kIoTypeSystem, 0, "Uptime"},
        {kIoKindBIR, kIoTypeBIR, 5, "BIR-05"},
        {kIoKindDWIR, kIoTypeDWIR, 6, "DWIR-06"},
        {kIoKindDI, 16, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIOChannelSetting channel(nullptr, 0, 0, c.indexInKind, c.kind);
        // Every channel gets the alias, but only the system channel may show it. The other rows
        // prove that theirs is ignored.
        channel.SetAlias(QStringLiteral("Uptime"));
        EXPECT_EQ(CSNMPTrapBasePage::GetChannelName(c.type, channel), QString::fromLatin1(c.name));
    }
}

// The name is tested first, then the addresses, then the communities. As in the cases with several
// lines, one failure does not end the checks.
TEST_F(SNMPTrapBasePageTest, TheFormIsCheckedInItsOrder)
{
    const QString exists = QStringLiteral("\"Name\" already exists.");
    const QString charset = QStringLiteral("Invalid \"Name\".\n\"Name\" only supports character set a-z, A-Z, 0-9 "
                                           "and under line (_). The first byte should be A-Z or a-z.");
    const QString noAddress = QStringLiteral("Please set IP address!");
    const QString community1 = QStringLiteral("Trap Community 1 is empty!");
    const QString community2 = QStringLiteral("Trap Community 2 is empty!");
    const struct {
        const char* name;
        const char* server1;
        const char* server2;
        const char* community1;
        const char* community2;
        QStringList lines;
    } cases[] = {
        {"Fault", "10.0.0.9", "0.0.0.0", "public", "public", {}},
        {"Pump", "10.0.0.9", "0.0.0.0", "public", "public", {exists}},
        {"Pump 2", "0.0.0.0", "0.0.0.0", "public", "public", {charset, noAddress}},
        {"Fault", "0.0.0.0", "10.0.0.8", "", "", {community2}},
        {"Fault", "10.0.0.9", "10.0.0.8", "", "", {community1, community2}},
        {"Pump", "0.0.0.0", "0.0.0.0", "", "", {exists, noAddress}},
    };
    MakeTrapConfig();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + c.server1);
        Traps().clear();
        auto pump = std::make_unique<TFSnmpTrapItem>();
        // A stored name has one more character than the typed one. "Pump" must be found as taken
        // although the list holds "Pump0".
        pump->name = QStringLiteral("Pump0");
        Traps().push_back(std::move(pump));
        // A new page for each case, so that no text or selection is left from the case before.
        OpenPage();
        Fill(QString::fromLatin1(c.name), QString::fromLatin1(c.server1), QString::fromLatin1(c.server2));
        m_page->CommunityEdit(0)->setText(QString::fromLatin1(c.community1));
        m_page->CommunityEdit(1)->setText(QString::fromLatin1(c.community2));
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        const QStringList boxes = TakeBoxes();
        if (c.lines.isEmpty()) {
            EXPECT_EQ(boxes, QStringList());
            ASSERT_EQ(Traps().size(), 2u);
            // The typed name is stored with a 0 after it: "Fault" becomes "Fault0".
            EXPECT_EQ(Traps()[1]->name, QString::fromLatin1(c.name) + u'0');
            continue;
        }
        // The lines are joined by \r\n with one more at the end, while the character set text has
        // a plain \n inside it.
        EXPECT_EQ(boxes, QStringList{c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
        EXPECT_EQ(Traps().size(), 1u);
    }
}

TEST_F(SNMPTrapBasePageTest, ATrapIsStoredWithItsVersionAndSpecificId)
{
    MakeTrapConfig();
    OpenPage();
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("SNMP_Trap_0"));
    EXPECT_TRUE(m_page->V1Button()->isChecked());
    // The entries run from 1 to 20, so index 19 reads "20" and the id is the index plus one.
    ASSERT_EQ(m_page->SpecificIdList()->count(), 20);
    EXPECT_EQ(m_page->SpecificIdList()->itemText(19), QStringLiteral("20"));
    ASSERT_NE(m_page->ContentEditor(), nullptr);
    EXPECT_FALSE(m_page->ContentEditor()->SendModeRadio(kTFSendUnicode)->isVisible());
    EXPECT_FALSE(m_page->ContentEditor()->SendModeRadio(kTFSendHex)->isVisible());

    Fill(QStringLiteral("Fault"), QStringLiteral("10.0.0.9"));
    // Index 6 is the entry for id 7, the value expected in the stored trap.
    m_page->SpecificIdList()->setCurrentIndex(6);
    // The $<TIME> mark has to be stored as it is typed and not replaced by a time.
    m_page->ContentEditor()->SetContent({kTFSendAscii, QStringLiteral("Pump fault $<TIME>")});
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Traps().size(), 1u);
    EXPECT_EQ(Traps()[0]->name, QStringLiteral("Fault0"));
    EXPECT_EQ(Traps()[0]->server1, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(Traps()[0]->server2, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(Traps()[0]->community1, QStringLiteral("public"));
    EXPECT_EQ(Traps()[0]->specificTrap, 7);
    // Version 0 is v1. Apply with v2c chosen stores 1 further down.
    EXPECT_EQ(Traps()[0]->version, 0);
    EXPECT_EQ(Traps()[0]->stringValue, QStringLiteral("Pump fault $<TIME>"));
    // The row shows the typed name, without the character added for storage.
    EXPECT_EQ(Rows(*m_page), QStringList{"Fault"});

    // v2c has no specific id: the list is disabled and back at "01".
    m_harness.Click(m_page->V2cButton());
    EXPECT_FALSE(m_page->SpecificIdList()->isEnabled());
    EXPECT_EQ(m_page->SpecificIdList()->currentText(), QStringLiteral("01"));
    // Apply writes the list's entry as it stands now, so the stored id goes from 7 to 1.
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(Traps()[0]->version, 1);
    EXPECT_EQ(Traps()[0]->specificTrap, 1);
    // This choice is not applied. The stored trap remains v2c, which is what the click on its row
    // below brings back.
    m_harness.Click(m_page->V1Button());
    EXPECT_TRUE(m_page->SpecificIdList()->isEnabled());
    // Shown again, the trap brings its version back.
    m_harness.ClickBelowLastRow(m_page->List());
    // With no trap selected the form goes back to v1.
    EXPECT_TRUE(m_page->V1Button()->isChecked());
    m_harness.ClickCell(m_page->List(), 0, 1);
    EXPECT_TRUE(m_page->V2cButton()->isChecked());
    EXPECT_FALSE(m_page->SpecificIdList()->isEnabled());
}

TEST_F(SNMPTrapBasePageTest, VariableRowsBindTheChannelsChosenInTheirCells)
{
    MakeTrapConfig();
    OpenPage();
    // On a new page each row is unticked and already bound to the first listed channel of slot 0.
    EXPECT_EQ(Row(0), QStringLiteral("-|Variable 0|[Slot 00 Model: TRAP-MAIN]|DI-00"));
    EXPECT_EQ(Row(2), QStringLiteral("-|Variable 2|[Slot 00 Model: TRAP-MAIN]|DI-00"));
    QColor text;
    // An unticked row is drawn in grey. The null pointer stands for the other colour, which is not
    // asked for.
    ASSERT_TRUE(m_page->VariableList()->GetCellColors(1, 0, nullptr, &text));
    EXPECT_EQ(text, QColor(150, 150, 150));
    // An unticked row has a complete binding too, so a tick alone is enough to make it usable.
    ExpectBoundTo(m_page->WorkingBinding(1), 0, Channel(0, 0));

    // An unticked row opens nothing.
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kSlotColumn);
    EXPECT_FALSE(m_page->SlotList()->isVisible());

    // The tick comes first, because the cells of an unticked row do not open their lists.
    m_page->VariableList()->SetCheck(1, true);
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kChannelColumn);
    ASSERT_TRUE(m_page->ChannelList()->isVisible());
    // The system channel and the virtual channel that is not enabled are left out.
    EXPECT_EQ(Entries(m_page->ChannelList()), (QStringList{"DI-00", "DIO-00(DI)", "VC-01", "AI-00"}));
    // The list is laid over its cell three pixels to the right with the cell's full width, so it
    // reaches three pixels past the cell's right edge.
    const QRect cell = m_page->VariableList()->GetSubItemRect(1, CSNMPTrapBasePage::kChannelColumn);
    EXPECT_EQ(m_page->ChannelList()->geometry(), QRect(cell.left() + 3, cell.top(), cell.width(), cell.height()));
    // Entry 2 of the list is VC-01, but that is flat channel 3, since the disabled VC-00 has no
    // entry. The page must bind by the channel and not by the position in the list.
    Choose(m_page->ChannelList(), 2);
    EXPECT_FALSE(m_page->ChannelList()->isVisible());
    EXPECT_EQ(Row(1), QStringLiteral("x|Variable 1|[Slot 00 Model: TRAP-MAIN]|VC-01"));
    ExpectBoundTo(m_page->WorkingBinding(1), 0, Channel(0, 3));

    // Another slot rebinds the row to that slot's first listed channel.
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kSlotColumn);
    ASSERT_TRUE(m_page->SlotList()->isVisible());
    EXPECT_EQ(Entries(m_page->SlotList()), (QStringList{"[Slot 00 Model: TRAP-MAIN]", "[Slot 01 Model: TRAP-AO]",
                                                        "[Slot 02 Model: TRAP-SYS]"}));
    // The slot list opens on the slot the row is bound to.
    EXPECT_EQ(m_page->SlotList()->currentIndex(), 0);
    Choose(m_page->SlotList(), 1);
    // The earlier choice of VC-01 is dropped with its slot, and the tick stays.
    EXPECT_EQ(Row(1), QStringLiteral("x|Variable 1|[Slot 01 Model: TRAP-AO]|AO-00"));
    ExpectBoundTo(m_page->WorkingBinding(1), 1, Channel(1, 0));
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kChannelColumn);
    EXPECT_EQ(Entries(m_page->ChannelList()), (QStringList{"AO-00", "AO-01"}));
    // The channel list opens on the bound channel, here AO-00, the one the change of slot picked.
    EXPECT_EQ(m_page->ChannelList()->currentIndex(), 0);
    Choose(m_page->ChannelList(), 1);
    ExpectBoundTo(m_page->WorkingBinding(1), 1, Channel(1, 1));

    // A slot without a listed channel binds none.
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kSlotColumn);
    // Slot 2 has only a system channel, which is not listed. The row stays ticked with an empty
    // channel cell, and its binding has the new slot and no channel.
    Choose(m_page->SlotList(), 2);
    EXPECT_EQ(Row(1), QStringLiteral("x|Variable 1|[Slot 02 Model: TRAP-SYS]|"));
    ExpectBoundTo(m_page->WorkingBinding(1), 2, nullptr);
    m_harness.ClickCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kChannelColumn);
    EXPECT_EQ(m_page->ChannelList()->count(), 0);
    EXPECT_EQ(TakeBoxes(), QStringList());
}

TEST_F(SNMPTrapBasePageTest, HotCellsAreTheSlotAndChannelCellsWhileNoListIsOpen)
{
    MakeTrapConfig();
    OpenPage();
    // Row 0 is not ticked, and its slot cell still becomes hot. The tick matters for opening a
    // list, not for the highlight.
    m_harness.HoverCell(m_page->VariableList(), 0, CSNMPTrapBasePage::kSlotColumn);
    EXPECT_EQ(m_page->VariableList()->HotRow(), 0);
    EXPECT_EQ(m_page->VariableList()->HotColumn(), CSNMPTrapBasePage::kSlotColumn);
    m_harness.HoverCell(m_page->VariableList(), 2, CSNMPTrapBasePage::kVariableColumn);
    // The value -1 means that no cell is hot. The variable column has no list to open.
    EXPECT_EQ(m_page->VariableList()->HotRow(), -1);
    m_page->VariableList()->SetCheck(0, true);
    m_harness.ClickCell(m_page->VariableList(), 0, CSNMPTrapBasePage::kSlotColumn);
    ASSERT_TRUE(m_page->SlotList()->isVisible());
    // A channel cell would be hot if no list were open. The open slot list of row 0 is what
    // prevents it.
    m_harness.HoverCell(m_page->VariableList(), 1, CSNMPTrapBasePage::kChannelColumn);
    EXPECT_EQ(m_page->VariableList()->HotRow(), -1);
}

TEST_F(SNMPTrapBasePageTest, TickedRowsAreStoredAndUntickingClearsOnlyTheFlag)
{
    MakeTrapConfig();
    OpenPage();
    Fill(QStringLiteral("Fault"), QStringLiteral("10.0.0.9"));
    // Row 0 is ticked and given another channel, row 2 is ticked and keeps its default, and row 1
    // is left alone. The stored trap must tell the three apart.
    m_page->VariableList()->SetCheck(0, true);
    m_harness.ClickCell(m_page->VariableList(), 0, CSNMPTrapBasePage::kChannelColumn);
    // Entry 1 is DIO-00, flat channel 1. Up to there, list position and flat index agree.
    Choose(m_page->ChannelList(), 1);
    m_page->VariableList()->SetCheck(2, true);
    ASSERT_TRUE(m_page->OnAdd());
    ASSERT_EQ(Traps().size(), 1u);
    // The reference is used again after Apply, so this test relies on Apply changing the stored
    // trap in place and not putting a new one in the list.
    const TFSnmpTrapItem& trap = *Traps()[0];
    EXPECT_EQ(trap.variables[0].enabled, 1);
    ExpectBoundTo(trap.variables[0], 0, Channel(0, 1));
    EXPECT_EQ(trap.variables[1].enabled, 0);
    EXPECT_EQ(trap.variables[2].enabled, 1);
    ExpectBoundTo(trap.variables[2], 0, Channel(0, 0));

    // Deselecting resets every row; showing the trap brings its bindings back.
    m_harness.ClickBelowLastRow(m_page->List());
    // The form's rows are reset to the default, but the stored trap keeps its bindings, as the
    // next click shows.
    EXPECT_EQ(Row(0), QStringLiteral("-|Variable 0|[Slot 00 Model: TRAP-MAIN]|DI-00"));
    EXPECT_EQ(m_page->WorkingBinding(0).enabled, 0);
    m_harness.ClickCell(m_page->List(), 0, 1);
    EXPECT_EQ(Row(0), QStringLiteral("x|Variable 0|[Slot 00 Model: TRAP-MAIN]|DIO-00(DI)"));
    EXPECT_EQ(Row(2), QStringLiteral("x|Variable 2|[Slot 00 Model: TRAP-MAIN]|DI-00"));

    // Only the tick is taken away. After Apply the flag is 0, yet the variable still names slot 0
    // and DIO-00, so a later tick could bring the old choice back.
    m_page->VariableList()->SetCheck(0, false);
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(trap.variables[0].enabled, 0);
    ExpectBoundTo(trap.variables[0], 0, Channel(0, 1));
    EXPECT_EQ(trap.variables[2].enabled, 1);
}

// The order here is the reverse of the address book's: a full list first reports what is wrong
// with the form, and names the limit only when the form is right.
TEST_F(SNMPTrapBasePageTest, TheLimitIsTestedAfterAValidForm)
{
    MakeTrapConfig(1);
    OpenPage();
    Fill(QStringLiteral("Fault"), QStringLiteral("10.0.0.9"));
    ASSERT_TRUE(m_page->OnAdd());
    // The list is full and the form has two faults, a used name and no address. Just those two
    // lines are shown and not the limit.
    Fill(QStringLiteral("Fault"), QStringLiteral("0.0.0.0"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("\"Name\" already exists.\r\nPlease set IP address!\r\n")});
    // A free name and a set address pass the form, so now the limit refuses the trap.
    Fill(QStringLiteral("Other"), QStringLiteral("10.0.0.9"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_EQ(Traps().size(), 1u);
}

TEST_F(SNMPTrapBasePageTest, DeletingATrapARuleSendsAsksLogsAndBlanksTheForm)
{
    MakeTrapConfig();
    OpenPage();
    Fill(QStringLiteral("Fault"), QStringLiteral("10.0.0.9"));
    // The tick is there so that the reset of row 1 after the deletion can be seen.
    m_page->VariableList()->SetCheck(1, true);
    ASSERT_TRUE(m_page->OnAdd());
    TFActionData send;
    send.EventType = kTFEventMessage;
    send.PropertyType = kTFActionSnmpTrap;
    // The rule's ELSE action sends the first trap, the one just added.
    send.Word1 = 0;
    CTFRule* rule = RuleAt(*Rules(), 0);
    PutElse(*rule, 0, send);
    // Drops earlier boxes so that the next check sees the question alone.
    TakeBoxes();

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("[Tapflow Plus] Rule:0 ELSE:0 uses this setting\r\n")});
    EXPECT_EQ(Traps().size(), 1u);
    // With no answer queued, the prompter's default answer lets the deletion go on.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Traps().empty());
    // The question came up twice, but its line is logged once, next to the line for the removed
    // action.
    EXPECT_EQ(m_log.Lines(), (QStringList{"[Tapflow Plus] Rule:0 ELSE:0 uses this setting",
                                          "[Tapflow Plus] Rule:0 ELSE:0 is deleted!"}));
    // After the deletion the form has the bare name, without the "_0" that a newly opened page
    // shows.
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("SNMP_Trap"));
    EXPECT_EQ(Row(1), QStringLiteral("-|Variable 1|[Slot 00 Model: TRAP-MAIN]|DI-00"));
}

} // namespace
