#pragma once
// Devices of the K3100 series: register sessions through the I/O library.

#include "DeviceProtocol.h"

class CK3100Protocol : public CDeviceProtocol {};
