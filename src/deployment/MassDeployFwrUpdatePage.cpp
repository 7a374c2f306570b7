/*
 * Updates the firmware of the ticked devices from image files chosen per row. A chosen file is
 * checked against the row's model before it is stored in the cell and in the device; BuildJobs
 * checks again and copies the path into the job, so that the worker depends on neither. JobWorker
 * logs in, asks the device whether it takes the image's version, uploads the image and waits until
 * the device is ready. Q8810 models are warned about once before the run, get a longer page
 * timeout and must be reconnected after their restart.
 */
#include "MassDeployFwrUpdatePage.h"

#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "Device.h"
#include "FwImage.h"
#include "InCellListCtrl.h"
#include "LogSink.h"
#include "ModelProfiles.h"
#include "Prompter.h"
#include "SearchResultEntry.h"
#include "StringTable.h"

#include "Korvu.h"

#include <QFile>

#include <iterator>
#include <memory>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployFwrUpdatePage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployFwrUpdatePage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployFwrUpdatePage::kColFirmware, CMassDeployFwrUpdatePage::IDS_FWR, 50},
    {CMassDeployFwrUpdatePage::kColFile, CMassDeployFwrUpdatePage::IDS_FIRMWARE_FILE, 150},
    {CMassDeployFwrUpdatePage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployFwrUpdatePage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

constexpr char kK3100Filter[] = "Device Configuration Files (*.q7p)|*.q7p|";
constexpr char kImageFilter[] = "Device Configuration Files (*.hfm)|*.hfm|";
// The item that asks the device whether it takes the image's version: id, length, the bytes.
constexpr uint8_t kVersionItem = 4;
// Sizes both the buffer that receives the image's version and the length sent with the item, so
// the two cannot drift apart.
constexpr uint8_t kVersionBytes = 3;
constexpr uint8_t kFirmwareKind = 0;
constexpr int32_t kVersionRefused = 0x8006;
constexpr uint32_t kModelIdFlag = 0x80000000u;
constexpr int kSystemTextMax = 1024;

// The lookup key is the hardware id as lower-case hex without leading zeros: 0x0A1F becomes
// "0xa1f".
QString ModelOf(const CDevice& device)
{
    return FindModelNameByProductId(QString::asprintf("0x%x", device.GetRecord().ModHwId));
}

} // namespace

CMassDeployFwrUpdatePage::CMassDeployFwrUpdatePage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployFwrUpdatePage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

// Bits 8 to 11 are the major number and bits 4 to 7 the minor one. The third number is split: its
// low half sits in bits 0 to 3, its high half in bits 12 to 15. So 0x0230 gives "2.3", and 0x1234
// gives "2.3.20", as 0x10 and 4 join to 20. A third number of zero is not shown.
QString CMassDeployFwrUpdatePage::FirmwareVersionText(uint16_t v)
{
    const int major = (v >> 8) & 0xF;
    const int minor = (v >> 4) & 0xF;
    if ((v & 0xF00F) == 0)
        return QString::asprintf("%d.%d", major, minor);
    return QString::asprintf("%d.%d.%d", major, minor, (v & 0xF) | ((v >> 8) & 0xF0));
}

void CMassDeployFwrUpdatePage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
    const int row = DeviceList()->GetItemCount() - 1;
    // The new row is taken to be the last one. If that row does not belong to this device, nothing
    // is written, so the version cannot land in another device's row.
    if (row < 0 || DeviceOfRow(row) != device)
        return;
    m_rowFilling = true;
    DeviceList()->SetItemText(row, kColFirmware, FirmwareVersionText(device->GetRecord().FWVersion));
    DeviceList()->SetReadOnlyCell(row, kColFirmware);
    m_rowFilling = false;
}

bool CMassDeployFwrUpdatePage::IsApplyToAllColumn(int column) const
{
    return column == kColFile || column == kColUserName || column == kColPassword;
}

bool CMassDeployFwrUpdatePage::IsEditableColumn(int column) const
{
    return column == kColFile || CMassDeployBasePage::IsEditableColumn(column);
}

// An empty string means that the image is accepted; any other text is the message for the
// engineer. For Q8810 and K3100 models the file is not even opened, so a missing file is not
// noticed here.
QString CMassDeployFwrUpdatePage::ImageRefusal(const CDevice& device, const QString& path)
{
    const QString model = ModelOf(device);
    if (IsiQ8810Model(model) || IsK3100Model(model))
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString::fromLatin1(kCannotOpen).arg(file.errorString().left(kSystemTextMax));
    const QByteArray image = file.readAll();
    const MODULE_LIST& record = device.GetRecord();
    // The id goes in with its top bit set, 0x1234 as 0x80001234. Answer 0 accepts the image and 2
    // means the wrong hardware; every other answer counts as a model mismatch.
    switch (FwImage_HasModel(reinterpret_cast<const uint8_t*>(image.constData()), static_cast<size_t>(image.size()),
                             kModelIdFlag | record.ModHwId, record.NewHW != 0)) {
    case 0: return QString();
    case 2: return QString::fromLatin1(kIncompatibleHardware);
    default: return QString::fromLatin1(kMismatch);
    }
}

void CMassDeployFwrUpdatePage::OnListClick(int row, int column)
{
    CMassDeployBasePage::OnListClick(row, column);
    const CDevice* device = DeviceOfRow(row);
    if (!device || column != kColFile)
        return;
    ShowCellBrowse(row, column, QString::fromLatin1(IsK3100Model(ModelOf(*device)) ? kK3100Filter : kImageFilter));
}

