#pragma once
// "Get Certificate from Device": fetches the certificate of every ticked edge controller into the
// output folder; only edge controllers are listed, each numbered by its place in the device list.

#include "MassDeployExportPage.h"

class CMassDeployExportCAPage final : public CMassDeployExportPage {
    Q_OBJECT
public:
    static constexpr uint8_t kCertificateKind = 15;

    explicit CMassDeployExportCAPage(ILogSink* log, QWidget* parent = nullptr);

    void AddDeviceRow(CDevice* device, const QString& index) override;
};
