/*
 * Turns the message, remote-action and address-book records of a rule property into XML elements
 * and back. Most kinds are described by a table of attribute rows that serves both directions, so
 * a row changed there changes writing and reading together unless it is one-way. Cargo writers
 * walk the list in a head object and wrap each record in a Cargo element; books put their entries
 * directly under their own element. ReadLogisticsCenter is the way back in: it picks the table by
 * element name, appends to the property's lists, and links mails to the address book last.
 */
#include "TFCargoXml.h"
#include "ResultCodes.h"

#include "Base64.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFCodeFormats.h"
#include "TFXmlAttrs.h"
#include "XmlAttrRow.h"
#include "TFproperty.h"
#include "TextHelpers.h"
#include "XMLNode.h"
#include "XMLNodeAttr.h"
#include "properties/DeviceIOProperty.h"

#include <algorithm>

namespace {

// The maker's enterprise object identifier every trap carries.
const QString kEnterprise = QStringLiteral("1.3.6.1.4.1.55378");
constexpr int kInternalRegisterType = 8;
constexpr int kProtocolTcp = 6;

QString Dec(int64_t value) { return QString::number(value); }
// The width is a minimum: Pad(5, 2) gives "05", but Pad(123, 2) gives "123" and would shift
// whatever is cut by position after it.
QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

// Answers null when the parent is null or either element cannot be added, so callers need a single
// check.
CXMLNode* AddCargo(CXMLNode* parent, const char* kind)
{
    CXMLNode* cargo = parent ? parent->AddChild(QStringLiteral("Cargo")) : nullptr;
    return cargo ? cargo->AddChild(QLatin1String(kind)) : nullptr;
}

// One record per entry of the list, each a "Cargo" with a child of the kind under parent.
template <class Head, class Write>
int WriteEach(const Head& head, CXMLNode* parent, const char* kind, Write write)
{
    // Only the records in the head's list are written, not the head itself. An empty list succeeds
    // without adding anything; a failure stops at once and leaves the records added so far in the
    // tree.
    for (const auto& item : head.list) {
        CXMLNode* element = AddCargo(parent, kind);
        if (!element)
            return E_FAIL;
        write(element, *item);
    }
    return 0;
}

// The Password row of kEmailServerRows pairs this with PasswordOf64, so the record holds the plain
// text and the file the Base64 form. Change both together.
QString Password64(const QString& password) { return Base64Encode(password, static_cast<int>(password.size())); }
QString PasswordOf64(const QString& text)
{
    int length = 0;
    return Base64Decode(text, length);
}

// The first child element; the cursor of parent moves.
CXMLNode* FirstElement(CXMLNode* parent) { return parent ? parent->GetFirstChild() : nullptr; }

// Both forms have six digits, because ReadTrapVariables cuts them by position. Type 8 with index
// 12 gives "080012"; type 3, slot 2, index 7 gives "030207". A part too large for its field would
// make the code unreadable.
QString VariableCode(const TFSnmpTrapVariable& v)
{
    if (v.dataType == kInternalRegisterType)
        return Pad(v.dataType, 2) + Pad(v.objectIndex, 4);
    return Pad(v.dataType, 2) + Pad(v.slot, 2) + Pad(v.objectIndex, 2);
}

// ---- The attributes of each record kind

using Vantro = VantroMessageTarget;

// A TCP message retries and waits on its own port; a UDP one carries its port in the retry field.
void WriteVantroTransport(CXMLNode* e, const Vantro& m)
{
    // With UDP and a retry field of 5000 this writes Port 5000, Retry 0, RetryInterval 0 and
    // ConnectionTimeout 100; the record's tcpPort, retryInterval and timeout do not reach the
    // file.
    const bool tcp = m.protocol == kProtocolTcp;
    e->AddAttr(QStringLiteral("Port"), Dec(tcp ? m.tcpPort : m.retry));
    e->AddAttr(QStringLiteral("Retry"), Dec(tcp ? m.retry : 0));
    e->AddAttr(QStringLiteral("RetryInterval"), Dec(tcp ? m.retryInterval : 0));
    e->AddAttr(QStringLiteral("ConnectionTimeout"), Dec(tcp ? m.timeout : 100));
}

// The mirror of WriteVantroTransport, deciding by the protocol already in the record. For UDP just
// the Port is taken, back into the retry field, and the other transport fields keep the values the
// record started with.
void ReadVantroTransport(CXMLNode* e, Vantro& m)
{
    if (m.protocol == kProtocolTcp) {
        m.retryInterval = TFAttrInt(e, QStringLiteral("RetryInterval"));
        // A missing Retry keeps the record's starting value instead of becoming the default of
        // TFAttrInt.
        if (TFAttrText(e, QStringLiteral("Retry")))
            m.retry = TFAttrInt(e, QStringLiteral("Retry"));
        m.tcpPort = TFAttrInt(e, QStringLiteral("Port"));
        m.timeout = TFAttrInt(e, QStringLiteral("ConnectionTimeout"), 100);
    } else {
        m.retry = TFAttrInt(e, QStringLiteral("Port"));
    }
}

// The protocol is read before the transport that depends on it.
constexpr XmlAttrRow<Vantro> kVantroMessageRows[] = {
    AttrText("Cargo_ID", &Vantro::name),
    AttrNumber("TimeInterval", &Vantro::interval),
    AttrLines("Message", &Vantro::message),
    AttrNumber("MessageEncoding", &Vantro::encoding).WrittenAs([](const Vantro& m) { return FormatEncodingCode(m.encoding); }),
    AttrNumber("IPProtocol", &Vantro::protocol),
    AttrList<Vantro>(WriteVantroTransport, ReadVantroTransport),
    AttrText("RecipientIP_1", &Vantro::server1),
    AttrText("RecipientIP_2", &Vantro::server2).WrittenAs([](const Vantro& m) {
        // An unset second recipient is still written as an address, so the attribute is not empty.
        return m.server2.isEmpty() ? QStringLiteral("0.0.0.0") : m.server2;
    }),
    AttrNumber("UniqueID", &Vantro::uniqueId),
};

// A trap host is written with the trap port, which reading takes off again.
QString HostWithPort(const QString& host) { return host + QStringLiteral(":162"); }
// Cuts four characters by length alone, without looking at them, so the text has to end in a colon
// and a three-digit port. An unset host is written as ":162" and comes back empty; anything
// shorter than four characters also gives an empty host.
QString HostOf(const QString& text) { return text.size() >= 4 ? text.left(text.size() - 4) : QString(); }

// The enabled variables, numbered from 1 after their count.
void WriteTrapVariables(CXMLNode* e, const TFSnmpTrapItem& t)
{
    // The count goes out before the variables, so it is taken in a pass of its own. Disabled
    // variables leave no gap: with the first and third enabled, the file has quantity 2, Var001
    // and Var002, and reading puts them into the first two places.
    const auto used = std::count_if(t.variables.begin(), t.variables.end(),
                                    [](const TFSnmpTrapVariable& v) { return v.enabled != 0; });
    e->AddAttr(QStringLiteral("VarSetQuantity"), Dec(used));
    int n = 0;
    for (const TFSnmpTrapVariable& v : t.variables) {
        if (v.enabled)
            e->AddAttr(QStringLiteral("Var00%1").arg(++n), VariableCode(v));
    }
}

void ReadTrapVariables(CXMLNode* e, TFSnmpTrapItem& t)
{
    // The limit of 3 keeps the index n - 1 below inside the record's variables, whatever number
    // the file holds. A quantity of 0, or a missing one that reads as 0, resets every variable;
    // with 1 or 2 the remaining ones are left untouched.
    const int quantity = std::clamp(TFAttrInt(e, QStringLiteral("VarSetQuantity")), 0, 3);
    if (quantity == 0) {
        for (TFSnmpTrapVariable& v : t.variables) {
            v = TFSnmpTrapVariable{};
            v.dataType = 6000;
        }
    }
    for (int n = 1; n <= quantity; ++n) {
        const QString code = TFAttrText(e, QStringLiteral("Var00%1").arg(n)).value_or(QString());
        TFSnmpTrapVariable& v = t.variables[static_cast<size_t>(n - 1)];
        v.enabled = 1;
        // "030207" splits into type 3, slot 2 and index 7, while "080012" is type 8 with index 12
        // and slot 0. A missing attribute reads as an empty code, so the variable is enabled with
        // type, slot and index 0.
        v.dataType = code.left(2).toInt();
        if (v.dataType == kInternalRegisterType) {
            v.slot = 0;
            v.objectIndex = code.right(4).toInt();
        } else {
            v.slot = code.mid(2, 2).toInt();
            v.objectIndex = code.right(2).toInt();
        }
    }
}

using Trap = TFSnmpTrapItem;
// Enterprise and StringEnable have no field of their own: the first is a constant, and the second
// is computed from whether stringValue is empty. To change StringEnable, change the text.
constexpr XmlAttrRow<Trap> kSnmpTrapRows[] = {
    AttrText("Cargo_ID", &Trap::name),
    AttrNumber("TimeInterval", &Trap::interval),
    AttrNumber("Version", &Trap::version),
    AttrText("Hostname_1", &Trap::server1).WrittenAs([](const Trap& t) { return HostWithPort(t.server1); }).ReadAs(HostOf),
    AttrText("Community_1", &Trap::community1),
    AttrText("Hostname_2", &Trap::server2).WrittenAs([](const Trap& t) { return HostWithPort(t.server2); }).ReadAs(HostOf),
    AttrText("Community_2", &Trap::community2),
    AttrWritten<Trap>("Enterprise", [](const Trap&) { return kEnterprise; }),
    AttrNumber("SpecificTrap", &Trap::specificTrap),
    AttrWritten<Trap>("StringEnable", [](const Trap& t) { return Dec(t.stringValue.isEmpty() ? 0 : 1); }),
    AttrLines("StringValue", &Trap::stringValue),
    AttrList<Trap>(WriteTrapVariables, ReadTrapVariables),
    AttrNumber("UniqueID", &Trap::uniqueId),
};

using Server = TFEmailServer;
// Used in three places: to write the server's own element, to read it back from MetaData, and as
// the context rows of each SMTP record. kSmtpRows repeats every name in this table, so renaming
// one here means renaming it there too. A tls value other than 1 is written as 0.
constexpr XmlAttrRow<Server> kEmailServerRows[] = {
    AttrNumber("Method", &Server::method).WrittenAs([](const Server& s) { return FormatAuthMethodCode(s.method); }),
    AttrText("Username", &Server::userName),
    AttrText("Password", &Server::password).WrittenAs([](const Server& s) { return Password64(s.password); }).ReadAs(PasswordOf64),
    AttrText("Host", &Server::host),
    AttrText("Port", &Server::port),
    AttrText("ConnectionTimeout", &Server::timeout, "1000"),
    AttrNumber("TLS", &Server::tls).WrittenAs([](const Server& s) { return Dec(s.tls == 1 ? 1 : 0); }),
    AttrNumber("UIServerType", &Server::serverType),
};

// Without an address-book link there is nobody to send to: no pairs.
void WriteMailRecipients(CXMLNode* e, const TFEmailItem& m)
{
    const TFMailListItem* to = m.recipient;
    // A group sends to all its members, a single entry to its first member at most, even if it
    // holds more. Numbering starts at 1, so the first pair is RecipientName001 and
    // RecipientAddress001.
    const int count = to ? static_cast<int>(to->isGroup ? to->members.size() : std::min<size_t>(1, to->members.size())) : 0;
    e->AddAttr(QStringLiteral("RecipientQuantity"), Dec(count));
    for (int i = 0; i < count; ++i) {
        const auto& member = to->members[static_cast<size_t>(i)];
        e->AddAttr(QStringLiteral("RecipientName0") + Pad(i + 1, 2), member.first);
        e->AddAttr(QStringLiteral("RecipientAddress0") + Pad(i + 1, 2), member.second);
    }
}

// An e-mail record repeats the server's attributes (its context when written); the recipients
// come from the address book.
using Mail = TFEmailItem;
// The recipients are written but have no reader; what restores them is UIdwMailUniqueID, which
// ReadLogisticsCenter matches against the address book once everything is read.
constexpr XmlAttrRow<Mail> kSmtpRows[] = {
    AttrLines("Cargo_ID", &Mail::name),
    AttrNumber("TimeInterval", &Mail::interval),
    AttrOfContext<Mail>("Method"),
    AttrOfContext<Mail>("Username"),
    AttrOfContext<Mail>("Password"),
    AttrOfContext<Mail>("Host"),
    AttrOfContext<Mail>("Port"),
    AttrOfContext<Mail>("ConnectionTimeout"),
    AttrNumber("Charset", &Mail::charset).WrittenAs([](const Mail& m) { return FormatEncodingCode(m.charset); }),
    AttrOfContext<Mail>("TLS"),
    AttrLines("Subject", &Mail::subject),
    AttrLines("Content", &Mail::content),
    AttrConstant<Mail>("Encoding", "0"),
    AttrConstant<Mail>("Content_Type", "0"),
    AttrLines("SenderName", &Mail::senderName),
    AttrLines("SenderAddress", &Mail::senderAddress),
    AttrList<Mail>(WriteMailRecipients),
    AttrNumber("UniqueID", &Mail::uniqueId),
    AttrOfContext<Mail>("UIServerType"),
    AttrNumber("UIdwMailUniqueID", &Mail::mailUniqueId).WrittenAs([](const Mail& m) {
        // A linked entry's id goes before the stored one, so a changed link is saved. Without a
        // link the stored id is written again, and a mail whose entry was not found keeps its
        // reference.
        return Dec(m.recipient ? m.recipient->uniqueId : m.mailUniqueId);
    }),
};

// The attributes both remote-action records begin with.
using Remote = TFRemoteActionItem;
constexpr XmlAttrRow<Remote> kRemoteActionHeadRows[] = {
    AttrText("Cargo_ID", &Remote::name),
    AttrText("TimeInterval", &Remote::interval),
    AttrText("Retry", &Remote::retry),
    AttrText("RetryInterval", &Remote::retryInterval),
};
// Packs the four head rows into a single row, so both remote-action tables can begin with it and a
// change to the head reaches both of them, in writing and in reading.
constexpr auto kRemoteActionHead = AttrList<Remote>([](CXMLNode* e, const Remote& r) { WriteXmlAttrs(e, r, kRemoteActionHeadRows); },
                                                    [](CXMLNode* e, Remote& r) { ReadXmlAttrs(e, r, kRemoteActionHeadRows); });

// A remote action by IP address goes to the gateways' fixed port.
constexpr XmlAttrRow<Remote> kRemoteActionRows[] = {
    kRemoteActionHead,
    AttrText("ConnectionTimeout", &Remote::timeout, "100"),
    AttrNumber("RemoteType", &Remote::remoteType),
    AttrText("IP", &Remote::ip),
    AttrText("ToGatewayID", &Remote::gatewayId, "0"),
    AttrText("FromGatewayID", &Remote::ownGatewayId).WrittenOnly(),
    AttrText("Port", &Remote::port, "10000").WrittenAs([](const Remote& r) {
        // For type 0 the record's own port does not reach the file, so after a save and a load the
        // field holds 9010.
        return r.remoteType == 0 ? QStringLiteral("9010") : r.port;
    }),
    AttrNumber("ID", &Remote::id),
    AttrNumber("UniqueID", &Remote::uniqueId),
};

// The same record type as kRemoteActionRows under other names: gatewayId is GatewayID here and
// ToGatewayID there. Which table applies depends on the parent element, since both kinds are
// called RemoteAction. BackGroundObjType is not read back.
constexpr XmlAttrRow<Remote> kRemoteActionServerRows[] = {
    kRemoteActionHead,
    AttrText("IP", &Remote::ip),
    AttrNumber("ID", &Remote::id),
    AttrNumber("UniqueID", &Remote::uniqueId),
    AttrNumber("BackGroundObjType", &Remote::objectType).WrittenOnly(),
    AttrText("GatewayID", &Remote::gatewayId),
    AttrNumber("RemoteType", &Remote::remoteType),
};

// Joined as text, never as a format: a "%" in a part stays a percent sign.
QString CommandPath(const TFCgiCommandItem& c)
{
    // The slash is added here, so the path field is expected without a leading one. Domain "host",
    // port 80, path "a" and query "x=1" give "host:80/a?x=1" after the scheme for method 0, and
    // stop at "a" for any other method. With method 0 the question mark is added even when the
    // query is empty.
    QString path = QStringLiteral("http://") + c.domain + QLatin1Char(':') + c.port + QLatin1Char('/') + c.path;
    if (c.method == 0)
        path += QLatin1Char('?') + c.query;
    return path;
}

// A GET command keeps its query, any other method its data.
using Command = TFCgiCommandItem;
// Path is for the receiver of the file; reading rebuilds the parts from UIDomain, UIPort, UIPath
// and UIQuery instead of taking it apart. The last row writes nothing and on reading clears the
// half the method does not use, so it has to stay after Method, Data and UIQuery.
constexpr XmlAttrRow<Command> kHttpReqRows[] = {
    AttrText("Cargo_ID", &Command::name),
    AttrText("TimeInterval", &Command::interval),
    AttrText("Retry", &Command::retry),
    AttrText("RetryInterval", &Command::retryInterval),
    AttrText("ConnectionTimeout", &Command::timeout, "100"),
    AttrNumber("Method", &Command::method),
    AttrWritten<Command>("Path", CommandPath),
    AttrText("Data", &Command::data).WrittenAs([](const Command& c) { return c.method == 0 ? QString() : c.data; }),
    AttrNumber("UniqueID", &Command::uniqueId),
    AttrText("UIDomain", &Command::domain),
    AttrText("UIPort", &Command::port),
    AttrText("UIPath", &Command::path),
    AttrText("UIQuery", &Command::query).WrittenAs([](const Command& c) { return c.method == 0 ? c.query : QString(); }),
    AttrList<Command>(nullptr, [](CXMLNode*, Command& c) { (c.method != 0 ? c.query : c.data).clear(); }),
};

using ServerCommand = TFCgiServerItem;
constexpr XmlAttrRow<ServerCommand> kServerCommandRows[] = {
    AttrText("Cargo_ID", &ServerCommand::name),
    AttrNumber("UniqueID", &ServerCommand::uniqueId),
    AttrText("Command_String", &ServerCommand::command),
    AttrNumber("QUEUE_ObjID", &ServerCommand::queueObjectId),
};

// Only a group has a name; a single entry reads with none.
void WriteMailGroup(CXMLNode* e, const TFMailListItem& m)
{
    e->AddAttr(QStringLiteral("IsGroup"), Dec(m.isGroup ? 1 : 0));
    e->AddAttr(QStringLiteral("GroupName"), m.groupName);
}

void ReadMailGroup(CXMLNode* e, TFMailListItem& m)
{
    // Only the exact text "1" makes a group. The name is written for single entries as well, but
    // dropped here, so a single entry cannot come back with one.
    m.isGroup = TFAttrText(e, QStringLiteral("IsGroup")).value_or(QString()) == QStringLiteral("1") ? 1 : 0;
    m.groupName = m.isGroup ? TFAttrText(e, QStringLiteral("GroupName")).value_or(QString()) : QString();
}

void WriteMailMembers(CXMLNode* e, const TFMailListItem& m)
{
    e->AddAttr(QStringLiteral("MailQty"), Dec(static_cast<int64_t>(m.members.size())));
    // These pairs count from 0, unlike a mail's recipients: the first is MailName000 with
    // MailAddress000. ReadMailMembers builds its names by the same rule.
    for (size_t i = 0; i < m.members.size(); ++i) {
        e->AddAttr(QStringLiteral("MailName0") + Pad(static_cast<int>(i), 2), m.members[i].first);
        e->AddAttr(QStringLiteral("MailAddress0") + Pad(static_cast<int>(i), 2), m.members[i].second);
    }
}

void ReadMailMembers(CXMLNode* e, TFMailListItem& m)
{
    // The count comes from the file and is not limited, so the loop relies on leaving at the first
    // index with neither attribute. A pair with one half missing is kept, with an empty text for
    // the other half. Members are appended, which needs a fresh record.
    const int count = TFAttrInt(e, QStringLiteral("MailQty"));
    for (int i = 0; i < count; ++i) {
        auto name = TFAttrText(e, QStringLiteral("MailName0") + Pad(i, 2));
        auto address = TFAttrText(e, QStringLiteral("MailAddress0") + Pad(i, 2));
        if (!name && !address)
            break; // a count beyond the pairs present
        m.members.emplace_back(name.value_or(QString()), address.value_or(QString()));
    }
}

using MailEntry = TFMailListItem;
constexpr XmlAttrRow<MailEntry> kMailInfoRows[] = {
    AttrList<MailEntry>(WriteMailGroup, ReadMailGroup),
    AttrNumber("MailUniqueID", &MailEntry::uniqueId),
    AttrList<MailEntry>(WriteMailMembers, ReadMailMembers),
};

// Every entry is written with the book's shared retry and interval (the head, as context).
using Phone = TFPhoneItem;
constexpr XmlAttrRow<Phone> kPhoneInfoRows[] = {
    AttrText("PhoneName", &Phone::name),
    AttrText("PhoneNum", &Phone::number),
    AttrNumber("PhoneUniqueID", &Phone::uniqueId),
    AttrText("Retry", &Phone::retry).FromContext(),
    AttrText("Interval", &Phone::interval).FromContext(),
};

} // namespace

