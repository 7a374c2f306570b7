#include "MassDeployChangeIPPage.h"

#include "MassDeployContainer.h"
#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "AddressChecks.h"
#include "Device.h"
#include "DeviceMgr.h"
#include "InCellListCtrl.h"
#include "NarrowText.h"
#include "Prompter.h"
#include "SearchResultEntry.h"
#include "StringTable.h"

#include "Korvu.h"

#include <QLineEdit>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployChangeIPPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployChangeIPPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployChangeIPPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployChangeIPPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

constexpr uint8_t kIpAddressItem = 0;
constexpr uint8_t kWithItems = 0;

} // namespace

CMassDeployChangeIPPage::CMassDeployChangeIPPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployChangeIPPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

void CMassDeployChangeIPPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

bool CMassDeployChangeIPPage::IsApplyToAllColumn(int column) const
{
    return column == kColTick || column == kColAddress || column == kColUserName || column == kColPassword;
}

bool CMassDeployChangeIPPage::IsEditableColumn(int column) const
{
    return column == kColAddress || CMassDeployBasePage::IsEditableColumn(column);
}

void CMassDeployChangeIPPage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    if (column == kColAddress && DeviceOfRow(row))
        ShowCellEdit(row, column);
}

void CMassDeployChangeIPPage::OnCellEditEnded(int row, int column, const QString& text)
{
    if (column != kColAddress) {
        CMassDeployBasePage::OnCellEditEnded(row, column, text);
        return;
    }
    update();
    if (!IsValidIPAddress(text)) {
        PromptId(IDS_INVALID_IP, PromptKind::Ok, this);
        return;
    }
    UpdateRestore(row, text);
    DeviceList()->SetItemText(row, column, text);
}

void CMassDeployChangeIPPage::UpdateRestore(int editedRow, const QString& editedText)
{
    IMassDeployContainer* container = GetContainer();
    if (!container)
        return;
    const int rows = std::min(DeviceList()->GetItemCount(), CDeviceMgr::GetInstance()->GetCount());
    for (int row = 0; row < rows; ++row) {
        const CDevice* device = DeviceOfRow(row);
        if (!device)
            continue;
        const QString shown = row == editedRow ? editedText : DeviceList()->GetItemText(row, kColAddress);
        if (shown != FromNarrowField(device->GetRecord().IP, sizeof device->GetRecord().IP)) {
            container->EnableRestore(true);
            return;
        }
        container->EnableRestore(false);
    }
}

void CMassDeployChangeIPPage::BuildJobs(int type)
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row) || !DeviceOfRow(row))
            continue;
        auto job = std::make_unique<MassDeployJob>();
        InitJob(*job, row, type);
        job->path = list->GetItemText(row, kColAddress);
        if (IsK3100Device(*job->device))
            continue;
        QueueJob(std::move(job));
    }
}

int CMassDeployChangeIPPage::Run()
{
    return RunJobs(MassFunction_ChangeIP, {kColLock, kColResult, kColAddress}, QString::fromLatin1(kFinalLine));
}

void CMassDeployChangeIPPage::PrepareJob(MassDeployJob& job)
{
    if (IsEdgeControllerRecord(*job.record))
        RaisePageTimeout(kEdgePageTimeoutMs);
}

const char* CMassDeployChangeIPPage::StatusBoxText(uint16_t status)
{
    switch (status) {
    case kConfigMismatched:
        return "Configuration Mismatched.\r\nPlease go to web console to modify configuration to update configuration "
               "content, then save and restart device.";
    case kDefaultConfiguration:
        return "Default Configuration.\r\nPlease go to web console to set up device configuration, then save and "
               "restart device.";
    case kModuleMismatched:
        return "Configuration Mismatched.\r\nPlease go to web console to update module configuration , then save and "
               "restart device.";
    default:
        return nullptr;
    }
}

void CMassDeployChangeIPPage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    // The address passed the address check when it was typed: at most 15 characters.
    char address[MassDeployJob::kAddressBytes] = {};
    const QByteArray narrow = ToNarrow(job.path).left(MassDeployJob::kAddressBytes - 1);
    std::memcpy(address, narrow.constData(), static_cast<size_t>(narrow.size()));
    char before[MassDeployJob::kAddressBytes];
    std::memcpy(before, job.address, sizeof before);

    const SettingItem item{kIpAddressItem, static_cast<uint8_t>(std::strlen(address)),
                           reinterpret_cast<const uint8_t*>(address)};
    uint16_t status = 0;
    job.result = Korvu_SetNetworkSetting(job.handle, kWithItems, 1, &item, &status);
    if (const char* box = StatusBoxText(status)) {
        // Blocks this worker only, until the engineer closes the box.
        Prompt(0, QString::fromLatin1(box), PromptKind::Ok);
        job.result = status;
    }
    if (job.result != 0 || IsEarlyFirstSeriesFirmware(*job.record) || !IsEdgeControllerRecord(*job.record))
        return;

    // The controller comes back at its new address; the record follows when the job is shown.
    std::memcpy(job.address, address, sizeof job.address);
    EdgeRestartPlan plan;
    plan.renewAddressEntry = true;
    RestartAndReconnect(job, plan, before);
}
