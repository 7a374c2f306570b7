// The I/O page of the settings tree: which type entries it offers for the channels of the chosen
// module, the page each entry shows, "Apply to All" and the watchdog controls per entry, the
// counter page variant of the configuration, and the three watchdog values, each written back
// with only its own changed.

#include "IOSetting.h"

#include "ChannelPageTest.h"
#include "CounterSettingPage.h"
#include "TypeList.h"

#include "GroupMgr.h"
#include "ModelProfiles.h"
#include "StringTable.h"
#include "Validators.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using E = CIOSetting::TypeEntry;

struct EntriesCase {
    const char* name;
    uint32_t flags;
    std::vector<int> entries;
};

// DI brings both the DI and the counter entry, and DO both the DO and the pulse entry. Registers
// and serial channels add nothing, so only the channel mode entry, which is present in every case,
// is left for them.
const EntriesCase kEntriesCases[] = {
    {"DigitalInputsOnly", KindFlag::DI, {E::kChannelModeEntry, E::kDIEntry, E::kCounterEntry}},
    {"DioModule", KindFlag::DI | KindFlag::DO, {E::kChannelModeEntry, E::kDIEntry, E::kCounterEntry, E::kDOEntry, E::kPulseEntry}},
    {"RegistersAndSerialOnly", KindFlag::IR | KindFlag::Serial, {E::kChannelModeEntry}},
    {"EveryKind", 0xFFFF,
     {E::kChannelModeEntry, E::kDIEntry, E::kCounterEntry, E::kDOEntry, E::kPulseEntry, E::kRelayEntry, E::kRelayPulseEntry,
      E::kAIEntry, E::kAOEntry, E::kRTDEntry, E::kTCEntry, E::kVCEntry, E::kSystemEntry}},
    {"AnalogAndSystem", KindFlag::AI | KindFlag::TC | KindFlag::System,
     {E::kChannelModeEntry, E::kAIEntry, E::kTCEntry, E::kSystemEntry}},
};

class IOSettingEntriesTest : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(IOSettingEntriesTest, OfferedInTheFixedOrder)
{
    // Vectors are compared element by element, so the order counts as well as the contents.
    EXPECT_EQ(CIOSetting::TypeEntriesFor(GetParam().flags), GetParam().entries);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Flags, IOSettingEntriesTest, ::testing::ValuesIn(kEntriesCases),
                         [](const auto& info) { return std::string(info.param.name); });

class IOSettingTest : public ChannelPageTest {
protected:
    // The host as the settings tree makes it: the configuration first, then the window.
    CIOSetting& Open(CDeviceConfig* config)
    {
        // A second Open in one test destroys the earlier host, and references returned before then
        // no longer hold.
        m_host = std::make_unique<CIOSetting>(nullptr);
        m_host->SetDeviceConfig(config);
        EXPECT_TRUE(m_host->Create(CIOSetting::kTemplateId, m_harness.Window()));
        m_harness.Show(m_host.get());
        return *m_host;
    }
    void ChooseType(int typeId)
    {
        QComboBox* types = m_host->TypeList();
        // findData gives -1 for an entry that is not offered for the chosen module, and the
        // assertion stops before that index is used.
        const int index = types->findData(typeId);
        ASSERT_GE(index, 0) << typeId;
        types->setCurrentIndex(index);
        // QComboBox emits activated only for a choice by the user, not for setCurrentIndex, so the
        // signal is sent by hand to make the host react.
        emit types->activated(index);
    }
    void ChooseModule(int index)
    {
        m_host->ModuleList()->setCurrentIndex(index);
        emit m_host->ModuleList()->activated(index);
    }
    std::vector<int> Entries() const
    {
        std::vector<int> ids;
        for (int i = 0; i < m_host->TypeList()->count(); ++i)
            ids.push_back(m_host->TypeList()->itemData(i).toInt());
        return ids;
    }
    // A main unit with every kind, of the stored version, of the Z3100 series or not.
    CDeviceConfig* AddHead(const QString& key, const QString& version, bool z3100)
    {
        // The hash of the key gives a number from 100 to 999, so HWID lies between 0x7100 and
        // 0x7999. The I/O section is appended after the last arg call, so its text is never
        // searched for place markers.
        const QString text = QStringLiteral("[General]\nModel=%1\nHWID=0x7%2\nBrainModel=1\nExpansionModel=0\n"
                                            "ConfigVersion=%3\nIsZ3100Device=%4\n\n[Setting]\nSettingCount=1\n"
                                            "Setting1=IO Setting\n")
                                 .arg(key)
                                 .arg(qHash(key) % 900 + 100)
                                 .arg(version)
                                 .arg(z3100 ? 1 : 0)
                             + EveryKindIOSection();
        // The order matters: the file is named after the key, the profiles are loaded again to
        // pick it up, and only then can a configuration be made from that key.
        m_folders.WriteFile(QStringLiteral("program/Model/%1.ini").arg(key), text.toUtf8());
        LoadModelProfiles();
        return CGroupMgr::GetInstance()->GetGroup(0)->AddDeviceConfig(key);
    }

