// The phone book: Add, Modify and Delete with their messages in their order, the number rule,
// the 20-entry limit and the id rule, and a deletion that asks when an SMS setting sends to the
// entry.

#include "PhoneEdit.h"

#include "ServicePageFixture.h"

#include "FormListEditor.h"
#include "ListCtrlEx.h"
#include "TFproperty.h"

#include <QItemSelectionModel>
#include <QLineEdit>

namespace {

// Drives the phone book dialog by calling its handlers directly, then compares three things: what
// the handler returns, the message boxes it raised and the book stored in the rules. SetUp makes
// the configuration first because the dialog is constructed on it.
class PhoneEditTest : public ServicePageTest {
protected:
    void SetUp() override
    {
        MakeServiceConfig(QStringLiteral("\n[TFSetting]\nSMSMaxCount=5\n"));
        m_dialog = std::make_unique<CPhoneEdit>(m_config, m_harness.Window());
    }
    bool Add(const QString& name, const QString& number)
    {
        m_dialog->NameEdit()->setText(name);
        m_dialog->NumberEdit()->setText(number);
        return m_dialog->OnAdd();
    }
    // A reference to the rules' own list, so a test sees what the dialog has just stored or
    // removed.
    std::vector<std::unique_ptr<TFPhoneItem>>& Book() { return Rules()->GetPhoneBook()->list; }
    // Ids come in book order, unsorted, which shows both the id an entry got and where it was put.
    QList<int> Ids()
    {
        QList<int> ids;
        for (const auto& entry : Book())
            ids.append(entry->uniqueId);
        return ids;
    }
    // Replaces any earlier selection with one whole row, the row that OnModify and OnDelete then
    // work on.
    void Select(int row)
    {
        m_dialog->List()->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    std::unique_ptr<CPhoneEdit> m_dialog;
};

TEST_F(PhoneEditTest, NumbersAreAPlusAndTwoToTwentyDigits)
{
    // The plus is optional, may stand only in front and does not count as a digit: "+12" has two
    // digits and passes, while "+" has none and "1" has one.
    const struct {
        const char* number;
        bool accepted;
    } cases[] = {{"+1234567", true},  {"1234", true},    {"12", true},   {"+12", true},
                 {"1", false},        {"12-34", false},  {"+", false},   {"12 34", false},
                 {"0123456789ABCD", false}, {"++123", false}, {"123+", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        // Drops boxes left by the previous case. The accepted cases stay in the book: four here
        // and one below make five, so the limit of 20 never interferes.
        TakeBoxes();
        EXPECT_EQ(Add(QStringLiteral("Op"), QString::fromLatin1(c.number)), c.accepted);
        EXPECT_EQ(TakeBoxes(), c.accepted ? QStringList() : QStringList{QStringLiteral("Phone No. is invalid.")});
    }
    // The upper edge: 20 digits pass and 21 do not.
    EXPECT_TRUE(Add(QStringLiteral("Long"), QString(20, u'9')));
    EXPECT_FALSE(Add(QStringLiteral("Longer"), QString(21, u'9')));
}

TEST_F(PhoneEditTest, AddTellsOneThingInItsOrderAndStopsAtTwenty)
{
    // Both fields are empty, yet only the name is reported: the first failed check ends the add.
    EXPECT_FALSE(Add(QString(), QString()));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Name field is required.")});
    EXPECT_FALSE(Add(QStringLiteral("Op"), QString()));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Phone Number field is required.")});
    // The counter is padded to three digits, so the numbers run from 0912345000 to 0912345019, ten
    // digits each.
    for (int i = 0; i < CPhoneEdit::kMaxEntries; ++i)
        ASSERT_TRUE(Add(QStringLiteral("Op"), QStringLiteral("0912345%1").arg(i, 3, 10, QLatin1Char('0'))));
    // Names and numbers may repeat; the rows follow the book and the new last one is selected.
    EXPECT_EQ(m_dialog->List()->GetItemCount(), CPhoneEdit::kMaxEntries);
    // Row 19 is the twentieth, because rows count from 0 and the first column shows numbers from
    // 1.
    EXPECT_EQ(m_dialog->List()->GetItemText(19, 0), QStringLiteral("20"));
    EXPECT_EQ(m_dialog->List()->currentRow(), 19);
    TakeBoxes();
    // The empty name and the number "x" would each be refused too, so this box shows that the
    // limit is tested before the fields.
    EXPECT_FALSE(Add(QString(), QStringLiteral("x")));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("The maximum number of phone numbers is 20.")});
    EXPECT_EQ(Book().size(), size_t(CPhoneEdit::kMaxEntries));
}

TEST_F(PhoneEditTest, IdsAreZeroFirstThenTheSmallestFree)
{
    ASSERT_TRUE(Add(QStringLiteral("A"), QStringLiteral("1111")));
    ASSERT_TRUE(Add(QStringLiteral("B"), QStringLiteral("2222")));
    ASSERT_TRUE(Add(QStringLiteral("C"), QStringLiteral("3333")));
    EXPECT_EQ(Ids(), (QList<int>{0, 1, 2}));
    // Row 1 holds B with id 1. Deleting it leaves a gap, after which row and id no longer agree.
    Select(1);
    ASSERT_TRUE(m_dialog->OnDelete());
    EXPECT_EQ(Ids(), (QList<int>{0, 2}));
    // The row at the deleted place is selected, and shown in the edits.
    EXPECT_EQ(m_dialog->NameEdit()->text(), QStringLiteral("C"));
    // D fills the gap with id 1 but goes to the end of the book. Taking the entry count as the id
    // would give 2, which C already has.
    ASSERT_TRUE(Add(QStringLiteral("D"), QStringLiteral("4444")));
    EXPECT_EQ(Ids(), (QList<int>{0, 2, 1}));
}

TEST_F(PhoneEditTest, ModifyChangesTheSelectedEntryOnly)
{
    ASSERT_TRUE(Add(QStringLiteral("A"), QStringLiteral("1111")));
    ASSERT_TRUE(Add(QStringLiteral("B"), QStringLiteral("2222")));
    // Add leaves its new row selected, so the selection must be cleared to reach this message.
    m_dialog->List()->clearSelection();
    TakeBoxes();
    EXPECT_FALSE(m_dialog->OnModify());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("No item is selected.")});

    Select(0);
    EXPECT_EQ(m_dialog->NumberEdit()->text(), QStringLiteral("1111"));
    // Modify refuses an empty number without a box, where Add reports it.
    m_dialog->NumberEdit()->clear();
    EXPECT_FALSE(m_dialog->OnModify());
    EXPECT_TRUE(TakeBoxes().isEmpty());
    EXPECT_EQ(Book()[0]->number, QStringLiteral("1111"));

    m_dialog->NameEdit()->clear();
    m_dialog->NumberEdit()->setText(QStringLiteral("5555"));
    EXPECT_FALSE(m_dialog->OnModify());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Name field is required.")});
    m_dialog->NameEdit()->setText(QStringLiteral("Ann"));
    m_dialog->NumberEdit()->setText(QStringLiteral("5-5"));
    EXPECT_FALSE(m_dialog->OnModify());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Phone No. is invalid.")});
    m_dialog->NumberEdit()->setText(QStringLiteral("+5555"));
    ASSERT_TRUE(m_dialog->OnModify());
    EXPECT_EQ(Book()[0]->name, QStringLiteral("Ann"));
    EXPECT_EQ(Book()[0]->number, QStringLiteral("+5555"));
    // The id survives the change, so an SMS recipient that holds it still means this entry.
    EXPECT_EQ(Book()[0]->uniqueId, 0);
    EXPECT_EQ(m_dialog->List()->GetItemText(0, 1), QStringLiteral("Ann"));
    EXPECT_EQ(m_dialog->List()->currentRow(), 0);
}

