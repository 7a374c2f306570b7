#pragma once
// One command the device accepts over CGI or SMS and hands to a rule condition.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TFCgiServerItem {
    QString name = QStringLiteral("CGI_Command_Server");
    QString command;
    int queueObjectId = 0;
    int uniqueId = 0;
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<TFCgiServerItem>> list;
};
