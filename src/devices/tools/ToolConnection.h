#pragma once
// A connection of a search tab that is no logged-in device session: the start of the
// device-protocol library and the disconnect, each logged with its return line, and the stops
// that balance the starts. The handle may be set by a worker once it has ended.

class ILogSink;
class QWidget;

class CToolConnection {
public:
    // log is owned by the caller.
    explicit CToolConnection(ILogSink* log) : m_log(log) {}
    // Closes the connection and stops the library once for each start.
    ~CToolConnection();
    CToolConnection(const CToolConnection&) = delete;
    CToolConnection& operator=(const CToolConnection&) = delete;

    // Korvu_Init with its return line logged; a failure is also shown in a box. 0 or its status.
    int StartKorvu(QWidget* owner);
    // Disconnects an open handle with its return line logged; a failed disconnect keeps it.
    void Close();
    // Stops the library once for each start, while no connection is open.
    void StopKorvu();

    int Handle() const { return m_handle; }
    void SetHandle(int handle) { m_handle = handle; }

private:
    ILogSink* m_log;
    int m_handle = 0;
    int m_korvuStarts = 0;
};
