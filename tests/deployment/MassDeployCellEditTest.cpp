// In-cell editing on an operation page, driven offscreen as the engineer does: the login cells'
// editor, its commits and refusals, the K3100 rule, the hot cell, that no password shows
// anywhere, and a derived page's new-value, drop-down and file columns.

#include "DeploymentTestSupport.h"
#include "MassDeployBasePage.h"
#include "PageHarness.h"

#include "RecordingLog.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "InCellListCtrl.h"
#include "NarrowText.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

#include <iterator>
#include <mutex>

namespace {

// The list shows one of these bullets for each character of a stored password, so expected cell
// texts are built from the password's length and this character.
const QChar kMask(0x25CF);

// Every message of the program's own debug and warning output while a test runs.
class CCapturedMessages {
public:
    CCapturedMessages()
    {
        // The handler is a plain function without a context argument, so it finds its object
        // through s_self. That is set before the handler is installed, and it allows one capture
        // at a time.
        s_self = this;
        m_previous = qInstallMessageHandler(&Handler);
    }
    ~CCapturedMessages()
    {
        // The previous handler goes back first, so later messages take their usual way before
        // s_self is cleared.
        qInstallMessageHandler(m_previous);
        s_self = nullptr;
    }
    QStringList Lines() const
    {
        // Qt calls a message handler on whichever thread logs, so the list is copied under the
        // lock.
        std::lock_guard<std::mutex> hold(m_lock);
        return m_lines;
    }

private:
    // Captured text is not passed on to m_previous; while the object lives, the messages are kept
    // here and printed nowhere.
    static void Handler(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        if (s_self) {
            std::lock_guard<std::mutex> hold(s_self->m_lock);
            s_self->m_lines.append(text);
        }
    }
    static inline CCapturedMessages* s_self = nullptr;
    mutable std::mutex m_lock;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};

// Counts the key presses that reach the object it is installed on. On the window, that means keys
// a focused child left unaccepted and Qt handed up the parent chain. The base filter's result lets
// the event continue.
class KeyCounter final : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return QObject::eventFilter(watched, event);
    }
};

// Row 0 is an ordinary device with the login admin / old-pw, row 1 a K3100 device; the tests
// address them by these row numbers. m_page uses m_log and the harness window in its initializer,
// so both must stay declared before it.
class MassDeployCellEditTest : public DeploymentTest {
protected:
    MassDeployCellEditTest()
    {
        // The devices are added before the page is shown. One added later needs LoadDevices before
        // it has a row.
        m_device = AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
        SetLogin(m_device, "admin", "old-pw");
        m_k3100 = AddDevice({"K1", "192.168.1.11", 0x3100, 2, 1});
        m_page->SetContainer(&m_container);
        m_harness.Show(m_page);
    }

    CInCellListCtrl* List() { return m_page->DeviceList(); }
    QLineEdit* Edit() { return m_page->CellEdit(); }
    QStringList AllCellTexts()
    {
        QStringList texts;
        for (int row = 0; row < List()->GetItemCount(); ++row)
            for (int column = 0; column < List()->columnCount(); ++column)
                texts.append(List()->GetItemText(row, column));
        return texts;
    }

    CRecordingLog m_log;
    CRecordingContainer m_container;
    CPageHarness m_harness;
    CDevice* m_device = nullptr;
    CDevice* m_k3100 = nullptr;
    CLoginTestPage* m_page = new CLoginTestPage(&m_log, m_harness.Window());
};

// Checks where the editor is placed, what it starts with, and that text past the limit is cut both
// in the device and in the cell.
TEST_F(MassDeployCellEditTest, TheEditorLiesOverTheClickedCellAndAdmitsThirtyCharacters)
{
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColUserName);
    ASSERT_TRUE(Edit()->isVisible());
    EXPECT_TRUE(Edit()->hasFocus());
    EXPECT_EQ(Edit()->text(), "admin");
    EXPECT_EQ(Edit()->maxLength(), 30);
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Normal);
    const QRect cell = List()->GetSubItemRect(0, CLoginTestPage::kColUserName);
    // The editor starts one pixel right of the cell and is two pixels taller: a cell at left 100,
    // top 20, height 18 gives an editor at left 101, top 20, height 20.
    EXPECT_EQ(Edit()->geometry(), QRect(cell.left() + 1, cell.top(), cell.width(), cell.height() + 2));
    EXPECT_EQ(m_page->CurrentDevice(), m_device);

    // Forty characters go in and thirty are admitted; leaving the editor commits those thirty.
    m_harness.Retype(Edit(), QString(40, u'u'));
    m_harness.Leave();
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_STREQ(m_device->GetUserName(), std::string(30, 'u').c_str());
    EXPECT_EQ(List()->GetItemText(0, CLoginTestPage::kColUserName), QString(30, u'u'));
}

