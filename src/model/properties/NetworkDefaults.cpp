/*
 * Looks up the default reconnection host anew on each call.
 */
#include "NetworkDefaults.h"

#include "DeviceDefaults.h"

QString DefaultReconnectionHost()
{
    return ReadProgramDefault(QStringLiteral("Cellular"), QStringLiteral("ReconnectionDestHost"));
}
