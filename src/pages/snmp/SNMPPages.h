#pragma once
// Makes the SNMP agent and trap pages reachable from the settings tree.

void RegisterSNMPPages();
