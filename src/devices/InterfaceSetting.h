#pragma once
// The program settings of the workstation's side of device contact: the stored choice of the
// network interface (Profile.ini [General] NetworkInterface, the description of the interface the
// search and the address-table step select) and the maker's MAC-address prefix ([General]
// MakerMacPrefix, "XX:XX:XX").

#include <QString>

#include <array>
#include <cstdint>

QString GetNetworkInterfaceName();
bool SetNetworkInterfaceName(const QString& description);

// The default is a locally administered prefix, so no real maker's devices are matched by it.
inline constexpr char kDefaultMakerMacPrefix[] = "02:00:00";
// The three bytes of the stored prefix; the default when the setting is missing or unreadable.
std::array<uint8_t, 3> GetMakerMacPrefix();
