// The polling profiles of the Modbus/TCP master on configurations of the shipped N7600-C8A2
// and of smaller variants of it, driven as the engineer does: the list of every device's
// profiles, the chain of the form's lists, the field checks on leaving a field, and Add, Apply
// and Delete with their refusals.

#include "ModbusMasterPointSetting.h"

#include "BoxPrompter.h"
#include "ListCtrlEx.h"
#include "PageHarness.h"
#include "RecordingLog.h"
#include "TestFolders.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceModbusSettingProperty.h"
#include "properties/IOChannelSetting.h"
#include "properties/ModbusMasterCodes.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Page = CModbusMasterPointSetting;

// The shipped model's text with some of its lines replaced.
QByteArray Variant(QByteArray text, const std::vector<std::pair<QByteArray, QByteArray>>& replacements)
{
    // Works on its own copy, so the shipped text can be used for several variants. Every match is
    // replaced, and a text that is not found changes nothing without a word. The line break at the
    // front of the "\nIRCount=16" pattern keeps it from matching a longer key that merely ends in
    // IRCount.
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    return text;
}

QString RangeText(const QString& field, int min, int max)
{
    return QStringLiteral("The %1 number should be between %2 and %3.").arg(field).arg(min).arg(max);
}

// A test makes a configuration with MakeConfig, puts profiles in with Stored, and only then opens
// the page, so that the page lists them as it would a loaded configuration. Pick, Enter and Fill
// work the form; Row, ProfileText and Names turn rows and stored profiles into texts that one
// comparison can check.
class ModbusMasterPointSettingTest : public ::testing::Test {
protected:
    ModbusMasterPointSettingTest()
    {
        SetProgramFolder(QString());
        // Read before the program folder is switched to the test's own, where just the copies
        // written here exist.
        const QByteArray shipped = CTestFolders::ReadFile(ProgramFolder() + QStringLiteral("/Model/N7600-C8A2.ini"));
        m_folders.WriteFile(QStringLiteral("program/Model/N7600-C8A2.ini"), shipped);
        // Eight WORD registers and at most two profiles a device.
        m_folders.WriteFile(QStringLiteral("program/Model/M-SMALL.ini"),
                            Variant(shipped, {{"Model=N7600-C8A2", "Model=M-SMALL"},
                                              {"\nIRCount=16", "\nIRCount=8"},
                                              {"MasterProfileMaxCount=16", "MasterProfileMaxCount=2"}}));
        // Differs from the shipped model only in its name and the K3100 flag, so whatever the page
        // does differently comes from that flag.
        m_folders.WriteFile(QStringLiteral("program/Model/M-K3.ini"),
                            Variant(shipped, {{"Model=N7600-C8A2", "Model=M-K3"}, {"IsK3100Device=0", "IsK3100Device=1"}}));
        SetProgramFolder(m_folders.ProgramFolder());
        LoadModelProfiles();
    }
    ~ModbusMasterPointSettingTest() override { FreeModelProfiles(); }

