#pragma once
// Every other device: the framed device protocol of Korvu.

#include "DeviceProtocol.h"

class CK7600Protocol : public CDeviceProtocol {};
