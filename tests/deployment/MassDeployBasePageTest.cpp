// The operation page base over fixture devices: the column table and sorting, the standard row,
// ticks and buttons through the container, "Apply to All", the model filter and the login rules.

#include "DeploymentTestSupport.h"
#include "MassDeployBasePage.h"

#include "RecordingLog.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "HeaderCtrlEx.h"
#include "InCellListCtrl.h"
#include "ModelProfiles.h"
#include "NarrowText.h"

#include <QTest>

#include <cstring>
#include <iterator>

namespace {

// Drives the operation page base through two small test pages and checks the table, the devices
// behind its rows and the requests recorded by the container. The fixture ties page, log and
// container together; AddDevice fills the shared device list, and LoadDevices or showing the page
// turns that list into rows. Ticks, selections, clicks and typed logins are then applied, and
// their effects read back from cells, CDevice objects and container flags. Devices must be added
// before the rows are built, and cell texts set by hand must come after, because a rebuild
// replaces the rows.
const QColor kGrey(0x96, 0x96, 0x96);

// A page with every copied kind of column, for "Apply to All".
class CCopyingPage final : public CMassDeployBasePage {
public:
    int Run() override { return 0; }
    // The page's own columns start at 7, behind the seven standard ones numbered 0 to 6, and run
    // on to 14 for the result.
    enum { kColConfig = 7, kColFile, kColLock, kColUserName, kColPassword, kColNewUserName, kColNewPassword, kColResult };
    explicit CCopyingPage(ILogSink* log) : CMassDeployBasePage(log)
    {
        // The table is static, so it outlives the constructor whatever InitColumns keeps of it.
        // Each entry holds the column's place, the id of its header text and its width.
        static const MassDeployColumn columns[] = {
            {kColConfig, 5487, 150},    {kColFile, 5488, 150},           {kColLock, IDS_LOCK, 40},
            {kColUserName, IDS_USERNAME, 80}, {kColPassword, IDS_PASSWORD, 80}, {kColNewUserName, 5126, 130},
            {kColNewPassword, 5127, 130}, {kColResult, IDS_RESULT, 80}};
        InitColumns(columns, static_cast<int>(std::size(columns)));
    }
    void AddDeviceRow(CDevice* device, const QString& index) override { AddStandardRow(device, index); }
    // Refuses just the lock and result columns, so it also says yes to the standard columns 0 to
    // 6. The copy test still expects the row number to stay, so this answer alone doesn't decide
    // what is copied.
    bool IsApplyToAllColumn(int column) const override { return column != kColLock && column != kColResult; }
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    // This column and the next one stand for the device's second login, read back through
    // GetUserName2 and GetPassword2, apart from the login in the two columns before them.
    bool IsNewUserNameColumn(int column) const override { return column == kColNewUserName; }
    bool IsNewPasswordColumn(int column) const override { return column == kColNewPassword; }
    bool IsConfigColumn(int column) const override { return column == kColConfig; }
    bool IsFileColumn(int column) const override { return column == kColFile; }
};

// Starts at column 1 and so leaves out the tick box column. Two snapshots of a row can therefore
// be equal although its tick has changed.
QStringList RowTexts(const CListCtrlEx* list, int row)
{
    QStringList texts;
    for (int column = 1; column < list->columnCount(); ++column)
        texts.append(list->GetItemText(row, column));
    return texts;
}

class MassDeployBasePageTest : public DeploymentTest {
protected:
    // The container is attached before a test body starts, so its flags and counters cover
    // everything the test does to the page.
    MassDeployBasePageTest() { m_page.SetContainer(&m_container); }

    CListCtrlEx* List() { return m_page.DeviceList(); }
    void Select(int row) { List()->selectRow(row); }

