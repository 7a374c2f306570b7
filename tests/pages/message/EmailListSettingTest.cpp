// The address book and its group editor: the form's checks in their order with the address rule,
// the book's limit before the form is read (for groups too), the ids of new entries, Apply on
// single addresses only, the rows of singles and groups, the editor's choices and its OK rule,
// and Delete, which takes an entry's name out of every group and asks first when e-mails go to it.

#include "EmailGroupListDlg.h"
#include "EmailListSetting.h"
#include "TFRuleItemDialogs.h"

#include "ServicePageFixture.h"
#include "../../tapflow/RuleItems.h"

#include "ListCtrlEx.h"
#include "TFActionData.h"
#include "TFproperty.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

// Builds extra ini text for the test model. The second number, RemoteActionMaxCount, is the one
// that bounds the address book: with Limits(5, 2) the page takes two entries and refuses the
// third.
QString Limits(int emails, int book)
{
    return QStringLiteral("\n[TFSetting]\nEmailMaxCount=%1\nRemoteActionMaxCount=%2\n").arg(emails).arg(book);
}

// Entries are put straight into the rules' book, mostly before the page is built, so that a test
// sets the ids and the order itself. The page is then worked through its edits, its rows and its
// OnAdd, OnApply, OnDelete and OnAddGroup.
class EmailListSettingTest : public ServicePageTest {
protected:
    // The runner set by AnswerEditor holds this fixture's pointer and is kept outside the fixture,
    // so it has to be taken back before the fixture is gone.
    ~EmailListSettingTest() override { SetTFDialogRunner({}); }

    // For tests that start with an empty book. A test that needs entries in place when the page
    // opens calls MakeServiceConfig, the Put helpers and OpenPage itself.
    void Open(int bookLimit = 10)
    {
        MakeServiceConfig(Limits(5, bookLimit));
        OpenPage();
    }
    // May be called again in one test: the former page is replaced by a fresh one that reads the
    // same config and book.
    void OpenPage()
    {
        m_page = std::make_unique<CEmailListSetting>(nullptr);
        m_page->SetDeviceConfig(m_config);
        Place(*m_page, CEmailListSetting::kTemplateId);
    }
    // This is the rules' own list and not a copy, so a change made here is a change to what the
    // page works on.
    std::vector<std::unique_ptr<TFMailListItem>>& Book() { return Rules()->GetMailListCenter()->list; }
    // A single address is an entry with exactly one name and address pair. The book owns it: the
    // returned pointer survives growth of the vector, but not the removal of the entry.
    TFMailListItem* PutSingle(const QString& name, const QString& address, int id)
    {
        auto entry = std::make_unique<TFMailListItem>();
        entry->uniqueId = id;
        entry->members = {{name, address}};
        Book().push_back(std::move(entry));
        return Book().back().get();
    }
    // A group holds copies of its members' pairs and no link to the single entries, so nothing
    // here checks that the members are in the book.
    TFMailListItem* PutGroup(const QString& name, const std::vector<std::pair<QString, QString>>& members, int id)
    {
        auto entry = std::make_unique<TFMailListItem>();
        entry->uniqueId = id;
        entry->isGroup = 1;
        entry->groupName = name;
        entry->members = members;
        Book().push_back(std::move(entry));
        return Book().back().get();
    }
    // The recipient is given by the uniqueId of a book entry, not by its row. An e-mail with
    // recipientId 1 goes to the entry put with id 1, wherever it stands.
    TFEmailItem* PutEmail(const QString& name, int id, int recipientId)
    {
        auto email = std::make_unique<TFEmailItem>();
        email->name = name;
        email->uniqueId = id;
        email->mailUniqueId = recipientId;
        Rules()->GetEmailList()->list.push_back(std::move(email));
        return Rules()->GetEmailList()->list.back().get();
    }
    // Only the edits change here. Nothing is tested or stored until OnAdd or OnApply is called.
    void Fill(const QString& name, const QString& address)
    {
        m_page->NameEdit()->setText(name);
        m_page->AddressEdit()->setText(address);
    }
    // The ids come in book order, so one comparison covers both the ids and the positions.
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        for (const auto& entry : Book())
            ids.push_back(entry->uniqueId);
        return ids;
    }
    // The group editor answers through the step given, as the user would, and its OK or Cancel.
    void AnswerEditor(std::function<int(CEmailGroupListDlg&)> step)
    {
        // The step is captured by value because it runs long after this call has returned. The
        // cast is unchecked, so the group editor must be the only dialog a test opens while this
        // runner is set. The count goes up before the step, so a cancelled editor counts too.
        SetTFDialogRunner([this, step](QDialog& dialog) {
            ++m_editorRuns;
            return step(static_cast<CEmailGroupListDlg&>(dialog));
        });
    }
    // Gives the result the user would get. A disabled OK ends as Rejected, and so does an OK that
    // the editor refuses, because result() stays at Rejected until the dialog is accepted.
    static int PressOk(CEmailGroupListDlg& editor)
    {
        if (!editor.OkButton()->isEnabled())
            return QDialog::Rejected;
        editor.OkButton()->click();
        return editor.result();
    }

    // As a member of the derived fixture, the page is destroyed before the base fixture, which has
    // the config the page points to.
    std::unique_ptr<CEmailListSetting> m_page;
    // Counts over the whole test. A new AnswerEditor call does not set it back.
    int m_editorRuns = 0;
};

