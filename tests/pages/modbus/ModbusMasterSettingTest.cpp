// The Modbus/TCP master device page on the shipped models: the chooser list of the polled
// devices, the form of the chosen one with each number checked against its range when it is
// left (the old value shown again and the focus back on a refusal), the name rules, the address
// stored on every change, "Enable Data Collection" and "Advanced..." showing the fields, and a
// K3100 head without devices.

#include "ModbusMasterSetting.h"

#include "BoxPrompter.h"
#include "IPAddressCtrl.h"
#include "ListCtrlEx.h"
#include "PageHarness.h"
#include "RecordingLog.h"
#include "TestFolders.h"

#include "AddressFieldText.h"
#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "Folders.h"
#include "ModelProfiles.h"
#include "properties/DeviceModbusSettingProperty.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Page = CModbusMasterSetting;

// The last test expects this same text in the message box on opening, in the log, and in the box
// after an edit.
const QString kMissing = QStringLiteral("Failed to get modbus master device information.");

// Each test gets its own profile copies, device group and page. Tests change the device fields
// directly, mostly before Open(), and then check that page, list and stored values agree.
class ModbusMasterSettingTest : public ::testing::Test {
protected:
    // The order matters: the profiles are read from the real program folder, written to the test's
    // folder, and only then is the program folder switched and loaded. The configuration comes
    // last because it is made by model name from the loaded profiles.
    ModbusMasterSettingTest()
    {
        // The shipped models, from the program's own folder; the K3100 head is given master
        // devices, as another series has, so that only its series keeps them off the page.
        SetProgramFolder(QString());
        for (const char* model : {"N7600-C8A2", "K3100-D16"}) {
            const QString file = QStringLiteral("/Model/%1.ini").arg(QLatin1String(model));
            QByteArray content = CTestFolders::ReadFile(ProgramFolder() + file);
            // Only the K3100 copy gets the extra section; the N7600 profile is copied unchanged.
            // The leading line break puts the section header on a line of its own even if the file
            // does not end with one.
            if (QLatin1String(model) == QLatin1String("K3100-D16"))
                content += "\r\n[ModbusMasterSetting]\r\nMasterProfileMaxCount=16\r\nModbusMasterCount=2\r\n";
            m_folders.WriteFile(QStringLiteral("program") + file, content);
        }
        SetProgramFolder(m_folders.ProgramFolder());
        LoadModelProfiles();
        m_config = m_group.AddDeviceConfig(QStringLiteral("N7600-C8A2"));
    }
    ~ModbusMasterSettingTest() override
    {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // page would still exist while the profiles are freed.
        m_page.reset();
        FreeModelProfiles();
    }

    // The property is taken from slot 0. The cast gives null if that slot has no such property,
    // and callers use the result unchecked, so pass only configurations that have it.
    static CDeviceModbusSettingProperty* Modbus(const CDeviceConfig* config)
    {
        return dynamic_cast<CDeviceModbusSettingProperty*>(config->GetSlot(0)->GetPropertyByType(kPropModbus));
    }
    // Looks the device up in m_config at each call, so it reaches the N7600 devices even while a
    // page for another configuration is open.
    CModbusMasterDevice* Device(int index) const { return Modbus(m_config)->GetMasterDevice(index); }
    // Made with the configuration, then its window, as the settings tree does.
    Page& Open(CDeviceConfig* config = nullptr)
    {
        // Assigning the new page alone would build it while the old one still existed; the reset
        // removes the old one first.
        m_page.reset();
        m_page = std::make_unique<Page>(config ? config : m_config);
        // The sink is set before Create() because opening can already log, as the K3100 test
        // expects.
        m_page->SetLogSink(&m_log);
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(m_page->Create(Page::kTemplateId, m_harness.Window()));
        m_harness.Show(m_page.get());
        m_harness.Activate();
        return *m_page;
    }
    // Types over the edit and leaves it for another field.
    void Enter(QLineEdit* edit, const QString& text)
    {
        // Clearing first makes the box count after the call cover this one entry alone, whatever
        // was shown before.
        m_box.Recorder().Clear();
        m_harness.Retype(edit, text);
        m_harness.Leave();
        m_harness.Activate();
    }
    // isVisibleTo() the parent tells whether the control itself is hidden, regardless of whether
    // the windows above it are shown. An empty list passes for either value, which is why the
    // first test also checks the group's size.
    static bool AllVisible(const std::vector<QWidget*>& controls, bool visible)
    {
        return std::all_of(controls.begin(), controls.end(),
                           [visible](QWidget* control) { return control->isVisibleTo(control->parentWidget()) == visible; });
    }
    // Unlike the visibility helper, isEnabled() also reports false when a parent is disabled, so
    // either way of disabling the fields satisfies it.
    static bool AllEnabled(const std::vector<QWidget*>& controls, bool enabled)
    {
        return std::all_of(controls.begin(), controls.end(),
                           [enabled](QWidget* control) { return control->isEnabled() == enabled; });
    }