    CDeviceModbusSettingProperty* Modbus() const
    {
        // Looks at slot 0 alone, the main unit, which holds the master devices.
        return dynamic_cast<CDeviceModbusSettingProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropModbus));
    }
    CModbusMasterDevice& Device(int position) const { return *Modbus()->GetMasterDevice(position); }
    void MakeConfig(const QString& model = QStringLiteral("N7600-C8A2"))
    {
        m_config = m_group.AddDeviceConfig(model);
        // A failed ASSERT leaves only MakeConfig and not the calling test, which would then go on
        // with a null configuration.
        ASSERT_NE(m_config, nullptr);
        ASSERT_NE(Modbus(), nullptr);
    }
    // A stored profile, as a loaded configuration holds it.
    CModbusMasterProfile* Stored(int device, const QString& name, uint16_t function, uint16_t kind, uint16_t start,
                                 uint16_t length)
    {
        auto profile = std::make_unique<CModbusMasterProfile>();
        profile->ProfileName = name;
        // Device id 7 and start address 100 differ from the empty form's 1 and 0, so a test can
        // tell stored values from form defaults.
        profile->DeviceId = 7;
        profile->FunctionTextId = function;
        profile->RegisterKind = kind;
        profile->RegisterStart = start;
        profile->Length = length;
        profile->StartAddress = 100;
        profile->DataFormat = 0;
        // Derives the register count from function, kind and length, so those three must be set
        // first. FLOAT with length 4 takes 2 registers, for example, while BOOL with length 8
        // takes 8.
        Modbus()->UpdateRegisterQuantity(*profile);
        Device(device).Profiles.push_back(std::move(profile));
        // Sets the profile's device index and its position within the device, which are not filled
        // in above.
        Device(device).NumberProfiles();
        // The local pointer is empty after the move, so the profile is read back from the list.
        // The returned pointer stays good while more profiles are added, since the list holds
        // pointers and not the objects themselves.
        return Device(device).Profiles.back().get();
    }
    // The page as the settings tree makes it: the configuration through the constructor.
    Page& Open()
    {
        m_page = std::make_unique<Page>(m_config);
        // The log is attached before Create here, so lines written while the page is built are
        // caught too.
        m_page->SetLogSink(&m_log);
        EXPECT_TRUE(m_page->Create(Page::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        return *m_page;
    }

    static QStringList Entries(const QComboBox* list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->itemText(i));
        return texts;
    }
    void Pick(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text);
        // A text that is not offered fails here and nothing is chosen, but the test goes on with
        // the old choice.
        ASSERT_GE(index, 0) << text.toStdString();
        m_harness.ChooseListEntry(list, index);
    }
    // Leaves the field after typing, because leaving is what starts the page's check and renews
    // the start numbers.
    void Enter(QLineEdit* edit, const QString& text) { m_harness.RetypeAndLeave(edit, text); }
    // The form as the engineer fills it before Add or Apply.
    void Fill(const QString& device, const QString& function, const QString& kind, const QString& length,
              const QString& name, const QString& start = QString())
    {
        // The order matters: choosing a function refills the kinds and goes back to the first one,
        // and kind and length decide which start numbers are offered. So the start number comes
        // last.
        Pick(m_page->DeviceList(), device);
        Pick(m_page->PointTypeList(), function);
        Pick(m_page->KindList(), kind);
        Enter(m_page->LengthEdit(), length);
        Enter(m_page->NameEdit(), name);
        // Without a start number the first one the page offers stays chosen. Device id, start
        // address and conversion are not touched and keep their last values.
        if (!start.isEmpty())
            Pick(m_page->StartNumberList(), start);
    }
    QString Row(int row) const
    {
        QStringList cells;
        for (int c = 0; c < Page::kColumnCount; ++c)
            cells.append(m_page->List()->GetItemText(row, c));
        return cells.join(u'|');
    }
    static QString ProfileText(const CModbusMasterProfile& p)
    {
        // Each arg() fills the lowest marker still left, so a profile name with a percent sign and
        // a digit in it would upset the fields after it. The names used in these tests have none.
        return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9|%10|%11")
            .arg(p.DeviceListIndex)
            .arg(p.DeviceId)
            .arg(p.FunctionTextId)
            .arg(p.ProfileName)
            .arg(p.StartAddress)
            .arg(p.Length)
            .arg(p.RegisterQuantity)
            .arg(p.RegisterKind)
            .arg(p.RegisterStart)
            .arg(p.DataFormat)
            .arg(p.IndexInDevice);
    }
    QStringList Names(int device) const
    {
        QStringList names;
        // Gives name and stored position, such as B@1, so that one comparison shows both the order
        // of a device's profiles and whether they were renumbered.
        for (const auto& p : Device(device).Profiles)
            names.append(QStringLiteral("%1@%2").arg(p->ProfileName).arg(p->IndexInDevice));
        return names;
    }
    QString LastBox() { return m_prompter.Count() ? m_prompter.Recorder().Last().text : QString(); }

    CTestFolders m_folders;
    CPageHarness m_harness{QSize(1100, 800)};
    // Takes m_harness, so it has to be declared after it.
    CBoxPrompter m_prompter{m_harness};
    CRecordingLog m_log;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    CDeviceConfig* m_config = nullptr;
    // Declared last so that it is destroyed first, before the log, the configuration and the
    // window it uses.
    std::unique_ptr<Page> m_page;
};

