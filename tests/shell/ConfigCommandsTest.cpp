// The commands of the Configuration Library: the update rules for every kind of selection,
// adding configurations and slots, loading a file into a configuration, saving one to a file,
// duplicates that leave their source as it was, and deleting with the dependency dialog.

#include "ConfigShellTest.h"

#include "AddDeviceConfigDlg.h"

#include "CfgFile.h"
#include "DeviceMgr.h"
#include "Folders.h"
#include "ResultCodes.h"
#include "StringTable.h"
#include "TFScheduleItem.h"
#include "TFproperty.h"
#include "properties/DeviceGeneralInfoProperty.h"
#include "properties/DeviceNetworkSettingProperty.h"

#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// Ids of the messages counted through PromptsWithId, so those checks hold whatever wording the
// string table gives the messages.
constexpr int kSlotsFullId = 2132;
constexpr int kMismatchId = 1161;
constexpr int kOverwriteId = 5925;
constexpr int kDeleteQuestionId = 5955;
constexpr int kNameTooLongId = 5770;
constexpr int kNameUsedId = 3173;

// Looks at slot 0 only, the main unit. The cast gives null when that slot has no network property,
// and the callers use the result unchecked, so pass only configurations whose main unit carries
// one.
CDeviceNetworkSettingProperty* NetworkOf(CDeviceConfig* config)
{
    return dynamic_cast<CDeviceNetworkSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropNetwork));
}

class ConfigCommandsTest : public ConfigShellTest {};

// ---- Update rules -------------------------------------------------------------------------------

struct RuleCase {
    const char* name;
    const char* model;
    int modules;      // expansion slots of the configuration
    int selection;    // 0 root, 1 the configuration, 2 its first slot
    // The complete list for the row: an id from 5901 to 5920 that is missing here is expected to
    // be disabled. An id outside that range would never be looked at.
    std::vector<int> enabled;
};

class UpdateRules : public ConfigCommandsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(UpdateRules, EnableExactlyTheNamedCommands)
{
    const RuleCase& c = GetParam();
    QStringList modules;
    for (int i = 0; i < c.modules; ++i)
        modules.append(QStringLiteral("X-Mod4"));
    // Without a model config stays null, so such a row may use selection 0 only; the other two
    // branches below hand config to ItemOf.
    CDeviceConfig* config = c.model[0] ? AddConfig(QString::fromLatin1(c.model), modules) : nullptr;
    QTreeWidgetItem* item = c.selection == 0 ? Panel()->ConfigRoot()
                          : c.selection == 1 ? ItemOf(config)
                                             : ItemOf(config)->child(0);
    Select(item);
    // Walking the whole range catches a command that is enabled by mistake as well as one that
    // should be enabled and is not.
    for (int command = 5901; command <= 5920; ++command) {
        const bool expected = std::find(c.enabled.begin(), c.enabled.end(), command) != c.enabled.end();
        // The same rule is read at the command object and then through the frame, so the two
        // answers cannot drift apart unnoticed.
        EXPECT_EQ(Panel()->ConfigCommands().UpdateConfigCommandUI(command, true), expected) << command;
        EXPECT_EQ(m_frame.IsCommandEnabled(command), expected) << command;
    }
}

