/*
 * Edits the FTP client records and the FTP server account kept in the data-logging property of
 * slot 0. BuildPage makes the widgets and then binds each stored text to an edit; leaving a bound
 * edit checks its text and writes it to the record. The bindings hold functions that look the
 * record up at each use, all through m_property, so they follow a change of configuration and do
 * nothing without a record. Passwords are stored through their confirmation edit, which is why
 * LoadPage fills the password edits itself.
 */
#include "DataLoggingFtpSetting.h"

#include "DigitsOnly.h"
#include "PlacedWidgets.h"

#include "FieldBinder.h"

#include "AddressChecks.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "LineEditTextSource.h"
#include "MessageText.h"
#include "NumericText.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"
#include "Validators.h"
#include "properties/DeviceDataLoggingProperty.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <functional>

namespace {

constexpr int kRangeMessageId = 5350;
constexpr int kIncorrectPasswordId = 8001;
constexpr int kPortMin = 1;
constexpr int kPortMax = 65535;
constexpr uint32_t kTimeoutMin = 100;
constexpr uint32_t kTimeoutMax = 65535;
const QString kAddressRefusal = QStringLiteral(
    "\"IP (or URL)\" takes an IP address or a host name of letters, digits, \".\" and \"-\" only.");

// The device puts the address into "ftp://<address>:<port>" itself: anything but a plain address
// or host name would change where it connects.
bool IsPlainHostText(const QString& text)
{
    // The pattern has no colon or slash, so "host:21" and "host/dir" do not match it while
    // "host-1" does. Empty text is accepted, which lets an address be cleared.
    static const QRegularExpression host(QStringLiteral("^[A-Za-z0-9.-]+$"));
    return text.isEmpty() || IsValidIPAddress(text) || host.match(text).hasMatch();
}

QLineEdit* MakeEdit(QWidget* parent, const QRect& geometry, int limit, bool digits = false, bool masked = false)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(geometry);
    // The limit also applies to text set by code: a longer stored value is cut when it is shown.
    edit->setMaxLength(limit);
    if (digits)
        SetDigitsOnly(edit, true);
    // Masking changes only the display; text() still returns the real characters, which the
    // confirmation check compares.
    if (masked)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// A login's user name: stored when it passes the check; a refusal shows the check's text and
// leaves the typed name in the edit.
void BindUserName(QLineEdit* edit, const std::function<QString*()>& field)
{
    // Both functions take their own copy of field, because they run long after this call has
    // returned.
    BindEditOnLeave(
        edit, [field] { return field() ? *field() : QString(); },
        [field](const QString& text) {
            QString* stored = field();
            // Without a record there is nowhere to store the name, so the edit is left without a
            // check or a message.
            if (!stored)
                return true;
            QString errors;
            if (IsUsernameOK(QStringLiteral("User Name"), text, CDataLoggingFtpSetting::kTextLimit, errors)) {
                *stored = text;
                return true;
            }
            // Shown, and the typed name stays for the engineer to mend.
            Prompt(0, errors);
            // Nothing was stored, yet the answer is true: false is the refusal that the address,
            // port and time-out edits give.
            return true;
        });
}

// A password and its confirmation: typing a password empties the confirmation, and the password
// is stored only when the confirmation is left holding the same text.
void BindPasswordPair(QLineEdit* password, QLineEdit* confirm, const std::function<QString*()>& field)
{
    // textEdited comes from typing and not from setText, so LoadPage can fill the password without
    // emptying the confirmation that was loaded before it.
    QObject::connect(password, &QLineEdit::textEdited, confirm, [confirm] { confirm->clear(); });
    // The binding is on the confirmation alone; leaving the password edit stores nothing. On
    // loading, the confirmation shows the stored password.
    BindEditOnLeave(
        confirm, [field] { return field() ? *field() : QString(); },
        [field, password, confirm](const QString& text) {
            // Compared before the record is looked up, so differing texts are reported even when
            // there is no record. With "abcd" above and "abc" here, the confirmation is emptied
            // and the record keeps its earlier password.
            if (text != password->text()) {
                Prompt(kIncorrectPasswordId, FormatStringId(kIncorrectPasswordId, "Incorrect password.") + QStringLiteral("\r\n"));
                confirm->clear();
                return true;
            }
            QString* stored = field();
            if (!stored)
                return true;
            QString errors;
            // Matching texts still have to pass the length and pattern check before the record
            // changes.
            if (ValidateInputData(QStringLiteral("Password"), text, CDataLoggingFtpSetting::kTextLimit, kPatternNoSpace,
                                  errors)) {
                *stored = text;
                return true;
            }
            Prompt(0, errors);
            return true;
        });
}

} // namespace