// A refused or empty choice leaves both the cell and the device's stored path as they were. An
// accepted one must be written to both: BuildJobs tests the cell for being empty but takes the
// path from the device.
void CMassDeployFwrUpdatePage::OnCellBrowseEnded(int row, int column, const QString& path)
{
    update();
    CDevice* device = DeviceOfRow(row);
    if (!device || column != kColFile || path.isEmpty())
        return;
    const QString refusal = ImageRefusal(*device, path);
    if (!refusal.isEmpty()) {
        Prompt(0, refusal, PromptKind::Error, this);
        return;
    }
    DeviceList()->SetItemText(row, column, path);
    device->SetKeyFilePath(path);
}

void CMassDeployFwrUpdatePage::BuildJobs(int type)
{
    CInCellListCtrl* list = DeviceList();
    for (int row = 0; row < list->GetItemCount(); ++row) {
        CDevice* device = DeviceOfRow(row);
        if (!list->GetCheck(row) || !device)
            continue;
        // Reports a single row and lets the loop go on, so one bad row does not keep the others
        // from being updated. The log sink may be null.
        auto fail = [&](const QString& line) {
            list->SetItemText(row, kColResult, QStringLiteral("Failed"));
            if (Log())
                Log()->AddLog(line);
        };
        if (list->GetItemText(row, kColFile).isEmpty()) {
            fail(QStringLiteral("No.%1 %2").arg(row).arg(LoadStr(IDS_UPDATE_FAILED)));
            continue;
        }
        if (IsK3100Model(ModelOf(*device)))
            continue;
        // "Apply to All" may have given the row an image chosen for another model.
        const QString refusal = ImageRefusal(*device, device->GetKeyFilePath());
        if (!refusal.isEmpty()) {
            fail(QStringLiteral("No.%1 %2\r\n").arg(row).arg(refusal));
            continue;
        }
        auto job = std::make_unique<MassDeployJob>();
        // The path is set after InitJob, so the image path is what the job carries whatever
        // InitJob put there.
        InitJob(*job, row, type);
        // The worker reads the image from the job, not from the device the rows share.
        job->path = device->GetKeyFilePath();
        QueueJob(std::move(job));
    }
}

int CMassDeployFwrUpdatePage::Run()
{
    const RunColumns columns{kColLock, kColResult, kColAddress};
    BeginRun(columns);
    // Looks for the first ticked Q8810 row and asks once, however many follow. Cancel ends the
    // whole run before any job is built or started, not just the update of that row.
    for (int row = 0; row < DeviceList()->GetItemCount(); ++row) {
        const CDevice* device = DeviceOfRow(row);
        if (!DeviceList()->GetCheck(row) || !device || !IsiQ8810Model(ModelOf(*device)))
            continue;
        if (Prompt(IDS_EDGE_WARNING, LoadStr(IDS_EDGE_WARNING), PromptKind::OkCancel, this) == PromptAnswer::Cancel)
            return 0;
        break;
    }
    SetPageTimeout(kPageTimeoutMs);
    return RunBatches(MassFunction_UpdateFirmware, columns, QString::fromLatin1(kFinalLine));
}

// One Q8810 job is enough to ask for the longer timeout, since its worker also sits through the
// restart and up to 30 attempts to reconnect.
void CMassDeployFwrUpdatePage::PrepareJob(MassDeployJob& job)
{
    if (IsiQ8810Model(ModelOf(*job.device)))
        RaisePageTimeout(kEdgePageTimeoutMs);
}

void CMassDeployFwrUpdatePage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    const std::u16string file = job.path.toStdU16String();
    const QByteArray image = ReadFileToBuffer(job.path);
    uint8_t version[kVersionBytes] = {};
    // The version question is put only when the image can be read and yields a version; otherwise
    // the upload follows directly.
    if (!image.isEmpty()
        && FwImage_GetVersion(reinterpret_cast<const uint8_t*>(image.constData()), static_cast<size_t>(image.size()),
                              version)
               == 0) {
        const SettingItem item{kVersionItem, kVersionBytes, version};
        uint16_t status = 0;
        job.result = Korvu_SetString(job.handle, 1, &item, &status);
        // A refusal is a call that worked but brought back a nonzero status. The result has to be
        // set before the state, because the job may be gone once it is marked done, and the state
        // before the box, so that an open box does not hold up the batch.
        if (job.result == 0 && status != 0) {
            job.result = kVersionRefused;
            job.SetState(MassDeployJob::kDone);
            // The job may be shown and freed from here on: the box touches it no more.
            Prompt(0, QString::fromLatin1(kIncompatibleHardware), PromptKind::Error);
            return;
        }
    }
    // This overwrites the result of the version question, so from here on job.result speaks for
    // the upload alone.
    job.result = Korvu_UploadFile_Ex(job.handle, file.c_str(), "", kFirmwareKind, &EmptyTransferCallback);
    if (job.result != 0)
        return;
    if (IsiQ8810Model(ModelOf(*job.device))) {
        EdgeRestartPlan plan;
        // The settings must be in place before the call below: a pause of 5000 ms, then at most 30
        // attempts, ending early when the client type is refused.
        plan.settleMs = 5000;
        plan.attempts = 30;
        plan.stopOnRefusedClientType = true;
        if (!RestartAndReconnect(job, plan, job.address))
            return;
    }
    // Other models come here straight after the upload, a Q8810 only once it has been reached
    // again; after a failed reconnect there is no device to wait for.
    WaitForDeviceReady(job);
}
