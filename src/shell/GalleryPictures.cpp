/*
 * Renders views of the running main window and of standalone dialogs into image files. Each public
 * function selects a configuration or page by its arguments, puts the widgets into a fixed state,
 * gives the event loop time through Settle, and then grabs the widget and saves it. The result is
 * true only when every step succeeded and the image was written, so a missing configuration, tab,
 * rule or page is reported as false. The functions share the main window and the fixture's data
 * model: selections and edits made for one picture stay there for the next.
 */
#include "GalleryPictures.h"

#include "DeviceForm.h"
#include "GalleryFixture.h"
#include "MainFrame.h"
#include "PictureSteps.h"
#include "SettingForm.h"

#include "ConflictDlg.h"
#include "EventBaseTypeSettingDlg.h"
#include "InCellListCtrl.h"
#include "ListCtrlEx.h"
#include "LogicSelectedDlg.h"
#include "MassDeployContainer.h"
#include "MassDeployFwrUpdatePage.h"
#include "MassDeployImportPage.h"
#include "MassDeployPage.h"
#include "AddressFieldText.h"
#include "IPAddressCtrl.h"
#include "P2PRuleSettingDlg.h"
#include "PhoneEdit.h"
#include "TFContentSetting.h"
#include "TFContentSettingSMS.h"
#include "TFKeywordMenu.h"
#include "TFSimulatorOperator.h"
#include "TriggerSettingDlg.h"

#include "TFGate.h"
#include "TFRule.h"
#include "TFThenEvent.h"
#include "TFTrigger.h"
#include "TFproperty.h"

#include "DeviceConfig.h"
#include "DeviceConfigGroup.h"
#include "DeviceConfigSlot.h"
#include "DeviceMgr.h"
#include "GroupMgr.h"
#include "StringTable.h"
#include "properties/DeviceIOProperty.h"
#include "properties/DeviceP2PPropertyEx.h"
#include "properties/IOChannelSetting.h"

#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTreeWidget>

#include <memory>

using galleryfixture::kRichRulesConfig;
using galleryfixture::kSelectedGateId;
using galleryfixture::RulesOf;
using picturesteps::ChooseTab;
using picturesteps::SelectConfig;
using picturesteps::Settle;
using picturesteps::SimulatorOf;

