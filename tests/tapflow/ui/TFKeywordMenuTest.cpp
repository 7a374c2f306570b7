// The keyword menu over configuration fixtures, read from its menu objects without a popup: the
// fixed items with the cellular rule, each slot's tags and alias popups grouped by kind in kind
// order, internal registers in ranges of 16, the status keywords and the ids of every item.

#include "KeywordFixture.h"
#include "TFKeywordMenu.h"

#include "ConstantTables.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "TestFolders.h"
#include "properties/DeviceIOProperty.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Lines are in the form MenuLines gives: an item is its text and "#" with its id, a submenu ends
// in "/", a separator is "-", and each level indents by two spaces. The five ids run from 34768 to
// 34772; the cellular item is left out because its presence depends on the unit.
const QStringList kFixedLines = {
    QStringLiteral("<Server_Date> #34768"), QStringLiteral("<Server_Time> #34769"), QStringLiteral("<LAN_IP> #34770"),
    QStringLiteral("<Server_Name> #34771"), QStringLiteral("<Server_MAC> #34772"),
};

// Empty on purpose: it gives these tests their own suite name and takes AddUnit, MakeConfig,
// NameChannels and the menu readers from the fixture.
class TFKeywordMenuTest : public KeywordFixture {};

// One case of the cellular rule. The name becomes part of the test's name, so it must be unique
// and hold only letters, digits and underscores; general is the settings text handed to the main
// unit.
struct CellularRow {
    const char* name;
    const char* general;
    bool offered;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CellularRow. Without it a failing case would be printed as the raw bytes of three members.
void PrintTo(const CellularRow& row, std::ostream* out)
{
    *out << row.name;
}

// The base fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TFKeywordMenuCellularTest : public TFKeywordMenuTest, public ::testing::WithParamInterface<CellularRow> {};

TEST_P(TFKeywordMenuCellularTest, FixedItemsFollowTheMainUnitsCellularFunction)
{
    const CellularRow& row = GetParam();
    // The unit has no channels, so no slot popups follow and the separator is the last line
    // expected.
    AddUnit(QStringLiteral("KW-MAIN"), {}, false, QString::fromLatin1(row.general));
    TFKeywordMenu menu(MakeConfig(QStringLiteral("KW-MAIN")));
    menu.BuildAll();

    QStringList expected = kFixedLines;
    // When offered, the item comes sixth, between the server items and the separator. Its id does
    // not continue the run: 35268 follows 34772.
    if (row.offered)
        expected << QStringLiteral("<Cellular_IP> #35268");
    expected << QStringLiteral("-");
    EXPECT_EQ(MenuLines(*menu.GetMenu()), expected);
    // Fixed items carry command ids but never enter the keyword map, which holds channel entries.
    EXPECT_TRUE(menu.GetKeywordMap().empty());
}

// Modes 19 and 20 mark the edge of the rule: with the function enabled, 3 and 19 offer the item
// while 20 and 31 do not. Missing settings and a disabled function both withhold it, the latter
// even with mode 3.
INSTANTIATE_TEST_SUITE_P(
    Rows, TFKeywordMenuCellularTest,
    ::testing::Values(CellularRow{"NoCellular", "", false},
                      CellularRow{"EnabledMode3", "CellularEnable=1\nCellularMode=3\n", true},
                      CellularRow{"EnabledMode19", "CellularEnable=1\nCellularMode=19\n", true},
                      CellularRow{"EnabledMode20", "CellularEnable=1\nCellularMode=20\n", false},
                      CellularRow{"EnabledMode31", "CellularEnable=1\nCellularMode=31\n", false},
                      CellularRow{"DisabledMode3", "CellularEnable=0\nCellularMode=3\n", false}),
    [](const ::testing::TestParamInfo<CellularRow>& info) { return std::string(info.param.name); });

TEST_F(TFKeywordMenuTest, FixedItemsComeFromTheSharedTables)
{
    // Mode 1 lies in the offered range, so all six labels of the shared table can be compared.
    AddUnit(QStringLiteral("KW-MAIN"), {}, false, QStringLiteral("CellularEnable=1\nCellularMode=1\n"));
    TFKeywordMenu menu(MakeConfig(QStringLiteral("KW-MAIN")));
    menu.BuildAll();
    const QList<QAction*> actions = menu.GetMenu()->actions();
    // Six items and a separator. This must stop the test on failure, because the loop and the last
    // check index the list directly.
    ASSERT_EQ(actions.size(), 7);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(actions[i]->text(), QString::fromUtf16(kInsertMenuLabels[static_cast<size_t>(i)]));
        // The id is asked from the shared function instead of being written out, so the menu and
        // the code that handles its commands must agree on it.
        EXPECT_EQ(actions[i]->data().toInt(), InsertMenuCommandId(i));
        EXPECT_FALSE(PlaceholderTokenForCommand(InsertMenuCommandId(i)).isEmpty());
    }
    EXPECT_TRUE(actions[6]->isSeparator());
}

