#pragma once
// The SMS item's page: the commands the device accepts by SMS ("As Server") and the messages
// rule actions send ("As Client").

#include "ServiceTabHostPage.h"

class CSMSContentSetting;
class CSMSServerSetting;

class CSMSSettingBasePage final : public CServiceTabHostPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60527;

    explicit CSMSSettingBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    CSMSServerSetting* Server() const;
    CSMSContentSetting* Client() const;

protected:
    bool BuildPage() override;
};
