/*
 * Lists the configuration's TCP/UDP message targets and edits one at a time in a form, which the
 * base class drives through the overrides here. ShowEntry brings a target into the form, CheckForm
 * gathers what is wrong with the input, and StoreForm writes the form back for both a new target
 * and a changed one. The targets and their limit come from the rule property, so without one the
 * list is empty and the limit is 0. The protocol choice decides which boxes are open, which are
 * checked and which fields of the target hold the port.
 */
#include "VantroMessageBasePage.h"

#include "IPAddressCtrl.h"
#include "TFContentSetting.h"

#include "AddressFieldText.h"
#include "TFSettingKind.h"
#include "TFproperty.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr int kNameColumnWidth = 485;
constexpr uint32_t kPortMin = 1;
constexpr uint32_t kPortMax = 65535;
constexpr uint32_t kTimeoutMin = 100;
constexpr uint32_t kTimeoutMax = 65535;
// Stands for "no server": the form starts with it, and AddressText gives it back for an empty
// control, so one comparison finds both cases.
const QString kNoAddress = QStringLiteral("0.0.0.0");

} // namespace

CVantroMessageBasePage::CVantroMessageBasePage(CDeviceConfig* config, QWidget* parent)
    : CServiceListPageOf(config, &VantroMessageTarget::uniqueId, parent)
{
}

std::vector<CServiceListPage::Column> CVantroMessageBasePage::PageColumns() const
{
    return {{kIdsNameHeading, kNameColumnWidth}};
}

// Builds the boxes from top to bottom, then the content editor, and fills in the defaults last,
// because ShowEntry writes to every one of these controls.
void CVantroMessageBasePage::BuildForm(QVBoxLayout* form)
{
    auto* group = new QGroupBox(QStringLiteral("TCP/UDP Message"), this);
    auto* fields = new QFormLayout(group);
    m_name = new QLineEdit(QStringLiteral("TCP_UDP_Message_0"), group);
    m_name->setObjectName(QStringLiteral("MessageName"));
    m_name->setMaxLength(kNameTypedLimit);
    fields->addRow(QStringLiteral("Name"), m_name);
    for (int i = 0; i < 2; ++i) {
        m_server[i] = new CIPAddressCtrl(group);
        m_server[i]->setMinimumWidth(180);
        SetIPAddressCtrlText(*m_server[i], kNoAddress);
        fields->addRow(QStringLiteral("Server %1 IP Address").arg(i + 1), m_server[i]);
    }
    m_protocol = new QComboBox(group);
    m_protocol->setObjectName(QStringLiteral("MessageProtocol"));
    m_protocol->addItem(QStringLiteral("UDP"), kUdp);
    m_protocol->addItem(QStringLiteral("TCP"), kTcp);
    // Connected only after both protocols are in the list. Adding the first one already changes
    // the current index, and UpdateTcpFields would then reach for the three TCP boxes before they
    // exist.
    connect(m_protocol, &QComboBox::currentIndexChanged, this, [this] { UpdateTcpFields(); });
    fields->addRow(QStringLiteral("Message Protocol"), m_protocol);
    m_port = MakeNumberEdit(group, 5, "MessagePort");
    fields->addRow(QStringLiteral("Message Port (TCP/UDP)"), m_port);
    m_retry = MakeNumberEdit(group, 2, "MessageRetry");
    fields->addRow(QStringLiteral("Retry"), m_retry);
    m_interval = MakeNumberEdit(group, 5, "MessageInterval");
    fields->addRow(QStringLiteral("Interval (sec(s))"), m_interval);
    m_timeout = MakeNumberEdit(group, 5, "MessageTimeout");
    fields->addRow(QStringLiteral("Timeout (ms)"), m_timeout);
    form->addWidget(group);
    // The content editor stands below the fields.
    m_content = static_cast<CTFContentSetting*>(EmbedContentEditor(new CTFContentSetting(this), form));
    // No entry means the defaults. UDP, added first, is the current protocol, so this also leaves
    // the TCP boxes disabled.
    ShowEntry(-1);
    // ShowEntry has just put in the name without a number, so the numbered one is set again for
    // the newly built form.
    m_name->setText(QStringLiteral("TCP_UDP_Message_0"));
}

QStringList CVantroMessageBasePage::RowTexts(int entry) const
{
    const VantroMessageTarget* target = EntryAt(entry);
    return {target ? VisibleName(target->name) : QString()};
}

// Every choice other than UDP counts as TCP.
bool CVantroMessageBasePage::IsTcp() const
{
    return m_protocol->currentData().toInt() != kUdp;
}

void CVantroMessageBasePage::UpdateTcpFields()
{
    for (QLineEdit* edit : {m_retry, m_interval, m_timeout})
        edit->setEnabled(IsTcp());
}

