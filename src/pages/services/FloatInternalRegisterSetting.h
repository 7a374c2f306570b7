#pragma once
// The FLOAT internal registers of the configuration's main unit.

#include "InternalRegisterSetting.h"

class CFloatInternalRegisterSetting final : public CInternalRegisterSetting {
    Q_OBJECT
public:
    explicit CFloatInternalRegisterSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
};
