// The action dialog over the rule item fixture's configuration: the kinds each button offers, the
// lists and controls of each kind, the checks on OK, the words each kind writes and how a stored
// action reopens, the SMS copies an SMS action uses, and the dialog's name, type buttons and
// Cancel.

#include "EventBaseTypeSettingDlg.h"
#include "EventSettingDlg.h"

#include "ItemDialogControls.h"
#include "RecordingPrompter.h"
#include "RuleItemFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Prompter.h"
#include "TFActionData.h"
#include "TFCgiCommandItem.h"
#include "TFEmailItem.h"
#include "TFRemoteActionItem.h"
#include "TFSmsItem.h"
#include "TFSnmpTrapItem.h"
#include "TFTimerItem.h"
#include "TFproperty.h"
#include "VantroMessageTarget.h"
#include "properties/DeviceIOProperty.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <array>

namespace {

// Puts the eight words in one array, in order, so that a test compares them in a single step and a
// failure shows them side by side.
std::array<int32_t, 8> Words(const TFActionData& data)
{
    return {data.Word1, data.Word2, data.Word3, data.Word4, data.Word5, data.Word6, data.Word7, data.Word8};
}

// A word the kind does not write, and the places of the chosen channel's data-store pair.
constexpr int32_t K = 77;
// Placeholders in the expected words, replaced by the live channel's values before the comparison.
// They must differ from real expected words such as the -1 of the DWORD row, or the replacement
// loop would overwrite those too.
constexpr int32_t kDcType = -1001;
constexpr int32_t kDcIndex = -1002;

// Each test edits m_action through a dialog made by Open and then reads the result back through
// Data(). The rule configuration itself, with its two slots, channels and base properties, comes
// from RuleItemTest.
class ActionDialogTest : public RuleItemTest {
protected:
    // The recording prompter must be in place before a dialog can report an error. MakeThen(2, 3)
    // gives a THEN action with action index 2 in rule 3, the numbers the SMS copy test looks for
    // later.
    ActionDialogTest()
    {
        SetPrompter(&m_prompter);
        m_action = MakeThen(2, 3);
        // The expansion module's DO and relay run as pulse outputs, so every output kind has a
        // channel somewhere.
        Channel(1, kXDO)->SetType(kIoTypePulse);
        Channel(1, kXRelay)->SetType(kIoTypeRelayPulse);
    }
    // The body runs before the members are destroyed, so the global prompter pointer is cleared
    // while m_prompter still exists.
    ~ActionDialogTest() override { SetPrompter(nullptr); }

    CTFproperty* Rules() const { return static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow)); }
    // The reference points into the current m_action. Tests that assign a new MakeThen result must
    // call Data() again instead of keeping an earlier reference.
    TFActionData& Data() { return *m_action->GetActionData(); }
    // A null config or action means the fixture's own. Several dialogs may be opened in turn on
    // the same action, which is how the tests check what a stored action looks like when reopened.
    std::unique_ptr<CEventBaseTypeSettingDlg> Open(CDeviceConfig* config = nullptr, CTFEvent* action = nullptr)
    {
        auto dialog = std::make_unique<CEventBaseTypeSettingDlg>(QStringLiteral("Action 3"),
                                                                 action ? *action : *m_action,
                                                                 config ? config : m_config);
        // show() returns at once, whereas exec() would block in its own event loop, so the test
        // can go on to click buttons and read result() afterwards.
        dialog->show();
        return dialog;
    }

    // Works for the item types that have a uniqueId and a name. The new item goes to the end of
    // the list, behind whatever is already there, and the list takes ownership.
    template <class Item>
    static void AddService(Item* head, int id, const QString& name)
    {
        auto item = std::make_unique<Item>();
        item->uniqueId = id;
        item->name = name;
        head->list.push_back(std::move(item));
    }
    // The list owns the setting; the returned pointer is only for looking at its copies later and
    // is valid as long as the item stays in the list.
    TFSmsItem* AddSms(int id, const QString& name)
    {
        auto sms = std::make_unique<TFSmsItem>();
        sms->uniqueId = id;
        sms->name = name;
        TFSmsItem* added = sms.get();
        Rules()->GetSmsList()->list.push_back(std::move(sms));
        return added;
    }
    // Timer 4 "Pump timer", remote action 12 "Pump3", SNMP trap 20 "Trap0", TCP/UDP message 21
    // "Msg1", e-mail 22 "Mail2", CGI command 23 "Cgi5", SMS settings 8 "Alarm080009" and 9
    // "Siren090009".
    void AddSettings()
    {
        // A timer is identified by index rather than uniqueId, and its name is listed in full. The
        // service names below are listed without their trailing digits: "Pump3" appears as "Pump"
        // and "Alarm080009" as "Alarm".
        auto timer = std::make_unique<TFTimerItem>();
        timer->name = QStringLiteral("Pump timer");
        timer->index = 4;
        Rules()->GetTimerList()->list.push_back(std::move(timer));
        AddService(Rules()->GetRemoteActionList(), 12, QStringLiteral("Pump3"));
        AddService(Rules()->GetSnmpTrapList(), 20, QStringLiteral("Trap0"));
        AddService(Rules()->GetTcpUdpMessageList(), 21, QStringLiteral("Msg1"));
        AddService(Rules()->GetEmailList(), 22, QStringLiteral("Mail2"));
        AddService(Rules()->GetCgiCommandList(), 23, QStringLiteral("Cgi5"));
        m_alarm = AddSms(8, QStringLiteral("Alarm080009"));
        m_siren = AddSms(9, QStringLiteral("Siren090009"));
    }
    // Describes the visible buttons as text: "*" marks a checked button and "-" a disabled one, so
    // "Reset*-" would be checked but disabled. isHidden() looks at the button's own hidden state
    // and does not depend on its parents being shown.
    static QStringList ShownStates(const CEventSettingDlg& page)
    {
        QStringList texts;
        for (int i = 0; i < CEventSettingDlg::kStateCount; ++i) {
            const QRadioButton* button = page.StateButton(i);
            if (!button->isHidden())
                texts << button->text() + (button->isChecked() ? QStringLiteral("*") : QString())
                             + (button->isEnabled() ? QString() : QStringLiteral("-"));
        }
        return texts;
    }
    // Names the one extra row on the page with its contents, for example "period 30" or "ftp FTP
    // Client1 48 6". The rows are tried in order and the first one shown wins; an empty string
    // means that none is shown.
    static QString ShownRow(const CEventSettingDlg& page)
    {
        if (page.IsValueRowShown())
            return QStringLiteral("value ") + page.ValueEdit()->text();
        if (page.IsPeriodRowShown())
            return QStringLiteral("period ") + page.PeriodEdit()->text();
        if (page.IsFtpRowsShown())
            return QStringLiteral("ftp %1 %2 %3")
                .arg(page.FtpClientList()->currentText(), page.TimeRangeEdit()->text(), page.UploadPeriodEdit()->text());
        return {};
    }

    CRecordingPrompter m_prompter;
    std::unique_ptr<CTFThenEvent> m_action;
    // Both pointers are null until AddSettings runs, and they point to items owned by the rule
    // property's SMS list.
    TFSmsItem* m_alarm = nullptr;
    TFSmsItem* m_siren = nullptr;
};