TEST_F(ModbusMasterPointSettingTest, ListsEveryDevicesProfilesInDeviceOrderWithTheStartTexts)
{
    MakeConfig();
    // Device 2 gets its profile before device 0, so the expected rows show that the list goes by
    // device and not by the order of storing.
    Stored(2, QStringLiteral("Tank"), kReadInputRegistersId, kRegisterKindFloat, 3, 4);
    Stored(0, QStringLiteral("Pumps"), kReadCoilStatusId, kRegisterKindBool, 0, 8);
    Stored(0, QStringLiteral("Flow"), kReadHoldingRegistersId, kRegisterKindWord, 40, 2);
    Open();
    CListCtrlEx* list = m_page->List();
    ASSERT_EQ(list->GetItemCount(), 3);
    EXPECT_EQ(m_page->ProfileAt(0), Device(0).Profiles[0].get());
    EXPECT_EQ(m_page->ProfileAt(2), Device(2).Profiles[0].get());
    // The expected start texts are the aliases of the I/O channels, read from the configuration
    // instead of being written out here.
    auto* io = dynamic_cast<CDeviceIOProperty*>(m_config->GetSlot(0)->GetPropertyByType(kPropIO));
    const QString bir0 = io->FindChannel(kRegisterKindBool, 0)->GetAlias();
    const QString fir3 = io->FindChannel(kRegisterKindFloat, 3)->GetAlias();
    // An empty alias would make the row comparison below pass even if the page showed no start
    // text at all.
    EXPECT_FALSE(bir0.isEmpty());
    EXPECT_EQ(Row(0), "0|ModbusTCPDevice_0|7|01: Read Coil Status|Read/Write|Pumps|100|8|" + bir0);
    // No WORD register 40 on this model: the cell stays empty.
    EXPECT_EQ(Row(1), "1|ModbusTCPDevice_0|7|03: Read Holding Registers|Read/Write|Flow|100|2|");
    EXPECT_EQ(Row(2), "2|ModbusTCPDevice_2|7|04: Read Input Registers|Read Only|Tank|100|4|" + fir3);
    QColor background;
    QColor text;
    ASSERT_TRUE(list->GetCellColors(2, Page::kColStartRegister, &background, &text));
    EXPECT_EQ(background, QColor(255, 255, 255));
    EXPECT_EQ(text, QColor(150, 150, 150));

    // Opening selects nothing, so the form shows its start texts and not the first profile.
    EXPECT_EQ(m_page->SelectedRow(), -1);
    EXPECT_TRUE(list->selectedRanges().isEmpty());
    EXPECT_EQ(Entries(m_page->DeviceList()),
              (QStringList{"ModbusTCPDevice_0", "ModbusTCPDevice_1", "ModbusTCPDevice_2", "ModbusTCPDevice_3"}));
    EXPECT_EQ(m_page->DeviceIdList()->count(), 247);
    // The ids run from 1 to 247, the range Modbus gives to single devices, so the last index is
    // 246.
    EXPECT_EQ(m_page->DeviceIdList()->itemText(246), "247");
    EXPECT_EQ(m_page->DeviceIdList()->currentText(), "1");
    EXPECT_EQ(m_page->PointTypeList()->currentText(), "01: Read Coil Status");
    EXPECT_EQ(m_page->AccessLabel()->text(), "Access: Read/Write");
    EXPECT_EQ(m_page->LengthLabel()->text(), "Coil Length");
    EXPECT_EQ(m_page->NameEdit()->text(), "Profile_0");
    EXPECT_EQ(m_page->NameEdit()->maxLength(), 28);
    EXPECT_EQ(m_page->StartAddressEdit()->text(), "0");
    EXPECT_EQ(m_page->LengthEdit()->text(), "1");
    EXPECT_EQ(Entries(m_page->KindList()), (QStringList{"BOOL", "WORD", "DWORD"}));
    // BOOL is the kind chosen at first and has no order of bytes or words to pick, so the
    // conversion list is empty and disabled.
    EXPECT_TRUE(Entries(m_page->ConversionList()).isEmpty());
    EXPECT_FALSE(m_page->ConversionList()->isEnabled());
    // Pumps holds BOOL 0 to 7.
    EXPECT_EQ(m_page->StartNumberList()->itemText(0), "8");
    // With length 1, each of the 16 BOOL registers not held by Pumps is offered: 8 to 15.
    EXPECT_EQ(m_page->StartNumberList()->count(), 8);
}

