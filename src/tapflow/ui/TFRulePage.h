#pragma once
// The rule page of one rule property, as the settings form reaches it: it makes the page window
// once, in the form's tab area, and hands the form's requests to the property. The property owns
// it, so page and window go with the rules they show; the window's parent may go first (at exit
// the tab area is deleted before the configurations), which the window pointer notices.

#include "HostedPages.h"
#include "TFCanvasWnd.h"
#include "TFPageWindow.h"
#include "TFSimulatorOperator.h"

#include <QPointer>

class CTFproperty;

class CTFRulePage final : public IRulePage, public ITFPageWindow {
public:
    explicit CTFRulePage(CTFproperty* property) : m_property(property) {}
    ~CTFRulePage() override;
    CTFRulePage(const CTFRulePage&) = delete;
    CTFRulePage& operator=(const CTFRulePage&) = delete;

    // The property's page, made and handed to the property on first use; null for null.
    static IRulePage* Of(CTFproperty* property);

    QWidget* Window() override;
    void CreatePage(QWidget* parent, int canvasWidth, int canvasHeight) override;
    void SetSimulationMode(int mode) override;
    void SetDeviceConfig(CDeviceConfig* config) override;
    int StartSimulation(const QString& configXmlPath) override;
    void ResetEngine(int closeSimulator) override;

    void Invalidate() override;
    ITFSimulatorWindow* OpenSimulator() override;
    ITFSimulatorWindow* Simulator() const override;
    void CloseSimulator() override;

    CTFCanvasWnd* CanvasWindow() const { return m_window.data(); }
    TFSimulatorOperator* SimulatorWindow() const { return m_simulator.data(); }

private:
    CTFproperty* m_property = nullptr;
    QPointer<CTFCanvasWnd> m_window;
    // A child of the page window, so it also goes with it.
    QPointer<TFSimulatorOperator> m_simulator;
};
