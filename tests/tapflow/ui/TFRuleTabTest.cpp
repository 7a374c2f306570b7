// The rule editor as the program reaches it: registered as at start (RegisterBuiltPages), shown under the settings
// form's rule tabs in place of the placeholder, with the rules of a configuration read from a
// file, the installed condition, gate and action dialogs opened by a click, the simulator tab's
// mode, and the window's own events (scroll bars, wheel, context menu, tooltip, keys, the number edit).

#include "EventBaseTypeSettingDlg.h"
#include "EventSettingDlg.h"
#include "LogicSelectedDlg.h"
#include "RuleEditor.h"
#include "RuleFormTest.h"
#include "TFCanvasWnd.h"
#include "TFRuleItemDialogs.h"
#include "TFRulePage.h"
#include "TriggerSettingDlg.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "HostedPages.h"
#include "MainFrame.h"
#include "PlaceholderPage.h"
#include "SettingForm.h"
#include "ShellTestSupport.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "GroupMgr.h"
#include "RuleItems.h"
#include "ScriptedItemDialogs.h"
#include "TFCanvasArt.h"
#include "TFTimerItem.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

// Shows the real frame with two rule-capable models and answers item dialogs with a scripted
// double. Tests that need the program's own dialogs register them again and drive them through a
// dialog runner.
class RuleTabTest : public RuleFormTest {
protected:
    RuleTabTest()
    {
        // Both models enable the rules and allow 48 of them; the second is also marked as a Z3100
        // device, which changes when its page is created.
        AddModel({QStringLiteral("N-TF"), {{"Model", "N-TF"}, {"HWID", "0x7001"}, {"T&FEnable", "1"}},
                  {"GeneralInfo"}, QStringLiteral("\n[TFSetting]\nRulesSum=48\n")});
        AddModel({QStringLiteral("Z-TF"),
                  {{"Model", "Z-TF"}, {"HWID", "0x3101"}, {"IsZ3100Device", "1"}, {"T&FEnable", "1"}},
                  {"GeneralInfo"}, QStringLiteral("\n[TFSetting]\nRulesSum=48\n")});
        // The fixture registered the built pages as the program does; the double answers for the
        // program's dialogs.
        SetTFItemDialogs(&m_itemDialogs);
        // The frame comes last, when the models and the double are in place.
        ShowFrame();
    }

    // Null if the page's window is not a canvas. The form must already have a rule page, so call
    // this only after a rule tab has been shown.
    CTFCanvasWnd* Canvas() { return dynamic_cast<CTFCanvasWnd*>(Form()->RulePage()->Window()); }
    // The configuration shown under the rule editor tab.
    CTFproperty* ShowEditor(CDeviceConfig* config)
    {
        // The configuration is selected first because the tab shows the rules of whatever is
        // selected.
        Select(config);
        SelectTab(CSettingForm::kRuleEditorTab);
        return RulesOf(config);
    }

    // Logs each request and answers with answerName. It is installed by address, so it has to be a
    // member and not a local of the constructor.
    CScriptedItemDialogs m_itemDialogs;
};

TEST_F(RuleTabTest, TheRuleEditorTabShowsTheCanvasWhereThePlaceholderStood)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kRuleEditorTab);
    ASSERT_NE(Form()->RulePage(), nullptr);
    // The form and the rules must refer to one and the same page object, not to two pages of equal
    // content.
    EXPECT_EQ(Form()->RulePage(), rules->GetPageWindow() ? dynamic_cast<IRulePage*>(rules->GetPageWindow()) : nullptr);
    CTFCanvasWnd* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(Form()->RulePage()->Window()->findChild<CPlaceholderPage*>(), nullptr);
    EXPECT_FALSE(canvas->isHidden());
    // The page leaves 2 pixels at the left, 30 at the top, 3 at the right and 5 at the bottom. In
    // a form of 1000 by 700 it would be 995 by 665.
    EXPECT_EQ(canvas->geometry(), QRect(2, 30, Form()->width() - 5, Form()->height() - 35));
    EXPECT_EQ(canvas->TemplateId(), 135);
    EXPECT_EQ(rules->GetSimulationMode(), 0);
    // A new configuration starts with one rule.
    EXPECT_EQ(rules->GetRuleCount(), 1);
    EXPECT_EQ(rules->GetDeviceConfig(), config);
    // The hidden controls of the page's template.
    EXPECT_TRUE(canvas->RunOnceButton()->isHidden());
    EXPECT_TRUE(canvas->ClearButton()->isHidden());
    EXPECT_TRUE(canvas->NumberEdit()->isHidden());
    // The canvas is what the window shows: rule 0's frame along its top.
    const QImage shown = canvas->grab().toImage();
    // Row 6 is the top of rule 0; column 500 is simply a point along that edge.
    EXPECT_EQ(shown.pixel(500, 6), kTFFrameColor);
}

