/*
 * Drives the panes from code much as a user would, to bring the window into a chosen state for a
 * picture. The helpers change selections through the widgets themselves, so the ordinary signal
 * handlers do the work, and they answer false or null when the target is absent. ChooseTab() goes
 * further and also selects a gate or runs a short simulation. Settle() lets the event loop catch
 * up between steps.
 */
#include "PictureSteps.h"

#include "DeviceForm.h"
#include "DeviceSettingDlg.h"
#include "GalleryFixture.h"
#include "MainFrame.h"
#include "SettingForm.h"

#include "IOBasePage.h"
#include "InCellListCtrl.h"
#include "IOSetting.h"
#include "ListCtrlEx.h"
#include "TFRulePage.h"
#include "TFSimulatorOperator.h"

#include "TFGate.h"
#include "TFRule.h"
#include "TFproperty.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTreeWidget>

using galleryfixture::kSelectedGateId;
using galleryfixture::RulesOf;

namespace picturesteps {

namespace {

// A click on the box of a used gate of the first rule, as the user selects a gate: the picture
// shows the selection's wires. Nothing when the rules have no such gate.
void SelectFixtureGate(CSettingForm* form)
{
    // A null page, rule set or rule carries through to canvas or gate, so one test below covers
    // the chain.
    IRulePage* page = form->RulePage();
    QWidget* canvas = page ? page->Window() : nullptr;
    CTFproperty* rules = RulesOf(form->CurrentObject().Config());
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFGate* gate = rule ? rule->FindGateById(kSelectedGateId) : nullptr;
    if (!canvas || !gate || !gate->IsUsed())
        return;
    // The box lies in rule coordinates; subtracting the scroll position gives the canvas point. A
    // centre of (300, 200) scrolled by (100, 50) is clicked at (200, 150).
    const QPointF point = QPointF(gate->GetBoxRect().center() - rules->GetScrollPosition());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The second button argument is what remains held: left during the press, none at the
        // release.
        QMouseEvent click(type, point, canvas->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &click);
    }
}

// The simulator of the shown rule page run for a few cycles from a fixed start, with the Modbus
// host status changed on the way, as a user tries the rules; paused at the end, so the pictures
// stay as the cycles left them.
void RunFixtureSimulation(CSettingForm* form)
{
    TFSimulatorOperator* simulator = SimulatorOf(form);
    if (!simulator)
        return;
    simulator->move(0, 0);
    simulator->DatePicker()->setDate(QDate(2026, 7, 1));
    simulator->TimePicker()->setTime(QTime(8, 0, 0));
    simulator->OnRun();
    constexpr int kTicks = 3;
    for (int tick = 0; tick < kTicks; ++tick) {
        simulator->OnTick();
        // The input changes once, after the first of the three ticks, so two ticks follow the
        // change. The break limits it to the first status row.
        if (tick != 0)
            continue;
        for (const auto& row : simulator->Rows()) {
            if (row->rowKind != TFSimulatorInputRow::kStatus)
                continue;
            simulator->OnInputClick(simulator->LineOf(row.get()), 2);
            break;
        }
    }
    // The same call started the run before the loop; here it pauses it.
    simulator->OnRun();
    Settle(100);
}

} // namespace

// Processes events instead of sleeping, so paints, timers and queued signals get their turn. The
// time is checked only between rounds, so it can last longer than asked; 0 returns at once without
// processing anything.
void Settle(int milliseconds)
{
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

CDeviceConfig* SelectConfig(CMainFrame* frame, int position)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    QTreeWidgetItem* root = panel->ConfigRoot();
    if (!root || position < 0 || position >= root->childCount())
        return nullptr;
    panel->ShowTree(1);
    panel->ConfigTree()->setCurrentItem(root->child(position));
    // Lets events queued by the selection run before the caller goes on.
    Settle(50);
    return CDeviceForm::ObjectOf(root->child(position)).Config();
}

// Lists each top-level item followed by its direct children. Deeper items are left out, so
// ChooseItem() cannot find them.
std::vector<QTreeWidgetItem*> TreeItems(QTreeWidget* tree)
{
    std::vector<QTreeWidgetItem*> items;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* head = tree->topLevelItem(i);
        items.push_back(head);
        for (int c = 0; c < head->childCount(); ++c)
            items.push_back(head->child(c));
    }
    return items;
}

bool SelectPageRow(CSettingForm* form, int row)
{
    CSettingPage* page = form->SettingTree()->CurrentPage();
    CListCtrl* list = page ? page->findChild<CListCtrl*>() : nullptr;
    if (!list || row < 0 || row >= list->GetItemCount())
        return false;
    // Makes column 0 current while the Rows flag widens the selection to the whole row, replacing
    // the old one.
    list->setCurrentCell(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

bool ChoosePageTab(CSettingForm* form, int tab)
{
    CSettingPage* page = form->SettingTree()->CurrentPage();
    auto* tabs = page ? page->findChild<QTabWidget*>() : nullptr;
    if (!tabs || tab < 0 || tab >= tabs->count())
        return false;
    tabs->tabBar()->setCurrentIndex(tab);
    return true;
}

bool ChooseItem(CSettingForm* form, int id)
{
    QTreeWidget* tree = form->SettingTree()->Tree();
    for (QTreeWidgetItem* item : TreeItems(tree)) {
        // An item without this role reads as 0, so an id of 0 would match the first such item.
        if (item->data(0, CDeviceSettingDlg::kItemIdRole).toInt() == id) {
            tree->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

TFSimulatorOperator* SimulatorOf(CSettingForm* form)
{
    // The cast gives null both for no page and for a page of another type.
    auto* page = dynamic_cast<CTFRulePage*>(form->RulePage());
    return page ? page->SimulatorWindow() : nullptr;
}

bool PickIoType(CSettingForm* form, int typeId)
{
    QWidget* page = form->SettingTree()->CurrentPage();
    auto* types = page ? page->findChild<QComboBox*>(QStringLiteral("IoTypeList")) : nullptr;
    const int index = types ? types->findData(typeId) : -1;
    if (index < 0)
        return false;
    types->setCurrentIndex(index);
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so handlers
    // listening to it need this.
    emit types->activated(index);
    return true;
}

bool ChooseTab(CSettingForm* form, int kind)
{
    QTabBar* tabs = form->TabBar();
    for (int i = 0; i < tabs->count(); ++i) {
        // Tabs are matched by the kind stored with them, not by position.
        if (tabs->tabData(i).toInt() == kind) {
            tabs->setCurrentIndex(i);
            if (kind == CSettingForm::kRuleEditorTab) {
                Settle(50);
                SelectFixtureGate(form);
            } else if (kind == CSettingForm::kSimulatorTab) {
                Settle(50);
                RunFixtureSimulation(form);
            }
            return true;
        }
    }
    return false;
}

bool ChooseIOType(CSettingForm* form, int typeId)
{
    // Selecting the item first brings up the page the cast below expects; a page of another type
    // ends in false.
    if (!ChooseItem(form, CIOSetting::kItemId))
        return false;
    auto* page = qobject_cast<CIOSetting*>(form->SettingTree()->CurrentPage());
    const int index = page ? page->TypeList()->findData(typeId) : -1;
    if (index < 0)
        return false;
    page->TypeList()->setCurrentIndex(index);
    emit page->TypeList()->activated(index);
    // Asked for only after activated(), whose handlers may switch the shown page.
    if (CIOBasePage* shown = page->GetCurrentPage())
        shown->List()->selectRow(0);
    return true;
}

} // namespace picturesteps
