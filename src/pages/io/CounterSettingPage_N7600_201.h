#pragma once
// The counter page for configurations of version 2.0.5 and later: also whether the count is kept
// over a power failure, and the count to start from after power-on when it is not.

#include "CounterSettingPage.h"

class CCounterSettingPage_N7600_201 final : public CCounterSettingPage {
    Q_OBJECT
public:
    explicit CCounterSettingPage_N7600_201(QWidget* parent = nullptr);
};
