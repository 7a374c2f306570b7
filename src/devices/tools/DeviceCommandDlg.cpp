/*
 * Runs one device command from a warning dialog, with the call and its texts supplied by the
 * Command passed in. OnOK opens the session, lets ConfirmAfterSession veto, sends, and shows the
 * return line for success and failure alike.
 */
#include "DeviceCommandDlg.h"

#include "ToolDialogHelpers.h"
#include "WarningDialogLayout.h"

#include "KorvuReturnText.h"
#include "LogSink.h"
#include "Prompter.h"

#include <QPushButton>

CDeviceCommandDlg::CDeviceCommandDlg(CDevice* device, ILogSink* log, QWidget* parent, const Command& command)
    : QDialog(parent), m_session(device, log, SessionVariantFor(command.tool)), m_log(log), m_command(command)
{
    setWindowTitle(command.caption);
    const WarningDialogParts parts = BuildWarningDialog(this, command.warning, device);
    m_warning = parts.warning;
    m_ipField = parts.ipField;
    m_ok = parts.ok;
}

CDeviceCommandDlg::~CDeviceCommandDlg() = default; // the session closes and stops the library

void CDeviceCommandDlg::OnOK()
{
    if (!m_ok->isEnabled())
        return;
    // Without a session the dialog skips done() and stays open, so OK can be pressed again.
    if (!m_session.OpenSession()) {
        m_session.CloseSession();
        m_session.ExitKorvu();
        return;
    }
    if (ConfirmAfterSession()) {
        const int result = m_command.send(m_session.Handle());
        const QString line = GetKorvuReturnText(result, ToolText(m_command.nameId, m_command.builtInName));
        if (m_log)
            m_log->AddLog(line);
        Prompt(m_command.nameId, line, PromptKind::Ok, this);
    }
    // Reached after a declined question too; the handle is closed only after the command has
    // returned.
    done(QDialog::Accepted);
    m_session.CloseSession();
    m_session.ExitKorvu();
}
