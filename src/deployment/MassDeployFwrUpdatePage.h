#pragma once
// "Update Firmware": writes into every ticked device the firmware image chosen in its row. The
// row shows the firmware the device reported when it was found; an image is checked against the
// row's model when it is chosen and again when the jobs are made. The device checks the image's
// version against its hardware before the upload; the edge controller restarts to install it,
// and the job ends when the device reports it in force.

#include "MassDeployBasePage.h"

class CMassDeployFwrUpdatePage : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColFirmware = 7, kColFile = 8, kColLock = 9, kColUserName = 10, kColPassword = 11, kColResult = 12 };
    enum { IDS_FWR = 5486, IDS_FIRMWARE_FILE = 5490, IDS_UPDATE_FAILED = 5308, IDS_EDGE_WARNING = 1645 };
    static constexpr char kMismatch[] = "Mismatch firmware file!";
    static constexpr char kIncompatibleHardware[] =
        "Not compatible with the hardware version.\nGet the compatible firmware and try again.";
    static constexpr char kCannotOpen[] = "Couldn't open firmware file: %1";
    static constexpr char kFinalLine[] = "Mass Deploy Firmware Update Finished.";
    static constexpr int kPageTimeoutMs = 180000;
    static constexpr int kEdgePageTimeoutMs = 200000;

    explicit CMassDeployFwrUpdatePage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }
    bool IsFileColumn(int column) const override { return column == kColFile; }
    void BuildJobs(int type) override;

    // The firmware version word as the FWR column shows it ("1.1", "1.2.3").
    static QString FirmwareVersionText(uint16_t version);
    // Why the image cannot go to the device, empty when it can: an image of another model or a
    // damaged one, one too old for new hardware, or a file that cannot be read. Edge-controller
    // and K3100-series devices take any image.
    static QString ImageRefusal(const CDevice& device, const QString& path);

protected:
    bool IsEditableColumn(int column) const override;
    void OnListClick(int row, int column) override;
    void OnCellBrowseEnded(int row, int column, const QString& path) override;
    void PrepareJob(MassDeployJob& job) override;
    void JobWorker(MassDeployJob& job) override;
};