    // The log and the container stand before the page because the page holds pointers to them.
    // Members are destroyed in reverse order, so the page goes first.
    CRecordingLog m_log;
    CRecordingContainer m_container;
    CLoginTestPage m_page{&m_log};
};

TEST_F(MassDeployBasePageTest, ColumnsStandAtTheirPlacesWithTheirHeadersAndWidths)
{
    struct Column {
        const char* header;
        int width;
    };
    // The index is the column number: 0 to 6 are the standard columns, 7 to 10 those the login
    // page adds.
    const Column expected[] = {{"Add", 32},           {"No.", 30},           {"Device Name", 150}, {"Model Name", 80},
                               {"(Cellular) IP Address", 130}, {"GVX IP Address", 150}, {"MAC Address", 130},
                               {"Username", 80},      {"Password", 80},      {"Lock", 40},        {"Result", 80}};
    ASSERT_EQ(List()->columnCount(), static_cast<int>(std::size(expected)));
    for (int column = 0; column < List()->columnCount(); ++column) {
        SCOPED_TRACE(column);
        const QTableWidgetItem* header = List()->horizontalHeaderItem(column);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->text(), expected[column].header);
        EXPECT_EQ(List()->GetColumnWidth(column), expected[column].width);
        // The alignment value can hold a vertical part too, so only the horizontal bits are
        // compared.
        EXPECT_EQ(Qt::Alignment(header->textAlignment()) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        const CListCtrlEx::ColumnSortInfo* sort = List()->GetColumnSort(column);
        ASSERT_NE(sort, nullptr);
        // Device name, model name and MAC address are the columns that sort; the others must carry
        // neither a sort flag nor a data type.
        const bool sorts = column == 2 || column == 3 || column == 6;
        EXPECT_EQ(sort->flags, sorts ? int(CListCtrlEx::SORT_TOGGLE) : 0);
        EXPECT_EQ(sort->dataType, sorts ? int(CListCtrlEx::SORT_TEXT_NOCASE) : int(CListCtrlEx::SORT_NONE));
    }
    EXPECT_TRUE(List()->GetExtendedStyle() & CListCtrl::LVS_EX_CHECKBOXES);
    EXPECT_TRUE(List()->GetExtendedStyle() & CListCtrl::LVS_EX_FULLROWSELECT);
    EXPECT_TRUE(List()->GetExtendedStyle() & CListCtrl::LVS_EX_GRIDLINES);
    EXPECT_EQ(List()->selectionMode(), QAbstractItemView::SingleSelection);
}

TEST_F(MassDeployBasePageTest, AHeaderClickSortsIgnoringCaseAndTheNextTurnsTheOrder)
{
    // Added in an order that is neither rising nor falling. "Beta" has the only capital: comparing
    // by character code would put it before "alpha", as B is 0x42 and a is 0x61.
    AddDevice({"gamma", "10.0.0.3", 0x7001, 3});
    AddDevice({"alpha", "10.0.0.1", 0x7001, 1});
    AddDevice({"Beta", "10.0.0.2", 0x7001, 2});
    m_page.resize(900, 300);
    // Showing the page builds the three rows and gives the header the geometry that the clicks
    // need.
    m_page.show();
    ASSERT_EQ(List()->GetItemCount(), 3);
    CHeaderCtrlEx* header = List()->GetHeaderCtrl();
    // The position is worked out anew for each click, 10 pixels inside the name column, so it
    // lands in the section and clear of its left edge, where a press could resize a column.
    auto clickName = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(CMassDeployBasePage::kColDeviceName) + 10, 5));
    };
    auto names = [&] {
        QStringList texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            texts.append(List()->GetItemText(row, CMassDeployBasePage::kColDeviceName));
        return texts;
    };
    // The first click sorts upwards and the second, on the same column, downwards.
    clickName();
    EXPECT_EQ(names(), QStringList({"alpha", "Beta", "gamma"}));
    clickName();
    EXPECT_EQ(names(), QStringList({"gamma", "Beta", "alpha"}));
    // The devices move with their rows.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(FromNarrowField(m_page.DeviceOfRow(row)->GetRecord().ServerName, 60), names()[row]);
}