// N-MAIN has room for two modules: with one, 5902 is enabled on the configuration, with two it
// drops out. For a selected slot, 5915 needs a second module to change places with, so it is off
// with one module and on with two.
INSTANTIATE_TEST_SUITE_P(
    Selections, UpdateRules,
    ::testing::Values(RuleCase{"EmptyRoot", "", 0, 0, {5902, 5912}},
                      RuleCase{"RootWithConfigurations", "N-SOLO", 0, 0, {5902, 5912, 5914}},
                      RuleCase{"ConfigurationWithoutExpansion", "N-SOLO", 0, 1, {5903, 5905, 5910, 5914}},
                      RuleCase{"ConfigurationWithRoom", "N-MAIN", 1, 1, {5902, 5903, 5905, 5910, 5914}},
                      RuleCase{"ConfigurationFull", "N-MAIN", 2, 1, {5903, 5905, 5910, 5914}},
                      RuleCase{"OnlySlotCannotBeSorted", "N-MAIN", 1, 2, {5914}},
                      RuleCase{"SlotOfTwo", "N-MAIN", 2, 2, {5914, 5915}}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

// The configuration holds a slot although N-SOLO has no expansion, so the number of slots alone
// must not enable anything. On an N-MAIN slot 5914 is enabled even when it is the only one; here
// the model decides against it.
TEST_F(ConfigCommandsTest, ModelWithoutExpansionNeverEnablesSlotCommands)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-SOLO"), {QStringLiteral("X-Mod4")});
    Select(ItemOf(config)->child(0));
    EXPECT_FALSE(Panel()->ConfigCommands().UpdateConfigCommandUI(5914, true));
    EXPECT_FALSE(Panel()->ConfigCommands().UpdateConfigCommandUI(5915, true));
    Select(ItemOf(config));
    EXPECT_FALSE(Panel()->ConfigCommands().UpdateConfigCommandUI(5902, true));
}

// CanDelete is read three times: with a configuration in the shown tree, after the switch to the
// still empty device tree, and once that tree has a device. The configuration still exists at the
// second reading, so its mere presence must not count.
TEST_F(ConfigCommandsTest, HiddenTreeDisablesAllAndTheToolbarDeleteFollowsTheShownTree)
{
    AddConfig(QStringLiteral("N-SOLO"));
    EXPECT_TRUE(Panel()->CanDelete());
    Panel()->ShowTree(0);
    EXPECT_FALSE(Panel()->ConfigCommands().UpdateConfigCommandUI(5902, true));
    EXPECT_FALSE(Panel()->CanDelete()); // no device yet
    SearchResultEntry entry;
    entry.record.ModHwId = 0x7001;
    Panel()->AddDeviceItem(entry);
    EXPECT_TRUE(Panel()->CanDelete());
}

// ---- Adding -------------------------------------------------------------------------------------

TEST_F(ConfigCommandsTest, AddConfigurationOnTheRootUsesTheMainUnitList)
{
    m_dialogs.modelChoice = QStringLiteral("N-SOLO");
    Select(Panel()->ConfigRoot());
    ASSERT_EQ(Panel()->ConfigCommands().AddConfigCommand(), 0);
    ASSERT_EQ(Group()->GetCount(), 1);
    // Mode 0 is the main unit list. The check stands before the second call, which may add an
    // entry of its own.
    EXPECT_EQ(m_dialogs.modelDialogModes, std::vector<int>{0});
    CDeviceConfig* made = Group()->GetAt(0);
    // Adding moves the selection to the new unit. That is why the root is selected again below:
    // the second call has to take the same path as the first.
    EXPECT_EQ(Panel()->GetSelectedConfig(), made);
    // No name was given, so the command or the group has to supply one.
    EXPECT_FALSE(made->GetServerName().isEmpty());
    // The dialog is now answered with a refusal; the command must report failure and leave the
    // group at one configuration.
    m_dialogs.modelAnswer = false;
    Select(Panel()->ConfigRoot());
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigCommand(), E_FAIL);
    EXPECT_EQ(Group()->GetCount(), 1);
}

// Both ways into a full list are tried, from the configuration (append) and from one of its slots
// (insert after it). The limit has to be checked ahead of the dialog in each, otherwise the user
// would choose a model that cannot be placed.
TEST_F(ConfigCommandsTest, AFullSlotListTellsSoWithoutOpeningTheModelDialog)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Mod4")});
    Select(ItemOf(config));
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigCommand(), E_FAIL);
    Select(ItemOf(config)->child(0));
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigCommand(), E_FAIL);
    EXPECT_EQ(PromptsWithId(kSlotsFullId), 2);
    EXPECT_TRUE(m_dialogs.modelDialogModes.empty());
    // Two modules and the main unit: GetSlotCount includes slot 0.
    EXPECT_EQ(config->GetSlotCount(), 3);
}