int WriteVantroMessageCargo(const VantroMessageTarget& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "VantroMessage",
                     [](CXMLNode* e, const Vantro& m) { WriteXmlAttrs(e, m, kVantroMessageRows); });
}

int WriteSnmpTrapCargo(const TFSnmpTrapItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "SNMPTrap",
                     [](CXMLNode* e, const Trap& t) { WriteXmlAttrs(e, t, kSnmpTrapRows); });
}

// All mails in the list share this one server: its method, login, host and port are passed as
// context and repeated in each SMTP record, so changing the server affects every mail at the next
// write.
int WriteSmtpCargo(const TFEmailItem& head, const TFEmailServer& server, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "SMTP", [&server](CXMLNode* e, const Mail& m) {
        WriteXmlAttrs(e, m, kSmtpRows, &server, XmlAttrRows<Server>(kEmailServerRows));
    });
}

int WriteRemoteActionCargo(const TFRemoteActionItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "RemoteAction",
                     [](CXMLNode* e, const Remote& r) { WriteXmlAttrs(e, r, kRemoteActionRows); });
}

int WriteHttpReqCargo(const TFCgiCommandItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "HTTPREQ",
                     [](CXMLNode* e, const Command& c) { WriteXmlAttrs(e, c, kHttpReqRows); });
}