// The same pair serves as a single entry and as a group member, so a comparison with it covers
// both name and address.
const std::pair<QString, QString> kOps{QStringLiteral("Ops"), QStringLiteral("ops@example.com")};
const std::pair<QString, QString> kShift{QStringLiteral("Shift"), QStringLiteral("shift@example.com")};

// Each case meets a book with the single Ops and the group Crew. A group's name counts as taken
// just as a single's does, and every failed test adds its line instead of ending the checks.
TEST_F(EmailListSettingTest, TheFormIsCheckedInItsOrderAndAllTextsShownTogether)
{
    const QString nameTaken = QStringLiteral("Email Name already exists.");
    const QString addressTaken = QStringLiteral("Email address already exists.");
    const QString invalid = QStringLiteral("\"Email\" is invalid.");
    const QString noName = QStringLiteral("Name is empty");
    const QString noAddress = QStringLiteral("Email address is empty");
    // The lines are listed in the order the form reports them. An empty form gives three: the
    // empty address fails the address rule first, then come the empty name and the empty address.
    // "lab@localhost" fails for want of a dot in the domain, "ops example.com" for want of an @.
    const struct {
        const char* name;
        const char* address;
        QStringList lines; // empty: the address is added
    } cases[] = {
        {"Lab", "lab@example.com", {}},
        {"Ops", "lab@example.com", {nameTaken}},
        {"Crew", "lab@example.com", {nameTaken}},
        {"Lab", "ops@example.com", {addressTaken}},
        {"Lab", "lab@localhost", {invalid}},
        {"Ops", "ops@example.com", {nameTaken, addressTaken}},
        {"Ops", "ops example.com", {nameTaken, invalid}},
        {"", "", {invalid, noName, noAddress}},
        // The name has no character rule.
        {"Night shift #2", "night@example.com", {}},
    };
    MakeServiceConfig(Limits(5, 10));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::string(" / ") + c.address);
        // A page left from the case before still has rows that point at the entries cleared here.
        // It must not be used again until OpenPage has replaced it.
        Book().clear();
        PutSingle(kOps.first, kOps.second, 0);
        PutGroup(QStringLiteral("Crew"), {kOps}, 1);
        OpenPage();
        Fill(QString::fromUtf8(c.name), QString::fromUtf8(c.address));
        // OnAdd returns true only for the cases that expect no text.
        EXPECT_EQ(m_page->OnAdd(), c.lines.isEmpty());
        if (c.lines.isEmpty()) {
            EXPECT_EQ(TakeBoxes(), QStringList());
            // Two entries were put in beforehand, so the new one is the third and stands at the
            // end.
            ASSERT_EQ(Book().size(), 3u);
            EXPECT_EQ(Book()[2]->isGroup, 0);
            EXPECT_EQ(Book()[2]->members, (std::vector<std::pair<QString, QString>>{
                                              {QString::fromUtf8(c.name), QString::fromUtf8(c.address)}}));
            continue;
        }
        // One box holds all lines, and the last line ends with a line break too. Two failures read
        // "Email Name already exists.\r\nEmail address already exists.\r\n".
        EXPECT_EQ(TakeBoxes(), QStringList{c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
        EXPECT_EQ(Book().size(), 2u);
    }
}