TEST_F(ConfigCommandsTest, SlotsAreAppendedOrInsertedAfterTheSelectedOne)
{
    AddModel({QStringLiteral("X-Other"), {{"Model", "X-Other"}, {"HWID", "0x8005"}, {"BrainModel", "0"}, {"ExpansionModel", "1"}},
              {"Modbus Setting"}});
    // The four additions below need a unit with four expansion slots, as N-MAIN is full with two.
    AddModel({QStringLiteral("N-WIDE"), {{"Model", "N-Wide"}, {"HWID", "0x7003"}, {"SupportExpansionCount", "4"}},
              {"GeneralInfo"}});
    CDeviceConfig* config = AddConfig(QStringLiteral("N-WIDE"));
    m_dialogs.modelChoice = QStringLiteral("X-Mod4");
    Select(ItemOf(config));
    ASSERT_EQ(Panel()->ConfigCommands().AddConfigCommand(), 0); // appended as slot 1
    // AddExpansionSlot appends to a selected configuration only. After the first addition the
    // selection is a slot, so it fails and the configuration must be selected again.
    ASSERT_EQ(Panel()->ConfigCommands().AddExpansionSlot(), E_FAIL); // the selection is the new slot now
    Select(ItemOf(config));
    ASSERT_EQ(Panel()->ConfigCommands().AddExpansionSlot(), 0); // slot 2
    // Another model from here on makes the inserted slots stand out from the appended ones, so the
    // lists below show the position of each.
    m_dialogs.modelChoice = QStringLiteral("X-Other");
    Select(ItemOf(config)->child(0));
    ASSERT_EQ(Panel()->ConfigCommands().AddConfigCommand(), 0); // after slot 1
    // Children are counted from 0 and slots from 1 below the main unit, so child 2 is slot 3, the
    // last one at this point.
    Select(ItemOf(config)->child(2));
    ASSERT_EQ(Panel()->ConfigCommands().InsertExpansionSlot(), 0); // after the last
    // Five calls but four dialogs: the refused AddExpansionSlot did not open one. Mode 1 is the
    // list of expansion modules.
    EXPECT_EQ(m_dialogs.modelDialogModes, (std::vector<int>{1, 1, 1, 1}));
    ASSERT_EQ(config->GetSlotCount(), 5);
    QStringList models;
    // Starts at 1 to pass over the main unit. The order grows as Mod4; Mod4, Mod4; Mod4, Other,
    // Mod4; and finally Mod4, Other, Mod4, Other.
    for (int p = 1; p < config->GetSlotCount(); ++p)
        models.append(config->GetSlotAt(p)->GetModelString());
    EXPECT_EQ(models, (QStringList{"X-Mod4", "X-Other", "X-Mod4", "X-Other"}));
    // An insertion has to relabel the items behind it: the second X-Mod4 was appended as slot 2
    // and must read Slot 03 now.
    EXPECT_EQ(ConfigTreeTexts(), (QStringList{"Configuration Library", "  [Slot 00 Model: N-Wide] - Unit 1",
                                              "    [Slot 01 Model: X-Mod4]", "    [Slot 02 Model: X-Other]",
                                              "    [Slot 03 Model: X-Mod4]", "    [Slot 04 Model: X-Other]"}));
}

// The real dialog is built here, not the prepared answers of m_dialogs, as its list and its
// preselection are what is checked.
TEST_F(ConfigCommandsTest, TheModelDialogLeavesOutR3100AndQ8810AndPreselectsN7612)
{
    {
        CAddDeviceConfigDlg dialog(CAddDeviceConfigDlg::kMainUnits);
        QStringList texts;
        for (int i = 0; i < dialog.ModelList()->count(); ++i)
            texts.append(dialog.ModelList()->itemText(i));
        // The expansion module X-Mod4 must not appear among the main units, just as the last lines
        // of the test expect it to be alone in the module list.
        EXPECT_EQ(texts, (QStringList{"K3100-T8", "N-Main", "N-Solo"}));
        // As long as N7612 is not in the list, the first entry is the preselected one.
        EXPECT_EQ(dialog.ModelList()->currentIndex(), 0);
    }
    // The first dialog is gone by now; a new one is built after this model is added, so its list
    // can contain it.
    AddModel({QStringLiteral("N7612"), {{"Model", "N7612"}, {"HWID", "0x7612"}}, {"GeneralInfo"}});
    CAddDeviceConfigDlg dialog(CAddDeviceConfigDlg::kMainUnits);
    EXPECT_EQ(dialog.ModelList()->currentText(), "N7612");
    dialog.ModelList()->setCurrentIndex(dialog.ModelList()->findText(QStringLiteral("N-Solo")));
    dialog.accept();
    // The list shows the Model text N-Solo, while GetModel returns the name under which the model
    // is registered, N-SOLO. Callers need the latter to create a configuration.
    EXPECT_EQ(dialog.GetModel(), "N-SOLO");
    CAddDeviceConfigDlg modules(CAddDeviceConfigDlg::kExpansionModules);
    ASSERT_EQ(modules.ModelList()->count(), 1);
    EXPECT_EQ(modules.ModelList()->itemText(0), "X-Mod4");
}

