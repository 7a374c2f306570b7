/*
 * Collects log lines in memory under one lock, so a test can read them while other threads still
 * add.
 */
#include "RecordingLog.h"

void CRecordingLog::AddLog(const QString& text)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.append(text);
}

QStringList CRecordingLog::Lines() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_lines;
}

void CRecordingLog::Clear()
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_lines.clear();
}

bool CRecordingLog::Contains(const QString& text) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Part of a line is enough, and case counts.
    for (const QString& line : m_lines)
        if (line.contains(text))
            return true;
    return false;
}
