#pragma once
// One serial port of a main unit: its line settings, the function it serves (off, a TCP tunnel
// as client or server, the Modbus TCP gateway or Modbus serial tags), that function's settings
// and the port's Modbus tag list.

#include "SerialTagList.h"

#include <cstdint>

enum SerialMode : int { kSerialRs232 = 0, kSerialRs422 = 1, kSerialRs485TwoWire = 2, kSerialRs485FourWire = 3 };
enum SerialFlowControl : int { kFlowNone = 0, kFlowRtsCts = 1, kFlowXonXoff = 2 };
enum SerialParity : int { kParityEven = 0, kParityOdd = 1, kParityNone = 2 };
enum SerialFunction : int {
    kSerialDisabled = 0,
    kSerialTunnelClient = 1,
    kSerialTunnelServer = 2,
    kSerialModbusGateway = 3,
    kSerialModbusTags = 4,
};

class CSerialPortSetting {
public:
    explicit CSerialPortSetting(int portIndex = 0) : m_portIndex(portIndex) {}
    CSerialPortSetting(const CSerialPortSetting&) = delete;
    CSerialPortSetting& operator=(const CSerialPortSetting&) = delete;

    int GetPortIndex() const { return m_portIndex; }
    void SetPortIndex(int index) { m_portIndex = index; }
    int GetSerialMode() const { return m_serialMode; }
    void SetSerialMode(int mode) { m_serialMode = mode; }
    int GetBaudRate() const { return m_baudRate; }
    void SetBaudRate(int rate) { m_baudRate = rate; }
    int GetStopBits() const { return m_stopBits; }
    void SetStopBits(int bits) { m_stopBits = bits; }
    int GetFlowControl() const { return m_flowControl; }
    void SetFlowControl(int flow) { m_flowControl = flow; }
    int GetDataBits() const { return m_dataBits; }
    void SetDataBits(int bits) { m_dataBits = bits; }
    int GetParity() const { return m_parity; }
    void SetParity(int parity) { m_parity = parity; }
    int GetFunction() const { return m_function; }
    void SetFunction(int function) { m_function = function; }

    // Tunnel client: the remote server (first octet in the most significant byte).
    uint32_t GetTunnelServerIP() const { return m_tunnelServerIP; }
    void SetTunnelServerIP(uint32_t address) { m_tunnelServerIP = address; }
    int GetTunnelServerPort() const { return m_tunnelServerPort; }
    void SetTunnelServerPort(int port) { m_tunnelServerPort = port; }
    // Tunnel server.
    int GetTunnelListenPort() const { return m_tunnelListenPort; }
    void SetTunnelListenPort(int port) { m_tunnelListenPort = port; }
    int GetTcpIdleTimeout() const { return m_tcpIdleTimeout; }
    void SetTcpIdleTimeout(int minutes) { m_tcpIdleTimeout = minutes; }
    // Gateway: the serial response time-out in milliseconds.
    int GetGatewayTimeout() const { return m_gatewayTimeout; }
    void SetGatewayTimeout(int milliseconds) { m_gatewayTimeout = milliseconds; }

    CSerialTagList& GetTagList() { return m_tags; }
    const CSerialTagList& GetTagList() const { return m_tags; }

private:
    int m_portIndex = 0;
    int m_serialMode = kSerialRs232;
    int m_baudRate = 115200;
    int m_stopBits = 1;
    int m_flowControl = kFlowNone;
    int m_dataBits = 8;
    int m_parity = kParityNone;
    int m_function = kSerialDisabled;
    uint32_t m_tunnelServerIP = 0;
    int m_tunnelServerPort = 1;
    int m_tunnelListenPort = 4001;
    int m_tcpIdleTimeout = 10;
    int m_gatewayTimeout = 2500;
    CSerialTagList m_tags;
};