// Main unit: channels out of kind order (AI before DI, DO last), two IR and an FIR; slot 1 an RTD
// module; slot 2 without I/O setting and slot 3 with no channels add nothing; slot 4 one DI.
TEST_F(TFKeywordMenuTest, EachSlotListsItsKindsInKindOrderWithTheirItems)
{
    // Flat channel numbers follow this list, with the registers after it: AI 0, DI 1, AI 2, DO 3,
    // IR 4 and 5, FIR 6. Ids are built from these numbers, not from the position in the menu.
    AddUnit(QStringLiteral("KW-MAIN"), {kIoKindAI, kIoKindDI, kIoKindAI, kIoKindDO}, false, QString(),
            QStringLiteral("IRCount=2\nFIRCount=1\n"));
    AddUnit(QStringLiteral("KW-RTD"), {kIoKindRTD, kIoKindRTD}, true);
    AddUnitWithoutIO(QStringLiteral("KW-NOIO"));
    AddUnit(QStringLiteral("KW-EMPTY"), {}, true);
    AddUnit(QStringLiteral("KW-DI"), {kIoKindDI}, true);
    CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"), {QStringLiteral("KW-RTD"), QStringLiteral("KW-NOIO"),
                                                                  QStringLiteral("KW-EMPTY"), QStringLiteral("KW-DI")});
    // The main unit counts as slot 0. The two slots that list nothing still keep their numbers,
    // which is why the last module is slot 4 and not slot 2.
    ASSERT_EQ(config->GetSlotCount(), 5);
    // Confirms that the fixture really built a slot without an I/O property; otherwise the test
    // would not reach that case.
    ASSERT_EQ(config->GetSlot(2)->GetPropertyByType(kPropIO), nullptr);
    // An alias is the prefix and the flat channel number, so each expected line shows which
    // channel its id belongs to.
    NameChannels(config, 0, QStringLiteral("M"));
    NameChannels(config, 1, QStringLiteral("R"));
    NameChannels(config, 4, QStringLiteral("D"));

    TFKeywordMenu menu(config);
    menu.BuildAll();
    // A status id is 37768 + 1000 * slot + flat channel number, and the name id is 10000 higher.
    // For R1 in slot 1 that gives 37768 + 1000 + 1 = 38769 and 48769. A slot closes with one
    // separator, and a slot that lists nothing adds none.
    const QStringList expected = kFixedLines + QStringList{
        QStringLiteral("-"),
        QStringLiteral("Slot-00 Channel Tags/"),
        QStringLiteral("  DI/"),
        QStringLiteral("    <M1> Status #37769"),
        QStringLiteral("  DO/"),
        QStringLiteral("    <M3> Status #37771"),
        QStringLiteral("  AI/"),
        QStringLiteral("    <M0> Status #37768"),
        QStringLiteral("    <M2> Status #37770"),
        QStringLiteral("  IR (WORD)/"),
        QStringLiteral("    0-15/"),
        QStringLiteral("      <M4> Status #37772"),
        QStringLiteral("      <M5> Status #37773"),
        QStringLiteral("  IR (FLOAT)/"),
        QStringLiteral("    0-15/"),
        QStringLiteral("      <M6> Status #37774"),
        QStringLiteral("Slot-00 Channel Alias Name/"),
        QStringLiteral("  DI/"),
        QStringLiteral("    <M1> Name #47769"),
        QStringLiteral("  DO/"),
        QStringLiteral("    <M3> Name #47771"),
        QStringLiteral("  AI/"),
        QStringLiteral("    <M0> Name #47768"),
        QStringLiteral("    <M2> Name #47770"),
        QStringLiteral("  IR (WORD)/"),
        QStringLiteral("    0-15/"),
        QStringLiteral("      <M4> Name #47772"),
        QStringLiteral("      <M5> Name #47773"),
        QStringLiteral("  IR (FLOAT)/"),
        QStringLiteral("    0-15/"),
        QStringLiteral("      <M6> Name #47774"),
        QStringLiteral("-"),
        QStringLiteral("Slot-01 Channel Tags/"),
        QStringLiteral("  RTD/"),
        QStringLiteral("    <R0> Status #38768"),
        QStringLiteral("    <R1> Status #38769"),
        QStringLiteral("Slot-01 Channel Alias Name/"),
        QStringLiteral("  RTD/"),
        QStringLiteral("    <R0> Name #48768"),
        QStringLiteral("    <R1> Name #48769"),
        QStringLiteral("-"),
        QStringLiteral("Slot-04 Channel Tags/"),
        QStringLiteral("  DI/"),
        QStringLiteral("    <D0> Status #41768"),
        QStringLiteral("Slot-04 Channel Alias Name/"),
        QStringLiteral("  DI/"),
        QStringLiteral("    <D0> Name #51768"),
        QStringLiteral("-"),
    };
    EXPECT_EQ(MenuLines(*menu.GetMenu()), expected);
}

