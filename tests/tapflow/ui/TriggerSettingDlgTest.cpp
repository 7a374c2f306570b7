// The condition dialog over the rule item fixture's configuration: the kinds both pages offer,
// their lists and state buttons, when OK may be pressed, what each page writes and how a stored
// condition reopens, the comparison page's number checks, and the dialog's name, page switch and
// Cancel.

#include "TriggerAnalogDlg.h"
#include "TriggerDigitalDlg.h"
#include "TriggerSettingDlg.h"

#include "ItemDialogControls.h"
#include "RecordingPrompter.h"
#include "RuleItemFixture.h"

#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "Prompter.h"
#include "TFConditionData.h"
#include "TFTimerItem.h"
#include "TFproperty.h"
#include "properties/DeviceIOProperty.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The tests open the dialog on one trigger, work its lists and buttons, press OK or Cancel, and
// then look at the trigger's condition record. The record outlives the dialog, so opening a second
// one shows how a stored condition is read back. The event page and the comparison page both work
// on that one record, and the page shown at OK is the one that writes it. Messages go to a
// recording prompter, where they can be counted without anyone answering them.
class ConditionDialogTest : public RuleItemTest {
protected:
    ConditionDialogTest()
    {
        SetPrompter(&m_prompter);
        m_trigger = MakeTrigger();
    }
    // The prompter is a member and dies right after this body, so the global pointer to it has to
    // be reset first.
    ~ConditionDialogTest() override { SetPrompter(nullptr); }

    CTFproperty* Rules() const { return static_cast<CTFproperty*>(Slot(0)->GetPropertyByType(kPropTapflow)); }
    // A reference to the trigger's live record, not a copy. Tests write through it to prepare a
    // stored condition, and a test that wants to compare before and after must copy it first.
    TFConditionData& Data() { return *m_trigger->GetConditionData(); }
    // Without an argument the dialog works on the fixture's configuration; another one can be
    // passed to see a different model with the same trigger. It is shown and not executed, so
    // control returns at once and the test can press the buttons itself.
    std::unique_ptr<CTriggerSettingDlg> Open(CDeviceConfig* config = nullptr)
    {
        auto dialog = std::make_unique<CTriggerSettingDlg>(QStringLiteral("Condition 2"), *m_trigger, config ? config : m_config);
        dialog->show();
        return dialog;
    }
    // Gives the captions of the visible state buttons in order, with "*" behind the checked one,
    // for example "TRUE*", "FALSE". It asks isHidden and not isVisible, since a button on a page
    // that is not on screen counts as invisible even when it was never hidden itself.
    static QStringList ShownStates(const CTriggerDigitalDlg& page)
    {
        QStringList texts;
        for (int i = 0; i < 5; ++i) {
            if (!page.StateButton(i)->isHidden())
                texts << page.StateButton(i)->text() + (page.StateButton(i)->isChecked() ? QStringLiteral("*") : QString());
        }
        return texts;
    }

    CRecordingPrompter m_prompter;
    std::unique_ptr<CTFTrigger> m_trigger;
};

TEST_F(ConditionDialogTest, TheEventKindsFollowTheChannelsAndTheMainUnitsCellularFunction)
{
    // These kinds need no channel of the unit and close the list for all three models. What comes
    // before them depends on the model: its channels first, then SMS and the link row if the unit
    // has the network for them.
    const QStringList always = {"Modbus host connection timeout", "Timer", "Schedule", "Remote Action (Server)",
                                "CGI Command (Server)", "Serial Tag"};
    auto dialog = Open();
    EXPECT_EQ(Texts(dialog->EventPage()->TypeList()),
              QStringList({"DI", "DO", "Relay", "Internal Register (BOOL)", "SMS (Server)", "System Start-Up",
                           "Cellular link up"}) + always);
    // The three dialogs share one trigger, which does no harm because none of them is accepted and
    // so none writes.
    auto wifi = Open(m_group.AddDeviceConfig(QStringLiteral("T-WIFI")));
    EXPECT_EQ(Texts(wifi->EventPage()->TypeList()), QStringList({"DI", "System Start-Up", "WLAN link up"}) + always);
    auto plain = Open(m_group.AddDeviceConfig(QStringLiteral("T-NOCELL")));
    EXPECT_EQ(Texts(plain->EventPage()->TypeList()), QStringList({"DI", "System Start-Up"}) + always);
}

