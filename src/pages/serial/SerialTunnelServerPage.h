#pragma once
// The tunnel server mode of a serial port: the TCP port the device listens on for the port's
// data and how long an idle connection is kept.

#include "SerialModePage.h"

class CSerialTunnelServerPage : public CSerialModePage {
    Q_OBJECT
public:
    static constexpr int kTemplateId = 211;

    explicit CSerialTunnelServerPage(QWidget* parent = nullptr) : CSerialModePage(parent) {}

    QLineEdit* ListenPort() const { return m_listenPort; }
    QLineEdit* IdleTimeout() const { return m_idleTimeout; }

protected:
    bool BuildPage() override;

private:
    QLineEdit* m_listenPort = nullptr;
    QLineEdit* m_idleTimeout = nullptr;
};
