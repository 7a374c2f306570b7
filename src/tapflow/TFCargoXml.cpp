#include "TFCargoXml.h"
#include "ResultCodes.h"

#include "Base64.h"
#include "DeviceConfig.h"
#include "DeviceConfigSlot.h"
#include "TFCodeFormats.h"
#include "TFXmlAttrs.h"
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
QString Pad(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0')); }

void Set(CXMLNode* e, const char* name, const QString& value) { TFSetAttr(e, name, value); }
void SetNum(CXMLNode* e, const char* name, int64_t value) { TFSetAttr(e, name, Dec(value)); }

CXMLNode* AddCargo(CXMLNode* parent, const char* kind)
{
    CXMLNode* cargo = parent ? parent->AddChild(QStringLiteral("Cargo")) : nullptr;
    return cargo ? cargo->AddChild(QLatin1String(kind)) : nullptr;
}

// One record per entry of the list, each a "Cargo" with a child of the kind under parent.
template <class Head, class Write>
int WriteEach(const Head& head, CXMLNode* parent, const char* kind, Write write)
{
    for (const auto& item : head.list) {
        CXMLNode* element = AddCargo(parent, kind);
        if (!element)
            return E_FAIL;
        write(element, item);
    }
    return 0;
}

// The attributes both remote-action records begin with.
void SetRemoteActionHead(CXMLNode* e, const TFRemoteActionItem& r)
{
    Set(e, "Cargo_ID", r.name);
    Set(e, "TimeInterval", r.interval);
    Set(e, "Retry", r.retry);
    Set(e, "RetryInterval", r.retryInterval);
}

QString Password64(const QString& password) { return Base64Encode(password, static_cast<int>(password.size())); }

QString Text(CXMLNode* e, const char* name, const QString& fallback = QString())
{
    return TFAttrText(e, QLatin1String(name)).value_or(fallback);
}
QString Normalised(CXMLNode* e, const char* name) { return NormalizeLineBreaks(Text(e, name)); }
int Int(CXMLNode* e, const char* name, int fallback = 0) { return TFAttrInt(e, QLatin1String(name), fallback); }
bool Has(CXMLNode* e, const char* name) { return TFAttrText(e, QLatin1String(name)).has_value(); }

// The first child element; the cursor of parent moves.
CXMLNode* FirstElement(CXMLNode* parent) { return parent ? parent->GetFirstChild() : nullptr; }

QString VariableCode(const TFSnmpTrapVariable& v)
{
    if (v.dataType == kInternalRegisterType)
        return Pad(v.dataType, 2) + Pad(v.objectIndex, 4);
    return Pad(v.dataType, 2) + Pad(v.slot, 2) + Pad(v.objectIndex, 2);
}

} // namespace

int WriteVantroMessageCargo(const VantroMessageTarget& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "VantroMessage", [&](CXMLNode* e, const auto& m) {
        const bool tcp = m->protocol == kProtocolTcp;
        Set(e, "Cargo_ID", m->name);
        SetNum(e, "TimeInterval", m->interval);
        Set(e, "Message", m->message);
        Set(e, "MessageEncoding", FormatEncodingCode(m->encoding));
        SetNum(e, "IPProtocol", m->protocol);
        SetNum(e, "Port", tcp ? m->tcpPort : m->retry);
        SetNum(e, "Retry", tcp ? m->retry : 0);
        SetNum(e, "RetryInterval", tcp ? m->retryInterval : 0);
        SetNum(e, "ConnectionTimeout", tcp ? m->timeout : 100);
        Set(e, "RecipientIP_1", m->server1);
        Set(e, "RecipientIP_2", m->server2.isEmpty() ? QStringLiteral("0.0.0.0") : m->server2);
        SetNum(e, "UniqueID", m->uniqueId);
    });
}

