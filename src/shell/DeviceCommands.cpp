/*
 * Carries out menu and toolbar commands on the devices in the device tree, and answers whether
 * such a command should be enabled. Run maps a command id to its handler, and the handlers find
 * their target through the tree's current item, so the selection has to be right before the call.
 * Removal takes the tree items away first and then the device from CDeviceMgr. A tool gets a
 * dialog built around the device and a pane log, which goes to the runner held in g_runner or,
 * when none is set, is run modally.
 */
#include "DeviceCommands.h"

#include "DeviceForm.h"
#include "MainFrame.h"
#include "PaneLogSink.h"
#include "ShellDialogs.h"

#include "DeviceExportDlg.h"
#include "DeviceFwrUpgradeDlg.h"
#include "DeviceImportDlg.h"
#include "ModifyUserSecurity.h"
#include "ToolClearMemoryDlg.h"
#include "ToolLocateDlg.h"
#include "ToolReset2DefaultDlg.h"
#include "ToolRestartDlg.h"
#include "ToolRetrieveSysLogDlg.h"
#include "ToolTimeSyncDlg.h"

#include "AddressChecks.h"
#include "Device.h"
#include "DeviceMgr.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "Prompter.h"
#include "ResultCodes.h"
#include "StringTable.h"

#include <QDialog>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

class CModalToolRunner final : public IDeviceToolRunner {
public:
    int Run(QDialog& dialog) override { return dialog.exec(); }
};

CModalToolRunner g_modalRunner;
// Null stands for the modal runner, so the default needs no registration. The pointer is not
// owned: an installed runner must outlive its use here or be replaced by null first.
std::atomic<IDeviceToolRunner*> g_runner{nullptr};

// The string table comes first; an empty result falls back to the UTF-8 text built into the code,
// so the log line is not blank when the id has no text.
QString TextOf(int id, const char* builtIn)
{
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

} // namespace

void SetDeviceToolRunner(IDeviceToolRunner* runner)
{
    g_runner.store(runner);
}

IDeviceToolRunner& DeviceToolRunner()
{
    IDeviceToolRunner* runner = g_runner.load();
    return runner ? *runner : g_modalRunner;
}

CDevice* CDeviceCommands::SelectedDevice() const
{
    return CDeviceForm::ObjectOf(m_form->DeviceTree()->currentItem()).Device();
}

void CDeviceCommands::RemoveAllDevices()
{
    // The same clearing as a project close: the setting pages let go of the devices first.
    m_form->ClearDeviceTree();
}

void CDeviceCommands::RemoveDeviceItem(CDevice* device)
{
    // Devices are matched by pointer among the direct children of the root, so the caller passes
    // the device object itself and not null. Without a root the loop does not start.
    QTreeWidgetItem* root = m_form->DeviceRoot();
    for (int i = 0; root && i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        if (CDeviceForm::ObjectOf(item).Device() != device)
            continue;
        {
            // The selection moves to the root before the item and its module items go.
            const QSignalBlocker blocker(m_form->DeviceTree());
            m_form->DeviceTree()->setCurrentItem(root);
        }
        // takeChild detaches the item from the root, and deleting it also deletes its module
        // items. The loop must end here, since the removal shifts the indexes that follow.
        delete root->takeChild(i);
        break;
    }
}

void CDeviceCommands::RemoveSelDevice()
{
    CDevice* device = SelectedDevice();
    if (!device)
        return;
    // The item goes while the device is still registered, so no tree item carries the pointer once
    // the manager has been told to remove it.
    RemoveDeviceItem(device);
    CDeviceMgr::GetInstance()->Remove(device);
}

int CDeviceCommands::OnDeleteDeviceCommand()
{
    // The question comes before the selection is looked at. With nothing selected, OK therefore
    // still returns 0, and RemoveSelDevice finds no device and does nothing.
    if (PromptId(IDS_DELETE_QUESTION, PromptKind::OkCancel) != PromptAnswer::Ok)
        return 1;
    QTreeWidgetItem* item = m_form->DeviceTree()->currentItem();
    if (item && item == m_form->DeviceRoot())
        RemoveAllDevices();
    else
        RemoveSelDevice();
    return 0;
}

