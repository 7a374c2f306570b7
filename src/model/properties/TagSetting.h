#pragma once
// One tag a slot can push to the OPC servers or log: an I/O channel of the slot (by its flat
// index, with the channel type last recorded for it) or a serial tag (by port and index in the
// port's list), whether it is chosen, and when its value is sent. The pages and the data-logging
// profiles read and write the fields in place.

#include <QString>

#include <cstdint>

class CTagSetting {
public:
    // Desc holds at most this many UTF-16 units (a 60-unit field with its terminator).
    static constexpr int kDescMax = 59;

    int32_t selected = 0;
    QString Desc = QStringLiteral("Desc");
    int32_t EnableOnChange = 0;
    int32_t Percentage = 50; // change threshold in percent
    int32_t EnableInterval = 0;
    int32_t Interval = 5; // seconds
    int32_t IsSerial = 0;
    int32_t ChannelOrPort = 0; // I/O tag: the channel's flat index; serial tag: the port
    int32_t TypeOrIndex = 0;   // I/O tag: the recorded channel type; serial tag: the index in its port

    // Sets the sending rule a channel of that type starts with (EnableOnChange, Percentage,
    // EnableInterval, Interval); a type outside 0-15 changes nothing.
    void ApplyTypeDefaults(int channelType);
    // Copies the choice, the description and the sending rule; what the tag refers to stays.
    void CopyFrom(const CTagSetting& source);
    // Copies the choice and the sending rule only.
    void CopyCriterion(const CTagSetting& source);
    // Not chosen, empty description, the sending rule of a new record, an I/O tag; what the tag
    // refers to stays.
    void Reset();
    // The choice, description and sending rule of a new record ("Desc"); what the tag refers to
    // and IsSerial stay.
    void ResetValues();
    // Stores the text cut to kDescMax units.
    void SetDesc(const QString& text);
};
