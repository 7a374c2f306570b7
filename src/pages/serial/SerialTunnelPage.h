#pragma once
// The tunnel client mode of a serial port: the remote server's address and port that the device
// connects the port's data to.

#include "SerialModePage.h"

class CIPAddressCtrl;

class CSerialTunnelPage : public CSerialModePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 192;

    explicit CSerialTunnelPage(QWidget* parent = nullptr) : CSerialModePage(parent) {}

    void Fill(CSerialPortSetting* port) override;
    CIPAddressCtrl* RemoteAddress() const { return m_address; }
    QLineEdit* RemotePort() const { return m_port; }

protected:
    bool BuildPage() override;

private:
    void StoreAddress();

    CIPAddressCtrl* m_address = nullptr;
    QLineEdit* m_port = nullptr;
};
