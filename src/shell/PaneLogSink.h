#pragma once
// The log sink that code without windows (the project archive, the model) is given: each line
// goes to the log pane of the calling thread's main window, and nowhere when there is none.

#include "LogSink.h"

class CPaneLogSink final : public ILogSink {
public:
    void AddLog(const QString& text) override;
};
