/*
 * Passes the search tabs' tree requests on to the main window. Additions go to the frame itself,
 * while label and expansion requests go to the device panel, which is asked for again on each call
 * rather than kept. Without a frame or panel a request does nothing.
 */
#include "DevicePanelTreeLink.h"

#include "DeviceForm.h"
#include "MainFrame.h"

#include <QTreeWidgetItem>

void CDevicePanelTreeLink::AddNewDevicesToTree()
{
    if (m_frame)
        m_frame->AddNewDevicesToTree();
}

void CDevicePanelTreeLink::AddGatewayDevicesToTree(CGateway* gateway, GatewayDeviceEntry* entry)
{
    if (m_frame)
        m_frame->AddGatewayDevicesToTree(gateway, entry);
}

void CDevicePanelTreeLink::SetDeviceItemText(CDevice* device, const QString& text)
{
    CDeviceForm* form = m_frame ? m_frame->GetDeviceForm() : nullptr;
    QTreeWidgetItem* root = form ? form->DeviceRoot() : nullptr;
    if (!root || !device)
        return;
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* item = root->child(i);
        // Matches by object identity among the root's direct children, so module items below a
        // device are not compared.
        if (CDeviceForm::ObjectOf(item).Device() == device) {
            form->SetDeviceItemText(item, text);
            return;
        }
    }
}

void CDevicePanelTreeLink::ExpandDeviceTree()
{
    if (CDeviceForm* form = m_frame ? m_frame->GetDeviceForm() : nullptr)
        form->ExpandDeviceTree();
}

void CDevicePanelTreeLink::RefreshDeviceLabels()
{
    if (CDeviceForm* form = m_frame ? m_frame->GetDeviceForm() : nullptr)
        form->RefreshDeviceLabels();
}
