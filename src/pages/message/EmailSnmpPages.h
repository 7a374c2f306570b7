#pragma once
// Makes the "Email" and "SNMP Trap" items of the settings tree open their pages.

void RegisterEmailSnmpPages();
