#pragma once
// Makes the LAN and network general pages reachable from the settings tree.

void RegisterNetworkGeneralPages();
