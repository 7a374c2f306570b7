#include "ToolRetrieveSysLogDlg.h"

#include "FileDialogs.h"
#include "Korvu.h"
#include "TransferProgress.h"

CToolRetrieveSysLogDlg::CToolRetrieveSysLogDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceFileToolDlg(device, log, SessionTool::RetrieveSystemLog,
                         {"Get System Log File from Device", IDC_FILE, IDC_BROWSE, IDC_AUTO_SEARCH,
                          "The output file name:"},
                         parent)
{
    setObjectName(QStringLiteral("CToolRetrieveSysLogDlg"));
}

QString CToolRetrieveSysLogDlg::ChooseFile()
{
    // No proposed name; the path is used as the dialog returns it.
    return SaveFileDialog(QString::fromLatin1(kFilter));
}

int CToolRetrieveSysLogDlg::Transfer(int handle, const std::u16string& path)
{
    return Korvu_DownloadFile_Ex(handle, path.c_str(), "", kFileKind, ProgressCallback);
}
