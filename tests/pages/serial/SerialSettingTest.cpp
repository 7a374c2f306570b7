// The serial port page on the shipped two-port model: the line settings stored as they are
// picked, the operation mode with its one-gateway rule and the confirmed removal of the port's
// tags when it leaves tag mode, and the mode pages with their edits.

#include "SerialGatewayPage.h"
#include "SerialPageFixture.h"
#include "SerialSetting.h"
#include "SerialTagPage.h"
#include "SerialTunnelPage.h"
#include "SerialTunnelServerPage.h"

#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"

#include "DeviceConfig.h"
#include "StringTable.h"
#include "properties/DeviceSerialSettingProperty.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

class SerialSettingTest : public SerialPageTest {
protected:
    // Made here so that a test can prepare the ports' records before it opens the page.
    SerialSettingTest() { MakeConfig(); }

    // The page as the settings tree makes it: window first, then configuration and port.
    CSerialSetting& Open(int port)
    {
        // Opening again replaces the page of an earlier Open, so pointers to its controls must not
        // be kept across the call. The log sink is set before the configuration, and the page is
        // shown last.
        m_page = std::make_unique<CSerialSetting>();
        EXPECT_TRUE(m_page->Create(CSerialSetting::kTemplateId, m_harness.Window()));
        m_page->SetLogSink(&m_logSink);
        m_page->SetDeviceConfig(m_config, port);
        m_harness.Show(m_page.get());
        return *m_page;
    }
    // Picks the mode from the list as the user does.
    void ChooseMode(int mode)
    {
        QComboBox* list = m_page->ModeList();
        const int index = list->findData(mode);
        // A mode that the list does not offer gives index -1 and stops here, before anything is
        // picked.
        ASSERT_GE(index, 0);
        list->setCurrentIndex(index);
        // QComboBox emits activated only for a choice made by the user. Setting the index from
        // code does not, so the signal is sent by hand.
        emit list->activated(index);
        m_harness.Settle();
    }
    int ShownMode() const { return m_page->ModeList()->currentData().toInt(); }
    QStringList VisiblePages() const
    {
        QStringList shown;
        const std::pair<QWidget*, const char*> pages[] = {{m_page->TunnelPage(), "client"},
                                                          {m_page->TunnelServerPage(), "server"},
                                                          {m_page->GatewayPage(), "gateway"},
                                                          {m_page->TagPage(), "tags"}};
        for (const auto& [page, name] : pages) {
            // Qt reports a child as visible only when its parents are visible too, which is why
            // Open shows the page before a test asks for this.
            if (page->isVisible())
                shown.append(QString::fromLatin1(name));
        }
        return shown;
    }
    void TypeInto(QLineEdit* edit, const QString& text)
    {
        // The focus comes first so that a later Leave counts as leaving this edit.
        m_harness.Focus(edit);
        m_harness.Retype(edit, text);
    }

    std::unique_ptr<CSerialSetting> m_page;
};

// One line setting: its list on the page and the getter of the record field behind it, held as a
// member pointer so that the same checks can run on either port.
struct LineCase {
    CSerialSetting::LineList list;
    int shown;  // the record's value of a new port
    int picked; // the value picked
    int (CSerialPortSetting::*get)() const;
};