int WriteSmsCargo(const TFSmsItem& head, CXMLNode* logisticsCenter)
{
    for (const auto& s : head.list) {
        // Here the escalation note follows the content; WriteSmsClientCargo puts it in front.
        // Content "Pump off" and note "L2" give "Pump off L2" here and "L2 Pump off" there.
        // Without escalation both write the bare content.
        const QString merge = s->escalation ? s->content + QLatin1Char(' ') + s->EscalationNote() : s->content;
        if (!s->WriteRecord(logisticsCenter, false, merge))
            return E_FAIL;
        // Copies become neighbours of their message under the same parent. ReadLogisticsCenter
        // does not fill the message list from these records; it takes the messages from SMSClient
        // in MetaData.
        s->WriteCopyCargo(logisticsCenter);
    }
    return 0;
}

int WriteSmsClientCargo(const TFSmsItem& head, CXMLNode* smsClient)
{
    for (const auto& s : head.list) {
        const QString merge = s->escalation ? s->EscalationNote() + QLatin1Char(' ') + s->content : s->content;
        CXMLNode* sms = s->WriteRecord(smsClient, true, merge);
        if (!sms)
            return E_FAIL;
        // Copies go below their own message element, not beside it. ReadSmsCargo depends on this
        // nesting to know which message a copy belongs to.
        s->WriteCopyCargo(sms);
    }
    return 0;
}

