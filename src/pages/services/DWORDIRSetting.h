#pragma once
// The DWORD internal registers of the configuration's main unit.

#include "InternalRegisterSetting.h"

class CDWORDIRSetting final : public CInternalRegisterSetting {
    Q_OBJECT
public:
    explicit CDWORDIRSetting(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);
};
