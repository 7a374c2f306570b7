#pragma once
// Makes the cellular settings host reachable from the settings tree.

void RegisterNetworkCellularPages();