TEST_F(MassDeployCellEditTest, EnterCommitsAndGoesNoFurtherAndThePageNeverCloses)
{
    KeyCounter counter;
    // The counter sits on the window, so an Enter that the editor did not consume would be counted
    // there.
    m_harness.Window()->installEventFilter(&counter);
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColUserName);
    m_harness.Retype(Edit(), QStringLiteral("operator"));
    // The count is taken after the typing, so that what follows measures Enter and Escape alone.
    const int keysBefore = counter.keys;
    m_harness.PressEnter();
    EXPECT_FALSE(Edit()->isVisible());
    EXPECT_STREQ(m_device->GetUserName(), "operator");
    EXPECT_EQ(counter.keys, keysBefore);

    // With the editor closed the focus is in the list. Enter and Escape must stop there too, since
    // reaching the window could close the page.
    m_harness.Focus(List());
    m_harness.PressEnter();
    m_harness.PressEscape();
    EXPECT_TRUE(m_page->isVisible());
    EXPECT_EQ(counter.keys, keysBefore);
}

// The steps build on each other: the password committed first is the one that the empty and the
// refused edit must leave in place, and the log is read as a running total.
TEST_F(MassDeployCellEditTest, ThePasswordCellsRules)
{
    const int column = CLoginTestPage::kColPassword;
    // A new password: the cell opens empty behind the password character.
    m_harness.ClickCell(List(), 0, column);
    ASSERT_TRUE(Edit()->isVisible());
    EXPECT_EQ(Edit()->text(), "");
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Password);
    // The bullets leave the cell while it is edited, so they can't be taken for typed text.
    EXPECT_EQ(List()->GetItemText(0, column), "");
    m_harness.Type(QStringLiteral("n3w-pass"));
    m_harness.PressEnter();
    EXPECT_STREQ(m_device->GetPassword(), "n3w-pass");
    // "n3w-pass" has eight characters, hence eight bullets.
    EXPECT_EQ(List()->GetItemText(0, column), QString(8, kMask));
    EXPECT_TRUE(m_log.Lines().isEmpty());

    // Nothing typed: the stored password stays, silently.
    m_harness.ClickCell(List(), 0, column);
    // An empty password editor means "not changed", because the cell opens empty even when a
    // password is stored.
    m_harness.Leave();
    EXPECT_STREQ(m_device->GetPassword(), "n3w-pass");
    EXPECT_EQ(List()->GetItemText(0, column), QString(8, kMask));
    EXPECT_TRUE(m_log.Lines().isEmpty());

    // The mask character typed in is refused and said so in the log.
    m_harness.ClickCell(List(), 0, column);
    m_harness.Type(QStringLiteral("ab"));
    Edit()->insert(kMask); // pasted: no key carries it
    m_harness.Leave();
    EXPECT_STREQ(m_device->GetPassword(), "n3w-pass");
    EXPECT_EQ(List()->GetItemText(0, column), QString(8, kMask));
    // The whole log is compared: the accepted and the empty edit before it added no line, so the
    // refusal's line stands alone.
    EXPECT_EQ(m_log.Lines(), QStringList({"Error: Invalid password.\r\nReload previous password."}));

    // The user-name cell that follows shows its text again.
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColUserName);
    // The echo mode must follow the column at each opening; left over from the password cell, it
    // would hide the user name.
    EXPECT_EQ(Edit()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(Edit()->text(), "admin");
}

TEST_F(MassDeployCellEditTest, AnEmptyUserNameShowsTheStoredOneAgain)
{
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColUserName);
    // Unlike the password cell, this one opens with the stored text, so the test has to clear it.
    // An empty name is not stored, and the cell returns to "admin".
    m_harness.Retype(Edit(), QString());
    m_harness.Leave();
    EXPECT_STREQ(m_device->GetUserName(), "admin");
    EXPECT_EQ(List()->GetItemText(0, CLoginTestPage::kColUserName), "admin");
}

