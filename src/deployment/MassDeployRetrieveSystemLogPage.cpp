/*
 * Downloads each job's system log and, for the edge controller, rewrites it as CSV. Run settles
 * the output folder first, then starts the batches; each worker logs in, fetches the log to
 * job.path and converts it where needed. Conversion starts only after a successful download, and
 * its outcome becomes the job's result. The CSV writer is shared by the workers and can be
 * replaced.
 */
#include "MassDeployRetrieveSystemLogPage.h"

#include "EdgeSystemLog.h"
#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "Device.h"
#include "Folders.h"
#include "ProgramSettings.h"
#include "SearchResultEntry.h"

#include "Korvu.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <string>

namespace {

const MassDeployColumn kColumns[] = {
    {CMassDeployRetrieveSystemLogPage::kColLock, CMassDeployBasePage::IDS_LOCK, 40},
    {CMassDeployRetrieveSystemLogPage::kColUserName, CMassDeployBasePage::IDS_USERNAME, 80},
    {CMassDeployRetrieveSystemLogPage::kColPassword, CMassDeployBasePage::IDS_PASSWORD, 80},
    {CMassDeployRetrieveSystemLogPage::kColResult, CMassDeployBasePage::IDS_RESULT, 80},
};

constexpr int kPageTimeoutMs = 480000;
constexpr int32_t kNotWritten = 0x8007;

// Passes on the permissions of the file already at the path, so the CSV that replaces the download
// keeps them.
bool WriteCsv(const QString& path, const QByteArray& csv)
{
    return WriteFileAtomic(path, csv, QFile::permissions(path));
}

// Atomic because workers load the pointer while another thread may set it.
std::atomic<CMassDeployRetrieveSystemLogPage::CsvWriter> g_writer{&WriteCsv};

} // namespace

CMassDeployRetrieveSystemLogPage::CMassDeployRetrieveSystemLogPage(ILogSink* log, QWidget* parent)
    : CMassDeployBasePage(log, parent)
{
    setObjectName(QStringLiteral("CMassDeployRetrieveSystemLogPage"));
    InitColumns(kColumns, static_cast<int>(std::size(kColumns)));
}

// Null puts the standard writer back.
void CMassDeployRetrieveSystemLogPage::SetCsvWriter(CsvWriter writer)
{
    g_writer = writer ? writer : &WriteCsv;
}

void CMassDeployRetrieveSystemLogPage::AddDeviceRow(CDevice* device, const QString&)
{
    AddRowUnlessK3100(device);
}

bool CMassDeployRetrieveSystemLogPage::IsApplyToAllColumn(int column) const
{
    return column == kColUserName || column == kColPassword;
}

int CMassDeployRetrieveSystemLogPage::Run()
{
    // Leaving here starts no run: without a folder there is nowhere to put the logs.
    if (!AskForMissingFolder())
        return 1;
    const RunColumns columns{kColLock, kColResult, kColAddress};
    BeginRun(columns);
    // At least eight minutes; a search time-out of 600 seconds raises it to 600000 ms.
    SetPageTimeout(std::max(kPageTimeoutMs, GetSearchTimeout() * 1000));
    return RunBatches(MassFunction_SystemLog, columns, QString::fromLatin1(kFinalLine));
}

void CMassDeployRetrieveSystemLogPage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    const bool edge = IsEdgeControllerRecord(*job.record);
    if (edge) {
        // Only the text after the last dot changes: "a.b.log" becomes "a.b.csv". The job keeps the
        // new path, and a path without a dot stays as it is.
        const qsizetype dot = job.path.lastIndexOf(u'.');
        if (dot >= 0)
            job.path = job.path.left(dot) + QStringLiteral(".csv");
    }
    // The local string keeps the path's characters alive for the whole download call.
    const std::u16string path = job.path.toStdU16String();
    job.result = Korvu_DownloadFile_Ex(job.handle, path.c_str(), "", kLogKind, &EmptyTransferCallback);
    // A failed download keeps its own code and the file as it came.
    if (edge && job.result == 0)
        job.result = ConvertEdgeLog(job.path);
}

int CMassDeployRetrieveSystemLogPage::ConvertEdgeLog(const QString& path)
{
    QFile download(path);
    if (!download.open(QIODevice::ReadOnly))
        return kNotWritten;
    const QByteArray binary = download.readAll();
    const bool read = download.error() == QFileDevice::NoError;
    // Closed before the writer replaces the file at this same path, since an open handle can block
    // that on Windows.
    download.close();
    // A read that broke off is not converted, so a partial log cannot replace the download.
    if (!read || !g_writer.load()(path, EdgeSystemLogCsv(binary)))
        return kNotWritten;
    return 0;
}