// A fresh record must open on a complete choice: the first kind, its first module and parameter,
// and the first state. That is why OK can be pressed at once.
TEST_F(ConditionDialogTest, ANewConditionOpensOnTheFirstKindModuleAndParameterWithOn)
{
    auto dialog = Open();
    const CTriggerDigitalDlg& page = *dialog->EventPage();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Condition Setting"));
    EXPECT_TRUE(dialog->EventButton()->isChecked());
    EXPECT_FALSE(dialog->ComparisonButton()->isChecked());
    EXPECT_EQ(page.SelectedKind(), kTFEventDI);
    EXPECT_EQ(Texts(page.ModuleList()), QStringList({"[Slot 00 Model: T-Main]", "[Slot 01 Model: T-Exp]"}));
    EXPECT_EQ(Texts(page.ParameterList()), QStringList({"M0(DI)"})) << "the counter channel is no DI";
    EXPECT_EQ(page.ParameterList()->currentData().toInt(), kChDI);
    EXPECT_EQ(ShownStates(page), QStringList({"ON*", "OFF", "Change from ON to OFF", "Change from OFF to ON", "Change"}));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

// What one event kind should show. The states use the notation of ShownStates, so the starred one
// is also the expected default, and ok tells whether OK may be pressed with those defaults.
struct EventListRow {
    const char* kind;
    QStringList modules;
    QStringList parameters;
    QStringList states;
    bool ok;
};

TEST_F(ConditionDialogTest, EachEventKindListsItsModulesParametersAndStates)
{
    AddSettingNames();
    // The timer has to be in the list before the dialog opens, as it is the one parameter that the
    // Timer kind can offer.
    auto timer = std::make_unique<TFTimerItem>();
    timer->name = QStringLiteral("Pump timer");
    timer->index = 4;
    Rules()->GetTimerList()->list.push_back(std::move(timer));
    const QStringList main = {"[Slot 00 Model: T-Main]"};
    const QStringList both = {"[Slot 00 Model: T-Main]", "[Slot 01 Model: T-Exp]"};
    const QStringList trueOnly = {"TRUE*"};
    // Compare Schedule with System Start-Up: both show no parameters, yet OK differs. Start-up
    // takes no parameter, so nothing is missing; a schedule has to be named and none is
    // configured, so OK stays off.
    const EventListRow rows[] = {
        {"DO", both, {"M2(DO)"}, {"ON*", "OFF", "Change from ON to OFF", "Change from OFF to ON", "Change"}, true},
        {"Relay", both, {"M3(Relay)"}, {"ON*", "OFF", "Change from ON to OFF", "Change from OFF to ON", "Change"}, true},
        {"Internal Register (BOOL)", main, {"M12(BIR)"}, {"1*", "0", "Change from 1 to 0", "Change from 0 to 1", "Change"}, true},
        {"System Start-Up", main, {}, trueOnly, true},
        {"Timer", main, {"Pump timer"}, {"Timeout*"}, true},
        {"Schedule", main, {}, trueOnly, false},
        {"Serial Tag", main, {"Flow", "Level", "Speed", "Torque", "Load"}, {"TRUE*", "FALSE"}, true},
        {"Modbus host connection timeout", main, {}, trueOnly, true},
    };
    // One dialog goes through all the rows, so each step also shows that the lists and buttons of
    // the kind before it have been cleared away.
    auto dialog = Open();
    CTriggerDigitalDlg& page = *dialog->EventPage();
    for (const EventListRow& row : rows) {
        Choose(page.TypeList(), QString::fromLatin1(row.kind));
        EXPECT_EQ(Texts(page.ModuleList()), row.modules) << row.kind;
        EXPECT_EQ(Texts(page.ParameterList()), row.parameters) << row.kind;
        EXPECT_EQ(ShownStates(page), row.states) << row.kind;
        EXPECT_EQ(dialog->OkButton()->isEnabled(), row.ok) << row.kind;
        // The parameter list is enabled by what the kind needs and not by whether it has entries:
        // for Schedule it is enabled though empty.
        EXPECT_EQ(page.ParameterList()->isEnabled(), EventKindTakesParameter(page.SelectedKind())) << row.kind;
    }
    // The module list of the channel kinds refills the parameters for the slot chosen.
    Choose(page.TypeList(), QStringLiteral("DI"));
    Choose(page.ModuleList(), QStringLiteral("[Slot 01 Model: T-Exp]"));
    EXPECT_EQ(Texts(page.ParameterList()), QStringList({"X0(DI)"}));
}

TEST_F(ConditionDialogTest, AnEventIsWrittenOnOkAndReopensWithItsSlotEntryAndState)
{
    {
        auto dialog = Open();
        CTriggerDigitalDlg& page = *dialog->EventPage();
        // The module comes before the parameter, because choosing a module refills the parameter
        // list. X0(DI) is the one input of slot 1 and is selected without a further step.
        Choose(page.ModuleList(), QStringLiteral("[Slot 01 Model: T-Exp]"));
        // Counted from 0, button 3 is "Change from OFF to ON", and its index is what ends up in
        // Comparison.
        ClickRadio(page.StateButton(3));
        dialog->NameEdit()->setText(QStringLiteral("Door opens"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->GetName(), QStringLiteral("Door opens"));
    }
    // The whole record is compared, so a field that this page has no business with must still hold
    // its default. The slot is stored twice, as an object and as a number, and both have to name
    // slot 1.
    TFConditionData expected;
    expected.TriggerType = kTFTriggerEvent;
    expected.Kind = kTFEventDI;
    expected.SourceRef = 0;
    expected.Comparison = 3;
    expected.SourceSlot = Slot(1);
    expected.slot = 1;
    expected.SourceChannel = kXDI;
    // The data type and id are taken from the channel itself, so the expected record follows the
    // fixture and repeats no numbers.
    Channel(1, kXDI)->GetDataCenterParameter(expected.dataType, expected.dataID);
    EXPECT_TRUE(Data() == expected);

    auto reopened = Open();
    const CTriggerDigitalDlg& page = *reopened->EventPage();
    EXPECT_EQ(page.ModuleList()->currentText(), QStringLiteral("[Slot 01 Model: T-Exp]"));
    EXPECT_EQ(page.ParameterList()->currentText(), QStringLiteral("X0(DI)"));
    EXPECT_EQ(page.StateChoice(), 3);
    EXPECT_TRUE(reopened->OkButton()->isEnabled());

    // The buttons stand for 0 to 4, so 7 matches none. The page must then report -1 and not fall
    // back on the first state, which would look like the user's choice.
    Data().Comparison = 7;
    auto outside = Open();
    EXPECT_EQ(outside->EventPage()->StateChoice(), -1) << "a stored state outside the buttons checks none";
}

TEST_F(ConditionDialogTest, SerialTagTimerAndSystemEventsWriteTheirOwnFields)
{
    auto timer = std::make_unique<TFTimerItem>();
    timer->name = QStringLiteral("Pump timer");
    timer->index = 4;
    Rules()->GetTimerList()->list.push_back(std::move(timer));
    {
        auto dialog = Open();
        CTriggerDigitalDlg& page = *dialog->EventPage();
        // One entry of the tag list sets several fields together: the reference, the port, the
        // tag, the data type and the id. All are checked, as they must describe the same tag.
        Choose(page.TypeList(), QStringLiteral("Serial Tag"));
        Choose(page.ParameterList(), QStringLiteral("Torque"));
        ClickRadio(page.StateButton(1));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    }
    EXPECT_EQ(Data().Kind, kTFEventSerialTag);
    EXPECT_EQ(Data().SourceRef, 4);
    EXPECT_EQ(Data().Comparison, kTFSerialTagFalse);
    EXPECT_EQ(Data().SerialPort, 1);
    EXPECT_EQ(Data().SerialTag, 1);
    EXPECT_EQ(Data().dataType, 9);
    EXPECT_EQ(Data().dataID, 3);
    EXPECT_EQ(Data().SourceSlot, Slot(0));
    {
        auto reopened = Open();
        EXPECT_EQ(reopened->EventPage()->ParameterList()->currentText(), QStringLiteral("Torque"));
        EXPECT_EQ(reopened->EventPage()->StateChoice(), 1);
        // The dialog opens on the stored serial tag and is then switched to another kind, so the
        // page has to replace a filled record and not a new one.
        Choose(reopened->EventPage()->TypeList(), QStringLiteral("Timer"));
        QTest::mouseClick(reopened->OkButton(), Qt::LeftButton);
    }
    // SourceRef is 4 here, as it was for the tag before, because the timer's index is 4. Kind
    // decides what the number refers to, so the two are always checked together.
    EXPECT_EQ(Data().Kind, kTFEventTimer);
    EXPECT_EQ(Data().SourceRef, 4);
    {
        auto dialog = Open();
        // The timer is found again by its index and shown by its name.
        EXPECT_EQ(dialog->EventPage()->ParameterList()->currentText(), QStringLiteral("Pump timer"));
        Choose(dialog->EventPage()->TypeList(), QStringLiteral("Modbus host connection timeout"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    }
    EXPECT_EQ(Data().Kind, kTFEventModbusHostFail);
    // A system event has no parameter to choose, so SourceRef takes a number that goes with the
    // kind.
    EXPECT_EQ(Data().SourceRef, 9);
}

TEST_F(ConditionDialogTest, TheNameTakesThirtyCharactersAndMayBeEmpty)
{
    auto dialog = Open();
    EXPECT_EQ(dialog->NameEdit()->text(), QStringLiteral("Condition 2"));
    dialog->NameEdit()->clear();
    // 31 letters are typed and 30 arrive. The field is then emptied to show that OK makes no
    // demand on the name.
    QTest::keyClicks(dialog->NameEdit(), QString(31, u'n'));
    EXPECT_EQ(dialog->NameEdit()->text().size(), 30);
    dialog->NameEdit()->clear();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(dialog->GetName().isEmpty());
}

TEST_F(ConditionDialogTest, CancelLeavesTheRecordAsItWasAndOnlyTheShownPageWrites)
{
    // The record is filled with a complete event first, so that a page writing too early would
    // change something that can be seen.
    Data().TriggerType = kTFTriggerEvent;
    Data().Kind = kTFEventDO;
    Data().SourceRef = 2;
    Data().SourceSlot = Slot(0);
    Data().SourceChannel = kChDO;
    Data().Comparison = 1;
    // A copy, since Data() gives the live record and would compare equal to itself.
    const TFConditionData before = Data();
    {
        auto dialog = Open();
        // Both the kind and the page are changed before Cancel; neither may leave a trace in the
        // record.
        Choose(dialog->EventPage()->TypeList(), QStringLiteral("Relay"));
        QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
        dialog->reject();
    }
    EXPECT_TRUE(Data() == before);

    auto dialog = Open();
    Choose(dialog->EventPage()->TypeList(), QStringLiteral("System Start-Up"));
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->ComparisonButton()->isChecked());
    EXPECT_FALSE(dialog->EventButton()->isChecked());
    // Going to the other page and back keeps the choice made, so the pages hold their own state
    // until OK.
    QTest::mouseClick(dialog->EventButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->EventPage()->TypeList()->currentText(), QStringLiteral("System Start-Up"));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // The event page still holds a valid choice, but the comparison page is in front when OK is
    // pressed. The record becomes a comparison.
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Data().TriggerType, kTFTriggerComparison) << "the comparison page was shown at OK";
}

TEST_F(ConditionDialogTest, TheComparisonKindsAndThePercentageForAIOnly)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    CTriggerAnalogDlg& page = *dialog->ComparisonPage();
    EXPECT_EQ(Texts(page.TypeList(CTriggerAnalogDlg::kFirst)),
              QStringList({"AI", "Counter", "Virtual Channel", "RTD", "TC", "Relay Count (Current)",
                           "Relay Count (Total)", "Input Power Voltage", "Internal Register (WORD)",
                           "Internal Register (FLOAT)", "Internal Register (DWORD)", "Serial Tag"}));
    // AI is the first kind and so the one selected when the page opens; it alone allows a
    // percentage. Constant with "0" is the default mode, which makes the page complete without any
    // input.
    EXPECT_TRUE(page.ModeButton(kTFComparePercentage)->isEnabled());
    EXPECT_TRUE(page.ModeButton(kTFCompareConstant)->isChecked());
    EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("0"));
    EXPECT_TRUE(page.OperatorButton(0)->isChecked());
    // The button has to follow the kind as it changes: with a counter there is no percentage to
    // compare with, so it is switched off.
    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Counter"));
    EXPECT_EQ(Texts(page.ParameterList(CTriggerAnalogDlg::kFirst)), QStringList({"M1(counter)"}));
    EXPECT_FALSE(page.ModeButton(kTFComparePercentage)->isEnabled());
    // This kind takes no parameter, so its list is disabled and OK must not wait for one.
    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Input Power Voltage"));
    EXPECT_FALSE(page.ParameterList(CTriggerAnalogDlg::kFirst)->isEnabled());
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
    // Comparing with other data switches on the second set of lists. It opens on its first kind,
    // AI, with a complete choice, so OK stays available.
    ClickRadio(page.ModeButton(kTFCompareOtherData));
    EXPECT_TRUE(page.TypeList(CTriggerAnalogDlg::kSecond)->isEnabled());
    EXPECT_EQ(page.TypeList(CTriggerAnalogDlg::kSecond)->currentText(), QStringLiteral("AI"));
    EXPECT_TRUE(dialog->OkButton()->isEnabled());
}

