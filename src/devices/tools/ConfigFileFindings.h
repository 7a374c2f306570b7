#pragma once
// What a configuration file says about itself that forbids writing it into a device: Modbus
// slave addresses that overlap and logic rules left incomplete. Read from the file's
// "ServiceConfiguration" element; the single-device import and the mass deployment word and
// show their findings each in their own way.

#include <vector>

class CXMLNode;

// Its "Modbus_Slave" child carries "ModbusOverLapped" reading as 1. False for a null element.
bool HasModbusOverlap(CXMLNode* serviceConfiguration);
// The indices i of the attributes "Rule<i>" of "Tapflow"/"Valid_Rule" that read as 0, among the
// first n rules that its "Qty" counts (an attribute before "Qty" counts none), in attribute order.
std::vector<int> IncompleteRules(CXMLNode* serviceConfiguration);
