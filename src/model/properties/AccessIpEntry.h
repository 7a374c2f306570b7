#pragma once
// One entry of a device's accessible-IP list: an address and netmask that may reach the device,
// and whether the entry is in force. Texts are kept within the device's 31-unit fields.

#include "FieldText.h"

#include <QString>

class CAccessIpEntry {
public:
    static constexpr int kTextMax = 31;

    int GetEnable() const { return m_enable; }
    void SetEnable(int enable) { m_enable = enable ? 1 : 0; }
    QString GetIP() const { return m_ip; }
    void SetIP(const QString& ip) { m_ip = FitField(ip, kTextMax); }
    QString GetMask() const { return m_mask; }
    void SetMask(const QString& mask) { m_mask = FitField(mask, kTextMax); }

private:
    int m_enable = 0;
    QString m_ip = QStringLiteral("0.0.0.0");
    QString m_mask = QStringLiteral("255.255.255.0");
};
