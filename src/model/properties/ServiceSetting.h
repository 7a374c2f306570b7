#pragma once
// One network service of a device as its model file lists it (identifier "U00"..., state,
// service name, protocol and port), shown as one row of the service page. Texts are kept within
// the device's fields of 3, 63, 15 and 31 units.

#include "FieldText.h"

#include <QString>

class CServiceSetting {
public:
    static constexpr int kIdMax = 3;
    static constexpr int kNameMax = 63;
    static constexpr int kProtocolMax = 15;
    static constexpr int kPortMax = 31;

    QString GetId() const { return m_id; }
    void SetId(const QString& id) { m_id = FitField(id, kIdMax); }
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state ? 1 : 0; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = FitField(name, kNameMax); }
    QString GetProtocol() const { return m_protocol; }
    void SetProtocol(const QString& protocol) { m_protocol = FitField(protocol, kProtocolMax); }
    QString GetPort() const { return m_port; }
    void SetPort(const QString& port) { m_port = FitField(port, kPortMax); }

private:
    QString m_id;
    int m_state = 0;
    QString m_name;
    QString m_protocol;
    QString m_port;
};

// Fills the record from a model file's service value "id,state,name,protocol,port,": every field
// ends with its comma, so text after the last comma is not used.
void ParseServiceValue(CServiceSetting& record, const QString& value);