// The message kinds common to both configurations tested, in list order. SMS is kept apart because
// it depends on the model.
const QStringList kMessageKinds = {"SNMP Trap", "TCP/UDP Message", "Email", "CGI Command (Client)"};

TEST_F(ActionDialogTest, EachButtonOffersItsKindsAsTheConfigurationHasThem)
{
    const QStringList always = {"Internal Register (WORD)", "Internal Register (FLOAT)", "Internal Register (BOOL)",
                                "Internal Register (DWORD)", "Timer", "Data Log", "FTP Upload",
                                "Remote Action (Client)"};
    // The output kinds depend on the channels of the whole configuration, not of the first module
    // alone: the two pulse kinds are here only because the expansion module's channels were
    // switched to pulse modes. The kinds in "always" follow them.
    auto dialog = Open();
    CEventSettingDlg& page = *dialog->Page();
    EXPECT_EQ(Texts(page.TypeList()), QStringList({"DO", "Pulse Output", "Counter", "Relay Pulse Output", "Relay",
                                                   "Relay Count (Current)", "AO"}) + always);
    QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(page.TypeList()), kMessageKinds + QStringList({"SMS (Client)"}));
    EXPECT_TRUE(dialog->MessageButton()->isChecked());
    EXPECT_FALSE(dialog->ActionButton()->isChecked());

    // Wi-Fi cellular models send no SMS; a main unit with a DI alone offers no output kinds.
    auto wifi = Open(m_group.AddDeviceConfig(QStringLiteral("T-WIFI")));
    QTest::mouseClick(wifi->MessageButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(wifi->Page()->TypeList()), kMessageKinds);
    QTest::mouseClick(wifi->ActionButton(), Qt::LeftButton);
    EXPECT_EQ(Texts(wifi->Page()->TypeList()), QStringList({"Counter"}) + always);
    // Being offered and being usable are separate: the register, timer and data log kinds stay in
    // the list without any entry behind them, and it is the OK button that stops the user from
    // storing such an action.
    Choose(wifi->Page()->TypeList(), QStringLiteral("Internal Register (WORD)"));
    EXPECT_TRUE(Texts(wifi->Page()->ParameterList()).isEmpty());
    EXPECT_FALSE(wifi->OkButton()->isEnabled()) << "a register kind without registers";
    Choose(wifi->Page()->TypeList(), QStringLiteral("Timer"));
    EXPECT_FALSE(wifi->OkButton()->isEnabled()) << "no timer";
    Choose(wifi->Page()->TypeList(), QStringLiteral("Data Log"));
    EXPECT_FALSE(wifi->OkButton()->isEnabled()) << "no data-logging property";
}