CDataLoggingFtpSetting::CDataLoggingFtpSetting(QWidget* parent) : CConfigPage(nullptr, parent) {}

CDataLoggingFtpSetting::~CDataLoggingFtpSetting()
{
    // The edits lose the focus while the page goes: no commit may reach the page then.
    qDeleteAll(findChildren<CFieldBinder*>());
}

void CDataLoggingFtpSetting::SetDeviceConfig(CDeviceConfig* config)
{
    CDeviceConfigSlot* head = config ? config->GetSlot(0) : nullptr;
    // Set before the base class gets the configuration, so that any load it starts reads the new
    // records. The cast gives null for a missing property or one of another type, and the page
    // then has no records.
    m_property = head ? dynamic_cast<CDeviceDataLoggingProperty*>(head->GetPropertyByType(kPropDataLogging)) : nullptr;
    CConfigPage::SetDeviceConfig(config);
}

CDataLogFtpClientSetting* CDataLoggingFtpSetting::ClientRecord(int index) const
{
    // Looked up on each call and not kept; callers must test for null.
    return m_property ? m_property->GetFtpServer(static_cast<uint32_t>(index)) : nullptr;
}

CDataLogFtpAccount* CDataLoggingFtpSetting::ServerRecord() const
{
    return m_property ? m_property->GetFtpAccount(0) : nullptr;
}

bool CDataLoggingFtpSetting::BuildPage()
{
    // Each client takes 200 pixels: a box of 190 and a gap of 10, so the first starts at 10 and
    // the second at 210. The server box is fixed at 410, where a third client would start, so its
    // position has to move if clients are added.
    for (int i = 0; i < kClientCount; ++i) {
        BuildClient(i, QPoint(10, 10 + i * 200));
        // Binding reads the edit pointers that BuildClient has just put into m_clients, so it has
        // to come second.
        BindClient(i);
    }
    BuildServer(QPoint(10, 410));
    BindServer();
    return true;
}

void CDataLoggingFtpSetting::BuildClient(int index, const QPoint& origin)
{
    auto* group = new QGroupBox(QStringLiteral("FTP Client%1 Settings").arg(index), this);
    group->setGeometry(QRect(origin, QSize(560, 190)));
    ClientEdits& edits = m_clients[static_cast<size_t>(index)];
    MakePlacedLabel(QStringLiteral("IP (or URL)    ftp://"), group, {10, 24, 140, 22});
    edits.address = MakeEdit(group, {155, 24, 220, 22}, kTextLimit);
    MakePlacedLabel(QStringLiteral("Port"), group, {10, 52, 140, 22});
    edits.port = MakeEdit(group, {155, 52, 80, 22}, kNumberLimit, true);
    MakePlacedLabel(QStringLiteral("Username"), group, {10, 80, 140, 22});
    edits.user = MakeEdit(group, {155, 80, 220, 22}, kTextLimit);
    MakePlacedLabel(QStringLiteral("Password"), group, {10, 108, 140, 22});
    // The two flags are digits and masked, in that order: any character may be typed, but it is
    // not displayed.
    edits.password = MakeEdit(group, {155, 108, 220, 22}, kTextLimit, false, true);
    MakePlacedLabel(QStringLiteral("Confirm Password"), group, {10, 136, 140, 22});
    edits.confirm = MakeEdit(group, {155, 136, 220, 22}, kTextLimit, false, true);
    MakePlacedLabel(QStringLiteral("Timeout (ms)"), group, {10, 164, 140, 22});
    edits.timeout = MakeEdit(group, {155, 162, 80, 22}, kNumberLimit, true);
}

void CDataLoggingFtpSetting::BuildServer(const QPoint& origin)
{
    auto* group = new QGroupBox(QStringLiteral("FTP Server Settings"), this);
    group->setGeometry(QRect(origin, QSize(560, 130)));
    m_server.enable = new QCheckBox(QStringLiteral("Enable FTP Server"), group);
    m_server.enable->setGeometry(10, 20, 200, 22);
    MakePlacedLabel(QStringLiteral("Username"), group, {10, 46, 140, 22});
    m_server.user = MakeEdit(group, {155, 46, 220, 22}, kTextLimit);
    MakePlacedLabel(QStringLiteral("Password"), group, {10, 74, 140, 22});
    m_server.password = MakeEdit(group, {155, 74, 220, 22}, kTextLimit, false, true);
    MakePlacedLabel(QStringLiteral("Confirm Password"), group, {10, 102, 140, 22});
    m_server.confirm = MakeEdit(group, {155, 102, 220, 22}, kTextLimit, false, true);
}