int CDeviceCommands::OpenWebConsole()
{
    const CDevice* device = SelectedDevice();
    if (!device)
        return E_FAIL;
    const MODULE_LIST& record = device->GetRecord();
    // The field size bounds the read of the fixed-size record field, and trimming drops
    // surrounding blanks before the address is checked.
    const QString ip = FromNarrowField(record.IP, sizeof record.IP).trimmed();
    // Only an address the checks accept reaches the desktop, as the host of an http URL.
    if (!IsValidIPAddress(ip)) {
        CPaneLogSink().AddLog(TextOf(IDS_NO_WEB_ADDRESS, "The device has no valid IP address: no web console opened.\r\n"));
        return E_FAIL;
    }
    QUrl url;
    // The URL is put together from parts instead of parsed from text, so the address can fill the
    // host and nothing else.
    url.setScheme(QStringLiteral("http"));
    url.setHost(ip);
    return ShellDialogs().OpenUrl(url) ? 0 : E_FAIL;
}

int CDeviceCommands::RunTool(int command)
{
    CDevice* device = SelectedDevice();
    if (!device)
        return E_FAIL;
    // The three file tools also need the device tree to be showing; the other tools run on the
    // selected device even while the tree is hidden.
    const bool fileTool = command == kImport || command == kExport || command == kFirmware;
    if (fileTool && m_form->DeviceTree()->isHidden())
        return E_FAIL;
    // Declared before the dialog so that it is destroyed after it: the dialog holds a pointer to
    // this log.
    CPaneLogSink log;
    std::unique_ptr<QDialog> dialog;
    switch (command) {
    case kImport: dialog = std::make_unique<CDeviceImportDlg>(device, &log); break;
    case kExport: dialog = std::make_unique<CDeviceExportDlg>(device, &log); break;
    case kFirmware: dialog = std::make_unique<CDeviceFwrUpgradeDlg>(device, &log); break;
    case kTimeSync: dialog = std::make_unique<CToolTimeSyncDlg>(device, &log); break;
    case kAccount: dialog = std::make_unique<CModifyUserSecurity>(device, &log); break;
    case kRestart: dialog = std::make_unique<CToolRestartDlg>(device, &log); break;
    case kReset:
        // The reset question is asked before the dialog exists. A No ends the command with 0,
        // which is not reported as a failure.
        if (!CToolReset2DefaultDlg::AskLoadDefaults())
            return 0;
        dialog = std::make_unique<CToolReset2DefaultDlg>(device, &log);
        break;
    case kSystemLog: dialog = std::make_unique<CToolRetrieveSysLogDlg>(device, &log); break;
    case kLocate: dialog = std::make_unique<CToolLocateDlg>(device, &log); break;
    case kErase: dialog = std::make_unique<CToolClearMemoryDlg>(device, &log); break;
    default: return E_FAIL;
    }
    return DeviceToolRunner().Run(*dialog);
}

// True means that the id was handled here, not that the command succeeded: the results of the
// delete, web console and tool calls are dropped.
bool CDeviceCommands::Run(int command)
{
    switch (command) {
    case kSearch:
        if (m_form->GetMainFrame())
            m_form->GetMainFrame()->OnOnlinedeviceAutosearchdevice();
        return true;
    case kClearDevices: RemoveAllDevices(); return true;
    case kRemoveSelected: RemoveSelDevice(); return true;
    case kDelete: OnDeleteDeviceCommand(); return true;
    case kWebConsole: OpenWebConsole(); return true;
    case kImport: case kExport: case kFirmware: case kTimeSync: case kAccount: case kRestart: case kReset:
    case kSystemLog: case kLocate: case kErase:
        RunTool(command);
        return true;
    default:
        return false;
    }
}

bool CDeviceCommands::UpdateDeviceCommandUI(int command, bool current) const
{
    QTreeWidget* tree = m_form->DeviceTree();
    if (tree->isHidden())
        return false;
    QTreeWidgetItem* item = tree->currentItem();
    // With no current item there is nothing to judge by, so the command keeps the state it came in
    // with.
    if (!item)
        return current;
    const ShellObject object = CDeviceForm::ObjectOf(item);
    if (item == m_form->DeviceRoot() || object.kind == ShellObject::kDeviceLibrary) {
        if (command == kSearch)
            return true;
        // Delete on the root means all devices, so it is offered when the manager holds at least
        // one.
        if (command == kDelete)
            return CDeviceMgr::GetInstance()->GetCount() > 0;
        return false;
    }
    if (object.kind == kDeviceSlotKind)
        return false;
    if (const CDevice* device = object.Device()) {
        if (command == kDelete || command == kWebConsole)
            return true;
        // The hardware id is looked up as lowercase hex text with no padding, so 255 becomes
        // "0xff". Erase is enabled when the model name found that way passes the Z3100 test.
        if (command == kErase)
            return IsZ3100Model(FindModelNameByProductId(QString::asprintf("0x%x", device->GetRecord().ModHwId))) != 0;
        return false;
    }
    return current;
}
