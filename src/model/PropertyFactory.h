#pragma once
// The property kinds a slot can hold: by the name a model description gives in its [Setting]
// list, or by kind id for the two kinds the [General] flags add (peer-to-peer, logic rules).

#include "properties/DeviceConfigProperty.h"

#include <QString>

#include <functional>
#include <memory>

// The kind id a [Setting] name stands for (case-insensitive), or -1 for a name the program does
// not know.
int PropertyTypeForName(const QString& name);

// A new property of the kind, or null for an id outside the table.
std::unique_ptr<CDeviceConfigProperty> CreatePropertyOfType(int type, CDeviceConfig* config, CDeviceConfigSlot* slot);

// Tests put their own objects in a slot's place: while a creator is installed it makes every
// property (returning null falls back to the real kind). An empty function removes it.
using PropertyCreator = std::function<std::unique_ptr<CDeviceConfigProperty>(int type, CDeviceConfig*, CDeviceConfigSlot*)>;
void SetPropertyCreator(PropertyCreator creator);

// The rule property is built by the rule library, which links this one, so its maker is
// registered at start (RegisterRuleProperty()); until then a slot gets no rule property.
using PropertyMaker = std::unique_ptr<CDeviceConfigProperty> (*)(CDeviceConfig*, CDeviceConfigSlot*);
void SetRulePropertyMaker(PropertyMaker maker);