TEST_F(ActionDialogTest, ANewActionOpensOnActionWithTheFirstKindModuleAndEntry)
{
    auto dialog = Open();
    const CEventSettingDlg& page = *dialog->Page();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Action Settings"));
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Action 3"));
    EXPECT_TRUE(dialog->ActionButton()->isChecked());
    EXPECT_FALSE(dialog->MessageButton()->isChecked());
    EXPECT_EQ(dialog->MessageButton()->text(), QStringLiteral("VANTRO\nMESSAGE"));
    EXPECT_EQ(page.SelectedKind(), kTFActionDO);
    EXPECT_EQ(Texts(page.ModuleList()), QStringList({"[Slot 00 Model: T-Main]", "[Slot 01 Model: T-Exp]"}));
    EXPECT_EQ(Texts(page.ParameterList()), QStringList({"M2(DO)"}));
    // The entry carries the channel's flat index as item data. The same index is expected in Word5
    // when a DO action is written.
    EXPECT_EQ(page.ParameterList()->currentData().toInt(), kChDO);
    EXPECT_EQ(ShownStates(page), QStringList({"ON*", "OFF"}));
    EXPECT_EQ(ShownRow(page), QString());
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

// What the page must show right after a kind is chosen on a new action. In the table "ok" is true
// exactly where "parameters" has an entry, because a kind with nothing to select cannot be
// confirmed.
struct KindControlsRow {
    const char* kind;
    bool message;
    QStringList modules;
    QStringList parameters;
    QStringList states;
    QString row;
    bool ok;
};

TEST_F(ActionDialogTest, EachKindListsItsModulesEntriesAndControls)
{
    AddSettings();
    const QStringList main = {"[Slot 00 Model: T-Main]"};
    const QStringList both = {"[Slot 00 Model: T-Main]", "[Slot 01 Model: T-Exp]"};
    // The channel kinds list both modules even when the first has no fitting channel. Pulse Output
    // therefore starts on slot 0 with no entries and OK disabled, although slot 1 has a pulse
    // channel. AO, registers, timer, log and services list the main unit only.
    const KindControlsRow rows[] = {
        {"DO", false, both, {"M2(DO)"}, {"ON*", "OFF"}, {}, true},
        {"Pulse Output", false, both, {}, {"Start*", "Stop"}, {}, false},
        {"Counter", false, both, {"M1(Counter)"}, {"Reset*"}, {}, true},
        {"Relay Pulse Output", false, both, {}, {"Start*", "Stop"}, {}, false},
        {"Relay", false, both, {"M3(Relay)"}, {"ON*", "OFF"}, {}, true},
        {"Relay Count (Current)", false, both, {"M3"}, {"Reset*"}, {}, true},
        {"AO", false, main, {"M5"}, {}, "value 0", true},
        {"Internal Register (WORD)", false, main, {"M9", "M10"}, {}, "value 0", true},
        {"Internal Register (FLOAT)", false, main, {"M11"}, {}, "value 0", true},
        {"Internal Register (BOOL)", false, main, {"M12"}, {}, "value 0", true},
        {"Internal Register (DWORD)", false, main, {"M13"}, {}, "value 0", true},
        // The timer's buttons keep the check the first kind gave.
        {"Timer", false, main, {"Pump timer"}, {"Start*", "Stop", "Restart"}, {}, true},
        {"Data Log", false, main, {"Trend"}, {"Start*", "Stop"}, {}, true},
        {"FTP Upload", false, main, {"Trend"}, {}, "ftp FTP Client0 24 0", true},
        {"Remote Action (Client)", false, main, {"Pump"}, {}, "period 0", true},
        {"SNMP Trap", true, main, {"Trap"}, {}, "period 0", true},
        {"TCP/UDP Message", true, main, {"Msg"}, {}, "period 0", true},
        {"Email", true, main, {"Mail"}, {}, "period 0", true},
        {"CGI Command (Client)", true, main, {"Cgi"}, {}, "period 0", true},
        {"SMS (Client)", true, main, {"Alarm", "Siren"}, {}, {}, true},
    };
    for (const KindControlsRow& row : rows) {
        SCOPED_TRACE(row.kind);
        // A new dialog for each row keeps button checks and selections of one kind from carrying
        // over into the next.
        auto dialog = Open();
        CEventSettingDlg& page = *dialog->Page();
        // The type list holds only the kinds of the pressed button, so the message side has to be
        // opened before a message kind can be chosen.
        if (row.message)
            QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
        Choose(page.TypeList(), QString::fromLatin1(row.kind));
        EXPECT_EQ(Texts(page.ModuleList()), row.modules);
        EXPECT_EQ(Texts(page.ParameterList()), row.parameters);
        EXPECT_EQ(ShownStates(page), row.states);
        EXPECT_EQ(ShownRow(page), row.row);
        EXPECT_EQ(dialog->OkButton()->isEnabled(), row.ok);
    }
}

TEST_F(ActionDialogTest, AModuleOrKindChangeRefillsTheEntriesAndTheOkRule)
{
    AddSettings();
    auto dialog = Open();
    CEventSettingDlg& page = *dialog->Page();
    // Slot 0 is selected first and its relay is an ordinary one, so there is no entry and OK is
    // disabled. Moving to slot 1, whose relay runs as a pulse output, fills the list and enables
    // OK again.
    Choose(page.TypeList(), QStringLiteral("Relay Pulse Output"));
    EXPECT_FALSE(dialog->OkButton()->isEnabled());
    Choose(page.ModuleList(), QStringLiteral("[Slot 01 Model: T-Exp]"));
    EXPECT_EQ(Texts(page.ParameterList()), QStringList({"X2(RelayPulse)"}));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());

    // The period row goes with the remote action; the timer keeps its three buttons' checks.
    Choose(page.TypeList(), QStringLiteral("Remote Action (Client)"));
    EXPECT_EQ(ShownRow(page), QStringLiteral("period 0"));
    Choose(page.TypeList(), QStringLiteral("Timer"));
    EXPECT_EQ(ShownRow(page), QString());
    EXPECT_EQ(ShownStates(page), QStringList({"Start*", "Stop", "Restart"}));
    // Choosing the kind that is already selected must not put the check back on Start, so Restart
    // is expected to survive the next Choose.
    ClickRadio(page.StateButton(2));
    Choose(page.TypeList(), QStringLiteral("Timer"));
    EXPECT_EQ(ShownStates(page), QStringList({"Start", "Stop", "Restart*"}));
}

