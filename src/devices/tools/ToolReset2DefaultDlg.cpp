/*
 * Gives the shared command dialog its title, warning and Korvu_Reset as the command to run.
 * AskLoadDefaults holds the extra question, which ConfirmAfterSession puts to the user again.
 */
#include "ToolReset2DefaultDlg.h"

#include "ToolDialogHelpers.h"

#include "Korvu.h"
#include "Prompter.h"

CToolReset2DefaultDlg::CToolReset2DefaultDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : CDeviceCommandDlg(device, log, parent,
                        {SessionTool::ResetToDefault, QStringLiteral("Load Factory Default"),
                         ToolText(IDS_WARNING, "WARNING: Device will be reset to default"), IDS_KORVU_RESET,
                         "Korvu_Reset", &Korvu_Reset})
{
    setObjectName(QStringLiteral("CToolReset2DefaultDlg"));
}

bool CToolReset2DefaultDlg::AskLoadDefaults()
{
    // No owner: the box stands on its own, above every window.
    const QString text = ToolText(IDS_QUESTION, "Do you want to load factory default settings? \nWarning: You will "
                                                "lose all files and settings.");
    // Only an explicit Yes counts as consent; every other answer gives false.
    return Prompt(IDS_QUESTION, text, PromptKind::YesNo) == PromptAnswer::Yes;
}