int WriteEmailServerXml(const TFEmailServer& server, CXMLNode* e)
{
    if (!e)
        return E_FAIL;
    WriteXmlAttrs(e, server, kEmailServerRows);
    return 0;
}

namespace {
// A book: its count, then one child per entry in book order.
template <class Head, class Write>
int WriteBook(const Head& head, CXMLNode* e, const char* quantity, const char* child, Write write)
{
    if (!e)
        return E_FAIL;
    // The count covers the whole list and is set before any child exists. If a child fails midway,
    // the count stays higher than the children present, which ReadBook tolerates because it also
    // ends at the last child.
    TFSetAttr(e, quantity, static_cast<int64_t>(head.list.size()));
    for (const auto& entry : head.list) {
        CXMLNode* info = e->AddChild(QLatin1String(child));
        if (!info)
            return E_FAIL;
        write(info, *entry);
    }
    return 0;
}
} // namespace

int WriteMailListCenterXml(const TFMailListItem& head, CXMLNode* e)
{
    return WriteBook(head, e, "MailListQty", "MailInfo",
                     [](CXMLNode* info, const MailEntry& m) { WriteXmlAttrs(info, m, kMailInfoRows); });
}

// The head serves twice: its list supplies the entries, and the head itself is the context from
// which each entry's Retry and Interval are written.
int WritePhoneListCenterXml(const TFPhoneItem& head, CXMLNode* e)
{
    return WriteBook(head, e, "PhoneListQty", "PhoneInfo",
                     [&head](CXMLNode* info, const Phone& p) { WriteXmlAttrs(info, p, kPhoneInfoRows, &head); });
}