TEST_F(EmailListSettingTest, RowsShowSinglesAndGroupsAndTheFormFollowsSingles)
{
    MakeServiceConfig(Limits(5, 10));
    // The group is put first so that the page opens with a group as its first row. Its id 2 shows
    // that rows follow the book's order and not the ids.
    PutGroup(QStringLiteral("Crew"), {kOps, kShift}, 2);
    PutSingle(kOps.first, kOps.second, 0);
    PutSingle(kShift.first, kShift.second, 1);
    OpenPage();
    EXPECT_EQ(Rows(*m_page), (QStringList{"Crew (Group)|ops@example.com,\r\nshift@example.com",
                                           "Ops|ops@example.com", "Shift|shift@example.com"}));
    EXPECT_EQ(m_page->List()->horizontalHeaderItem(2)->text(), QStringLiteral("Email"));
    // The row's data is the address of its entry, so a row must not outlive the entry it shows.
    EXPECT_EQ(m_page->List()->GetItemData(0), quintptr(Book()[0].get()));
    // The first entry is a group: only its name is shown.
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Crew"));
    EXPECT_EQ(m_page->AddressEdit()->text(), QString());

    // A group's row opens the editor on a click. Rejected closes it at once and leaves the book as
    // it is.
    AnswerEditor([](CEmailGroupListDlg&) { return int(QDialog::Rejected); });
    m_harness.ClickCell(m_page->List(), 2, 1);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Shift"));
    EXPECT_EQ(m_page->AddressEdit()->text(), QStringLiteral("shift@example.com"));
    // The click on Shift, a single, opened no editor.
    EXPECT_EQ(m_editorRuns, 0);
    // A group's row leaves the form as it is and opens the group editor.
    m_harness.ClickCell(m_page->List(), 0, 1);
    EXPECT_EQ(m_page->NameEdit()->text(), QStringLiteral("Shift"));
    EXPECT_EQ(m_editorRuns, 1);
    // A click below the rows takes the selection away and blanks both edits.
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(m_page->NameEdit()->text(), QString());
    EXPECT_EQ(m_page->AddressEdit()->text(), QString());
    EXPECT_EQ(TakeBoxes(), QStringList());
}

TEST_F(EmailListSettingTest, TheBookLimitIsTestedBeforeTheFormAndCountsGroups)
{
    // With room for two entries, the steps below go from an empty book to a full one. The editor
    // still opens at one entry and no longer at two.
    Open(2);
    Fill(QStringLiteral("Ops"), QStringLiteral("ops@example.com"));
    ASSERT_TRUE(m_page->OnAdd());
    AnswerEditor([](CEmailGroupListDlg& editor) {
        editor.GroupNameEdit()->setText(QStringLiteral("Crew"));
        return PressOk(editor);
    });
    // One single address: the editor offers too few members for OK.
    EXPECT_FALSE(m_page->OnAddGroup());
    EXPECT_EQ(m_editorRuns, 1);
    Fill(QStringLiteral("Shift"), QStringLiteral("shift@example.com"));
    ASSERT_TRUE(m_page->OnAdd());
    // Drops whatever was shown so far, so that the checks below see only the boxes of the full
    // book.
    TakeBoxes();

    // Full: a form that would fail shows only the limit, and no group editor opens.
    Fill(QString(), QStringLiteral("bad"));
    EXPECT_FALSE(m_page->OnAdd());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    // The limit is tested before the editor is run, which is why the run count below is still 1.
    EXPECT_FALSE(m_page->OnAddGroup());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Exceeds the limit")});
    EXPECT_EQ(m_editorRuns, 1);
    EXPECT_EQ(Book().size(), 2u);
}

