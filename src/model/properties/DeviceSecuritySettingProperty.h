#pragma once
// The "Security" entry of a model's settings. The security settings themselves (accounts, their
// policy, the access list and the services) live in the general-information property, so this
// kind stores and reads nothing; it only gives the model's entry its place in the slot.

#include "DeviceConfigProperty.h"

class CDeviceSecuritySettingProperty : public CDeviceConfigProperty {
public:
    CDeviceSecuritySettingProperty(CDeviceConfig* config, CDeviceConfigSlot* slot)
        : CDeviceConfigProperty(kPropSecurity, 0, config, slot)
    {
    }

    int InitFromModelIni(const QString& modelKey) override;

    QString GetModelKey() const { return m_modelKey; }

private:
    QString m_modelKey;
};
