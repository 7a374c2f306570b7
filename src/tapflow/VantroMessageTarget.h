#pragma once
// One TCP/UDP message setting: the text a rule action pushes to one or two servers. For UDP the
// retry member holds the UDP port, as the message page stores it.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct VantroMessageTarget {
    QString name = QStringLiteral("TCP/UDP Message");
    int interval = 0;
    QString server1 = QStringLiteral("0.0.0.0");
    QString server2 = QStringLiteral("0.0.0.0");
    int protocol = 17; // 6 TCP, 17 UDP
    int retry = 0;     // TCP retries; the UDP port for UDP
    int retryInterval = 0;
    int tcpPort = 0;
    int timeout = 0;   // milliseconds, TCP
    int encoding = 0;
    QString message;
    int uniqueId = 0;
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<VantroMessageTarget>> list;
};