// Fills the form from a target, or with defaults when the entry has none. The defaults leave the
// protocol list as it is, so a TCP choice survives and its boxes stay open.
void CVantroMessageBasePage::ShowEntry(int entry)
{
    const VantroMessageTarget* target = EntryAt(entry);
    if (!target) {
        m_retry->setText(QStringLiteral("3"));
        m_interval->setText(QStringLiteral("60"));
        m_port->setText(QStringLiteral("9000"));
        m_timeout->setText(QStringLiteral("1000"));
        m_name->setText(QStringLiteral("TCP_UDP_Message"));
        for (CIPAddressCtrl* server : m_server)
            SetIPAddressCtrlText(*server, kNoAddress);
        if (m_content)
            m_content->SetContent(TFMessageContent{});
        UpdateTcpFields();
        return;
    }
    SetIPAddressCtrlText(*m_server[0], target->server1);
    SetIPAddressCtrlText(*m_server[1], target->server2);
    m_name->setText(VisibleName(target->name));
    // A stored protocol that is neither 17 nor 6 is not found, and the list keeps its present
    // choice.
    const int protocol = m_protocol->findData(target->protocol);
    if (protocol >= 0)
        m_protocol->setCurrentIndex(protocol);
    // Called directly because the list signals only a change of index; two targets of the same
    // protocol in a row give no signal.
    UpdateTcpFields();
    if (target->protocol == kUdp) {
        // A UDP target carries its port in the retry field, just as StoreForm writes it: port 9000
        // is stored as retry 9000. Reading tcpPort here would show the wrong number.
        m_port->setText(QString::number(target->retry));
    } else {
        m_port->setText(QString::number(target->tcpPort));
        m_retry->setText(QString::number(target->retry));
        m_interval->setText(QString::number(target->retryInterval));
        m_timeout->setText(QString::number(target->timeout));
    }
    if (m_content)
        m_content->SetContent(TFMessageContent{target->encoding, target->message});
}

int CVantroMessageBasePage::ModelLimit() const
{
    const CTFproperty* rules = RuleProperty();
    return rules ? rules->GetTcpUdpMaxCount() : 0;
}

int CVantroMessageBasePage::SettingKind() const
{
    return kTFSettingTcpUdpMessage;
}

VantroMessageTarget* CVantroMessageBasePage::ListHead() const
{
    CTFproperty* rules = RuleProperty();
    return rules ? rules->GetTcpUdpMessageList() : nullptr;
}

QString CVantroMessageBasePage::AddressText(int index) const
{
    QString text;
    GetIPAddressCtrlText(*m_server[index], text);
    return text.isEmpty() ? kNoAddress : text;
}

// Appends one line for each problem, in the order of the form, and changes nothing in the target.
// StoreForm relies on these checks, since it converts the texts without testing them.
void CVantroMessageBasePage::CheckForm(int editedRow, QStringList& errors)
{
    CheckName(m_name->text(), editedRow, errors);
    // One server is enough; the error comes only when both are missing.
    if (AddressText(0) == kNoAddress && AddressText(1) == kNoAddress)
        errors.append(kNoAddressText);
    // The TCP boxes are disabled under UDP, so what they still hold must not block the form.
    if (IsTcp()) {
        if (m_retry->text().isEmpty())
            errors.append(kRetryEmptyText);
        if (m_interval->text().isEmpty())
            errors.append(kIntervalEmptyText);
        const QString timeout = RangeLine(m_timeout->text(), kTimeoutMin, kTimeoutMax, QStringLiteral("Timeout"));
        if (!timeout.isEmpty())
            errors.append(timeout);
    }
    const QString port = RangeLine(m_port->text(), kPortMin, kPortMax, QStringLiteral("Message Port"));
    if (!port.isEmpty())
        errors.append(port);
    if (m_content && !m_content->IsWithinLimit())
        errors.append(kContentLimitText);
}

// Writes everything the form holds but leaves uniqueId alone, so a changed target keeps its
// identity.
void CVantroMessageBasePage::StoreForm(VantroMessageTarget& target)
{
    target.server1 = AddressText(0);
    target.server2 = AddressText(1);
    target.interval = 0;
    target.name = StoredName(m_name->text());
    target.protocol = m_protocol->currentData().toInt();
    if (IsTcp()) {
        target.retry = m_retry->text().toInt();
        target.retryInterval = m_interval->text().toInt();
        target.tcpPort = m_port->text().toInt();
        target.timeout = m_timeout->text().toInt();
    } else {
        // Retry doubles as the UDP port. The fields tcpPort, retryInterval and timeout keep what
        // they held.
        target.retry = m_port->text().toInt();
    }
    if (m_content) {
        const TFMessageContent content = m_content->GetContent();
        target.encoding = content.sendMode;
        target.message = content.text;
    }
}

void CVantroMessageBasePage::AddFromForm()
{
    auto target = std::make_unique<VantroMessageTarget>();
    StoreForm(*target);
    // The id is given before Append hands over ownership; when NextId has none to offer, the
    // target gets 0.
    target->uniqueId = NextId().value_or(0);
    Append(std::move(target));
}

void CVantroMessageBasePage::ApplyForm(int row)
{
    // The form passed its checks; the id and the rules' links stay.
    if (VantroMessageTarget* target = EntryAt(row))
        StoreForm(*target);
}
