/*
 * Opens the locate dialog for the ticked devices one after another, with no jobs or batches. Edge
 * controllers are kept out when the list is filled, so the run does not meet them.
 */
#include "MassDeployLocatePage.h"

#include "MassDeployRestartWait.h"

#include "DeviceCommands.h"

#include "Device.h"
#include "InCellListCtrl.h"
#include "LogSink.h"
#include "ToolLocateDlg.h"

#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployLocatePage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployLocatePage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployLocatePage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
};

} // namespace

CMassDeployLocatePage::CMassDeployLocatePage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployLocatePage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

void CMassDeployLocatePage::AddDeviceRow(CDevice* device, const QString& index)
{
    if (IsEdgeControllerRecord(device->GetRecord()))
        return;
    AddStandardRow(device, index);
}

bool CMassDeployLocatePage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}

int CMassDeployLocatePage::Run()
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        // Rows can differ from the device list's order because some devices get none, so the
        // device is looked up by its row.
        CDevice* device = DeviceOfRow(row);
        if (!list->GetCheck(row) || !device)
            continue;
        // No owner: the dialog stands on its own, as the single-device tool does.
        CToolLocateDlg dialog(device, Log(), nullptr);
        // List and row are set before the runner starts the dialog, which is destroyed at the end
        // of this pass.
        dialog.SetDeployList(list);
        dialog.SetDeployRow(row);
        DeviceToolRunner().Run(dialog);
    }
    // Logged once after the last row, even when none was ticked.
    if (Log())
        Log()->AddLog(QString::fromLatin1(kFinalLine));
    return 0;
}
