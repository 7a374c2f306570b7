#pragma once
// What the rule property's simulation asks of the simulator window, which the widget side makes
// and the rule page owns: the configuration whose inputs it lists, the log lines, the store
// changes that move its input rows, and being shown.

#include "DataCenter.h"

#include <QString>

class CDeviceConfig;

class ITFSimulatorWindow {
public:
    virtual ~ITFSimulatorWindow() = default;
    // Binds the configuration and lists its inputs afresh.
    virtual void SetDeviceConfig(CDeviceConfig* config) = 0;
    // A line stamped with the engine clock: column 1 "Trigger" (inputs the user changed), 0
    // "Event" (what the rules did).
    virtual void AddLogLine(int column, const QString& text) = 0;
    // The store changed those objects: their rows show the new values.
    virtual void OnDataCenterChange(int event, const DataCenterChange& change) = 0;
    virtual void Show() = 0;
};
