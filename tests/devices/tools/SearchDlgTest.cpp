// The search dialog's tabs and its LAN page: the combos from the model profiles, the enabled
// controls of each filter, the MAC edits' check, and a search against fake responders on
// loopback that keeps what the filter passes and logs each step.

#include "SearchDlg.h"
#include "ToolAddLocalDlg.h"
#include "ToolAddManualDlg.h"
#include "ToolGatewayDlg.h"

#include "SearchTestSupport.h"

#include "MyComboBox.h"
#include "ProgramSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Copies the shown texts in row order, so that one comparison checks the count, the order and the
// wording of a combo together.
QStringList Items(const QComboBox* combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

// Builds one device's reply for the fake responder. Only the last MAC byte varies, so it tells the
// answers of a test apart: last 0x04 is logged as 02-00-00-22-00-04. Without a product id the
// answer takes the one the N7600 Ethernet profile knows.
fakedev::SearchAnswer Answer(const char* name, const char* ip, uint8_t last, uint16_t productId = kEthernetId)
{
    fakedev::SearchAnswer answer;
    answer.serverName = name;
    answer.modHwId = productId;
    answer.ip = ip;
    answer.mac = {0x02, 0x00, 0x00, 0x22, 0x00, last};
    return answer;
}

// Adds an interface table and a progress host to the shared fixture. As members they are in place
// before a test body creates its dialog, and they go before the base destructor releases the
// device list and the profiles.
class SearchDlgTest : public SearchToolsTest {
protected:
    // Starts the responder and points the search at it; false when it cannot bind.
    bool Target(fakedev::CFakeSearchResponder& responder)
    {
        // The target is written to Profile.ini only after Start() succeeded, because && stops at
        // the first failure. Call this before OnSubmit(), or the search does not know the
        // responder.
        return responder.Start()
               && WriteSettingValue(GetProfileIniPath(), QStringLiteral("Dalvo"), QStringLiteral("SearchTargets"),
                                    QString::fromStdString(responder.Target()));
    }
    // Lists no interface until a test adds one; the tests without an interface rely on that.
    CListedInterfaceTable table;
    CModeRecordingHost host;
};

TEST_F(SearchDlgTest, ThreeTabsWithTheirPagesAndEveryCancelCloses)
{
    // Only the panel and the log are handed in; the dialog makes its three pages itself.
    CSearchDlg dialog(&panel, &log);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Search for Devices"));
    QTabWidget* tabs = dialog.Tabs();
    ASSERT_EQ(tabs->count(), 3);
    const char* texts[] = {"LAN", "WAN", "GVX"};
    QWidget* pages[] = {dialog.LocalPage(), dialog.ManualPage(), dialog.GatewayPage()};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), QString::fromLatin1(texts[i]));
        // The tab data carries the page number, the same number PageOf() takes.
        EXPECT_EQ(tabs->tabBar()->tabData(i).toInt(), i);
        EXPECT_EQ(dialog.PageOf(i), pages[i]);
    }
    // An index past the last tab gives a null page, not the last one.
    EXPECT_EQ(dialog.PageOf(3), nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);

    // isVisible() is true only when the parents are shown too, so the dialog must be shown before
    // the pages are compared.
    dialog.show();
    for (int i = 0; i < 3; ++i) {
        tabs->setCurrentIndex(i);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(pages[j]->isVisible(), i == j) << "tab " << i << " page " << j;
        EXPECT_FALSE(pages[i]->geometry().isEmpty());
        // A page's own position is relative to its parent, so its top left corner is mapped into
        // dialog coordinates before it is compared with the tab widget's area.
        EXPECT_TRUE(tabs->geometry().contains(pages[i]->mapTo(&dialog, QPoint(0, 0))));
    }

    const int cancelIds[] = {CToolAddLocalDlg::IDC_CANCEL, CToolAddManualDlg::IDC_CANCEL, CToolGatewayDlg::IDC_CANCEL};
    for (int i = 0; i < 3; ++i) {
        // The Cancel of the round before has hidden the dialog, so each round shows it again.
        dialog.show();
        // Rejected is 0, which is also a new dialog's result. Starting from -1 proves that this
        // Cancel set it.
        dialog.setResult(-1);
        // The buttons are found by object name, which is the control id in decimal digits. The tab
        // is not switched here: click() also works on a button whose page is hidden.
        auto* cancel = pages[i]->findChild<QPushButton*>(QString::number(cancelIds[i]));
        ASSERT_NE(cancel, nullptr) << i;
        cancel->click();
        EXPECT_FALSE(dialog.isVisible()) << i;
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << i;
    }
}

