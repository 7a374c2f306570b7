#pragma once
// The I/O page's "Relay Settings": as the DO page, for the relay channels, without a Name column.

#include "DOSettingPage.h"

class CRelaySettingPage final : public CDOSettingPage {
    Q_OBJECT
public:
    explicit CRelaySettingPage(QWidget* parent = nullptr);
};