TEST_F(TFKeywordMenuTest, TheMapHoldsStatusKeywordsAndBareAliases)
{
    // DI is channel 0, AI is 1, the 20 IR are 2 to 21 and the FIR is 22, hence id 37768 + 22 =
    // 37790 for the FIR below.
    AddUnit(QStringLiteral("KW-MAIN"), {kIoKindDI, kIoKindAI}, false, QString(), QStringLiteral("IRCount=20\nFIRCount=1\n"));
    AddUnit(QStringLiteral("KW-RTD"), {kIoKindRTD, kIoKindRTD, kIoKindRTD, kIoKindRTD}, true);
    CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"), {QStringLiteral("KW-RTD")});
    NameChannels(config, 0, QStringLiteral("M"));
    NameChannels(config, 1, QStringLiteral("R"));
    // Set after NameChannels, which would otherwise overwrite it with "M1".
    IOOf(config, 0)->GetChannel(1)->SetAlias(QStringLiteral("Pump & Valve"));

    TFKeywordMenu menu(config);
    menu.BuildAll();
    const std::map<int, QString>& map = menu.GetKeywordMap();
    struct Expected {
        int id;
        const char* text;
    };
    // A status keyword is read as type code, slot and index within the kind: "$<IO060103>" is code
    // 06, slot 01, index 03. Name entries hold the alias without the "<...> Name" dressing of the
    // menu.
    const Expected rows[] = {
        {37768, "$<IO000000>"},  // DI of slot 0, type code 0, index 0
        {47768, "M0"},
        {37769, "$<IO040000>"},  // the first AI: its kind's type code, slot 0, index 0
        {47769, "Pump & Valve"}, // the alias alone, '&' and all
        {37790, "$<IO080020>"},  // the FIR after 20 IR: one register numbering, no slot
        {38771, "$<IO060103>"},  // the fourth RTD of slot 1
        {48771, "R3"},
    };
    for (const Expected& row : rows) {
        // Stops before map.at, which would throw on a missing id and hide which row failed.
        ASSERT_TRUE(map.count(row.id)) << row.id;
        EXPECT_EQ(map.at(row.id), QString::fromLatin1(row.text)) << row.id;
    }
    // The menu shows an '&' as itself.
    EXPECT_EQ(FindItemId(*menu.GetMenu(), {QStringLiteral("Slot-00 Channel Alias Name"), QStringLiteral("AI"),
                                           QStringLiteral("<Pump && Valve> Name")}),
              47769);
}

TEST_F(TFKeywordMenuTest, ChannelKeywordsTakeTheSlotOutsideRegisters)
{
    AddUnit(QStringLiteral("KW-MAIN"), {kIoKindDI}, false, QString(), QStringLiteral("IRCount=21\n"));
    AddUnit(QStringLiteral("KW-RTD"), {kIoKindRTD, kIoKindRTD, kIoKindRTD, kIoKindRTD}, true);
    CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"), {QStringLiteral("KW-RTD")});
    // The keyword is built from a channel and a slot number alone, with no menu needed.
    EXPECT_EQ(TFKeywordMenu::MakeChannelKeyword(*IOOf(config, 0)->FindChannel(kIoKindDI, 0), 0), QStringLiteral("$<IO000000>"));
    EXPECT_EQ(TFKeywordMenu::MakeChannelKeyword(*IOOf(config, 1)->FindChannel(kIoKindRTD, 3), 1), QStringLiteral("$<IO060103>"));
    EXPECT_EQ(TFKeywordMenu::MakeChannelKeyword(*IOOf(config, 0)->FindChannel(kIoKindIR, 20), 0), QStringLiteral("$<IO080020>"));
    // Slot 7 does not exist in this configuration; the same text as for slot 0 shows that the slot
    // is ignored for a register.
    EXPECT_EQ(TFKeywordMenu::MakeChannelKeyword(*IOOf(config, 0)->FindChannel(kIoKindIR, 20), 7), QStringLiteral("$<IO080020>"));
}

