#pragma once
// One login account of a device (administrator, operator or user): type, login name, password
// and whether it may log in. The pages change the records in place through the setters, which
// keep every text within the device's 255-unit fields.

#include "FieldText.h"

#include <QString>

#include <cstdint>

class CAccountSetting {
public:
    static constexpr int kTextMax = 255;

    CAccountSetting() = default;
    CAccountSetting(const QString& type, const QString& username, const QString& password, uint8_t enabled)
        : m_type(FitField(type, kTextMax)), m_username(FitField(username, kTextMax)),
          m_password(FitField(password, kTextMax)), m_enabled(enabled ? 1 : 0)
    {
    }

    QString GetType() const { return m_type; }
    void SetType(const QString& type) { m_type = FitField(type, kTextMax); }
    QString GetUsername() const { return m_username; }
    void SetUsername(const QString& username) { m_username = FitField(username, kTextMax); }
    QString GetPassword() const { return m_password; }
    void SetPassword(const QString& password) { m_password = FitField(password, kTextMax); }
    uint8_t GetEnabled() const { return m_enabled; }
    void SetEnabled(uint8_t enabled) { m_enabled = enabled ? 1 : 0; }

private:
    QString m_type;
    QString m_username;
    QString m_password;
    uint8_t m_enabled = 0;
};