// ---- Files --------------------------------------------------------------------------------------

TEST_F(ConfigCommandsTest, LoadFromFileRefusesAnotherModelAndAsksBeforeOverwriting)
{
    CDeviceConfig* target = AddConfig(QStringLiteral("N-MAIN"), {}, QStringLiteral("Target"));
    CDeviceConfig* other = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Other"));
    CDeviceConfig* source = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4")}, QStringLiteral("Source"));
    const QString otherFile = WriteConfigXml(other, "other.xml");
    const QByteArray sourceBytes = MakeCfgContainer(source->MakeXML());
    const QString sourceFile = m_folders.WriteFile("source.cfg", sourceBytes);
    // MakeXML gives the same bytes for an unchanged configuration, so one comparison with this
    // snapshot covers its whole written content.
    const QByteArray before = target->MakeXML();

    Select(ItemOf(target));
    m_files.answers = {otherFile};
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL);
    EXPECT_EQ(PromptsWithId(kMismatchId), 1);
    // The model is compared before the question is asked: nobody should have to agree to an
    // overwrite that is refused anyway.
    EXPECT_EQ(PromptsWithId(kOverwriteId), 0);

    m_files.answers = {sourceFile};
    // Only this one answer is queued. The later load finds none waiting and the prompter's default
    // lets it go on.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL);
    EXPECT_EQ(PromptsWithId(kOverwriteId), 1);
    EXPECT_EQ(target->MakeXML(), before);

    m_files.answers = {sourceFile};
    ASSERT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), 0);
    // The target had no module. The second slot comes from the file, and the tree has to gain its
    // item with it.
    EXPECT_EQ(target->GetSlotCount(), 2);
    EXPECT_EQ(ItemOf(target)->childCount(), 1);
    // The file holds the source's settings, yet both configurations live in one group, so the
    // loaded one must not take over the source's GUID.
    EXPECT_FALSE(target->GetGUID() == source->GetGUID());
    EXPECT_NE(target->GetServerName(), "Source"); // the group's unique-name rule
    EXPECT_EQ(CTestFolders::ReadFile(sourceFile), sourceBytes); // the chosen file itself stays

    m_files.answers = {};
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL); // cancelled dialog
    Select(Panel()->ConfigRoot());
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL);
}

// A file whose settings the loaders refuse (a schedule ending at hour 24) changes nothing: Load
// from File puts the configuration back, Add from File adds none.
TEST_F(ConfigCommandsTest, RefusedSettingsInAFileLeaveTheLibraryAsItWas)
{
    CDeviceConfig* target = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4")}, QStringLiteral("Target"));
    CDeviceConfig* source = AddConfig(QStringLiteral("N-MAIN"), {}, QStringLiteral("Source"));
    auto* rules = dynamic_cast<CTFproperty*>(source->GetSlot(0)->GetPropertyByType(kPropTapflow));
    ASSERT_NE(rules, nullptr);
    auto schedule = std::make_unique<TFScheduleItem>();
    schedule->kind = 0;
    schedule->index = 1;
    schedule->name = QStringLiteral("Shift");
    schedule->dayFlags[1] = 1;
    // QDateTime takes these as local time. January 2 keeps the seconds positive in every time
    // zone: 06:00 at UTC+14 is still 16:00 on January 1 in UTC.
    schedule->startTime = QDateTime(QDate(1970, 1, 2), QTime(6, 0, 0)).toSecsSinceEpoch();
    schedule->endTime = QDateTime(QDate(1970, 1, 2), QTime(18, 0, 0)).toSecsSinceEpoch();
    // The list owns the item from here on; schedule is null after the move.
    rules->GetScheduleList()->list.push_back(std::move(schedule));
    QByteArray xml = source->MakeXML();
    // Guards the replacement below. If the text were written differently, replace would change
    // nothing, the file would stay valid and the test would no longer reach the refusal.
    ASSERT_TRUE(xml.contains("endHour=\"18\""));
    xml.replace("endHour=\"18\"", "endHour=\"24\"");
    // The container is made after the edit, so its checksum fits the changed bytes. The refusal
    // therefore comes from the setting and not from a damaged file.
    const QString file = m_folders.WriteFile("refused.cfg", MakeCfgContainer(xml));
    const QByteArray before = target->MakeXML();
    const int groupCount = Group()->GetCount();

    Select(ItemOf(target));
    m_files.answers = {file};
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL);
    // The whole configuration has to be back, its module included, and the tree must still show
    // that module.
    EXPECT_EQ(target->MakeXML(), before);
    EXPECT_EQ(ItemOf(target)->childCount(), 1);
    EXPECT_EQ(PromptsWithId(700), 1);

    m_files.answers = {file};
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), E_FAIL);
    EXPECT_EQ(Group()->GetCount(), groupCount);
}