TEST_F(TFKeywordMenuTest, RegistersFallIntoRangesOfSixteenInEverySlot)
{
    // Channel 0 is the DI, 1 to 17 are the IR and 18 is the BIR. Seventeen IR are just enough to
    // put one into the second range.
    AddUnit(QStringLiteral("KW-MAIN"), {kIoKindDI}, false, QString(), QStringLiteral("IRCount=17\nBIRCount=1\n"));
    // This module has registers only, so flat number and register index agree. The 33rd register
    // is the first of the range 32-47.
    AddUnit(QStringLiteral("KW-REG"), {}, true, QString(), QStringLiteral("DWIRCount=33\n"));
    CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"), {QStringLiteral("KW-REG")});
    NameChannels(config, 0, QStringLiteral("M"));
    NameChannels(config, 1, QStringLiteral("X"));
    TFKeywordMenu menu(config);
    menu.BuildAll();
    const QMenu& root = *menu.GetMenu();
    const QString tags0 = QStringLiteral("Slot-00 Channel Tags");
    const QString word = QStringLiteral("IR (WORD)");
    // Channel 17 of slot 0 is the 17th IR (WORD).
    EXPECT_EQ(FindItemId(root, {tags0, word, QStringLiteral("16-31"), QStringLiteral("<M17> Status")}), 37768 + 17);
    // M16 is IR index 15, the last of the first range: the DI in front shifts the flat numbers by
    // one.
    EXPECT_EQ(FindItemId(root, {tags0, word, QStringLiteral("0-15"), QStringLiteral("<M16> Status")}), 37768 + 16);
    // FindItemId gives 0 for a path that leads nowhere, so M17 is not listed in both ranges.
    EXPECT_EQ(FindItemId(root, {tags0, word, QStringLiteral("0-15"), QStringLiteral("<M17> Status")}), 0);
    // The BIR is channel 18 but the first of its kind, so it falls into 0-15.
    EXPECT_EQ(FindItemId(root, {tags0, QStringLiteral("IR (BOOL)"), QStringLiteral("0-15"), QStringLiteral("<M18> Status")}),
              37768 + 18);
    // Ranges count within their kind and slot, and go on past 0-15 and 16-31.
    const QString names1 = QStringLiteral("Slot-01 Channel Alias Name");
    const QString dword = QStringLiteral("IR (DWORD)");
    EXPECT_EQ(FindItemId(root, {names1, dword, QStringLiteral("0-15"), QStringLiteral("<X0> Name")}), 48768);
    EXPECT_EQ(FindItemId(root, {names1, dword, QStringLiteral("16-31"), QStringLiteral("<X31> Name")}), 48768 + 31);
    EXPECT_EQ(FindItemId(root, {names1, dword, QStringLiteral("32-47"), QStringLiteral("<X32> Name")}), 48768 + 32);
}

