/*
 * Runs the configuration import dialog without a user: a scripted file dialog hands it a file, and
 * the tests compare its summary rows, file validity, Submit state, message boxes and log lines. A
 * path has to be queued before Browse, since an empty queue acts as a cancelled dialog. The Browse
 * tests contact no device, while the Submit tests use a fake unit on a loopback address or an
 * address where nothing listens. Prompter, log and file dialogs belong to the fixture, so several
 * dialogs in one test write to the same records.
 */
#include "DeviceImportDlg.h"

#include "FileToolsTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

using namespace filetools;

// A complete text, unlike kRuleError below, which is a prefix: the number of each incomplete rule
// follows it with ", ", so rules 0 and 2 give "...Incomplete Rule: 0, 2, " with the last separator
// kept.
const QString kModbusError = QStringLiteral("Error:\r\nModbus Address Overlapped!\r\n");
const QString kRuleError = QStringLiteral("Error:\r\nTapflow Plus Incomplete Rule: ");
const QString kCannotImport = QStringLiteral("Can not Import configuration.");

// A configuration document with the given attributes of "DeviceGeneralSetting" and
// "Modbus_Slave" and the given content of "Tapflow"; null leaves the element out.
QByteArray ConfigXml(const char* general, const char* modbus, const char* tapflow)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Project><Product>";
    if (general)
        xml += QByteArray("<DeviceConfiguration><Slot_0><GlobalGeneralSetting><DeviceGeneralSetting ") + general
               + "/></GlobalGeneralSetting></Slot_0></DeviceConfiguration>";
    // Written even when both children are left out, so a null argument removes just its own
    // element and the surrounding structure stays the same.
    xml += "<ServiceConfiguration>";
    if (modbus)
        xml += QByteArray("<Modbus_Slave ") + modbus + "/>";
    if (tapflow)
        xml += QByteArray("<Tapflow>") + tapflow + "</Tapflow>";
    xml += "</ServiceConfiguration></Product></Project>\r\n";
    return xml;
}

// Prompter, log, folders and scripted dialogs come from ToolDialogTest, whose TearDown also fails
// a test when the stored password shows up in the log or a progress window stayed open.
class DeviceImportDlgTest : public ToolDialogTest {};

