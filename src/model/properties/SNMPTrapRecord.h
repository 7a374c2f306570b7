#pragma once
// One SNMP trap of an I/O channel: a digital channel has one (kind 0), an analog channel two
// (kind 1 "Greater" and kind 2 "Smaller"). Kind and channel (its flat index in the slot's I/O
// property) are fixed when the record is made; enable, SID, value and hysteresis are the trap's
// settings, which the pages change in place.

class CSNMPTrapRecord {
public:
    enum Kind : int { kDigital = 0, kGreater = 1, kSmaller = 2 };

    CSNMPTrapRecord(int kind, int channel) : m_kind(kind), m_channel(channel) {}

    int GetKind() const { return m_kind; }
    int GetChannel() const { return m_channel; }
    int GetEnable() const { return m_enable; }
    void SetEnable(int enable) { m_enable = enable; }
    int GetSID() const { return m_sid; }
    void SetSID(int sid) { m_sid = sid; }
    float GetValue() const { return m_value; }
    void SetValue(float value) { m_value = value; }
    float GetHysteresis() const { return m_hysteresis; }
    void SetHysteresis(float hysteresis) { m_hysteresis = hysteresis; }

    // Takes the other trap's settings (the trap page's "Apply to All"), not its kind or channel.
    void CopySettings(const CSNMPTrapRecord& other)
    {
        m_enable = other.m_enable;
        m_sid = other.m_sid;
        m_value = other.m_value;
        m_hysteresis = other.m_hysteresis;
    }

private:
    int m_kind = kDigital;
    int m_channel = 0;
    int m_enable = 0;
    int m_sid = 1;
    float m_value = 0.0f;
    float m_hysteresis = 0.0f;
};
