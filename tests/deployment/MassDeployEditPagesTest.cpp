// The address, name, locate and account pages over fixture devices, driven offscreen as the
// engineer does: which devices each lists, the address and name cells with their refusals and
// the "Restore" rule, "Apply to All", the jobs a run would make, the locate page's one-row
// "Submit" and the account page's new login cells.

#include "DeploymentTestSupport.h"
#include "MassDeployChangeIPPage.h"
#include "MassDeployChangeServerNamePage.h"
#include "MassDeployLocatePage.h"
#include "MassDeployModifyAccountPage.h"
#include "PageHarness.h"

#include "RecordingLog.h"

#include "DeviceMgr.h"
#include "InCellListCtrl.h"

#include <QLineEdit>

#include <memory>

namespace {

// A password cell shows one of these marks per character of the stored password, so "n3w-pw" is
// expected as six of them.
const QChar kMask(0x25CF);

// The constructor fills the device list before the test body runs, and Show makes the page from
// that list, so a test that needs further devices adds them before Show. Afterwards the tests type
// into cells and compare the cells, the device records and what the container, the log and the
// prompter recorded.
class EditPagesTest : public DeploymentTest {
protected:
    // These are positions in the device list. They serve as row numbers on pages that list every
    // device, but not on the account page, which leaves the valve out: there the edge controller
    // is device 3 in row 2.
    static constexpr int kBoiler = 0, kPump = 1, kValve = 2, kEdge = 3;
    EditPagesTest()
    {
        SetLogin(AddDevice({"Boiler", "192.168.1.10", 0x7001, 1}), "admin", "old-pw");
        SetLogin(AddDevice({"Pump", "192.168.1.11", 0x7001, 2, 0, "GW-North", "10.0.0.1", 9401}), "admin", "old-pw");
        AddDevice({"Valve", "192.168.1.12", 0x3100, 3, 1});
        SetLogin(AddDevice({"Edge", "192.168.1.13", 0x8810, 4}), "admin", "edge-pw");
    }
    template <typename Page>
    Page* Show()
    {
        // The container is set before the page is shown, so that what the page reports about
        // Restore and Submit can be read from m_container.
        auto* page = new Page(&m_log, m_harness.Window());
        page->SetContainer(&m_container);
        m_harness.Show(page);
        return page;
    }
    // Types the text into the cell through its editor, as the engineer does.
    void Type(CMassDeployBasePage* page, int row, int column, const QString& text)
    {
        m_harness.ClickCell(page->DeviceList(), row, column);
        // A fatal assertion leaves just this helper, not the calling test: if no editor opens,
        // nothing is typed and the test goes on to its own checks. The message names the cell.
        ASSERT_TRUE(page->CellEdit()->isVisible()) << row << "," << column;
        m_harness.Retype(page->CellEdit(), text);
        m_harness.Leave();
    }
    static QString Cell(const CMassDeployBasePage* page, int row, int column)
    {
        return page->DeviceList()->GetItemText(row, column);
    }
    static QStringList Column(const CMassDeployBasePage* page, int column)
    {
        // The texts come in row order, so comparing the list with an expected one also checks the
        // number and order of the rows.
        QStringList texts;
        for (int row = 0; row < page->DeviceList()->GetItemCount(); ++row)
            texts.append(Cell(page, row, column));
        return texts;
    }
    static QString Header(const CMassDeployBasePage* page, int column)
    {
        const QTableWidgetItem* item = page->DeviceList()->horizontalHeaderItem(column);
        return item ? item->text() : QString();
    }
    // The columns of the row shown in the read-only colours.
    static std::vector<int> ReadOnlyColumns(const CMassDeployBasePage* page, int row)
    {
        // Column 0 is passed over, so the expected lists start at 1 at the earliest. A cell counts
        // as read-only by its text colour alone; the background is fetched because the call takes
        // both.
        std::vector<int> columns;
        for (int column = 1; column < page->DeviceList()->columnCount(); ++column) {
            QColor back;
            QColor text;
            page->DeviceList()->GetCellColors(row, column, &back, &text);
            if (text == CInCellListCtrl::kReadOnlyText)
                columns.push_back(column);
        }
        return columns;
    }
    static CDevice* Device(int index) { return CDeviceMgr::GetInstance()->GetAt(index); }