TEST_F(ConditionDialogTest, ComparisonNumbersAreRangeCheckedAndAFailureKeepsTheDialogOpen)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    CTriggerAnalogDlg& page = *dialog->ComparisonPage();
    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Internal Register (WORD)"));
    // An unsigned 16-bit register ends at 65535, so 70000 is refused. OK then has to leave three
    // things: the dialog open, the edit back at "0", and the record untouched.
    page.ConstantEdit()->setText(QStringLiteral("70000"));
    const TFConditionData before = Data();
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("0"));
    EXPECT_GE(m_prompter.Count(), 1u);
    EXPECT_TRUE(Data() == before);

    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Internal Register (DWORD)"));
    // The largest unsigned 32-bit value is accepted. A range check done in a signed 32-bit type
    // would refuse it, as that ends at 2147483647.
    page.ConstantEdit()->setText(QStringLiteral("4294967295"));
    page.ValidateConstant();
    EXPECT_FALSE(page.HasError());

    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("AI"));
    ClickRadio(page.ModeButton(kTFComparePercentage));
    // 101 is one over the limit of a percentage. The number goes back to "0", but the mode chosen
    // by the user stays.
    page.PercentageEdit()->setText(QStringLiteral("101"));
    page.ValidateConstant();
    page.ValidatePercentage();
    EXPECT_TRUE(page.HasError());
    EXPECT_TRUE(page.ModeButton(kTFComparePercentage)->isChecked());
    EXPECT_EQ(page.PercentageEdit()->text(), QStringLiteral("0"));

    // Letters never reach the number fields.
    m_prompter.Clear();
    // The edit is opened by hand because percentage mode is selected and the constant is not in
    // use. The point here is the key filter and not the mode.
    page.ConstantEdit()->setEnabled(true);
    page.ConstantEdit()->setReadOnly(false);
    page.ConstantEdit()->setText(QStringLiteral("1"));
    // The letter is dropped with one message and the text stays "1". The digit after it is
    // appended, since setText leaves the cursor at the end, and makes "15".
    QTest::keyClick(page.ConstantEdit(), Qt::Key_A);
    EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("1"));
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, QStringLiteral("Please enter number"));
    QTest::keyClick(page.ConstantEdit(), Qt::Key_5);
    EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("15"));
}

