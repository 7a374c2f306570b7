/*
 * Stands between the settings form and one rule property: mode, configuration, start and reset
 * requests go straight to the property, while the canvas window and the simulator dialog are made
 * here on demand and held through guarded pointers. CreatePage has to run before Invalidate has a
 * canvas to refresh.
 */
#include "TFRulePage.h"

#include "TFCanvasWnd.h"
#include "TFproperty.h"

namespace {
constexpr int kPageTemplateId = 135;
} // namespace

CTFRulePage::~CTFRulePage()
{
    // The simulator is a child of the page window, so it goes first; a pointer that is already
    // null makes its delete do nothing.
    delete m_simulator.data();
    delete m_window.data();
}

IRulePage* CTFRulePage::Of(CTFproperty* property)
{
    if (!property)
        return nullptr;
    if (auto* page = dynamic_cast<CTFRulePage*>(property->GetPageWindow()))
        return page;
    auto page = std::make_unique<CTFRulePage>(property);
    CTFRulePage* made = page.get();
    property->SetPageWindow(std::move(page));
    return made;
}

QWidget* CTFRulePage::Window()
{
    return m_window.data();
}

void CTFRulePage::CreatePage(QWidget* parent, int canvasWidth, int canvasHeight)
{
    m_property->CreatePage(canvasWidth, canvasHeight);
    // A later call passes its size to the property only; the existing window keeps its parent.
    if (m_window)
        return;
    m_window = new CTFCanvasWnd(m_property, parent);
    m_window->Create(kPageTemplateId, parent);
    m_window->resize(canvasWidth, canvasHeight);
    m_window->hide();
}

void CTFRulePage::SetSimulationMode(int mode)
{
    m_property->SetSimulationMode(mode);
}

void CTFRulePage::SetDeviceConfig(CDeviceConfig* config)
{
    m_property->SetDeviceConfig(config);
}

int CTFRulePage::StartSimulation(const QString& configXmlPath)
{
    return m_property->StartSimulation(configXmlPath);
}

void CTFRulePage::ResetEngine(int closeSimulator)
{
    m_property->ResetEngine(closeSimulator);
}

void CTFRulePage::Invalidate()
{
    if (m_window)
        m_window->Refresh();
}

ITFSimulatorWindow* CTFRulePage::OpenSimulator()
{
    if (!m_simulator)
        m_simulator = new TFSimulatorOperator(m_property, m_window.data());
    return m_simulator.data();
}

ITFSimulatorWindow* CTFRulePage::Simulator() const
{
    return m_simulator.data();
}

void CTFRulePage::CloseSimulator()
{
    // The window may be closing itself: it goes once its handlers have returned.
    if (TFSimulatorOperator* simulator = m_simulator.data()) {
        // Cleared before the deferred delete, so that an OpenSimulator in between makes a new
        // dialog instead of returning the dying one.
        m_simulator.clear();
        simulator->hide();
        simulator->deleteLater();
    }
}
