/*
 * Edits the server record in place: a list choice or a finished edit runs a handler that writes
 * the field into the record, after a check where the field has one. The record is looked up afresh
 * through the head rule property at each use, and every handler copes with its absence. LoadPage
 * copies the record into the form; SaveToRecord copies the form back and repeats the checks
 * without prompting. BuildPage has to run before any of these, because it creates the widgets they
 * read.
 */
#include "EmailServerSetting.h"

#include "DigitsOnly.h"
#include "HeadRuleProperty.h"

#include "LineEditTextSource.h"
#include "NumericText.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "TFproperty.h"
#include "Validators.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kPortMin = 1;
constexpr int kPortMax = 65535;
constexpr uint32_t kTimeoutMin = 100;
constexpr uint32_t kTimeoutMax = 65535;
const QString kPresetPort = QStringLiteral("587");
const QString kPrivatePort = QStringLiteral("25");
const QString kDefaultTimeout = QStringLiteral("1000");

// These numbers are both the lists' item data and the values kept in the record. They are not list
// positions: TLS is 1 but stands first in its list.
enum : int { kPresetServer = 0, kPrivateServer = 1 };
enum : int { kNoEncryption = 0, kTls = 1 };

// Selects the entry whose data is the value, or the first entry when findData returns -1. Changing
// the index from code does not emit activated, so the lists' handlers stay quiet.
void SelectData(QComboBox* list, int value)
{
    const int entry = list->findData(value);
    list->setCurrentIndex(entry >= 0 ? entry : 0);
}

// An edit with its note behind it, as one row of the form.
QHBoxLayout* WithNote(QLineEdit* edit, const QString& note)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(note));
    return row;
}

} // namespace

CEmailServerSetting::CEmailServerSetting(CDeviceConfig* config, QWidget* parent) : CConfigPage(config, parent)
{
}

