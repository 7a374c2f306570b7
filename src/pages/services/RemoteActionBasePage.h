#pragma once
// The Remote Action item's page: the actions other devices may run here ("As Server") and the
// other devices' actions rule actions run ("As Client").

#include "ServiceTabHostPage.h"

class CRemoteActionServerSetting;
class CRemoteActionSetting;

class CRemoteActionBasePage final : public CServiceTabHostPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60526;

    explicit CRemoteActionBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    CRemoteActionServerSetting* Server() const;
    CRemoteActionSetting* Client() const;

protected:
    bool BuildPage() override;
};