TEST_F(RuleTabTest, AConfigurationReadFromAFileShowsItsRulesAtOnce)
{
    CDeviceConfig* source = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* written = RulesOf(source);
    // The page is created by hand, as no tab has shown this configuration yet and the rules are
    // edited directly.
    written->CreatePage(990, 600);
    CTFRule* second = written->AddRule(1);
    second->FindTrigger(0)->SetConfigured(1);
    second->FindTrigger(0)->SetName(QStringLiteral("Level high"));
    second->FindTrigger(0)->GetConditionData()->TriggerType = kTFTriggerEvent;
    second->FindTrigger(0)->GetConditionData()->Kind = kTFEventStartUp;
    const QString path = m_folders.WriteFile(QStringLiteral("rules.xml"), source->MakeXML());

    // 0 means the file was read. The new configuration is appended to the group, so it is at index
    // 1 behind its source.
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(path, 0), 0);
    CDeviceConfig* read = CGroupMgr::GetInstance()->GetGroup(0)->GetAt(1);
    CTFproperty* rules = ShowEditor(read);
    ASSERT_EQ(rules->GetRuleCount(), 2);
    CTFRule* rule1 = rules->FindRule(1);
    // Rules stack without a gap: the first starts at 6 and the next where the first one ends.
    EXPECT_EQ(rule1->GetTop(), 6 + rules->FindRule(0)->GetHeight());
    EXPECT_EQ(rule1->FindTrigger(0)->GetName(), "Level high");
    const QRect box = rule1->FindTrigger(0)->GetBoxRect();
    // The layout must already be done by showing the tab; an empty box would make the pixel check
    // below meaningless.
    ASSERT_FALSE(box.isEmpty());
    const QImage shown = Canvas()->grab().toImage();
    EXPECT_EQ(shown.pixel(box.left() + 1, box.center().y()), 0xFF46AAC5); // a set condition's box

    // A Z3100 configuration gets its page while it is read, before any tab shows it.
    CDeviceConfig* z = AddConfig(QStringLiteral("Z-TF"));
    // The Z configuration is now at index 2, so reading it back gives index 3. No tab is selected
    // for it, which leaves the reading itself as the only thing that can have created its page.
    const QString zPath = m_folders.WriteFile(QStringLiteral("z.xml"), z->MakeXML());
    ASSERT_EQ(Panel()->CreateDeviceConfigByXMLFile(zPath, 0), 0);
    CDeviceConfig* zRead = CGroupMgr::GetInstance()->GetGroup(0)->GetAt(3);
    IRulePage* zPage = RulePageOf(RulesOf(zRead));
    ASSERT_NE(zPage, nullptr);
    EXPECT_NE(zPage->Window(), nullptr);
    EXPECT_GE(RulesOf(zRead)->GetRuleCount(), 1);
}

TEST_F(RuleTabTest, AClickOnAnAddMarkOpensTheInstalledConditionDialog)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    CTFRule* rule = rules->FindRule(0);
    // The add mark follows a set condition. The hint is created after the condition is set, and
    // the canvas is refreshed last so that GetAddRect has its place before the click.
    rule->FindTrigger(0)->SetConfigured(1);
    rule->CreateTriggerHintText();
    rules->RefreshCanvas();
    m_itemDialogs.answerName = QStringLiteral("Door open");
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, rule->FindTrigger(0)->GetAddRect().center());
    // One request only, for condition 1 with the name proposed for it. The answer's name then
    // replaces that proposal in the rule.
    EXPECT_EQ(m_itemDialogs.log, QStringList({"condition 1 'Condition 1'"}));
    ASSERT_NE(rule->FindTrigger(1), nullptr);
    EXPECT_EQ(rule->FindTrigger(1)->GetName(), "Door open");
    // Without a double, the program's own dialog answers; here none is shown in the test run.
    EXPECT_EQ(&TFItemDialogs(), static_cast<ITFItemDialogs*>(&m_itemDialogs));
}

