/*
 * Takes a new user name and password for one device and sends them over a session that OnSubmit
 * opens. The constructor reads the address from the device record, shows it read-only and enables
 * OK only when it passes the pattern. OnSubmit checks in order of cost, first the two passwords
 * against each other, then the login rules, then the session, and a failure of one leaves the
 * dialog open for another try. The session belongs to the dialog, so a connection it opened is
 * closed when the dialog is destroyed.
 */
#include "ModifyUserSecurity.h"

#include "VerifyPasswordDlg.h"

#include "Device.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "NarrowText.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"

#include <QHBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The dialog's own check of the device address: four numbers of 0 to 255.
constexpr ConstPattern kDottedQuad =
    "^(?:(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)\\.){3}(?:1\\d{2}|2[0-4]\\d|25[0-5]|\\d?\\d)$";

void Wipe(QByteArray& bytes)
{
    // The volatile pointer keeps the zero writes in place although the bytes are not read again
    // before clear releases them.
    volatile char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[i] = 0;
    bytes.clear();
}

void Wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

QLabel* MakeLabel(QWidget* parent, int id, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // The control number becomes the object name, so a control can be looked up by its ID from the
    // header.
    label->setObjectName(QString::number(id));
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int id, bool hidden)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    if (hidden)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

} // namespace

CModifyUserSecurity::CModifyUserSecurity(CDevice* device, ILogSink* log, QWidget* parent)
    : QDialog(parent), m_device(device), m_log(log),
      m_session(std::make_unique<CDeviceSession>(device, log, SessionVariantFor(SessionTool::ModifyUserSecurity)))
{
    setObjectName(QStringLiteral("CModifyUserSecurity"));
    setWindowTitle(QStringLiteral("Change Username & Password"));

    m_userEdit = MakeEdit(this, IDC_USER, false);
    m_passwordEdit = MakeEdit(this, IDC_PASSWORD, true);
    m_confirmEdit = MakeEdit(this, IDC_CONFIRM, true);
    m_ipEdit = MakeEdit(this, IDC_IP, false);
    // The address is fixed to the device the dialog was opened for; the user can read and copy it
    // but not change it.
    m_ipEdit->setReadOnly(true);

    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QString::number(IDC_OK));
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QString::number(IDC_CANCEL));
    // OK checks and sends before the dialog may end.
    connect(m_ok, &QPushButton::clicked, this, &CModifyUserSecurity::OnSubmit);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto* layout = new QGridLayout(this);
    layout->addWidget(MakeLabel(this, IDC_USER_LABEL, "Username"), 0, 0);
    layout->addWidget(m_userEdit, 0, 1);
    layout->addWidget(MakeLabel(this, IDC_PASSWORD_LABEL, "Password"), 1, 0);
    layout->addWidget(m_passwordEdit, 1, 1);
    layout->addWidget(MakeLabel(this, IDC_CONFIRM_LABEL, "Confirm Password"), 2, 0);
    layout->addWidget(m_confirmEdit, 2, 1);
    layout->addWidget(MakeLabel(this, -1, "IP address of the device:"), 3, 0);
    layout->addWidget(m_ipEdit, 3, 1);
    layout->addLayout(buttons, 4, 0, 1, 2);

    if (m_device) {
        const MODULE_LIST& record = m_device->GetRecord();
        const QString ip = FromNarrowField(record.IP, sizeof record.IP).trimmed();
        if (RegexMatch(ip, kDottedQuad)) {
            m_ipEdit->setText(ip);
            m_ipValid = true;
        }
    }
    m_ok->setEnabled(m_ipValid);
}

CModifyUserSecurity::~CModifyUserSecurity()
{
    m_passwordEdit->clear();
    m_confirmEdit->clear();
    // The session's destruction closes the connection and stops the library.
}

void CModifyUserSecurity::OnSubmit()
{
    QString user = m_userEdit->text();
    QString password = m_passwordEdit->text();
    QString confirm = m_confirmEdit->text();
    // Its destructor wipes both password strings on every way out of the function, the early
    // returns included.
    struct Forget {
        QString& first;
        QString& second;
        ~Forget()
        {
            Wipe(first);
            Wipe(second);
        }
    } forget{password, confirm};

    // The comparison is exact, upper and lower case included; a mismatch is shown by the focus
    // moving to the confirm field.
    if (password != confirm) {
        m_confirmEdit->setFocus();
        return;
    }
    const QString errors = CVerifyPasswordDlg::CheckLogin(user, password);
    if (!errors.isEmpty()) {
        // The texts name the fields and the user name, never the password.
        Prompt(0, errors, PromptKind::Ok, this);
        m_userEdit->setFocus();
        return;
    }
    // The session's variant takes the address from this text, so it has to be set before
    // OpenSession.
    m_session->SetAddressField(m_ipEdit->text());
    // OpenSession reports its own failures; the entries stay in the fields for the next try.
    if (!m_session->OpenSession())
        return;

    QByteArray narrowUser = ToNarrow(user);
    QByteArray narrowPassword = ToNarrow(password);
    uint16_t status = 0;
    const int result = Korvu_SetUserNamePwd(m_session->Handle(), kCredentialMode,
                                            static_cast<uint8_t>(narrowUser.size()),
                                            static_cast<uint8_t>(narrowPassword.size()), narrowUser.constData(),
                                            narrowPassword.constData(), &status);
    // The forget object covers the two wide password strings only, so the narrow copies are wiped
    // here, as soon as the call has returned.
    Wipe(narrowPassword);
    Wipe(narrowUser);
    const QString name = LoadStr(IDS_SET_USER_NAME_PWD);
    const QString line = GetKorvuReturnText(result, name.isEmpty() ? QStringLiteral("Korvu_SetUserNamePwd") : name);
    if (m_log)
        m_log->AddLog(line);
    Prompt(IDS_SET_USER_NAME_PWD, line, PromptKind::Ok, this);
    accept();
}