namespace gallerypictures {

namespace {

// "<config>:<number>" into its two numbers.
bool SplitPair(const QString& text, int& config, int& number)
{
    // Exactly two parts are needed: "2:15" gives configuration 2 and number 15, while "2", "2:1:5"
    // and "2:x" return false. Ranges aren't checked, so "-1:3" passes here. The outputs count only
    // when the result is true, since a failed toInt still writes 0.
    const QStringList parts = text.split(u':');
    bool configOk = false;
    bool numberOk = false;
    if (parts.size() == 2) {
        config = parts[0].toInt(&configOk);
        number = parts[1].toInt(&numberOk);
    }
    return configOk && numberOk;
}

// The rows an engineer fills in before "Submit": the first two devices ticked, one linked to a
// configuration of its model (the configuration update) and one with a file in its file cell.
void FillPicturedRows(CMassDeployBasePage* page, int operation)
{
    // Rows 0 and 1 are addressed directly below, so a shorter list is left untouched.
    CInCellListCtrl* list = page->DeviceList();
    if (list->GetItemCount() < 2)
        return;
    if (operation == CMassDeployPage::IDS_UPDATE_CONFIG) {
        CDevice* device = page->DeviceOfRow(0);
        CGroupMgr* groups = CGroupMgr::GetInstance();
        // The hardware ID is compared as text: the number 0xABC becomes "0xabc", in lower case and
        // without padding.
        const QString id = QString::asprintf("0x%x", device->GetRecord().ModHwId);
        // Only group 0 is searched, and the group count is tested before GetGroup(0) is reached.
        // The first configuration whose main unit matches under either of its two hardware IDs
        // wins; without a match the device stays unlinked and the rows are filled all the same.
        for (int i = 0; groups->GetGroupCount() > 0 && i < groups->GetGroup(0)->GetCount(); ++i) {
            CDeviceConfig* config = groups->GetGroup(0)->GetAt(i);
            if (config->GetSlot(0) && (config->GetSlot(0)->GetHWID() == id || config->GetSlot(0)->GetWTHWID() == id)) {
                const ConfigGuid& guid = config->GetGUID();
                uint32_t words[4] = {};
                // Packs the 16 GUID bytes into four words, lowest byte first: bytes 78 56 34 12
                // (hex) become 0x12345678.
                for (int w = 0; w < 4; ++w)
                    for (int b = 0; b < 4; ++b)
                        words[w] |= uint32_t(guid[size_t(4 * w + b)]) << (8 * b);
                device->SetConfig(config);
                device->SetConfigGUID(words[0], words[1], words[2], words[3]);
                break;
            }
        }
        // The link above was set on the device and not in the list, so the page loads its devices
        // again. The file text and the ticks are written to the list after this.
        page->LoadDevices(nullptr);
        const QString file = QStringLiteral("/home/engineer/configs/pump-north.cfg");
        // The path goes both into the visible cell and into the device's own record, so the two
        // agree.
        list->SetItemText(1, CMassDeployImportPage::kColFile, file);
        page->DeviceOfRow(1)->SetKeyFilePath(file);
    } else if (operation == CMassDeployPage::IDS_UPDATE_FIRMWARE) {
        const QString file = QStringLiteral("/home/engineer/firmware/N7600-v3.4.7.hfm");
        for (int row : {0, 1}) {
            list->SetItemText(row, CMassDeployFwrUpdatePage::kColFile, file);
            page->DeviceOfRow(row)->SetKeyFilePath(file);
        }
    } else if (operation == CMassDeployPage::IDS_CHANGE_IP || operation == CMassDeployPage::IDS_CHANGE_NAME) {
        // New values typed into the first two rows, so "Restore" stands enabled.
        const bool address = operation == CMassDeployPage::IDS_CHANGE_IP;
        const int column = address ? int(CMassDeployBasePage::kColAddress) : int(CMassDeployBasePage::kColDeviceName);
        const QString values[] = {address ? QStringLiteral("192.168.10.21") : QStringLiteral("Boiler-House-1"),
                                  address ? QStringLiteral("192.168.10.22") : QStringLiteral("Pump-North-2")};
        for (int row : {0, 1})
            list->SetItemText(row, column, values[row]);
        // The cells are filled by code and not by typing, so the button is enabled explicitly.
        if (IMassDeployContainer* container = page->GetContainer())
            container->EnableRestore(true);
    } else if (operation == CMassDeployPage::IDS_LOCATE) {
        // The one device to find on site.
        list->SetCheck(0, true);
        // Leaves before the loop below, which would tick the second row too.
        return;
    }
    for (int row : {0, 1})
        list->SetCheck(row, true);
}

// A content editor over the placeholder of a white host, as its owner pages embed it, for the
// gallery's first configuration (an N7600-C8A2), holding fixed keywords and those of its first
// two channels.
bool SaveContentEditorView(CMainFrame* frame, bool sms, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, 0);
    CDeviceConfigSlot* mainUnit = config ? config->GetSlot(0) : nullptr;
    auto* io = mainUnit ? dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO)) : nullptr;
    // Both channels are dereferenced below, so two are demanded even for the SMS text, which names
    // only the first.
    if (!io || io->GetChannelCount() < 2)
        return false;
    const CIOChannelSetting& first = *io->GetChannel(0);
    const CIOChannelSetting& second = *io->GetChannel(1);
    QWidget host;
    host.setPalette(QPalette(Qt::white));
    host.setAutoFillBackground(true);
    auto* placeholder = new QWidget(&host);
    placeholder->setGeometry(8, 8, 10, 10);
    placeholder->hide();
    // Declared after the host so that it is destroyed first. A Qt child deleted before its parent
    // removes itself from the parent's children; in the opposite order the host would delete the
    // editor and this pointer would delete it again.
    std::unique_ptr<CTFContentSettingBase> editor;
    TFMessageContent content;
    if (sms) {
        editor = std::make_unique<CTFContentSettingSMS>(&host);
        content.text = QStringLiteral("%1 is %2 since $<TIME>").arg(first.GetAlias(), TFKeywordMenu::MakeChannelKeyword(first, 0));
    } else {
        editor = std::make_unique<CTFContentSetting>(&host);
        // All four values go into one arg call, which replaces the markers in a single pass. With
        // chained calls, an alias that itself contains "%2" would be filled in by the next value.
        content.text = QStringLiteral("$<DATE> $<TIME> $<NAME> ($<IP>): %1=%2, %3=%4")
                           .arg(first.GetAlias(), TFKeywordMenu::MakeChannelKeyword(first, 0), second.GetAlias(),
                                TFKeywordMenu::MakeChannelKeyword(second, 0));
    }
    editor->SetDeviceConfig(config);
    if (!editor->CreateOver(&host, placeholder))
        return false;
    editor->SetContent(content);
    // Leaves 8 pixels on each side, matching the placeholder's offset: an editor of 400 by 200
    // gets a host of 416 by 216. The size is read only after CreateOver has built the editor.
    host.resize(editor->width() + 16, editor->height() + 16);
    host.show();
    Settle(300);
    return host.grab().save(image);
}