TEST_F(ModbusMasterPointSettingTest, TheFunctionSetsLabelsAndKindsAndTheKindSetsConversions)
{
    MakeConfig();
    Open();
    // Inside this test the name hides the fixture's Row(), which cannot be called here.
    struct Row {
        const char* function;
        const char* access;
        const char* lengthLabel;
        QStringList kinds;
        const char* kind;
        QStringList conversions;
    };
    const QStringList words{"LoByte & HiByte", "HiByte & LoByte"};
    const QStringList dwords{"LoWord & HiWord", "HiWord & LoWord"};
    const Row rows[] = {
        {"01: Read Coil Status", "Access: Read/Write", "Coil Length", {"BOOL", "WORD", "DWORD"}, "WORD", words},
        {"02: Read Input Status", "Access: Read Only", "Coil Length", {"BOOL", "WORD", "DWORD"}, "DWORD", dwords},
        {"03: Read Holding Registers", "Access: Read/Write", "Register Length", {"WORD", "DWORD", "FLOAT"}, "FLOAT",
         dwords},
        {"04: Read Input Registers", "Access: Read Only", "Register Length", {"WORD", "DWORD", "FLOAT"}, "WORD", words},
        {"02: Read Input Status", "Access: Read Only", "Coil Length", {"BOOL", "WORD", "DWORD"}, "BOOL", {}},
    };
    // The cases run on one page, each starting from what the last one left. The closing BOOL case
    // follows a WORD case, so it also shows that the conversions are emptied and disabled again.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.function);
        Pick(m_page->PointTypeList(), QString::fromLatin1(row.function));
        EXPECT_EQ(m_page->AccessLabel()->text(), row.access);
        EXPECT_EQ(m_page->LengthLabel()->text(), row.lengthLabel);
        EXPECT_EQ(Entries(m_page->KindList()), row.kinds);
        // A new function always brings the kind back to the first entry, whatever was chosen
        // before.
        EXPECT_EQ(m_page->KindList()->currentIndex(), 0);
        Pick(m_page->KindList(), QString::fromLatin1(row.kind));
        EXPECT_EQ(Entries(m_page->ConversionList()), row.conversions);
        // Where conversions exist, the second entry is the default; an empty list has index -1.
        EXPECT_EQ(m_page->ConversionList()->currentIndex(), row.conversions.isEmpty() ? -1 : 1);
        EXPECT_EQ(m_page->ConversionList()->isEnabled(), !row.conversions.isEmpty());
    }
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(ModbusMasterPointSettingTest, StartNumbersAreTheFreeRunsThatHoldTheRegisters)
{
    MakeConfig(QStringLiteral("M-SMALL"));
    // Names repeat across devices: each device holds a "Profile_0".
    Stored(1, QStringLiteral("Profile_0"), kReadHoldingRegistersId, kRegisterKindWord, 2, 2);
    // The two WORD profiles hold 2, 3 and 6 although they belong to different devices, because the
    // registers are shared by all of them.
    Stored(0, QStringLiteral("Profile_0"), kReadHoldingRegistersId, kRegisterKindWord, 6, 1);
    // Length 4 takes two FLOAT registers, 0 and 1. FLOAT registers are counted apart from WORD
    // ones, so this profile does not reduce the WORD numbers below.
    Stored(0, QStringLiteral("Wide"), kReadHoldingRegistersId, kRegisterKindFloat, 0, 4);
    Open();
    Pick(m_page->PointTypeList(), QStringLiteral("03: Read Holding Registers"));
    struct Row {
        const char* kind;
        const char* length;
        QStringList numbers;
    };
    // WORD 0, 1, 4, 5 and 7 are free. Length 2 fits at 0 and 4, length 1 at each of the five, and
    // length 3 nowhere.
    const Row rows[] = {
        {"WORD", "2", {"0", "4"}},
        {"WORD", "1", {"0", "1", "4", "5", "7"}},
        {"WORD", "3", {}},
        // Two FLOAT registers for four words; FLOAT 0 and 1 are Wide's.
        {"FLOAT", "4", {}},
        {"FLOAT", "3", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + "/" + row.length);
        Pick(m_page->KindList(), QString::fromLatin1(row.kind));
        Enter(m_page->LengthEdit(), QString::fromLatin1(row.length));
        // For FLOAT the empty list is only a sign to check the first number and the count instead
        // of every entry.
        if (row.numbers.isEmpty() && QByteArray(row.kind) == "FLOAT") {
            // 16 FLOAT registers: the run after Wide's.
            EXPECT_EQ(m_page->StartNumberList()->itemText(0), "2");
            // Two words make one FLOAT, and an odd length is rounded up: 4 gives 2 registers, and
            // 3 gives 1 + 1 = 2.
            const int quantity = QByteArray(row.length).toInt() / 2 + QByteArray(row.length).toInt() % 2;
            // Starts 2 to 14 hold two registers each: 16 - 2 - 2 + 1 = 13.
            EXPECT_EQ(m_page->StartNumberList()->count(), 16 - 2 - quantity + 1);
        } else {
            EXPECT_EQ(Entries(m_page->StartNumberList()), row.numbers);
        }
        // With no run long enough nothing can be chosen, so the index is -1; this happens only in
        // the WORD case of length 3.
        EXPECT_EQ(m_page->StartNumberList()->currentIndex(), row.numbers.isEmpty() && row.kind[0] == 'W' ? -1 : 0);
    }

    // The selected profile's own registers are free for it, the same-named one's on the other
    // device are not.
    m_harness.ClickCell(m_page->List(), 2, Page::kColProfileName);
    // Rows 0 and 1 are device 0's profiles, so row 2 is the one on device 1 that shares its name
    // with row 0.
    ASSERT_EQ(m_page->ProfileAt(2), Device(1).Profiles[0].get());
    EXPECT_EQ(m_page->LengthEdit()->text(), "2");
    // With its own 2 and 3 counted as free, only 6 is taken. Two registers fit at 0 to 4; a run
    // from 5 would meet 6, and 7 has no neighbour after it.
    EXPECT_EQ(Entries(m_page->StartNumberList()), (QStringList{"0", "1", "2", "3", "4"}));
    EXPECT_EQ(m_page->StartNumberList()->currentText(), "2");
    m_harness.ClickCell(m_page->List(), 0, Page::kColProfileName);
    EXPECT_EQ(m_page->LengthEdit()->text(), "1");
    // Now 6 is its own and free again, while 2 and 3 belong to the profile on device 1 and stay
    // out.
    EXPECT_EQ(Entries(m_page->StartNumberList()), (QStringList{"0", "1", "4", "5", "6", "7"}));
    EXPECT_EQ(m_page->StartNumberList()->currentText(), "6");
}

