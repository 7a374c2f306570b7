#include "ToolRetrieveSysLogDlg.h"

CToolRetrieveSysLogDlg::CToolRetrieveSysLogDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::RetrieveSystemLog,
                         // No proposed name; the path is used as the save dialog returns it.
                         {"Get System Log File from Device", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH,
                          "The output file name:", "Device Log Files (*.txt)|*.txt|", kFileKind, true},
                         parent)
{
    setObjectName(QStringLiteral("CToolRetrieveSysLogDlg"));
}