    CTestFolders m_folders;
    CDeviceConfigGroup m_group{QStringLiteral("Group 1")};
    // Declared before m_box, which is constructed from it; members are initialised in declaration
    // order.
    CPageHarness m_harness;
    CBoxPrompter m_box{m_harness};
    CRecordingLog m_log;
    CDeviceConfig* m_config = nullptr;
    // Declared last, so the page is also the first member to go, ahead of the log it was given a
    // pointer to and the group that holds its configuration.
    std::unique_ptr<Page> m_page;
};

// The device values are set before Open(), so the test covers the initial load of list and form
// without any click.
TEST_F(ModbusMasterSettingTest, OpensWithOneRowPerDeviceAndTheFirstOneInTheForm)
{
    Device(1)->DeviceName = QStringLiteral("Boiler");
    Device(1)->IpAddress = 0x0A000107;
    Device(1)->Port = 1502;
    Device(1)->DelayBetweenPolls = 2500;
    Device(0)->EnableDataCollection = 1;
    Device(0)->ReconnectCycles = 7;
    Page& page = Open();
    ASSERT_EQ(page.List()->GetItemCount(), Modbus(m_config)->GetMasterDeviceCount());
    ASSERT_EQ(page.List()->GetItemCount(), 4) << "ModbusMasterCount of the model";
    const char* headers[] = {"No.", "Device Name", "IP Address", "Port", "Delay between Polls"};
    const int widths[] = {40, 230, 120, 60, 230};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(page.List()->horizontalHeaderItem(column)->text(), headers[column]);
        EXPECT_EQ(page.List()->GetColumnWidth(column), widths[column]);
        QColor background, text;
        ASSERT_TRUE(page.List()->GetCellColors(3, column, &background, &text));
        EXPECT_EQ(background, QColor(Qt::white));
        EXPECT_EQ(text, QColor(150, 150, 150));
    }
    // The number column counts from zero, so the second row reads "1"; the status tag uses the
    // same index.
    const QStringList row1 = {"1", "Boiler", "10.0.1.7", "1502", "2500"};
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(page.List()->GetItemText(1, column), row1[column]);

    EXPECT_EQ(page.SelectedRow(), 0);
    EXPECT_EQ(page.NameEdit()->text(), Device(0)->DeviceName);
    EXPECT_EQ(page.NumberEdit(Page::kPort)->text(), "502");
    EXPECT_EQ(page.NumberEdit(Page::kReconnectCycles)->text(), "7");
    EXPECT_EQ(page.StatusTagText()->text(), "ModbusTCPMasterDeviceStatus_0");
    EXPECT_TRUE(page.CollectBox()->isChecked());
    EXPECT_EQ(page.NameEdit()->maxLength(), 30);
    // Listed in the order of Page::Number. Each length is the digit count of the field's upper
    // limit, such as 7 for 3600000 and 2 for 10. Values just above a limit, such as 65536 or 11,
    // can therefore still be typed and are left to the range check.
    const int lengths[] = {5, 7, 5, 5, 2, 5, 5, 2};
    for (int field = 0; field < Page::kNumberCount; ++field)
        EXPECT_EQ(page.NumberEdit(Page::Number(field))->maxLength(), lengths[field]) << field;
    EXPECT_EQ(page.TimingControls().size(), size_t(Page::kTimingControlCount));
    EXPECT_TRUE(AllVisible(page.TimingControls(), false)) << "the timing group starts hidden";
    EXPECT_TRUE(AllEnabled(page.DeviceControls(), true));
    EXPECT_EQ(m_box.Count(), 0u);
    // Filling the check box while loading must not count as a change by the user, so the stored
    // flag is still 1.
    EXPECT_EQ(Device(0)->EnableDataCollection, 1);
}