TEST_F(MassDeployBasePageTest, TheStandardRowOfEachKindOfDevice)
{
    struct Case {
        const char* label;
        FixtureDevice device;
        const char* user;
        const char* password;
        QStringList texts; // columns 1 to 10
    };
    const Case cases[] = {
        {"direct, no login: locked", {"Boiler", "192.168.1.10", 0x7001, 0x0A}, "", "",
         {"0", "Boiler", "N-Main", "192.168.1.10", "-", "00-D0-C9-AB-0C-0A", "", "", "Y", ""}},
        {"behind a gateway", {"Pump", "172.16.0.9", 0x7a01, 0x0B, 0, "GW-North", "10.0.0.1", 9401}, "", "",
         {"1", "GW-North - Pump", "N-Main", "172.16.0.9", "10.0.0.1:9401", "00-D0-C9-AB-0C-0B", "", "", "Y", ""}},
        {"unknown product id: no model", {"Odd", "192.168.1.12", 0x1234, 0xFF}, "", "",
         {"2", "Odd", "", "192.168.1.12", "-", "00-D0-C9-AB-0C-FF", "", "", "Y", ""}},
        {"stored login: unlocked and masked", {"Valve", "192.168.1.13", 0x7001, 0x0D}, "admin", "s3cret",
         {"3", "Valve", "N-Main", "192.168.1.13", "-", "00-D0-C9-AB-0C-0D", "admin", "\u25CF\u25CF\u25CF\u25CF\u25CF\u25CF", "N", ""}},
        {"K3100 in lock mode", {"K1", "192.168.1.14", 0x3100, 0x0E, 1}, "", "",
         {"4", "K1", "K-Main", "192.168.1.14", "-", "00-D0-C9-AB-0C-0E", "", "", "Y", ""}},
        {"K3100 out of lock mode", {"K2", "192.168.1.15", 0x3100, 0x0F, 0}, "", "",
         {"5", "K2", "K-Main", "192.168.1.15", "-", "00-D0-C9-AB-0C-0F", "", "", "N", ""}},
        {"K3100 with a password, in lock mode", {"K3", "192.168.1.16", 0x3100, 0x10, 1}, "", "pw",
         {"6", "K3", "K-Main", "192.168.1.16", "-", "00-D0-C9-AB-0C-10", "", "\u25CF\u25CF", "N", ""}},
        {"lock mode of another series counts for nothing", {"Q1", "192.168.1.17", 0x8810, 0x11, 0}, "", "",
         {"7", "Q1", "Q-Main", "192.168.1.17", "-", "00-D0-C9-AB-0C-11", "", "", "Y", ""}},
    };
    for (const Case& c : cases)
        SetLogin(AddDevice(c.device), c.user, c.password);
    // A null profile switches the model filter off, so every fixture device gets a row, in the
    // order of the device list.
    m_page.LoadDevices(nullptr);
    ASSERT_EQ(List()->GetItemCount(), static_cast<int>(std::size(cases)));
    for (int row = 0; row < List()->GetItemCount(); ++row) {
        SCOPED_TRACE(cases[row].label);
        EXPECT_EQ(RowTexts(List(), row), cases[row].texts);
        EXPECT_EQ(List()->GetItemText(row, 0), "");
        // No sort has taken place, so the row number equals the index in the device list.
        EXPECT_EQ(m_page.DeviceOfRow(row), CDeviceMgr::GetInstance()->GetAt(row));
        for (int column = 1; column < List()->columnCount(); ++column) {
            QColor back;
            QColor text;
            List()->GetCellColors(row, column, &back, &text);
            const bool readOnly = column != CLoginTestPage::kColUserName && column != CLoginTestPage::kColPassword;
            // The comparison works both ways: read-only cells must be grey, and the two login
            // cells, which the user can edit, must not be.
            EXPECT_EQ(text == kGrey, readOnly) << column;
            if (readOnly) {
                EXPECT_EQ(back, QColor(Qt::white)) << column;
            }
        }
    }
}

TEST_F(MassDeployBasePageTest, RowsAreAddedWithoutAWordToTheContainer)
{
    CDevice* device = AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
    // Adds the row directly instead of through LoadDevices, so the count shows what AddDeviceRow
    // alone does. Setting up a row's tick box must not be taken for a tick by the user.
    m_page.AddDeviceRow(device, QStringLiteral("0"));
    EXPECT_EQ(m_container.calls, 0);
    List()->SetCheck(0, true);
    EXPECT_GT(m_container.calls, 0);
    EXPECT_TRUE(m_container.submit);
}

