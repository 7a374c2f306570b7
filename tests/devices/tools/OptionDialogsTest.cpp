/*
 * Checks the dialogs for the network interface, the options and the start-up question, mostly by
 * what they leave in the profile ini. A test stores settings or fills the interface table first,
 * then builds the dialog, which reads them as it is made, sets its widgets and calls accept() or
 * reject(). Message boxes, folder windows and file dialogs are replaced by recorders, so no test
 * waits for a user. What gets stored depends on how a dialog ends: the options write their folders
 * even if the timeout is then refused, and the start-up question writes its answer either way.
 */
#include "InterfaceSetting.h"
#include "NetworkInterfaceDlg.h"
#include "PreferenceDlg.h"
#include "ShellFolders.h"
#include "StartSearchAskDlg.h"

#include "FileDialogs.h"
#include "ProfileIni.h"
#include "ProgramSettings.h"
#include "RecordingPrompter.h"
#include "TestFolders.h"
#include "DeviceContactSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

QString Stored(const QString& section, const QString& key)
{
    return IniReadString(section, key, QStringLiteral("<none>"), GetProfileIniPath());
}

// Takes the place of the system's folder window for as long as it lives: the constructor installs
// it and the destructor removes it. A test has to create it before clicking a button that opens a
// folder.
class CRecordingFolderOpener final : public IFolderOpener {
public:
    CRecordingFolderOpener() { SetFolderOpener(this); }
    ~CRecordingFolderOpener() override { SetFolderOpener(nullptr); }
    bool OpenFolder(const QString& folder) override
    {
        // Records the request and reports success, so the dialog goes on as if a window had
        // opened.
        opened.push_back(folder);
        return true;
    }
    QStringList opened;
};

// Stands in for the file dialogs during its lifetime and gives the same prepared answer to each of
// them. The answer starts empty, which is how a cancelled dialog looks to the caller.
class CAnsweringFileDialogs final : public IFileDialogs {
public:
    CAnsweringFileDialogs() { SetFileDialogs(this); }
    ~CAnsweringFileDialogs() override { SetFileDialogs(nullptr); }
    QString OpenFile(const QString& filter, const QString&) override
    {
        // The filter and the start folder are kept so that a test can check what the dialog was
        // asked to offer.
        lastFilter = filter;
        return answer;
    }
    QString SaveFile(const QString&, const QString&) override { return answer; }
    QString BrowseFolder(QWidget*, const QString& initialFolder) override
    {
        lastInitial = initialFolder;
        return answer;
    }
    QString answer, lastFilter, lastInitial;
};

// GoogleTest builds a new fixture for each test, so stored settings, recorded boxes and listed
// interfaces do not carry over from one test to the next.
class OptionDialogs : public ::testing::Test {
protected:
    CTestFolders folders;
    CRecordingPrompter prompter;
    CListedInterfaceTable table;
};

// ---- network interface ----

TEST_F(OptionDialogs, InterfaceChoiceFollowsTheStoredName)
{
    // Five interfaces, of which only 2 and 4 can be chosen. Interface 2 has blanks around its
    // name, so its entry in the list has to be trimmed.
    table.Add(1, "lo", Ipv4(127, 0, 0, 1), kIfTypeLoopback);
    table.Add(2, "  Intel Ethernet  ", Ipv4(192, 168, 1, 10));
    table.Add(3, "Down Adapter", Ipv4(10, 0, 0, 5), kIfTypeEthernet, false);
    table.Add(4, "Wireless LAN", Ipv4(192, 168, 2, 10), kIfTypeWireless);
    table.Add(5, "No Address", 0);

    // The stored name has to match a whole entry, apart from letter case: "wireless lan" finds
    // "Wireless LAN", but "Wireless" does not. Without a match the first entry is taken, so a
    // stored interface that has vanished still gives a usable choice.
    const struct {
        const char* name;
        const char* stored;
        const char* selected;
    } rows[] = {
        {"exact name", "Wireless LAN", "Wireless LAN"},
        {"letter case ignored", "wireless lan", "Wireless LAN"},
        {"trimmed description matches", "Intel Ethernet", "Intel Ethernet"},
        {"vanished interface gives the first", "USB Modem", "Intel Ethernet"},
        {"a prefix is not a match", "Wireless", "Intel Ethernet"},
        {"empty name gives the first", "", "Intel Ethernet"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CNetworkInterfaceDlg dlg(QString::fromUtf8(row.stored));
        ASSERT_EQ(dlg.InterfaceCombo()->count(), 2); // loopback, down and address-less ones are left out
        EXPECT_EQ(dlg.InterfaceCombo()->itemText(0), QStringLiteral("Intel Ethernet"));
        EXPECT_TRUE(dlg.InterfaceCombo()->isEnabled());
        // The combo box already shows a choice, but the result stays empty until the dialog is
        // accepted.
        EXPECT_TRUE(dlg.GetSelectedInterface().isEmpty());
        dlg.accept();
        EXPECT_EQ(dlg.GetSelectedInterface(), QString::fromUtf8(row.selected));
    }
}

// Loopback alone does not count as a choice. The dialog can still be accepted, so a caller has to
// be ready for an empty name even after OK.
TEST_F(OptionDialogs, NoUsableInterfaceDisablesTheChoiceAndGivesAnEmptyName)
{
    table.Add(1, "lo", Ipv4(127, 0, 0, 1), kIfTypeLoopback);
    CNetworkInterfaceDlg dlg(QStringLiteral("Intel Ethernet"));
    EXPECT_EQ(dlg.InterfaceCombo()->count(), 0);
    EXPECT_FALSE(dlg.InterfaceCombo()->isEnabled());
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSelectedInterface(), QString());
}