TEST_F(ModbusMasterSettingTest, ARowClickLoadsItsDeviceAndAClickBelowTheRowsEmptiesTheForm)
{
    // C0, A8, 00, 09 are 192, 168, 0 and 9, the address the control has to show after the click.
    Device(2)->IpAddress = 0xC0A80009;
    Device(2)->CycleDelay = 60;
    Page& page = Open();
    m_harness.ClickCell(page.List(), 2, Page::kPortColumn);
    EXPECT_EQ(page.SelectedRow(), 2);
    EXPECT_EQ(page.NameEdit()->text(), Device(2)->DeviceName);
    EXPECT_EQ(page.NumberEdit(Page::kCycleDelay)->text(), "60");
    EXPECT_EQ(page.StatusTagText()->text(), "ModbusTCPMasterDeviceStatus_2");
    QString address;
    GetIPAddressCtrlText(*page.AddressCtrl(), address);
    EXPECT_EQ(address, "192.168.0.9");

    m_harness.ClickBelowLastRow(page.List());
    // With no row selected the texts are emptied, while the address control reads as 0.0.0.0. None
    // of this brings up a message box.
    EXPECT_EQ(page.SelectedRow(), -1);
    EXPECT_TRUE(page.NameEdit()->text().isEmpty());
    EXPECT_TRUE(page.NumberEdit(Page::kPort)->text().isEmpty());
    EXPECT_TRUE(page.StatusTagText()->text().isEmpty());
    GetIPAddressCtrlText(*page.AddressCtrl(), address);
    EXPECT_EQ(address, "0.0.0.0");
    EXPECT_EQ(m_box.Count(), 0u);
}

// The value is kept as text because it is typed as it stands, which also allows an empty entry.
struct RangeCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    Page::Number field;
    const char* text;
    const char* refusal; // empty when the value is taken
};

// The cases sit on a limit or one step past it, apart from the empty entry, which is refused with
// the range message. The texts are compared whole, so the doubled space in some of them counts.
const RangeCase kRangeCases[] = {
    {"PortZero", Page::kPort, "0", "The Port number should be between 1 and 65535."},
    {"PortAbove", Page::kPort, "65536", "The Port number should be between 1 and 65535."},
    {"PortLowest", Page::kPort, "1", ""},
    {"PortHighest", Page::kPort, "65535", ""},
    {"DelayBelow", Page::kDelayBetweenPolls, "99", "The Delay between Polls number should be between 100 and 3600000."},
    {"DelayLowest", Page::kDelayBetweenPolls, "100", ""},
    {"DelayHighest", Page::kDelayBetweenPolls, "3600000", ""},
    {"ConnectionBelow", Page::kConnectionTimeout, "99", "The Connection Timeout number should be between 100 and 30000."},
    {"ReconnectDelayZero", Page::kReconnectDelay, "0", ""},
    {"ReconnectDelayAbove", Page::kReconnectDelay, "30001", "The Reconnect Delay number should be between 0 and 30000."},
    {"CyclesAbove", Page::kReconnectCycles, "11", "The Reconnect Cycles number should be between 0 and 10."},
    {"CycleDelayHighest", Page::kCycleDelay, "86400", ""},
    {"CycleDelayAbove", Page::kCycleDelay, "86401", "The  Cycle Delay number should be between 0 and 86400."},
    {"PollingTimeoutBelow", Page::kPollingTimeout, "999", "The  Polling Timeout number should be between 1000 and 30000."},
    {"PollingTimeoutLowest", Page::kPollingTimeout, "1000", ""},
    {"RetriesAbove", Page::kPollingRetries, "11", "The  Polling Retries number should be between 0 and 10."},
    {"PollingTimeoutEmpty", Page::kPollingTimeout, "", "The  Polling Timeout number should be between 1000 and 30000."},
};

