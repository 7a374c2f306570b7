#pragma once
// The serial port pages of the settings tree.

// Registers the makers of the area's page classes; the one registration call runs it at start.
void RegisterSerialPages();
