#pragma once
// The "General" item under "Network": on cellular main units below the Wi-Fi modes the
// interface selection on top (the Z3100 form on Z3100 units), and for every unit the general
// network settings below it, or alone at the top.

#include "ConfigPage.h"

class CNetworkGeneralGeneralSetting;
class CNetworkGeneralMajorSetting;

class CNetworkGeneralBasePage : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 5007;

    explicit CNetworkGeneralBasePage(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CNetworkGeneralBasePage() override;

    CNetworkGeneralGeneralSetting* GeneralPage() const { return m_general; }
    // Null where the unit has no interface to choose.
    CNetworkGeneralMajorSetting* InterfacePage() const { return m_interface; }

    // The interface selection's class for the main unit, empty when it has none.
    static QString InterfacePageClass(const CDeviceConfig* config);

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CNetworkGeneralGeneralSetting* m_general = nullptr;
    CNetworkGeneralMajorSetting* m_interface = nullptr;
};
