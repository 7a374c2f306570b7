#pragma once
// The time half of the free-text parser: bare numbers read through the value's hour mode
// ("3", "930", "1545"), "5 o'clock", "now", "noon", "midnight", offsets from now ("15 minutes
// from now") and times relative to another time ("10 till 5", "20 past 8", "half past 9").

#include "OleDateTimeEx.h"

#include <QString>

namespace timephrase {

// True when the text was understood; the result's status still tells whether a valid time came
// out (a built time such as 09:75 is none). The result's hour mode and PM threshold decide how
// bare hours are read.
bool ParseTimeText(const QString& text, COleDateTimeEx& result);

} // namespace timephrase