// With the program's own item dialogs, as start-up installs them: a click on the first gate's
// header opens the real gate dialog through the dialog runner, and its OK links the gate.
TEST_F(RuleTabTest, AGateHeaderClickOpensTheProgramsGateDialogWhoseOkLinksTheGate)
{
    // Puts the program's dialogs in place of the double installed by the constructor.
    RegisterRuleEditor();
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    CTFRule* rule = rules->FindRule(0);
    // Two set conditions give the gate something to link.
    PutCondition(*rule, 0, TFConditionData{})->SetName(QStringLiteral("Door open"));
    PutCondition(*rule, 1, TFConditionData{})->SetName(QStringLiteral("Door closed"));
    rule->CreateTriggerHintText();
    rules->RefreshCanvas();
    CTFGate* gate = rule->FindGateById(0);
    ASSERT_EQ(gate->IsUsed(), 0);
    QStringList shown;
    // The runner is called where the dialog would be run and its return value counts as the
    // dialog's result. It captures locals by reference, so it must be removed before the test
    // ends.
    SetTFDialogRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        auto* gateDialog = qobject_cast<CLogicSelectedDlg*>(&dialog);
        // An unexpected dialog is turned down so that the test goes on; its title is already
        // recorded and fails the check on the titles.
        if (!gateDialog)
            return int(QDialog::Rejected);
        QTest::mouseClick(gateDialog->TypeButton(OR_LOGIC), Qt::LeftButton);
        // Checking every row offers the gate both conditions, in the order of the list.
        for (int row = 0; row < gateDialog->ConnectedObjects()->count(); ++row)
            gateDialog->ConnectedObjects()->item(row)->setCheckState(Qt::Checked);
        QTest::mouseClick(gateDialog->OkButton(), Qt::LeftButton);
        // The OK click has set this result; passing it on lets the caller store the choice as
        // after a real dialog.
        return dialog.result();
    });
    // A point inside the header, 20 pixels into its text and 5 below the top edge of the box.
    const QPoint header(gate->GetHeaderTextRect().left() + 20, gate->GetBoxRect().top() + 5);
    // Item rectangles are in canvas coordinates and a click is in window coordinates, so the
    // scroll position is taken off. Scrolled down by 30, a header at 200 is clicked at 170.
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, header - rules->GetScrollPosition());
    SetTFDialogRunner({});
    EXPECT_EQ(shown, QStringList({"Logic Gate Setting"}));
    EXPECT_EQ(gate->IsUsed(), 1);
    EXPECT_EQ(gate->GetLogicType(), OR_LOGIC);
    EXPECT_EQ(gate->GetConnectedTriggers(), std::vector<CTFTrigger*>({rule->FindTrigger(0), rule->FindTrigger(1)}));
    // The link is kept on both sides, so the condition must know its gate as well.
    EXPECT_EQ(rule->FindTrigger(1)->GetConnectedGates(), std::vector<CTFGate*>({gate}));
}

// With the program's own item dialogs: a click on the add mark opens the real condition dialog,
// whose OK stores the new condition's record and name in the rule.
TEST_F(RuleTabTest, AnAddMarkClickOpensTheProgramsConditionDialogWhoseOkStoresTheCondition)
{
    RegisterRuleEditor();
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    CTFRule* rule = rules->FindRule(0);
    rule->FindTrigger(0)->SetConfigured(1);
    rule->CreateTriggerHintText();
    rules->RefreshCanvas();
    QStringList shown;
    SetTFDialogRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        auto* conditionDialog = qobject_cast<CTriggerSettingDlg*>(&dialog);
        if (!conditionDialog)
            return int(QDialog::Rejected);
        // The dialog opens with the name proposed for the next condition, numbered from 0.
        EXPECT_EQ(conditionDialog->NameEdit()->text(), QStringLiteral("Condition 1"));
        conditionDialog->NameEdit()->setText(QStringLiteral("Power back"));
        QTest::mouseClick(conditionDialog->OkButton(), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, rule->FindTrigger(0)->GetAddRect().center() - rules->GetScrollPosition());
    SetTFDialogRunner({});
    EXPECT_EQ(shown, QStringList({"Condition Setting"}));
    ASSERT_NE(rule->FindTrigger(1), nullptr);
    EXPECT_EQ(rule->FindTrigger(1)->GetName(), QStringLiteral("Power back"));
    EXPECT_EQ(rule->FindTrigger(1)->IsConfigured(), 1);
    // Only the name was changed, so type, kind and source are the values the dialog offers by
    // itself.
    const TFConditionData& data = *rule->FindTrigger(1)->GetConditionData();
    EXPECT_EQ(data.TriggerType, kTFTriggerEvent);
    EXPECT_EQ(data.Kind, kTFEventStartUp);
    EXPECT_EQ(data.SourceRef, 7);
}