TEST_F(ConfigCommandsTest, SaveToFileIsRefusedByACheckReportAndWritesAContainerOtherwise)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-SOLO"));
    auto* info = dynamic_cast<CDeviceGeneralInfoProperty*>(config->GetSlot(0)->GetPropertyByType(kPropGeneralInfo));
    // One account with a three-character password is enough to bring up the check report; with
    // four characters the save goes through.
    info->GetAccount(0)->SetUsername(QStringLiteral("admin"));
    info->GetAccount(0)->SetPassword(QStringLiteral("abc"));
    Select(ItemOf(config));
    m_files.answers = {m_folders.Path("out.cfg")};
    EXPECT_EQ(Panel()->ConfigCommands().SaveSelConfigToFile(), E_FAIL);
    // The check runs before the file dialog. The refused save therefore takes no answer from
    // m_files, and the same file name is still waiting for the second save below.
    EXPECT_TRUE(m_files.asked.isEmpty());
    EXPECT_TRUE(m_prompter.Last().text.contains(LoadStr(2178)));
    EXPECT_FALSE(QFileInfo(m_folders.Path("out.cfg")).exists());

    info->GetAccount(0)->SetPassword(QStringLiteral("abcd"));
    // All accounts get a password of accepted length, so none of them can hold up the save.
    for (auto* account : info->GetAccountList())
        account->SetPassword(QStringLiteral("abcd"));
    ASSERT_EQ(Panel()->ConfigCommands().SaveSelConfigToFile(), 0);
    ASSERT_EQ(m_files.asked.size(), 1);
    EXPECT_EQ(m_files.asked[0], "save|Plexaro Configuration(*.cfg)|*.cfg||");
    QByteArray data;
    // CheckCfgBytes tells the form of the container and hands out its content, which must be
    // exactly what MakeXML gives now.
    EXPECT_EQ(CheckCfgBytes(CTestFolders::ReadFile(m_folders.Path("out.cfg")), &data), CfgForm::Crc16);
    EXPECT_EQ(data, config->MakeXML());
    // Neither the group nor others may read the saved file. With a usual umask of 022 a file made
    // with default rights would have both bits set and fail here.
    EXPECT_EQ(QFileInfo(m_folders.Path("out.cfg")).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
}