    // Members are destroyed in reverse order, so the harness goes first, while the log and the
    // container handed to the page still exist. Keep m_harness last.
    CRecordingLog m_log;
    CRecordingContainer m_container;
    CPageHarness m_harness;
};

// ---- the address page ----------------------------------------------------------------------------

TEST_F(EditPagesTest, TheAddressPageListsEveryDeviceWithItsPresentAddressAndTheStandardColumns)
{
    using Page = CMassDeployChangeIPPage;
    Page* page = Show<Page>();
    EXPECT_EQ(Column(page, Page::kColNumber), QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(Column(page, Page::kColAddress), QStringList({"192.168.1.10", "192.168.1.11", "192.168.1.12", "192.168.1.13"}));
    EXPECT_EQ(Column(page, Page::kColLock), QStringList({"N", "N", "Y", "N"}));
    EXPECT_EQ(page->DeviceList()->columnCount(), 11);
    EXPECT_EQ(Header(page, Page::kColResult), "Result");
    // Of the columns 0 to 10, this list and the columns 4, 8 and 9 below share out 1 to 10 between
    // them: what is read-only here is refused by "Apply to All", and the rest is accepted.
    EXPECT_EQ(ReadOnlyColumns(page, kBoiler), std::vector<int>({1, 2, 3, 5, 6, 7, 10}));
    for (int column : {1, 2, 3, 5, 6, 7, 10})
        EXPECT_FALSE(page->IsApplyToAllColumn(column)) << column;
    for (int column : {4, 8, 9})
        EXPECT_TRUE(page->IsApplyToAllColumn(column)) << column;
}

TEST_F(EditPagesTest, AnAddressThatIsNoAddressIsRefusedThroughThePrompterAndTheCellKeepsItsText)
{
    using Page = CMassDeployChangeIPPage;
    Page* page = Show<Page>();
    // The texts fail in different ways: a part above 255, a letter, three parts, the all-zero
    // address, nothing at all and five parts. Clearing the prompter in each round makes the count
    // of 1 belong to this text alone.
    for (const char* typed : {"192.168.1.256", "10.0.0.x", "1.2.3", "0.0.0.0", "", "192.168.1.10.5"}) {
        SCOPED_TRACE(typed);
        m_prompter.Clear();
        Type(page, kBoiler, Page::kColAddress, QString::fromLatin1(typed));
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().stringId, Page::IDS_INVALID_IP);
        EXPECT_EQ(m_prompter.Last().text, "Invalid IP Address.");
        EXPECT_EQ(Cell(page, kBoiler, Page::kColAddress), "192.168.1.10");
        EXPECT_FALSE(m_container.restore);
    }
    Type(page, kBoiler, Page::kColAddress, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(Cell(page, kBoiler, Page::kColAddress), "10.0.0.5");
    // The record changes only with a run.
    EXPECT_STREQ(Device(kBoiler)->GetRecord().IP, "192.168.1.10");
}

TEST_F(EditPagesTest, RestoreIsEnabledExactlyWhileSomeRowShowsAnAddressOtherThanItsDevices)
{
    using Page = CMassDeployChangeIPPage;
    Page* page = Show<Page>();
    // The steps build on one another on one page, so their order counts: Restore depends on all
    // the rows together, not just on the one typed into last.
    const struct {
        int row;
        const char* address;
        bool restore;
    } steps[] = {
        {kEdge, "10.0.0.13", true},       // the last row differs
        {kBoiler, "10.0.0.10", true},     // the first differs
        {kBoiler, "192.168.1.10", true},  // its own again, the last still differs
        {kEdge, "192.168.1.13", false},   // every row shows its device's address
        {kPump, "192.168.1.11", false},   // typing the present address changes nothing
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.address);
        Type(page, step.row, Page::kColAddress, QString::fromLatin1(step.address));
        EXPECT_EQ(m_container.restore, step.restore);
    }
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(EditPagesTest, ApplyToAllGivesTheTickedRowsTheSelectedRowsAddressAndLogin)
{
    using Page = CMassDeployChangeIPPage;
    Page* page = Show<Page>();
    Type(page, kBoiler, Page::kColAddress, QStringLiteral("10.0.0.50"));
    Type(page, kBoiler, Page::kColUserName, QStringLiteral("operator"));
    Type(page, kBoiler, Page::kColPassword, QStringLiteral("n3w-pw"));
    // Ticks mark the rows that receive, the selection marks the row that gives. The boiler is
    // selected but not ticked; the valve is neither.
    page->DeviceList()->SetCheck(kPump, true);
    page->DeviceList()->SetCheck(kEdge, true);
    page->DeviceList()->selectRow(kBoiler);
    page->ApplyToAll();
    for (int row : {kPump, kEdge}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Cell(page, row, Page::kColAddress), "10.0.0.50");
        EXPECT_EQ(Cell(page, row, Page::kColUserName), "operator");
        EXPECT_EQ(Cell(page, row, Page::kColPassword), QString(6, kMask));
        // A copied login reaches the device record at once, whereas a new address stays in the
        // cell until a run.
        EXPECT_STREQ(Device(row)->GetUserName(), "operator");
        EXPECT_STREQ(Device(row)->GetPassword(), "n3w-pw");
    }
    // The unticked row keeps its own.
    EXPECT_EQ(Cell(page, kValve, Page::kColAddress), "192.168.1.12");
}

TEST_F(EditPagesTest, TheAddressJobsCarryTheCellsAndOnePresentAddressRunsInTwoBatches)
{
    using Page = CMassDeployChangeIPPage;
    AddDevice({"Twin", "192.168.1.10", 0x7001, 5}); // the boiler's address
    Page* page = Show<Page>();
    // SetItemText writes the cell directly, past the editor. Both rows get the same new address,
    // which is no obstacle: the batches are split by the present address.
    page->DeviceList()->SetItemText(kBoiler, Page::kColAddress, QStringLiteral("10.0.0.10"));
    page->DeviceList()->SetItemText(4, Page::kColAddress, QStringLiteral("10.0.0.10"));
    for (int row : {kBoiler, kValve, kEdge, 4})
        page->DeviceList()->SetCheck(row, true);
    // The test stops at the built jobs and runs none. Of the four ticked rows the boiler and the
    // edge controller come first, the valve is skipped, and the twin waits because the boiler's
    // job already has 192.168.1.10.
    page->BuildJobs(MassFunction_ChangeIP);
    // The K3100 row gets no job; no check is made that new addresses differ.
    ASSERT_EQ(page->Jobs().Running().size(), 2u);
    ASSERT_EQ(page->Jobs().Waiting().size(), 1u);
    EXPECT_EQ(page->Jobs().Running()[0]->path, "10.0.0.10");
    EXPECT_EQ(page->Jobs().Running()[1]->path, "192.168.1.13");
    EXPECT_EQ(page->Jobs().Waiting()[0]->row, 4);
    EXPECT_EQ(page->Jobs().Waiting()[0]->path, "10.0.0.10");
}

// ---- the name page -------------------------------------------------------------------------------

TEST_F(EditPagesTest, TheNamePageTakesAnyNameAndRestoreComparesWithTheNamesAsFilled)
{
    using Page = CMassDeployChangeServerNamePage;
    Page* page = Show<Page>();
    EXPECT_EQ(Column(page, Page::kColDeviceName), QStringList({"Boiler", "GW-North - Pump", "Valve", "Edge"}));
    EXPECT_EQ(Header(page, Page::kColUserName), "Username");
    EXPECT_EQ(Header(page, Page::kColLock), "Lock");
    // Restore compares with the text the page first put in the cell. "Pump" therefore counts as a
    // change although it is the device's own name, and the third step undoes it by typing the
    // gateway form again.
    const struct {
        int row;
        const char* name;
        bool restore;
    } steps[] = {
        {kPump, "Pump", true},                 // the record's own name is not what the row showed
        {kBoiler, "Boiler & Co. #1", true},
        {kPump, "GW-North - Pump", true},      // the boiler still differs
        {kBoiler, "Boiler", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        Type(page, step.row, Page::kColDeviceName, QString::fromLatin1(step.name));
        EXPECT_EQ(Cell(page, step.row, Page::kColDeviceName), step.name);
        EXPECT_EQ(m_container.restore, step.restore);
    }
    EXPECT_EQ(m_prompter.Count(), 0u);
    for (int column : {2, 7, 8})
        EXPECT_TRUE(page->IsApplyToAllColumn(column)) << column;
    for (int column : {1, 3, 4, 5, 6, 9, 10})
        EXPECT_FALSE(page->IsApplyToAllColumn(column)) << column;
    EXPECT_EQ(ReadOnlyColumns(page, kBoiler), std::vector<int>({1, 3, 4, 5, 6, 9, 10}));
}

TEST_F(EditPagesTest, AnUntouchedGatewayRowSendsTheDevicesOwnNameAndEditedOrCopiedTextsGoAsTheyStand)
{
    using Page = CMassDeployChangeServerNamePage;
    AddDevice({"Tank", "192.168.1.20", 0x7001, 6, 0, "GW-South", "10.0.0.2", 9402});
    Page* page = Show<Page>();
    constexpr int kTank = 4;
    Type(page, kBoiler, Page::kColDeviceName, QStringLiteral("Boiler-2"));
    for (int row : {kBoiler, kPump, kValve, kEdge, kTank})
        page->DeviceList()->SetCheck(row, true);
    // "Apply to All" from the tank's untouched cell gives the edge controller the tank's text.
    page->DeviceList()->SetCheck(kBoiler, false);
    // With the boiler and the pump unticked, "Apply to All" leaves their cells alone: the one has
    // to keep its edited text, the other its untouched one.
    page->DeviceList()->SetCheck(kPump, false);
    page->DeviceList()->selectRow(kTank);
    page->ApplyToAll();
    EXPECT_EQ(Cell(page, kEdge, Page::kColDeviceName), "GW-South - Tank");
    page->DeviceList()->SetCheck(kBoiler, true);
    page->DeviceList()->SetCheck(kPump, true);
    // All five rows are ticked again, yet four jobs result, as the K3100 row gets none. Their
    // addresses differ, so the jobs are all in Running and none has to wait.
    page->BuildJobs(MassFunction_ChangeName);
    QStringList sent;
    for (const auto& job : page->Jobs().Running())
        sent.append(QStringLiteral("%1=%2").arg(job->row).arg(job->path));
    // The cells of pump and tank still show the gateway form, but as they were not edited the
    // names from the records go out. The edge controller's cell holds the same text as the tank's
    // and sends it whole, because it was copied in.
    EXPECT_EQ(sent, QStringList({"0=Boiler-2", "1=Pump", "3=GW-South - Tank", "4=Tank"}));
}

// ---- the locate page -----------------------------------------------------------------------------

TEST_F(EditPagesTest, TheLocatePageLeavesEdgeControllersOutAndNumbersByTheDeviceList)
{
    using Page = CMassDeployLocatePage;
    // The fixture's devices are replaced so that the edge controller stands between two listed
    // ones. Leaving it out makes a gap, and the numbers "0" and "2" show that devices are counted,
    // not rows.
    CDeviceMgr::GetInstance()->RemoveAll();
    AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    AddDevice({"Edge", "192.168.1.13", 0x8810, 4});
    AddDevice({"Valve", "192.168.1.12", 0x3100, 3, 1});
    Page* page = Show<Page>();
    EXPECT_EQ(Column(page, Page::kColDeviceName), QStringList({"Boiler", "Valve"}));
    EXPECT_EQ(Column(page, Page::kColNumber), QStringList({"0", "2"}));
    EXPECT_EQ(page->DeviceList()->columnCount(), 10);
    EXPECT_EQ(ReadOnlyColumns(page, 0), std::vector<int>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Header(page, Page::kColPassword), "Password");
    // The K3100 row's login cells are read-only here too.
    m_harness.ClickCell(page->DeviceList(), 1, Page::kColUserName);
    EXPECT_FALSE(page->CellEdit()->isVisible());
    m_harness.ClickCell(page->DeviceList(), 0, Page::kColUserName);
    EXPECT_TRUE(page->CellEdit()->isVisible());
    m_harness.Leave();
}

TEST_F(EditPagesTest, TheLocatePageSubmitsOnlyWhileExactlyOneRowIsTicked)
{
    using Page = CMassDeployLocatePage;
    Page* page = Show<Page>();
    ASSERT_EQ(page->DeviceList()->GetItemCount(), 3);
    // The steps leave 1, 2, 3, 2, 1 and 0 rows ticked, so Submit has to go off both above and
    // below one.
    const struct {
        int row;
        bool tick;
        bool submit;
    } steps[] = {{0, true, true}, {1, true, false}, {2, true, false}, {1, false, false}, {0, false, true}, {2, false, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(::testing::Message() << step.row << (step.tick ? " ticked" : " unticked"));
        page->DeviceList()->SetCheck(step.row, step.tick);
        EXPECT_EQ(m_container.submit, step.submit);
    }
}

// ---- the account page ----------------------------------------------------------------------------

TEST_F(EditPagesTest, TheAccountPageLeavesK3100DevicesOutAndNumbersItsRowsFromZero)
{
    using Page = CMassDeployModifyAccountPage;
    // The second login is stored before Show because the page fills its new login cells from it.
    // The numbers are the lengths of the texts.
    Device(kPump)->SetUserName2("second", 6);
    Device(kPump)->SetPassword2("second-pw", 9);
    Page* page = Show<Page>();
    EXPECT_EQ(Column(page, Page::kColDeviceName), QStringList({"Boiler", "GW-North - Pump", "Edge"}));
    // Here the rows are counted, unlike on the locate page: the edge controller is device 3 but
    // shows "2".
    EXPECT_EQ(Column(page, Page::kColNumber), QStringList({"0", "1", "2"}));
    EXPECT_EQ(Header(page, Page::kColNewUserName), "New Username");
    EXPECT_EQ(Header(page, Page::kColNewPassword), "New Password");
    EXPECT_EQ(Header(page, Page::kColResult), "Result");
    EXPECT_EQ(ReadOnlyColumns(page, 0), std::vector<int>({1, 2, 3, 4, 5, 6, 7, 12}));
    EXPECT_EQ(Column(page, Page::kColNewUserName), QStringList({"", "second", ""}));
    EXPECT_EQ(Column(page, Page::kColNewPassword), QStringList({"", QString(9, kMask), ""}));
    EXPECT_EQ(page->Run(), 0);
    EXPECT_TRUE(page->Jobs().Empty());
}

TEST_F(EditPagesTest, TheNewLoginCellsFollowTheLoginRulesAgainstTheSecondPair)
{
    using Page = CMassDeployModifyAccountPage;
    Page* page = Show<Page>();
    CDevice* boiler = Device(kBoiler);
    // A typed login goes to the device at once, without a run. The new login columns write to the
    // second pair and must leave the first as it was.
    Type(page, 0, Page::kColNewUserName, QStringLiteral("operator"));
    EXPECT_STREQ(boiler->GetUserName2(), "operator");
    EXPECT_STREQ(boiler->GetUserName(), "admin");
    Type(page, 0, Page::kColNewUserName, QString()); // ignored, the stored one shown again
    EXPECT_EQ(Cell(page, 0, Page::kColNewUserName), "operator");

    m_harness.ClickCell(page->DeviceList(), 0, Page::kColNewPassword);
    EXPECT_EQ(page->CellEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(Cell(page, 0, Page::kColNewPassword), "");
    m_harness.Retype(page->CellEdit(), QStringLiteral("n3w-pw"));
    m_harness.Leave();
    EXPECT_STREQ(boiler->GetPassword2(), "n3w-pw");
    EXPECT_STREQ(boiler->GetPassword(), "old-pw");
    EXPECT_EQ(Cell(page, 0, Page::kColNewPassword), QString(6, kMask));

    m_harness.ClickCell(page->DeviceList(), 0, Page::kColNewPassword);
    m_harness.Retype(page->CellEdit(), QStringLiteral("x"));
    // The text is now "x" and one mark. A new password that holds the mask character is refused:
    // the stored one stays and an error line is logged.
    page->CellEdit()->insert(kMask); // pasted: no key carries it
    m_harness.Leave();
    EXPECT_STREQ(boiler->GetPassword2(), "n3w-pw");
    EXPECT_EQ(m_log.Lines(), QStringList({"Error: Invalid password.\r\nReload previous password."}));
    // An empty password is ignored like an empty user name: the cell keeps its six marks, and the
    // stored password does not turn up in the editor.
    Type(page, 0, Page::kColNewPassword, QString());
    EXPECT_STREQ(boiler->GetPassword2(), "n3w-pw");
    EXPECT_EQ(Cell(page, 0, Page::kColNewPassword), QString(6, kMask));
    EXPECT_EQ(page->CellEdit()->text(), "");
}

TEST_F(EditPagesTest, ApplyToAllCopiesTheLoginAndTheNewLoginToTheTickedRows)
{
    using Page = CMassDeployModifyAccountPage;
    Page* page = Show<Page>();
    Type(page, 0, Page::kColUserName, QStringLiteral("operator"));
    Type(page, 0, Page::kColNewUserName, QStringLiteral("keeper"));
    Type(page, 0, Page::kColNewPassword, QStringLiteral("k33p-pw"));
    // Row 2 on this page is device 3, so below the record is fetched with kEdge and the cells are
    // read with 2.
    page->DeviceList()->SetCheck(2, true);
    page->DeviceList()->selectRow(0);
    page->ApplyToAll();
    CDevice* edge = Device(kEdge);
    EXPECT_STREQ(edge->GetUserName(), "operator");
    // The boiler's password was not edited, yet it is copied along with the user name and replaces
    // "edge-pw".
    EXPECT_STREQ(edge->GetPassword(), "old-pw");
    EXPECT_STREQ(edge->GetUserName2(), "keeper");
    EXPECT_STREQ(edge->GetPassword2(), "k33p-pw");
    EXPECT_EQ(Cell(page, 2, Page::kColNewUserName), "keeper");
    EXPECT_EQ(Cell(page, 2, Page::kColNewPassword), QString(7, kMask));
    // The unticked row keeps its own.
    EXPECT_STREQ(Device(kPump)->GetUserName2(), "");
}

} // namespace
