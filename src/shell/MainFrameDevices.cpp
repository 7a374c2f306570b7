// The main window's side of the device commands: their actions, their states and the search.
#include "MainFrame.h"

#include "DeviceCommands.h"
#include "DeviceForm.h"
#include "DevicePanelTreeLink.h"
#include "PaneLogSink.h"

#include "SearchDlg.h"

#include <QAction>
#include <QTreeWidget>

void CMainFrame::InstallDeviceCommands()
{
    m_deviceCommands = std::make_unique<CDeviceCommands>(m_deviceForm);
    for (const auto& [id, action] : m_actions) {
        if (!CDeviceCommands::IsDeviceCommand(id))
            continue;
        const int command = id;
        connect(action, &QAction::triggered, this, [this, command] {
            m_deviceCommands->Run(command);
            UpdateCommandStates();
        });
    }
    connect(m_deviceForm->DeviceTree(), &QTreeWidget::currentItemChanged, this, [this] { UpdateCommandStates(); });
    UpdateCommandStates();
}

bool CMainFrame::DeviceCommandState(int id, bool enabled) const
{
    if (!m_deviceCommands || !CDeviceCommands::IsDeviceCommand(id))
        return enabled;
    // An item the rule leaves alone keeps the states the commands have now.
    const QAction* action = Action(id);
    return m_deviceCommands->UpdateDeviceCommandUI(id, action ? action->isEnabled() : enabled);
}

void CMainFrame::RunSearchDialog()
{
    CDevicePanelTreeLink panel(this);
    CPaneLogSink log;
    CSearchDlg dialog(&panel, &log);
    dialog.exec();
}

void CMainFrame::OpenWebConsole()
{
    if (m_deviceCommands)
        m_deviceCommands->OpenWebConsole();
}