void CDataLoggingFtpSetting::BindClient(int index)
{
    const ClientEdits& edits = m_clients[static_cast<size_t>(index)];
    // Turns a member of the client record into a function that finds the member's address at each
    // use. A pointer taken once would keep pointing at the former record after the configuration
    // changes.
    auto field = [this, index](QString CDataLogFtpClientSetting::*member) {
        return [this, index, member]() -> QString* {
            CDataLogFtpClientSetting* record = ClientRecord(index);
            return record ? &(record->*member) : nullptr;
        };
    };
    // Reads through such a function and gives empty text when there is no record. The function is
    // copied into the result because the argument may be a temporary.
    auto stored = [](const std::function<QString*()>& f) { return [f] { return f() ? *f() : QString(); }; };

    const auto address = field(&CDataLogFtpClientSetting::URL);
    BindEditOnLeave(edits.address, stored(address), [address](const QString& text) {
        if (!address())
            return true;
        if (!IsPlainHostText(text)) {
            Prompt(0, kAddressRefusal);
            // The refused text never reaches the record, which keeps its former address.
            return false;
        }
        *address() = text;
        return true;
    });
    const auto port = field(&CDataLogFtpClientSetting::Port);
    BindEditOnLeave(
        edits.port, stored(port),
        [port](const QString& text) {
            if (!port())
                return true;
            bool ok = false;
            const int value = text.toInt(&ok);
            // Empty text fails the conversion and is refused like 0 or 65536. What is stored is
            // the typed text, not the number.
            if (!ok || value < kPortMin || value > kPortMax) {
                Prompt(kRangeMessageId, FormatStringId(kRangeMessageId, "\"%s\" Range: %d-%d.", "Server Port", kPortMin, kPortMax));
                return false;
            }
            *port() = text;
            return true;
        },
        true);
    BindUserName(edits.user, field(&CDataLogFtpClientSetting::Username));
    BindPasswordPair(edits.password, edits.confirm, field(&CDataLogFtpClientSetting::Password));
    const auto timeout = field(&CDataLogFtpClientSetting::ConnectionTimeout);
    QLineEdit* timeoutEdit = edits.timeout;
    BindEditOnLeave(
        timeoutEdit, stored(timeout),
        [timeout, timeoutEdit](const QString&) {
            if (!timeout())
                return true;
            // The range check reads from a text source and not from a string, so the edit is
            // wrapped and the text passed in is left unused.
            const CLineEditTextSource source(timeoutEdit);
            QString message;
            if (FormatRangeMessage(&source, kTimeoutMin, kTimeoutMax, message, QStringLiteral("Timeout")) != S_OK) {
                Prompt(0, message);
                return false;
            }
            QString text = timeoutEdit->text();
            // The normalized text goes into both the record and the edit, so that the two agree.
            NormalizeIntText(text);
            *timeout() = text;
            timeoutEdit->setText(text);
            return true;
        },
        true);
}

void CDataLoggingFtpSetting::BindServer()
{
    BindUserName(m_server.user, [this]() -> QString* { return ServerRecord() ? &ServerRecord()->Username : nullptr; });
    BindPasswordPair(m_server.password, m_server.confirm,
                     [this]() -> QString* { return ServerRecord() ? &ServerRecord()->Password : nullptr; });
    // clicked comes from the user and not from setChecked, so loading the page does not write to
    // the record.
    connect(m_server.enable, &QCheckBox::clicked, this, [this](bool checked) {
        CDataLogFtpAccount* record = ServerRecord();
        if (!record)
            return;
        // Switching the server off changes only this flag; the stored user name and password are
        // kept for when it is switched on again.
        record->Enable = checked ? 1 : 0;
        for (QLineEdit* edit : {m_server.user, m_server.password, m_server.confirm})
            edit->setEnabled(checked);
    });
}

void CDataLoggingFtpSetting::LoadPage()
{
    // The user names, confirmations, addresses, ports and time-outs show their stored values.
    CConfigPage::LoadPage();
    for (int i = 0; i < kClientCount; ++i) {
        // The password edits have no binding, so the base class does not fill them. Left empty,
        // they would differ from the loaded confirmation, and merely leaving that edit would
        // report an incorrect password.
        if (const CDataLogFtpClientSetting* record = ClientRecord(i))
            m_clients[static_cast<size_t>(i)].password->setText(record->Password);
    }
    const CDataLogFtpAccount* record = ServerRecord();
    if (!record)
        return;
    m_server.password->setText(record->Password);
    m_server.enable->setChecked(record->Enable != 0);
    // setChecked does not run the click handler, so the edits are enabled or greyed here as well.
    for (QLineEdit* edit : {m_server.user, m_server.password, m_server.confirm})
        edit->setEnabled(record->Enable != 0);
}
