#pragma once
// A four-octet address field as the pages see it: each octet blank or 0-255. The address widget
// of the controls implements it; the helpers in AddressFieldText.h read and fill it.

#include <array>

class IAddressField {
public:
    static constexpr int kBlank = -1;
    using Octets = std::array<int, 4>;

    virtual ~IAddressField() = default;
    // The four octets, kBlank where nothing is typed.
    virtual Octets Fields() const = 0;
    // Sets all four in one step (kBlank clears an octet).
    virtual void SetFields(const Octets& octets) = 0;
};
