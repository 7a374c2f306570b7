#pragma once
// The Modbus TCP gateway mode of a serial port: how long the device waits for the serial
// device's answer.

#include "SerialModePage.h"

class CSerialGatewayPage : public CSerialModePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 193;
    static constexpr uint32_t kMinTimeout = 30;
    static constexpr uint32_t kMaxTimeout = 65535;

    explicit CSerialGatewayPage(QWidget* parent = nullptr) : CSerialModePage(parent) {}

    QLineEdit* ResponseTimeout() const { return m_timeout; }

protected:
    bool BuildPage() override;

private:
    QLineEdit* m_timeout = nullptr;
};
