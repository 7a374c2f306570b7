/*
 * Runs one simple device call on each job's logged-in connection, with the call, job type and
 * final line fixed at construction. Run passes the type and final line to the base page's RunJobs,
 * and JobWorker makes the call once the session is open.
 */
#include "MassDeployRestartPage.h"

#include "MassDeploySession.h"

#include <iterator>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployRestartPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployRestartPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployRestartPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployRestartPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

} // namespace

CMassDeployRestartPage::CMassDeployRestartPage(ILogSink* log, QWidget* parent)
    : CMassDeployRestartPage(log, parent, MassFunction_Restart, &Korvu_Restart, "Mass Deploy Restart Finished.")
{
    // Named here and not in the shared constructor, so a derived page sets just its own name.
    setObjectName(QStringLiteral("CMassDeployRestartPage"));
}

CMassDeployRestartPage::CMassDeployRestartPage(ILogSink* log, QWidget* parent, int type, DeviceCall call,
                                               const char* finalLine)
    : CMassDeployBasePage(log, parent), m_type(type), m_call(call), m_finalLine(QString::fromLatin1(finalLine))
{
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

int CMassDeployRestartPage::Run()
{
    return RunJobs(m_type, {kColLock, kColResult, kColAddress}, m_finalLine);
}

void CMassDeployRestartPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

bool CMassDeployRestartPage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}

// A failed login skips the call and leaves the session's code in result.
void CMassDeployRestartPage::JobWorker(MassDeployJob& job)
{
    if (ConnectDeviceAndVerify(job))
        job.result = m_call(job.handle);
}