int WriteRemoteActionServerCargo(const TFRemoteActionItem& head, CXMLNode* e)
{
    // Both source lists get their element even when empty. They stand beside the Cargo elements
    // under the same parent, and ReadRemoteActionServer tells them apart by name.
    CXMLNode* ips = e ? e->AddChild(QStringLiteral("IPList")) : nullptr;
    CXMLNode* gateways = e ? e->AddChild(QStringLiteral("GatewayIDList")) : nullptr;
    if (!ips || !gateways)
        return E_FAIL;
    // The names are numbered from 0, as IP0, IP1 and so on, but AttrValues ignores them on
    // reading, so the order of the attributes is what carries the order of the list.
    for (qsizetype i = 0; i < head.sourceIps.size(); ++i)
        ips->AddAttr(QStringLiteral("IP%1").arg(i), head.sourceIps[i]);
    for (qsizetype i = 0; i < head.sourceGatewayIds.size(); ++i)
        gateways->AddAttr(QStringLiteral("GatewayID%1").arg(i), head.sourceGatewayIds[i]);
    return WriteEach(head, e, "RemoteAction",
                     [](CXMLNode* c, const Remote& r) { WriteXmlAttrs(c, r, kRemoteActionServerRows); });
}

// The element name is the same as for WriteHttpReqCargo but the attributes differ. The reader
// relies on the parent: under a server element it uses kServerCommandRows, directly in the
// logistics centre kHttpReqRows.
int WriteServerCommandCargo(const TFCgiServerItem& head, CXMLNode* server)
{
    return WriteEach(head, server, "HTTPREQ",
                     [](CXMLNode* c, const ServerCommand& s) { WriteXmlAttrs(c, s, kServerCommandRows); });
}

