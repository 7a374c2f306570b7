/*
 * Sends each ticked device the address typed in its row. AcceptValue checks the text when the cell
 * is edited, Run starts the jobs, and JobWorker logs in to one device, sends the address as a
 * single setting item and turns some status words into a box and a failed result. For an edge
 * controller the job itself then moves to the new address before the wait for the restart, so the
 * order of the steps in JobWorker matters.
 */
#include "MassDeployChangeIPPage.h"

#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "AddressChecks.h"
#include "Device.h"
#include "NarrowText.h"
#include "Prompter.h"
#include "SearchResultEntry.h"

#include "Korvu.h"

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

CMassDeployChangeIPPage::CMassDeployChangeIPPage(ILogSink* log, QWidget* parent)
    : CMassDeployNewValuePage(log, parent, kColAddress)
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

QString CMassDeployChangeIPPage::PresentValue(const CDevice& device) const
{
    return FromNarrowField(device.GetRecord().IP, sizeof device.GetRecord().IP);
}

bool CMassDeployChangeIPPage::AcceptValue(const QString& text)
{
    if (IsValidIPAddress(text))
        return true;
    PromptId(IDS_INVALID_IP, PromptKind::Ok, this);
    return false;
}

int CMassDeployChangeIPPage::Run()
{
    return RunJobs(MassFunction_ChangeIP, {kColLock, kColResult, kColAddress}, QString::fromLatin1(kFinalLine));
}

// The texts are string literals, so the pointer stays valid and nobody frees it. Null tells the
// caller to leave the job's result alone.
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
    // On this page job.path carries the typed address, not a file path. The cut leaves at least
    // one byte of the zeroed array untouched, and strlen below needs that closing zero.
    const QByteArray narrow = ToNarrow(job.path).left(MassDeployJob::kAddressBytes - 1);
    std::memcpy(address, narrow.constData(), static_cast<size_t>(narrow.size()));
    // The old address is copied now because job.address is overwritten before the reconnect, which
    // still needs it.
    char before[MassDeployJob::kAddressBytes];
    std::memcpy(before, job.address, sizeof before);

    const SettingItem item{kIpAddressItem, static_cast<uint8_t>(std::strlen(address)),
                           reinterpret_cast<const uint8_t*>(address)};
    uint16_t status = 0;
    job.result = Korvu_SetNetworkSetting(job.handle, kWithItems, 1, &item, &status);
    // The status word is looked at whatever the call returned. A call result of 0 with status
    // 0x8113 ends as 0x8113, so the check below stops the job before any reconnect.
    if (const char* box = StatusBoxText(status)) {
        // Blocks this worker only, until the engineer closes the box.
        Prompt(0, QString::fromLatin1(box), PromptKind::Ok);
        job.result = status;
    }
    // Jobs that stop here keep the old address in job.address.
    if (job.result != 0 || IsEarlyFirstSeriesFirmware(*job.record) || !IsEdgeControllerRecord(*job.record))
        return;

    // The controller comes back at its new address; the record follows when the job is shown.
    std::memcpy(job.address, address, sizeof job.address);
    // job.address must already hold the new address here, since the reconnect works from the job.
    EdgeRestartPlan plan;
    plan.renewAddressEntry = true;
    RestartAndReconnect(job, plan, before);
}
