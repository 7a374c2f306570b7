#pragma once
// Makes the Wi-Fi host reachable: its maker is registered for the "Wi-Fi" item.

void RegisterWifiPages();