TEST_F(ConfigCommandsTest, AddFromFileReadsAContainerOrADeviceTextAndLogsADamagedFile)
{
    CDeviceConfig* source = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Pump"));
    CDeviceConfig* text = AddConfig(QStringLiteral("K-TEXT"), {}, QStringLiteral("Valve"));
    const QString container = m_folders.WriteFile("a.cfg", MakeCfgContainer(source->MakeXML()));
    // The second kind of input: the text export of slot 0, written as it is, without XML and
    // without a container.
    const QString plainText = m_folders.WriteFile("k.txt", text->GetSlot(0)->MakeTextExport());
    QByteArray broken = MakeCfgContainer(source->MakeXML());
    broken[broken.size() - 2] = 'x';
    const QString damaged = m_folders.WriteFile("d.cfg", broken);

    // Each call takes the next name from this list. The fourth call finds it empty, which counts
    // as a cancelled dialog.
    m_files.answers = {container, plainText, damaged};
    ASSERT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), 0);
    ASSERT_EQ(Group()->GetCount(), 3);
    // The group held two configurations, so the new one is at index 2 and has become the
    // selection.
    EXPECT_EQ(Panel()->GetSelectedConfig(), Group()->GetAt(2));
    ASSERT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), 0);
    ASSERT_EQ(Group()->GetCount(), 4);
    EXPECT_EQ(Group()->GetAt(3)->GetSlot(0)->GetModelString(), "K-TEXT");
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), E_FAIL);
    EXPECT_EQ(Group()->GetCount(), 4);
    // Three files were read, but only the damaged one may leave the message in the log.
    EXPECT_EQ(LogTexts().count(LoadStr(700)), 1);
    EXPECT_EQ(m_prompter.Last().stringId, 700);
    EXPECT_EQ(m_prompter.Last().kind, PromptKind::Error);
    EXPECT_EQ(CTestFolders::ReadFile(container), MakeCfgContainer(source->MakeXML())); // the chosen file stays
    // Working copies are named after the chosen file with .xml added. They have to be gone after a
    // refusal as well as after a success.
    for (const char* copy : {"/a.cfg.xml", "/k.txt.xml", "/d.cfg.xml"})
        EXPECT_FALSE(QFileInfo(UserTempFolder() + QLatin1String(copy)).exists()) << copy;
    EXPECT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), E_FAIL); // cancelled
}