TEST_F(DeviceImportDlgTest, SummaryOfTheChosenFile)
{
    const QString server = QStringLiteral("Server Name: Unit-7");
    // Model and Location are there to show that they add no row: the summary has one line, for
    // ServerName.
    const char* general = "Model=\"K3100\" ServerName=\"Unit-7\" Location=\"Hall\"";
    // Qty limits which rules count. With Qty="2" the indices 0 and 1 are checked, so Rule2="0" is
    // ignored; with Qty="3" and Rule1="0" the text ends in "1, ". A Modbus error without a rule
    // error still yields a third row, which is empty.
    const struct {
        const char* name;
        QByteArray file;
        QStringList rows;
        QString box; // empty: no box
        bool valid;
    } rows[] = {
        {"server name only", ConfigXml(general, "ModbusOverLapped=\"0\"", nullptr), {server}, {}, true},
        {"first ServerName wins", ConfigXml("ServerName=\"A\" Server=\"B\"", nullptr, nullptr),
         {QStringLiteral("Server Name: A")}, {}, true},
        {"rule before Qty is not checked",
         ConfigXml(general, nullptr, "<Valid_Rule Rule0=\"0\" Qty=\"2\" Rule1=\"1\"/>"), {server}, {}, true},
        {"rule beyond Qty is not checked", ConfigXml(general, nullptr, "<Valid_Rule Qty=\"2\" Rule2=\"0\"/>"),
         {server}, {}, true},
        {"names other than Rule%d are not rules",
         ConfigXml(general, nullptr, "<Valid_Rule Qty=\"20\" Rule01=\"0\" Rule=\"0\" Rule-1=\"0\" Rulex=\"0\"/>"),
         {server}, {}, true},
        {"Qty 3 with Rule1 incomplete",
         ConfigXml(general, nullptr, "<Valid_Rule Qty=\"3\" Rule0=\"1\" Rule1=\"0\" Rule2=\"1\"/>"),
         {server, kRuleError + QStringLiteral("1, ")}, kRuleError + QStringLiteral("1, "), false},
        {"two incomplete rules in one text",
         ConfigXml(general, nullptr, "<Valid_Rule Qty=\"3\" Rule0=\"0\" Rule1=\"1\" Rule2=\"0\"/>"),
         {server, kRuleError + QStringLiteral("0, 2, ")}, kRuleError + QStringLiteral("0, 2, "), false},
        {"overlap without logic rules is refused", ConfigXml(general, "ModbusOverLapped=\"1\"", nullptr),
         {server, kModbusError, QString()}, kModbusError, false},
        {"overlap with complete rules is refused",
         ConfigXml(general, "ModbusOverLapped=\"1\"", "<Valid_Rule Qty=\"1\" Rule0=\"1\"/>"),
         {server, kModbusError, QString()}, kModbusError, false},
        {"overlap with a Tapflow element but no rule list is refused",
         ConfigXml(general, "ModbusOverLapped=\"1\"", "<Other/>"), {server, kModbusError, QString()}, kModbusError,
         false},
        {"overlap and an incomplete rule", ConfigXml(general, "ModbusOverLapped=\"1\"", "<Valid_Rule Qty=\"1\" Rule0=\"0\"/>"),
         {server, kModbusError, kRuleError + QStringLiteral("0, ")}, kModbusError + kRuleError + QStringLiteral("0, "),
         false},
        {"no general setting: no server row", ConfigXml(nullptr, "ModbusOverLapped=\"0\"", nullptr), {}, {}, true},
        {"no Modbus element: no Modbus error", ConfigXml(general, nullptr, "<Valid_Rule Qty=\"0\"/>"), {server}, {},
         true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The fixture's records outlive a row, so they are emptied here; otherwise the box count
        // and log comparison below would include earlier rows.
        prompter.Clear();
        log.Clear();
        CToolDevice device("127.0.21.9");
        CDeviceImportDlg dlg(&device, &log);
        dialogs.Queue(folders.WriteFile(QStringLiteral("summary.cfg"), row.file));
        // Goes through the button, so its connection to the browse code is tested too; other tests
        // call OnBrowse() directly.
        dlg.BrowseButton()->click();
        EXPECT_EQ(dlg.SummaryRows(), row.rows);
        EXPECT_EQ(dlg.IsFileValid(), row.valid);
        EXPECT_EQ(dlg.SubmitButton()->isEnabled(), row.valid);
        if (row.box.isEmpty()) {
            EXPECT_EQ(prompter.Count(), 0u);
            EXPECT_TRUE(log.Lines().isEmpty());
        } else {
            // ASSERT rather than EXPECT, because Last() below needs a recorded prompt. A failure
            // here ends the whole test, including the rows still to come.
            ASSERT_EQ(prompter.Count(), 1u);
            EXPECT_EQ(prompter.Last().text, row.box);
            // The error rows are logged as shown, then the refusal.
            QStringList expected = row.rows.mid(1);
            // mid(1) drops the server name, which works because each refused row in the table has
            // one. A Modbus error alone therefore logs three lines: the error, the empty row and
            // this refusal.
            expected.append(kCannotImport);
            EXPECT_EQ(log.Lines(), expected);
        }
    }
}

TEST_F(DeviceImportDlgTest, FilesThatAreNoConfigurationAreRefusedSilently)
{
    // Each row fails at a different point. The cut at 60 bytes falls just after "<D" of the
    // DeviceConfiguration tag, so Project and Product stay unclosed, while the last row is
    // well-formed XML that merely lacks Product.
    const struct {
        const char* name;
        QByteArray file;
    } rows[] = {
        {"no XML", QByteArray("[1. Model]\r\nModel=K3100\r\n")},
        {"empty", QByteArray()},
        {"broken XML", ConfigXml("ServerName=\"A\"", nullptr, nullptr).left(60)},
        {"no Product element", QByteArray("<Project><Other ServerName=\"A\"/></Project>")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CToolDevice device("127.0.21.9");
        CDeviceImportDlg dlg(&device, &log);
        dialogs.Queue(folders.WriteFile(QStringLiteral("bad.cfg"), row.file));
        dlg.OnBrowse();
        EXPECT_FALSE(dlg.IsFileValid());
        EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
        EXPECT_TRUE(dlg.SummaryRows().isEmpty());
    }
    // Nothing clears the records inside the loop, so this one check covers all rows.
    EXPECT_EQ(prompter.Count(), 0u);
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(DeviceImportDlgTest, FieldsAndSubmitFollowAddressAndChoice)
{
    // The blanks around the address are deliberate: the field must show it trimmed, and Submit
    // must still become available with it.
    CToolDevice device(" 127.0.21.9 ");
    CDeviceImportDlg dlg(&device, &log);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Update Configuration File to Device"));
    EXPECT_EQ(dlg.IpField()->text(), QStringLiteral("127.0.21.9"));
    EXPECT_TRUE(dlg.IpField()->isReadOnly());
    EXPECT_EQ(dlg.SummaryList()->headerItem()->text(0), QStringLiteral("File Information"));
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    EXPECT_TRUE(dlg.AutoSearchButton()->isHidden());

    const QString path = folders.WriteFile(QStringLiteral("good.cfg"), ConfigXml("ServerName=\"A\"", nullptr, nullptr));
    dialogs.Queue(path);
    dlg.OnBrowse();
    EXPECT_EQ(dlg.FileField()->text(), path);
    EXPECT_TRUE(dlg.SubmitButton()->isEnabled());
    // A second Browse cancelled: no path, Submit disabled.
    dlg.OnBrowse();
    EXPECT_TRUE(dlg.FileField()->text().isEmpty());
    EXPECT_TRUE(dlg.FilePath().isEmpty());
    EXPECT_FALSE(dlg.SubmitButton()->isEnabled());
    // Two entries because the cancelled Browse also asked with the filter. The check has to stay
    // ahead of the loop below, which adds 20 more.
    EXPECT_EQ(dialogs.openFilters, QStringList(2, QStringLiteral("Device Configuration Files (*.cfg)|*.cfg|")));

    // Repeated choices keep working (no document is kept between them).
    for (int i = 0; i < 20; ++i) {
        dialogs.Queue(path);
        dlg.OnBrowse();
        ASSERT_TRUE(dlg.IsFileValid()) << i;
    }

    // File and address are judged separately: the file still counts as valid here, but Submit
    // needs a usable address as well and stays disabled.
    for (const char* bad : {"", "0.0.0.0", "127.0.21", "host"}) {
        SCOPED_TRACE(bad);
        CToolDevice invalid(bad);
        CDeviceImportDlg other(&invalid, &log);
        EXPECT_TRUE(other.IpField()->text().isEmpty());
        dialogs.Queue(path);
        other.OnBrowse();
        EXPECT_TRUE(other.IsFileValid());
        EXPECT_FALSE(other.SubmitButton()->isEnabled());
        other.OnSubmit(); // refused: nothing is tried
    }
    // The log is not cleared in this test, so this covers the cancelled Browse and the refused
    // OnSubmit() calls too.
    EXPECT_TRUE(log.Lines().isEmpty());
}

TEST_F(DeviceImportDlgTest, SubmitWritesTheFileIntoTheDeviceByteForByte)
{
    FakeUnit unit("127.0.21.1", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // The blanks inserted below go between two closing tags, so the XML stays well-formed and the
    // dialog accepts it.
    QByteArray file = ConfigXml("ServerName=\"Line-4\"", "ModbusOverLapped=\"0\"", "<Valid_Rule Qty=\"1\" Rule0=\"1\"/>");
    // Long enough for several chunks.
    file.insert(file.indexOf("</Project>"), QByteArray(3000, ' '));
    const QString path = folders.WriteFile(QStringLiteral("line4.cfg"), file);
    CToolDevice device("127.0.21.1");
    CDeviceImportDlg dlg(&device, &log);
    // Shown first so that the isVisible() check after the upload proves the dialog closed, not
    // that it was never open.
    dlg.show();
    dialogs.Queue(path);
    dlg.OnBrowse();
    ASSERT_TRUE(dlg.SubmitButton()->isEnabled());
    dlg.SubmitButton()->click();

    // Compared with the raw bytes, so an upload that parsed the document and wrote it out again
    // with other spacing or line ends would fail.
    EXPECT_EQ(unit.model.File(CDeviceImportDlg::kFileKind), ToBytes(file));
    EXPECT_TRUE(unit.model.Completed(CDeviceImportDlg::kFileKind));
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(prompter.Count(), 0u);
    // Init, connect, login and disconnect are the whole log; a successful upload adds no line of
    // its own.
    EXPECT_EQ(log.Lines(), SessionLines());
    EXPECT_EQ(dlg.Session().Handle(), 0);
    // With no matching request this loop would pass without checking anything; the file comparison
    // above is what proves that data arrived.
    for (const fakedev::Request& write : RequestsOf(unit.device, 30203))
        EXPECT_EQ(write.frame.payload[1], CDeviceImportDlg::kFileKind);
}

TEST_F(DeviceImportDlgTest, UploadFailureShowsItsBoxAndTheWindowStillCloses)
{
    FakeUnit unit("127.0.21.2", kTestMask);
    START_FAKE_OR_SKIP(unit);
    // The file-information request passes, the first chunk is refused as busy.
    unit.model.FailFileRequest(2, 0x8101);
    const QString path = folders.WriteFile(QStringLiteral("a.cfg"), ConfigXml("ServerName=\"A\"", nullptr, nullptr));
    CToolDevice device("127.0.21.2");
    CDeviceImportDlg dlg(&device, &log);
    dlg.show();
    dialogs.Queue(path);
    dlg.OnBrowse();
    // The session is already open when the upload fails. The dialog shows one box, closes the
    // session and ends as Accepted, just as after a success.
    dlg.OnSubmit();

    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_UploadFile return ")));
    EXPECT_EQ(prompter.Last().kind, PromptKind::Ok);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // The same four lines as after a good upload: the failure appears in the box but not in the
    // log.
    EXPECT_EQ(log.Lines(), SessionLines());
}

TEST_F(DeviceImportDlgTest, SessionFailureLeavesTheDialogOpen)
{
    // Nothing listens on this address.
    CToolDevice device("127.0.21.3");
    CDeviceImportDlg dlg(&device, &log);
    dlg.show();
    dialogs.Queue(folders.WriteFile(QStringLiteral("a.cfg"), ConfigXml("ServerName=\"A\"", nullptr, nullptr)));
    dlg.OnBrowse();
    dlg.OnSubmit();
    // Unlike a failed upload, a session that cannot be opened keeps the window and its chosen
    // file, so Submit can be pressed again.
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // Exactly one box: the session reports the failed connect and the dialog adds none of its own.
    ASSERT_EQ(prompter.Count(), 1u);
    EXPECT_TRUE(prompter.Last().text.startsWith(QStringLiteral("Korvu_Connect return ")));
    EXPECT_TRUE(dlg.SubmitButton()->isEnabled());
}

} // namespace
