#pragma once
// The placeholder rule page: the rule editor and simulator tabs show an empty page titled with
// the tab's text. With no rules to check, a simulation always starts.

#include "HostedPages.h"

#include <QPointer>

#include "PlaceholderPage.h"

class CPlaceholderRulePage final : public IRulePage {
public:
    ~CPlaceholderRulePage() override;

    QWidget* Window() override;
    void CreatePage(QWidget* parent, int canvasWidth, int canvasHeight) override;
    void SetSimulationMode(int mode) override;
    void SetDeviceConfig(CDeviceConfig* config) override { m_config = config; }
    int StartSimulation(const QString& configXmlPath) override;
    void ResetEngine(int closeSimulator) override;

    int Mode() const { return m_mode; }

private:
    QPointer<CPlaceholderPage> m_page;
    CDeviceConfig* m_config = nullptr;
    int m_mode = 2; // neither editing nor simulating until a tab sets it
};
