#pragma once
// Makes the general information pages reachable from the settings tree.

void RegisterGeneralInfoPages();
