#pragma once
// The device panel of the main window as the search tabs reach it.

#include "DeviceTreeLink.h"

class CMainFrame;

class CDevicePanelTreeLink final : public IDeviceTreeLink {
public:
    // frame: the main window, owned elsewhere; null makes every call do nothing.
    explicit CDevicePanelTreeLink(CMainFrame* frame) : m_frame(frame) {}

    void AddNewDevicesToTree() override;
    void AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry) override;
    void SetDeviceItemText(CDevice* device, const QString& text) override;
    void ExpandDeviceTree() override;
    void RefreshDeviceLabels() override;

private:
    CMainFrame* m_frame;
};