int WriteSnmpTrapCargo(const TFSnmpTrapItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "SNMPTrap", [&](CXMLNode* e, const auto& t) {
        Set(e, "Cargo_ID", t->name);
        SetNum(e, "TimeInterval", t->interval);
        SetNum(e, "Version", t->version);
        Set(e, "Hostname_1", t->server1 + QStringLiteral(":162"));
        Set(e, "Community_1", t->community1);
        Set(e, "Hostname_2", t->server2 + QStringLiteral(":162"));
        Set(e, "Community_2", t->community2);
        Set(e, "Enterprise", kEnterprise);
        SetNum(e, "SpecificTrap", t->specificTrap);
        SetNum(e, "StringEnable", t->stringValue.isEmpty() ? 0 : 1);
        Set(e, "StringValue", t->stringValue);
        const auto used = std::count_if(t->variables.begin(), t->variables.end(),
                                        [](const TFSnmpTrapVariable& v) { return v.enabled != 0; });
        SetNum(e, "VarSetQuantity", used);
        int n = 0;
        for (const TFSnmpTrapVariable& v : t->variables) {
            if (v.enabled)
                e->AddAttr(QStringLiteral("Var00%1").arg(++n), VariableCode(v));
        }
        SetNum(e, "UniqueID", t->uniqueId);
    });
}

int WriteSmtpCargo(const TFEmailItem& head, const TFEmailServer& server, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "SMTP", [&](CXMLNode* e, const auto& m) {
        Set(e, "Cargo_ID", m->name);
        SetNum(e, "TimeInterval", m->interval);
        Set(e, "Method", FormatAuthMethodCode(server.method));
        Set(e, "Username", server.userName);
        Set(e, "Password", Password64(server.password));
        Set(e, "Host", server.host);
        Set(e, "Port", server.port);
        Set(e, "ConnectionTimeout", server.timeout);
        Set(e, "Charset", FormatEncodingCode(m->charset));
        SetNum(e, "TLS", server.tls == 1 ? 1 : 0);
        Set(e, "Subject", m->subject);
        Set(e, "Content", m->content);
        Set(e, "Encoding", QStringLiteral("0"));
        Set(e, "Content_Type", QStringLiteral("0"));
        Set(e, "SenderName", m->senderName);
        Set(e, "SenderAddress", m->senderAddress);
        // Without an address-book link there is nobody to send to: no pairs.
        const TFMailListItem* to = m->recipient;
        const int count = to ? static_cast<int>(to->isGroup ? to->members.size() : std::min<size_t>(1, to->members.size())) : 0;
        SetNum(e, "RecipientQuantity", count);
        for (int i = 0; i < count; ++i) {
            const auto& member = to->members[static_cast<size_t>(i)];
            e->AddAttr(QStringLiteral("RecipientName0") + Pad(i + 1, 2), member.first);
            e->AddAttr(QStringLiteral("RecipientAddress0") + Pad(i + 1, 2), member.second);
        }
        SetNum(e, "UniqueID", m->uniqueId);
        SetNum(e, "UIServerType", server.serverType);
        SetNum(e, "UIdwMailUniqueID", to ? to->uniqueId : m->mailUniqueId);
    });
}

int WriteRemoteActionCargo(const TFRemoteActionItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "RemoteAction", [&](CXMLNode* e, const auto& r) {
        SetRemoteActionHead(e, *r);
        Set(e, "ConnectionTimeout", r->timeout);
        SetNum(e, "RemoteType", r->remoteType);
        Set(e, "IP", r->ip);
        Set(e, "ToGatewayID", r->gatewayId);
        Set(e, "FromGatewayID", r->ownGatewayId);
        Set(e, "Port", r->remoteType == 0 ? QStringLiteral("9010") : r->port);
        SetNum(e, "ID", r->id);
        SetNum(e, "UniqueID", r->uniqueId);
    });
}

