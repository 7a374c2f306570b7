// The remote-action pages and their host: targets by IP address or cellular data access with
// their checks and stored forms, the identical-target and identical-source tests for Add and
// Apply, a refused Apply showing the stored entry again, the server's name box of its own, the
// sources renumbered after every change, and the cellular controls only where offered.

#include "RemoteActionBasePage.h"
#include "RemoteActionServerSetting.h"
#include "RemoteActionSetting.h"

#include "DigitsOnly.h"
#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"
#include "TFConditionSource.h"
#include "TFGateLogic.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// The leading newline puts the section header on a line of its own. The tests below hold at most
// four entries at once, under the RemoteActionMaxCount of 6.
const QString kLimits = QStringLiteral("\n[TFSetting]\nCGIMaxCount=5\nRemoteActionMaxCount=6\n");
// Mode 10 makes the page offer the cellular controls; with mode 20 they stay hidden even though
// CellularEnable is 1.
const QString kCellular = QStringLiteral("CellularEnable=1\nCellularMode=10\n");
const QString kRegisters = QStringLiteral("IRCount=1\n");

// Builds the text of a box that gathers several errors. Each line, the last one included, ends
// with a carriage return and a line feed, so one message "a" is expected as "a\r\n".
QString Box(const QStringList& lines)
{
    QString box;
    for (const QString& line : lines)
        box += line + QStringLiteral("\r\n");
    return box;
}

// Fills the client form through its controls and leaves storing to OnAdd and OnApply. Each test
// calls Open itself, since the general settings must be chosen before the page is constructed.
class RemoteClientTest : public ServicePageTest {
protected:
    void Open(const QString& general = kCellular)
    {
        MakeServiceConfig(kLimits, false, kRegisters, general);
        m_page = std::make_unique<CRemoteActionSetting>(m_config);
        Place(*m_page, CRemoteActionSetting::kTemplateId);
    }
    // Sets only the fields of address mode. The unique ID, port and timing fields keep what an
    // earlier step typed, which the case table below has to allow for.
    void ByAddress(const QString& name, const QString& ip, int action)
    {
        m_page->NameEdit()->setText(name);
        m_harness.Click(m_page->ModeRadio(CRemoteActionPageBase::kByAddress));
        CRemoteActionPageBase::SetAddressText(m_page->AddressField(), ip);
        m_page->ActionList()->setCurrentIndex(action);
    }
    // Always writes port 9000, so a test that wants another port must set it after this call.
    void ByCellular(const QString& name, const QString& gateway, const QString& uniqueId, int action)
    {
        m_page->NameEdit()->setText(name);
        m_harness.Click(m_page->ModeRadio(CRemoteActionPageBase::kByCellular));
        CRemoteActionPageBase::SetAddressText(m_page->CellularAddressField(), gateway);
        m_page->UniqueIdEdit()->setText(uniqueId);
        m_page->PortEdit()->setText(QStringLiteral("9000"));
        m_page->ActionList()->setCurrentIndex(action);
    }
    std::vector<std::unique_ptr<TFRemoteActionItem>>& Items() { return Rules()->GetRemoteActionList()->list; }

    std::unique_ptr<CRemoteActionSetting> m_page;
};

TEST_F(RemoteClientTest, ItOpensInAddressModeWith25Actions)
{
    Open();
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Remote_Action_Client_0"));
    EXPECT_TRUE(m_page->ModeRadio(0)->isChecked());
    EXPECT_EQ(m_page->ActionList()->count(), 25);
    // The entries are labelled from 1 but stored by index: "25" is index 24, the value the stored
    // id has further down.
    EXPECT_EQ(m_page->ActionList()->itemText(24), QStringLiteral("25"));
    // isVisibleTo asks whether the field would show if the page did, so it does not depend on the
    // page being on screen. Address mode disables the unique ID field; only a unit without
    // cellular data access hides it.
    EXPECT_TRUE(m_page->UniqueIdEdit()->isVisibleTo(m_page.get()));
    EXPECT_FALSE(m_page->UniqueIdEdit()->isEnabled());
    EXPECT_EQ(m_page->TimeoutEdit()->text(), QStringLiteral("1000"));
    EXPECT_EQ(m_page->PortEdit()->text(), QStringLiteral("10000"));
    // The device reads numbers from these: letters cannot be typed or pasted.
    for (QLineEdit* edit : {m_page->UniqueIdEdit(), m_page->PortEdit(), m_page->RetryEdit(), m_page->IntervalEdit(),
                            m_page->TimeoutEdit()})
        EXPECT_TRUE(IsDigitsOnly(edit)) << edit->objectName().toStdString();
}

