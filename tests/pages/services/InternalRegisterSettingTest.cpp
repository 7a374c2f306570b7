// The internal-register pages over the main unit's register channels: rows per register type
// with the "." repair on open, the in-cell editors with each kind's restrictions, the range
// tests, formats and storing, the name checks, Auto-naming's test and rename passes with their
// messages, the Length and Start repairs, the hot cells, and the host's two-by-two grid.

#include "BooleanIRSetting.h"
#include "DWORDIRSetting.h"
#include "FloatInternalRegisterSetting.h"
#include "InternalRegisterBasePage.h"
#include "InternalRegisterSetting.h"

#include "DigitsOnly.h"
#include "ServicePageFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "InCellListCtrl.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceSerialSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/SerialTagSetting.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

class InternalRegisterTest : public ServicePageTest {
protected:
    void SetUp() override { MakeServiceConfig(); }

    // The four kinds of page share the template of the WORD page, so its id is used whatever Page
    // is. Creation is tested with EXPECT because ASSERT cannot be used in a function that returns
    // a value. Boxes raised while opening are dropped, so tests see only those of their own steps.
    template <typename Page>
    std::unique_ptr<Page> Open()
    {
        auto page = std::make_unique<Page>(m_config);
        EXPECT_TRUE(page->Create(CInternalRegisterSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(page.get());
        m_prompter.Clear();
        return page;
    }
    // The channel of that type and index in its kind.
    CIOChannelSetting* Register(int type, int index)
    {
        for (uint32_t i = 0; i < IO()->GetChannelCount(); ++i) {
            CIOChannelSetting* channel = IO()->GetChannel(i);
            if (channel->GetType() == type && channel->GetIndexInKind() == index)
                return channel;
        }
        return nullptr;
    }
    // Types into the cell's editor and leaves it.
    void EditCell(CInternalRegisterSetting& page, int row, int column, const QString& text)
    {
        m_harness.ClickCell(page.List(), row, column);
        QLineEdit* edit = page.List()->CellEdit();
        EXPECT_TRUE(edit->isVisible());
        edit->selectAll();
        edit->del();
        m_harness.Type(text);
        m_harness.Leave();
    }
    // Reads what the list shows, not the aliases of the channels. Tests that need both compare the
    // channel separately.
    QStringList Names(const CInternalRegisterSetting& page) const
    {
        QStringList names;
        for (int row = 0; row < page.List()->GetItemCount(); ++row)
            names.append(page.List()->GetItemText(row, 1));
        return names;
    }
    // Writes to the channels directly and so passes by the checks of the page. Use it before
    // opening a page, which then reads these names.
    void SetNames(int type, const QStringList& names)
    {
        for (int i = 0; i < names.size(); ++i)
            Register(type, i)->SetAlias(names[i]);
    }
};

TEST_F(InternalRegisterTest, EachPageListsTheRegistersOfItsKindAndRepairsDots)
{
    // The aliases and values must be set before the pages open, since the rows are filled and the
    // dots replaced at that point.
    Register(kIoTypeIR, 1)->SetAlias(QStringLiteral("Temp.1"));
    // The largest 32-bit unsigned number, which would show as -1 if it passed through a signed
    // integer on its way to the cell.
    Register(kIoTypeDWIR, 0)->Register().unsignedValue = 4294967295u;
    Register(kIoTypeFIR, 1)->Register().realValue = -2.5;
    const auto word = Open<CInternalRegisterSetting>();
    const auto real = Open<CFloatInternalRegisterSetting>();
    const auto boolean = Open<CBooleanIRSetting>();
    const auto dword = Open<CDWORDIRSetting>();
    const struct {
        CInternalRegisterSetting* page;
        const char* title;
        int rows;
        QString lastValue;
    } pages[] = {{word.get(), "Internal Register (WORD)", 3, QStringLiteral("0")},
                 {real.get(), "Internal Register (FLOAT)", 2, QStringLiteral("-2.500")},
                 {boolean.get(), "Internal Register (BOOL)", 2, QStringLiteral("0")},
                 {dword.get(), "Internal Register (DWORD)", 1, QStringLiteral("4294967295")}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.title);
        EXPECT_EQ(p.page->findChild<QLabel*>()->text(), QString::fromLatin1(p.title));
        ASSERT_EQ(p.page->List()->GetItemCount(), p.rows);
        EXPECT_EQ(p.page->RegisterCount(), p.rows);
        // The first column numbers the registers from 0, so the last of three rows shows 2.
        EXPECT_EQ(p.page->List()->GetItemText(p.rows - 1, 0), QString::number(p.rows - 1));
        EXPECT_EQ(p.page->List()->GetItemText(p.rows - 1, 2), p.lastValue);
        EXPECT_EQ(p.page->ChannelAt(0)->GetType(), p.page->GetKind().channelType);
        EXPECT_EQ(p.page->List()->horizontalHeaderItem(2)->text(), QStringLiteral("Initial Value"));
    }
    EXPECT_EQ(word->List()->GetItemText(1, 1), QStringLiteral("Temp_1"));
    // The repair reaches the channel as well as the row, so merely opening the page changes the
    // configuration.
    EXPECT_EQ(Register(kIoTypeIR, 1)->GetAlias(), QStringLiteral("Temp_1"));
}

TEST_F(InternalRegisterTest, InitialValuesAreTestedFormattedAndStoredByKind)
{
    const auto word = Open<CInternalRegisterSetting>();
    const auto real = Open<CFloatInternalRegisterSetting>();
    const auto boolean = Open<CBooleanIRSetting>();
    const auto dword = Open<CDWORDIRSetting>();
    const QString wordRange = QStringLiteral("The number should be between 0 and 65535.");
    // The cases of one page build on each other, because a refused value brings back the one
    // stored before. So "65536" shows the 65535 of the case above it, and "1.2.3" shows the
    // -7.000. Moving a case changes what the next refusal must show. An empty WORD value is no
    // error and becomes 0.
    const struct {
        CInternalRegisterSetting* page;
        int type;
        const char* typed;
        const char* shown; // the cell afterwards
        QString box;       // empty: none
    } cases[] = {
        {word.get(), kIoTypeIR, "65535", "65535", {}},
        {word.get(), kIoTypeIR, "65536", "65535", wordRange},
        {word.get(), kIoTypeIR, "", "0", {}},
        {boolean.get(), kIoTypeBIR, "1", "1", {}},
        {boolean.get(), kIoTypeBIR, "2", "1", QStringLiteral("The number should be between 0 and 1.")},
        // Only one digit can be typed.
        {boolean.get(), kIoTypeBIR, "10", "1", {}},
        {dword.get(), kIoTypeDWIR, "4294967295", "4294967295", {}},
        {dword.get(), kIoTypeDWIR, "4294967296", "4294967295", QStringLiteral("The number should be between 0 and 4294967295.")},
        {real.get(), kIoTypeFIR, "1.23456", "1.235", {}},
        {real.get(), kIoTypeFIR, "-7", "-7.000", {}},
        {real.get(), kIoTypeFIR, "1.2.3", "-7.000",
         QStringLiteral("The floating-point number should be between -340282346638528859811704183484516925440.000 and "
                        "340282346638528859811704183484516925440.000.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_prompter.Clear();
        EditCell(*c.page, 0, 2, QString::fromLatin1(c.typed));
        EXPECT_EQ(c.page->List()->GetItemText(0, 2), QString::fromLatin1(c.shown));
        EXPECT_EQ(TakeBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
        // Each kind keeps its value in a different field: realValue for FLOAT, unsignedValue for
        // DWORD, and value for WORD and BOOL.
        const IORegisterSettings& stored = Register(c.type, 0)->Register();
        // The comparison is with the shown text and not the typed one: 1.23456 is rounded to 1.235
        // before it is stored, so the further decimals are lost and not just hidden.
        if (c.type == kIoTypeFIR)
            EXPECT_EQ(stored.realValue, QString::fromLatin1(c.shown).toDouble());
        else if (c.type == kIoTypeDWIR)
            EXPECT_EQ(stored.unsignedValue, QString::fromLatin1(c.shown).toUInt());
        else
            EXPECT_EQ(stored.value, QString::fromLatin1(c.shown).toInt());
    }
}

TEST_F(InternalRegisterTest, EachKindRestrictsItsEditorsAsItsOwn)
{
    const auto word = Open<CInternalRegisterSetting>();
    const auto real = Open<CFloatInternalRegisterSetting>();
    const auto boolean = Open<CBooleanIRSetting>();
    // 32767 is the default maximum length of a QLineEdit and means that the page sets no limit of
    // its own. Only BOOL restricts the length: one digit for the value and 30 characters for the
    // name. FLOAT values are not limited to digits, as they need a sign and a point.
    const struct {
        CInternalRegisterSetting* page;
        int column;
        bool digits;
        int limit;
    } cases[] = {{word.get(), 2, true, 32767}, {word.get(), 1, false, 32767}, {boolean.get(), 2, true, 1},
                 {boolean.get(), 1, false, 30}, {real.get(), 2, false, 32767}, {real.get(), 1, false, 32767}};
    // For each page the value cell comes before the name cell, so a digits-only restriction
    // carried over from one cell to the next would be noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->Title().toStdString() + " column " + std::to_string(c.column));
        m_harness.ClickCell(c.page->List(), 0, c.column);
        QLineEdit* edit = c.page->List()->CellEdit();
        EXPECT_EQ(IsDigitsOnly(edit), c.digits);
        EXPECT_EQ(edit->maxLength(), c.limit);
        m_harness.Leave();
    }
}

TEST_F(InternalRegisterTest, ANameIsCheckedAgainstTheUnitsChannelsAndSerialTags)
{
    // The name must be unique across the unit's channels of any type and the tags on its serial
    // ports, so one name is planted in each place outside the registers.
    IO()->GetChannel(0)->SetAlias(QStringLiteral("DoorInput"));
    auto* serial = dynamic_cast<CDeviceSerialSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropSerial));
    auto tag = std::make_unique<CSerialTagSetting>();
    tag->TagName = QStringLiteral("Meter");
    serial->GetPort(0)->GetTagList().Append(std::move(tag));
    // Gives the registers known names, so that "R1" is certain to be in use on another row.
    SetNames(kIoTypeIR, {QStringLiteral("R0"), QStringLiteral("R1"), QStringLiteral("R2")});
    const auto word = Open<CInternalRegisterSetting>();
    const QString exists = QStringLiteral("\"Name\" already exists.");
    const QString dot = QStringLiteral("Character '.' is not allowed.\r\n");
    // The first case renames the row to "Level", and each refusal after it must bring that name
    // back. Typing "Level" again is accepted, since a register does not clash with itself. The
    // name of 31 characters holds no dot but gets the same message as one that does. An empty name
    // puts the old one back without a box.
    const struct {
        const char* typed;
        const char* kept;
        QString box;
    } cases[] = {
        {"Level", "Level", {}},
        {"DoorInput", "Level", exists},
        {"Meter", "Level", exists},
        {"R1", "Level", exists},
        {"Level", "Level", {}},
        {"Lev.el", "Level", dot},
        {"A234567890123456789012345678901", "Level", dot},
        {"", "Level", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_prompter.Clear();
        EditCell(*word, 0, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(word->List()->GetItemText(0, 1), QString::fromLatin1(c.kept));
        EXPECT_EQ(Register(kIoTypeIR, 0)->GetAlias(), QString::fromLatin1(c.kept));
        EXPECT_EQ(TakeBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
    // An empty name is refused first when another channel has no name.
    Register(kIoTypeIR, 2)->SetAlias(QString());
    // The search for duplicates runs before the treatment of an empty name. With another channel
    // unnamed, the empty text matches that one and the box appears, whereas the last case of the
    // table passed silently.
    EditCell(*word, 0, 1, QString());
    EXPECT_EQ(TakeBoxes(), QStringList{exists});
    EXPECT_EQ(Register(kIoTypeIR, 0)->GetAlias(), QStringLiteral("Level"));
}

TEST_F(InternalRegisterTest, AutoNamingNamesARunFromTheSelectedRow)
{
    const QString exists = QStringLiteral("\"Name\" already exists.");
    // The name in the selected row is the base, and a number counting up from Start is added for
    // each row: "T" with start 0 and length 3 gives T0, T1 and T2. If the run goes past the end,
    // the rows that exist are still named: from row 2 with start 5 and length 3, B5 fits while B6
    // and B7 are reported. A base of 29 characters plus "10" makes 31, over the 30 allowed, and
    // nothing is renamed.
    const struct {
        const char* name;
        QStringList before;
        int row;
        const char* start;
        const char* length;
        QStringList after;
        QString box;
    } cases[] = {
        {"a run of three", {"T", "x", "y"}, 0, "0", "3", {"T0", "T1", "T2"}, {}},
        {"names already on their own rows", {"T", "T1", "T2"}, 0, "0", "3", {"T0", "T1", "T2"}, {}},
        {"past the last row, two names", {"a", "b", "B"}, 2, "5", "3", {"a", "b", "B5"},
         QStringLiteral("Exceed IR total number.\r\nB6 to B7 is not applicable.")},
        {"past the last row, one name", {"a", "b", "B"}, 2, "5", "2", {"a", "b", "B5"},
         QStringLiteral("Exceed IR total number.\r\nB6 is not applicable.")},
        {"too long", {"A2345678901234567890123456789", "b", "c"}, 0, "10", "2", {"A2345678901234567890123456789", "b", "c"},
         QStringLiteral("(max. length=30; '.' is not allowed)")},
        {"in use elsewhere", {"T", "x", "y"}, 0, "0", "2", {"T", "x", "y"}, exists},
        {"no selection", {"T", "x", "y"}, -1, "0", "2", {"T", "x", "y"}, QStringLiteral("Select an Internal Register first.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case has renamed the registers, so the names are set afresh, and before the
        // page opens because it reads them then.
        SetNames(kIoTypeIR, c.before);
        // For the in-use case another channel of the unit already has the second name.
        IO()->GetChannel(0)->SetAlias(QString::fromLatin1(c.name) == QLatin1String("in use elsewhere") ? QStringLiteral("T1")
                                                                                                        : QStringLiteral("DI"));
        // A new page for each case starts without a selected row, which the case with row -1
        // relies on.
        const auto word = Open<CInternalRegisterSetting>();
        if (c.row >= 0)
            m_harness.ClickCell(word->List(), c.row, 0);
        word->StartPostfix()->setText(QString::fromLatin1(c.start));
        word->Length()->setText(QString::fromLatin1(c.length));
        m_harness.Click(word->AutoNamingButton());
        // In the case of a name in use, T0 is free and only T1 is taken, yet the first row keeps
        // "T". The whole run is tested before any row is renamed, so such a failure leaves no
        // half-done naming.
        EXPECT_EQ(Names(*word), c.after);
        // Checks one channel too, so a name that is shown but not stored would be caught.
        EXPECT_EQ(Register(kIoTypeIR, 2)->GetAlias(), c.after[2]);
        EXPECT_EQ(TakeBoxes(), c.box.isEmpty() ? QStringList() : QStringList{c.box});
    }
}

TEST_F(InternalRegisterTest, AModelWithoutRegistersOfAKindShowsAnEmptyPage)
{
    // SetUp has already put a configuration into the group, so it is removed before one with other
    // register counts takes its place.
    m_group.RemoveDeviceConfig(m_config);
    MakeServiceConfig(TFSettingSection(5, 5), false, QStringLiteral("IRCount=0\nFIRCount=1\n"));
    const auto word = Open<CInternalRegisterSetting>();
    EXPECT_EQ(word->List()->GetItemCount(), 0);
    // With no rows there can be no selection, so the button must end in the ordinary message and
    // not reach for a channel.
    m_harness.Click(word->AutoNamingButton());
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Select an Internal Register first.")});
}

TEST_F(InternalRegisterTest, LengthAndStartArePutBackWhenLeftEmptyOrOutOfRange)
{
    const auto word = Open<CInternalRegisterSetting>();
    // Length accepts 2 to 48: 1 and 49 lie just outside, bring a warning and go back to 2. An
    // empty field is filled in silently, with 2 for Length and 0 for Start.
    const struct {
        QLineEdit* edit;
        const char* typed;
        const char* after;
        bool warned;
    } cases[] = {{word->Length(), "", "2", false},   {word->Length(), "1", "2", true},
                 {word->Length(), "49", "2", true},  {word->Length(), "48", "48", false},
                 {word->StartPostfix(), "", "0", false}, {word->StartPostfix(), "99", "99", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " -> " + c.after);
        m_prompter.Clear();
        m_harness.Retype(c.edit, QString::fromLatin1(c.typed));
        m_harness.Leave();
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.after));
        // Only the number of boxes is tested here, not their text.
        EXPECT_EQ(m_prompter.Count(), c.warned ? 1u : 0u);
    }
}

TEST_F(InternalRegisterTest, OnlyTheEditableCellsAreHotAndNoneWhileEditing)
{
    const auto word = Open<CInternalRegisterSetting>();
    CInCellListCtrl* list = word->List();
    m_harness.HoverCell(list, 1, 1);
    EXPECT_EQ(list->HotRow(), 1);
    m_harness.HoverCell(list, 1, 2);
    EXPECT_EQ(list->HotColumn(), 2);
    m_harness.HoverCell(list, 1, 0);
    // A row of -1 means that no cell is hot. The number column cannot be edited, so moving onto it
    // also clears the cell that was hot before.
    EXPECT_EQ(list->HotRow(), -1);
    // Opens the editor in row 0. The name cell in row 2 would otherwise turn hot under the
    // pointer, but must not while an edit is under way.
    m_harness.ClickCell(list, 0, 1);
    m_harness.HoverCell(list, 2, 1);
    EXPECT_EQ(list->HotRow(), -1);
    m_harness.Leave();
    // The unit has ten channels: the 3 WORD, 2 FLOAT, 2 BOOL and 1 DWORD registers make eight, and
    // the other two are of other types.
    EXPECT_EQ(IO()->GetChannelCount(), 10u);
}

TEST_F(InternalRegisterTest, TheHostShowsTheFourPagesInAGrid)
{
    CInternalRegisterBasePage host(m_config);
    ASSERT_TRUE(host.Create(CInternalRegisterBasePage::kTemplateId, m_harness.Window()));
    m_harness.Show(&host);
    const char* const titles[] = {"Internal Register (WORD)", "Internal Register (FLOAT)", "Internal Register (BOOL)",
                                  "Internal Register (DWORD)"};
    // Positions run row by row: WORD and FLOAT on top, BOOL and DWORD below. A page with no rows
    // would mean that the host had not passed its configuration on.
    for (int position = 0; position < 4; ++position) {
        CInternalRegisterSetting* page = host.Page(position);
        EXPECT_EQ(page->Title(), QString::fromLatin1(titles[position]));
        EXPECT_TRUE(page->isVisible());
        EXPECT_GT(page->List()->GetItemCount(), 0);
    }
    // Positions are compared with one another and not with fixed coordinates, so the test holds
    // for any page size: 1 and 3 share a column to the right of 0, and 2 and 3 share a row below
    // it.
    EXPECT_EQ(host.Page(1)->x(), host.Page(3)->x());
    EXPECT_GT(host.Page(1)->x(), host.Page(0)->x());
    EXPECT_GT(host.Page(2)->y(), host.Page(0)->y());
    EXPECT_EQ(host.Page(2)->y(), host.Page(3)->y());
}

} // namespace