TEST_F(SerialSettingTest, LineSettingsShowTheRecordAndStoreEachPick)
{
    const LineCase cases[] = {
        {CSerialSetting::kInterfaceList, 0, 2, &CSerialPortSetting::GetSerialMode},
        {CSerialSetting::kBaudRateList, 115200, 9600, &CSerialPortSetting::GetBaudRate},
        {CSerialSetting::kStopBitsList, 1, 2, &CSerialPortSetting::GetStopBits},
        {CSerialSetting::kFlowControlList, 0, 1, &CSerialPortSetting::GetFlowControl},
        {CSerialSetting::kDataBitsList, 8, 7, &CSerialPortSetting::GetDataBits},
        {CSerialSetting::kParityList, 2, 0, &CSerialPortSetting::GetParity},
    };
    // Works on port 1 so that port 0, still at the values of a new port, shows whether a pick went
    // to the wrong record.
    Open(1);
    EXPECT_EQ(m_page->Port(), Port(1));
    for (const LineCase& c : cases) {
        SCOPED_TRACE(int(c.list));
        QComboBox* list = m_page->LineSettingList(c.list);
        // The values are compared through the item data, as the position in the list says nothing
        // about the stored number.
        EXPECT_EQ(list->currentData().toInt(), c.shown);
        const int index = list->findData(c.picked);
        list->setCurrentIndex(index);
        emit list->activated(index);
        EXPECT_EQ((Port(1)->*c.get)(), c.picked);
        EXPECT_EQ((Port(0)->*c.get)(), c.shown) << "the other port keeps its value";
    }
    EXPECT_EQ(m_page->LineSettingList(CSerialSetting::kBaudRateList)->itemText(0), QStringLiteral("300"));
    EXPECT_EQ(m_page->ModeList()->itemText(4), QStringLiteral("Modbus Serial Tag"));
}

TEST_F(SerialSettingTest, APortIndexOutsideTheModelLeavesThePageEmpty)
{
    // The model has the ports 0 and 1, so 2 is the first index outside it. The page has to take it
    // without a port record and leave the mode list unfilled.
    Open(2);
    EXPECT_EQ(m_page->Port(), nullptr);
    EXPECT_EQ(m_page->ModeList()->count(), 0);
    EXPECT_TRUE(VisiblePages().isEmpty());
}

TEST_F(SerialSettingTest, OnlyOnePortIsTheGateway)
{
    // Set in the record directly, without a page, so that port 0 is the gateway before the page of
    // port 1 looks for one.
    Port(0)->SetFunction(kSerialModbusGateway);
    Open(1);
    ChooseMode(kSerialModbusGateway);
    // A refused choice has to be undone in both places: the record keeps its old mode and the list
    // goes back to it.
    EXPECT_EQ(Port(1)->GetFunction(), kSerialDisabled);
    EXPECT_EQ(ShownMode(), kSerialDisabled);
    ASSERT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(m_boxes.Recorder().Last().text, CSerialSetting::kOneGatewayText);
    EXPECT_TRUE(VisiblePages().isEmpty());

    // The port that is the gateway may choose it again.
    Open(0);
    EXPECT_EQ(VisiblePages(), QStringList{"gateway"});
    ChooseMode(kSerialModbusGateway);
    EXPECT_EQ(Port(0)->GetFunction(), kSerialModbusGateway);
    // Still the one box from port 1: neither opening the gateway's own page nor choosing the same
    // mode again asks anything.
    EXPECT_EQ(m_boxes.Count(), 1u);
}

TEST_F(SerialSettingTest, TwoGatewaysInALoadedFileAskOnceAndShowTheStoredMode)
{
    // The page does not let this state arise, but a stored configuration can have it. Opening port
    // 1 reports it in one box and leaves the record's mode alone.
    Port(0)->SetFunction(kSerialModbusGateway);
    Port(1)->SetFunction(kSerialModbusGateway);
    Open(1);
    EXPECT_EQ(m_boxes.Count(), 1u);
    EXPECT_EQ(ShownMode(), kSerialModbusGateway);
    EXPECT_EQ(VisiblePages(), QStringList{"gateway"});
}

TEST_F(SerialSettingTest, EachModeShowsItsPageFilledFromTheRecord)
{
    Port(0)->SetTunnelServerIP(0xC0A80105);
    Port(0)->SetTunnelServerPort(502);
    Open(0);
    ChooseMode(kSerialTunnelClient);
    EXPECT_EQ(Port(0)->GetFunction(), kSerialTunnelClient);
    EXPECT_EQ(VisiblePages(), QStringList{"client"});
    EXPECT_EQ(m_page->TunnelPage()->RemotePort()->text(), QStringLiteral("502"));
    EXPECT_EQ(m_page->TunnelPage()->RemoteAddress()->FieldEdit(3)->text(), QStringLiteral("5"));
    ChooseMode(kSerialTunnelServer);
    EXPECT_EQ(VisiblePages(), QStringList{"server"});
    // The test never sets the listen port or the idle timeout, so 4001 and 10 are what a new
    // port's record holds.
    EXPECT_EQ(m_page->TunnelServerPage()->ListenPort()->text(), QStringLiteral("4001"));
    EXPECT_EQ(m_page->TunnelServerPage()->IdleTimeout()->text(), QStringLiteral("10"));
    ChooseMode(kSerialModbusTags);
    EXPECT_EQ(VisiblePages(), QStringList{"tags"});
    ChooseMode(kSerialDisabled);
    EXPECT_TRUE(VisiblePages().isEmpty());
    // No tags are on the port, so leaving tag mode has nothing to confirm, and the other changes
    // of mode ask nothing either.
    EXPECT_EQ(m_boxes.Count(), 0u);
}

