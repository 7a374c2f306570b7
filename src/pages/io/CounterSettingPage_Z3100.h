#pragma once
// The counter page for configurations of a Z3100 head: also whether the count is kept over a
// power failure.

#include "CounterSettingPage.h"

class CCounterSettingPage_Z3100 final : public CCounterSettingPage {
    Q_OBJECT
public:
    explicit CCounterSettingPage_Z3100(QWidget* parent = nullptr);
};