int WriteHttpReqCargo(const TFCgiCommandItem& head, CXMLNode* logisticsCenter)
{
    return WriteEach(head, logisticsCenter, "HTTPREQ", [&](CXMLNode* e, const auto& c) {
        const bool get = c->method == 0;
        Set(e, "Cargo_ID", c->name);
        Set(e, "TimeInterval", c->interval);
        Set(e, "Retry", c->retry);
        Set(e, "RetryInterval", c->retryInterval);
        Set(e, "ConnectionTimeout", c->timeout);
        SetNum(e, "Method", c->method);
        // Joined as text, never as a format: a "%" in a part stays a percent sign.
        QString path = QStringLiteral("http://") + c->domain + QLatin1Char(':') + c->port + QLatin1Char('/') + c->path;
        if (get)
            path += QLatin1Char('?') + c->query;
        Set(e, "Path", path);
        Set(e, "Data", get ? QString() : c->data);
        SetNum(e, "UniqueID", c->uniqueId);
        Set(e, "UIDomain", c->domain);
        Set(e, "UIPort", c->port);
        Set(e, "UIPath", c->path);
        Set(e, "UIQuery", get ? c->query : QString());
    });
}

int WriteSmsCargo(const TFSmsItem& head, CXMLNode* logisticsCenter)
{
    for (const auto& s : head.list) {
        const QString merge = s->escalation ? s->content + QLatin1Char(' ') + s->EscalationNote() : s->content;
        if (!s->WriteRecord(logisticsCenter, false, merge))
            return E_FAIL;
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
        s->WriteCopyCargo(sms);
    }
    return 0;
}

int WriteEmailServerXml(const TFEmailServer& server, CXMLNode* e)
{
    if (!e)
        return E_FAIL;
    Set(e, "Method", FormatAuthMethodCode(server.method));
    Set(e, "Username", server.userName);
    Set(e, "Password", Password64(server.password));
    Set(e, "Host", server.host);
    Set(e, "Port", server.port);
    Set(e, "ConnectionTimeout", server.timeout);
    SetNum(e, "TLS", server.tls == 1 ? 1 : 0);
    SetNum(e, "UIServerType", server.serverType);
    return 0;
}