TEST_F(MassDeployBasePageTest, SubmitFollowsTheTicksAndApplyToAllNeedsASelectionToo)
{
    // The devices differ only in their last MAC byte, which is enough here because the test
    // addresses them by row.
    for (uint8_t i = 0; i < 3; ++i)
        AddDevice({"Unit", "192.168.1.10", 0x7001, i});
    m_page.resize(900, 300);
    m_page.show();
    ASSERT_EQ(List()->GetItemCount(), 3);
    EXPECT_FALSE(m_page.HasCheckedRow());

    // A tick alone enables submitting; applying to all also needs a source row, and that is the
    // selected one.
    List()->SetCheck(0, true);
    EXPECT_TRUE(m_container.submit);
    EXPECT_FALSE(m_container.applyToAll); // nothing selected
    EXPECT_TRUE(m_page.HasCheckedRow());
    EXPECT_TRUE(m_page.HasSingleCheckedRow());

    // Row 2 has no tick itself. It serves as the source, and the ticked row 0 as a target.
    Select(2);
    EXPECT_TRUE(m_container.applyToAll);
    EXPECT_EQ(m_page.CurrentDevice(), CDeviceMgr::GetInstance()->GetAt(2));

    List()->SetCheck(1, true);
    EXPECT_FALSE(m_page.HasSingleCheckedRow());

    // A click on the list below its rows.
    QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, QPoint(20, List()->viewport()->height() - 5));
    // Clicking the empty area drops the selection and with it the source row, while the ticks
    // remain and keep submit enabled.
    EXPECT_FALSE(m_container.applyToAll);
    EXPECT_TRUE(m_container.submit);

    // Submit goes off once the last tick is gone, whichever row held it.
    List()->SetCheck(0, false);
    List()->SetCheck(1, false);
    EXPECT_FALSE(m_container.submit);
    EXPECT_FALSE(m_page.HasCheckedRow());
    EXPECT_FALSE(m_page.HasSingleCheckedRow());
}

TEST_F(MassDeployBasePageTest, ApplyToAllCopiesTheAcceptedColumnsToTheOtherTickedRows)
{
    CCopyingPage page(&m_log);
    page.SetContainer(&m_container);
    // A real configuration in the group manager is needed, since the copy is checked by comparing
    // this pointer on the target devices.
    CDeviceConfig* config = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group"))->AddDeviceConfig(QStringLiteral("N-MAIN"));
    ASSERT_NE(config, nullptr);
    // The values serve both as row numbers and as device indices, which holds because the rows are
    // loaded unfiltered and never sorted here.
    enum { kSelected, kTicked1, kTicked2, kUnticked };
    // All four devices start with the same login, so a changed value can only have come from the
    // source row.
    for (uint8_t i = 0; i < 4; ++i)
        SetLogin(AddDevice({"Unit", "192.168.1.10", 0x7001, i}), "old", "oldpw");
    CDevice* source = CDeviceMgr::GetInstance()->GetAt(kSelected);
    SetLogin(source, "operator", "n3w-pw");
    // The number is the length of the text: 6 for "second" and 9 for "second-pw".
    source->SetUserName2("second", 6);
    source->SetPassword2("second-pw", 9);
    source->SetConfig(config);
    source->SetConfigGUID(0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00);
    source->SetKeyFilePath(QStringLiteral("/data/fw/unit.hfm"));
    page.LoadDevices(nullptr);
    // These texts go straight into the cells, apart from the device values set above. The checks
    // below can thus follow both halves of the copy, the cell and the device field.
    page.DeviceList()->SetItemText(kSelected, CCopyingPage::kColConfig, QStringLiteral("Config A"));
    page.DeviceList()->SetItemText(kSelected, CCopyingPage::kColFile, QStringLiteral("unit.hfm"));
    page.DeviceList()->SetItemText(kSelected, CCopyingPage::kColNewUserName, QStringLiteral("second"));
    // The result column is refused by IsApplyToAllColumn, so this text must not turn up in another
    // row.
    page.DeviceList()->SetItemText(kSelected, CCopyingPage::kColResult, QStringLiteral("Success"));
    const QStringList untouched = RowTexts(page.DeviceList(), kUnticked);

    // Without a selected row nothing moves.
    page.DeviceList()->SetCheck(kTicked1, true);
    // With two rows ticked, the missing selection is the only thing left that can hold the copy
    // back.
    page.DeviceList()->SetCheck(kTicked2, true);
    page.ApplyToAll();
    EXPECT_STREQ(CDeviceMgr::GetInstance()->GetAt(kTicked1)->GetUserName(), "old");

    page.DeviceList()->selectRow(kSelected);
    // Taken after the selection and before the copy, to prove that the source row isn't altered by
    // it.
    const QStringList selectedBefore = RowTexts(page.DeviceList(), kSelected);
    page.ApplyToAll();
    EXPECT_EQ(RowTexts(page.DeviceList(), kSelected), selectedBefore);
    EXPECT_EQ(RowTexts(page.DeviceList(), kUnticked), untouched);
    EXPECT_STREQ(CDeviceMgr::GetInstance()->GetAt(kUnticked)->GetUserName(), "old");
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetAt(kUnticked)->GetConfig(), nullptr);
    uint8_t sourceGuid[16];
    source->GetConfigGUID(sourceGuid);
    // Cells and device are both examined: a copy that changed only the table would show the right
    // text while the next job still used the old login.
    for (int row : {kTicked1, kTicked2}) {
        SCOPED_TRACE(row);
        const CDevice* target = CDeviceMgr::GetInstance()->GetAt(row);
        CListCtrlEx* list = page.DeviceList();
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColConfig), "Config A");
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColFile), "unit.hfm");
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColUserName), "operator");
        // "n3w-pw" has six characters, so the target shows six circles and never the plain text.
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColPassword), QString(6, QChar(0x25CF)));
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColNewUserName), "second");
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColResult), ""); // not accepted by the page
        // The number belongs to the row itself and must survive although the page accepts that
        // column.
        EXPECT_EQ(list->GetItemText(row, CCopyingPage::kColNumber), QString::number(row));
        EXPECT_STREQ(target->GetUserName(), "operator");
        EXPECT_STREQ(target->GetPassword(), "n3w-pw");
        EXPECT_STREQ(target->GetUserName2(), "second");
        EXPECT_STREQ(target->GetPassword2(), "second-pw");
        EXPECT_EQ(target->GetConfig(), config);
        uint8_t guid[16];
        target->GetConfigGUID(guid);
        EXPECT_EQ(std::memcmp(guid, sourceGuid, sizeof guid), 0);
        EXPECT_EQ(target->GetKeyFilePath(), "/data/fw/unit.hfm");
    }
}

