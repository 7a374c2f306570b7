#pragma once
// One remote action: as client, a command sent to another device; as server, a source whose
// commands this device accepts. The server list's head keeps the numbered sources.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct TFRemoteActionItem {
    QString name = QStringLiteral("Remote_Action 0");
    QString ip = QStringLiteral("0.0.0.0");
    int id = 1;
    QString retry = QStringLiteral("3");
    QString retryInterval = QStringLiteral("60");
    QString interval = QStringLiteral("0");
    QString timeout = QStringLiteral("1000");
    int uniqueId = 0;
    int objectType = 0;
    uint32_t sendCount = 0;
    int remoteType = 0; // 0 by IP address, other by gateway ID
    QString gatewayId = QStringLiteral("0");
    QString port = QStringLiteral("10000");
    QString ownGatewayId;
    std::vector<std::unique_ptr<TFRemoteActionItem>> list;
    QStringList sourceIps;        // server head only
    QStringList sourceGatewayIds; // server head only
};