// ---- Reading

namespace {

// A fresh record of the kind, read from its element and appended to the list.
template <class Record>
Record* ReadInto(Record& head, CXMLNode* e, XmlAttrRows<Record> rows)
{
    // The list owns the record through its unique_ptr, so the returned pointer stays good while
    // more records are appended, and ends with the record's removal from the list.
    auto record = std::make_unique<Record>();
    ReadXmlAttrs(e, *record, rows);
    head.list.push_back(std::move(record));
    return head.list.back().get();
}

// Binds a variable to the live configuration in steps: slot, the slot's IO property, channel
// index, channel. Each failed step ends the binding there and keeps what was found so far, so a
// variable may have a slot but no channel. The numbers read from the file stay as they are.
void ResolveVariable(TFSnmpTrapVariable& v, CDeviceConfig* config)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(v.slot) : nullptr;
    if (!slot)
        return;
    v.slotObject = slot;
    auto* io = dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO));
    if (!io)
        return;
    // A negative index means that the type and index match no channel; it is stored all the same,
    // and the channel becomes null.
    v.channelIndex = io->MapDataCenterIndex(v.dataType, v.objectIndex);
    v.channel = v.channelIndex >= 0 ? io->GetChannel(static_cast<uint32_t>(v.channelIndex)) : nullptr;
    // The file does not carry the type the binding was made for; the channel's type it resolves
    // to is that type, so a later type change of the channel is seen.
    if (v.channel)
        v.channelType = v.channel->GetType();
}