// One round trip: the inputs made in the dialog, the record expected after OK, and the texts
// expected when that record is opened again.
struct WriteRow {
    const char* kind;
    bool message;
    const char* module; // null: the first
    const char* entry;
    int state;          // button to click, -1 none
    const char* value;  // into the edit the kind shows
    // Word1 to Word8 in order. K stands for a word the kind must leave alone; the two placeholders
    // are filled in from the channel given by channelSlot and channel.
    std::array<int32_t, 8> words;
    int targetSlot;     // -1: TargetSlot untouched
    int channelSlot;    // the slot and flat index whose data-store pair the words name
    int channel;
    // Always five texts, with the visible buttons joined by "|", as in "Start|Stop*", and the last
    // one in the form ShownRow gives.
    QStringList reopened; // Type, Module, Parameter, states, row
};

TEST_F(ActionDialogTest, EachKindWritesItsWordsKeepsTheOthersAndReopensAsStored)
{
    AddSettings();
    // -1.25 has an exact binary form, so the typed text and this constant give the same word. On
    // reopening, the edit shows it with three decimals, as -1.250.
    const float quarter = -1.25f;
    // In the DO row button 1 is clicked: Word2 becomes 1 for OFF, Word4 holds slot 0, Word5 the
    // channel, Word6 and Word7 its data-store pair, and Word8 stays 77. Word2 is a code, not the
    // button's position: the first button gives 0 for ON but 2 for Start and 4 for Reset, while a
    // timer's Restart gives 5. A service row such as Remote Action holds the id 12 in Word1 and
    // the period 30 in Word2.
    const WriteRow rows[] = {
        {"DO", false, nullptr, "M2(DO)", 1, nullptr, {2, 1, 0, 0, kChDO, kDcType, kDcIndex, K}, 0, 0, kChDO,
         {"DO", "[Slot 00 Model: T-Main]", "M2(DO)", "ON|OFF*", ""}},
        {"Relay", false, nullptr, "M3(Relay)", 0, nullptr, {4, 0, 0, 0, kChRelay, kDcType, kDcIndex, K}, 0, 0, kChRelay,
         {"Relay", "[Slot 00 Model: T-Main]", "M3(Relay)", "ON*|OFF", ""}},
        {"Counter", false, nullptr, "M1(Counter)", -1, nullptr, {1, 4, 0, 0, kChCounter, kDcType, kDcIndex, K}, 0, 0,
         kChCounter, {"Counter", "[Slot 00 Model: T-Main]", "M1(Counter)", "Reset*", ""}},
        {"Relay Count (Current)", false, "[Slot 01 Model: T-Exp]", "X2", -1, nullptr,
         {4, 4, 0, 1, kXRelay, 43, kDcIndex, K}, 1, 1, kXRelay,
         {"Relay Count (Current)", "[Slot 01 Model: T-Exp]", "X2", "Reset*", ""}},
        {"Pulse Output", false, "[Slot 01 Model: T-Exp]", "X1(Pulse)", 1, nullptr, {3, 3, 0, 1, kXDO, kDcType, kDcIndex, K}, 1, 1, kXDO,
         {"Pulse Output", "[Slot 01 Model: T-Exp]", "X1(Pulse)", "Start|Stop*", ""}},
        {"Relay Pulse Output", false, "[Slot 01 Model: T-Exp]", "X2(RelayPulse)", 0, nullptr,
         {5, 2, 0, 1, kXRelay, kDcType, kDcIndex, K}, 1, 1, kXRelay,
         {"Relay Pulse Output", "[Slot 01 Model: T-Exp]", "X2(RelayPulse)", "Start*|Stop", ""}},
        {"AO", false, nullptr, "M5", -1, "2.5", {7, 0, 0, kChAO, 0, FloatWord(2.5f), kDcType, kDcIndex}, 0, 0, kChAO,
         {"AO", "[Slot 00 Model: T-Main]", "M5", "", "value 2.500"}},
        {"Internal Register (WORD)", false, nullptr, "M10", -1, "65535", {0, kChIR1, 65535, kDcType, kDcIndex, K, K, K},
         0, 0, kChIR1, {"Internal Register (WORD)", "[Slot 00 Model: T-Main]", "M10", "", "value 65535"}},
        {"Internal Register (FLOAT)", false, nullptr, "M11", -1, "-1.25",
         {0, kChFIR, FloatWord(quarter), kDcType, kDcIndex, K, K, K}, 0, 0, kChFIR,
         {"Internal Register (FLOAT)", "[Slot 00 Model: T-Main]", "M11", "", "value -1.250"}},
        {"Internal Register (BOOL)", false, nullptr, "M12", -1, "1", {0, kChBIR, 1, kDcType, kDcIndex, K, K, K}, 0, 0,
         kChBIR, {"Internal Register (BOOL)", "[Slot 00 Model: T-Main]", "M12", "", "value 1"}},
        {"Internal Register (DWORD)", false, nullptr, "M13", -1, "4294967295",
         {0, kChDWIR, -1, kDcType, kDcIndex, K, K, K}, 0, 0, kChDWIR,
         {"Internal Register (DWORD)", "[Slot 00 Model: T-Main]", "M13", "", "value 4294967295"}},
        {"Timer", false, nullptr, "Pump timer", 2, nullptr, {4, 5, K, K, K, K, K, K}, -1, -1, 0,
         {"Timer", "[Slot 00 Model: T-Main]", "Pump timer", "Start|Stop|Restart*", ""}},
        {"Data Log", false, nullptr, "Trend", 1, nullptr, {3, 0, 3, 0, K, K, K, K}, -1, -1, 0,
         {"Data Log", "[Slot 00 Model: T-Main]", "Trend", "Start|Stop*", ""}},
        {"Remote Action (Client)", false, nullptr, "Pump", -1, "30", {12, 30, 2, 0, K, K, K, K}, -1, -1, 0,
         {"Remote Action (Client)", "[Slot 00 Model: T-Main]", "Pump", "", "period 30"}},
        {"SNMP Trap", true, nullptr, "Trap", -1, "0", {20, 0, 2, 0, K, K, K, K}, -1, -1, 0,
         {"SNMP Trap", "[Slot 00 Model: T-Main]", "Trap", "", "period 0"}},
        {"TCP/UDP Message", true, nullptr, "Msg", -1, "99999", {21, 99999, 2, 0, K, K, K, K}, -1, -1, 0,
         {"TCP/UDP Message", "[Slot 00 Model: T-Main]", "Msg", "", "period 99999"}},
        {"Email", true, nullptr, "Mail", -1, "5", {22, 5, 2, 0, K, K, K, K}, -1, -1, 0,
         {"Email", "[Slot 00 Model: T-Main]", "Mail", "", "period 5"}},
        {"CGI Command (Client)", true, nullptr, "Cgi", -1, "60", {23, 60, 2, 0, K, K, K, K}, -1, -1, 0,
         {"CGI Command (Client)", "[Slot 00 Model: T-Main]", "Cgi", "", "period 60"}},
        {"SMS (Client)", true, nullptr, "Siren", -1, nullptr, {9, 0, 2, 0, K, K, K, K}, -1, -1, 0,
         {"SMS (Client)", "[Slot 00 Model: T-Main]", "Siren", "", ""}},
    };
    for (const WriteRow& row : rows) {
        SCOPED_TRACE(row.kind);
        m_action = MakeThen(2, 3);
        // Each word starts at 77, so a word the kind does not write still reads 77 afterwards, and
        // one cleared by mistake would show as 0.
        Data().Word1 = Data().Word2 = Data().Word3 = Data().Word4 = K;
        Data().Word5 = Data().Word6 = Data().Word7 = Data().Word8 = K;
        // Starting from slot 1 makes the write visible in the rows that expect slot 0, and lets
        // the rows with targetSlot -1 prove that the pointer was left as it was.
        CDeviceConfigSlot* const untouched = Slot(1);
        Data().TargetSlot = untouched;
        {
            auto dialog = Open();
            CEventSettingDlg& page = *dialog->Page();
            if (row.message)
                QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
            // The order matters: a new kind refills the modules and entries, and a new module
            // refills the entries. An entry or button chosen earlier could be lost again.
            Choose(page.TypeList(), QString::fromLatin1(row.kind));
            if (row.module)
                Choose(page.ModuleList(), QString::fromLatin1(row.module));
            Choose(page.ParameterList(), QString::fromLatin1(row.entry));
            if (row.state >= 0)
                ClickRadio(page.StateButton(row.state));
            // AO and the registers show the value edit; the services with a period show the other
            // one. The text goes into whichever the chosen kind uses.
            if (row.value)
                (page.IsValueRowShown() ? page.ValueEdit() : page.PeriodEdit())->setText(QString::fromLatin1(row.value));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            ASSERT_EQ(dialog->result(), QDialog::Accepted);
        }
        // A copy, because the rows are const and the placeholders have to be replaced by values
        // known only at run time.
        std::array<int32_t, 8> expected = row.words;
        if (row.channelSlot >= 0) {
            int type = 0;
            int index = 0;
            // The pair is read from the channel itself, so the test does not depend on how
            // data-store places are given out. The relay count row takes only the index from here;
            // its type word is fixed at 43.
            Channel(row.channelSlot, row.channel)->GetDataCenterParameter(type, index);
            for (int32_t& word : expected) {
                if (word == kDcType)
                    word = type;
                else if (word == kDcIndex)
                    word = index;
            }
        }
        EXPECT_EQ(Data().EventType, row.message ? kTFEventMessage : kTFEventDevice);
        // The DWORD row shows why words are compared as signed numbers: 4294967295 has all 32 bits
        // set and is stored as -1, yet the reopened dialog must show 4294967295 again.
        EXPECT_EQ(Words(Data()), expected);
        EXPECT_EQ(Data().TargetSlot, row.targetSlot < 0 ? untouched : Slot(row.targetSlot));

        // The first dialog is gone by now, so what this one shows can only come from the stored
        // record and the configuration.
        auto reopened = Open();
        const CEventSettingDlg& page = *reopened->Page();
        // Like ShownStates but without the mark for disabled buttons, so the reopened texts cover
        // only which buttons are visible and which is checked.
        QStringList states;
        for (int i = 0; i < CEventSettingDlg::kStateCount; ++i) {
            if (!page.StateButton(i)->isHidden())
                states << page.StateButton(i)->text() + (page.StateButton(i)->isChecked() ? QStringLiteral("*") : QString());
        }
        EXPECT_EQ(QStringList({page.TypeList()->currentText(), page.ModuleList()->currentText(),
                               page.ParameterList()->currentText(), states.join(u'|'), ShownRow(page)}),
                  row.reopened);
        EXPECT_EQ(reopened->MessageButton()->isChecked(), row.message);
    }
}

