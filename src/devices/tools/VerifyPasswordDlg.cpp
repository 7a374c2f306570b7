/*
 * Asks for a user name and a password, and ends with Accepted once both have passed the checks.
 * The button runs OnLogin, which copies the fields into the members and hands them to CheckLogin.
 * An empty answer closes the dialog; any other is shown in one box while the fields keep their
 * entries. The caller can then read the members and call ForgetPassword, which the destructor
 * repeats.
 */
#include "VerifyPasswordDlg.h"

#include "MessageText.h"
#include "PatternChecks.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr char kEmpty[] = "Invalid \"%s\".\n";
constexpr char kNameCharset[] = "Invalid \"%s\".\n\"%s\" only supports character set a-z, A-Z, 0-9 and under line (_). "
                                "The first byte should be A-Z or a-z.";
constexpr char kNameTooLong[] = "Invalid \"%s\".\n\"%s\" only support maximum %d characters";
constexpr char kPasswordCharset[] = " Invalid \"%s\".\n\"%s\" only supports hex number between 0x20 and 0x7E.";
constexpr char kPasswordTooLong[] = "Invalid \"%s\".\n\"%s\" only support maximum %d character";

// A letter, then up to 28 letters, digits or underscores.
constexpr ConstPattern kUserNamePattern = "^([A-Za-z]{1})\\w{0,28}$";
// 1 to 63 word characters: a password of 64 fails the pattern, one of 65 the length check.
constexpr ConstPattern kPasswordPattern = "^\\w{1,63}$";

const char* const kUserNameLabel = "User Name";
const char* const kPasswordLabel = "Password";

// Overwrites before clearing, since clear alone gives the buffer back with its characters still in
// it. A copy taken earlier keeps its own text.
void Wipe(QString& text)
{
    text.fill(QChar(0));
    text.clear();
}

} // namespace

CVerifyPasswordDlg::CVerifyPasswordDlg(const QString& proposedUserName) : QDialog(nullptr)
{
    setWindowTitle(QStringLiteral("Login"));
    setObjectName(QStringLiteral("CVerifyPasswordDlg"));

    m_userEdit = new QLineEdit(proposedUserName, this);
    m_userEdit->setObjectName(QString::number(IDC_USER));
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QString::number(IDC_PASSWORD));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    auto* userLabel = new QLabel(QStringLiteral("Username"), this);
    userLabel->setObjectName(QString::number(IDC_USER_LABEL));
    auto* passwordLabel = new QLabel(QStringLiteral("Password"), this);
    passwordLabel->setObjectName(QString::number(IDC_PASSWORD_LABEL));
    auto* login = new QPushButton(QStringLiteral("Login"), this);
    login->setDefault(true);
    // Connected to OnLogin and not to accept, so that the checks run before the dialog can close.
    connect(login, &QPushButton::clicked, this, &CVerifyPasswordDlg::OnLogin);

    auto* layout = new QGridLayout(this);
    layout->addWidget(userLabel, 0, 0);
    layout->addWidget(m_userEdit, 0, 1);
    layout->addWidget(passwordLabel, 1, 0);
    layout->addWidget(m_passwordEdit, 1, 1);
    layout->addWidget(login, 2, 1, Qt::AlignRight);
}

CVerifyPasswordDlg::~CVerifyPasswordDlg()
{
    // The edit fields still exist here: the QWidget base deletes its children after this body, so
    // ForgetPassword may still use m_passwordEdit.
    ForgetPassword();
}

void CVerifyPasswordDlg::ForgetPassword()
{
    Wipe(m_password);
    m_passwordEdit->clear();
}

// Checks the two fields independently, so one call can report both. For each, the first failing
// test of empty, length and pattern gives the text: an empty name with a password of 70 characters
// yields two texts, "Invalid" for the name and "maximum 64" for the password.
QString CVerifyPasswordDlg::CheckLogin(const QString& userName, const QString& password)
{
    QString errors;
    auto add = [&errors](const QString& text) { errors += text + QStringLiteral("\r\n"); };
    // UTF-8 because asprintf reads %s arguments that way; the array must outlive the uses of
    // constData below.
    const QByteArray user = userName.toUtf8();

    if (userName.isEmpty())
        add(QString::asprintf(kEmpty, kUserNameLabel));
    else if (userName.size() <= kUserNameMax) {
        if (!RegexMatch(userName, kUserNamePattern))
            add(FormatStringId(IDS_NAME_CHARSET, kNameCharset, user.constData(), kUserNameLabel));
    } else
        add(QString::asprintf(kNameTooLong, user.constData(), kUserNameLabel, kUserNameMax));

    if (password.isEmpty())
        add(QString::asprintf(kEmpty, kPasswordLabel));
    else if (password.size() <= kPasswordMax) {
        if (!RegexMatch(password, kPasswordPattern))
            add(FormatStringId(IDS_PASSWORD_CHARSET, kPasswordCharset, kPasswordLabel, kPasswordLabel));
    } else
        add(QString::asprintf(kPasswordTooLong, kPasswordLabel, kPasswordLabel, kPasswordMax));
    return errors;
}

void CVerifyPasswordDlg::OnLogin()
{
    m_userName = m_userEdit->text();
    // Overwrites the password of the previous attempt, which the assignment below would otherwise
    // just release.
    Wipe(m_password);
    m_password = m_passwordEdit->text();
    const QString errors = CheckLogin(m_userName, m_password);
    if (!errors.isEmpty()) {
        // The texts name the fields and the user name, never the password.
        Prompt(0, errors, PromptKind::Ok, this);
        return;
    }
    accept();
}
