/*
 * Configures the base dialog for fetching: the final true in the layout makes Browse ask for a
 * save path and Submit download to it.
 */
#include "DeviceExportDlg.h"

CDeviceExportDlg::CDeviceExportDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::Export,
                         {"Get Configuration File from Device", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH,
                          "Configuration file:", "Device Configuration Files (*.cfg)|*.cfg|", kFileKind, true},
                         parent)
{
    setObjectName(QStringLiteral("CDeviceExportDlg"));
}
