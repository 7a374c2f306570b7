#pragma once
// One e-mail a rule action sends through the e-mail server to an address-book entry.

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TFMailListItem;

struct TFEmailItem {
    int charset = 0;
    QString content;
    QString name = QStringLiteral("Email0");
    QString subject;
    QString senderAddress;
    int mailUniqueId = 0;                // the address-book entry it goes to
    TFMailListItem* recipient = nullptr; // that entry, owned by the address book
    int further = 0;
    QString senderName;
    int interval = 0;
    int uniqueId = 0;
    uint32_t sendCount = 0;
    std::vector<std::unique_ptr<TFEmailItem>> list;
};