TEST_F(MassDeployCellEditTest, TheLoginCellsOfAK3100DeviceOpenNoEditor)
{
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (int column : {int(CLoginTestPage::kColUserName), int(CLoginTestPage::kColPassword)}) {
        m_harness.ClickCell(List(), 1, column);
        EXPECT_FALSE(Edit()->isVisible()) << column;
        EXPECT_FALSE(List()->IsEditing()) << column;
    }
    // The click still makes the row current although no editor opens.
    EXPECT_EQ(m_page->CurrentDevice(), m_k3100);
    EXPECT_EQ(List()->GetItemText(1, CLoginTestPage::kColLock), "Y");
}

TEST_F(MassDeployCellEditTest, TheHotCellFollowsTheMouseOverTheLoginCells)
{
    auto background = [this](int row, int column) {
        QColor back;
        // The null pointer leaves out the text colour; the test needs the background alone.
        List()->GetCellColors(row, column, &back, nullptr);
        return back;
    };
    m_harness.HoverCell(List(), 0, CLoginTestPage::kColPassword);
    EXPECT_EQ(List()->viewport()->cursor().shape(), Qt::IBeamCursor);
    EXPECT_EQ(background(0, CLoginTestPage::kColPassword), QColor(232, 232, 232));
    // Moving on to a column that can't be edited must both restore the arrow and turn the cell
    // left behind white again.
    m_harness.HoverCell(List(), 0, CLoginTestPage::kColLock);
    EXPECT_EQ(List()->viewport()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(background(0, CLoginTestPage::kColPassword), QColor(Qt::white));
    // No hot cell while the editor is up.
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColUserName);
    // This is the same hover that turned the cell grey above; with the editor open it must have no
    // effect.
    m_harness.HoverCell(List(), 0, CLoginTestPage::kColPassword);
    EXPECT_EQ(List()->HotRow(), -1);
    EXPECT_EQ(background(0, CLoginTestPage::kColPassword), QColor(Qt::white));
}

TEST_F(MassDeployCellEditTest, NoPasswordShowsInACellALogLineAMessageOrATrace)
{
    // The capture starts before the secret is typed, so messages from the typing itself are caught
    // too.
    CCapturedMessages messages;
    const QString secret = QStringLiteral("Zq7-secret");
    AddDevice({"Pump", "192.168.1.12", 0x7001, 3});
    m_page->LoadDevices(nullptr);

    m_harness.ClickCell(List(), 0, CLoginTestPage::kColPassword);
    m_harness.Type(secret);
    m_harness.Leave();
    // This has to hold before the searches mean anything: a password that was never taken would be
    // absent everywhere.
    ASSERT_STREQ(m_device->GetPassword(), "Zq7-secret");
    EXPECT_EQ(Edit()->text(), ""); // the typed text went with the commit
    // Refused, copied and rebuilt: still nowhere.
    m_harness.ClickCell(List(), 0, CLoginTestPage::kColPassword);
    m_harness.Type(secret);
    Edit()->insert(kMask);
    m_harness.Leave();
    // Row 2 is ticked as the target and row 0 selected as the source, so ApplyToAll copies the
    // login of the first device to the new one.
    List()->SetCheck(2, true);
    List()->selectRow(0);
    m_page->ApplyToAll();
    ASSERT_STREQ(CDeviceMgr::GetInstance()->GetAt(2)->GetPassword(), "Zq7-secret");
    m_page->LoadDevices(nullptr);

    // Searches for the first three characters instead of the whole secret, so a shortened or
    // partly masked copy is found as well.
    auto holdsSecret = [&](const QStringList& texts) {
        for (const QString& text : texts)
            if (text.contains(QStringLiteral("Zq7")))
                return true;
        return false;
    };
    EXPECT_FALSE(holdsSecret(AllCellTexts()));
    EXPECT_FALSE(holdsSecret(m_log.Lines()));
    QStringList prompts;
    for (const PromptRequest& request : m_prompter.Requests())
        prompts.append(request.text);
    EXPECT_FALSE(holdsSecret(prompts));
    EXPECT_FALSE(holdsSecret(messages.Lines()));
    // The mask does give the length away: ten characters, ten bullets.
    EXPECT_EQ(List()->GetItemText(0, CLoginTestPage::kColPassword), QString(secret.size(), kMask));
}