bool CEmailServerSetting::BuildPage()
{
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Email Server Settings"), this);
    auto* fields = new QFormLayout(group);

    m_serverType = new QComboBox(group);
    m_serverType->setObjectName(QStringLiteral("EmailServerType"));
    m_serverType->addItem(LoadStr(kIdsPreset), kPresetServer);
    m_serverType->addItem(LoadStr(kIdsPrivate), kPrivateServer);
    fields->addRow(QStringLiteral("Server Type"), m_serverType);
    m_encryption = new QComboBox(group);
    m_encryption->setObjectName(QStringLiteral("EmailEncryption"));
    // The order matters to LoadPage, which selects by position: TLS at index 0 carries data 1,
    // "N/A" at index 1 carries data 0.
    m_encryption->addItem(LoadStr(kIdsTls), kTls);
    m_encryption->addItem(QStringLiteral("N/A"), kNoEncryption);
    fields->addRow(QStringLiteral("Encryption"), m_encryption);
    m_authentication = new QComboBox(group);
    m_authentication->setObjectName(QStringLiteral("EmailAuthentication"));
    m_authentication->addItem(LoadStr(kIdsPlain), 0);
    m_authentication->addItem(LoadStr(kIdsLogin), 1);
    fields->addRow(QStringLiteral("Authentication"), m_authentication);

    m_host = new QLineEdit(group);
    m_host->setObjectName(QStringLiteral("EmailHost"));
    m_host->setMaxLength(kHostMaxLength);
    fields->addRow(QStringLiteral("IP (or URL)"), m_host);
    m_port = new QLineEdit(group);
    m_port->setObjectName(QStringLiteral("EmailPort"));
    SetDigitsOnly(m_port, true);
    fields->addRow(QStringLiteral("Port"), WithNote(m_port, QStringLiteral("(1 to 65535)")));
    m_timeout = new QLineEdit(group);
    m_timeout->setObjectName(QStringLiteral("EmailTimeout"));
    // Five digits still admit 65536 to 99999 and numbers below 100, so the range is tested again
    // when the field is left.
    m_timeout->setMaxLength(kTimeoutMaxDigits);
    SetDigitsOnly(m_timeout, true);
    fields->addRow(QStringLiteral("Timeout (ms)"), WithNote(m_timeout, QStringLiteral("(100 to 65535)")));
    m_userName = new QLineEdit(group);
    m_userName->setObjectName(QStringLiteral("EmailUserName"));
    m_userName->setMaxLength(kHostMaxLength);
    fields->addRow(QStringLiteral("Username"), m_userName);
    m_password = new QLineEdit(group);
    m_password->setObjectName(QStringLiteral("EmailPassword"));
    m_password->setMaxLength(kHostMaxLength);
    m_password->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Password"), m_password);
    m_confirm = new QLineEdit(group);
    m_confirm->setObjectName(QStringLiteral("EmailConfirmPassword"));
    m_confirm->setEchoMode(QLineEdit::Password);
    fields->addRow(QStringLiteral("Confirm Password"), m_confirm);
    m_confirmSettings = new QPushButton(QStringLiteral("Confirm Settings"), group);
    m_confirmSettings->setAutoDefault(false);
    m_confirmSettings->hide();
    connect(m_confirmSettings, &QPushButton::clicked, this,
            [this] { Prompt(0, QStringLiteral("Success Save Data"), PromptKind::Ok, this); });
    layout->addWidget(group);
    layout->addStretch(1);

    // The lists are watched through activated, which reports the user's choices only; filling the
    // form from the record therefore writes nothing back.
    connect(m_serverType, &QComboBox::activated, this, [this] { OnServerTypeChosen(); });
    connect(m_encryption, &QComboBox::activated, this, [this] {
        if (TFEmailServer* record = Record())
            record->tls = m_encryption->currentData().toInt();
    });
    connect(m_authentication, &QComboBox::activated, this, [this] {
        if (TFEmailServer* record = Record())
            record->method = m_authentication->currentData().toInt();
    });
    connect(m_host, &QLineEdit::editingFinished, this, [this] {
        if (TFEmailServer* record = Record())
            record->host = m_host->text();
    });
    connect(m_userName, &QLineEdit::editingFinished, this, [this] {
        if (TFEmailServer* record = Record())
            record->userName = m_userName->text();
    });
    connect(m_port, &QLineEdit::editingFinished, this, [this] { OnPortLeft(); });
    connect(m_timeout, &QLineEdit::editingFinished, this, [this] { OnTimeoutLeft(); });
    connect(m_confirm, &QLineEdit::editingFinished, this, [this] { OnConfirmLeft(); });
    // A new password must be confirmed again.
    connect(m_password, &QLineEdit::textEdited, this, [this] { m_confirm->clear(); });
    return true;
}

// Null without a head rule property, so each caller tests the result before using it.
TFEmailServer* CEmailServerSetting::Record() const
{
    CTFproperty* rules = FindHeadRuleProperty(DeviceConfig());
    return rules ? rules->GetEmailServer() : nullptr;
}

void CEmailServerSetting::LoadFromConfig(CDeviceConfig* config)
{
    SetDeviceConfig(config);
}

void CEmailServerSetting::LoadPage()
{
    CConfigPage::LoadPage();
    const TFEmailServer* record = Record();
    if (!record)
        return;
    m_host->setText(record->host);
    m_port->setText(record->port);
    m_userName->setText(record->userName);
    m_password->setText(record->password);
    // Both password edits receive the stored password, so an untouched form passes the comparison
    // in PasswordProblem. setText does not emit textEdited, so loading the password does not clear
    // the confirmation.
    m_confirm->setText(record->password);
    m_timeout->setText(record->timeout);
    // A stored value outside the known ones still selects something: server type 7 shows as
    // private, and encryption 7 as "N/A".
    m_serverType->setCurrentIndex(record->serverType == kPresetServer ? 0 : 1);
    m_encryption->setCurrentIndex(record->tls == kTls ? 0 : 1);
    m_authentication->setCurrentIndex(record->method == 0 ? 0 : 1);
}