namespace {
// A book: its count, then one child per entry in book order.
template <class Head, class Write>
int WriteBook(const Head& head, CXMLNode* e, const char* quantity, const char* child, Write write)
{
    if (!e)
        return E_FAIL;
    SetNum(e, quantity, static_cast<int64_t>(head.list.size()));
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
    return WriteBook(head, e, "MailListQty", "MailInfo", [](CXMLNode* info, const TFMailListItem& m) {
        SetNum(info, "IsGroup", m.isGroup ? 1 : 0);
        Set(info, "GroupName", m.groupName);
        SetNum(info, "MailUniqueID", m.uniqueId);
        SetNum(info, "MailQty", static_cast<int64_t>(m.members.size()));
        for (size_t i = 0; i < m.members.size(); ++i) {
            info->AddAttr(QStringLiteral("MailName0") + Pad(static_cast<int>(i), 2), m.members[i].first);
            info->AddAttr(QStringLiteral("MailAddress0") + Pad(static_cast<int>(i), 2), m.members[i].second);
        }
    });
}

int WritePhoneListCenterXml(const TFPhoneItem& head, CXMLNode* e)
{
    // Every entry carries the book's shared retry and interval.
    return WriteBook(head, e, "PhoneListQty", "PhoneInfo", [&head](CXMLNode* info, const TFPhoneItem& p) {
        Set(info, "PhoneName", p.name);
        Set(info, "PhoneNum", p.number);
        SetNum(info, "PhoneUniqueID", p.uniqueId);
        Set(info, "Retry", head.retry);
        Set(info, "Interval", head.interval);
    });
}

int WriteRemoteActionServerCargo(const TFRemoteActionItem& head, CXMLNode* e)
{
    CXMLNode* ips = e ? e->AddChild(QStringLiteral("IPList")) : nullptr;
    CXMLNode* gateways = e ? e->AddChild(QStringLiteral("GatewayIDList")) : nullptr;
    if (!ips || !gateways)
        return E_FAIL;
    for (qsizetype i = 0; i < head.sourceIps.size(); ++i)
        ips->AddAttr(QStringLiteral("IP%1").arg(i), head.sourceIps[i]);
    for (qsizetype i = 0; i < head.sourceGatewayIds.size(); ++i)
        gateways->AddAttr(QStringLiteral("GatewayID%1").arg(i), head.sourceGatewayIds[i]);
    return WriteEach(head, e, "RemoteAction", [&](CXMLNode* c, const auto& r) {
        SetRemoteActionHead(c, *r);
        Set(c, "IP", r->ip);
        SetNum(c, "ID", r->id);
        SetNum(c, "UniqueID", r->uniqueId);
        SetNum(c, "BackGroundObjType", r->objectType);
        Set(c, "GatewayID", r->gatewayId);
        SetNum(c, "RemoteType", r->remoteType);
    });
}

int WriteServerCommandCargo(const TFCgiServerItem& head, CXMLNode* server)
{
    return WriteEach(head, server, "HTTPREQ", [&](CXMLNode* c, const auto& s) {
        Set(c, "Cargo_ID", s->name);
        SetNum(c, "UniqueID", s->uniqueId);
        Set(c, "Command_String", s->command);
        SetNum(c, "QUEUE_ObjID", s->queueObjectId);
    });
}

// ---- Reading

namespace {

void ReadVantroMessage(CTFproperty& p, CXMLNode* e)
{
    auto m = std::make_unique<VantroMessageTarget>();
    m->name = Text(e, "Cargo_ID");
    m->interval = Int(e, "TimeInterval");
    m->encoding = Int(e, "MessageEncoding");
    m->message = Normalised(e, "Message");
    m->server1 = Text(e, "RecipientIP_1");
    m->server2 = Text(e, "RecipientIP_2");
    m->protocol = Int(e, "IPProtocol");
    if (m->protocol == kProtocolTcp) {
        m->retryInterval = Int(e, "RetryInterval");
        if (Has(e, "Retry"))
            m->retry = Int(e, "Retry");
        m->tcpPort = Int(e, "Port");
        m->timeout = Int(e, "ConnectionTimeout", 100);
    } else {
        m->retry = Int(e, "Port");
    }
    m->uniqueId = Int(e, "UniqueID");
    p.GetTcpUdpMessageList()->list.push_back(std::move(m));
}

void ResolveVariable(TFSnmpTrapVariable& v, CDeviceConfig* config)
{
    CDeviceConfigSlot* slot = config ? config->GetSlot(v.slot) : nullptr;
    if (!slot)
        return;
    v.slotObject = slot;
    auto* io = dynamic_cast<CDeviceIOProperty*>(slot->GetPropertyByType(kPropIO));
    if (!io)
        return;
    v.channelIndex = io->MapDataCenterIndex(v.dataType, v.objectIndex);
    v.channel = v.channelIndex >= 0 ? io->GetChannel(static_cast<uint32_t>(v.channelIndex)) : nullptr;
    // The file does not carry the type the binding was made for; the channel's type it resolves
    // to is that type, so a later type change of the channel is seen.
    if (v.channel)
        v.channelType = v.channel->GetType();
}

void ReadSnmpTrap(CTFproperty& p, CXMLNode* e, CDeviceConfig* config)
{
    auto t = std::make_unique<TFSnmpTrapItem>();
    t->name = Text(e, "Cargo_ID");
    t->interval = Int(e, "TimeInterval");
    t->version = Int(e, "Version", 0);
    auto host = [](const QString& h) { return h.size() >= 4 ? h.left(h.size() - 4) : QString(); };
    t->server1 = host(Text(e, "Hostname_1"));
    t->server2 = host(Text(e, "Hostname_2"));
    t->specificTrap = Int(e, "SpecificTrap");
    t->stringValue = Normalised(e, "StringValue");
    t->uniqueId = Int(e, "UniqueID");
    const int quantity = std::clamp(Int(e, "VarSetQuantity"), 0, 3);
    t->community1 = Text(e, "Community_1");
    t->community2 = Text(e, "Community_2");
    if (quantity == 0) {
        for (TFSnmpTrapVariable& v : t->variables) {
            v = TFSnmpTrapVariable{};
            v.dataType = 6000;
        }
    }
    for (int n = 1; n <= quantity; ++n) {
        const QString code = TFAttrText(e, QStringLiteral("Var00%1").arg(n)).value_or(QString());
        TFSnmpTrapVariable& v = t->variables[static_cast<size_t>(n - 1)];
        v.enabled = 1;
        v.dataType = code.left(2).toInt();
        if (v.dataType == kInternalRegisterType) {
            v.slot = 0;
            v.objectIndex = code.right(4).toInt();
        } else {
            v.slot = code.mid(2, 2).toInt();
            v.objectIndex = code.right(2).toInt();
        }
        ResolveVariable(v, config);
    }
    p.GetSnmpTrapList()->list.push_back(std::move(t));
}

void ReadSmtp(CTFproperty& p, CXMLNode* e)
{
    auto m = std::make_unique<TFEmailItem>();
    m->name = Normalised(e, "Cargo_ID");
    m->content = Normalised(e, "Content");
    m->subject = Normalised(e, "Subject");
    m->senderName = Normalised(e, "SenderName");
    m->senderAddress = Normalised(e, "SenderAddress");
    m->interval = Int(e, "TimeInterval");
    m->charset = Int(e, "Charset");
    m->uniqueId = Int(e, "UniqueID");
    m->mailUniqueId = Int(e, "UIdwMailUniqueID");
    p.GetEmailList()->list.push_back(std::move(m));
}

void ReadRemoteAction(CTFproperty& p, CXMLNode* e)
{
    auto r = std::make_unique<TFRemoteActionItem>();
    r->name = Text(e, "Cargo_ID");
    r->interval = Text(e, "TimeInterval");
    r->retry = Text(e, "Retry");
    r->retryInterval = Text(e, "RetryInterval");
    r->ip = Text(e, "IP");
    r->id = Int(e, "ID");
    r->uniqueId = Int(e, "UniqueID");
    r->remoteType = Int(e, "RemoteType", 0);
    r->gatewayId = Text(e, "ToGatewayID", QStringLiteral("0"));
    r->port = Text(e, "Port", QStringLiteral("10000"));
    r->timeout = Text(e, "ConnectionTimeout", QStringLiteral("100"));
    p.GetRemoteActionList()->list.push_back(std::move(r));
}

void ReadHttpReq(CTFproperty& p, CXMLNode* e)
{
    auto c = std::make_unique<TFCgiCommandItem>();
    c->name = Text(e, "Cargo_ID");
    c->interval = Text(e, "TimeInterval");
    c->retry = Text(e, "Retry");
    c->retryInterval = Text(e, "RetryInterval");
    c->method = Int(e, "Method");
    c->timeout = Text(e, "ConnectionTimeout", QStringLiteral("100"));
    c->uniqueId = Int(e, "UniqueID");
    c->domain = Text(e, "UIDomain");
    c->port = Text(e, "UIPort");
    c->path = Text(e, "UIPath");
    if (c->method != 0) {
        c->data = Text(e, "Data");
        c->query.clear();
    } else {
        c->query = Text(e, "UIQuery");
        c->data.clear();
    }
    p.GetCgiCommandList()->list.push_back(std::move(c));
}

void ReadEmailServer(CTFproperty& p, CXMLNode* e)
{
    TFEmailServer* s = p.GetEmailServer();
    s->method = Int(e, "Method");
    s->tls = Int(e, "TLS");
    s->serverType = Int(e, "UIServerType");
    s->host = Text(e, "Host");
    s->timeout = Text(e, "ConnectionTimeout", QStringLiteral("1000"));
    int length = 0;
    s->password = Base64Decode(Text(e, "Password"), length);
    s->port = Text(e, "Port");
    s->userName = Text(e, "Username");
}

// The count rule of the books: at least the first child, at most quantity entries.
template <class Read>
void ReadBook(CXMLNode* e, const char* quantityName, Read read)
{
    const int quantity = Int(e, quantityName);
    int readCount = 0;
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        read(child);
        if (++readCount >= quantity)
            break;
    }
}

void ReadMailListCenter(CTFproperty& p, CXMLNode* e)
{
    ReadBook(e, "MailListQty", [&p](CXMLNode* info) {
        auto m = std::make_unique<TFMailListItem>();
        m->isGroup = Text(info, "IsGroup") == QStringLiteral("1") ? 1 : 0;
        m->groupName = m->isGroup ? Text(info, "GroupName") : QString();
        m->uniqueId = Int(info, "MailUniqueID");
        const int count = Int(info, "MailQty");
        for (int i = 0; i < count; ++i) {
            auto name = TFAttrText(info, QStringLiteral("MailName0") + Pad(i, 2));
            auto address = TFAttrText(info, QStringLiteral("MailAddress0") + Pad(i, 2));
            if (!name && !address)
                break; // a count beyond the pairs present
            m->members.emplace_back(name.value_or(QString()), address.value_or(QString()));
        }
        p.GetMailListCenter()->list.push_back(std::move(m));
    });
}

void ReadPhoneListCenter(CTFproperty& p, CXMLNode* e)
{
    ReadBook(e, "PhoneListQty", [&p](CXMLNode* info) {
        auto ph = std::make_unique<TFPhoneItem>();
        ph->name = Text(info, "PhoneName");
        ph->number = Text(info, "PhoneNum");
        ph->retry = Text(info, "Retry");
        ph->interval = Text(info, "Interval");
        ph->uniqueId = Int(info, "PhoneUniqueID");
        p.GetPhoneBook()->list.push_back(std::move(ph));
    });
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
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        const QString name = child->GetName();
        if (name.compare(QStringLiteral("IPList"), Qt::CaseInsensitive) == 0) {
            head->sourceIps = AttrValues(child);
        } else if (name.compare(QStringLiteral("GatewayIDList"), Qt::CaseInsensitive) == 0) {
            head->sourceGatewayIds = AttrValues(child);
        } else if (CXMLNode* r0 = FirstElement(child)) {
            auto r = std::make_unique<TFRemoteActionItem>();
            r->name = Text(r0, "Cargo_ID");
            r->interval = Text(r0, "TimeInterval");
            r->retry = Text(r0, "Retry");
            r->retryInterval = Text(r0, "RetryInterval");
            r->ip = Text(r0, "IP");
            r->id = Int(r0, "ID");
            r->uniqueId = Int(r0, "UniqueID");
            r->gatewayId = Text(r0, "GatewayID");
            r->remoteType = Int(r0, "RemoteType", 0);
            head->list.push_back(std::move(r));
        }
    }
}