// Slots from 10 on and channels from 1000 on would meet other slots' numbers: they count up
// from 57768, status before name, each id once.
TEST_F(TFKeywordMenuTest, ItemsBeyondTheNumberedBlockTakeFreeIdsFromTheUpperRange)
{
    // One DI and 1001 IR give 1002 channels, two more than a slot's block of 1000 ids can hold.
    AddUnit(QStringLiteral("KW-MAIN"), {kIoKindDI}, false, QString(), QStringLiteral("IRCount=1001\n"));
    AddUnit(QStringLiteral("KW-DI"), {kIoKindDI}, true);
    // Ten modules fill slots 1 to 10; the last is the first slot whose computed ids would run into
    // the name ids, as 37768 + 10000 = 47768.
    CDeviceConfig* config = MakeConfig(QStringLiteral("KW-MAIN"), QStringList(10, QStringLiteral("KW-DI")));
    ASSERT_EQ(config->GetSlotCount(), 11);
    ASSERT_EQ(IOOf(config, 0)->GetChannelCount(), 1002u);
    NameChannels(config, 0, QStringLiteral("M"));
    NameChannels(config, 10, QStringLiteral("S"));
    TFKeywordMenu menu(config);
    menu.Build();
    const QMenu& root = *menu.GetMenu();
    // Flat index 999 is IR 998, 1001 is IR 1000: all three in range 992-1007.
    const QStringList range = {QStringLiteral("Slot-00 Channel Tags"), QStringLiteral("IR (WORD)"), QStringLiteral("992-1007")};
    // The last channel with a computed id: 38767, one below the first status id of slot 1.
    EXPECT_EQ(FindItemId(root, range + QStringList{QStringLiteral("<M999> Status")}), 37768 + 999);
    // Its computed id would be 38768, already used by slot 1. The name of M1000 then takes 57769,
    // so the next status is 57770.
    EXPECT_EQ(FindItemId(root, range + QStringList{QStringLiteral("<M1000> Status")}), 57768);
    EXPECT_EQ(FindItemId(root, range + QStringList{QStringLiteral("<M1001> Status")}), 57768 + 2);
    EXPECT_EQ(FindItemId(root, {QStringLiteral("Slot-00 Channel Alias Name"), QStringLiteral("IR (WORD)"),
                                QStringLiteral("992-1007"), QStringLiteral("<M1001> Name")}),
              57768 + 3);
    EXPECT_EQ(FindItemId(root, {QStringLiteral("Slot-10 Channel Tags"), QStringLiteral("DI"), QStringLiteral("<S0> Status")}),
              57768 + 4);
    // Each of the 1002 + 10 channels has a status and a name entry. The map is keyed by id, so two
    // items sharing one would make it smaller.
    EXPECT_EQ(menu.GetKeywordMap().size(), 2u * (1002 + 10));
    // Three channels need upper ids, M1000, M1001 and S0, at two each: 57768 to 57773 with no gap.
    EXPECT_EQ(menu.GetKeywordMap().rbegin()->first, 57768 + 5);
}

TEST_F(TFKeywordMenuTest, WithoutAConfigurationOnlyTheFixedItemsAreOffered)
{
    // A null configuration is accepted, and with no main unit to ask, the cellular item is left
    // out too.
    TFKeywordMenu menu(nullptr);
    menu.BuildAll();
    EXPECT_EQ(MenuLines(*menu.GetMenu()), kFixedLines + QStringList{QStringLiteral("-")});
}

// The shipped N7600-C8A2 (cellular mode 3) with its two modules: six fixed items and three slots.
TEST(TFKeywordMenuShippedTest, TheShippedCellularUnitWithModulesOffersEverySlot)
{
    CTestFolders folders;
    SetProgramFolder(QString());
    // The profiles must be loaded before a unit or module can be added by its model name.
    LoadModelProfiles();
    {
        // The block ends the life of the menu, the configuration and the group before the profiles
        // are freed.
        CDeviceConfigGroup group(QStringLiteral("Group 1"));
        CDeviceConfig* config = group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
        ASSERT_NE(config, nullptr);
        config->AddDeviceConfigSlot(QStringLiteral("X-A4T4"), 1, false, 1);
        config->AddDeviceConfigSlot(QStringLiteral("X-D16"), 2, false, 1);
        TFKeywordMenu menu(config);
        menu.BuildAll();
        const QStringList lines = MenuLines(*menu.GetMenu());
        const QStringList fixed = kFixedLines + QStringList{QStringLiteral("<Cellular_IP> #35268"), QStringLiteral("-")};
        EXPECT_EQ(lines.mid(0, 7), fixed);
        // A sample of titles is enough here, since the channels themselves depend on the shipped
        // profiles.
        for (const char* title : {"Slot-00 Channel Tags/", "Slot-01 Channel Alias Name/", "Slot-02 Channel Tags/"})
            EXPECT_TRUE(lines.contains(QString::fromLatin1(title))) << title;
        for (const auto& [id, text] : menu.GetKeywordMap()) {
            // With slots 0 to 2 and fewer than 1000 channels each, every id is a computed one and
            // none comes from the upper range.
            EXPECT_TRUE(id >= TFKeywordMenu::kFirstStatusId && id < TFKeywordMenu::kFirstExtraId) << id;
            // Ids below kFirstNameId are status entries and must hold a keyword; those above hold
            // aliases, whose text is free.
            if (id < TFKeywordMenu::kFirstNameId) {
                EXPECT_TRUE(text.startsWith(QStringLiteral("$<IO"))) << id;
            }
        }
    }
    FreeModelProfiles();
}

} // namespace