TEST_F(MassDeployBasePageTest, ApplyToAllWithoutAnotherTickedRowChangesNothing)
{
    for (uint8_t i = 0; i < 2; ++i)
        SetLogin(AddDevice({"Unit", "192.168.1.10", 0x7001, i}), "old", "oldpw");
    SetLogin(CDeviceMgr::GetInstance()->GetAt(0), "new", "newpw");
    m_page.LoadDevices(nullptr);
    // The only tick is on the source row, which leaves no target; row 1 is unticked and must keep
    // its login.
    List()->SetCheck(0, true); // only the selected row itself
    Select(0);
    m_page.ApplyToAll();
    EXPECT_STREQ(CDeviceMgr::GetInstance()->GetAt(1)->GetUserName(), "old");
    EXPECT_EQ(List()->GetItemText(1, CLoginTestPage::kColUserName), "old");
}

TEST_F(MassDeployBasePageTest, TheModelFilterKeepsTheDevicesOfTheProfileIgnoringCase)
{
    // The position in this array becomes the device's index, which the number column shows after
    // filtering.
    const uint16_t ids[] = {0x7001, 0x7a01, 0x3100, 0x7c01, 0x7d01, 0x8810};
    for (uint8_t i = 0; i < std::size(ids); ++i)
        AddDevice({"Unit", "192.168.1.10", ids[i], i});
    // The four ids are hex text in mixed case, so "0X7A01" must match the product id 0x7a01.
    // Devices 2 and 5, with 0x3100 and 0x8810, match none of them and drop out.
    ModelProfile profile;
    profile.HWID = QStringLiteral("0x7001");
    profile.WTHWID = QStringLiteral("0X7A01");
    profile.CHWID = QStringLiteral("0x7C01");
    profile.CWTHWID = QStringLiteral("0x7d01");
    m_page.LoadDevices(&profile);
    QStringList numbers;
    for (int row = 0; row < List()->GetItemCount(); ++row)
        numbers.append(List()->GetItemText(row, CMassDeployBasePage::kColNumber));
    EXPECT_EQ(numbers, QStringList({"0", "1", "3", "4"})); // the device list's indices

    // A profile that matches nothing empties the list, unlike a null profile, which brings back
    // all six devices.
    ModelProfile none;
    none.HWID = QStringLiteral("0x9999");
    m_page.LoadDevices(&none);
    EXPECT_EQ(List()->GetItemCount(), 0);

    m_page.LoadDevices(nullptr);
    EXPECT_EQ(List()->GetItemCount(), 6);
}

