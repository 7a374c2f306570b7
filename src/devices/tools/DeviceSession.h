#pragma once
// The connection a single-device tool opens to its device: the address-table entry, the start of
// the device-protocol library, the login (asked for when none is stored), the connect and the
// login check, each step logged with its return line; and the disconnect. Runs on the
// user-interface thread; the tool's worker then uses the handle.

#include <QString>

#include <cstdint>

class CDevice;
class ILogSink;

// How the tools differ in their session.
struct SessionVariant {
    bool closeEarlierHandle = true;    // an open handle of an earlier Submit is closed first
    bool addressTableStep = true;      // the device's address and MAC go into the address table
    uint32_t connectTimeoutMs = 20000; // 10000 for the system log
    // The account dialog: the address comes from its own field, checked with its own pattern,
    // and an invalid one is also shown in a box.
    bool ownAddressField = false;
};

// The tools that open a session, for their variant.
enum class SessionTool {
    Import,             // write a configuration into the device
    Export,             // read a configuration from the device
    FirmwareUpgrade,
    TimeSync,
    ResetToDefault,
    Restart,
    RetrieveSystemLog,
    ModifyUserSecurity, // the account dialog
};
SessionVariant SessionVariantFor(SessionTool tool);

// The login prompt of a session for a device without a complete login ("admin" proposed); OK
// stores the entered login into the device, cancel stores nothing. True after OK.
bool AskAndStoreLogin(CDevice& device);
// Verifies the device's stored login on the open handle and logs its return line. A refused
// login is forgotten and "Incorrect password." shown; any other failure shows the return line.
// The caller closes the handle on failure. 0 or the verify result.
int VerifyStoredLogin(int handle, CDevice& device, ILogSink* log);

class CDeviceSession {
public:
    static constexpr int kPort = 10124;
    static constexpr uint8_t kCredentialMode = 2;
    // Names of the calls in log lines and boxes (string table).
    enum {
        IDS_KORVU_CONNECT = 5321,
        IDS_KORVU_INIT = 5329,
        IDS_KORVU_DISCONNECT = 5332,
        IDS_INVALID_IP = 6055,
        IDS_ADD_ROUTING_TABLE = 6056,
        IDS_KORVU_VERIFY = 6057,
        IDS_INCORRECT_PASSWORD = 6058,
    };
    // The verify results that mean the login itself was refused.
    static constexpr int kLoginNoAccess = 0x8010;
    static constexpr int kLoginFailed = 0x8011;

    // device and log are owned by the caller (the device by the device list).
    CDeviceSession(CDevice* device, ILogSink* log, SessionVariant variant = {});
    ~CDeviceSession();
    CDeviceSession(const CDeviceSession&) = delete;
    CDeviceSession& operator=(const CDeviceSession&) = delete;

    // The text of the account dialog's address field (ownAddressField only).
    void SetAddressField(const QString& text) { m_addressField = text; }

    // True when the device is connected and its login accepted (Handle() is then non-zero).
    bool OpenSession();
    // Closes the handle if one is open; a failed disconnect keeps it for the next try. A handle
    // that a variant without the early close left open is closed here too.
    void CloseSession();
    // Stops the device-protocol library once for each start this session made; further calls do
    // nothing.
    void ExitKorvu();

    int Handle() const { return m_handle; }
    // The trimmed address of the last OpenSession, for the tool and its dialog field.
    QString IpText() const { return m_ipText; }
    CDevice* Device() const { return m_device; }
    const SessionVariant& Variant() const { return m_variant; }

private:
    void Log(const QString& line) const;
    QString CallName(int id) const;
    bool AskForLogin();

    CDevice* m_device;
    ILogSink* m_log;
    SessionVariant m_variant;
    QString m_addressField;
    QString m_ipText;
    int m_handle = 0;
    int m_earlierHandle = 0; // kept open by a variant without the early close
    int m_korvuStarts = 0;
};