TEST_F(SerialSettingTest, TheTunnelPagesStoreWhatIsTypedWithinTheirRanges)
{
    Open(0);
    ChooseMode(kSerialTunnelClient);
    CSerialTunnelPage* client = m_page->TunnelPage();
    const char* const octets[] = {"10", "1", "2", "3"};
    // The address is stored as the fields are typed, without leaving the page. The four fields 10,
    // 1, 2 and 3 give the bytes 0A, 01, 02 and 03, the first one highest.
    for (int field = 0; field < 4; ++field) {
        m_harness.Focus(client->RemoteAddress()->FieldEdit(field));
        m_harness.Retype(client->RemoteAddress()->FieldEdit(field), QString::fromLatin1(octets[field]));
    }
    EXPECT_EQ(Port(0)->GetTunnelServerIP(), 0x0A010203u);
    TypeInto(client->RemotePort(), QStringLiteral("65535"));
    EXPECT_EQ(Port(0)->GetTunnelServerPort(), 65535);
    // 65535 was the largest port accepted; 0 lies below the range. It is refused with a box, and
    // both record and edit keep the last good value.
    TypeInto(client->RemotePort(), QStringLiteral("0"));
    EXPECT_EQ(Port(0)->GetTunnelServerPort(), 65535);
    EXPECT_EQ(client->RemotePort()->text(), QStringLiteral("65535"));
    EXPECT_EQ(m_boxes.Count(), 1u);

    ChooseMode(kSerialTunnelServer);
    TypeInto(m_page->TunnelServerPage()->IdleTimeout(), QStringLiteral("30"));
    EXPECT_EQ(Port(0)->GetTcpIdleTimeout(), 30);
    // Hidden, the client page reacts to nothing.
    emit client->RemotePort()->textEdited(QStringLiteral("99"));
    EXPECT_EQ(Port(0)->GetTunnelServerPort(), 65535);
}

TEST_F(SerialSettingTest, TheGatewayTimeoutIsCheckedFromThreeCharactersAndOnLeaving)
{
    Open(0);
    ChooseMode(kSerialModbusGateway);
    QLineEdit* timeout = m_page->GatewayPage()->ResponseTimeout();
    EXPECT_EQ(timeout->text(), QStringLiteral("2500"));
    // Two characters may be the start of a longer number, so they are neither stored nor refused
    // until the edit is left. 50 itself is a valid timeout.
    TypeInto(timeout, QStringLiteral("50"));
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 2500) << "two characters are not stored while typed";
    m_harness.Leave();
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 50) << "but once the edit is left";
    TypeInto(timeout, QStringLiteral("100"));
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 100);
    TypeInto(timeout, QStringLiteral("20000"));
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 20000);
    EXPECT_EQ(m_boxes.Count(), 0u);
    // Typed key by key, 700 and 7000 are stored on the way; the fifth key is refused and the
    // stored value comes back.
    TypeInto(timeout, QStringLiteral("70000"));
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 7000);
    EXPECT_EQ(timeout->text(), QStringLiteral("7000"));
    EXPECT_EQ(m_boxes.Count(), 1u);
    // One character is below the three that start the check, so no box comes while typing. Leaving
    // the edit then refuses 9, which adds the second box and brings 7000 back.
    TypeInto(timeout, QStringLiteral("9"));
    m_harness.Leave();
    EXPECT_EQ(Port(0)->GetGatewayTimeout(), 7000);
    EXPECT_EQ(timeout->text(), QStringLiteral("7000"));
    EXPECT_EQ(m_boxes.Count(), 2u);
}

