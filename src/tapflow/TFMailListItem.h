#pragma once
// One entry of the mail address book: a single address or a named group of addresses.

#include <QString>

#include <memory>
#include <utility>
#include <vector>

struct TFMailListItem {
    int uniqueId = 0;
    int isGroup = 0;
    QString groupName;
    std::vector<std::pair<QString, QString>> members; // (name, address)
    std::vector<std::unique_ptr<TFMailListItem>> list;
};