TEST_F(MassDeployBasePageTest, ARebuildLeavesNoTickAndSubmitDisabled)
{
    for (uint8_t i = 0; i < 2; ++i)
        AddDevice({"Unit", "192.168.1.10", 0x7001, i});
    m_page.LoadDevices(nullptr);
    List()->SetCheck(0, true);
    List()->SetCheck(1, true);
    // The ASSERTs that follow make sure both buttons were on, so the later checks really see them
    // turned off by the rebuild.
    Select(1);
    ASSERT_TRUE(m_container.submit);
    ASSERT_TRUE(m_container.applyToAll);
    m_page.LoadDevices(nullptr);
    EXPECT_EQ(List()->GetItemCount(), 2);
    EXPECT_FALSE(m_page.HasCheckedRow());
    EXPECT_FALSE(m_container.submit);
    EXPECT_FALSE(m_container.applyToAll);
    // The selection goes with the old rows, so no device is current until a row is selected again.
    EXPECT_EQ(m_page.CurrentDevice(), nullptr);
}

TEST_F(MassDeployBasePageTest, AnEmptyDeviceListLeavesBothButtonsDisabled)
{
    // Both flags are set beforehand, so finding them false proves that the page asked for it
    // instead of leaving the container's defaults.
    m_container.submit = true;
    m_container.applyToAll = true;
    m_page.show();
    EXPECT_EQ(List()->GetItemCount(), 0);
    EXPECT_FALSE(m_container.submit);
    EXPECT_FALSE(m_container.applyToAll);
}

TEST_F(MassDeployBasePageTest, TypedLoginsFollowTheirRules)
{
    CDevice* device = AddDevice({"Unit", "192.168.1.10", 0x7001, 1});
    SetLogin(device, "admin", "old-pw");
    m_page.LoadDevices(nullptr);
    // Six circles, for the stored "old-pw".
    const QString mask6(6, QChar(0x25CF));

    struct Case {
        const char* label;
        int column;
        QString typed;
        QString shown;
        const char* user;
        const char* password;
        bool refusalLogged;
    };
    const Case cases[] = {
        {"an empty user name keeps the stored one", CLoginTestPage::kColUserName, "", "admin", "admin", "old-pw", false},
        {"a user name is stored", CLoginTestPage::kColUserName, "operator", "operator", "operator", "old-pw", false},
        {"an empty password keeps the stored one", CLoginTestPage::kColPassword, "", mask6, "operator", "old-pw", false},
        {"a masked password is refused", CLoginTestPage::kColPassword, QString::fromUtf16(u"ab\u25CFcd"), mask6, "operator",
         "old-pw", true},
        {"a password is stored", CLoginTestPage::kColPassword, "new-pass", QString(8, QChar(0x25CF)), "operator", "new-pass",
         false},
        {"a user name goes into the code page", CLoginTestPage::kColUserName, QString::fromUtf16(u"J\u00F6rg\u20AC"),
         QString::fromUtf16(u"J\u00F6rg\u20AC"), "J\xF6rg\x80", "new-pass", false},
        {"so does a password", CLoginTestPage::kColPassword, QString::fromUtf16(u"p\u00E4ss"), QString(4, QChar(0x25CF)),
         "J\xF6rg\x80", "p\xE4ss", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so the log holds only what this one commit wrote.
        m_log.Clear();
        // CommitLoginCell returns the text the cell is to show. For a password that is the mask,
        // including after a refusal or an empty entry.
        EXPECT_EQ(m_page.CommitLoginCell(0, c.column, c.typed), c.shown);
        EXPECT_STREQ(device->GetUserName(), c.user);
        EXPECT_STREQ(device->GetPassword(), c.password);
        EXPECT_EQ(m_log.Lines(), c.refusalLogged ? QStringList({"Error: Invalid password.\r\nReload previous password."})
                                                 : QStringList());
    }
}

TEST_F(MassDeployBasePageTest, RefreshAndCancelGoWhereTheyBelong)
{
    m_page.RefreshOperationPage();
    EXPECT_EQ(m_container.refreshes, 1);
    EXPECT_FALSE(m_page.IsCancelRequested());
    // The cancel flag is set through the page interface and read on the page itself, to show that
    // both reach the same state.
    IMassDeployPage* link = &m_page;
    link->SetCancelRequested(true);
    EXPECT_TRUE(m_page.IsCancelRequested());
    // 1 is the value the page starts with, as nothing has set it here.
    EXPECT_EQ(m_page.GetOverwriteNetwork(), 1);
    m_page.SetFolder(QStringLiteral("/data/out"));
    EXPECT_EQ(m_page.GetFolder(), "/data/out");
}

} // namespace
