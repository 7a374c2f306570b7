/*
 * Sends each ticked device the name typed in its row. JobValue first decides which text a job
 * carries, so that a gateway's prefix stays out of the device's name; JobWorker then logs in,
 * checks the length, sends the name as one item and, for an edge controller with firmware that
 * needs it, waits for the restart. A name that is too long is refused before anything is sent.
 */
#include "MassDeployChangeServerNamePage.h"

#include "MassDeployRestartWait.h"
#include "MassDeploySession.h"

#include "Device.h"
#include "NarrowText.h"
#include "SearchResultEntry.h"

#include "Korvu.h"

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
    : CMassDeployNewValuePage(log, parent, kColDeviceName)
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

QString CMassDeployChangeServerNamePage::PresentValue(const CDevice& device) const
{
    return ShownName(device);
}

// For device D7 behind gateway G1, the untouched cell "G1 - D7" yields "D7", while a typed "D8"
// yields "D8". The shown name is worked out again at this point and compared as a whole, so typing
// exactly the shown text counts as untouched.
QString CMassDeployChangeServerNamePage::JobValue(const CDevice& device, const QString& cellText) const
{
    // An untouched gateway row shows "gateway - device"; sending that would rename the device
    // after its gateway, once more on every run.
    if (cellText == ShownName(device))
        return FromNarrowField(device.GetRecord().ServerName, sizeof device.GetRecord().ServerName);
    return cellText;
}

int CMassDeployChangeServerNamePage::Run()
{
    return RunJobs(MassFunction_ChangeName, {kColLock, kColResult, kColAddress}, QString::fromLatin1(kFinalLine));
}

void CMassDeployChangeServerNamePage::JobWorker(MassDeployJob& job)
{
    if (!ConnectDeviceAndVerify(job))
        return;
    const bool edge = IsEdgeControllerRecord(*job.record);
    const QByteArray name = ToNarrow(job.path);
    // This limit counts characters of the typed text, the next one bytes after the conversion,
    // which can differ. An edge name must pass both: 16 characters go on to the byte check, 17 are
    // refused here.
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
    // The limit of 63 bytes keeps the cast to one byte lossless. The item points into the buffer
    // of name, which must live until the call returns.
    const SettingItem item{kDeviceNameItem, static_cast<uint8_t>(name.size()),
                           reinterpret_cast<const uint8_t*>(name.constData())};
    uint16_t status = 0;
    job.result = Korvu_SetString(job.handle, 1, &item, &status);
    if (job.result != 0 || IsEarlyFirstSeriesFirmware(*job.record) || !edge)
        return;
    // The controller keeps its address: it is reached again where it was.
    EdgeRestartPlan plan;
    // No former address is handed over, because job.address has not changed.
    RestartAndReconnect(job, plan, nullptr);
}