void ReadSnmpTrap(CTFproperty& p, CXMLNode* e, CDeviceConfig* config)
{
    // The record is already in the list when its variables are resolved, so a trap whose slot or
    // channel is missing is still kept. Disabled variables are not bound.
    Trap* t = ReadInto(*p.GetSnmpTrapList(), e, kSnmpTrapRows);
    for (TFSnmpTrapVariable& v : t->variables) {
        if (v.enabled)
            ResolveVariable(v, config);
    }
}

// The count rule of the books: at least the first child, at most quantity entries.
template <class Record>
void ReadBook(Record& head, CXMLNode* e, const char* quantityName, XmlAttrRows<Record> rows)
{
    // The count is tested after a child has been read: with three children, a quantity of 0 reads
    // one, 2 reads two and 5 reads all three.
    const int quantity = TFAttrInt(e, QLatin1String(quantityName));
    int readCount = 0;
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        ReadInto(head, child, rows);
        if (++readCount >= quantity)
            break;
    }
}

QStringList AttrValues(CXMLNode* e)
{
    QStringList values;
    for (CXMLNodeAttr* a = e->GetFirstAttr(); a; a = e->GetNextAttr())
        values.append(a->GetValue());
    return values;
}

void ReadRemoteActionServer(CTFproperty& p, CXMLNode* e)
{
    TFRemoteActionItem* head = p.GetRemoteActionServerList();
    // The two source lists are matched without regard to case and replace what the head held. Any
    // other child is taken as a wrapper, whatever its name, and its first element is appended as a
    // record; an empty wrapper is skipped.
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        const QString name = child->GetName();
        if (name.compare(QStringLiteral("IPList"), Qt::CaseInsensitive) == 0)
            head->sourceIps = AttrValues(child);
        else if (name.compare(QStringLiteral("GatewayIDList"), Qt::CaseInsensitive) == 0)
            head->sourceGatewayIds = AttrValues(child);
        else if (CXMLNode* r = FirstElement(child))
            ReadInto(*head, r, kRemoteActionServerRows);
    }
}

void ReadCommandServers(TFCgiServerItem* head, CXMLNode* e)
{
    // Serves both CGIServer and SMSServer, which differ only in the list passed in. Wrappers
    // without an element are skipped, and neither the wrapper's nor the element's name is checked.
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        if (CXMLNode* c = FirstElement(child))
            ReadInto(*head, c, kServerCommandRows);
    }
}

