#include "MassDeployExportCAPage.h"

#include "Device.h"
#include "ModelProfiles.h"
#include "SearchResultEntry.h"

CMassDeployExportCAPage::CMassDeployExportCAPage(ILogSink* log, QWidget* parent)
    : CMassDeployExportPage(log, parent, MassFunction_Certificate, kCertificateKind,
                            "Mass Deploy Export Certificate file Finished.")
{
    setObjectName(QStringLiteral("CMassDeployExportCAPage"));
}

void CMassDeployExportCAPage::AddDeviceRow(CDevice* device, const QString& index)
{
    if (!IsiQ8810Model(FindModelNameByProductId(QString::asprintf("0x%x", device->GetRecord().ModHwId))))
        return;
    CMassDeployExportPage::AddDeviceRow(device, index);
}
