/*
 * Configures the shared command dialog to run Korvu_Restart, handing it the title, the warning and
 * the name and text id of the call; the base class does the rest.
 */
#include "ToolRestartDlg.h"

#include "ToolDialogHelpers.h"

#include "Korvu.h"

CToolRestartDlg::CToolRestartDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceCommandDlg(device, log, parent,
                        {SessionTool::Restart, QStringLiteral("Restart Device"),
                         ToolText(IDS_WARNING, "WARNING: Rebooting will disconnect your Ethernet connections and "
                                               "some data loss may occur."),
                         IDS_KORVU_RESTART, "Korvu_Restart", &Korvu_Restart})
{
    setObjectName(QStringLiteral("CToolRestartDlg"));
}
