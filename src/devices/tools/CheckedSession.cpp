/*
 * Opens a device session only after a separate connection check and a login check have passed.
 * Open starts the library, closes an earlier session, prepares the address and then runs
 * CheckConnectionWork on a thread while a ticker moves the progress window. The address that check
 * found is what ConnectOnCheckedAddress uses for the real connection. Both threads share the
 * m_check fields: m_checkDone ends the ticker, and the others are read after the join. The
 * destructor disconnects before it balances the library starts.
 */
#include "CheckedSession.h"

#include "DeviceSession.h"
#include "ProgressWindowHost.h"
#include "ToolDialogHelpers.h"
#include "ToolProgressBarDlg.h"

#include "AddressChecks.h"
#include "Clock.h"
#include "Dalvo.h"
#include "Device.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "NarrowText.h"
#include "ProgramSettings.h"
#include "TransferProgress.h"
#include "Prompter.h"
#include "WorkWaits.h"

#include <cstring>
#include <string_view>
#include <thread>

namespace {

constexpr char kConnectName[] = "Korvu_Connect";
constexpr char kConnectFailed[] = "Failed to connect to the device!";

QString ConnectName()
{
    return ToolText(CCheckedSession::IDS_KORVU_CONNECT, kConnectName);
}

} // namespace

CCheckedSession::CCheckedSession(CDevice* device, ILogSink* log, CheckedSessionVariant variant)
    : m_device(device), m_log(log), m_variant(variant)
{
}

CCheckedSession::~CCheckedSession()
{
    Close();
    ExitKorvu();
}

void CCheckedSession::Log(const QString& line) const
{
    if (m_log)
        m_log->AddLog(line);
}

QString CCheckedSession::CheckAddress() const
{
    return QString::fromLatin1(m_checkAddress, static_cast<qsizetype>(strnlen(m_checkAddress, sizeof m_checkAddress)));
}

uint32_t CCheckedSession::ConnectTimeoutMs()
{
    // Widened to 64 bits before the multiplication, so a large number of seconds cannot overflow.
    // Zero, negative or small settings end at the minimum.
    const int64_t configured = static_cast<int64_t>(GetSearchTimeout()) * 1000;
    return configured > kMinConnectTimeoutMs ? static_cast<uint32_t>(configured) : kMinConnectTimeoutMs;
}

int CCheckedSession::TickerSteps()
{
    // Three steps per second of the search timeout, so 5 gives 15. A negative setting gives none,
    // and the ticker then reports 100 at once.
    return 3 * std::max(GetSearchTimeout(), 0);
}

void CCheckedSession::RunTicker(const std::atomic<int>& done, const std::function<void(uint16_t)>& report)
{
    StepProgress(TickerSteps(), kTickerSleepMs, [&done] { return done.load() != 0; }, report);
}

void CCheckedSession::ExitKorvu()
{
    // One exit for each successful start, as each Open adds one. The count ends at 0, so a second
    // call does nothing.
    for (; m_korvuStarts > 0; --m_korvuStarts)
        Korvu_Exit();
}

void CCheckedSession::Close()
{
    if (m_handle == 0)
        return;
    const int closed = Korvu_Disconnect(m_handle);
    const QString line = GetKorvuReturnText(closed, ToolText(CDeviceSession::IDS_KORVU_DISCONNECT, "Korvu_Disconnect"));
    Log(line);
    if (closed != 0) {
        Prompt(CDeviceSession::IDS_KORVU_DISCONNECT, line, PromptKind::Ok);
        // The handle is kept when disconnecting fails, so a later Close tries again.
        return;
    }
    m_handle = 0;
}

void CCheckedSession::CheckConnectionWork()
{
    m_checkStatus = 0;
    std::memset(m_checkAddress, 0, sizeof m_checkAddress);
    const bool passed = m_device->CheckConnection(&m_checkStatus, m_checkAddress, m_port);
    // Set whatever the outcome, and before the settling wait: the bar finishes now, while the join
    // in Open still waits for the failure text and the sleep.
    m_checkDone = -1;
    if (!passed) {
        // A text that is not empty is also the sign of failure for Open. The line break guarantees
        // that, even if the looked-up text were empty.
        m_checkFailure = m_variant.reportReturnLines
            ? GetKorvuReturnText(m_checkStatus, ConnectName()) + QStringLiteral("\r\n")
            : ToolText(IDS_CONNECT_FAILED, kConnectFailed) + QStringLiteral("\r\n");
    }
    // Gives the device a moment after the check's own connection closed.
    Clock().SleepMs(kCheckSettleMs);
}