TEST_F(ModbusMasterPointSettingTest, ARowFillsTheFormAndNoRowPutsTheStartTextsBack)
{
    MakeConfig();
    CModbusMasterProfile* tank = Stored(2, QStringLiteral("Tank"), kReadInputRegistersId, kRegisterKindDword, 5, 6);
    // These values differ from the form's defaults, so a field the page failed to fill would show
    // up.
    tank->DeviceId = 31;
    tank->DataFormat = 0;
    tank->StartAddress = 1234;
    Open();
    m_harness.ClickCell(m_page->List(), 0, Page::kColNo);
    EXPECT_EQ(m_page->SelectedRow(), 0);
    EXPECT_EQ(m_page->DeviceList()->currentText(), "ModbusTCPDevice_2");
    EXPECT_EQ(m_page->DeviceIdList()->currentText(), "31");
    EXPECT_EQ(m_page->PointTypeList()->currentText(), "04: Read Input Registers");
    EXPECT_EQ(m_page->AccessLabel()->text(), "Access: Read Only");
    EXPECT_EQ(m_page->LengthLabel()->text(), "Register Length");
    EXPECT_EQ(m_page->KindList()->currentText(), "DWORD");
    // Data format 0 is the first entry. The default for a new choice is the second, so this shows
    // that the stored value is taken over.
    EXPECT_EQ(m_page->ConversionList()->currentText(), "LoWord & HiWord");
    EXPECT_EQ(m_page->NameEdit()->text(), "Tank");
    EXPECT_EQ(m_page->StartAddressEdit()->text(), "1234");
    EXPECT_EQ(m_page->LengthEdit()->text(), "6");
    EXPECT_EQ(m_page->StartNumberList()->currentText(), "5");

    // The click beneath the rows removes the selection, which must put the form back to its state
    // on opening.
    m_harness.ClickBelowLastRow(m_page->List());
    EXPECT_EQ(m_page->SelectedRow(), -1);
    EXPECT_EQ(m_page->DeviceList()->currentIndex(), 0);
    EXPECT_EQ(m_page->DeviceIdList()->currentText(), "1");
    EXPECT_EQ(m_page->PointTypeList()->currentIndex(), 0);
    EXPECT_EQ(m_page->LengthLabel()->text(), "Coil Length");
    EXPECT_EQ(m_page->KindList()->currentText(), "BOOL");
    EXPECT_EQ(m_page->NameEdit()->text(), "Profile_0");
    EXPECT_EQ(m_page->StartAddressEdit()->text(), "0");
    EXPECT_EQ(m_page->LengthEdit()->text(), "1");
    EXPECT_EQ(m_page->StartNumberList()->currentText(), "0");
    // Nothing is stored by choosing.
    EXPECT_EQ(ProfileText(*tank), "2|31|6051|Tank|1234|6|3|13|5|0|0");
}

TEST_F(ModbusMasterPointSettingTest, FieldsAreCheckedWhenTheyAreLeft)
{
    MakeConfig();
    Open();
    struct Row {
        const char* field;
        const char* typed;
        const char* shown;
        QString box;
    };
    // The start address and length cases that fail get a default back, 0 or 1. A name with a dot
    // stays as typed so that it can be corrected. The length message says Register Length even
    // under a coil function.
    const Row rows[] = {
        {"start", "65536", "0", RangeText("Start Address", 0, 65535)},
        {"start", "65535", "65535", {}},
        {"length", "49", "1", RangeText("Register Length", 1, 48)},
        {"length", "0", "1", RangeText("Register Length", 1, 48)},
        {"length", "48", "48", {}},
        {"name", "Tank.1", "Tank.1", Page::kDotText},
        {"name", "Tank_1", "Tank_1", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " " + row.typed);
        QLineEdit* edit = QByteArray(row.field) == "start" ? m_page->StartAddressEdit()
                          : QByteArray(row.field) == "length" ? m_page->LengthEdit()
                                                              : m_page->NameEdit();
        m_prompter.Recorder().Clear();
        m_log.Clear();
        Enter(edit, QString::fromLatin1(row.typed));
        EXPECT_EQ(edit->text(), row.shown);
        if (row.box.isEmpty()) {
            EXPECT_EQ(m_prompter.Count(), 0u);
            // An accepted entry lets the focus go; after a refused one it must return to the same
            // edit, as checked below.
            EXPECT_FALSE(edit->hasFocus());
            continue;
        }
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(LastBox(), row.box);
        EXPECT_TRUE(edit->hasFocus());
        const bool name = QByteArray(row.field) == "name";
        // The dot in a name is shown as an error and also logged. The two range messages are plain
        // boxes and leave no log line.
        EXPECT_EQ(m_prompter.Recorder().Last().kind, name ? PromptKind::Error : PromptKind::Ok);
        EXPECT_EQ(m_log.Lines(), name ? QStringList{Page::kDotText} : QStringList());
    }
    // A length put back or changed offers the start numbers for it.
    Pick(m_page->PointTypeList(), QStringLiteral("03: Read Holding Registers"));
    Enter(m_page->LengthEdit(), QStringLiteral("10"));
    // Ten WORD registers fit into 16 at starts 0 to 6, which makes 7.
    EXPECT_EQ(m_page->StartNumberList()->count(), 7);
    Enter(m_page->LengthEdit(), QStringLiteral("60"));
    // 60 is refused and the length falls back to 1, not to the 10 entered before it, so all 16
    // registers are offered as starts.
    EXPECT_EQ(m_page->StartNumberList()->count(), 16);
}

