/*
 * Appends known records to a property object's setting lists, so that tests start from fields with
 * recognisable values. Each list entry is built in a unique_ptr and moved into its list, which
 * owns it from then on. Some records refer to others by unique ID or by raw pointer, so an ID
 * changed on one side has to change on the other. Nothing is cleared first: filling the same
 * object twice would append a second set with the same IDs.
 */
#include "StoreFixture.h"

TFRemoteActionItem* AddServer(CTFproperty& p, int uniqueId, const QString& ip, const QString& gateway)
{
    auto r = std::make_unique<TFRemoteActionItem>();
    r->uniqueId = uniqueId;
    r->ip = ip;
    // Without a gateway, remoteType and gatewayId keep their defaults. With one, the IP is stored
    // as well, as in the entry below that has gateway 42 and IP 0.0.0.0.
    if (!gateway.isEmpty()) {
        r->remoteType = 1;
        r->gatewayId = gateway;
    }
    // Taken before the move, because r is null afterwards; the pointer is good for as long as the
    // list keeps the entry.
    TFRemoteActionItem* raw = r.get();
    p.GetRemoteActionServerList()->list.push_back(std::move(r));
    return raw;
}

void FillSettings(CTFproperty& p)
{
    auto tcp = std::make_unique<VantroMessageTarget>();
    tcp->name = QStringLiteral("Push1");
    tcp->protocol = 6;
    tcp->retry = 4;
    tcp->retryInterval = 9;
    tcp->tcpPort = 502;
    tcp->timeout = 700;
    // The line break and the bare percent sign show up any step that splits the text into lines or
    // uses it as a format.
    tcp->message = QStringLiteral("a\r\nb 100%");
    tcp->uniqueId = 1;
    auto udp = std::make_unique<VantroMessageTarget>();
    udp->name = QStringLiteral("Udp1");
    udp->retry = 6000; // the UDP port
    udp->retryInterval = 5;
    udp->uniqueId = 2;
    p.GetTcpUdpMessageList()->list.push_back(std::move(tcp));
    p.GetTcpUdpMessageList()->list.push_back(std::move(udp));

    auto trap = std::make_unique<TFSnmpTrapItem>();
    trap->name = QStringLiteral("Trap0");
    trap->server1 = QStringLiteral("10.0.0.5");
    trap->variables[0] = {1, 8, 0, 125};
    // Index 1 is skipped on purpose of position: the entry at 2 must keep its index and not close
    // up behind the one at 0.
    trap->variables[2] = {1, 0, 1, 3};
    trap->stringValue = QStringLiteral("hi");
    trap->uniqueId = 7;
    p.GetSnmpTrapList()->list.push_back(std::move(trap));

    auto group = std::make_unique<TFMailListItem>();
    group->uniqueId = 11;
    group->isGroup = 1;
    group->groupName = QStringLiteral("Ops");
    group->members = {{"A", "a@x"}, {"B", "b@x"}, {"C", "c@x"}};
    auto single = std::make_unique<TFMailListItem>();
    single->uniqueId = 12;
    single->members = {{"D", "d@x"}};
    // Kept for the mail's recipient below, since group is empty once it has been moved into the
    // list.
    TFMailListItem* groupRaw = group.get();
    p.GetMailListCenter()->list.push_back(std::move(group));
    p.GetMailListCenter()->list.push_back(std::move(single));
    auto mail = std::make_unique<TFEmailItem>();
    mail->name = QStringLiteral("Mail2");
    mail->subject = QStringLiteral("S");
    // The same group twice: 11 is its uniqueId and recipient its address, so the two must agree.
    mail->mailUniqueId = 11;
    mail->recipient = groupRaw;
    mail->uniqueId = 4;
    p.GetEmailList()->list.push_back(std::move(mail));
    p.GetEmailServer()->userName = QStringLiteral("user");
    p.GetEmailServer()->password = QStringLiteral("s3cret");

    auto client = std::make_unique<TFRemoteActionItem>();
    client->name = QStringLiteral("RA3");
    client->ip = QStringLiteral("10.1.1.1");
    client->uniqueId = 5;
    client->port = QStringLiteral("1234");
    p.GetRemoteActionList()->list.push_back(std::move(client));
    AddServer(p, 8, QStringLiteral("10.2.2.2"));
    AddServer(p, 9, QStringLiteral("0.0.0.0"), QStringLiteral("42"));

    auto get = std::make_unique<TFCgiCommandItem>();
    get->name = QStringLiteral("Get5");
    get->domain = QStringLiteral("h");
    get->path = QStringLiteral("p%d");
    get->query = QStringLiteral("q=1");
    get->data = QStringLiteral("ignored");
    get->uniqueId = 1;
    auto post = std::make_unique<TFCgiCommandItem>();
    post->name = QStringLiteral("Post5");
    post->method = 1;
    post->domain = QStringLiteral("h");
    post->path = QStringLiteral("p");
    post->data = QStringLiteral("d");
    post->uniqueId = 2;
    p.GetCgiCommandList()->list.push_back(std::move(get));
    p.GetCgiCommandList()->list.push_back(std::move(post));
    auto cgiServer = std::make_unique<TFCgiServerItem>();
    cgiServer->command = QStringLiteral("go");
    cgiServer->uniqueId = 3;
    p.GetCgiServerList()->list.push_back(std::move(cgiServer));
    auto smsServer = std::make_unique<TFCgiServerItem>();
    smsServer->name = QStringLiteral("SmsCmd");
    p.GetSmsServerList()->list.push_back(std::move(smsServer));

    auto phone = std::make_unique<TFPhoneItem>();
    phone->name = QStringLiteral("Ann");
    phone->number = QStringLiteral("555");
    phone->uniqueId = 2;
    p.GetPhoneBook()->list.push_back(std::move(phone));
    auto sms = std::make_unique<TFSmsItem>();
    sms->name = QStringLiteral("Alarm030009");
    sms->uniqueId = 3;
    sms->escalation = 1;
    sms->content = QStringLiteral("Tank");
    sms->recipients[0].name = QStringLiteral("Ann");
    // Matches the uniqueId of the phone entry Ann above.
    sms->recipients[0].uniqueId = 2;
    sms->MakeEscalationCopy(0, 0, 0);
    sms->MakeEscalationCopy(0, 1, 2);
    p.GetSmsList()->list.push_back(std::move(sms));
}

