// The accessible-address page on the shipped models: the rows of the entries and the switch that
// enables them, the ticks stored per entry, the address and netmask edited over their cells and
// stored into that entry only (a netmask the device cannot use refused), the hot cells, and a
// K3100 head without rows.

#include "SecurityAccessControlSetting.h"

#include "SecurityPagesTestSupport.h"

#include "IPAddressCtrl.h"
#include "InCellListCtrl.h"

#include "AddressFieldText.h"
#include "properties/DeviceGeneralInfoProperty.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using Page = CSecurityAccessControlSetting;

// The base constructor has loaded the model profiles before the initializer list adds the
// N7600-C8A2. Tests set the configuration through Info and Entry first, then call Open, and
// compare the page's list with the stored entries afterwards.
class SecurityAccessControlSettingTest : public SecurityPagesTest {
protected:
    SecurityAccessControlSettingTest() : m_config(Add("N7600-C8A2")) {}

    CAccessIpEntry* Entry(int index) const { return Info(m_config)->GetAccessIpList().at(size_t(index)); }
    // Hides the base template of the same name, so a test that needs another configuration calls
    // SecurityPagesTest::Open itself.
    Page& Open() { return SecurityPagesTest::Open<Page>(m_config); }
    // Clicks the cell, types the address over it and clicks elsewhere.
    void EditCell(Page& page, int row, int column, const QString& text)
    {
        m_harness.ClickCell(page.List(), row, column);
        // A failed assertion returns from EditCell but not from the calling test, which goes on to
        // its own checks.
        ASSERT_TRUE(page.CellAddress()->isVisible());
        page.CellAddress()->ClearAddress();
        // Typing starts in the first of the address fields, so the whole dotted text has to be
        // entered from its first number.
        m_harness.Focus(page.CellAddress()->FieldEdit(0));
        m_harness.Type(text);
        // The value is stored on leaving the editor, so callers look at the entry after this step.
        m_harness.Leave();
        m_harness.Activate();
    }

    CDeviceConfig* m_config;
};

TEST_F(SecurityAccessControlSettingTest, OpensWithOneRowPerEntryAndTheListEnabledByTheSwitch)
{
    // Set before Open, because the page takes its switch, ticks and texts from the configuration
    // as it opens.
    Info(m_config)->SetAccessIpEnable(1);
    Entry(2)->SetEnable(1);
    Entry(2)->SetIP(QStringLiteral("10.0.0.7"));
    Page& page = Open();
    EXPECT_EQ(page.SwitchBox()->text(), "Only allow below IP address to access Modbus address");
    EXPECT_TRUE(page.SwitchBox()->isChecked());
    EXPECT_TRUE(page.List()->isEnabled());
    ASSERT_EQ(page.List()->GetItemCount(), 10) << "IPAccessibleCount of the model";
    // Rows are numbered from 0, so the row with index 3 shows "3".
    EXPECT_EQ(page.List()->GetItemText(3, Page::kNumberColumn), "3");
    EXPECT_EQ(page.List()->GetItemText(2, Page::kAddressColumn), "10.0.0.7");
    EXPECT_EQ(page.List()->GetItemText(2, Page::kNetmaskColumn), "255.255.255.0");
    EXPECT_TRUE(page.List()->GetCheck(2));
    EXPECT_FALSE(page.List()->GetCheck(1));
    // Ticking row 2 while filling must not write back to the configuration; entry 1, which was
    // never enabled, still holds 0.
    EXPECT_EQ(Entry(1)->GetEnable(), 0) << "filling the rows stores no tick";
    QColor background, text;
    ASSERT_TRUE(page.List()->GetCellColors(0, Page::kNumberColumn, &background, &text));
    EXPECT_EQ(background, QColor(Qt::white));
    EXPECT_EQ(text, QColor(150, 150, 150));
    EXPECT_EQ(page.List()->currentIndex().row(), 0);
}

TEST_F(SecurityAccessControlSettingTest, TheSwitchEnablesTheListAndKeepsItsEntriesAndTicks)
{
    Info(m_config)->SetAccessIpEnable(1);
    Entry(0)->SetEnable(1);
    Page& page = Open();
    // The switch starts on, so this click turns it off: the stored value goes from 1 to 0 and the
    // list is greyed, while the tick of entry 0 stays both stored and shown.
    m_harness.Click(page.SwitchBox());
    EXPECT_EQ(Info(m_config)->GetAccessIpEnable(), 0);
    EXPECT_FALSE(page.List()->isEnabled());
    EXPECT_EQ(Entry(0)->GetEnable(), 1);
    EXPECT_TRUE(page.List()->GetCheck(0));
    m_harness.Click(page.SwitchBox());
    EXPECT_EQ(Info(m_config)->GetAccessIpEnable(), 1);
    EXPECT_TRUE(page.List()->isEnabled());
}

TEST_F(SecurityAccessControlSettingTest, ARowsTickStoresItsEntrysEnable)
{
    Info(m_config)->SetAccessIpEnable(1);
    Page& page = Open();
    page.List()->SetCheck(4, true);
    EXPECT_EQ(Entry(4)->GetEnable(), 1);
    page.List()->SetCheck(4, false);
    EXPECT_EQ(Entry(4)->GetEnable(), 0);
    // The neighbouring entry shows that the row index reaches its own entry, without a shift by
    // one.
    EXPECT_EQ(Entry(3)->GetEnable(), 0);
}

