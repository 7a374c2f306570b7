#pragma once
// The Internal Register item's page: the WORD, FLOAT, BOOL and DWORD register pages of the main
// unit in a two-by-two grid, WORD and FLOAT above, BOOL and DWORD below.

#include "ConfigPage.h"

#include <array>

class CInternalRegisterSetting;

class CInternalRegisterBasePage final : public CConfigPage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 60506;

    explicit CInternalRegisterBasePage(CDeviceConfig* config = nullptr, QWidget* parent = nullptr);

    // In grid order: WORD, FLOAT, BOOL, DWORD.
    CInternalRegisterSetting* Page(int position) const { return m_pages[size_t(position)]; }

protected:
    bool BuildPage() override;
    void LoadPage() override;

private:
    std::array<CInternalRegisterSetting*, 4> m_pages{};
};
