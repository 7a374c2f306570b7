/*
 * Opens, verifies and closes one logged-in connection to a device for the tools that need its
 * handle. OpenSession keeps a fixed order: deal with an earlier handle, settle the address, enter
 * it in the address table if the variant asks, start the library, ask for a missing login,
 * connect, verify. A failed address-table entry is only logged; a failure of the address, start,
 * connect or verify step ends the attempt. Two handles and a count of library starts record what
 * CloseSession and ExitKorvu have to undo. The login is kept in the device, not in the session.
 */
#include "DeviceSession.h"

#include "LoginPrompt.h"
#include "VerifyPasswordDlg.h"

#include "AddressChecks.h"
#include "Dalvo.h"
#include "Device.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "NarrowText.h"
#include "PatternChecks.h"
#include "Prompter.h"
#include "StringTable.h"

#include <atomic>
#include <cstring>

namespace {

// Room for 64 bytes and a terminating zero.
constexpr size_t kLoginBuffer = 65;
constexpr size_t kAddressBuffer = 16;
constexpr char kProposedUser[] = "admin";

// The account dialog's own check of its address field: four numbers of 0 to 255.
constexpr ConstPattern kDottedQuad =
    "^((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])\\.){3}(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])$";

// The built-in names of the calls, for a string table that lacks them.
const char* BuiltInName(int id)
{
    switch (id) {
    case CDeviceSession::IDS_KORVU_CONNECT: return "Korvu_Connect";
    case CDeviceSession::IDS_KORVU_INIT: return "Korvu_Init";
    case CDeviceSession::IDS_KORVU_DISCONNECT: return "Korvu_Disconnect";
    case CDeviceSession::IDS_INVALID_IP: return "Invalid IP Address.";
    case CDeviceSession::IDS_ADD_ROUTING_TABLE: return "Add routing table";
    case CDeviceSession::IDS_KORVU_VERIFY: return "Korvu_VerifyUserNamePwd";
    case CDeviceSession::IDS_INCORRECT_PASSWORD: return "Incorrect password.";
    default: return "";
    }
}

// Clears credential bytes in a way the optimiser keeps.
void WipeBytes(void* data, size_t size)
{
    // Volatile writes must be carried out even when nothing reads the buffer afterwards, which a
    // plain memset does not guarantee.
    volatile auto* bytes = static_cast<volatile unsigned char*>(data);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void WipeText(QString& text)
{
    // clear alone would release the characters without overwriting them, so the fill has to come
    // first.
    text.fill(QChar(0));
    text.clear();
}

// Narrow text of at most 64 bytes in a zeroed 65-byte buffer; its length.
int ToLoginBuffer(const QString& text, char (&buffer)[kLoginBuffer])
{
    std::memset(buffer, 0, sizeof buffer);
    QByteArray narrow = ToNarrow(text);
    // A longer text is cut: 70 bytes give a length of 64, and the last byte of the buffer stays
    // zero.
    const size_t length = std::min<size_t>(static_cast<size_t>(narrow.size()), kLoginBuffer - 1);
    std::memcpy(buffer, narrow.constData(), length);
    WipeBytes(narrow.data(), static_cast<size_t>(narrow.size()));
    return static_cast<int>(length);
}

class CDialogLoginPrompt final : public ILoginPrompt {
public:
    bool AskLogin(const QString& proposedUserName, QString& userName, QString& password) override
    {
        CVerifyPasswordDlg dialog(proposedUserName);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        userName = dialog.GetUserName();
        password = dialog.GetPassword();
        dialog.ForgetPassword();
        return true;
    }
};

// Stands in while g_loginPrompt is null, so LoginPrompt has an object to refer to in either case.
CDialogLoginPrompt g_dialogPrompt;
std::atomic<ILoginPrompt*> g_loginPrompt{nullptr};

} // namespace

bool AskAndStoreLogin(CDevice& device)
{
    QString user;
    QString password;
    const bool entered = LoginPrompt().AskLogin(QString::fromLatin1(kProposedUser), user, password);
    if (entered) {
        char userBuffer[kLoginBuffer];
        char passwordBuffer[kLoginBuffer];
        const int userLength = ToLoginBuffer(user, userBuffer);
        const int passwordLength = ToLoginBuffer(password, passwordBuffer);
        device.SetUserName(userBuffer, userLength);
        device.SetPassword(passwordBuffer, passwordLength);
        WipeBytes(passwordBuffer, sizeof passwordBuffer);
        WipeBytes(userBuffer, sizeof userBuffer);
    }
    WipeText(password);
    return entered;
}

int VerifyStoredLogin(int handle, CDevice& device, ILogSink* log)
{
    auto name = [](int id) {
        const QString text = LoadStr(id);
        return text.isEmpty() ? QString::fromLatin1(BuiltInName(id)) : text;
    };
    uint16_t loginStatus = 0;
    const char* user = device.GetUserName();
    const char* password = device.GetPassword();
    // The lengths travel as single bytes; strnlen stops at 64, so the casts lose nothing.
    const int verified = Korvu_VerifyUserNamePwd(
        handle, CDeviceSession::kCredentialMode, static_cast<uint8_t>(strnlen(user, kLoginBuffer - 1)),
        static_cast<uint8_t>(strnlen(password, kLoginBuffer - 1)), user, password, &loginStatus);
    const QString verifyLine = GetKorvuReturnText(verified, name(CDeviceSession::IDS_KORVU_VERIFY));
    if (log)
        log->AddLog(verifyLine);
    if (verified == 0)
        return 0;
    if (verified == CDeviceSession::kLoginFailed || verified == CDeviceSession::kLoginNoAccess) {
        // Only a refused login is forgotten; a time-out or a busy device says nothing about it.
        device.SetUserName(nullptr, 0);
        device.SetPassword(nullptr, 0);
        Prompt(CDeviceSession::IDS_INCORRECT_PASSWORD,
               GetKorvuReturnText(verified, name(CDeviceSession::IDS_INCORRECT_PASSWORD)), PromptKind::Ok);
    } else {
        Prompt(CDeviceSession::IDS_KORVU_VERIFY, verifyLine, PromptKind::Ok);
    }
    return verified;
}

SessionVariant SessionVariantFor(SessionTool tool)
{
    // Starts from the defaults of the struct, so a case sets just what differs: RetrieveSystemLog
    // waits 10000 ms for the connect, while Import keeps 20000.
    SessionVariant variant;
    switch (tool) {
    case SessionTool::ResetToDefault:
    case SessionTool::Restart:
        variant.closeEarlierHandle = false;
        break;
    case SessionTool::RetrieveSystemLog:
        variant.connectTimeoutMs = 10000;
        break;
    case SessionTool::ModifyUserSecurity:
        variant.addressTableStep = false;
        // The caller must then call SetAddressField before OpenSession, because an empty text is
        // refused as an invalid address.
        variant.ownAddressField = true;
        break;
    default:
        break;
    }
    return variant;
}

void SetLoginPrompt(ILoginPrompt* prompt)
{
    g_loginPrompt.store(prompt);
}

ILoginPrompt& LoginPrompt()
{
    // Read once, so the null test and the dereference see the same pointer even if SetLoginPrompt
    // runs in between.
    ILoginPrompt* prompt = g_loginPrompt.load();
    return prompt ? *prompt : g_dialogPrompt;
}

CDeviceSession::CDeviceSession(CDevice* device, ILogSink* log, SessionVariant variant)
    : m_device(device), m_log(log), m_variant(variant)
{
}

CDeviceSession::~CDeviceSession()
{
    // A disconnect is a library call, so it comes before the library starts are taken back.
    CloseSession();
    ExitKorvu();
}

void CDeviceSession::Log(const QString& line) const
{
    if (m_log)
        m_log->AddLog(line);
}

QString CDeviceSession::CallName(int id) const
{
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromLatin1(BuiltInName(id)) : text;
}

void CDeviceSession::ExitKorvu()
{
    // Each successful Korvu_Init is matched by one Korvu_Exit: after three OpenSession calls that
    // got past the start, this runs three times.
    for (; m_korvuStarts > 0; --m_korvuStarts)
        Korvu_Exit();
}

bool CDeviceSession::AskForLogin()
{
    return AskAndStoreLogin(*m_device);
}

bool CDeviceSession::OpenSession()
{
    if (!m_device)
        return false;
    if (m_handle != 0) {
        if (m_variant.closeEarlierHandle) {
            CloseSession();
        } else {
            // Not closed before the new connect, but not lost either: CloseSession closes it.
            if (m_earlierHandle != 0)
                Korvu_Disconnect(m_earlierHandle);
            // There is room for one parked handle: with 5 parked and 7 open, 5 is disconnected
            // above and 7 takes its place.
            m_earlierHandle = m_handle;
            m_handle = 0;
        }
    }

    const MODULE_LIST& record = m_device->GetRecord();
    if (m_variant.ownAddressField) {
        m_ipText = m_addressField.trimmed();
        if (!RegexMatch(m_ipText, kDottedQuad) || !IsValidIPAddress(m_ipText)) {
            const QString text = CallName(IDS_INVALID_IP);
            Log(text);
            Prompt(IDS_INVALID_IP, text, PromptKind::Ok);
            return false;
        }
    } else {
        m_ipText = FromNarrowField(record.IP, sizeof record.IP).trimmed();
        if (!IsValidIPAddress(m_ipText)) {
            Log(CallName(IDS_INVALID_IP));
            return false;
        }
    }
    // At most 15 bytes are copied into the zeroed array, so the address ends in a zero whatever
    // its length.
    char ip[kAddressBuffer] = {};
    const QByteArray narrowIp = ToNarrow(m_ipText);
    std::memcpy(ip, narrowIp.constData(), std::min<size_t>(static_cast<size_t>(narrowIp.size()), sizeof ip - 1));

    if (m_variant.addressTableStep) {
        const int added = Dalvo_TableAdd(ip, record.MAC);
        if (added != 0)
            Log(GetKorvuReturnText(added, CallName(IDS_ADD_ROUTING_TABLE)));
    }

    const int started = Korvu_Init();
    const QString initLine = GetKorvuReturnText(started, CallName(IDS_KORVU_INIT));
    Log(initLine);
    if (started != 0) {
        Prompt(IDS_KORVU_INIT, initLine, PromptKind::Ok);
        return false;
    }
    // Counted only after a successful start, so ExitKorvu does not stop the library more often
    // than this session started it.
    ++m_korvuStarts;

    // Cancelling the prompt goes on with the login the device has; the verify step decides.
    if (!m_device->HasLogin())
        AskForLogin();

    int handle = 0;
    const int connected = Korvu_Connect(ip, kPort, m_variant.connectTimeoutMs, &handle);
    const QString connectLine = GetKorvuReturnText(connected, CallName(IDS_KORVU_CONNECT));
    Log(connectLine);
    if (connected != 0) {
        Prompt(IDS_KORVU_CONNECT, connectLine, PromptKind::Ok);
        return false;
    }
    // Stored before the login check, so that CloseSession can disconnect it when the check fails.
    m_handle = handle;

    if (VerifyStoredLogin(m_handle, *m_device, m_log) == 0)
        return true;
    CloseSession();
    return false;
}

void CDeviceSession::CloseSession()
{
    // The parked handle is closed without a log line or box; if that fails, it is kept for the
    // next call.
    if (m_earlierHandle != 0 && Korvu_Disconnect(m_earlierHandle) == 0)
        m_earlierHandle = 0;
    if (m_handle == 0)
        return;
    const int closed = Korvu_Disconnect(m_handle);
    const QString line = GetKorvuReturnText(closed, CallName(IDS_KORVU_DISCONNECT));
    Log(line);
    // The handle stays set here, so Handle() remains non-zero and a later CloseSession, the
    // destructor's included, tries again.
    if (closed != 0) {
        Prompt(IDS_KORVU_DISCONNECT, line, PromptKind::Ok);
        return;
    }
    m_handle = 0;
}