void ReadCommandServers(TFCgiServerItem* head, CXMLNode* e)
{
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        CXMLNode* c = FirstElement(child);
        if (!c)
            continue;
        auto s = std::make_unique<TFCgiServerItem>();
        s->name = Text(c, "Cargo_ID");
        s->uniqueId = Int(c, "UniqueID");
        s->command = Text(c, "Command_String");
        s->queueObjectId = Int(c, "QUEUE_ObjID");
        head->list.push_back(std::move(s));
    }
}

std::unique_ptr<TFSmsItem> ReadSmsRecord(CXMLNode* e)
{
    auto s = std::make_unique<TFSmsItem>();
    s->ruleIndex = Int(e, "RuleIndex", 0);
    s->actionType = Int(e, "ActionType", 0);
    s->actionIndex = Int(e, "ActionIndex", 0);
    s->synchronicityRetry = Text(e, "SynchronicityRetry", QStringLiteral("0"));
    s->interval = Text(e, "Interval", QStringLiteral("0"));
    s->name = Text(e, "Cargo_ID");
    s->contentType = Int(e, "Content_Type");
    s->content = Normalised(e, "Content");
    s->uniqueId = Int(e, "UniqueID");
    // The records hold three recipients; a larger count from a file reads three.
    s->recipientCount = std::clamp(Int(e, "RecipientQuantity"), 0, TFSmsItem::kMaxRecipients);
    s->copyIndex = Int(e, "CopyIndex");
    s->escalation = Int(e, "Escalation");
    s->hour = Text(e, "Hour");
    s->minute = Text(e, "Min");
    s->second = Text(e, "Sec");
    s->escalationRetry = Text(e, "EscalationRetry");
    for (int i = 0; i < s->recipientCount; ++i) {
        TFPhoneItem& r = s->recipients[static_cast<size_t>(i)];
        const QString n = QString::number(i);
        r.name = TFAttrText(e, QStringLiteral("RecipientName00") + n).value_or(QString());
        r.number = TFAttrText(e, QStringLiteral("RecipientNumber00") + n).value_or(QString());
        r.retry = TFAttrText(e, QStringLiteral("RecipientRetry00") + n).value_or(QString());
        r.interval = TFAttrText(e, QStringLiteral("RecipientInterval00") + n).value_or(QString());
        r.uniqueId = TFAttrInt(e, QStringLiteral("RecipientUniqueID00") + n);
    }
    return s;
}

