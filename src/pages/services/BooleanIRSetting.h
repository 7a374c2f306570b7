#pragma once
// The BOOL internal registers of the configuration's main unit.

#include "InternalRegisterSetting.h"

class CBooleanIRSetting final : public CInternalRegisterSetting {
    Q_OBJECT
public:
    explicit CBooleanIRSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
};
