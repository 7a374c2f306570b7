#pragma once
// Where code without windows writes a line for the user's log. The shell plugs in the log pane.

#include <QString>

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void AddLog(const QString& text) = 0;
};
