#include "DeviceExportDlg.h"

#include "FileDialogs.h"
#include "Korvu.h"
#include "TransferProgress.h"

CDeviceExportDlg::CDeviceExportDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::Export,
                         {"Get Configuration File from Device", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH,
                          "Configuration file:"},
                         parent)
{
    setObjectName(QStringLiteral("CDeviceExportDlg"));
}

QString CDeviceExportDlg::ChooseFile()
{
    // The save dialog asks before an existing file is replaced.
    return SaveFileDialog(QString::fromLatin1(kFilter));
}

int CDeviceExportDlg::Transfer(int handle, const std::u16string& path)
{
    return Korvu_DownloadFile_Ex(handle, path.c_str(), "", kFileKind, ProgressCallback);
}
