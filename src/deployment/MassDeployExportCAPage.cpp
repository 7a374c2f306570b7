/*
 * Narrows the export page to edge controllers: it gives the base class another job type, file kind
 * and final line, and drops other devices before they get a row, while running and downloading
 * stay with the base.
 */
#include "MassDeployExportCAPage.h"

#include "MassDeployRestartWait.h"

#include "Device.h"
#include "SearchResultEntry.h"

CMassDeployExportCAPage::CMassDeployExportCAPage(ILogSink* log, QWidget* parent)
    : CMassDeployExportPage(log, parent, MassFunction_Certificate, kCertificateKind,
                            "Mass Deploy Export Certificate file Finished.")
{
    setObjectName(QStringLiteral("CMassDeployExportCAPage"));
}

void CMassDeployExportCAPage::AddDeviceRow(CDevice* device, const QString& index)
{
    if (!IsEdgeControllerRecord(device->GetRecord()))
        return;
    CMassDeployExportPage::AddDeviceRow(device, index);
}
