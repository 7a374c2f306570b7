/*
 * Looks the pane up anew for each line, so the sink keeps no pointer to it.
 */
#include "PaneLogSink.h"

#include "LogForm.h"
#include "PaneAccessors.h"

void CPaneLogSink::AddLog(const QString& text)
{
    if (CLogForm* log = GetLogForm())
        log->AddLog(text);
}