    // Being a member of the derived fixture, the host is destroyed before the inherited harness,
    // in whose window it was created.
    std::unique_ptr<CIOSetting> m_host;
};

TEST_F(IOSettingTest, OpensOnAllWithTheChannelModePageOfEverySlot)
{
    CIOSetting& host = Open(m_config);
    // The three items are "All", the main unit and the module.
    ASSERT_EQ(host.ModuleList()->count(), 3);
    EXPECT_EQ(host.ModuleList()->currentIndex(), 0);
    EXPECT_EQ(host.ModuleList()->itemText(0), LoadStr(2133));
    EXPECT_EQ(Entries().size(), 13u);
    EXPECT_EQ(SelectedTypeId(host.TypeList()), E::kChannelModeEntry);
    CIOBasePage* page = host.GetCurrentPage();
    ASSERT_EQ(page, host.PageOf(E::kChannelModeEntry));
    EXPECT_TRUE(page->isVisible());
    // One row from the module and one from the main unit show that "All" really covers more than
    // one slot.
    EXPECT_GE(RowOf(*page, Module(kIoKindDI, 0)), 0);
    EXPECT_GE(RowOf(*page, Main(kIoKindDI, 0)), 0);
    // The two are switched off differently: the button is hidden, while the watchdog controls stay
    // in view but disabled.
    EXPECT_FALSE(host.ApplyButton()->isVisible());
    EXPECT_FALSE(host.WatchdogCheck()->isEnabled());
    // The page area starts below the watchdog check box.
    EXPECT_GT(page->geometry().top(), host.WatchdogCheck()->geometry().bottom());
}

TEST_F(IOSettingTest, AModuleGoesBackToChannelModeWithItsOwnRowsAndEntries)
{
    CIOSetting& host = Open(m_config);
    // The test starts from an entry that the module does not offer, so the host cannot simply keep
    // the chosen type and has to fall back to channel mode.
    ChooseType(E::kAOEntry);
    ChooseModule(2);
    EXPECT_EQ(Entries(), (std::vector<int>{E::kChannelModeEntry, E::kDIEntry, E::kCounterEntry, E::kRelayEntry,
                                           E::kRelayPulseEntry, E::kAIEntry, E::kVCEntry}));
    EXPECT_EQ(SelectedTypeId(host.TypeList()), E::kChannelModeEntry);
    CIOBasePage* page = host.GetCurrentPage();
    ASSERT_EQ(page->List()->GetItemCount(), 6);
    // RowOf returns -1 for a channel without a row, so the main unit's channels have left the
    // list.
    EXPECT_EQ(RowOf(*page, Main(kIoKindDI, 0)), -1);
    // The AO page still exists although its entry is gone from the list; it is only hidden.
    EXPECT_FALSE(host.PageOf(E::kAOEntry)->isVisible());

    ChooseType(E::kDIEntry);
    EXPECT_EQ(host.GetCurrentPage(), host.PageOf(E::kDIEntry));
    EXPECT_EQ(host.GetCurrentPage()->List()->GetItemCount(), 2);
}

// Every entry: its page alone is shown, "Apply to All" beside all but two, and the watchdog
// controls only beside the outputs.
TEST_F(IOSettingTest, EachEntryShowsItsPageTheApplyButtonAndTheWatchdogAsItShould)
{
    CIOSetting& host = Open(m_config);
    // The first flag tells whether "Apply to All" is visible, the second whether the watchdog
    // controls are enabled.
    const std::map<int, std::pair<bool, bool>> expected = {
        {E::kChannelModeEntry, {false, false}}, {E::kDIEntry, {true, false}},     {E::kCounterEntry, {true, false}},
        {E::kDOEntry, {true, true}},            {E::kPulseEntry, {true, true}},   {E::kRelayEntry, {true, true}},
        {E::kRelayPulseEntry, {true, true}},    {E::kAIEntry, {true, false}},     {E::kAOEntry, {true, true}},
        {E::kRTDEntry, {true, false}},          {E::kTCEntry, {true, false}},     {E::kVCEntry, {true, false}},
        {E::kSystemEntry, {false, false}},
    };
    // Together with ChooseType, which fails for an entry not offered, the equal sizes make sure
    // that an entry added to the page cannot go untested.
    ASSERT_EQ(Entries().size(), expected.size());
    for (const auto& [entry, shown] : expected) {
        ChooseType(entry);
        CIOBasePage* page = host.GetCurrentPage();
        ASSERT_NE(page, nullptr) << entry;
        for (int other : Entries())
            EXPECT_EQ(host.PageOf(other)->isVisible(), other == entry) << entry << " " << other;
        EXPECT_GT(page->List()->GetItemCount(), 0) << entry;
        EXPECT_EQ(host.ApplyButton()->isVisible(), shown.first) << entry;
        for (QWidget* control : std::initializer_list<QWidget*>{host.WatchdogCheck(), host.TimeoutEdit(),
                                                                host.SecondsLabel(), host.AutoClearCheck()})
            EXPECT_EQ(control->isEnabled(), shown.second) << entry;
    }
}