TEST_F(EmailListSettingTest, NewEntriesTakeFreeIds)
{
    MakeServiceConfig(Limits(5, 10));
    // The ids are out of order on purpose: the last entry has 1, and the next number, 2, is
    // already used by B.
    PutSingle(QStringLiteral("A"), QStringLiteral("a@example.com"), 0);
    PutSingle(QStringLiteral("B"), QStringLiteral("b@example.com"), 2);
    PutSingle(QStringLiteral("C"), QStringLiteral("c@example.com"), 1);
    OpenPage();
    Fill(QStringLiteral("D"), QStringLiteral("d@example.com"));
    ASSERT_TRUE(m_page->OnAdd());
    // D could not have 2, the last id plus one, because B has it. It gets 3, the smallest number
    // not in use.
    EXPECT_EQ(Ids(), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_EQ(m_page->List()->currentRow(), 3);

    // A group takes the last id plus one while it is free, else the smallest free id.
    EXPECT_EQ(CEmailGroupListDlg::NewGroupId(Book()), 4);
    // From here on the book is changed behind the page, whose rows no longer match it, so the page
    // is not used again. The three steps turn the ids 0, 2, 1, 3 into 2, 4, 1.
    Book().erase(Book().begin());
    Book()[2]->uniqueId = 1;
    Book()[1]->uniqueId = 4;
    EXPECT_EQ(Ids(), (std::vector<int>{2, 4, 1}));
    // The last id plus one is 2, which is taken, and the answer is 3. The number 0 is unused as
    // well but is not handed out here.
    EXPECT_EQ(CEmailGroupListDlg::NewGroupId(Book()), 3);
    // With 2, 4 and 50 in the book the answer is 1, not 51, and again not the unused 0.
    Book().back()->uniqueId = 50;
    EXPECT_EQ(CEmailGroupListDlg::NewGroupId(Book()), 1);
    CEmailGroupListDlg::Book empty;
    // An empty book has no last id to count from, and its first group gets 0.
    EXPECT_EQ(CEmailGroupListDlg::NewGroupId(empty), 0);
}

TEST_F(EmailListSettingTest, ApplyChangesSingleAddressesOnly)
{
    MakeServiceConfig(Limits(5, 10));
    PutSingle(kOps.first, kOps.second, 0);
    PutSingle(kShift.first, kShift.second, 1);
    PutGroup(QStringLiteral("Crew"), {kOps, kShift}, 2);
    OpenPage();
    // Unchanged name and address pass their own duplicate tests.
    EXPECT_TRUE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList());
    // The address is the selected entry's own and passes, while the name belongs to the second
    // entry. Only the name's line is shown.
    Fill(QStringLiteral("Shift"), QStringLiteral("ops@example.com"));
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Email Name already exists.\r\n")});
    Fill(QStringLiteral("Operations"), QStringLiteral("operations@example.com"));
    ASSERT_TRUE(m_page->OnApply());
    EXPECT_EQ(Rows(*m_page)[0], QStringLiteral("Operations|operations@example.com"));
    EXPECT_EQ(m_page->List()->currentRow(), 0);
    // The id must survive a change of name and address, because e-mails find their recipient by
    // it.
    EXPECT_EQ(Book()[0]->uniqueId, 0);
    // The group keeps its copy of the old pair.
    EXPECT_EQ(Book()[2]->members.front(), kOps);

    AnswerEditor([](CEmailGroupListDlg&) { return int(QDialog::Rejected); });
    m_harness.ClickCell(m_page->List(), 2, 1);
    TakeBoxes();
    Fill(QStringLiteral("Lab"), QStringLiteral("lab@example.com"));
    // With a group selected, Apply is refused without a box. With nothing selected, further down,
    // it is refused with one.
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList());
    EXPECT_EQ(Book()[2]->groupName, QStringLiteral("Crew"));
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_FALSE(m_page->OnApply());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("No item is selected.")});
}