// With the program's own item dialogs: a click on the add button behind a used gate adds the next
// gate and opens the real gate dialog for it, whose OK keeps the gate and links it.
TEST_F(RuleTabTest, AGatesAddButtonOpensTheProgramsGateDialogForTheNextGate)
{
    RegisterRuleEditor();
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    CTFRule* rule = rules->FindRule(0);
    // Conditions 0 and 1 will feed the first gate; 2 and 3 stay free for the second.
    for (int i = 0; i < 4; ++i)
        PutCondition(*rule, i, TFConditionData{})->SetName(QStringLiteral("Condition %1").arg(i));
    CTFGate* first = UseGate(*rule, 0, AND_LOGIC);
    Feed(first, rule->FindTrigger(0));
    Feed(first, rule->FindTrigger(1));
    // Wires are built once both inputs are linked, and the add buttons are worked out after that.
    first->BuildWires();
    rule->UpdateAddButtons(1);
    rule->CreateTriggerHintText();
    rules->RefreshCanvas();
    // Without the button the click below would land on nothing and the test would fail far from
    // the cause.
    ASSERT_TRUE(first->HasAddButton());
    QStringList shown;
    QStringList offered;
    SetTFDialogRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        auto* gateDialog = qobject_cast<CLogicSelectedDlg*>(&dialog);
        if (!gateDialog)
            return int(QDialog::Rejected);
        QTest::mouseClick(gateDialog->TypeButton(AND_LOGIC), Qt::LeftButton);
        for (int row = 0; row < gateDialog->ConnectedObjects()->count(); ++row) {
            QListWidgetItem* item = gateDialog->ConnectedObjects()->item(row);
            offered << item->text();
            // Rows are matched by the object behind them, not by their text or position.
            if (gateDialog->ObjectOf(item) == rule->FindTrigger(2) || gateDialog->ObjectOf(item) == rule->FindTrigger(3))
                item->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(gateDialog->OkButton(), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, first->GetAddClickRect().center() - rules->GetScrollPosition());
    SetTFDialogRunner({});
    EXPECT_EQ(shown, QStringList({"Logic Gate Setting"}));
    // Conditions already linked to the first gate are still offered to the next one.
    EXPECT_EQ(offered, QStringList({"Condition 0", "Condition 1", "Condition 2", "Condition 3"}));
    // The new gate takes the next id. Only the two checked conditions may be linked to it.
    CTFGate* added = rule->FindGateById(1);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->IsUsed(), 1);
    EXPECT_EQ(added->GetLogicType(), AND_LOGIC);
    EXPECT_EQ(added->GetConnectedTriggers(), std::vector<CTFTrigger*>({rule->FindTrigger(2), rule->FindTrigger(3)}));
}

// With the program's own item dialogs: a click on an action box opens the real action dialog,
// whose OK stores the chosen timer action and its name in the rule.
TEST_F(RuleTabTest, AnActionBoxClickOpensTheProgramsActionDialogWhoseOkStoresTheAction)
{
    RegisterRuleEditor();
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    // The Timer action needs a timer to refer to. The list owns it after the move, so it is not
    // used through this pointer again.
    auto timer = std::make_unique<TFTimerItem>();
    timer->name = QStringLiteral("Pump timer");
    // The index differs from its position in the list, which is 0, so the check on Word1 can tell
    // the two apart.
    timer->index = 3;
    rules->GetTimerList()->list.push_back(std::move(timer));
    CTFRule* rule = rules->FindRule(0);
    CTFThenEvent* action = rule->FindThenEvent(0);
    ASSERT_NE(action, nullptr);
    rules->RefreshCanvas();
    QStringList shown;
    SetTFDialogRunner([&](QDialog& dialog) {
        shown << dialog.windowTitle();
        auto* actionDialog = qobject_cast<CEventBaseTypeSettingDlg*>(&dialog);
        if (!actionDialog)
            return int(QDialog::Rejected);
        CEventSettingDlg& page = *actionDialog->Page();
        const int row = page.TypeList()->findText(QStringLiteral("Timer"));
        // findText gives -1 when the entry is missing.
        EXPECT_GE(row, 0);
        page.TypeList()->setCurrentIndex(row);
        // QComboBox emits activated only for a choice made by the user, so the signal is sent by
        // hand for the page to react to the new type.
        emit page.TypeList()->activated(row);
        page.StateButton(1)->setChecked(true);
        actionDialog->NameEdit()->setText(QStringLiteral("Stop pump"));
        QTest::mouseClick(actionDialog->OkButton(), Qt::LeftButton);
        return dialog.result();
    });
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, action->GetBoxRect().center() - rules->GetScrollPosition());
    SetTFDialogRunner({});
    EXPECT_EQ(shown, QStringList({"Action Settings"}));
    EXPECT_EQ(action->GetName(), QStringLiteral("Stop pump"));
    EXPECT_EQ(action->IsConfigured(), 1);
    const TFActionData& data = *action->GetActionData();
    EXPECT_EQ(data.EventType, kTFEventDevice);
    EXPECT_EQ(data.PropertyType, kTFActionTimer);
    // Word1 is the index of the timer and Word2 the chosen state; that both are 3 is chance.
    EXPECT_EQ(data.Word1, 3);
    EXPECT_EQ(data.Word2, 3) << "Stop";
}

