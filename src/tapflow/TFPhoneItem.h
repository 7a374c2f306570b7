#pragma once
// One phone-book entry, also one recipient of an SMS message.

#include <QString>

#include <memory>
#include <vector>

struct TFPhoneItem {
    int uniqueId = 0;
    QString name;
    QString number;
    QString retry = QStringLiteral("0");
    QString interval = QStringLiteral("0");
    std::vector<std::unique_ptr<TFPhoneItem>> list;
    bool SameEntry(const TFPhoneItem& o) const
    {
        return uniqueId == o.uniqueId && name == o.name && number == o.number && retry == o.retry &&
               interval == o.interval;
    }
};