// The check that runs as the Constant edit loses the focus shows its one message and puts "0"
// back where the user sees it, so the record is untouched and a later OK stores the "0" shown.
TEST_F(ConditionDialogTest, AConstantRefusedAsTheEditLosesTheFocusIsShownAsZeroBeforeAnyOk)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    CTriggerAnalogDlg& page = *dialog->ComparisonPage();
    Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Internal Register (WORD)"));
    dialog->activateWindow();
    // Qt sends focus events to the active window, so without this wait setFocus would not set off
    // the check and the test would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get(), 2000));
    page.ConstantEdit()->setFocus();
    // Typing replaces the selected "0"; without the selection the digits would be added to it.
    page.ConstantEdit()->selectAll();
    QTest::keyClicks(page.ConstantEdit(), QStringLiteral("70000"));
    const TFConditionData before = Data();
    m_prompter.Clear();
    // Moving to the name field is what starts the check; OK has not been pressed yet. One message
    // is expected, not one for losing the focus and another for resetting the text.
    dialog->NameEdit()->setFocus();
    EXPECT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("0"));
    EXPECT_TRUE(page.HasError());
    EXPECT_TRUE(Data() == before);
    // The error noted before does not hold back this OK: the edit now shows "0", which is in
    // range, so the dialog closes and 0 is stored.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(Data().Value, 0);
}

