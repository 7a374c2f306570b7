/*
 * Downloads one file from each ticked device. Job type, file kind and final line are fixed in the
 * constructor, so a derived page can fetch another file without its own Run or JobWorker. Run
 * settles the output folder before it begins the run and sets the timeout; JobWorker then logs in
 * and downloads to the path its job carries.
 */
#include "MassDeployExportPage.h"

#include "MassDeploySession.h"

#include "ProgramSettings.h"

#include "Korvu.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployExportPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployExportPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployExportPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployExportPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

constexpr int kPageTimeoutMs = 20000;

} // namespace

CMassDeployExportPage::CMassDeployExportPage(ILogSink* log, QWidget* parent)
    : CMassDeployExportPage(log, parent, MassFunction_GetConfig, kConfigKind, "Mass Deploy Export Configuration Finished.")
{
    setObjectName(QStringLiteral("CMassDeployExportPage"));
}

// The public constructor delegates here, so the columns are set up once, for this page and for
// derived ones alike.
CMassDeployExportPage::CMassDeployExportPage(ILogSink* log, QWidget* parent, int type, uint8_t kind,
                                             const char* finalLine)
    : CMassDeployBasePage(log, parent), m_type(type), m_kind(kind), m_finalLine(QString::fromLatin1(finalLine))
{
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

void CMassDeployExportPage::AddDeviceRow(CDevice* device, const QString& index)
{
    AddStandardRow(device, index);
}

bool CMassDeployExportPage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}

int CMassDeployExportPage::Run()
{
    // This comes before BeginRun, so that a run without a folder ends before it has begun.
    if (!AskForMissingFolder())
        return 1;
    const RunColumns columns{kColLock, kColResult, kColAddress};
    BeginRun(columns);
    // The search timeout is in seconds and can only lengthen the wait: 10 leaves 20000 ms, 30
    // gives 30000 ms.
    SetPageTimeout(std::max(kPageTimeoutMs, GetSearchTimeout() * 1000));
    return RunBatches(m_type, columns, m_finalLine);
}

void CMassDeployExportPage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    // The UTF-16 copy is kept in a local variable because the pointer from c_str must stay valid
    // during the download.
    const std::u16string path = job.path.toStdU16String();
    job.result = Korvu_DownloadFile_Ex(job.handle, path.c_str(), "", m_kind, &EmptyTransferCallback);
}