// A page with its own columns as the later operations have them: a new login name typed in
// place, a linked configuration picked from a drop-down list and a file picked by a browse cell.
class CDerivedPage final : public CMassDeployBasePage {
public:
    // The page is there for its cells, so its operation does nothing.
    int Run() override { return 0; }
    enum { kColNewName = 7, kColConfig = 8, kColFile = 9, kColUserName = 10, kColPassword = 11 };
    // Description and pattern are each closed by a bar; the browse test expects this string to
    // reach the file picker unchanged.
    static inline const QString kFilter = QStringLiteral("Firmware Files (*.hfm)|*.hfm|");

    explicit CDerivedPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
    {
        // Static, so the table outlives the constructor that hands its address to InitColumns.
        static const MassDeployColumn columns[] = {
            {kColNewName, 5126, 130}, {kColConfig, 5487, 150}, {kColFile, 5490, 150},
            {kColUserName, IDS_USERNAME, 80}, {kColPassword, IDS_PASSWORD, 80}};
        InitColumns(columns, static_cast<int>(std::size(columns)));
    }
    // Fills a row from what the device holds, which is how a new name or a chosen file returns
    // after LoadDevices. m_rowFilling stays set while the cells are written and must be cleared
    // before returning.
    void AddDeviceRow(CDevice* device, const QString& index) override
    {
        m_rowFilling = true;
        const int row = InsertDeviceRow(QString(), device);
        DeviceList()->SetItemText(row, kColNumber, index);
        DeviceList()->SetItemText(row, kColModelName, GetModelName(device->GetRecord().ModHwId));
        DeviceList()->SetItemText(row, kColNewName, FromNarrowField(device->GetUserName2(), CDevice::kLoginMax + 1));
        DeviceList()->SetItemText(row, kColFile, device->GetKeyFilePath());
        m_rowFilling = false;
    }
    // These five answers tell the base the kind of each column, and with it which cell rules
    // apply; the I-beam over the new-name column comes from there.
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    bool IsNewUserNameColumn(int column) const override { return column == kColNewName; }
    bool IsConfigColumn(int column) const override { return column == kColConfig; }
    bool IsFileColumn(int column) const override { return column == kColFile; }

    // Plain pointers that the page does not delete. The drop-down list is filled in this order, so
    // entry 1 is configs[1].
    std::vector<CDeviceConfig*> configs;

protected:
    void OnListClick(int row, int column) override
    {
        // The base handles the click first and deals with the login columns itself; the branches
        // below add the three kinds of this page.
        CMassDeployBasePage::OnListClick(row, column);
        if (column == kColNewName) {
            ShowCellEdit(row, column);
        } else if (column == kColConfig) {
            // The same combo box is refilled at each click, so without the clear its entries would
            // pile up.
            CellCombo()->clear();
            for (CDeviceConfig* config : configs)
                CellCombo()->addItem(config->GetServerName(), QVariant::fromValue<void*>(config));
            // Qt makes the first entry added to an empty combo box current; -1 undoes that, so
            // nothing looks chosen beforehand.
            CellCombo()->setCurrentIndex(-1);
            ShowCellCombo(row, column);
        } else if (column == kColFile) {
            ShowCellBrowse(row, column, kFilter);
        }
    }
    // Stores a new name unless the text is empty, then passes every column on to the base, which
    // still has the login cells to commit.
    void OnCellEditEnded(int row, int column, const QString& text) override
    {
        if (column == kColNewName && !text.isEmpty()) {
            // The converted bytes are held in a local so that constData stays valid during the
            // call; the length passed is in bytes, not in characters.
            const QByteArray narrow = ToNarrow(text);
            DeviceOfRow(row)->SetUserName2(narrow.constData(), static_cast<int>(narrow.size()));
            DeviceList()->SetItemText(row, column, text);
        }
        CMassDeployBasePage::OnCellEditEnded(row, column, text);
    }
    void OnCellComboEnded(int row, int column, int index) override
    {
        // A negative index means that the list closed without a choice; cell and device then keep
        // what they had.
        if (column != kColConfig || index < 0)
            return;
        DeviceList()->SetItemText(row, column, CellCombo()->itemText(index));
        DeviceOfRow(row)->SetConfig(static_cast<CDeviceConfig*>(CellCombo()->itemData(index).value<void*>()));
    }
};

class DerivedPageTest : public DeploymentTest {
protected:
    DerivedPageTest()
    {
        m_device = AddDevice({"Boiler", "192.168.1.10", 0x7001, 1});
        CDeviceConfigGroup* group = CGroupMgr::GetInstance()->AddGroup(QStringLiteral("Group"));
        // Both configurations are added with the same model name, so the drop-down test has to
        // tell them apart by entry.
        for (int i = 0; i < 2; ++i)
            m_page->configs.push_back(group->AddDeviceConfig(QStringLiteral("N-MAIN")));
        m_harness.Show(m_page);
    }
    CInCellListCtrl* List() { return m_page->DeviceList(); }

