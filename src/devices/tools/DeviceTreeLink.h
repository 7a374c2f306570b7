#pragma once
// The device panel as the search tabs reach it: they hand it new search results and gateway
// devices for the Device Library, relabel a device's item, and expand and relabel the tree. The
// shell implements it over its main window; the tabs never see the tree widget.

#include <QString>

class CDevice;
class CGateway;
struct GatewayDeviceEntry;

class IDeviceTreeLink {
public:
    virtual ~IDeviceTreeLink() = default;
    // Adds the device list's search results that have no tree item yet and whose model is known.
    virtual void AddNewDevicesToTree() = 0;
    // Adds a device reached through the gateway for the entry (a model no profile knows is not
    // added).
    virtual void AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry) = 0;
    // Shows the text as the label of the device's item, when it has one.
    virtual void SetDeviceItemText(CDevice* device, const QString& text) = 0;
    virtual void ExpandDeviceTree() = 0;
    virtual void RefreshDeviceLabels() = 0;
};
