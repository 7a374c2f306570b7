#pragma once
// The log sink of the tests: keeps every line it is given, in order, so a test can read what
// the user's log got. Workers may write while the test thread reads.

#include "LogSink.h"

#include <QString>
#include <QStringList>

#include <mutex>

class CRecordingLog final : public ILogSink {
public:
    void AddLog(const QString& text) override;
    QStringList Lines() const;
    void Clear();
    // True when any line holds the text.
    bool Contains(const QString& text) const;

private:
    mutable std::mutex m_lock;
    QStringList m_lines;
};