TEST_F(EmailListSettingTest, TheGroupEditorOffersSinglesAndTicksTheMembers)
{
    MakeServiceConfig(Limits(5, 10));
    PutSingle(kShift.first, kShift.second, 0);
    PutGroup(QStringLiteral("Crew"), {kOps, kShift}, 1);
    PutSingle(kOps.first, kOps.second, 2);
    PutSingle(QStringLiteral("Lab"), QStringLiteral("lab@example.com"), 3);
    OpenPage();
    // The editor is built directly on the book, without the page. The 1 stands for Crew, which has
    // both index 1 and id 1 here.
    CEmailGroupListDlg editor(Book(), 1);
    const CListCtrlEx* list = editor.List();
    // Four entries give three rows because the group is skipped. From there on row and book index
    // differ: Ops is row 1 but book entry 2, and Lab is row 2 but entry 3.
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("1"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("Ops"));
    EXPECT_EQ(list->GetItemText(2, 2), QStringLiteral("lab@example.com"));
    EXPECT_EQ(editor.GroupNameEdit()->text(), QStringLiteral("Crew"));
    // Shift and Ops are ticked because Crew holds their pairs. Lab is not a member.
    EXPECT_TRUE(list->GetCheck(0));
    EXPECT_TRUE(list->GetCheck(1));
    EXPECT_FALSE(list->GetCheck(2));
    EXPECT_TRUE(editor.OkButton()->isEnabled());

    // OK needs two ticked rows and a name.
    editor.List()->SetCheck(0, false);
    // Only Ops is still ticked, one short of the two that OK needs. Ticking Lab below makes it two
    // again.
    EXPECT_FALSE(editor.OkButton()->isEnabled());
    editor.List()->SetCheck(2, true);
    EXPECT_TRUE(editor.OkButton()->isEnabled());
    editor.GroupNameEdit()->clear();
    EXPECT_FALSE(editor.OkButton()->isEnabled());
    // An edited group may take any name, even one in use.
    editor.GroupNameEdit()->setText(QStringLiteral("Lab"));
    editor.OkButton()->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(Book()[1]->groupName, QStringLiteral("Lab"));
    // The members are replaced by the ticked rows in row order, so Shift is gone and Lab follows
    // Ops.
    EXPECT_EQ(Book()[1]->members, (std::vector<std::pair<QString, QString>>{
                                      kOps, {QStringLiteral("Lab"), QStringLiteral("lab@example.com")}}));
    EXPECT_EQ(Book()[1]->uniqueId, 1);
}

