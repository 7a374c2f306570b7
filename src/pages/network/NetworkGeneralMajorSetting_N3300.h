#pragma once
// The interface-selection page of Z3100 units: as on the other cellular heads, with "Wake On
// Call" in the place of "By Tapflow Plus", which these units, like the N3300 ones, do not have.

#include "NetworkGeneralMajorSetting.h"

class CNetworkGeneralMajorSetting_N3300 final : public CNetworkGeneralMajorSetting {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5035;

    explicit CNetworkGeneralMajorSetting_N3300(QWidget* parent = nullptr);

protected:
    bool ForcesWakeOnCall(const CDeviceConfigSlot& head) const override;
};