TEST_F(SearchDlgTest, LanCombosTakeMainUnitsOnlyWithoutRepeatedSeries)
{
    CToolAddLocalDlg page(&panel, &log, nullptr);
    // Two model files name the series N7600, yet it appears once. The X module has BrainModel=0,
    // so its series "Expansion" is left out.
    EXPECT_EQ(Items(page.SeriesCombo()), QStringList({"All", "K3100", "N7600"}));
    // The models come in alphabetical order below "All", not in the order the fixture writes their
    // files, which begins with N7600 Ethernet.
    EXPECT_EQ(Items(page.ModelCombo()), QStringList({"All", "K3100 sixteen inputs", "N7600 Cellular", "N7600 Ethernet"}));
    EXPECT_EQ(page.SeriesCombo()->currentIndex(), 0);
    EXPECT_EQ(page.ModelCombo()->currentIndex(), 0);
    // "All" carries no item data, which sets it apart from a series that happens to have that
    // name.
    EXPECT_FALSE(page.SeriesCombo()->itemData(0).isValid());
    EXPECT_EQ(page.FirstIp()->text(), QStringLiteral("192.168.1.1"));
    EXPECT_EQ(page.LastIp()->text(), QStringLiteral("192.168.1.254"));
    EXPECT_EQ(page.MaskIp()->text(), QStringLiteral("255.255.255.0"));
    EXPECT_EQ(page.MacEdit(0)->text(), QStringLiteral("00"));
    EXPECT_EQ(page.MacEdit(2)->text(), QStringLiteral("01"));
    EXPECT_EQ(page.MacEdit(1)->maxLength(), 2);
    // The first three MAC bytes are fixed text; the three edits supply only the last three.
    EXPECT_EQ(page.PrefixLabel()->text(), QStringLiteral("02 : 00 : 00 : "));
    EXPECT_TRUE(page.Radio(CToolAddLocalDlg::IDC_RADIO_SERIES)->isChecked());
    // "to" is checked while the series radio is checked as well, so the range choice is a group of
    // its own beside the filter choice.
    EXPECT_TRUE(page.Radio(CToolAddLocalDlg::IDC_RADIO_TO)->isChecked());
}

TEST_F(SearchDlgTest, EachFilterRadioEnablesItsControls)
{
    CToolAddLocalDlg page(&panel, &log, nullptr);
    using P = CToolAddLocalDlg;
    // series, model, MAC edits, "to"/"Mask"/first, last and hint, mask
    const struct {
        // The control id to click, also printed on failure to show which row went wrong.
        int radio;
        bool series, model, mac, ip, last, mask;
    } rows[] = {
        {P::IDC_RADIO_SERIES, true, false, false, false, false, false},
        {P::IDC_RADIO_MODEL, false, true, false, false, false, false},
        {P::IDC_RADIO_MAC, false, false, true, false, false, false},
        {P::IDC_RADIO_IP, false, false, false, true, true, false},
        {P::IDC_RADIO_MASK, false, false, false, true, false, true},
        {P::IDC_RADIO_TO, false, false, false, true, true, false},
    };
    for (const auto& row : rows) {
        // click() does nothing on a disabled button, so the order of the rows matters: the IP row
        // has to enable "Mask" and "to" before the last two rows can click them.
        page.Radio(row.radio)->click();
        EXPECT_EQ(page.SeriesCombo()->isEnabled(), row.series) << row.radio;
        EXPECT_EQ(page.ModelCombo()->isEnabled(), row.model) << row.radio;
        EXPECT_EQ(page.MacEdit(0)->isEnabled(), row.mac) << row.radio;
        EXPECT_EQ(page.PrefixLabel()->isEnabled(), row.mac) << row.radio;
        EXPECT_EQ(page.FirstIp()->isEnabled(), row.ip) << row.radio;
        EXPECT_EQ(page.Radio(P::IDC_RADIO_MASK)->isEnabled(), row.ip) << row.radio;
        EXPECT_EQ(page.LastIp()->isEnabled(), row.last) << row.radio;
        EXPECT_EQ(page.LastHint()->isEnabled(), row.last) << row.radio;
        EXPECT_EQ(page.MaskIp()->isEnabled(), row.mask) << row.radio;
    }
    // Choosing "By IP Address" again starts with "to".
    page.Radio(P::IDC_RADIO_MASK)->click();
    // The IP filter is already the chosen one here, so the click itself has to bring back "to",
    // even without a change of filter.
    page.Radio(P::IDC_RADIO_IP)->click();
    EXPECT_TRUE(page.Radio(P::IDC_RADIO_TO)->isChecked());
    EXPECT_FALSE(page.MaskIp()->isEnabled());
}