TEST_F(EmailListSettingTest, ANewGroupNeedsANameNoEntryHasAndCancelChangesNothing)
{
    MakeServiceConfig(Limits(5, 10));
    PutSingle(kOps.first, kOps.second, 0);
    PutSingle(kShift.first, kShift.second, 1);
    OpenPage();
    // The answer is complete and OK would take it, yet the step ends as Rejected without a click
    // on OK. Nothing typed or ticked may reach the book.
    AnswerEditor([](CEmailGroupListDlg& editor) {
        editor.GroupNameEdit()->setText(QStringLiteral("Crew"));
        editor.List()->SetCheck(0, true);
        editor.List()->SetCheck(1, true);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(m_page->OnAddGroup());
    EXPECT_EQ(Book().size(), 2u);

    // Filled while the editor is still open, to show that the refusal comes from the editor's own
    // OK. The runner refers to this local, so it may only run before the test ends.
    QStringList boxesWhileOpen;
    AnswerEditor([this, &boxesWhileOpen](CEmailGroupListDlg& editor) {
        editor.List()->SetCheck(0, true);
        editor.List()->SetCheck(1, true);
        editor.GroupNameEdit()->setText(QStringLiteral("Ops"));
        editor.OkButton()->click();
        boxesWhileOpen = TakeBoxes();
        // Had the editor taken the used name, the step would end here and the checks after it
        // would find no box and a group named Ops.
        if (editor.result() == QDialog::Accepted)
            return int(QDialog::Accepted);
        editor.GroupNameEdit()->setText(QStringLiteral("Crew"));
        return PressOk(editor);
    });
    ASSERT_TRUE(m_page->OnAddGroup());
    EXPECT_EQ(boxesWhileOpen, QStringList{QStringLiteral("Email Name already exists.\r\n")});
    ASSERT_EQ(Book().size(), 3u);
    EXPECT_EQ(Book()[2]->isGroup, 1);
    EXPECT_EQ(Book()[2]->groupName, QStringLiteral("Crew"));
    // The last id was 1, and 1 plus 1 is free.
    EXPECT_EQ(Book()[2]->uniqueId, 2);
    EXPECT_EQ(Book()[2]->members, (std::vector<std::pair<QString, QString>>{kOps, kShift}));
    EXPECT_EQ(Rows(*m_page).back(), QStringLiteral("Crew (Group)|ops@example.com,\r\nshift@example.com"));
}

TEST_F(EmailListSettingTest, DeleteTakesTheNameOutOfEveryGroup)
{
    MakeServiceConfig(Limits(5, 10));
    PutSingle(kOps.first, kOps.second, 0);
    PutSingle(kShift.first, kShift.second, 1);
    PutGroup(QStringLiteral("Crew"), {kOps, kShift}, 2);
    PutGroup(QStringLiteral("Night"), {kShift, kOps}, 3);
    OpenPage();
    // The page opened with its first row, Ops, selected, so no click is needed. No e-mail goes to
    // Ops, hence no question.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes(), QStringList());
    ASSERT_EQ(Book().size(), 3u);
    // Crew and Night held the two pairs in opposite order and both keep just Shift. Delete may
    // leave a group with one member, although the editor's OK asks for two.
    EXPECT_EQ(Book()[1]->members, (std::vector<std::pair<QString, QString>>{kShift}));
    EXPECT_EQ(Book()[2]->members, (std::vector<std::pair<QString, QString>>{kShift}));
    EXPECT_EQ(m_page->List()->currentRow(), 0);
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

TEST_F(EmailListSettingTest, AnEntryEmailsGoToIsDeletedOnlyAfterOkWithThoseEmails)
{
    MakeServiceConfig(Limits(5, 10));
    PutSingle(kOps.first, kOps.second, 0);
    PutSingle(kShift.first, kShift.second, 1);
    PutGroup(QStringLiteral("Crew"), {kOps, kShift}, 2);
    // Tank and Pump go to id 1, which is Shift, and Other goes to id 0, which is Ops. Deleting
    // Shift must therefore take the first and third e-mail and leave the second.
    PutEmail(QStringLiteral("Tank2"), 0, 1);
    PutEmail(QStringLiteral("Other2"), 1, 0);
    PutEmail(QStringLiteral("Pump2"), 2, 1);
    TFActionData sendPump;
    sendPump.EventType = kTFEventMessage;
    sendPump.PropertyType = kTFActionEmail;
    // The 2 points at Pump, which has id 2 and is also the third e-mail in the list.
    sendPump.Word1 = 2;
    CTFRule* rule = RuleAt(*Rules(), 0);
    PutThen(*rule, 0, sendPump);
    OpenPage();
    m_harness.ClickCell(m_page->List(), 1, 1);
    TakeBoxes();

    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_page->OnDelete());
    const std::vector<PromptRequest> asked = m_prompter.Requests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].kind, PromptKind::OkCancel);
    // Each e-mail that goes to the entry has a line, followed by the rule that sends one of them.
    // The names appear without their last character: Tank2 is shown as Tank.
    EXPECT_EQ(asked[0].text, QStringLiteral("[T&F Component-Email] Tank-This setting is used!\r\n"
                                            "[T&F Component-Email] Pump-This setting is used!\r\n"
                                            "[Tapflow Plus] Rule:0 THEN:0 uses this setting\r\n"));
    // After Cancel the entry, the e-mails and the rule's action must all be as before.
    EXPECT_EQ(Book().size(), 3u);
    EXPECT_EQ(Rules()->GetEmailList()->list.size(), 3u);
    EXPECT_TRUE(rule->FindThenEvent(0)->IsConfigured());
    TakeBoxes();

    // No answer is queued this time, so the prompter's default answer lets the deletion go on.
    ASSERT_TRUE(m_page->OnDelete());
    EXPECT_EQ(TakeBoxes().size(), 2u); // the question, then "The Email setting is deleted!"
    ASSERT_EQ(Rules()->GetEmailList()->list.size(), 1u);
    EXPECT_EQ(Rules()->GetEmailList()->list[0]->name, QStringLiteral("Other2"));
    // The rule may have dropped the event altogether or kept it unconfigured. Both count as
    // cleared, and the null test keeps the first case from being dereferenced.
    EXPECT_FALSE(rule->FindThenEvent(0) && rule->FindThenEvent(0)->IsConfigured());
    // Shift is gone as an entry and as a member of Crew.
    EXPECT_EQ(Rows(*m_page), (QStringList{"Ops|ops@example.com", "Crew (Group)|ops@example.com"}));
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

} // namespace
