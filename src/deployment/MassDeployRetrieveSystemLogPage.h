#pragma once
// "Retrieve System Log": fetches every ticked device's system log into a time-stamped file of its
// own in the output folder; the edge controller's binary log becomes a CSV file in its place.
// K3100-series devices are not listed.

#include "MassDeployBasePage.h"

class CMassDeployRetrieveSystemLogPage final : public CMassDeployBasePage {
    Q_OBJECT
public:
    enum { kColLock = 7, kColUserName = 8, kColPassword = 9, kColResult = 10 };
    static constexpr uint8_t kLogKind = 8;
    static constexpr char kFinalLine[] = "Mass Deploy Retrieve System Log Finished.";

    explicit CMassDeployRetrieveSystemLogPage(ILogSink* log, QWidget* parent = nullptr);

    int Run() override;
    void AddDeviceRow(CDevice* device, const QString& index) override;
    bool IsApplyToAllColumn(int column) const override;
    bool IsUserNameColumn(int column) const override { return column == kColUserName; }
    bool IsPasswordColumn(int column) const override { return column == kColPassword; }

    // Writes the CSV text over the downloaded file through a file beside it and a rename, so a
    // failure leaves the download whole; tests put in a writer that fails.
    using CsvWriter = bool (*)(const QString& path, const QByteArray& csv);
    static void SetCsvWriter(CsvWriter writer);
    // Turns the edge controller's downloaded binary log at the path into its CSV text in place:
    // 0, or 0x8007 when the download cannot be read or the CSV cannot be written, the download
    // then left as it came.
    static int ConvertEdgeLog(const QString& path);

protected:
    void JobWorker(MassDeployJob& job) override;
};
