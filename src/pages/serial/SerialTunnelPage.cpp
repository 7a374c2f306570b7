/*
 * Edits the port's tunnel server address and port, writing changes straight into the port setting.
 * The address is handled by this page itself, loaded in Fill and stored by StoreAddress, while the
 * port number goes through the getter and setter handed to AddFieldEdit.
 */
#include "SerialTunnelPage.h"

#include "IPAddressCtrl.h"

#include "AddressFieldText.h"
#include "IPv4Text.h"
#include "properties/SerialPortSetting.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

bool CSerialTunnelPage::BuildPage()
{
    auto* grid = new QGridLayout(this);
    m_address = new CIPAddressCtrl(this);
    m_address->setObjectName(QStringLiteral("RemoteAddress"));
    grid->addWidget(new QLabel(QStringLiteral("Remote Address"), this), 0, 0);
    grid->addWidget(m_address, 0, 1);
    // Each octet the user changes is stored at once.
    connect(m_address, &CIPAddressCtrl::FieldChanged, this, [this] { StoreAddress(); });
    m_port = AddFieldEdit(
        grid, 1, QStringLiteral("Remote Port"), QString(), [](const CSerialPortSetting& p) { return p.GetTunnelServerPort(); },
        [](CSerialPortSetting& p, int value) { p.SetTunnelServerPort(value); }, 1, 65535);
    m_port->setObjectName(QStringLiteral("RemotePort"));
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);
    return true;
}

void CSerialTunnelPage::Fill(CSerialPortSetting* port)
{
    CSerialModePage::Fill(port);
    if (port)
        SetIPAddressCtrlText(*m_address, IPv4ToCString(port->GetTunnelServerIP()));
}

void CSerialTunnelPage::StoreAddress()
{
    // An octet change that arrives while the page is hidden or has no port is dropped, so it can't
    // overwrite a setting.
    if (!isVisible() || !Port())
        return;
    QString text;
    GetIPAddressCtrlText(*m_address, text);
    // An address control without text is stored as 0 and never reaches the parser.
    Port()->SetTunnelServerIP(text.isEmpty() ? 0 : IPv4FromText(text));
}