TEST_F(RuleTabTest, TheSimulatorTabShowsTheRulesInSimulationMode)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = RulesOf(config);
    // Creates the page, and with it rule 0, before any rule tab is shown.
    rules->CreatePage(990, 600);
    CTFRule* rule = rules->FindRule(0);
    // The simulator takes only complete rules, so the condition and the action are both set before
    // the tab is chosen.
    rule->FindTrigger(0)->SetConfigured(1);
    rule->FindThenEvent(0)->SetConfigured(1);
    Select(config);
    SelectTab(CSettingForm::kSimulatorTab);
    ASSERT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kSimulatorTab);
    EXPECT_EQ(m_prompter.Count(), 0u);
    EXPECT_EQ(rules->GetSimulationMode(), 1);
    // The mode is passed on to each rule, which decides by it what it draws and answers.
    EXPECT_EQ(rule->GetSimulationMode(), 1);
    EXPECT_FALSE(Canvas()->isHidden());
    // The button places are computed again under the new mode; a rule in simulation has no delete
    // button.
    rule->UpdateRuleButtonRect();
    rule->UpdateAddDeleteRect();
    EXPECT_TRUE(rule->GetDeleteRect().isEmpty());
    QTest::mouseClick(Canvas(), Qt::LeftButton, {}, rule->FindTrigger(0)->GetBoxRect().center());
    // A click on a condition that would open its dialog in the editor opens none here.
    EXPECT_TRUE(m_itemDialogs.log.isEmpty());

    // An incomplete rule keeps the editor.
    rule->AddTrigger(1)->SetConfigured(1);
    // The rules are checked on entering the simulator tab, so the test has to leave it first.
    SelectTab(CSettingForm::kSettingsTab);
    SelectTab(CSettingForm::kSimulatorTab);
    // The refusal leads to the rule editor, where the rule can be completed, and not back to the
    // settings tab.
    EXPECT_EQ(Form()->GetCurrentTabKind(), CSettingForm::kRuleEditorTab);
    EXPECT_EQ(m_prompter.Last().stringId, 60098);
    EXPECT_EQ(rules->GetSimulationMode(), 0);
}

