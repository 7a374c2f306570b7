#pragma once
// One HTTP request a rule action sends (a CGI command as client).

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TFCgiCommandItem {
    QString name;
    QString retry;
    QString retryInterval;
    QString interval;
    QString timeout = QStringLiteral("1000");
    int method = 0; // 0 GET, any other POST
    QString domain;
    QString port = QStringLiteral("80");
    QString path;
    QString query;
    QString data;
    int uniqueId = 0;
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<TFCgiCommandItem>> list;
};