TEST_F(RemoteClientTest, WithoutCellularDataAccessTheCellularControlsAreHidden)
{
    // Two ways to have no cellular access: no keys at all, and access enabled with a mode that
    // does not offer it.
    for (const QString& general : {QString(), QStringLiteral("CellularEnable=1\nCellularMode=20\n")}) {
        SCOPED_TRACE(general.toStdString());
        // The loop opens a page twice within one test, so the configuration of the first round
        // leaves the group before the next one is made.
        if (m_config)
            m_group.RemoveDeviceConfig(m_config);
        Open(general);
        EXPECT_FALSE(m_page->UniqueIdEdit()->isVisibleTo(m_page.get()));
        EXPECT_FALSE(m_page->ModeRadio(1)->isVisibleTo(m_page.get()));
        // The timeout belongs to both modes and stays.
        EXPECT_TRUE(m_page->TimeoutEdit()->isVisibleTo(m_page.get()));
    }
}

TEST_F(RemoteClientTest, TargetsAreCheckedAndStoredByTheirMode)
{
    Open();
    const QString setIp = QStringLiteral("Please set IP address");
    const struct {
        const char* name;
        std::function<void()> setup;
        QStringList lines;
    } cases[] = {
        {"address unset", [&] { ByAddress(QStringLiteral("A"), QStringLiteral("0.0.0.0"), 0); }, {setIp}},
        {"address blank", [&] { ByAddress(QStringLiteral("A"), QString(), 0); }, {setIp}},
        {"address valid", [&] { ByAddress(QStringLiteral("A"), QStringLiteral("10.0.0.7"), 0); }, {}},
        {"gateway blank", [&] { ByCellular(QStringLiteral("C"), QString(), QStringLiteral("7"), 0); },
         {QStringLiteral("Please set Gateway address")}},
        {"unique id 65536", [&] { ByCellular(QStringLiteral("C"), QStringLiteral("10.1.1.1"), QStringLiteral("65536"), 0); },
         {QStringLiteral("The Cellular Data Access Unique ID number should be between 0 and 65535.")}},
        {"port 0",
         [&] {
             ByCellular(QStringLiteral("C"), QStringLiteral("10.1.1.1"), QStringLiteral("7"), 0);
             // Written after ByCellular, which would otherwise put 9000 back.
             m_page->PortEdit()->setText(QStringLiteral("0"));
         },
         {QStringLiteral("The Port number should be between 1 and 65535.")}},
        {"timeout 99",
         [&] {
             ByAddress(QStringLiteral("A"), QStringLiteral("10.0.0.7"), 0);
             // One below the lowest accepted timeout of 100.
             m_page->TimeoutEdit()->setText(QStringLiteral("99"));
         },
         {QStringLiteral("The Timeout number should be between 100 and 65535.")}},
        {"unique id ignored by address",
         [&] {
             ByAddress(QStringLiteral("A"), QStringLiteral("10.0.0.7"), 0);
             // The same 65536 that cellular mode refuses above. In address mode the field is not
             // checked, so the add succeeds.
             m_page->UniqueIdEdit()->setText(QStringLiteral("65536"));
         },
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Items().clear();
        // Each case from the blank form's numbers: a case's own number would reach the next.
        m_page->RetryEdit()->setText(QStringLiteral("0"));
        m_page->IntervalEdit()->setText(QStringLiteral("0"));
        m_page->TimeoutEdit()->setText(QStringLiteral("1000"));
        c.setup();
        // Drops boxes raised so far, so that only those of OnAdd are compared.
        TakeBoxes();
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        EXPECT_EQ(TakeBoxes(), c.lines.isEmpty() ? QStringList() : QStringList{Box(c.lines)});
    }
    // The last one, stored in address mode with the empty numbers' own texts.
    ASSERT_EQ(Items().size(), 1u);
    // The form held 65536 as unique ID, but address mode stores 0 in its place.
    EXPECT_EQ(Items()[0]->gatewayId, QStringLiteral("0"));
    EXPECT_EQ(Items()[0]->port, QStringLiteral("10000"));
    Items().clear();
    // The leading zero goes when the entry is stored: "09" becomes "9".
    ByCellular(QStringLiteral("Cell"), QStringLiteral("10.1.1.1"), QStringLiteral("09"), 24);
    // Empty timing fields are accepted. Retry and interval are stored as 0, and the timeout as
    // 100, its lower bound, not the 1000 that a new form shows.
    m_page->RetryEdit()->clear();
    m_page->IntervalEdit()->clear();
    m_page->TimeoutEdit()->clear();
    ASSERT_TRUE(m_page->OnAdd());
    const TFRemoteActionItem& cell = *Items()[0];
    // The stored name carries a suffix, 3 for a client entry and 4 for a server source in the test
    // further down. The list shows the name without it.
    EXPECT_EQ(cell.name, QStringLiteral("Cell3"));
    EXPECT_EQ(cell.remoteType, 1);
    // One field serves both modes: for a cellular target it holds the gateway address.
    EXPECT_EQ(cell.ip, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(cell.gatewayId, QStringLiteral("9"));
    EXPECT_EQ(cell.id, 24);
    EXPECT_EQ(cell.retry, QStringLiteral("0"));
    EXPECT_EQ(cell.retryInterval, QStringLiteral("0"));
    EXPECT_EQ(cell.timeout, QStringLiteral("100"));
    EXPECT_EQ(Rows(*m_page), QStringList{"Cell"});
}

TEST_F(RemoteClientTest, IdenticalTargetsAreRefusedForAddAndApply)
{
    Open();
    ByAddress(QStringLiteral("First"), QStringLiteral("10.0.0.7"), 2);
    ASSERT_TRUE(m_page->OnAdd());
    // Only the name differs, and the name does not make a target different. The message gives the
    // number of the entry already holding it.
    ByAddress(QStringLiteral("Second"), QStringLiteral("10.0.0.7"), 2);
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("No. 1 - Have identical setting!")})});
    // Another action on the same address is a different target.
    ByAddress(QStringLiteral("Second"), QStringLiteral("10.0.0.7"), 3);
    ASSERT_TRUE(m_page->OnAdd());
    // Unchanged, the entry applies although the list holds it.
    ASSERT_TRUE(m_page->OnApply());
    // Its own name with the first entry's target: refused, and the stored entry shown again.
    m_page->ActionList()->setCurrentIndex(2);
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("No. 1 - Have identical setting!")})});
    EXPECT_EQ(m_page->ActionList()->currentIndex(), 3);
    // A name no entry has: neither test runs.
    m_page->NameEdit()->setText(QStringLiteral("Third"));
    m_page->ActionList()->setCurrentIndex(2);
    EXPECT_TRUE(m_page->OnApply());
    // Cellular targets are identical only with address, unique ID and action all equal.
    ByCellular(QStringLiteral("C1"), QStringLiteral("10.1.1.1"), QStringLiteral("7"), 0);
    ASSERT_TRUE(m_page->OnAdd());
    // Only the gateway address differs from C1, which is enough. C3 below repeats address, unique
    // ID and action, and is refused.
    ByCellular(QStringLiteral("C2"), QStringLiteral("10.1.1.2"), QStringLiteral("7"), 0);
    EXPECT_TRUE(m_page->OnAdd());
    ByCellular(QStringLiteral("C3"), QStringLiteral("10.1.1.1"), QStringLiteral("7"), 0);
    EXPECT_FALSE(m_page->OnAdd());
}

