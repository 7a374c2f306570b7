/*
 * Binds two numeric edits to the port setting through getter and setter pairs, each with the range
 * 1 to 65535, and leaves loading and storing to the base page.
 */
#include "SerialTunnelServerPage.h"

#include "properties/SerialPortSetting.h"

#include <QGridLayout>
#include <QLineEdit>

bool CSerialTunnelServerPage::BuildPage()
{
    auto* grid = new QGridLayout(this);
    m_listenPort = AddFieldEdit(
        grid, 0, QStringLiteral("Listen Port"), QString(), [](const CSerialPortSetting& p) { return p.GetTunnelListenPort(); },
        [](CSerialPortSetting& p, int value) { p.SetTunnelListenPort(value); }, 1, 65535);
    m_listenPort->setObjectName(QStringLiteral("ListenPort"));
    m_idleTimeout = AddFieldEdit(
        grid, 1, QStringLiteral("Idle Timeout"), QStringLiteral("min(s)"),
        [](const CSerialPortSetting& p) { return p.GetTcpIdleTimeout(); },
        [](CSerialPortSetting& p, int value) { p.SetTcpIdleTimeout(value); }, 1, 65535);
    m_idleTimeout->setObjectName(QStringLiteral("IdleTimeout"));
    // The fields use rows 0 and 1, so stretching column 3 and row 2 makes the spare space gather
    // to the right and below.
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return true;
}
