#pragma once
// The pages the settings form shows under its rule, simulator, peer-to-peer and Deployment tabs,
// as the form reaches them. Their subsystems install their makers; until then each tab shows a
// placeholder titled with the tab's text.

#include "DeployPageLink.h"

#include <QString>

#include <functional>
#include <memory>

class CDeviceConfig;
class CDeviceP2PPropertyEx;
class CTFproperty;
class QWidget;

// The logic-rule page of one configuration's rule property; owned by the property's side.
class IRulePage {
public:
    virtual ~IRulePage() = default;
    // The page window, null until CreatePage made it.
    virtual QWidget* Window() = 0;
    // Creates the window in the parent with a canvas of the given size.
    virtual void CreatePage(QWidget* parent, int canvasWidth, int canvasHeight) = 0;
    // 0 editing, 1 simulation.
    virtual void SetSimulationMode(int mode) = 0;
    virtual void SetDeviceConfig(CDeviceConfig* config) = 0;
    // 1 when the simulation started from the configuration file, 0 when a rule is incomplete.
    virtual int StartSimulation(const QString& configXmlPath) = 0;
    // Stops a simulation; a non-zero flag also closes the simulator window.
    virtual void ResetEngine(int closeSimulator) = 0;
};

// The rule page of a rule property; null for a null property.
using RulePageProvider = std::function<IRulePage*(CTFproperty* property)>;
// Installs the provider; an empty one restores the placeholder pages.
void SetRulePageProvider(RulePageProvider provider);
IRulePage* RulePageOf(CTFproperty* property);
// Drops the placeholder rule pages, before the configurations that own their properties go.
void ReleasePlaceholderRulePages();

// The peer-to-peer map of a configuration's head.
class IP2PPage {
public:
    virtual ~IP2PPage() = default;
    virtual QWidget* Window() = 0;
    virtual void SetP2PProperty(CDeviceP2PPropertyEx* property) = 0;
};

// The Deployment tab's page, which the device list refreshes after every change.
class IDeployPage : public IMassDeployPage {
public:
    virtual QWidget* Window() = 0;
};

// Makers of the pages the form creates once; empty ones restore the placeholders.
using P2PPageMaker = std::function<std::unique_ptr<IP2PPage>(QWidget* parent)>;
using DeployPageMaker = std::function<std::unique_ptr<IDeployPage>(QWidget* parent)>;
void SetP2PPageMaker(P2PPageMaker maker);
void SetDeployPageMaker(DeployPageMaker maker);
std::unique_ptr<IP2PPage> MakeP2PPage(QWidget* parent);
std::unique_ptr<IDeployPage> MakeDeployPage(QWidget* parent);

// Whether a subsystem installed its page; without one the form shows the placeholder.
bool HasRulePageProvider();
bool HasP2PPageMaker();
bool HasDeployPageMaker();
