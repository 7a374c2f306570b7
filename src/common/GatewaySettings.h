#pragma once
// The gateway servers the gateway search offers, kept in Gateway.ini [Server]: a fixed number
// of rows (MaxGatewayQuantity), each a display name, an IPv4 address and a TCP port.

#include <QString>

#include <vector>

struct GatewayRow {
    QString name;    // "GVX %d" with the row number when not stored
    QString address; // dotted IPv4 text, at most kGatewayAddressMaxLength characters
    int port = 9400;
};

inline constexpr int kDefaultGatewayQuantity = 5;
inline constexpr int kGatewayAddressMaxLength = 15;
// MaxGatewayQuantity is taken up to this many rows, so a damaged file cannot ask for millions.
inline constexpr int kMaxGatewayRows = 256;

// [Server] MaxGatewayQuantity (default 5), bounded to [0, kMaxGatewayRows]; never written.
int GetGatewayQuantity();
// Every row, numbered from 0, with the defaults for keys not stored. A stored address longer
// than 15 characters cannot be an IPv4 address and reads as "0.0.0.0".
std::vector<GatewayRow> ReadGatewayRows();
// Writes the three keys of each row below GetGatewayQuantity(), in row order; rows beyond the
// quantity are not written. False when a row could not be written (rows before it stay written).
bool WriteGatewayRows(const std::vector<GatewayRow>& rows);
