#pragma once
// The fixed "DEFAULT Modbus" tables that the K31xx modules print at the head of their Modbus
// section: the factory address map the module firmware itself uses, not the user's items.

#include <QString>

class CDeviceTextWriter;

// Writes the model's table, section header included; false (nothing written) for a model
// without one.
bool WriteModbusDefaultBlock(const QString& modelName, CDeviceTextWriter& file);