int CCheckedSession::ConnectOnCheckedAddress(int& handle)
{
    // The address the check reached the device on: a second interface that answered, or the
    // gateway a device behind one is reached through.
    QByteArray address(m_checkAddress, static_cast<qsizetype>(strnlen(m_checkAddress, sizeof m_checkAddress)));
    if (address.isEmpty())
        address = ToNarrow(m_ipText);
    int result = Korvu_Connect(address.constData(), m_port, ConnectTimeoutMs(), &handle);
    // A device behind a gateway needs both settings on the new connection. If either fails, the
    // connection is closed and the handle zeroed, so the caller has nothing to release.
    if (result == 0 && m_device->IsFromGateway()) {
        result = Korvu_SetByGatewayEnable(handle, 1);
        if (result == 0)
            result = Korvu_SetByGatewayMacAddress(handle, m_device->GetRecord().MAC);
        if (result != 0) {
            Korvu_Disconnect(handle);
            handle = 0;
        }
    }
    return result;
}

// True means that m_handle is connected and the login was accepted. Failures after the library
// start keep their start counted, and the destructor settles it.
bool CCheckedSession::Open(QWidget* owner, bool closing)
{
    if (!m_device)
        return false;
    const int started = Korvu_Init();
    const QString initLine = GetKorvuReturnText(started, ToolText(IDS_KORVU_INIT, "Korvu_Init"));
    Log(initLine);
    if (started != 0) {
        Prompt(IDS_KORVU_INIT, initLine, PromptKind::Ok);
        return false;
    }
    // Counted only after success, since a failed start owes no exit.
    ++m_korvuStarts;
    Close();

    m_port = m_device->IsFromGateway() ? m_device->GetGatewayPort() : kPort;
    const MODULE_LIST& record = m_device->GetRecord();
    m_ipText = FromNarrowField(record.IP, sizeof record.IP).trimmed();
    if (!IsValidIPAddress(m_ipText)) {
        Prompt(IDS_INVALID_IP, ToolText(IDS_INVALID_IP, "Invalid IP Address."), PromptKind::Ok);
        return false;
    }
    const QByteArray narrowIp = ToNarrow(m_ipText);
    if (m_variant.tableForEveryAddress
        || IsPrivateAddressPrefix(std::string_view(narrowIp.constData(), static_cast<size_t>(narrowIp.size())))) {
        // A failed table entry is only logged; the connection check that follows decides whether
        // the device can be reached.
        const int added = Dalvo_TableAdd(narrowIp.constData(), record.MAC);
        if (added != 0)
            Log(GetKorvuReturnText(added, ToolText(IDS_ADD_ROUTING_TABLE, "Add routing table")));
    }

    // Cancelling the prompt goes on with the login the device has; the verify step decides.
    if (!m_device->HasLogin())
        AskAndStoreLogin(*m_device);

    // Reset before the thread starts, as the value left by an earlier Open would end the ticker at
    // once.
    m_checkDone = 0;
    m_checkFailure.clear();
    RunUnderProgressWindow(CToolProgressBarDlg::kModeConnecting, owner, [this] {
        std::thread check([this] { CheckConnectionWork(); });
        RunTicker(m_checkDone, [](uint16_t value) { ReportProgress(value); });
        // The ticker may run out before the check ends, so the join is what waits for the result.
        // It also makes the check's plain fields readable here.
        check.join();
        return 0;
    });

    if (!m_checkFailure.isEmpty()) {
        Log(GetKorvuReturnText(m_checkStatus, ConnectName()));
        // While closing, only this prompt is left out; the log line is written either way.
        if (!closing)
            Prompt(IDS_KORVU_CONNECT, m_checkFailure, PromptKind::Ok);
        m_checkFailure.clear();
        return false;
    }

    int handle = 0;
    const int connected = ConnectOnCheckedAddress(handle);
    const QString connectLine = GetKorvuReturnText(connected, ConnectName());
    Log(connectLine);
    if (connected != 0) {
        if (m_variant.reportReturnLines)
            Prompt(IDS_KORVU_CONNECT, connectLine, PromptKind::Ok);
        else
            Prompt(IDS_CONNECT_FAILED, ToolText(IDS_CONNECT_FAILED, kConnectFailed), PromptKind::Ok);
        return false;
    }
    // Stored only after a successful connection, so Close never gets a handle from a failed
    // attempt.
    m_handle = handle;
    if (VerifyStoredLogin(m_handle, *m_device, m_log) == 0)
        return true;
    Close();
    return false;
}
