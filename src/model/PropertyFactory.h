#pragma once
// The property kinds a model description names in its [Setting] list.

#include "properties/DeviceConfigProperty.h"

#include <QString>

#include <memory>

// The kind whose name matches (case-insensitively), or null for a name the program does not know.
std::unique_ptr<CDeviceConfigProperty> CreateNamedProperty(const QString& name, CDeviceConfig* config,
                                                           CDeviceConfigSlot* slot);
