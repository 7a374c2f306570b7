/*
 * Checks a firmware image against the device's model before upload and polls the device afterwards
 * until it reports the image installed. Two atomics link the threads: the user-interface thread
 * records when the progress window closed, and the polling worker measures its time limit from
 * that moment.
 */
#include "DeviceFwrUpgradeDlg.h"

#include "Clock.h"
#include "Device.h"
#include "FwImage.h"
#include "Korvu.h"
#include "ProgressBus.h"
#include "Prompter.h"
#include "TransferProgress.h"

#include <QFile>

CDeviceFwrUpgradeDlg::CDeviceFwrUpgradeDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::FirmwareUpgrade,
                         {"Update Firmware", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH, "Firmware file:",
                          "Device Configuration Files (*.hfm)|*.hfm|", kFileKind, false},
                         parent),
      m_device(device)
{
    setObjectName(QStringLiteral("CDeviceFwrUpgradeDlg"));
}

uint32_t CDeviceFwrUpgradeDlg::ModelKey() const
{
    // A ModHwId of 0x12 gives 0x80000012; without a device only bit 31 is set.
    return m_device ? 0x80000000u | m_device->GetRecord().ModHwId : 0x80000000u;
}

bool CDeviceFwrUpgradeDlg::IsNewHardware() const
{
    return m_device && m_device->GetRecord().NewHW != 0;
}

bool CDeviceFwrUpgradeDlg::CheckFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // nothing to say about a file that cannot be read
    QByteArray image;
    // A larger file is not read into memory; the model check then gets an empty image.
    if (file.size() <= kLargestImage)
        image = file.readAll();
    // Zero means the image fits; other results are reported as a mismatch.
    if (FwImage_HasModel(reinterpret_cast<const uint8_t*>(image.constData()), static_cast<size_t>(image.size()),
                         ModelKey(), IsNewHardware())
        != 0) {
        Prompt(0, QString::fromLatin1(kMismatch), PromptKind::Ok, this);
        return false;
    }
    return true;
}

void CDeviceFwrUpgradeDlg::OnTransferStarts()
{
    m_progressClosed = false;
}

void CDeviceFwrUpgradeDlg::OnProgressClosed()
{
    // The tick is stored before the flag, so a worker that sees the flag set also reads the
    // matching tick.
    m_closedAtTick = Clock().TickMs();
    m_progressClosed = true;
}

bool CDeviceFwrUpgradeDlg::InstallWaitOver() const
{
    // While the window is open there is no limit; closed at tick 1000, the wait is over from tick
    // 121000.
    return m_progressClosed.load() && Clock().TickMs() - m_closedAtTick.load() >= kInstallWaitMs;
}

int CDeviceFwrUpgradeDlg::AfterTransfer(int handle)
{
    // The upload has ended: the window closes while the device installs the image.
    ReportProgress(CProgressBus::MakeValue(0, 100));
    Clock().SleepMs(kFirstPollDelayMs);
    uint8_t state = 0;
    // A state of 0x31 leads to another query after 250 ms, 0x32 or above ends the loop. A failed
    // query ends it at once with its own code, while an expired wait returns 0 like an installed
    // image.
    while (state < kInstalledState) {
        const int result = Korvu_CheckDeviceStatus(handle, kStateQuery, &state);
        if (result != 0)
            return result;
        if (state >= kInstalledState || InstallWaitOver())
            break;
        Clock().SleepMs(kPollIntervalMs);
    }
    return 0;
}
