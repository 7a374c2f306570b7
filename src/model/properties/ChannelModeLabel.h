#pragma once
// The label of a channel type, shared by the I/O pages and the settings that name a channel in
// their messages.

// The string-table id of the type's label ("DI", "Counter", ... "Virtual Channel"); -1 for a
// type without one.
int ChannelModeLabelId(int channelType);
