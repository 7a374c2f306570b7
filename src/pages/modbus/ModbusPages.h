#pragma once
// The Modbus/TCP pages of the settings tree.

// Registers the makers of the area's page classes; the one registration call runs it at start.
void RegisterModbusPages();