// Each row puts a text into one edit and runs the check, then compares the text left in the edit
// and whether a warning came up. Accepted digits are shown in upper case; an empty edit is
// accepted as it is.
TEST_F(SearchDlgTest, MacEditsTakeHexDigitsOnly)
{
    CToolAddLocalDlg page(&panel, &log, nullptr);
    page.Radio(CToolAddLocalDlg::IDC_RADIO_MAC)->click();
    const struct {
        int edit;
        const char* typed;
        const char* shown;
        bool refused;
    } rows[] = {
        {1, "1a", "1A", false},
        {0, "FF", "FF", false},
        {2, "G", "01", true},
        {1, "0x", "00", true},
        {0, "", "", false},
    };
    for (const auto& row : rows) {
        // Clearing first makes the count below belong to this row alone.
        prompter.Clear();
        page.MacEdit(row.edit)->setText(QString::fromLatin1(row.typed));
        // setText() does not emit textEdited as typing does, so the check is called directly.
        page.OnMacEdited(row.edit);
        // A refused text gives way to the edit's starting value, not to the last accepted one:
        // edit 1 holds "1A" after the first row, but "0x" turns it into "00". Edit 2 goes back to
        // "01".
        EXPECT_EQ(page.MacEdit(row.edit)->text(), QString::fromLatin1(row.shown)) << row.typed;
        // Last() below needs a recorded prompt, so a wrong count ends the test here.
        ASSERT_EQ(prompter.Count(), row.refused ? 1u : 0u) << row.typed;
        if (row.refused) {
            EXPECT_EQ(prompter.Last().text, QStringLiteral("Illegal MAC address value"));
            EXPECT_EQ(prompter.Last().kind, PromptKind::TopmostWarning);
        }
    }
    // The last row left edit 0 empty, so all three are set again before the filter is read.
    page.MacEdit(0)->setText(QStringLiteral("00"));
    page.MacEdit(1)->setText(QStringLiteral("1A"));
    page.MacEdit(2)->setText(QStringLiteral("FF"));
    const SearchFilter filter = page.CurrentFilter();
    EXPECT_EQ(filter.kind, SearchFilter::Kind::MacAddress);
    // The fixed prefix 02 00 00 is followed by the edits in order: 00, 1A, FF.
    EXPECT_EQ(filter.mac, (std::array<uint8_t, 6>{0x02, 0x00, 0x00, 0x00, 0x1A, 0xFF}));
}

TEST_F(SearchDlgTest, ControlsMakeTheFilter)
{
    CToolAddLocalDlg page(&panel, &log, nullptr);
    page.Radio(CToolAddLocalDlg::IDC_RADIO_IP)->click();
    page.FirstIp()->setText(QStringLiteral("10.0.5.1"));
    // An empty last address is not refused; it reaches the filter as 0.
    page.LastIp()->setText(QString());
    SearchFilter filter = page.CurrentFilter();
    EXPECT_EQ(filter.kind, SearchFilter::Kind::IpAddress);
    EXPECT_EQ(filter.ipMode, SearchFilter::IpMode::Range);
    EXPECT_EQ(filter.first, 0x0A000501u);
    EXPECT_EQ(filter.last, 0u);
    page.Radio(CToolAddLocalDlg::IDC_RADIO_MASK)->click();
    EXPECT_EQ(page.CurrentFilter().ipMode, SearchFilter::IpMode::Mask);
    EXPECT_EQ(page.CurrentFilter().mask, 0xFFFFFF00u);

    page.Radio(CToolAddLocalDlg::IDC_RADIO_SERIES)->click();
    EXPECT_TRUE(page.CurrentFilter().allSeries);
    // Row 0 is "All", which sets allSeries above. Row 2 is N7600, after K3100.
    page.SeriesCombo()->setCurrentIndex(2);
    filter = page.CurrentFilter();
    EXPECT_EQ(filter.kind, SearchFilter::Kind::Series);
    EXPECT_FALSE(filter.allSeries);
    EXPECT_EQ(filter.series, QStringLiteral("N7600"));
    page.Radio(CToolAddLocalDlg::IDC_RADIO_MODEL)->click();
    page.ModelCombo()->setCurrentIndex(1);
    filter = page.CurrentFilter();
    EXPECT_EQ(filter.kind, SearchFilter::Kind::Model);
    EXPECT_EQ(filter.model, QStringLiteral("K3100 sixteen inputs"));
}

