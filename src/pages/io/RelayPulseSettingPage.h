#pragma once
// The I/O page's "Relay Pulse Settings": as the pulse page, for the relay pulse channels, in the
// relay pulse width base (whole seconds on some models).

#include "PulseSettingPage.h"

class CRelayPulseSettingPage final : public CPulseSettingPage {
    Q_OBJECT
public:
    explicit CRelayPulseSettingPage(QWidget* parent = nullptr);
};
