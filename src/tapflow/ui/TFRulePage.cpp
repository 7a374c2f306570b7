#include "TFRulePage.h"

#include "TFCanvasWnd.h"
#include "TFproperty.h"

namespace {
constexpr int kPageTemplateId = 135;
} // namespace

CTFRulePage::~CTFRulePage()
{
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
