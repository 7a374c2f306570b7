#pragma once
// The CGI Command item's page: the command strings the device accepts ("As Server") and the
// requests rule actions send ("As Client").

#include "ServiceTabHostPage.h"

class CCGICommandServerSetting;
class CCGICommandSetting;

class CCGICommandSettingBasePage final : public CServiceTabHostPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60527;

    explicit CCGICommandSettingBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    CCGICommandServerSetting* Server() const;
    CCGICommandSetting* Client() const;

protected:
    bool BuildPage() override;
};