TEST_F(IOSettingTest, ApplyToAllGoesToTheShownPage)
{
    CIOSetting& host = Open(m_config);
    ChooseType(E::kDOEntry);
    CIOBasePage* page = host.GetCurrentPage();
    const int source = RowOf(*page, Main(kIoKindDO, 0));
    // The value is set on the channel and not in the cell, so the 42 that arrives at DIO 2 was
    // taken from the source channel and not from the text on the page.
    Main(kIoKindDO, 0)->Output().powerOnDelay = 42;
    page->List()->selectRow(source);
    m_harness.Click(host.ApplyButton());
    EXPECT_EQ(Main(kIoKindDIO, 2)->Output().powerOnDelay, 42);
}

TEST_F(IOSettingTest, TheCounterPageFollowsTheHeadSeriesAndTheStoredVersion)
{
    struct Case {
        const char* key;
        const char* version;
        bool z3100;
        const char* page;
    };
    // Z-203 has the same version as V-203, so the differing page comes from the series flag alone.
    const Case cases[] = {
        {"V-203", "2.0.3", false, "CCounterSettingPage"},
        {"V-205", "2.0.5", false, "CCounterSettingPage_N7600_201"},
        {"V-211", "2.1.1", false, "CCounterSettingPage_N7600_201"},
        {"V-204", "2.0.4", false, "CCounterSettingPage_N7600_201"}, // an even third part compares as 2
        {"Z-203", "2.0.3", true, "CCounterSettingPage_Z3100"},
    };
    for (const Case& c : cases) {
        CDeviceConfig* config = AddHead(QString::fromLatin1(c.key), QString::fromLatin1(c.version), c.z3100);
        ASSERT_NE(config, nullptr) << c.key;
        // The static look-up is checked first, then the class of the page that the host really
        // made, so the two cannot drift apart. EXPECT_STREQ compares the characters, not the
        // pointers.
        EXPECT_STREQ(CIOSetting::CounterPageClass(config), c.page) << c.key;
        CIOSetting& host = Open(config);
        EXPECT_STREQ(host.PageOf(E::kCounterEntry)->metaObject()->className(), c.page) << c.key;
    }
}

TEST_F(IOSettingTest, EachWatchdogControlWritesBackOnlyItsOwnValue)
{
    // The values are enabled, seconds and auto clear. They are stored before the host is opened,
    // so that the controls start from them.
    m_config->SetConnectionWatchdog(0, 30, 1);
    CIOSetting& host = Open(m_config);
    // The watchdog controls are disabled on the channel mode page the host opens with, so an
    // output entry has to be chosen before they can be clicked.
    ChooseType(E::kDOEntry);
    EXPECT_FALSE(host.WatchdogCheck()->isChecked());
    EXPECT_TRUE(host.AutoClearCheck()->isChecked());
    EXPECT_EQ(host.TimeoutEdit()->text(), QStringLiteral("30"));
    int enabled = 0, seconds = 0, autoClear = 0;

    m_harness.Click(host.WatchdogCheck());
    // All three values are read back after each step: the first click turns 0, 30, 1 into 1, 30,
    // 1, and the next into 1, 30, 0. A control that wrote stale copies of the other two would show
    // here.
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ((std::tuple{enabled, seconds, autoClear}), (std::tuple{1, 30, 1}));
    m_harness.Click(host.AutoClearCheck());
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ((std::tuple{enabled, seconds, autoClear}), (std::tuple{1, 30, 0}));

    m_harness.Focus(host.TimeoutEdit());
    m_harness.Retype(host.TimeoutEdit(), QStringLiteral("45"));
    // The time-out is written when its field loses the focus, not while it is being typed.
    m_harness.Leave();
    m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
    EXPECT_EQ((std::tuple{enabled, seconds, autoClear}), (std::tuple{1, 45, 0}));
    EXPECT_EQ(m_prompter.Count(), 0u);
}

TEST_F(IOSettingTest, ATimeOutOutOfRangeOrNotANumberIsRefusedAndTheStoredOneShown)
{
    CIOSetting& host = Open(m_config);
    ChooseType(E::kAOEntry);
    // One value below the range, one above it and one that is no number all have to end in the
    // same message.
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("70000"), QStringLiteral("x")}) {
        // Cleared in each round, so that a count of 1 stands for this text alone.
        m_prompter.Clear();
        m_harness.Focus(host.TimeoutEdit());
        host.TimeoutEdit()->setText(text); // past the digits-only input, as a paste would be
        m_harness.Leave();
        m_harness.Activate();
        ASSERT_EQ(m_prompter.Count(), 1u) << text.toStdString();
        EXPECT_EQ(m_prompter.Last().stringId, kIdsUIntRange);
        EXPECT_EQ(m_prompter.Last().kind, PromptKind::TopmostWarning) << text.toStdString();
        // The field goes back to the stored 30 and the configuration keeps it too, so a refused
        // text leaves no trace in either.
        EXPECT_EQ(host.TimeoutEdit()->text(), QStringLiteral("30"));
        int enabled = 0, seconds = 0, autoClear = 0;
        m_config->GetConnectionWatchdog(enabled, seconds, autoClear);
        EXPECT_EQ(seconds, 30);
    }
}

} // namespace