// The phone book of the gallery's first configuration with its fixture entries, the first
// selected.
bool SavePhoneBookView(CMainFrame* frame, const QString& image)
{
    CPhoneEdit dialog(SelectConfig(frame, kRichRulesConfig));
    if (dialog.List()->GetItemCount() == 0)
        return false;
    dialog.List()->setCurrentCell(0, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // show returns at once, whereas exec would wait for somebody to close the dialog. The dialog
    // is a local object and goes away when the function returns.
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The peer-to-peer rule dialog adding a rule to the gallery's first configuration: DI 3 of an
// X-D16 in slot 1 of a remote unit drives DO 1.
bool SaveP2PRuleDialogView(CMainFrame* frame, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, kRichRulesConfig);
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    auto* p2p = head ? dynamic_cast<CDeviceP2PPropertyEx*>(head->GetPropertyByType(kPropP2P)) : nullptr;
    if (!p2p)
        return false;
    CP2PRuleSettingDlg dialog(EP2PRuleMode::Add, -1, *p2p, *config);
    SetIPAddressCtrlText(*dialog.RemoteAddress(), QStringLiteral("192.168.1.50"));
    // Chooses an entry as a user would. Setting the index from code doesn't emit activated, so the
    // signal is sent by hand for handlers that listen to it. findText matches the whole text by
    // default, so "1" doesn't find "10"; a missing entry gives false.
    const auto pick = [](QComboBox* list, const QString& text) {
        const int at = list->findText(text);
        if (at < 0)
            return false;
        list->setCurrentIndex(at);
        emit list->activated(at);
        return true;
    };
    // The picks run from left to right and stop at the first missing entry, so the module is
    // chosen before either channel. A failed pick ends the function before the dialog is shown.
    if (!pick(dialog.RemoteSlotList(), QStringLiteral("1")) || !pick(dialog.ModuleList(), QStringLiteral("X-D16")) ||
        !pick(dialog.RemoteChannelList(), QStringLiteral("3")) || !pick(dialog.LocalChannelList(), QStringLiteral("1")))
        return false;
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The gate dialog for the selected gate of the gallery's rich rule, its links ticked.
bool SaveGateDialogView(CMainFrame* frame, const QString& image)
{
    CTFproperty* rules = RulesOf(SelectConfig(frame, kRichRulesConfig));
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFGate* gate = rule ? rule->FindGateById(kSelectedGateId) : nullptr;
    if (!gate)
        return false;
    // The gate is found by its ID, but the dialog is opened on its position in the layers.
    CLogicSelectedDlg dialog(*rule, gate->GetLayerPosition());
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The condition dialog for the gallery's rich rule's first condition, a DI event.
bool SaveConditionDialogView(CMainFrame* frame, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, kRichRulesConfig);
    CTFproperty* rules = RulesOf(config);
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFTrigger* condition = rule ? rule->FindTrigger(0) : nullptr;
    if (!condition)
        return false;
    CTriggerSettingDlg dialog(condition->GetName(), *condition, config);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}

// The action dialog for the gallery's rich rule's first THEN action, made a DO action that
// switches the main unit's first DO channel off.
bool SaveActionDialogView(CMainFrame* frame, const QString& image)
{
    CDeviceConfig* config = SelectConfig(frame, kRichRulesConfig);
    CTFproperty* rules = RulesOf(config);
    CTFRule* rule = rules ? rules->FindRule(0) : nullptr;
    CTFThenEvent* action = rule ? rule->FindThenEvent(0) : nullptr;
    CDeviceConfigSlot* mainUnit = config ? config->GetSlot(0) : nullptr;
    auto* io = mainUnit ? dynamic_cast<CDeviceIOProperty*>(mainUnit->GetPropertyByType(kPropIO)) : nullptr;
    if (!action || !io)
        return false;
    // Takes the first DO channel, skipping null entries and other types. Without one the action
    // keeps its present data and the dialog is still pictured.
    for (uint32_t i = 0; i < io->GetChannelCount(); ++i) {
        const CIOChannelSetting* channel = io->GetChannel(i);
        if (!channel || channel->GetType() != kIoTypeDO)
            continue;
        TFActionData& data = *action->GetActionData();
        data.EventType = kTFEventDevice;
        data.PropertyType = kTFActionDO;
        data.Word1 = kIoTypeDO;
        data.Word2 = 1;
        data.TargetSlot = mainUnit;
        data.Word4 = 0;
        // The index counts all channels of the unit, not just the DO ones: with eight DI channels
        // ahead of the first DO, it is 8.
        data.Word5 = static_cast<int32_t>(i);
        channel->GetDataCenterParameter(data.Word6, data.Word7);
        action->SetName(QStringLiteral("Close valve"));
        break;
    }
    // Built after the edits above, because it takes the action's name and data from them.
    CEventBaseTypeSettingDlg dialog(action->GetName(), *action, config);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}


} // namespace

bool SaveFormView(CMainFrame* frame, const QString& pair, const QString& image,
                  const std::function<bool(CSettingForm* form, int number)>& choose)
{
    int position = 0;
    int number = 0;
    // The order matters: the choice is made in the form only after the configuration is selected.
    // "0:8" selects configuration 0 and passes 8 to the callback, whose false result ends the run
    // without an image.
    if (!SplitPair(pair, position, number) || !SelectConfig(frame, position) || !choose(frame->GetSettingForm(), number))
        return false;
    Settle(300);
    return frame->GetSettingForm()->grab().save(image);
}

bool SaveDeploymentView(CMainFrame* frame, const QString& image, int operation)
{
    CDeviceForm* panel = frame->GetDeviceForm();
    if (!panel->DeviceRoot())
        return false;
    panel->ShowTree(0);
    panel->DeviceTree()->setCurrentItem(panel->DeviceRoot());
    Settle(300);
    // Operation 0 pictures the deployment page as it opens, with no rows filled.
    if (operation != 0) {
        auto* container = qobject_cast<CMassDeployPage*>(frame->GetSettingForm()->DeployPage()->Window());
        if (!container || !container->OperationPage(operation))
            return false;
        // Must come before the calls to GetCurrentOperationPage below, which are meant to reach
        // the chosen operation's page.
        container->ChooseOperation(operation);
        // Fixed texts in place of the run's own folder and clock, so the pictures stay the same.
        if (container->FolderField()->isVisible()) {
            const QString folder = QStringLiteral("/home/engineer/device-logs");
            container->FolderField()->setText(folder);
            // The page is given the folder directly as well, so it doesn't depend on the field's
            // text being read back.
            container->GetCurrentOperationPage()->SetFolder(folder);
        }
        // The clock page with a moment of its own chosen.
        if (operation == CMassDeployPage::IDS_DATE_TIME) {
            // A click, unlike setting the checked state alone, also emits clicked, so handlers run
            // as for a user. It comes before the date and time are set.
            container->ManualButton()->click();
            container->DatePicker()->setDate(QDate(2026, 7, 1));
            container->TimePicker()->setTime(QTime(9, 30, 0));
        }
        FillPicturedRows(container->GetCurrentOperationPage(), operation);
        Settle(300);
    }
    // The tab is checked before the grab, so no image is written when another tab is in front.
    return frame->GetSettingForm()->GetCurrentTabKind() == CSettingForm::kDeploymentTab
           && frame->GetSettingForm()->grab().save(image);
}

bool SaveSimulatorView(CMainFrame* frame, const QString& position, const QString& image)
{
    bool ok = false;
    const int index = position.toInt(&ok);
    // Text that isn't a number fails before anything is selected. "3" picks the configuration that
    // the fixture gives a complete rule, which the simulator tab needs in order to open.
    if (!ok || !SelectConfig(frame, index) || !ChooseTab(frame->GetSettingForm(), CSettingForm::kSimulatorTab))
        return false;
    TFSimulatorOperator* simulator = SimulatorOf(frame->GetSettingForm());
    Settle(300);
    return simulator && simulator->grab().save(image);
}

bool SaveDialogView(CMainFrame* frame, const QString& name, const QString& image)
{
    if (name == QStringLiteral("action"))
        return SaveActionDialogView(frame, image);
    if (name == QStringLiteral("condition"))
        return SaveConditionDialogView(frame, image);
    if (name == QStringLiteral("gate"))
        return SaveGateDialogView(frame, image);
    // Both names share one function; the comparison passed to it selects the SMS variant.
    if (name == QStringLiteral("content") || name == QStringLiteral("content-sms"))
        return SaveContentEditorView(frame, name == QStringLiteral("content-sms"), image);
    if (name == QStringLiteral("phone-book"))
        return SavePhoneBookView(frame, image);
    if (name == QStringLiteral("p2p-rule"))
        return SaveP2PRuleDialogView(frame, image);
    // The last known name is tested in reverse, so any unknown name ends here with false.
    if (name != QStringLiteral("conflict"))
        return false;
    // These fixed lines are the dialog's whole list, so this picture needs no configuration to be
    // selected.
    const QStringList lines = {
        QStringLiteral("[Data Logging] Profile \"Plant\": tag DI-0 of slot 0"),
        QStringLiteral("[VOPC] Tag DI-0 of slot 0"),
        QStringLiteral("[Virtual Channel] VC-0 of slot 0 reads DI-0"),
        QStringLiteral("[Peer-to-Peer] Rule 2: local output DI-0 of slot 0"),
    };
    CConflictDlg dialog(LoadStr(600), LoadStr(585), lines);
    dialog.show();
    Settle(300);
    return dialog.grab().save(image);
}


} // namespace gallerypictures