// Fills the server form, where an entry names a source by address or by cellular ID. Besides the
// entries, the page keeps tables of the distinct sources, and the tests compare both.
class RemoteServerTest : public ServicePageTest {
protected:
    void Open()
    {
        MakeServiceConfig(kLimits, false, kRegisters, kCellular);
        m_page = std::make_unique<CRemoteActionServerSetting>(m_config);
        Place(*m_page, CRemoteActionServerSetting::kTemplateId);
    }
    // The mode follows from the address: a null QString selects cellular, anything else selects
    // address mode. An empty but non-null string would still be an address, so cellular callers
    // pass QString(). The source ID is ignored in address mode.
    void Source(const QString& name, const QString& ip, const QString& sourceId, int action)
    {
        m_page->NameEdit()->setText(name);
        const int mode = ip.isNull() ? CRemoteActionPageBase::kByCellular : CRemoteActionPageBase::kByAddress;
        m_harness.Click(m_page->ModeRadio(mode));
        if (mode == CRemoteActionPageBase::kByAddress)
            CRemoteActionPageBase::SetAddressText(m_page->AddressField(), ip);
        else
            m_page->SourceIdEdit()->setText(sourceId);
        m_page->ActionList()->setCurrentIndex(action);
    }
    // The list object is itself an item: its list member holds the entries, and sourceIps and
    // sourceGatewayIds hold the tables they are numbered by.
    TFRemoteActionItem* Head() { return Rules()->GetRemoteActionServerList(); }

    std::unique_ptr<CRemoteActionServerSetting> m_page;
};