TEST_F(ConditionDialogTest, AComparisonIsWrittenInItsKindsFormAndReopensWithBothOperands)
{
    {
        auto dialog = Open();
        QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
        CTriggerAnalogDlg& page = *dialog->ComparisonPage();
        Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("Relay Count (Total)"));
        // The module is chosen after the kind, because the lists depend on the kind. The relay of
        // slot 1 is then picked up as the source channel without a further step.
        Choose(page.ModuleList(CTriggerAnalogDlg::kFirst), QStringLiteral("[Slot 01 Model: T-Exp]"));
        ClickRadio(page.OperatorButton(4));
        page.ConstantEdit()->setText(QStringLiteral("4294967295"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(Data().TriggerType, kTFTriggerComparison);
    EXPECT_EQ(Data().Kind, kTFCompareRelayTotal);
    EXPECT_EQ(Data().SourceRef, 4);
    EXPECT_EQ(Data().dataType, 44);
    EXPECT_EQ(Data().Comparison, 4);
    EXPECT_EQ(Data().SourceSlot, Slot(1));
    EXPECT_EQ(Data().slot, 1);
    EXPECT_EQ(Data().SourceChannel, kXRelay);
    // Value holds 32 bits, and read as a signed number these would be -1. The cast gives back the
    // number typed, and the reopened edit must show it unsigned as well.
    EXPECT_EQ(static_cast<uint32_t>(Data().Value), 4294967295u);
    {
        auto dialog = Open();
        EXPECT_TRUE(dialog->ComparisonButton()->isChecked());
        CTriggerAnalogDlg& page = *dialog->ComparisonPage();
        EXPECT_EQ(page.TypeList(CTriggerAnalogDlg::kFirst)->currentText(), QStringLiteral("Relay Count (Total)"));
        EXPECT_EQ(page.ModuleList(CTriggerAnalogDlg::kFirst)->currentText(), QStringLiteral("[Slot 01 Model: T-Exp]"));
        EXPECT_EQ(page.Operator(), 4);
        EXPECT_EQ(page.ConstantEdit()->text(), QStringLiteral("4294967295"));
        // Now AI against the other data's FIR.
        Choose(page.TypeList(CTriggerAnalogDlg::kFirst), QStringLiteral("AI"));
        ClickRadio(page.ModeButton(kTFCompareOtherData));
        Choose(page.TypeList(CTriggerAnalogDlg::kSecond), QStringLiteral("Internal Register (FLOAT)"));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    }
    EXPECT_EQ(Data().Kind, kTFCompareAI);
    EXPECT_EQ(Data().SourceRef, 6);
    EXPECT_EQ(Data().CompareType, kTFCompareOtherData);
    // In this mode Value is no constant: it holds the kind of the second operand, and CompSlot and
    // CompChannel say where that operand is. CompareType must be read first to know which meaning
    // applies.
    EXPECT_EQ(Data().Value, kTFCompareFIR);
    EXPECT_EQ(Data().CompChannel, kChFIR);
    EXPECT_EQ(Data().CompSlot, Slot(0));
    // Opening once more shows that the mode and the second operand come back from those fields,
    // with the second set of lists enabled.
    auto dialog = Open();
    CTriggerAnalogDlg& page = *dialog->ComparisonPage();
    EXPECT_EQ(page.Mode(), kTFCompareOtherData);
    EXPECT_EQ(page.TypeList(CTriggerAnalogDlg::kSecond)->currentText(), QStringLiteral("Internal Register (FLOAT)"));
    EXPECT_EQ(page.ParameterList(CTriggerAnalogDlg::kSecond)->currentData().toInt(), kChFIR);
    EXPECT_TRUE(page.TypeList(CTriggerAnalogDlg::kSecond)->isEnabled());
}

TEST_F(ConditionDialogTest, AConstantIsStoredAsTheFloatBitsOfFloatKinds)
{
    auto dialog = Open();
    QTest::mouseClick(dialog->ComparisonButton(), Qt::LeftButton);
    CTriggerAnalogDlg& page = *dialog->ComparisonPage();
    // AI is the kind selected at the start, and it compares floats. -12.5 has an exact float form,
    // so its bits can be compared without rounding: 0xC1480000.
    page.ConstantEdit()->setText(QStringLiteral("-12.5"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_EQ(Data().Value, FloatWord(-12.5f));
    auto reopened = Open();
    // Value is turned back into a float for the edit and shown with three decimals, so "-12.5"
    // comes back as "-12.500".
    EXPECT_EQ(reopened->ComparisonPage()->ConstantEdit()->text(), QStringLiteral("-12.500"));
}

} // namespace
