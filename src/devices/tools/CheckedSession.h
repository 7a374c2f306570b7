#pragma once
// The session of the locate and erase tools: the device is first proven reachable by the
// connection check on a worker, with a ticker moving the progress window meanwhile, and only then
// connected on the address the check used and logged in. Runs on the user-interface thread; the
// check's results are read only after its thread has ended.

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

class CDevice;
class ILogSink;
class QWidget;

// How the erase tool's session differs from the locate tool's.
struct CheckedSessionVariant {
    // Every valid address gets an address-table entry, not only the three private prefixes.
    bool tableForEveryAddress = false;
    // A failed check and a failed connect are reported with the connect call's return line
    // instead of "Failed to connect to the device!".
    bool reportReturnLines = false;
};

class CCheckedSession {
public:
    enum {
        IDS_CONNECT_FAILED = 3143,
        IDS_KORVU_CONNECT = 5321,
        IDS_KORVU_INIT = 5329,
        IDS_INVALID_IP = 6055,
        IDS_ADD_ROUTING_TABLE = 6056,
    };
    static constexpr int kPort = 10124;
    static constexpr uint32_t kTickerSleepMs = 1100;
    static constexpr uint32_t kCheckSettleMs = 1200;
    static constexpr uint32_t kMinConnectTimeoutMs = 5000;

    // device and log are owned by the caller (the device by the device list).
    CCheckedSession(CDevice* device, ILogSink* log, CheckedSessionVariant variant = {});
    ~CCheckedSession();
    CCheckedSession(const CCheckedSession&) = delete;
    CCheckedSession& operator=(const CCheckedSession&) = delete;

    // True when a connection is open and the device's login accepted (Handle() non-zero). owner:
    // the dialog the progress window belongs to. closing: the failed check shows no box of its own.
    bool Open(QWidget* owner, bool closing = false);
    // Disconnects an open handle with its return line logged; a failed disconnect is shown and
    // keeps the handle for the next try.
    void Close();
    // Stops the device-protocol library once for each start; further calls do nothing.
    void ExitKorvu();

    int Handle() const { return m_handle; }
    QString IpText() const { return m_ipText; }
    int Port() const { return m_port; }
    // The last check's status and the address it used (read after its thread ended).
    int32_t CheckStatus() const { return m_checkStatus; }
    QString CheckAddress() const;

    // The larger of the profile's search time-out and five seconds.
    static uint32_t ConnectTimeoutMs();
    // Three ticks per second of the search time-out.
    static int TickerSteps();
    // The ticker: steps of 1.1 s, each reported, until done is set, then 100 percent.
    static void RunTicker(const std::atomic<int>& done, const std::function<void(uint16_t)>& report);

private:
    void Log(const QString& line) const;
    void CheckConnectionWork();
    int ConnectOnCheckedAddress(int& handle);

    CDevice* m_device;
    ILogSink* m_log;
    CheckedSessionVariant m_variant;
    int m_handle = 0;
    int m_korvuStarts = 0;
    int m_port = kPort;
    QString m_ipText;
    // Written by the check thread, read by the user-interface thread after it has ended.
    char m_checkAddress[16] = {};
    int32_t m_checkStatus = 0;
    QString m_checkFailure;
    // Set by the check thread when the check is over; the ticker stops on it.
    std::atomic<int> m_checkDone{0};
};
