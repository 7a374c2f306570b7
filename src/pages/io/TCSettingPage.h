#pragma once
// The I/O page's "TC Settings": as the RTD page, for the thermocouple inputs, whose millivolt
// ranges measure in mV.

#include "RTDSettingPage.h"

class CTCSettingPage final : public CRTDSettingPage {
    Q_OBJECT
public:
    explicit CTCSettingPage(QWidget* parent = nullptr);
};