// Adds the parameter to the ordinary fixture, so these cases share its setup and helpers while the
// TEST_F tests stay without parameters.
class ModbusMasterRanges : public ModbusMasterSettingTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(ModbusMasterRanges, ANumberIsCheckedWhenItsFieldIsLeft)
{
    const RangeCase& c = GetParam();
    Device(1)->EnableDataCollection = 1;
    Page& page = Open();
    m_harness.ClickCell(page.List(), 1, Page::kNameColumn);
    // Opens the timing group, as a hidden field could not take the focus and be typed into.
    m_harness.Click(page.AdvancedButton());
    // Indexed by Page::Number, so the order must follow that enumeration; a swapped pair would
    // compare a field with another one's stored value.
    int CModbusMasterDevice::*const members[] = {
        &CModbusMasterDevice::Port,           &CModbusMasterDevice::DelayBetweenPolls,
        &CModbusMasterDevice::ConnectionTimeout, &CModbusMasterDevice::ReconnectDelay,
        &CModbusMasterDevice::ReconnectCycles, &CModbusMasterDevice::CycleDelay,
        &CModbusMasterDevice::PollingTimeout,  &CModbusMasterDevice::PollingRetries};
    // A reference, so it shows what the page writes during Enter(), while the copy below keeps the
    // earlier value for the refusals.
    int& stored = Device(1)->*members[c.field];
    const int before = stored;
    QLineEdit* edit = page.NumberEdit(c.field);
    Enter(edit, QString::fromLatin1(c.text));
    // Only the port and the polling delay have a list column; -1 skips the list check for the
    // other fields.
    const int column = c.field == Page::kPort ? Page::kPortColumn : c.field == Page::kDelayBetweenPolls ? Page::kDelayColumn : -1;
    if (!*c.refusal) {
        EXPECT_EQ(m_box.Count(), 0u);
        EXPECT_EQ(stored, QString::fromLatin1(c.text).toInt());
        if (column >= 0) {
            EXPECT_EQ(page.List()->GetItemText(1, column), c.text);
        }
        return;
    }
    // Exactly one box: putting the focus back must not set off the check a second time. It is an
    // ASSERT because the next line reads the last recorded entry.
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, c.refusal);
    EXPECT_EQ(stored, before);
    EXPECT_EQ(edit->text(), QString::number(before)) << "the stored value shown again";
    EXPECT_TRUE(edit->hasFocus()) << "the focus returns to the refused field";
    if (column >= 0) {
        EXPECT_EQ(page.List()->GetItemText(1, column), QString::number(before));
    }
    // The log is not cleared after Open(), so this covers opening the page as well as the refusal.
    EXPECT_TRUE(m_log.Lines().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Fields, ModbusMasterRanges, ::testing::ValuesIn(kRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModbusMasterSettingTest, TheNameIsRefusedWithADotOrAnotherDevicesNameAndStoredOtherwise)
{
    Device(0)->EnableDataCollection = 1;
    Device(1)->DeviceName = QStringLiteral("Boiler");
    Page& page = Open();
    // A copy taken before any typing, so it still holds the first name when the stored one
    // changes.
    const QString own = Device(0)->DeviceName;
    struct Case {
        const char* typed;
        const char* refusal;
    };
    // Both cases run on the same page, so the second also shows that the field works normally
    // after a refusal.
    for (const Case& c : {Case{"Pump.1", "Character '.' is not allowed."},
                          Case{"Boiler", "Error: Username already existed."}}) {
        m_log.Clear();
        Enter(page.NameEdit(), QString::fromLatin1(c.typed));
        ASSERT_EQ(m_box.Count(), 1u) << c.typed;
        EXPECT_EQ(m_box.Recorder().Last().text, c.refusal);
        EXPECT_EQ(Device(0)->DeviceName, own);
        EXPECT_EQ(page.NameEdit()->text(), own);
        EXPECT_TRUE(page.NameEdit()->hasFocus());
        EXPECT_TRUE(m_log.Lines().isEmpty());
    }

    // Leaving it unchanged keeps the device's own name.
    Enter(page.NameEdit(), own);
    // The search for a duplicate has to leave out the device being edited, or its own name would
    // be refused here.
    EXPECT_EQ(m_box.Count(), 0u);
    EXPECT_EQ(Device(0)->DeviceName, own);

    // Cleared so that the exact comparison below sees only the line logged for this rename.
    m_log.Clear();
    Enter(page.NameEdit(), QStringLiteral("boiler"));
    EXPECT_EQ(m_box.Count(), 0u) << "names compare case-sensitively";
    EXPECT_EQ(Device(0)->DeviceName, "boiler");
    EXPECT_EQ(page.List()->GetItemText(0, Page::kNameColumn), "boiler");
    EXPECT_EQ(m_log.Lines(), QStringList{"Username is successfully changed."});
}

TEST_F(ModbusMasterSettingTest, TheAddressIsStoredOnEveryFieldChange)
{
    Device(3)->EnableDataCollection = 1;
    Page& page = Open();
    m_harness.ClickCell(page.List(), 3, Page::kNameColumn);
    page.AddressCtrl()->ClearAddress();
    m_harness.Focus(page.AddressCtrl()->FieldEdit(0));
    m_harness.Type(QStringLiteral("172"));
    // 172 is AC in hexadecimal and lands in the highest byte; the cleared parts stay zero.
    EXPECT_EQ(Device(3)->IpAddress, 0xAC000000u) << "stored before the field is left";
    // The text starts without a dot, so the third digit of 172 must already have moved the input
    // on to the second part. With 16, 5 and 20 as 10, 05 and 14, the value becomes AC100514.
    m_harness.Type(QStringLiteral("16.5.20"));
    EXPECT_EQ(Device(3)->IpAddress, 0xAC100514u);
    EXPECT_EQ(page.List()->GetItemText(3, Page::kAddressColumn), "172.16.5.20");
    EXPECT_EQ(Device(0)->IpAddress, 0u) << "the model's 0.0.0.0";
    EXPECT_EQ(m_box.Count(), 0u);
}

TEST_F(ModbusMasterSettingTest, CollectionSwitchesTheFieldsAndAdvancedTogglesTheTimingGroup)
{
    Device(0)->EnableDataCollection = 1;
    Device(1)->EnableDataCollection = 0;
    Page& page = Open();
    m_harness.Click(page.AdvancedButton());
    EXPECT_TRUE(AllVisible(page.TimingControls(), true));
    m_harness.Click(page.AdvancedButton());
    EXPECT_TRUE(AllVisible(page.TimingControls(), false));
    // A third click leaves the group open, so that the untick below has something to hide.
    m_harness.Click(page.AdvancedButton());

    m_harness.Click(page.CollectBox());
    EXPECT_EQ(Device(0)->EnableDataCollection, 0);
    EXPECT_TRUE(AllEnabled(page.DeviceControls(), false));
    EXPECT_TRUE(AllVisible(page.TimingControls(), false)) << "unticking hides the timing group";
    EXPECT_TRUE(page.CollectBox()->isEnabled());

    m_harness.Click(page.CollectBox());
    EXPECT_EQ(Device(0)->EnableDataCollection, 1);
    EXPECT_TRUE(AllEnabled(page.DeviceControls(), true));
    EXPECT_TRUE(AllVisible(page.TimingControls(), false)) << "ticking leaves it hidden";
    m_harness.Click(page.AdvancedButton());
    EXPECT_TRUE(AllVisible(page.TimingControls(), true));

    // A device that is not polled shows its fields disabled.
    m_harness.ClickCell(page.List(), 1, Page::kNameColumn);
    EXPECT_FALSE(page.CollectBox()->isChecked());
    EXPECT_TRUE(AllEnabled(page.DeviceControls(), false));
    // The group was open just before the row change, so selecting a device that is not polled has
    // to close it.
    EXPECT_TRUE(AllVisible(page.TimingControls(), false));
    EXPECT_EQ(m_box.Count(), 0u);
}

TEST_F(ModbusMasterSettingTest, AK3100HeadListsNoDeviceAndSaysSoOnceOnOpeningAndOnEachEdit)
{
    CDeviceConfig* k3100 = m_group.AddDeviceConfig(QStringLiteral("K3100-D16"));
    ASSERT_NE(k3100, nullptr);
    // The devices do exist in the configuration, through the section added in the constructor, so
    // the empty list below does not come from a count of zero.
    ASSERT_EQ(Modbus(k3100)->GetMasterDeviceCount(), 2);
    Page& page = Open(k3100);
    EXPECT_EQ(page.List()->GetItemCount(), 0);
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, kMissing);
    EXPECT_EQ(m_box.Recorder().Last().kind, PromptKind::Error);
    EXPECT_EQ(m_log.Lines(), QStringList{kMissing});

    // 502 lies within the port range, so the message can only be about the device. Enter() clears
    // the recorder first, so the single box belongs to this edit and not to the opening.
    Enter(page.NumberEdit(Page::kPort), QStringLiteral("502"));
    ASSERT_EQ(m_box.Count(), 1u);
    EXPECT_EQ(m_box.Recorder().Last().text, kMissing);
    EXPECT_FALSE(page.NumberEdit(Page::kPort)->hasFocus()) << "no device to return to";
    m_box.Recorder().Clear();
    m_harness.Click(page.AdvancedButton());
    // The timing group opens even with no device selected, and without another message.
    EXPECT_TRUE(AllVisible(page.TimingControls(), true));
    EXPECT_EQ(m_box.Count(), 0u);
}

} // namespace
