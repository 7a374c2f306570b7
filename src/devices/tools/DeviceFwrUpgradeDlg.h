#pragma once
// Writes a firmware image into one device. The chosen image must list the device's model (and,
// on new hardware, be built for it); after the upload the worker follows the device's state
// while it installs the image, and the session closes only once the worker has ended.

#include "DeviceFileToolDlg.h"

#include <atomic>
#include <cstdint>

class CDeviceFwrUpgradeDlg : public CDeviceFileToolDlg {
    Q_OBJECT
public:
    enum { IDD = 5018, IDC_FILE = 5640, IDC_BROWSE = 5641, IDC_AUTO_SEARCH = 5642 };
    // The device's file kind of a firmware image.
    static constexpr uint8_t kFileKind = 0;
    static constexpr char kMismatch[] = "mismatch firmware file!";
    // The state query and the state from which the device has taken the image ('2').
    static constexpr uint8_t kStateQuery = 1;
    static constexpr uint8_t kInstalledState = 0x32;
    static constexpr uint32_t kFirstPollDelayMs = 500;
    static constexpr uint32_t kPollIntervalMs = 250;
    // How long the worker goes on asking once the progress window has closed.
    static constexpr uint32_t kInstallWaitMs = 120000;
    // Larger files are no firmware image of any device.
    static constexpr qint64 kLargestImage = 256LL * 1024 * 1024;

    // device and log are owned by the caller (the device by the device list).
    CDeviceFwrUpgradeDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);

    // The key the image's model list must hold for the device: its model id with bit 31 set.
    uint32_t ModelKey() const;
    bool IsNewHardware() const;
    bool IsProgressClosed() const { return m_progressClosed.load(); }

protected:
    bool CheckFile(const QString& path) override;
    void OnTransferStarts() override;
    int AfterTransfer(int handle) override;
    void OnProgressClosed() override;

private:
    bool InstallWaitOver() const;

    CDevice* m_device;
    std::atomic<bool> m_progressClosed{false};
    std::atomic<uint32_t> m_closedAtTick{0};
};
