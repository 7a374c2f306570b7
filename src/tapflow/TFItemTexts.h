#pragma once
// The pieces every rule item description is made of: the slot caption, channel and serial tag
// names, stored setting names shown without their kind character, and numbers in the forms the
// device and the engine read ('.' as decimal point whatever the process locale). Texts are
// joined as plain text: a name is never used as a format.

#include <QString>

class CDeviceConfigSlot;

// "[Slot %02d Model: %s]" (string 2109) of the slot; empty without a slot.
QString TFSlotCaption(const CDeviceConfigSlot* slot);
// The name (alias) of the channel at that flat index of the slot's I/O property; empty when
// there is none.
QString TFChannelName(const CDeviceConfigSlot* slot, int channel);
// The name of the serial tag entry of the slot's serial ports; empty when there is none.
QString TFSerialTagName(const CDeviceConfigSlot* slot, int port, int tag);
// The text less its last count characters; empty when it has no more than that.
QString TFDropLast(const QString& text, int count);
// The text of a code from a table of texts by code; empty for a code the table does not hold.
QString TFCodeText(const char* const* texts, int count, int code);
// "%f" with the given number of decimals ("%f" itself is 6).
QString TFFixed(double value, int decimals);