TEST_F(RuleTabTest, ScrollBarsWheelMenuTooltipAndKeys)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    CTFproperty* rules = ShowEditor(config);
    // Two more rules make the content taller than the page, which brings out the scroll bar.
    rules->AddRule(1);
    rules->AddRule(2);
    CTFCanvasWnd* canvas = Canvas();
    QScrollBar* bar = canvas->VerticalBar();
    ASSERT_FALSE(bar->isHidden());
    // The bar holds the canvas's classic range: the last bottom plus 600, a page of 300.
    EXPECT_EQ(bar->pageStep(), 300);
    // The canvas keeps its range as a Windows scroll bar does, with the page included in max,
    // while the maximum of a QScrollBar is the last position reached. For a max of 1200 that is
    // 1200 - 300 + 1 = 901.
    EXPECT_EQ(bar->maximum(), rules->GetVScroll().max - 300 + 1);

    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(rules->GetVScroll().pos, 30);
    EXPECT_EQ(bar->value(), 30);
    // A page action moves by 120, from 30 to 150, and not by the page size of 300.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), 150);
    // A delta of -15 is an eighth of a usual wheel notch, yet it scrolls down by 120, from 150 to
    // 270.
    QWheelEvent wheel(QPointF(100, 100), canvas->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -15),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas, &wheel);
    EXPECT_EQ(rules->GetVScroll().pos, 270);
    EXPECT_EQ(bar->value(), 270);
    // Back at the top, canvas and window coordinates agree vertically, so the item centres below
    // are used without correction.
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(rules->GetVScroll().pos, 0);

    // A right click on a set item of the selected rule offers "Delete..." and it deletes it.
    CTFRule* rule = rules->FindRule(0);
    rule->FindThenEvent(0)->SetConfigured(1);
    rule->CreateThenHintText();
    CTFThenEvent* then1 = rule->AddThenEvent(1);
    then1->SetConfigured(1);
    rules->RefreshCanvas();
    // Read after the refresh, which gives the new action its place.
    const QPoint at = then1->GetBoxRect().center();
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
    QApplication::sendEvent(canvas, &menuEvent);
    // The canvas keeps its popup menu, so the test can read and trigger the entry without a modal
    // loop. The checks guard the use of front().
    ASSERT_NE(canvas->PopupMenu(), nullptr);
    ASSERT_EQ(canvas->PopupMenu()->actions().size(), 1);
    EXPECT_EQ(canvas->PopupMenu()->actions().front()->text(), "Delete...");
    canvas->PopupMenu()->actions().front()->trigger();
    // The action is looked up by its number; then1 must not be used once the entry has been
    // triggered.
    EXPECT_EQ(rule->FindThenEvent(1), nullptr);

    // The tooltip shows over a set condition.
    CTFTrigger* c0 = rule->FindTrigger(0);
    c0->SetConfigured(1);
    c0->GetConditionData()->TriggerType = kTFTriggerEvent;
    c0->GetConditionData()->Kind = kTFEventStartUp;
    rules->RefreshCanvas();
    const QPoint over = c0->GetBoxRect().center();
    // The move comes before the help event because it is the move that finds the item and prepares
    // its text.
    QMouseEvent move(QEvent::MouseMove, QPointF(over), canvas->mapToGlobal(QPointF(over)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    EXPECT_EQ(rules->GetToolTipText(), "System Start-Up = TRUE");
    QHelpEvent help(QEvent::ToolTip, over, canvas->mapToGlobal(over));
    QApplication::sendEvent(canvas, &help);
    EXPECT_EQ(QToolTip::text(), "System Start-Up = TRUE");
    // The tooltip belongs to the whole application and would otherwise stay for later tests.
    QToolTip::hideText();

    // Enter and Escape never close the page, even inside a dialog.
    QDialog host;
    IRulePage* page = RulePageOf(RulesOf(AddConfig(QStringLiteral("N-TF"))));
    page->CreatePage(&host, 990, 600);
    page->Window()->show();
    host.show();
    QTest::keyClick(page->Window(), Qt::Key_Escape);
    QTest::keyClick(page->Window(), Qt::Key_Return);
    // Visibility is the telling check: the result is also 0 for a dialog that was rejected.
    EXPECT_TRUE(host.isVisible());
    EXPECT_EQ(host.result(), 0);
}

TEST_F(RuleTabTest, TheNumberEditFiltersKeysAndCommitsWhenItLosesTheFocus)
{
    CDeviceConfig* config = AddConfig(QStringLiteral("N-TF"));
    ShowEditor(config);
    QLineEdit* edit = Canvas()->NumberEdit();
    // Events are sent straight to the edit, as it is hidden and would not get typed keys or the
    // focus.
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(edit, &letter);
    EXPECT_EQ(edit->text(), "");
    // Stops the test if nothing was prompted, since the next check reads the last prompt.
    ASSERT_EQ(m_prompter.Count(), 1u);
    EXPECT_EQ(m_prompter.Last().text, "Please enter number");
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    QApplication::sendEvent(edit, &digit);
    EXPECT_EQ(edit->text(), "7");
    // Still the one prompt from the letter: a digit is accepted silently.
    EXPECT_EQ(m_prompter.Count(), 1u);
    // Leaving it commits (here no condition is served, so nothing is written) and empties it.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(edit->text(), "");
    // Losing the focus with no condition served must not bring up a message either.
    EXPECT_EQ(m_prompter.Count(), 1u);
}

} // namespace