TEST_F(PhoneEditTest, DeletingAnEntryAnSmsSettingSendsToAsksFirst)
{
    ASSERT_TRUE(Add(QStringLiteral("A"), QStringLiteral("1111")));
    ASSERT_TRUE(Add(QStringLiteral("B"), QStringLiteral("2222")));
    auto sms = std::make_unique<TFSmsItem>();
    sms->name = QStringLiteral("Alarm000009");
    // Recipients refer to an entry by id, not by row: 1 is B.
    sms->recipients[0].uniqueId = 1;
    Rules()->GetSmsList()->list.push_back(std::move(sms));
    QStringList lines;
    // Collects the lines the dialog's question is compared with below. They must not be empty, or
    // that comparison would prove little.
    Rules()->CheckPhoneEntryInUse(1, 1, lines);
    ASSERT_FALSE(lines.isEmpty());

    // An entry no setting sends to goes at once.
    Select(0);
    TakeBoxes();
    ASSERT_TRUE(m_dialog->OnDelete());
    EXPECT_TRUE(TakeBoxes().isEmpty());
    // B moves up to row 0 but keeps id 1, so the next Select(0) picks the entry in use.
    EXPECT_EQ(Ids(), QList<int>{1});

    Select(0);
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(m_dialog->OnDelete());
    EXPECT_EQ(TakeBoxes(), QStringList{CFormListEditor::GatheredText(lines)});
    EXPECT_EQ(Book().size(), 1u);
    EXPECT_EQ(Rules()->GetSmsList()->list.size(), 1u);

    // No answer is queued this time and the deletion goes through, taking the SMS setting with the
    // entry.
    Select(0);
    ASSERT_TRUE(m_dialog->OnDelete());
    EXPECT_TRUE(Book().empty());
    EXPECT_TRUE(Rules()->GetSmsList()->list.empty());
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

} // namespace
