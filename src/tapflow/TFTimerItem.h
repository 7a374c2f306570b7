#pragma once
// A countdown timer that rule actions start and conditions watch. A list head holds the timers.

#include <QString>

#include <memory>
#include <vector>

struct TFTimerItem {
    int enable = 0;
    QString seconds = QStringLiteral("5");
    QString name = QStringLiteral("Timer");
    int index = 0;
    std::vector<std::unique_ptr<TFTimerItem>> list;
};
