#pragma once
// The "System" item of the settings tree: the main unit's identity and clock page (the K3100
// variant on K3100 units) and, on models with daylight saving, the daylight-saving page below it.
// It has no controls of its own.

#include "ConfigPage.h"

class CGeneralInfoSettingDST;

class CGeneralInfoBasePage : public CConfigPage {
    Q_OBJECT
public:
    explicit CGeneralInfoBasePage(CDeviceConfig* config, QWidget* parent = nullptr);
    ~CGeneralInfoBasePage() override;

    // The main page (CGeneralInfoSettingMain or CGeneralInfoSettingMain_K3100).
    CConfigPage* MainPage() const { return m_main; }
    // Null on a model without daylight saving.
    CGeneralInfoSettingDST* DSTPage() const { return m_dst; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    CConfigPage* m_main = nullptr;
    CGeneralInfoSettingDST* m_dst = nullptr;
};
