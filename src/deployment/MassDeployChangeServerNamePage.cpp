#include "MassDeployChangeServerNamePage.h"

#include "MassDeployContainer.h"
#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "Device.h"
#include "DeviceMgr.h"
#include "InCellListCtrl.h"
#include "NarrowText.h"
#include "SearchResultEntry.h"

#include "Korvu.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployChangeServerNamePage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployChangeServerNamePage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployChangeServerNamePage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployChangeServerNamePage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

constexpr uint8_t kDeviceNameItem = 1;

} // namespace

CMassDeployChangeServerNamePage::CMassDeployChangeServerNamePage(ILogSink* log, QWidget* parent)
    : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployChangeServerNamePage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

void CMassDeployChangeServerNamePage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

bool CMassDeployChangeServerNamePage::IsApplyToAllColumn(int column) const
{
    return column == kColDeviceName || column == kColUserName || column == kColPassword;
}

bool CMassDeployChangeServerNamePage::IsEditableColumn(int column) const
{
    return column == kColDeviceName || CMassDeployBasePage::IsEditableColumn(column);
}

void CMassDeployChangeServerNamePage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    if (column == kColDeviceName && DeviceOfRow(row))
        ShowCellEdit(row, column);
}

void CMassDeployChangeServerNamePage::OnCellEditEnded(int row, int column, const QString& text)
{
    if (column != kColDeviceName) {
        CMassDeployBasePage::OnCellEditEnded(row, column, text);
        return;
    }
    // No check of the name here: the edit limits its length, and the device judges the rest.
    update();
    UpdateRestore(row, text);
    DeviceList()->SetItemText(row, column, text);
}

void CMassDeployChangeServerNamePage::UpdateRestore(int editedRow, const QString& editedText)
{
    IMassDeployContainer* container = GetContainer();
    if (!container)
        return;
    const int rows = std::min(DeviceList()->GetItemCount(), CDeviceMgr::GetInstance()->GetCount());
    for (int row = 0; row < rows; ++row) {
        const CDevice* device = DeviceOfRow(row);
        if (!device)
            continue;
        const QString shown = row == editedRow ? editedText : DeviceList()->GetItemText(row, kColDeviceName);
        if (shown != ShownName(*device)) {
            container->EnableRestore(true);
            return;
        }
        container->EnableRestore(false);
    }
}

void CMassDeployChangeServerNamePage::BuildJobs(int type)
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        if (!list->GetCheck(row) || !DeviceOfRow(row))
            continue;
        auto job = std::make_unique<MassDeployJob>();
        InitJob(*job, row, type);
        const CDevice& device = *job->device;
        job->path = list->GetItemText(row, kColDeviceName);
        // An untouched gateway row shows "gateway - device"; sending that would rename the device
        // after its gateway, once more on every run.
        if (job->path == ShownName(device))
            job->path = FromNarrowField(device.GetRecord().ServerName, sizeof device.GetRecord().ServerName);
        if (IsK3100Device(device))
            continue;
        QueueJob(std::move(job));
    }
}

int CMassDeployChangeServerNamePage::Run()
{
    return RunJobs(MassFunction_ChangeName, {kColLock, kColResult, kColAddress}, QString::fromLatin1(kFinalLine));
}

void CMassDeployChangeServerNamePage::PrepareJob(MassDeployJob& job)
{
    if (IsEdgeControllerRecord(*job.record))
        RaisePageTimeout(kEdgePageTimeoutMs);
}

void CMassDeployChangeServerNamePage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    const bool edge = IsEdgeControllerRecord(*job.record);
    const QByteArray name = ToNarrow(job.path);
    if (edge && job.path.size() > kEdgeNameMax) {
        job.AddLine(QString::fromLatin1(kEdgeNameTooLong));
        job.result = kNameRefused;
        return;
    }
    // A name cut to fit would reach the device as another name than the one shown.
    if (name.size() > kNameBytesMax) {
        job.AddLine(QString::fromLatin1(kNameTooLong));
        job.result = kNameRefused;
        return;
    }
    const SettingItem item{kDeviceNameItem, static_cast<uint8_t>(name.size()),
                           reinterpret_cast<const uint8_t*>(name.constData())};
    uint16_t status = 0;
    job.result = Korvu_SetString(job.handle, 1, &item, &status);
    if (job.result != 0 || IsEarlyFirstSeriesFirmware(*job.record) || !edge)
        return;
    // The controller keeps its address: it is reached again where it was.
    EdgeRestartPlan plan;
    RestartAndReconnect(job, plan, nullptr);
}