void ReadSmsCargo(CTFproperty& p, CXMLNode* e)
{
    std::unique_ptr<TFSmsItem> s = ReadSmsRecord(e);
    for (CXMLNode* child = e->GetFirstChild(); child; child = e->GetNextChild()) {
        if (CXMLNode* copy = FirstElement(child))
            s->copies.push_back(ReadSmsRecord(copy));
    }
    p.GetSmsList()->list.push_back(std::move(s));
}

void ReadMetaData(CTFproperty& p, CXMLNode* meta)
{
    for (CXMLNode* child = meta->GetFirstChild(); child; child = meta->GetNextChild()) {
        const QString name = child->GetName();
        if (name == QStringLiteral("MailListCenter"))
            ReadMailListCenter(p, child);
        else if (name == QStringLiteral("RemoteActionServer"))
            ReadRemoteActionServer(p, child);
        else if (name == QStringLiteral("CGIServer"))
            ReadCommandServers(p.GetCgiServerList(), child);
        else if (name == QStringLiteral("EmailServer"))
            ReadEmailServer(p, child);
        else if (name == QStringLiteral("SMSServer"))
            ReadCommandServers(p.GetSmsServerList(), child);
        else if (name == QStringLiteral("PhoneListCenter"))
            ReadPhoneListCenter(p, child);
        else if (name == QStringLiteral("SMSClient")) {
            for (CXMLNode* cargo = child->GetFirstChild(); cargo; cargo = child->GetNextChild()) {
                if (CXMLNode* sms = FirstElement(cargo))
                    ReadSmsCargo(p, sms);
            }
        }
    }
}

} // namespace

