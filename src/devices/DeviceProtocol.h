#pragma once
// The protocol family a device speaks; a device owns exactly one tag, chosen from its product id.

#include <cstdint>
#include <memory>

class CDeviceProtocol {
public:
    virtual ~CDeviceProtocol() = default;
};

// The tag for the product id: CK3100Protocol when its model is of the K3100 series, otherwise
// (also for an id no model knows) CK7600Protocol.
std::unique_ptr<CDeviceProtocol> MakeDeviceProtocol(uint16_t productId);
