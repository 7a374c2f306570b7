#pragma once
// One OPC server the main unit pushes its tags to. The pages write both fields in place.

#include <QString>

#include <cstdint>

class CVOPCServerEntry {
public:
    // Appends the address as dotted text, first octet first ("192.168.1.2").
    void FormatIp(QString& text) const;

    uint32_t IP = 0; // first octet in the most significant byte
    int32_t Port = 9900;
};