    CRecordingLog m_log;
    CPageHarness m_harness;
    CDevice* m_device = nullptr;
    CDerivedPage* m_page = new CDerivedPage(&m_log, m_harness.Window());
};

TEST_F(DerivedPageTest, RowsComeFromTheHelpersOfTheBase)
{
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(m_page->DeviceOfRow(0), m_device);
    EXPECT_EQ(List()->GetItemText(0, CMassDeployBasePage::kColModelName), "N-Main");
    EXPECT_EQ(CMassDeployBasePage::GetModelName(0x7001), "N-Main");
    // Two hardware ids may share one model name, and an unknown id gives an empty text instead of
    // an error.
    EXPECT_EQ(CMassDeployBasePage::GetModelName(0x7a01), "N-Main");
    EXPECT_EQ(CMassDeployBasePage::GetModelName(0x1234), "");
}

TEST_F(DerivedPageTest, ANewValueColumnIsEditedInPlace)
{
    m_harness.HoverCell(List(), 0, CDerivedPage::kColNewName);
    EXPECT_EQ(List()->viewport()->cursor().shape(), Qt::IBeamCursor);
    m_harness.ClickCell(List(), 0, CDerivedPage::kColNewName);
    ASSERT_TRUE(m_page->CellEdit()->isVisible());
    EXPECT_EQ(m_page->CellEdit()->maxLength(), 30);
    // Type is enough here, without Retype: the device has no second user name yet, so the editor
    // opens empty.
    m_harness.Type(QStringLiteral("second"));
    m_harness.PressEnter();
    EXPECT_STREQ(m_device->GetUserName2(), "second");
    EXPECT_EQ(List()->GetItemText(0, CDerivedPage::kColNewName), "second");
}

TEST_F(DerivedPageTest, ADropDownColumnOpensOverItsCell)
{
    m_harness.ClickCell(List(), 0, CDerivedPage::kColConfig);
    QComboBox* combo = m_page->CellCombo();
    ASSERT_TRUE(combo->isVisible());
    // The combo box covers the cell exactly, without the editor's one-pixel shift and extra
    // height.
    EXPECT_EQ(combo->geometry(), List()->GetSubItemRect(0, CDerivedPage::kColConfig));
    // One click both places the combo box and drops its list.
    EXPECT_TRUE(combo->view()->isVisible());
    m_harness.PickListEntry(combo, 1);
    EXPECT_EQ(m_device->GetConfig(), m_page->configs[1]);
    EXPECT_EQ(List()->GetItemText(0, CDerivedPage::kColConfig), m_page->configs[1]->GetServerName());
}

TEST_F(DerivedPageTest, ABrowseColumnKeepsTheChosenFileWithTheDevice)
{
    // One answer is queued for two clicks; the second picker finds none left and so counts as
    // cancelled.
    m_files.answers = QStringList({"/data/fw/unit.hfm"});
    m_harness.ClickCell(List(), 0, CDerivedPage::kColFile);
    EXPECT_EQ(m_files.asked, QStringList({"open|" + CDerivedPage::kFilter + "|"}));
    EXPECT_EQ(List()->GetItemText(0, CDerivedPage::kColFile), "/data/fw/unit.hfm");
    // CDerivedPage has no code that stores the path. The base does it after ShowCellBrowse, for
    // the column that IsFileColumn names.
    EXPECT_EQ(m_device->GetKeyFilePath(), "/data/fw/unit.hfm");

    // A cancelled picker changes nothing.
    m_harness.ClickCell(List(), 0, CDerivedPage::kColFile);
    EXPECT_EQ(m_files.asked.size(), 2);
    EXPECT_EQ(m_device->GetKeyFilePath(), "/data/fw/unit.hfm");
    EXPECT_EQ(List()->GetItemText(0, CDerivedPage::kColFile), "/data/fw/unit.hfm");
    // The file stays with the device through a rebuild.
    m_page->LoadDevices(nullptr);
    // LoadDevices builds the row anew through AddDeviceRow, which reads the path from the device
    // and not from the old cell.
    EXPECT_EQ(List()->GetItemText(0, CDerivedPage::kColFile), "/data/fw/unit.hfm");
}

} // namespace
