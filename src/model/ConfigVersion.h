#pragma once
// Which layout a page uses for a configuration: older configurations keep the older one.

#include <QString>

class CDeviceConfig;

// CompareVersionStrings of the configuration version stored in slot 0 and the text (-1 means the
// configuration is older); -1 without a configuration or slot 0.
int CompareConfigVersion(const CDeviceConfig* config, const QString& version);
