#pragma once
// The netmask fields of the network pages: a mask the device can use is stored; any other is
// refused with "The Netmask is invalid.", told once (a box and a log row), and the stored mask
// shown again, or the typed text left for the user to correct when none is stored.

#include <QString>

#include <functional>

// Whether the field may keep what it shows (false: it shows the stored mask again).
bool CommitCheckedNetmask(const QString& text, const QString& stored, const std::function<void(const QString&)>& store,
                          const std::function<void(const QString& message)>& refuse);