TEST_F(SecurityAccessControlSettingTest, AnAddressOrNetmaskTypedOverItsCellIsStoredInThatEntryOnly)
{
    Info(m_config)->SetAccessIpEnable(1);
    Page& page = Open();
    EditCell(page, 1, Page::kNetmaskColumn, QStringLiteral("255.255.0.0"));
    EXPECT_FALSE(page.CellAddress()->isVisible());
    EXPECT_EQ(Entry(1)->GetMask(), "255.255.0.0");
    EXPECT_EQ(page.List()->GetItemText(1, Page::kNetmaskColumn), "255.255.0.0");
    EXPECT_EQ(Entry(0)->GetMask(), "255.255.255.0");
    EXPECT_EQ(Entry(2)->GetMask(), "255.255.255.0");
    EXPECT_EQ(Entry(1)->GetIP(), "0.0.0.0");

    EditCell(page, 5, Page::kAddressColumn, QStringLiteral("192.168.3.9"));
    EXPECT_EQ(Entry(5)->GetIP(), "192.168.3.9");
    EXPECT_EQ(page.List()->GetItemText(5, Page::kAddressColumn), "192.168.3.9");
    EXPECT_EQ(Entry(5)->GetMask(), "255.255.255.0");
    // Neither of the two accepted edits brought up a box.
    EXPECT_EQ(m_box.Count(), 0u);
}

TEST_F(SecurityAccessControlSettingTest, ANetmaskTheDeviceCannotUseIsRefusedAndTheStoredOneKept)
{
    Info(m_config)->SetAccessIpEnable(1);
    Page& page = Open();
    // The first mask has zero bits between its one bits; the second is contiguous, but its 32 one
    // bits leave none for a host.
    for (const char* mask : {"255.0.255.0", "255.255.255.255"}) {
        // Cleared for each mask, so the count of 1 below belongs to this edit alone.
        m_box.Recorder().Clear();
        EditCell(page, 0, Page::kNetmaskColumn, QString::fromLatin1(mask));
        // The prompter takes the focus as a message box does, so an exact count also shows that
        // the focus change does not bring a second refusal.
        ASSERT_EQ(m_box.Count(), 1u) << mask;
        EXPECT_EQ(m_box.Recorder().Last().text, "The Netmask is invalid.");
        EXPECT_EQ(Entry(0)->GetMask(), "255.255.255.0") << mask;
        // The cell goes back to the stored mask as well, so the list and the entry still agree
        // after a refusal.
        EXPECT_EQ(page.List()->GetItemText(0, Page::kNetmaskColumn), "255.255.255.0") << mask;
    }
}

TEST_F(SecurityAccessControlSettingTest, OnlyTheAddressCellsAreHotAndOpenTheEditor)
{
    Info(m_config)->SetAccessIpEnable(1);
    Page& page = Open();
    m_harness.HoverCell(page.List(), 2, Page::kAddressColumn);
    EXPECT_EQ(page.List()->HotRow(), 2);
    EXPECT_EQ(page.List()->HotColumn(), Page::kAddressColumn);
    m_harness.HoverCell(page.List(), 2, Page::kNumberColumn);
    // Moving from an address cell to the number column clears the hot cell, which the list reports
    // as row -1.
    EXPECT_EQ(page.List()->HotRow(), -1);
    m_harness.ClickCell(page.List(), 2, Page::kNumberColumn);
    EXPECT_FALSE(page.CellAddress()->isVisible());
    m_harness.ClickCell(page.List(), 2, Page::kNetmaskColumn);
    ASSERT_TRUE(page.CellAddress()->isVisible());
    QString shown;
    // The editor opens with the cell's present value, so the user changes the stored mask instead
    // of starting from an empty field.
    GetIPAddressCtrlText(*page.CellAddress(), shown);
    EXPECT_EQ(shown, "255.255.255.0");
    m_harness.HoverCell(page.List(), 3, Page::kAddressColumn);
    EXPECT_EQ(page.List()->HotRow(), -1) << "no hot cell while the editor is open";
}

TEST_F(SecurityAccessControlSettingTest, AnEntryGoneWhileItsCellIsEditedIsReportedInTheLogAndABox)
{
    Info(m_config)->SetAccessIpEnable(1);
    Page& page = Open();
    // Row 9 is the last of the ten rows, and its editor is open when the configuration goes away.
    m_harness.ClickCell(page.List(), 9, Page::kAddressColumn);
    ASSERT_TRUE(page.CellAddress()->isVisible());
    // The configuration is taken from the page while the editor is open.
    m_box.Recorder().Clear();
    page.SetDeviceConfig(nullptr);
    // Leaving tries to store the address, and without a configuration there is no entry to store
    // it in: the failure gives one box and the same text in the log.
    m_harness.Leave();
    m_harness.Activate();
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, "Failed to get accessible IP address information.");
    EXPECT_TRUE(m_log.Contains(QStringLiteral("Failed to get accessible IP address information.")));
}

TEST_F(SecurityAccessControlSettingTest, AK3100HeadShowsNoRows)
{
    CDeviceConfig* k3100 = Add("K3100-D16");
    // The model does hold entries, so the empty list below comes from the page's handling of the
    // series and not from an empty configuration.
    ASSERT_FALSE(Info(k3100)->GetAccessIpList().empty());
    Page& page = SecurityPagesTest::Open<Page>(k3100);
    EXPECT_EQ(page.List()->GetItemCount(), 0);
}

} // namespace
