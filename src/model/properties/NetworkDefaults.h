#pragma once
// Program-wide defaults of the network settings that are not the model's to give.

#include <QString>

// The host a new cellular configuration pings to check its link, when its model file names none:
// Profile.ini [Cellular] ReconnectionDestHost, else the same key of Defaults.ini in the program
// folder (shipped with the program), else empty.
QString DefaultReconnectionHost();
