/*
 * Runs the erase from the user's OK to the result box. OnOK opens the session and hands its handle
 * to a worker, which calls EraseAndFollow under the progress window. EraseAndFollow starts the
 * erase and polls a status byte until it reaches kErased, too many polls fail or the ticks run
 * out. Its code comes back through m_result, which picks the log line and the box.
 */
#include "ToolClearMemoryDlg.h"

#include "ProgressWindowHost.h"
#include "ToolDialogHelpers.h"
#include "ToolProgressBarDlg.h"
#include "WarningDialogLayout.h"

#include "Clock.h"
#include "Dalvo.h"
#include "Device.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "NarrowText.h"
#include "ProgressBus.h"
#include "Prompter.h"
#include "TransferProgress.h"

#include <QPushButton>

namespace {

constexpr char kWarningText[] =
    "Warning: This will erase all data in the device\u2019s internal memory.\r\n         Backup any data you want "
    "before erasing.\r\nDo you really want to erase the internal memory?";

CheckedSessionVariant EraseVariant()
{
    CheckedSessionVariant variant;
    variant.tableForEveryAddress = true;
    variant.reportReturnLines = true;
    return variant;
}

} // namespace

CToolClearMemoryDlg::CToolClearMemoryDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : QDialog(parent), m_session(device, log, EraseVariant()), m_device(device), m_log(log)
{
    setWindowTitle(QStringLiteral("Orvak Plexaro"));
    setObjectName(QStringLiteral("CToolClearMemoryDlg"));
    const WarningDialogParts parts = BuildWarningDialog(this, ToolText(IDS_WARNING, kWarningText), device);
    m_warning = parts.warning;
    m_ipField = parts.ipField;
    m_ok = parts.ok;
}

CToolClearMemoryDlg::~CToolClearMemoryDlg() = default; // the session closes and stops the library

// If Korvu_ClearMemory fails, its code is returned and nothing is polled. Otherwise polls run at
// ticks 0 to 99, the first after 1000 ms, so the waits add up to at most 1000 + 99 * 1010 = 100990
// ms before the result is kEraseFailed.
int CToolClearMemoryDlg::EraseAndFollow(int handle, const std::function<void(uint16_t)>& report)
{
    int result = Korvu_ClearMemory(handle, kMemoryArea);
    if (result != 0)
        return result;
    Clock().SleepMs(kFirstPollMs);
    uint8_t status = 0;
    int failures = 0;
    for (int tick = 0; status < kErased; ++tick) {
        result = Korvu_CheckDeviceStatus(handle, kStatusQuery, &status);
        // Failures are counted over the whole erase and a good poll does not reset them: three are
        // passed over, and the fourth ends the loop with its own code.
        if (result != 0 && ++failures > kMaxPollFailures)
            break;
        report(CProgressBus::MakeValue(0, static_cast<uint8_t>(tick)));
        if (tick >= kMaxTicks) {
            result = kEraseFailed;
            break;
        }
        Clock().SleepMs(kPollMs);
    }
    if (status > kErased)
        result = kEraseFailed;
    return result;
}

void CToolClearMemoryDlg::OnOK()
{
    if (!m_ok->isEnabled())
        return;
    if (m_session.Open(this)) {
        const int handle = m_session.Handle();
        CDevice* device = m_device;
        m_result = RunUnderProgressWindow(CToolProgressBarDlg::kModeProcessing, this, [handle, device] {
            const int result = EraseAndFollow(handle, [](uint16_t value) { ReportProgress(value); });
            // The window gets its 100 after a failed erase too; the ticks reported by the polls
            // stop at 99.
            TransferProgress done{0, 100};
            ProgressCallback(&done, sizeof done);
            // strnlen keeps the read inside the IP field when it is full and has no terminator.
            const QByteArray address = device->IsFromGateway()
                ? QByteArray(device->GetGatewayIP())
                : QByteArray(device->GetRecord().IP,
                             static_cast<qsizetype>(strnlen(device->GetRecord().IP, sizeof device->GetRecord().IP)))
                      .trimmed();
            Dalvo_TableDel(address.constData());
            return result;
        });
        const QString line = GetKorvuReturnText(m_result, ToolText(IDS_KORVU_CLEAR, "Korvu_ClearMemory"));
        if (m_log)
            m_log->AddLog(line);
        m_session.Close();
        if (m_result != 0)
            Prompt(IDS_ERASE_FAILED, ToolText(IDS_ERASE_FAILED, "Failed to erase internal memory."), PromptKind::Ok, this);
        else
            Prompt(IDS_ERASED, ToolText(IDS_ERASED, "Internal memory successfully erased."), PromptKind::Information,
                   this);
    }
    m_session.ExitKorvu();
    // done() and not accept(), which is overridden here and would run OnOK again.
    done(QDialog::Accepted);
}
