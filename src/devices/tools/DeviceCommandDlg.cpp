#include "DeviceCommandDlg.h"

#include "DialogButtons.h"
#include "ToolDialogHelpers.h"

#include "KorvuReturnText.h"
#include "LogSink.h"
#include "Prompter.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CDeviceCommandDlg::CDeviceCommandDlg(CDevice* device, ILogSink* log, QWidget* parent, const Command& command)
    : QDialog(parent), m_session(device, log, SessionVariantFor(command.tool)), m_log(log), m_command(command)
{
    setWindowTitle(command.caption);
    m_warning = new QLabel(command.warning, this);
    m_warning->setObjectName(QString::number(IDC_WARNING));
    m_warning->setWordWrap(true);
    m_ipField = new QLineEdit(this);
    m_ipField->setObjectName(QString::number(IDC_IP));
    m_ipField->setReadOnly(true);
    QDialogButtonBox* buttons = MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    m_ok = AcceptButtonOf(buttons);
    m_ok->setObjectName(QString::number(IDC_OK));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("IP address of the device:"), this), 0, 0);
    grid->addWidget(m_ipField, 0, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_warning);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    const QString ip = device ? DeviceIpText(*device) : QString();
    m_ipField->setText(ip);
    m_ok->setEnabled(!ip.isEmpty());
}

CDeviceCommandDlg::~CDeviceCommandDlg() = default; // the session closes and stops the library

void CDeviceCommandDlg::OnOK()
{
    if (!m_ok->isEnabled())
        return;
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
    done(QDialog::Accepted);
    m_session.CloseSession();
    m_session.ExitKorvu();
}
