/*
 * Sends each job's device a date and time over a verified connection. The moment comes from the
 * workstation's clock or from a pair of chosen times, and the device's model decides between local
 * time and UTC. PrepareJob stores it in the job before the worker starts, and JobWorker sends that
 * stored value once the login has succeeded.
 */
#include "MassDeployTimeSyncPage.h"

#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "Device.h"
#include "ProgramSettings.h"
#include "SearchResultEntry.h"

#include "Clock.h"
#include "Korvu.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployTimeSyncPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployTimeSyncPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployTimeSyncPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployTimeSyncPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

} // namespace

CMassDeployTimeSyncPage::CMassDeployTimeSyncPage(ILogSink* log, QWidget* parent) : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployTimeSyncPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

// Both forms are kept because one run can hold edge controllers and other devices; TimeFor picks
// per device.
void CMassDeployTimeSyncPage::SetDeployTime(const DeviceDateTime& utc, const DeviceDateTime& local)
{
    m_chosenUtc = utc;
    m_chosenLocal = local;
}

void CMassDeployTimeSyncPage::AddDeviceRow(CDevice* device, const QString&)
{
    AddRowUnlessK3100(device);
}

bool CMassDeployTimeSyncPage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}

DeviceDateTime CMassDeployTimeSyncPage::TimeFor(const CDevice& device) const
{
    const bool edge = IsEdgeControllerRecord(device.GetRecord());
    if (!m_syncWithPc)
        return edge ? m_chosenLocal : m_chosenUtc;
    // One clock reading serves both forms. At 12:00 UTC on a workstation two hours ahead, the edge
    // controller gets 14:00 and another device 12:00.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs());
    return DeployTimeOf(edge ? now.toLocalTime() : now.toUTC());
}

int CMassDeployTimeSyncPage::Run()
{
    const RunColumns columns{kColLock, kColResult, kColAddress};
    BeginRun(columns);
    // Never below five seconds: a search time-out of 3 seconds gives 5000 ms, one of 10 seconds
    // 10000 ms.
    SetPageTimeout(std::max(5000, GetSearchTimeout() * 1000));
    return RunBatches(MassFunction_GetConfig, columns, QString::fromLatin1(kFinalLine));
}

void CMassDeployTimeSyncPage::PrepareJob(MassDeployJob& job)
{
    // Read just before the worker starts: a later batch gets a later time.
    job.deployTime = TimeFor(*job.device);
}

// A failed login leaves the session's code in result, and the device's clock is not touched.
void CMassDeployTimeSyncPage::JobWorker(MassDeployJob& job)
{
    if (ConnectDeviceAndVerify(job))
        job.result = Korvu_TimeSync(job.handle, job.deployTime);
}