TEST_F(SearchDlgTest, SubmitKeepsWhatTheFilterPassesAndLogsEachStep)
{
    table.Add(4, "Test Ethernet", Ipv4(127, 0, 22, 200));
    fakedev::CFakeSearchResponder responder("127.0.22.1");
    // Three answers lie in 10.0.5.x and one in 10.0.6.x. "Odd" passes the address filter but has a
    // product id without a profile, so being kept and being added can be told apart.
    responder.SetAnswers({Answer("Pump", "10.0.5.7", 0x01), Answer("Tank", "10.0.6.8", 0x02),
                          Answer("Gate", "10.0.5.9", 0x03), Answer("Odd", "10.0.5.10", 0x04, kStrangerId)});
    if (!Target(responder))
        GTEST_SKIP() << "cannot bind the search responder";

    CToolAddLocalDlg page(&panel, &log, nullptr);
    // The IP filter comes first, because "Mask" is disabled until it is chosen.
    page.Radio(CToolAddLocalDlg::IDC_RADIO_IP)->click();
    page.Radio(CToolAddLocalDlg::IDC_RADIO_MASK)->click();
    page.FirstIp()->setText(QStringLiteral("10.0.5.1"));
    // The recording host runs the work inside the call, so the log, the panel and the device list
    // can be read right after it.
    page.OnSubmit();

    const QStringList lines = log.Lines();
    // Begin, three kept devices, the total and End make six lines; the indexes below depend on it.
    ASSERT_EQ(lines.size(), 6) << lines.join(u'|').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[Auto-Search] Begin..."));
    // The results are walked from the last: each kept one is logged with its title.
    EXPECT_EQ(lines[1], QStringLiteral("[Auto-Search] Device  10.0.5.10 (02-00-00-22-00-04) has been found."));
    EXPECT_EQ(lines[2], QStringLiteral("[Auto-Search] Device N7600 Ethernet 10.0.5.9 (02-00-00-22-00-03) has been found."));
    EXPECT_EQ(lines[3], QStringLiteral("[Auto-Search] Device N7600 Ethernet 10.0.5.7 (02-00-00-22-00-01) has been found."));
    // The total counts all four answers received, including Tank, which the filter dropped and
    // which has no line of its own.
    EXPECT_EQ(lines[4], QStringLiteral("[Auto-Search] A total of 4 device(s) have been found."));
    EXPECT_EQ(lines[5], QStringLiteral("[Auto-Search] End"));
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_EQ(host.modes, std::vector<int>({CDeviceMgr::kSearchProgressMode}));
    // The tree is expanded and relabelled once, after the devices were added, not once for each
    // device.
    EXPECT_EQ(panel.calls, QStringList({"AddNew", "Expand", "Relabel"}));

    // Three results stay; the panel added the two whose model is known.
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    EXPECT_EQ(devices->GetSearchResults().size(), 3u);
    ASSERT_EQ(devices->GetCount(), 2);
    // The panel walks the results from the front, so the devices stand in answer order although
    // the log lists them from the back.
    EXPECT_STREQ(devices->GetAt(0)->GetRecord().ServerName, "Pump");
    EXPECT_STREQ(devices->GetAt(1)->GetRecord().ServerName, "Gate");
}

TEST_F(SearchDlgTest, WithoutInterfaceNothingFoundSaysOnlyTheTargetsWereAsked)
{
    // No interface is listed and no target answers: one message says why, nothing is added.
    CToolAddLocalDlg page(&panel, &log, nullptr);
    // Target() is not called, so no responder runs and the search has nothing that could answer.
    page.OnSubmit();
    const QString line = QStringLiteral("Auto Search Device found no device: no network interface was found, so "
                                        "only the search targets of Profile.ini [Dalvo] SearchTargets were asked.");
    // The explanation takes the place of the total line; the log, the box and the status text all
    // carry the same words.
    EXPECT_EQ(log.Lines(), QStringList({"[Auto-Search] Begin...", line, "[Auto-Search] End"}));
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_EQ(prompter.Last().text, line);
    EXPECT_EQ(page.StatusText(), line);
    // With nothing found the panel is not asked at all, not even to expand or relabel.
    EXPECT_TRUE(panel.calls.isEmpty());
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 0);
}

TEST_F(SearchDlgTest, WithoutInterfaceTheTargetsDevicesAreListed)
{
    // The interface table stays empty, so the devices can come only through the search target.
    fakedev::CFakeSearchResponder responder("127.0.22.2");
    responder.SetAnswers({Answer("Pump", "10.0.5.7", 0x11), Answer("Tank", "10.0.6.8", 0x12)});
    if (!Target(responder))
        GTEST_SKIP() << "cannot bind the search responder";
    CToolAddLocalDlg page(&panel, &log, nullptr);
    // The page still has its starting filter, all series, so both answers pass.
    page.OnSubmit();
    EXPECT_EQ(prompter.Count(), 0u);
    // The status text keeps the total line, not the "End" line that closes the log in the other
    // runs.
    EXPECT_EQ(page.StatusText(), QStringLiteral("[Auto-Search] A total of 2 device(s) have been found."));
    EXPECT_EQ(panel.calls, QStringList({"AddNew", "Expand", "Relabel"}));
    EXPECT_EQ(CDeviceMgr::GetInstance()->GetCount(), 2);
}

} // namespace