// A matching interface is preselected here, so an empty result shows that reject() hands nothing
// over.
TEST_F(OptionDialogs, CancelLeavesTheResultEmpty)
{
    table.Add(2, "Intel Ethernet", Ipv4(192, 168, 1, 10));
    CNetworkInterfaceDlg dlg(QStringLiteral("Intel Ethernet"));
    dlg.reject();
    EXPECT_EQ(dlg.GetSelectedInterface(), QString());
}

TEST_F(OptionDialogs, InterfaceSettingRoundTrip)
{
    EXPECT_EQ(GetNetworkInterfaceName(), QString());
    ASSERT_TRUE(SetNetworkInterfaceName(QStringLiteral("Intel Ethernet")));
    EXPECT_EQ(GetNetworkInterfaceName(), QStringLiteral("Intel Ethernet"));
    EXPECT_EQ(Stored(QStringLiteral("general"), QStringLiteral("networkinterface")), QStringLiteral("Intel Ethernet"));
    // Written as it is, the line break would end the value and "[Other]" would open a new section
    // in the ini, so such a name is refused.
    EXPECT_FALSE(SetNetworkInterfaceName(QStringLiteral("a\r\n[Other]"))); // no line of its own
}

// ---- options ----

TEST_F(OptionDialogs, OptionsShowTheStoredSettings)
{
    // All values differ from one another and are stored before the dialog is built, because its
    // widgets are filled at that point.
    ASSERT_TRUE(SetProjectPath(folders.Path(QStringLiteral("p/Site.prj"))));
    ASSERT_TRUE(SetLogFolder(folders.Path(QStringLiteral("logs"))));
    ASSERT_TRUE(SetSearchTimeout(QStringLiteral("7")));
    ASSERT_TRUE(SetAskSearch(QStringLiteral("0")));
    CPreferenceDlg dlg;
    EXPECT_EQ(dlg.ProjectPathEdit()->text(), folders.Path(QStringLiteral("p/Site.prj")));
    EXPECT_EQ(dlg.LogFolderEdit()->text(), folders.Path(QStringLiteral("logs")));
    EXPECT_EQ(dlg.TimeoutEdit()->text(), QStringLiteral("7"));
    EXPECT_EQ(dlg.TimeoutEdit()->maxLength(), 2);
    EXPECT_FALSE(dlg.AskSearchCheck()->isChecked());
}