std::unique_ptr<TFSmsItem> ReadSmsRecord(CXMLNode* e)
{
    auto s = std::make_unique<TFSmsItem>();
    s->ReadRecord(e);
    return s;
}

void ReadSmsCargo(CTFproperty& p, CXMLNode* e)
{
    std::unique_ptr<TFSmsItem> s = ReadSmsRecord(e);
    // Each child is a wrapper around one copy, the nesting WriteSmsClientCargo produces. It goes
    // one level deep: a copy's own children are not looked at.
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        if (CXMLNode* copy = FirstElement(child))
            s->copies.push_back(ReadSmsRecord(copy));
    }
    // The move comes last because it empties s; the copies have to be attached before it.
    p.GetSmsList()->list.push_back(std::move(s));
}

void ReadMetaData(CTFproperty& p, CXMLNode* meta)
{
    // The sections may come in any order, and unknown names are passed over. A repeated section
    // appends to its list, except EmailServer, whose attributes are read into the same single
    // server again.
    for (CXMLNode* child = meta->GetFirstChild(); child; child = meta->GetNextChild()) {
        const QString name = child->GetName();
        if (name == QStringLiteral("MailListCenter"))
            ReadBook(*p.GetMailListCenter(), child, "MailListQty", kMailInfoRows);
        else if (name == QStringLiteral("RemoteActionServer"))
            ReadRemoteActionServer(p, child);
        else if (name == QStringLiteral("CGIServer"))
            ReadCommandServers(p.GetCgiServerList(), child);
        else if (name == QStringLiteral("EmailServer"))
            ReadXmlAttrs(child, *p.GetEmailServer(), kEmailServerRows);
        else if (name == QStringLiteral("SMSServer"))
            ReadCommandServers(p.GetSmsServerList(), child);
        else if (name == QStringLiteral("PhoneListCenter"))
            ReadBook(*p.GetPhoneBook(), child, "PhoneListQty", kPhoneInfoRows);
        else if (name == QStringLiteral("SMSClient")) {
            // This walk moves the cursor of child, not of meta, so the outer loop goes on from
            // where it was.
            for (CXMLNode* cargo = child->GetFirstChild(); cargo; cargo = child->GetNextChild()) {
                if (CXMLNode* sms = FirstElement(cargo))
                    ReadSmsCargo(p, sms);
            }
        }
    }
}

} // namespace

// A missing section counts as an empty one and gives 0. Records are appended and nothing is
// cleared first, so reading twice into the same property doubles its lists. A null config is
// allowed and leaves the trap variables without slot and channel.
int ReadLogisticsCenter(CTFproperty& p, CXMLNode* logisticsCenter, CDeviceConfig* config)
{
    if (!logisticsCenter)
        return 0;
    for (CXMLNode* child = logisticsCenter->GetFirstChild(); child; child = logisticsCenter->GetNextChild()) {
        const QString name = child->GetName();
        if (name == QStringLiteral("Cargo")) {
            CXMLNode* record = FirstElement(child);
            // An empty Cargo gives an empty kind, which matches none of the names below; that and
            // an unknown kind are skipped without an error.
            const QString kind = record ? record->GetName() : QString();
            if (kind == QStringLiteral("HTTPREQ"))
                ReadInto(*p.GetCgiCommandList(), record, kHttpReqRows);
            else if (kind == QStringLiteral("RemoteAction"))
                ReadInto(*p.GetRemoteActionList(), record, kRemoteActionRows);
            else if (kind == QStringLiteral("VantroMessage"))
                ReadInto(*p.GetTcpUdpMessageList(), record, kVantroMessageRows);
            else if (kind == QStringLiteral("SNMPTrap"))
                ReadSnmpTrap(p, record, config);
            else if (kind == QStringLiteral("SMTP"))
                ReadInto(*p.GetEmailList(), record, kSmtpRows);
        } else if (name == QStringLiteral("MetaData")) {
            ReadMetaData(p, child);
        }
    }
    // Linked after the whole section, wherever MetaData stands; the last matching entry wins.
    for (const auto& m : p.GetEmailList()->list) {
        // A mail with no matching entry ends up without a recipient but keeps mailUniqueId, which
        // is written again later. The link does not own the entry: it points into the address
        // book's list and holds only while the entry stays there.
        m->recipient = nullptr;
        for (const auto& entry : p.GetMailListCenter()->list) {
            if (entry->uniqueId == m->mailUniqueId)
                m->recipient = entry.get();
        }
    }
    return 0;
}