TEST_F(RemoteServerTest, SourcesAreRenumberedAfterEveryChange)
{
    Open();
    // One action fewer than on the client page.
    EXPECT_EQ(m_page->ActionList()->count(), 24);
    EXPECT_TRUE(IsDigitsOnly(m_page->SourceIdEdit()));
    Source(QStringLiteral("A"), QStringLiteral("10.0.0.2"), {}, 0);
    ASSERT_TRUE(m_page->OnAdd());
    Source(QStringLiteral("B"), QStringLiteral("10.0.0.10"), {}, 0);
    ASSERT_TRUE(m_page->OnAdd());
    Source(QStringLiteral("C"), QString(), QStringLiteral("07"), 0);
    ASSERT_TRUE(m_page->OnAdd());
    // D has the address of A with another action, so it is accepted as an entry but adds no new
    // source.
    Source(QStringLiteral("D"), QStringLiteral("10.0.0.2"), {}, 1);
    ASSERT_TRUE(m_page->OnAdd());
    EXPECT_EQ(Head()->sourceIps, (QStringList{"10.0.0.10", "10.0.0.2"}));
    EXPECT_EQ(Head()->sourceGatewayIds, QStringList{"7"});
    std::vector<int> numbers;
    for (const auto& item : Head()->list)
        numbers.push_back(item->objectType);
    // An entry's number is its place in the address table followed by the ID table. A and D share
    // place 1, B has 0, and C comes after the two addresses with 2.
    EXPECT_EQ(numbers, (std::vector<int>{1, 0, 2, 1}));
    EXPECT_EQ(Head()->list[0]->name, QStringLiteral("A4"));

    // Row 1 is B. Its address leaves the table, so C, now the second entry, moves from 2 to 1.
    m_harness.ClickCell(m_page->List(), 1, 1);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(Head()->sourceIps, QStringList{"10.0.0.2"});
    EXPECT_EQ(Head()->list[1]->objectType, 1);
}

TEST_F(RemoteServerTest, TheNameErrorComesInABoxOfItsOwnBeforeTheOthers)
{
    Open();
    Source(QStringLiteral("1Bad"), QStringLiteral("0.0.0.0"), {}, 0);
    EXPECT_FALSE(m_page->OnAdd());
    const QStringList boxes = TakeBoxes();
    // The two boxes are indexed next, so a wrong count has to end the test here.
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Invalid \"Name\".")));
    EXPECT_EQ(boxes[1], Box({QStringLiteral("Please set IP address")}));
    // With a valid address only the name is wrong, which leaves one box. A bad name alone is
    // enough to keep the entry out.
    Source(QStringLiteral("1Bad"), QStringLiteral("10.0.0.3"), {}, 0);
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes().size(), 1u);
    EXPECT_TRUE(Head()->list.empty());
    // The name is valid, so the range error of the ID is the only box.
    Source(QStringLiteral("Cell"), QString(), QStringLiteral("70000"), 0);
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{Box({QStringLiteral("The Cellular Data Access ID number should be between 0 and 65535.")})});
}

TEST_F(RemoteServerTest, DeletingASourceAConditionUsesAsksFirst)
{
    Open();
    Source(QStringLiteral("A"), QStringLiteral("10.0.0.2"), {}, 0);
    ASSERT_TRUE(m_page->OnAdd());
    TFConditionData condition;
    condition.TriggerType = kTFTriggerEvent;
    condition.Kind = kTFEventRemoteAction;
    // The number given to the only source, A, which ties the condition to it.
    condition.SourceRef = 0;
    CTFRule* rule = RuleAt(*Rules(), 0);
    Feed(UseGate(*rule, 0, OR_LOGIC), PutCondition(*rule, 0, condition));
    // The answer serves one question. The second OnDelete finds none queued and goes ahead.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    EXPECT_EQ(Head()->list.size(), 1u);
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_TRUE(Head()->list.empty());
    // The accepted deletion also clears the condition that used the source, and the address table
    // is emptied with the entry.
    EXPECT_FALSE(rule->FindTrigger(0)->IsConfigured());
    EXPECT_FALSE(m_log.Lines().isEmpty());
    EXPECT_TRUE(Head()->sourceIps.isEmpty());
}

class RemoteHostTest : public ServicePageTest {};

TEST_F(RemoteHostTest, TheHostShowsTheServerTabFirst)
{
    MakeServiceConfig(kLimits, false, kRegisters, kCellular);
    CRemoteActionBasePage host(m_config);
    ASSERT_TRUE(host.Create(CRemoteActionBasePage::kTemplateId, m_harness.Window()));
    // The page has to be shown, because isVisible below is true only for a widget whose parents
    // are visible as well.
    m_harness.Show(&host);
    EXPECT_EQ(host.Tabs()->currentIndex(), 0);
    EXPECT_EQ(host.Tabs()->tabBar()->tabData(1).toInt(), 60089);
    EXPECT_TRUE(host.Server()->isVisible());
    // Changing the tab alone swaps the two pages; no other call is needed.
    host.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(host.Client()->isVisible());
    EXPECT_FALSE(host.Server()->isVisible());
}

} // namespace