// Accepting works in steps: the two folders are stored first, then the timeout is checked, and
// only after that are the timeout and the start-up question stored. A refusal therefore leaves the
// folders changed and the rest as before.
TEST_F(OptionDialogs, TimeoutIsCheckedAfterTheFoldersAreStored)
{
    // There are two messages: an empty text or a zero gets 5350, a number above 60 gets 65095.
    // "00" counts as zero. "09" is a valid 9 and is stored as typed, with its leading zero.
    const struct {
        const char* name;
        const char* typed;
        bool accepted;
        int messageId; // 0: no message
        const char* message;
    } rows[] = {
        {"empty", "", false, 5350, "\"Timeout\" Range: 1-60."},
        {"zero", "0", false, 5350, "\"Timeout\" Range: 1-60."},
        {"zeros", "00", false, 5350, "\"Timeout\" Range: 1-60."},
        {"over the range", "75", false, 65095, "The number should be between 1 and 60."},
        {"upper limit", "60", true, 0, ""},
        {"lower limit", "1", true, 0, ""},
        {"leading zero", "09", true, 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        prompter.Clear();
        // Each row starts from the same stored values, all different from what is entered below,
        // so that a changed setting can be told from an untouched one.
        ASSERT_TRUE(SetSearchTimeout(QStringLiteral("4")));
        ASSERT_TRUE(SetProjectPath(folders.Path(QStringLiteral("old.prj"))));
        ASSERT_TRUE(SetAskSearch(QStringLiteral("1")));
        CPreferenceDlg dlg;
        // Shown, so that isVisible() below can tell a dialog that closed from one that stayed
        // open.
        dlg.show();
        dlg.ProjectPathEdit()->setText(folders.Path(QStringLiteral("new/Plant.prj")));
        dlg.LogFolderEdit()->setText(folders.Path(QStringLiteral("newlogs")));
        dlg.TimeoutEdit()->setText(QString::fromUtf8(row.typed));
        dlg.AskSearchCheck()->setChecked(false);
        dlg.accept();

        // Checked before the rows part ways, since the folders are stored in both cases.
        EXPECT_EQ(Stored(QStringLiteral("Database"), QStringLiteral("Path")), folders.Path(QStringLiteral("new/Plant.prj")));
        EXPECT_EQ(Stored(QStringLiteral("Log"), QStringLiteral("Path")), folders.Path(QStringLiteral("newlogs")));
        if (row.accepted) {
            EXPECT_FALSE(dlg.isVisible());
            EXPECT_EQ(dlg.result(), QDialog::Accepted);
            EXPECT_EQ(prompter.Count(), 0u);
            EXPECT_EQ(Stored(QStringLiteral("General"), QStringLiteral("Timeout")), QString::fromUtf8(row.typed));
            EXPECT_EQ(Stored(QStringLiteral("General"), QStringLiteral("AskSearch")), QStringLiteral("0"));
        } else {
            EXPECT_TRUE(dlg.isVisible());
            ASSERT_EQ(prompter.Count(), 1u);
            EXPECT_EQ(prompter.Last().stringId, row.messageId);
            EXPECT_EQ(prompter.Last().text, QString::fromUtf8(row.message));
            // After a refusal the field goes back to the stored 4 and does not keep the wrong
            // text.
            EXPECT_EQ(dlg.TimeoutEdit()->text(), QStringLiteral("4"));
            EXPECT_EQ(GetSearchTimeout(), 4);
            EXPECT_EQ(Stored(QStringLiteral("General"), QStringLiteral("AskSearch")), QStringLiteral("1"));
        }
    }
}

// The validator is asked directly, because setText() would take any text without consulting it. It
// keeps letters out; the range is left to accept(), which is why the table above can hold "75".
TEST_F(OptionDialogs, OnlyTheDigitsOfTheTimeoutCanBeTyped)
{
    CPreferenceDlg dlg;
    QString text = QStringLiteral("5a");
    int pos = 0;
    EXPECT_EQ(dlg.TimeoutEdit()->validator()->validate(text, pos), QValidator::Invalid);
    text = QStringLiteral("45");
    EXPECT_EQ(dlg.TimeoutEdit()->validator()->validate(text, pos), QValidator::Acceptable);
}

// The refused accept() has already stored the log folder, and the later cancel does not take it
// back. The 9 typed in between is valid but never accepted, so the timeout stays at 4.
TEST_F(OptionDialogs, CancelAfterARefusedTimeoutKeepsOnlyTheFolders)
{
    ASSERT_TRUE(SetSearchTimeout(QStringLiteral("4")));
    CPreferenceDlg dlg;
    dlg.show();
    dlg.LogFolderEdit()->setText(folders.Path(QStringLiteral("kept")));
    dlg.TimeoutEdit()->setText(QStringLiteral("0"));
    dlg.accept();
    dlg.TimeoutEdit()->setText(QStringLiteral("9"));
    dlg.reject();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(GetLogFolder(), folders.Path(QStringLiteral("kept")));
    EXPECT_EQ(GetSearchTimeout(), 4);
}

// The typed paths are deliberately different from the stored ones, to show which of them the
// buttons use. For the project it is the folder of the stored file that opens: "db/Plexaro.prj"
// gives "db".
TEST_F(OptionDialogs, OpenButtonsShowTheStoredFoldersNotTheTypedOnes)
{
    CRecordingFolderOpener opener;
    ASSERT_TRUE(SetProjectPath(folders.Path(QStringLiteral("db/Plexaro.prj"))));
    ASSERT_TRUE(SetLogFolder(folders.Path(QStringLiteral("logs"))));
    CPreferenceDlg dlg;
    dlg.ProjectPathEdit()->setText(QStringLiteral("/elsewhere/x.prj"));
    dlg.LogFolderEdit()->setText(QStringLiteral("/elsewhere"));
    // The buttons are found by their object names, which are numbers here. findChild returns null
    // for a name that does not exist, so renaming a button would crash this test.
    dlg.findChild<QPushButton*>(QStringLiteral("1161"))->click();
    dlg.findChild<QPushButton*>(QStringLiteral("1162"))->click();
    EXPECT_EQ(opener.opened, QStringList({folders.Path(QStringLiteral("db")), folders.Path(QStringLiteral("logs"))}));
}

TEST_F(OptionDialogs, BrowseButtonsReplaceTheTextsOnlyWhenSomethingWasChosen)
{
    CAnsweringFileDialogs dialogs;
    ASSERT_TRUE(SetLogFolder(folders.Path(QStringLiteral("logs"))));
    CPreferenceDlg dlg;
    const QString before = dlg.ProjectPathEdit()->text();
    dlg.findChild<QPushButton*>(QStringLiteral("1158"))->click(); // cancelled
    EXPECT_EQ(dlg.ProjectPathEdit()->text(), before);
    // The filter is a list of description and pattern, each followed by a bar.
    EXPECT_EQ(dialogs.lastFilter, QStringLiteral("Plexaro project(*.prj)|*.prj|"));
    dialogs.answer = QStringLiteral("/chosen/Other.prj");
    dlg.findChild<QPushButton*>(QStringLiteral("1158"))->click();
    EXPECT_EQ(dlg.ProjectPathEdit()->text(), QStringLiteral("/chosen/Other.prj"));
    dialogs.answer = QStringLiteral("/chosen/logs");
    dlg.findChild<QPushButton*>(QStringLiteral("1160"))->click();
    // Browsing for the log folder starts from the current one and not from some default place.
    EXPECT_EQ(dialogs.lastInitial, folders.Path(QStringLiteral("logs")));
    EXPECT_EQ(dlg.LogFolderEdit()->text(), QStringLiteral("/chosen/logs"));
}

// The last slash ends the folder, except at the root, where "/" itself has to remain. A bare file
// name or an empty path has no folder, and the result is empty.
TEST(ShellFolders, FolderOfAPath)
{
    EXPECT_EQ(FolderOfPath(QStringLiteral("/a/b/Plexaro.prj")), QStringLiteral("/a/b"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("/Plexaro.prj")), QStringLiteral("/"));
    EXPECT_EQ(FolderOfPath(QStringLiteral("Plexaro.prj")), QString());
    EXPECT_EQ(FolderOfPath(QString()), QString());
}

// ---- start-up question ----

TEST_F(OptionDialogs, StartQuestionStoresTheReminderOnYesAndNo)
{
    // "shownTicked" is what the stored value must show on opening, "tick" what the user sets, and
    // "yes" how the dialog is closed. The expected value follows "tick" alone: no with the tick
    // removed stores "0", no with it set again stores "1".
    const struct {
        const char* name;
        const char* storedBefore;
        bool shownTicked;
        bool tick;
        bool yes;
        const char* stored;
    } rows[] = {
        {"no, unticked: not asked again", "1", true, false, false, "0"},
        {"yes, ticked", "1", true, true, true, "1"},
        {"yes, unticked", "1", true, false, true, "0"},
        {"no, ticked again", "0", false, true, false, "1"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(SetAskSearch(QString::fromUtf8(row.storedBefore)));
        CStartSearchAskDlg dlg;
        EXPECT_EQ(dlg.AskSearchCheck()->isChecked(), row.shownTicked);
        dlg.AskSearchCheck()->setChecked(row.tick);
        // Both ways out are taken, because reject() has to store the tick as well; in the options
        // dialog a cancel stores nothing.
        if (row.yes)
            dlg.accept();
        else
            dlg.reject();
        EXPECT_EQ(dlg.result(), row.yes ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(Stored(QStringLiteral("General"), QStringLiteral("AskSearch")), QString::fromUtf8(row.stored));
    }
}

} // namespace
