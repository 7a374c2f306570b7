#pragma once
// One port-forwarding rule of a cellular unit, in the layout the device's settings use: the
// internal address is a fixed 16-byte narrow field (15 characters and the terminating zero).

#include <QString>

#include <cstddef>
#include <cstdint>

struct PortForwardingEntry {
    static constexpr size_t kInternalIpSize = 16;

    int32_t enable = 0;
    int32_t protocol = 1; // 0 UDP, 1 TCP
    uint16_t publicPort = 0;
    uint16_t internalPort = 0;
    char internalIp[kInternalIpSize] = {};

    // The initial rule number n (from 1): both ports n, internal address "0.0.0.n".
    static PortForwardingEntry Numbered(int n);

    QString InternalIpText() const;
    // Converted to the system code page and cut to 15 bytes.
    void SetInternalIpText(const QString& text);
};