TEST_F(ActionDialogTest, AStoredResetDisablesTheSecondButtonAndAStoredFtpUploadShowsItsFields)
{
    AddSettings();
    // Word4 names slot 1 and Word5 the relay, so the dialog must open on the second module and on
    // X2 instead of its usual first entries. The 4 in Word2 selects Reset.
    Data() = ActionOf(kTFEventDevice, kTFActionRelayCount, {4, 4, 0, 1, kXRelay, 43, 2});
    Data().TargetSlot = Slot(1);
    {
        auto dialog = Open();
        const CEventSettingDlg& page = *dialog->Page();
        EXPECT_EQ(page.ModuleList()->currentText(), QStringLiteral("[Slot 01 Model: T-Exp]"));
        EXPECT_EQ(page.ParameterList()->currentText(), QStringLiteral("X2"));
        EXPECT_EQ(ShownStates(page), QStringList({"Reset*"}));
        // The second button is hidden for this kind, so ShownStates cannot tell whether it is
        // disabled; it is asked directly.
        EXPECT_FALSE(page.StateButton(1)->isEnabled());
    }
    // This replaces the whole record. Word1 selects FTP Client1, Word2 is the time range 48 and
    // Word3 the upload period 6, which gives the row text expected below.
    Data() = ActionOf(kTFEventDevice, kTFActionFtpUpload, {1, 48, 6, 3});
    auto dialog = Open();
    EXPECT_EQ(ShownRow(*dialog->Page()), QStringLiteral("ftp FTP Client1 48 6"));
    EXPECT_EQ(dialog->Page()->ParameterList()->currentText(), QStringLiteral("Trend"));
    EXPECT_TRUE(dialog->Page()->StateButton(0)->isChecked());
    EXPECT_TRUE(dialog->Page()->StateButton(0)->isEnabled()) << "the upload's hidden first button stays enabled";
    dialog->Page()->TimeRangeEdit()->setText(QStringLiteral("720"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // Only the time range was edited, so only Word2 changes, from 48 to 720. The client, the
    // period and Word4 come back from the dialog as they were stored.
    EXPECT_EQ(Words(Data()), (std::array<int32_t, 8>{1, 720, 6, 3, 0, 0, 0, 0}));
}

TEST_F(ActionDialogTest, AStoredKindThatIsNotOfferedOpensOnTheFirstKindAndChangesOnlyByOk)
{
    // A kind that neither button lists. The page has nothing to select for it and falls back to DO
    // with ON checked, just as for a new action.
    Data() = ActionOf(kTFEventDevice, kTFActionTagPush, {60000, 0, 2, 0});
    const TFActionData before = Data();
    auto dialog = Open();
    EXPECT_EQ(dialog->Page()->SelectedKind(), kTFActionDO);
    EXPECT_EQ(ShownStates(*dialog->Page()), QStringList({"ON*", "OFF"}));
    // Opening alone must not convert the record. It becomes a DO action only through the OK click
    // below, even though nothing was chosen in between.
    EXPECT_TRUE(Data() == before);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Data().PropertyType, kTFActionDO);
}

// One attempt to confirm: the texts typed, whether OK accepts them, the message expected and what
// the first edit holds afterwards.
struct ValidationRow {
    const char* name;
    const char* kind;
    const char* ftpClient; // null: as shown
    // Places left out of the braces are null, so {"1"} changes only the first edit and leaves the
    // two FTP fields as shown.
    std::array<const char*, 3> texts; // value or period; time range; upload period (null: as shown)
    bool accepted;
    QString prompt;
    // A null string means the edit is not looked at. The literal "" is empty but not null, so
    // those rows do check that the edit stayed empty.
    QString editAfter;
};

TEST_F(ActionDialogTest, FieldsAreCheckedOnOkAndARefusalWritesNothing)
{
    AddSettings();
    // FTP faults are gathered into one message, a line for each, instead of stopping at the first.
    // Client 0 is the preselected one; 0 lies below the range of 1 to 720 and 70000 above the
    // limit of 65535.
    const QString ftpLines = QStringLiteral(
        "FTP Client 0 not complete, please check FTP Client again!\n"
        "The Data Logging Time Range number should be between 1 and 720.\n"
        "The Upload frequency number should be between 0 and 65535.\n");
    const QString invalid = QStringLiteral(" \"Value\" is invalid.");
    // Two kinds of refusal differ in what they leave behind: an empty edit stays empty, while a
    // value out of range or unreadable is set back to "0". The DWORD row uses 4294967296, one more
    // than 32 bits can hold. AO is checked only for being empty, so even "x" is accepted.
    const ValidationRow rows[] = {
        {"bool in range", "Internal Register (BOOL)", nullptr, {"1"}, true, {}, "1"},
        {"bool out of range", "Internal Register (BOOL)", nullptr, {"2"}, false, "The number should be between 0 and 1.", "0"},
        {"bool empty", "Internal Register (BOOL)", nullptr, {""}, false, invalid, ""},
        {"word out of range", "Internal Register (WORD)", nullptr, {"70000"}, false,
         "The number should be between 0 and 65535.", "0"},
        {"dword too long", "Internal Register (DWORD)", nullptr, {"4294967296"}, false,
         "The number should be between 0 and 4294967295.", "0"},
        {"float not a number", "Internal Register (FLOAT)", nullptr, {"1.2.3"}, false,
         "The floating-point number should be between -340282346638528859811704183484516925440.000 and "
         "340282346638528859811704183484516925440.000.",
         "0"},
        {"float empty", "Internal Register (FLOAT)", nullptr, {""}, false, invalid, ""},
        {"analog output unchecked", "AO", nullptr, {"x"}, true, {}, "x"},
        {"analog output empty", "AO", nullptr, {""}, false, invalid, ""},
        {"period empty", "Remote Action (Client)", nullptr, {""}, false, invalid, ""},
        {"period out of range", "Remote Action (Client)", nullptr, {"100000"}, false,
         "The number should be between 0 and 99999.", "0"},
        {"ftp all wrong", "FTP Upload", nullptr, {nullptr, "0", "70000"}, false, ftpLines, {}},
        {"ftp complete", "FTP Upload", "FTP Client1", {nullptr, "720", "65535"}, true, {}, {}},
    };
    for (const ValidationRow& row : rows) {
        SCOPED_TRACE(row.name);
        m_action = MakeThen(2, 3);
        // Messages of the previous row are dropped, so the counts below belong to this row alone.
        m_prompter.Clear();
        auto dialog = Open();
        CEventSettingDlg& page = *dialog->Page();
        Choose(page.TypeList(), QString::fromLatin1(row.kind));
        if (row.ftpClient)
            Choose(page.FtpClientList(), QString::fromLatin1(row.ftpClient));
        // FTP Upload shows neither of these rows, so this ends up as the hidden period edit; the
        // FTP rows of the table give no text for it and leave it alone.
        QLineEdit* first = page.IsValueRowShown() ? page.ValueEdit() : page.PeriodEdit();
        QLineEdit* edits[] = {first, page.TimeRangeEdit(), page.UploadPeriodEdit()};
        for (int i = 0; i < 3; ++i) {
            if (row.texts[static_cast<size_t>(i)])
                edits[i]->setText(QString::fromLatin1(row.texts[static_cast<size_t>(i)]));
        }
        // Taken after typing but before OK, so the later comparison shows that a refused OK wrote
        // nothing at all, not even the fields that were valid.
        const TFActionData before = Data();
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        EXPECT_EQ(dialog->result() == QDialog::Accepted, row.accepted);
        if (row.prompt.isEmpty()) {
            EXPECT_EQ(m_prompter.Count(), 0u);
        } else {
            ASSERT_EQ(m_prompter.Count(), 1u);
            EXPECT_EQ(m_prompter.Last().text, row.prompt);
        }
        if (!row.accepted) {
            EXPECT_TRUE(Data() == before);
        }
        if (!row.editAfter.isNull()) {
            EXPECT_EQ(first->text(), row.editAfter);
        }
    }
}

TEST_F(ActionDialogTest, TheTypeIsWrittenByOkSoCancelLeavesTheRecordAsItWas)
{
    AddSettings();
    // A stored WORD register action on register kChIR0 with the value 17, so that a reopened
    // dialog has a kind and a value that differ from the defaults.
    Data() = ActionOf(kTFEventDevice, kTFActionWordRegister, {0, kChIR0, 17, 8, 0});
    Data().TargetSlot = Slot(0);
    const TFActionData before = Data();
    {
        auto dialog = Open();
        QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
        // The chosen side lives in the dialog until OK; the record keeps its old type, which is
        // what lets Cancel work without restoring anything.
        EXPECT_EQ(dialog->GetEventType(), kTFEventMessage);
        EXPECT_EQ(Data().EventType, kTFEventDevice) << "the button writes nothing";
        Choose(dialog->Page()->TypeList(), QStringLiteral("Email"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(Data() == before);

    // ACTION after the message button lists the device kinds again, from the first one.
    auto dialog = Open();
    EXPECT_EQ(dialog->Page()->TypeList()->currentText(), QStringLiteral("Internal Register (WORD)"));
    EXPECT_EQ(dialog->Page()->ValueEdit()->text(), QStringLiteral("17"));
    // Going to the message side and back does not bring the stored register kind back: the list is
    // refilled and starts at DO.
    QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->ActionButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->ActionButton()->isChecked());
    EXPECT_EQ(dialog->Page()->SelectedKind(), kTFActionDO);
    QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
    Choose(dialog->Page()->TypeList(), QStringLiteral("Email"));
    // OK writes the event type and the kind together, so the record never holds a message type
    // with a device kind from this switch.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Data().EventType, kTFEventMessage);
    EXPECT_EQ(Data().PropertyType, kTFActionEmail);
}

TEST_F(ActionDialogTest, TheNameTakesThirtyCharactersAndMayBeEmpty)
{
    auto dialog = Open();
    dialog->NameEdit()->clear();
    // Forty key presses are sent and the edit must stop taking them at kNameLimit.
    QTest::keyClicks(dialog->NameEdit(), QString(40, u'n'));
    EXPECT_EQ(dialog->NameEdit()->text().size(), CEventBaseTypeSettingDlg::kNameLimit);
    dialog->NameEdit()->clear();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    // The name is read from the dialog after it has closed. An empty name is valid and raises no
    // objection on OK.
    EXPECT_EQ(dialog->GetName(), QString());
}

TEST_F(ActionDialogTest, AnSmsActionUsesItsOwnCopyKeptReplacedAndRemovedWithTheKind)
{
    AddSettings();
    // Runs one complete edit of m_action and tells whether it was accepted. Each call starts from
    // what the previous one stored, so the calls below form a sequence.
    const auto confirm = [this](const char* kind, const char* entry) {
        auto dialog = Open();
        // Once a message kind is stored, the dialog already opens on the message side and the
        // button needs no click.
        if (!dialog->MessageButton()->isChecked())
            QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
        Choose(dialog->Page()->TypeList(), QString::fromLatin1(kind));
        Choose(dialog->Page()->ParameterList(), QString::fromLatin1(entry));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        return dialog->result() == QDialog::Accepted;
    };
    ASSERT_TRUE(confirm("SMS (Client)", "Alarm"));
    const QString first = Data().Text;
    // The copy is named after the setting "Alarm080009", with the digit before the last going from
    // 0 to 1. The action keeps this name in Text, while Word1 keeps the id of the setting itself,
    // 8.
    EXPECT_EQ(first, QStringLiteral("Alarm080019"));
    ASSERT_EQ(m_alarm->copies.size(), 1u);
    // The copy remembers where it is used: rule 3, the THEN list, action 2, as given to
    // MakeThen(2, 3).
    EXPECT_EQ(m_alarm->copies[0]->ruleIndex, 3);
    EXPECT_EQ(m_alarm->copies[0]->actionType, kTFThen);
    EXPECT_EQ(m_alarm->copies[0]->actionIndex, 2);
    EXPECT_EQ(Data().Word1, 8);

    ASSERT_TRUE(confirm("SMS (Client)", "Alarm"));
    EXPECT_EQ(Data().Text, first) << "the same setting keeps its copy";
    EXPECT_EQ(m_alarm->copies.size(), 1u);

    // Changing to another setting must remove the old copy as well as make the new one, or Alarm
    // would keep a copy that no action uses.
    ASSERT_TRUE(confirm("SMS (Client)", "Siren"));
    EXPECT_EQ(Data().Text, QStringLiteral("Siren090019"));
    EXPECT_TRUE(m_alarm->copies.empty());
    EXPECT_EQ(m_siren->copies.size(), 1u);
    EXPECT_EQ(Data().Word1, 9);

    // Leaving the SMS kind clears Text and removes the copy from Siren, so neither setting has a
    // copy left at this point.
    ASSERT_TRUE(confirm("Email", "Mail"));
    EXPECT_TRUE(Data().Text.isEmpty());
    EXPECT_TRUE(m_siren->copies.empty());

    // An ELSE action's copy is bound to the ELSE list.
    auto otherwise = MakeElse(1, 4);
    {
        auto dialog = Open(nullptr, otherwise.get());
        QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
        Choose(dialog->Page()->TypeList(), QStringLiteral("SMS (Client)"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    // Alarm is the first entry and is taken without choosing it. Its list was empty before, so
    // this single copy must come from the ELSE action: MakeElse(1, 4) gives rule 4 and action 1.
    ASSERT_EQ(m_alarm->copies.size(), 1u);
    EXPECT_EQ(m_alarm->copies[0]->ruleIndex, 4);
    EXPECT_EQ(m_alarm->copies[0]->actionType, kTFElse);
    EXPECT_EQ(m_alarm->copies[0]->actionIndex, 1);
}

TEST_F(ActionDialogTest, AnSmsSettingWithEveryCopyIndexTakenRefusesOkAndWritesNothing)
{
    AddSettings();
    // Uses up every index. The extra call below then returns an empty name, which proves that the
    // setting is full before the dialog is opened.
    for (int i = 0; i < TFSmsItem::kMaxCopyIndex; ++i)
        m_alarm->MakeEscalationCopy(0, 0, 0);
    ASSERT_EQ(m_alarm->MakeEscalationCopy(0, 0, 0), QString());
    const TFActionData before = Data();
    auto dialog = Open();
    QTest::mouseClick(dialog->MessageButton(), Qt::LeftButton);
    Choose(dialog->Page()->TypeList(), QStringLiteral("SMS (Client)"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // The refusal keeps the dialog open, so the user can still pick another setting or cancel. The
    // record is unchanged, and the number of copies stays at the limit.
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().stringId, 60097);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Exceeds the limit"));
    EXPECT_TRUE(Data() == before);
    EXPECT_EQ(m_alarm->copies.size(), static_cast<size_t>(TFSmsItem::kMaxCopyIndex));
}

} // namespace