TEST_F(ConfigCommandsTest, AddFromFileTellsOfAFileThatIsNoConfigurationWithAnErrorIcon)
{
    // The last row has an intact container around plain text: a matching checksum alone must not
    // make a file a configuration.
    const struct {
        const char* name;
        QByteArray content;
    } rows[] = {
        {"plain text", "hello there\r\nsecond line\r\n"},
        {"other XML", "<?xml version=\"1.0\"?><Project><Other/></Project>"},
        {"empty", ""},
        {"sound container of text", MakeCfgContainer("nothing of a configuration\r\n")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared for each row, so the count of one below belongs to this file alone.
        m_prompter.Clear();
        m_files.answers = {m_folders.WriteFile("not.cfg", row.content)};
        EXPECT_EQ(Panel()->ConfigCommands().AddConfigFromFile(), E_FAIL);
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(m_prompter.Last().stringId, 700);
        EXPECT_EQ(m_prompter.Last().text, "The configuration file is damaged!");
        EXPECT_EQ(m_prompter.Last().kind, PromptKind::Error);
    }
    // Checked once after all rows: none may leave a half-built configuration in the group.
    EXPECT_EQ(Group()->GetCount(), 0);
}

// ---- Duplicates ---------------------------------------------------------------------------------

TEST_F(ConfigCommandsTest, ADuplicateLeavesTheSourceAsItWas)
{
    CDeviceConfig* source = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4")}, QStringLiteral("Boiler"));
    NetworkOf(source)->SetIpAddress(QStringLiteral("10.0.0.1"));
    const QByteArray before = source->MakeXML();

    // Neither a number nor an address is asked for here; even the plain copy must not touch the
    // source while it is written out and read back.
    ASSERT_EQ(Panel()->ConfigCommands().DuplicateSelConfigEx(source, 0, 0, 3, QString()), 0);
    EXPECT_EQ(source->MakeXML(), before);
    // The first flag adds the number to the name, giving Boiler and 3, and the second sets the
    // address passed last.
    ASSERT_EQ(Panel()->ConfigCommands().DuplicateSelConfigEx(source, 1, 1, 3, QStringLiteral("10.0.0.9")), 0);
    EXPECT_EQ(source->MakeXML(), before);
    ASSERT_EQ(Group()->GetCount(), 3);
    // Index 0 is the source and 1 the plain copy, so this is the numbered one.
    CDeviceConfig* copy = Group()->GetAt(2);
    EXPECT_EQ(copy->GetServerName(), "Boiler3");
    EXPECT_EQ(NetworkOf(copy)->GetIpAddress(), "10.0.0.9");
    EXPECT_EQ(copy->GetSlotCount(), 2);
    EXPECT_FALSE(copy->GetGUID() == source->GetGUID());
    EXPECT_FALSE(QFileInfo(UserTempFolder() + QStringLiteral("/Temp.cfg")).exists());

    // QuickDuplicate is given no configuration and works on the selection.
    Select(ItemOf(source));
    ASSERT_EQ(Panel()->ConfigCommands().QuickDuplicate(), 0);
    EXPECT_EQ(Group()->GetCount(), 4);
    EXPECT_EQ(source->MakeXML(), before);
}

struct NameCase {
    const char* name;
    // Characters in the source's name, before the number is added.
    int length;
    int number;
    bool accepted;
};

class NameLimits : public ConfigCommandsTest, public ::testing::WithParamInterface<NameCase> {};

// The length is judged with the number already added, and a refusal has its own result code, its
// own message and no new configuration.
TEST_P(NameLimits, RefuseANumberedNameOfThirtyOneOrMore)
{
    const NameCase& c = GetParam();
    CDeviceConfig* source = AddConfig(QStringLiteral("N-SOLO"), {}, QString(c.length, u'n'));
    const int result = Panel()->ConfigCommands().DuplicateSelConfigEx(source, 1, 0, c.number, QString());
    EXPECT_EQ(result, c.accepted ? 0 : CConfigCommands::kNameTooLong);
    EXPECT_EQ(PromptsWithId(kNameTooLongId), c.accepted ? 0 : 1);
    if (!c.accepted) {
        EXPECT_EQ(m_prompter.Last().kind, PromptKind::TopmostWarning);
    }
    EXPECT_EQ(Group()->GetCount(), c.accepted ? 2 : 1);
    EXPECT_EQ(source->GetServerName(), QString(c.length, u'n'));
}

// The limit is 30 characters, digits included: 29 and 1 digit make 30 and pass, 29 and 2 make 31
// and fail; 27 takes 100 but not 1000.
INSTANTIATE_TEST_SUITE_P(
    Names, NameLimits,
    ::testing::Values(NameCase{"ThirtyPlusOneDigit", 30, 9, false}, NameCase{"TwentyNinePlusOneDigit", 29, 9, true},
                      NameCase{"TwentyNinePlusTwoDigits", 29, 10, false}, NameCase{"TwentySevenPlusThree", 27, 100, true},
                      NameCase{"TwentySevenPlusFour", 27, 1000, false}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigCommandsTest, ATakenNameRefusesThatCopyWithItsOwnCode)
{
    CDeviceConfig* source = AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Pump"));
    AddConfig(QStringLiteral("N-SOLO"), {}, QStringLiteral("Pump2"));
    EXPECT_EQ(Panel()->ConfigCommands().DuplicateSelConfigEx(source, 1, 0, 2, QString()), E_FAIL);
    EXPECT_EQ(PromptsWithId(kNameUsedId), 1);
    EXPECT_EQ(Group()->GetCount(), 2);
    // The two codes must stay apart: the duplicate dialog ends its run of copies on a name that is
    // too long but goes on after a taken one.
    EXPECT_NE(E_FAIL, CConfigCommands::kNameTooLong);
}

// ---- Deleting -----------------------------------------------------------------------------------

TEST_F(ConfigCommandsTest, DeletingASlotShowsItsDependentsAndCancelChangesNothing)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Mod4")});
    // Slot 0 takes ownership and hands back the plain pointer, so watch is valid only while slot 0
    // exists. Only slot 1 is deleted here.
    auto* watch = static_cast<CSlotWatchProperty*>(
        config->GetSlot(0)->AppendProperty(std::make_unique<CSlotWatchProperty>(config, config->GetSlot(0))));
    Select(ItemOf(config)->child(0));
    m_dialogs.conflictAnswer = false;
    EXPECT_EQ(Panel()->ConfigCommands().DeleteSelConfig(), E_FAIL);
    EXPECT_EQ(m_dialogs.conflictCaption, LoadStr(601));
    EXPECT_EQ(m_dialogs.conflictTitle, LoadStr(591));
    EXPECT_EQ(m_dialogs.conflictLines, QStringList{"[Watch] uses slot 1"});
    // Cancel has to come before any dependent is changed: nothing applied, no slot gone, no item
    // gone.
    EXPECT_EQ(watch->applied, 0);
    EXPECT_EQ(config->GetSlotCount(), 3);
    EXPECT_EQ(ItemOf(config)->childCount(), 2);

    m_dialogs.conflictAnswer = true;
    ASSERT_EQ(Panel()->ConfigCommands().DeleteSelConfig(), 0);
    // Once in total, counting the cancelled attempt too; the log check below likewise shows that
    // the first attempt wrote nothing.
    EXPECT_EQ(watch->applied, 1);
    EXPECT_EQ(LogTexts(), QStringList{"[Watch] let go of slot 1"});
    EXPECT_EQ(config->GetSlotCount(), 2);
    // The module left over was slot 2 and has to be relabelled as slot 1.
    EXPECT_EQ(ConfigTreeTexts(), (QStringList{"Configuration Library", "  [Slot 00 Model: N-Main] - Unit 1",
                                              "    [Slot 01 Model: X-Mod4]"}));
}

TEST_F(ConfigCommandsTest, ASlotWithoutDependentsGoesWithoutTheDialogAndTheDeleteCommandAsksFirst)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-MAIN"), {QStringLiteral("X-Mod4"), QStringLiteral("X-Mod4")});
    Select(ItemOf(config)->child(0));
    // Answers the first question only. The second call asks again, finds no queued answer and goes
    // ahead.
    m_prompter.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_EQ(Panel()->ConfigCommands().OnDeleteConfigCommand(), E_FAIL);
    EXPECT_EQ(config->GetSlotCount(), 3);
    ASSERT_EQ(Panel()->ConfigCommands().OnDeleteConfigCommand(), 0);
    EXPECT_EQ(PromptsWithId(kDeleteQuestionId), 2);
    // The dependency dialog is shown only when something depends on the slot, so here the plain
    // question is the only one.
    EXPECT_EQ(m_dialogs.conflictRuns, 0);
    EXPECT_EQ(config->GetSlotCount(), 2);
    EXPECT_EQ(ItemOf(config)->child(0)->text(0), "[Slot 01 Model: X-Mod4]");

    Select(ItemOf(config));
    ASSERT_EQ(Panel()->ConfigCommands().OnDeleteConfigCommand(), 0);
    EXPECT_EQ(Group()->GetCount(), 0);
    EXPECT_EQ(Panel()->ConfigRoot()->childCount(), 0);

    AddConfig(QStringLiteral("N-SOLO"));
    AddConfig(QStringLiteral("N-SOLO"));
    // With the root selected, one command removes every configuration, here both.
    Select(Panel()->ConfigRoot());
    ASSERT_EQ(Panel()->ConfigCommands().OnDeleteConfigCommand(), 0);
    EXPECT_EQ(Group()->GetCount(), 0);
}

} // namespace