TEST_F(ModbusMasterPointSettingTest, CollectingGathersEveryFailureInOrderAndStoresNothing)
{
    MakeConfig(QStringLiteral("M-SMALL"));
    // Takes all eight WORD registers of the small model, so no WORD start number can be offered
    // below.
    Stored(1, QStringLiteral("Words"), kReadHoldingRegistersId, kRegisterKindWord, 0, 8);
    Open();
    struct Row {
        const char* name;
        const char* function;
        const char* kind;
        const char* start;
        const char* length;
        QStringList lines;
    };
    // Length 0 fails twice for a DWORD, once for the range and once for the even length. The FLOAT
    // case has free registers and fails only because 5 is odd. The last case shows that a wrong
    // start address does not hide the missing registers.
    const Row rows[] = {
        {"A.B", "01: Read Coil Status", "DWORD", "70000", "0",
         {Page::kDotText, RangeText("Start Address", 0, 65535), RangeText("Register Length", 1, 48), Page::kEvenLengthText}},
        {"Odd", "03: Read Holding Registers", "FLOAT", "5", "5", {Page::kEvenLengthText}},
        {"Full", "03: Read Holding Registers", "WORD", "0", "1", {Page::kNoRegisterText}},
        {"Both", "04: Read Input Registers", "WORD", "65536", "2", {RangeText("Start Address", 0, 65535), Page::kNoRegisterText}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Pick(m_page->PointTypeList(), QString::fromLatin1(row.function));
        Pick(m_page->KindList(), QString::fromLatin1(row.kind));
        // Put in without leaving the fields, as a button pressed straight from an edit finds them.
        m_page->NameEdit()->setText(QString::fromLatin1(row.name));
        m_page->StartAddressEdit()->setText(QString::fromLatin1(row.start));
        m_page->LengthEdit()->setText(QString::fromLatin1(row.length));
        m_prompter.Recorder().Clear();
        // Called directly so that the return value can be checked and no field is left, which
        // would raise that field's own box first.
        EXPECT_FALSE(m_page->Add());
        QString text;
        // Each failure is a line with its own line end, the last one too, and all of them arrive
        // in a single box.
        for (const QString& line : row.lines)
            text += line + QStringLiteral("\r\n");
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(LastBox(), text);
        EXPECT_EQ(m_page->List()->GetItemCount(), 1);
        // No device is picked in this test, so Add is aimed at device 0, the first entry, and must
        // leave it empty.
        EXPECT_TRUE(Device(0).Profiles.empty());
    }
}

TEST_F(ModbusMasterPointSettingTest, AddStoresTheFormAsTheChosenDevicesNextProfile)
{
    MakeConfig();
    // One profile is already on device 1, so the new one must come second there. It also holds
    // BOOL 0, which moves the BOOL profile added later to start 1.
    Stored(1, QStringLiteral("Old"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Open();
    Fill(QStringLiteral("ModbusTCPDevice_1"), QStringLiteral("03: Read Holding Registers"), QStringLiteral("FLOAT"),
         QStringLiteral("4"), QStringLiteral("Level"), QStringLiteral("3"));
    // Fill leaves device id, start address and conversion alone, so they are set after it. The
    // conversion has to follow the kind, whose choice refills that list.
    Pick(m_page->DeviceIdList(), QStringLiteral("12"));
    Enter(m_page->StartAddressEdit(), QStringLiteral("400"));
    Pick(m_page->ConversionList(), QStringLiteral("LoWord & HiWord"));
    m_harness.Click(m_page->AddButton());
    EXPECT_EQ(m_prompter.Count(), 0u) << LastBox().toStdString();
    ASSERT_EQ(Device(1).Profiles.size(), 2u);
    // Device 1, id 12, length 4 as FLOAT in 2 registers from 3, conversion 0 and position 1 within
    // the device.
    EXPECT_EQ(ProfileText(*Device(1).Profiles[1]), "1|12|6050|Level|400|4|2|10|3|0|1");
    ASSERT_EQ(m_page->List()->GetItemCount(), 2);
    EXPECT_EQ(m_page->ProfileAt(1), Device(1).Profiles[1].get());
    // Compares only the front of the row, because the last cell is the alias of the start
    // register.
    EXPECT_TRUE(Row(1).startsWith("1|ModbusTCPDevice_1|12|03: Read Holding Registers|Read/Write|Level|400|4|"));

    // A BOOL profile keeps conversion 1.
    Fill(QStringLiteral("ModbusTCPDevice_0"), QStringLiteral("02: Read Input Status"), QStringLiteral("BOOL"),
         QStringLiteral("3"), QStringLiteral("Level"));
    m_harness.Click(m_page->AddButton());
    ASSERT_EQ(Device(0).Profiles.size(), 1u);
    // Id 12 and address 400 are still in the form from the first Add. Length 3 takes three BOOL
    // registers from 1, and the name Level is allowed again because it is on another device.
    EXPECT_EQ(ProfileText(*Device(0).Profiles[0]), "0|12|6049|Level|400|3|3|12|1|1|0");
    // The new row goes to the end of the list even though its device comes first; the list is not
    // sorted again.
    EXPECT_EQ(m_page->List()->GetItemText(2, Page::kColNo), "2");
}

TEST_F(ModbusMasterPointSettingTest, AddRefusesAFullDeviceATakenNameAndAnOverlap)
{
    MakeConfig(QStringLiteral("M-SMALL"));
    Stored(0, QStringLiteral("A"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Stored(0, QStringLiteral("B"), kReadCoilStatusId, kRegisterKindBool, 1, 1);
    Stored(1, QStringLiteral("Words"), kReadHoldingRegistersId, kRegisterKindWord, 2, 2);
    Open();
    struct Row {
        const char* device;
        const char* name;
        bool selectWords; // with the WORD profile's row selected, its registers are offered
        QString box;
    };
    // Each case fails for one reason only: device 0 already has its two profiles, device 1 has the
    // name, and the third asks for registers 2 and 3, which Words holds.
    const Row rows[] = {
        {"ModbusTCPDevice_0", "C", false, Page::kMaxProfilesText.arg(2)},
        {"ModbusTCPDevice_1", "Words", false, Page::kExistsText.arg("Profile Name")},
        {"ModbusTCPDevice_2", "Other", true, Page::kOverlapText + QStringLiteral("\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A selected row's own registers are offered as free. Add makes a new profile from the
        // same form, so it must check the overlap itself and cannot rely on the start list.
        if (row.selectWords)
            m_harness.ClickCell(m_page->List(), 2, Page::kColNo);
        Fill(QString::fromLatin1(row.device), QStringLiteral("04: Read Input Registers"), QStringLiteral("WORD"),
             QStringLiteral("2"), QString::fromLatin1(row.name), row.selectWords ? QStringLiteral("2") : QString());
        m_prompter.Recorder().Clear();
        m_harness.Click(m_page->AddButton());
        ASSERT_EQ(m_prompter.Count(), 1u);
        EXPECT_EQ(LastBox(), row.box);
        EXPECT_EQ(m_page->List()->GetItemCount(), 3);
    }
    EXPECT_EQ(Names(0), (QStringList{"A@0", "B@1"}));
    EXPECT_EQ(Names(1), QStringList{"Words@0"});
    EXPECT_TRUE(Device(2).Profiles.empty());

    // The same name on another device, and the full device's names anywhere else, are fine;
    // the list already holds more rows than one device may.
    m_harness.ClickBelowLastRow(m_page->List());
    Fill(QStringLiteral("ModbusTCPDevice_2"), QStringLiteral("04: Read Input Registers"), QStringLiteral("WORD"),
         QStringLiteral("2"), QStringLiteral("Words"));
    m_prompter.Recorder().Clear();
    m_harness.Click(m_page->AddButton());
    EXPECT_EQ(m_prompter.Count(), 0u) << LastBox().toStdString();
    EXPECT_EQ(Names(2), QStringList{"Words@0"});
    // WORD 2 and 3 are taken, so the first run of two starts at 0.
    EXPECT_EQ(Device(2).Profiles[0]->RegisterStart, 0);
}

TEST_F(ModbusMasterPointSettingTest, ApplyEditsInPlaceOrMovesTheProfileAndRenumbersBothDevices)
{
    MakeConfig();
    Stored(0, QStringLiteral("A"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Stored(0, QStringLiteral("B"), kReadCoilStatusId, kRegisterKindBool, 1, 1);
    Stored(0, QStringLiteral("C"), kReadCoilStatusId, kRegisterKindBool, 2, 1);
    Stored(1, QStringLiteral("D"), kReadCoilStatusId, kRegisterKindBool, 3, 1);
    Open();
    // In place: its own name kept, its own register offered, a new length and start.
    m_harness.ClickCell(m_page->List(), 1, Page::kColNo);
    // Kept to check that Apply in place changes the same object and does not replace it.
    CModbusMasterProfile* b = Device(0).Profiles[1].get();
    EXPECT_EQ(m_page->StartNumberList()->currentText(), "1");
    // 0 and 2 are held by the neighbours A and C, so only B's own 1 is offered between them.
    EXPECT_EQ(m_page->StartNumberList()->findText("0"), -1);
    EXPECT_EQ(m_page->StartNumberList()->findText("2"), -1);
    Enter(m_page->LengthEdit(), QStringLiteral("2"));
    // With length 2 a start at 1 would run into C's register 2. D holds 3, so 4 is the first start
    // that fits.
    EXPECT_EQ(m_page->StartNumberList()->findText("1"), -1);
    Pick(m_page->StartNumberList(), QStringLiteral("4"));
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_prompter.Count(), 0u) << LastBox().toStdString();
    ASSERT_EQ(Device(0).Profiles[1].get(), b);
    // The profile was stored with data format 0; Apply writes 1, the fixed conversion of BOOL.
    EXPECT_EQ(ProfileText(*b), "0|7|6048|B|100|2|2|12|4|1|1");
    EXPECT_EQ(m_page->SelectedRow(), 1);
    EXPECT_EQ(m_page->List()->GetItemText(1, Page::kColLength), "2");

    // Renamed to another profile's name on its device: refused.
    Enter(m_page->NameEdit(), QStringLiteral("C"));
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(LastBox(), Page::kExistsText.arg("Profile Name"));
    // The refused name is still in the edit, but the stored profile must not have changed.
    EXPECT_EQ(b->ProfileName, "B");

    // Moved to another device under a name free there: both devices' positions are renumbered.
    Enter(m_page->NameEdit(), QStringLiteral("E"));
    Pick(m_page->DeviceList(), QStringLiteral("ModbusTCPDevice_1"));
    m_prompter.Recorder().Clear();
    m_harness.Click(m_page->ApplyButton());
    EXPECT_EQ(m_prompter.Count(), 0u) << LastBox().toStdString();
    // C moves up from position 2 to 1 in the place B left, and E goes behind D on its new device.
    EXPECT_EQ(Names(0), (QStringList{"A@0", "C@1"}));
    EXPECT_EQ(Names(1), (QStringList{"D@0", "E@1"}));
    EXPECT_EQ(Device(0).Profiles[1]->DeviceListIndex, 0);
    EXPECT_EQ(Device(1).Profiles[1]->DeviceListIndex, 1);
    // The row keeps its place in the list although its device changed, and it must now point to
    // the profile as device 1 holds it. The old pointer b is not used after the move.
    EXPECT_EQ(m_page->ProfileAt(1), Device(1).Profiles[1].get());
    EXPECT_EQ(m_page->List()->GetItemText(1, Page::kColDeviceName), "ModbusTCPDevice_1");
    EXPECT_EQ(m_page->List()->GetItemText(1, Page::kColProfileName), "E");
    EXPECT_EQ(m_page->SelectedRow(), 1);
}

TEST_F(ModbusMasterPointSettingTest, ApplyMovingAProfileChecksTheNewDevicesNamesAndLimit)
{
    MakeConfig(QStringLiteral("M-SMALL"));
    // Both profiles named X stand at position 0 of their devices, so a check that left out the
    // edited profile by position alone would miss the clash.
    Stored(0, QStringLiteral("X"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Stored(1, QStringLiteral("X"), kReadCoilStatusId, kRegisterKindBool, 1, 1);
    Stored(2, QStringLiteral("Y"), kReadCoilStatusId, kRegisterKindBool, 2, 1);
    Stored(2, QStringLiteral("Z"), kReadCoilStatusId, kRegisterKindBool, 3, 1);
    Open();
    struct Row {
        const char* device;
        QString box;
    };
    // Device 0's X, at position 0, to device 1 whose X stands at position 0 too; then to the
    // full device 2.
    const Row rows[] = {
        {"ModbusTCPDevice_1", Page::kExistsText.arg("Profile Name")},
        {"ModbusTCPDevice_2", Page::kMaxProfilesText.arg(2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        // Clicking the row again at each pass fills the form from the stored profile, which undoes
        // the device chosen in the pass before.
        m_harness.ClickCell(m_page->List(), 0, Page::kColNo);
        Pick(m_page->DeviceList(), QString::fromLatin1(row.device));
        m_prompter.Recorder().Clear();
        m_harness.Click(m_page->ApplyButton());
        EXPECT_EQ(LastBox(), row.box);
    }
    // Neither refused move may take the profile off its old device or change a position.
    EXPECT_EQ(Names(0), QStringList{"X@0"});
    EXPECT_EQ(Names(1), QStringList{"X@0"});
    EXPECT_EQ(Names(2), (QStringList{"Y@0", "Z@1"}));
}

TEST_F(ModbusMasterPointSettingTest, DeleteAsksNothingRenumbersAndLeavesNoSelection)
{
    MakeConfig();
    Stored(0, QStringLiteral("A"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Stored(0, QStringLiteral("B"), kReadCoilStatusId, kRegisterKindBool, 1, 1);
    Stored(0, QStringLiteral("C"), kReadCoilStatusId, kRegisterKindBool, 2, 1);
    Open();
    // Without a selected row Delete returns false and has nothing to remove.
    EXPECT_FALSE(m_page->Delete());
    m_harness.ClickCell(m_page->List(), 0, Page::kColNo);
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    // The positions close up at once: B and C move from 1 and 2 to 0 and 1.
    EXPECT_EQ(Names(0), (QStringList{"B@0", "C@1"}));
    ASSERT_EQ(m_page->List()->GetItemCount(), 2);
    // The number cells are not rewritten. The rows left keep 1 and 2, although the profiles behind
    // them now have positions 0 and 1.
    EXPECT_EQ(m_page->List()->GetItemText(0, Page::kColNo), "1");
    EXPECT_EQ(m_page->List()->GetItemText(1, Page::kColNo), "2");
    EXPECT_EQ(m_page->SelectedRow(), -1);
    // Delete leaves no row selected, so a further Apply or Delete must refuse and not fall on the
    // row that moved up.
    EXPECT_FALSE(m_page->Apply());
    EXPECT_FALSE(m_page->Delete());
    EXPECT_EQ(Names(0), (QStringList{"B@0", "C@1"}));
}

TEST_F(ModbusMasterPointSettingTest, AK3100MainUnitShowsNothingAndTheButtonsDoNothing)
{
    MakeConfig(QStringLiteral("M-K3"));
    // The model has master devices and a profile is stored on one of them, so an empty page can
    // only come from the K3100 flag and not from a lack of data.
    ASSERT_GT(Modbus()->GetMasterDeviceCount(), 0);
    Stored(0, QStringLiteral("A"), kReadCoilStatusId, kRegisterKindBool, 0, 1);
    Open();
    EXPECT_EQ(m_page->List()->GetItemCount(), 0);
    for (QComboBox* list : {m_page->DeviceList(), m_page->DeviceIdList(), m_page->PointTypeList(), m_page->KindList(),
                            m_page->StartNumberList()})
        EXPECT_EQ(list->count(), 0);
    // With every list empty the buttons have no device or function to work with. They must return
    // without a box and leave the stored profile as it was.
    m_harness.Click(m_page->AddButton());
    m_harness.Click(m_page->ApplyButton());
    m_harness.Click(m_page->DeleteButton());
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(Names(0), QStringList{"A@0"});
}

} // namespace
