#pragma once
// "Set Device Date & Time": sets every ticked device's clock from the workstation's clock ("Sync
// with PC") or to the moment chosen on the container ("Manual Setting"); the edge controller takes
// local time, every other device UTC. K3100-series devices are not listed.

#include "MassDeployBasePage.h"

class CMassDeployTimeSyncPage final : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9, kColResult = 10 };
    static constexpr char kFinalLine[] = "Mass Deploy Device Sync PC Time Finished.";

    explicit CMassDeployTimeSyncPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void SetSyncWithPC(bool sync) override { m_syncWithPc = sync; }
    void SetDeployTime(const DeviceDateTime& utc, const DeviceDateTime& local) override;
    // Lists the device unless it is of the K3100 series, numbered by its place among the listed.
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

    bool IsSyncWithPC() const { return m_syncWithPc; }
    // The moment a job for the device gets: the workstation's clock now (the clock seam) or the
    // chosen one, as local time for the edge controller and as UTC for the others; day of week and
    // milliseconds 0.
    DeviceDateTime TimeFor(const CDevice& device) const;

protected:
    // The pages that write files name them; this one sends a moment.
    bool NamesOutputFiles() const override { return false; }
    void PrepareJob(MassDeployJob& job) override;
    void JobWorker(MassDeployJob& job) override;

private:
    bool m_syncWithPc = true;
    DeviceDateTime m_chosenUtc{};
    DeviceDateTime m_chosenLocal{};
};