TEST_F(SerialSettingTest, LeavingTagModeRemovesUnusedTagsWithoutADialog)
{
    // The mode is set before Open, so the page starts in tag mode and the choice below is a change
    // away from it.
    Port(0)->SetFunction(kSerialModbusTags);
    AddTag(0, QStringLiteral("Flow"));
    AddTag(0, QStringLiteral("Level"), 3);
    Open(0);
    EXPECT_EQ(VisiblePages(), QStringList{"tags"});
    ChooseMode(kSerialTunnelClient);
    // Nothing names the two tags, so all four entries go without a question, and no log line is
    // written because no other setting lost anything.
    EXPECT_EQ(m_dialogs.conflictRuns, 0);
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 0);
    EXPECT_EQ(Port(0)->GetFunction(), kSerialTunnelClient);
    EXPECT_TRUE(m_logSink.Lines().isEmpty());
}

TEST_F(SerialSettingTest, LeavingTagModeListsTheUsesCancelKeepsThemOkRemovesAndLogsThem)
{
    Port(0)->SetFunction(kSerialModbusTags);
    AddTag(0, QStringLiteral("Flow"));
    AddTag(0, QStringLiteral("Level"), 3);
    AddTag(1, QStringLiteral("Other"));
    // On port 0 Flow is entry 0 and Level takes the entries 1 to 3. The uses are therefore of
    // Level's second entry, of Flow and of Level's last entry, one in each kind of setting. The
    // use on port 1 must not be listed.
    UseInDataLogging(0, 2);
    UseInTagPush(0, 0);
    UseInRule(0, 3);
    UseInDataLogging(1, 0);
    Open(0);

    // The answer is a Cancel. The mode list has already moved to the new mode by then, so it has
    // to be set back as well as the tags and their uses left in place.
    m_dialogs.conflictAnswer = false;
    ChooseMode(kSerialDisabled);
    ASSERT_EQ(m_dialogs.conflictRuns, 1);
    EXPECT_EQ(m_dialogs.conflictCaption, LoadStr(602));
    EXPECT_EQ(m_dialogs.conflictTitle, QStringLiteral("Are you sure you want to delete this serial tag?\r\n"
                                                      "Deleting this serial tag will remove below settings.\r\n"));
    EXPECT_EQ(m_dialogs.conflictLines.size(), 3) << m_dialogs.conflictLines.join(u'|').toStdString();
    EXPECT_EQ(Port(0)->GetFunction(), kSerialModbusTags);
    EXPECT_EQ(ShownMode(), kSerialModbusTags);
    // Four entries for two tags: one for Flow and three for Level.
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 4);
    EXPECT_EQ(DataLoggingEntries(0), std::vector<int>{2});
    EXPECT_TRUE(m_logSink.Lines().isEmpty());

    m_dialogs.conflictAnswer = true;
    // The same choice again, now confirmed. The mode is stored, the list is emptied and the three
    // uses are removed, each with its own log line.
    ChooseMode(kSerialDisabled);
    EXPECT_EQ(Port(0)->GetFunction(), kSerialDisabled);
    EXPECT_EQ(Port(0)->GetTagList().GetCount(), 0);
    EXPECT_TRUE(DataLoggingEntries(0).empty());
    EXPECT_TRUE(TagPushEntries(0).empty());
    EXPECT_TRUE(RuleEntries(0).empty());
    EXPECT_EQ(m_logSink.Lines().size(), 3) << m_logSink.Lines().join(u'|').toStdString();
    // The other port's tag and its use stay.
    EXPECT_EQ(EntryNames(1), QStringList{"Other"});
    // Both ports have an entry 0 and their logging tags share one profile, so the removal has to
    // go by port as well as by position.
    EXPECT_EQ(DataLoggingEntries(1), std::vector<int>{0});
}

} // namespace