// Choosing a type replaces host, port and encryption: private gives an empty host, port 25 and no
// encryption, while preset gives the preset host, port 587 and TLS. User name, password and
// time-out stay.
void CEmailServerSetting::OnServerTypeChosen()
{
    if (m_serverType->currentData().toInt() == kPrivateServer) {
        m_host->clear();
        m_port->setText(kPrivatePort);
        SelectData(m_encryption, kNoEncryption);
    } else {
        m_host->setText(LoadStr(kIdsPresetHost));
        m_port->setText(kPresetPort);
        SelectData(m_encryption, kTls);
    }
    TFEmailServer* record = Record();
    if (!record)
        return;
    // Text set from code does not emit editingFinished, so the presets have to be stored here
    // explicitly.
    record->port = m_port->text();
    record->host = m_host->text();
    StoreLists(*record);
}

void CEmailServerSetting::StoreLists(TFEmailServer& record) const
{
    record.serverType = m_serverType->currentData().toInt();
    record.tls = m_encryption->currentData().toInt();
    // The server type's presets leave the authentication as it is.
}

bool CEmailServerSetting::PortPasses() const
{
    // toInt gives 0 for empty text or a number too large for int, so both fail the lower bound;
    // 65536 converts and fails the upper one.
    const int port = m_port->text().toInt();
    return port >= kPortMin && port <= kPortMax;
}

void CEmailServerSetting::OnPortLeft()
{
    if (PortPasses()) {
        if (TFEmailServer* record = Record())
            record->port = m_port->text();
        return;
    }
    // The record is not written on this path: it keeps its last accepted port, and the 587 put
    // into the edit gets there only through a later pass of the check.
    Prompt(kIdsPortRange, LoadStr(kIdsPortRange), PromptKind::Ok, this);
    m_port->setText(kPresetPort);
    m_port->setFocus();
}

QString CEmailServerSetting::TimeoutMessage() const
{
    const CLineEditTextSource source(m_timeout);
    QString message;
    // Only S_OK means the time-out is in range; any other result hands back the message that was
    // filled in.
    if (FormatRangeMessage(&source, kTimeoutMin, kTimeoutMax, message, QStringLiteral("Timeout")) == S_OK)
        return {};
    return message;
}

void CEmailServerSetting::OnTimeoutLeft()
{
    const QString message = TimeoutMessage();
    if (!message.isEmpty()) {
        Prompt(0, message, PromptKind::Ok, this);
        m_timeout->setText(kDefaultTimeout);
        m_timeout->setFocus();
        return;
    }
    QString text = m_timeout->text();
    // The normalised text goes to the edit as well as the record, so both hold the same string.
    NormalizeIntText(text);
    m_timeout->setText(text);
    if (TFEmailServer* record = Record())
        record->timeout = text;
}

QString CEmailServerSetting::PasswordProblem() const
{
    // The comparison comes first, so the password's own rules are tested only once both edits
    // agree. The edit takes up to 99 characters, while the check below is given 64 as its limit.
    if (m_confirm->text() != m_password->text())
        return LoadStr(kIdsIncorrectPassword) + QStringLiteral("\r\n");
    QString text;
    if (ValidateInputData(QStringLiteral("Password"), m_password->text(), kPasswordMaxLength, kPatternNoSpace, text))
        return {};
    return text;
}

void CEmailServerSetting::OnConfirmLeft()
{
    // Kept apart from the problem text because it decides two things: which string id the prompt
    // carries, and whether the confirmation is cleared. A password that matches but breaks a rule
    // leaves both edits filled.
    const bool differ = m_confirm->text() != m_password->text();
    const QString problem = PasswordProblem();
    if (problem.isEmpty()) {
        if (TFEmailServer* record = Record())
            record->password = m_password->text();
        return;
    }
    Prompt(differ ? kIdsIncorrectPassword : 0, problem, PromptKind::Ok, this);
    if (differ)
        m_confirm->clear();
    m_confirm->setFocus();
}

void CEmailServerSetting::SaveToRecord()
{
    TFEmailServer* record = Record();
    if (!record)
        return;
    // StoreLists leaves out the authentication, so that list is written separately right after it.
    StoreLists(*record);
    record->method = m_authentication->currentData().toInt();
    record->host = m_host->text();
    record->userName = m_userName->text();
    if (PortPasses())
        record->port = m_port->text();
    if (TimeoutMessage().isEmpty()) {
        QString text = m_timeout->text();
        NormalizeIntText(text);
        record->timeout = text;
    }
    if (PasswordProblem().isEmpty())
        record->password = m_password->text();
}
