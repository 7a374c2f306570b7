#pragma once
// The stored choice of the workstation's network interface: Profile.ini [General]
// NetworkInterface, the description text of the interface that the search and the address-table
// step select.

#include <QString>

QString GetNetworkInterfaceName();
bool SetNetworkInterfaceName(const QString& description);