namespace {

TEST_F(ConfigCommandsTest, LoadFromFileOfAK3100UnitChecksTheTextsModelType)
{
    CDeviceConfig* target = AddConfig(QStringLiteral("K-TEXT"), {}, QStringLiteral("Valve"));
    CDeviceConfig* source = AddConfig(QStringLiteral("K-TEXT"), {}, QStringLiteral("Gate"));
    const QString text = m_folders.WriteFile("k.txt", source->GetSlot(0)->MakeTextExport());
    // A text file names its model in MOD_TYPE. This one names another model, so it must be refused
    // before any setting reaches the target.
    const QString wrong = m_folders.WriteFile("w.txt", "MOD_TYPE=N7600 -Remote Ethernet I/O Server\r\n");
    Select(ItemOf(target));
    m_files.answers = {wrong, text};
    EXPECT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), E_FAIL);
    EXPECT_EQ(m_prompter.Last().text, "Import file does not match the model type.");
    EXPECT_EQ(target->GetServerName(), "Valve");
    ASSERT_EQ(Panel()->ConfigCommands().ImportSelConfigFromFile(), 0);
    // The text load brings the name over although the source in the same group is still called
    // Gate. Loading a container behaves differently: there the target does not end up with the
    // source's name.
    EXPECT_EQ(target->GetServerName(), "Gate");
}

} // namespace