int ReadLogisticsCenter(CTFproperty& p, CXMLNode* logisticsCenter, CDeviceConfig* config)
{
    if (!logisticsCenter)
        return 0;
    for (CXMLNode* child = logisticsCenter->GetFirstChild(); child; child = logisticsCenter->GetNextChild()) {
        const QString name = child->GetName();
        if (name == QStringLiteral("Cargo")) {
            CXMLNode* record = FirstElement(child);
            const QString kind = record ? record->GetName() : QString();
            if (kind == QStringLiteral("HTTPREQ"))
                ReadHttpReq(p, record);
            else if (kind == QStringLiteral("RemoteAction"))
                ReadRemoteAction(p, record);
            else if (kind == QStringLiteral("VantroMessage"))
                ReadVantroMessage(p, record);
            else if (kind == QStringLiteral("SNMPTrap"))
                ReadSnmpTrap(p, record, config);
            else if (kind == QStringLiteral("SMTP"))
                ReadSmtp(p, record);
        } else if (name == QStringLiteral("MetaData")) {
            ReadMetaData(p, child);
        }
    }
    // Linked after the whole section, wherever MetaData stands; the last matching entry wins.
    for (const auto& m : p.GetEmailList()->list) {
        m->recipient = nullptr;
        for (const auto& entry : p.GetMailListCenter()->list) {
            if (entry->uniqueId == m->mailUniqueId)
                m->recipient = entry.get();
        }
    }
    return 0;
}
