/*
 * Sends the locate command to one device and keeps the two buttons in step with the outcome. Start
 * and Stop both go through RunCommand, which takes either the register session of m_k3100Handle or
 * the checked m_session, and ShowLocating turns the result into button states. The first show
 * queues InitDialog, which sends the start without waiting for a click. Closing by reject sends
 * the stop first if Stop is enabled, and the destructor closes a register session that is still
 * open.
 */
#include "ToolLocateDlg.h"

#include "ToolDialogHelpers.h"

#include "AddressChecks.h"
#include "Dalvo.h"
#include "Device.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "ModelProfiles.h"
#include "NarrowText.h"
#include "Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr char kLocateFailed[] = "Locate Device Failed.";
constexpr char kDisconnectFailed[] = "Dalvex_Disconnect() Failed";

} // namespace

CToolLocateDlg::CToolLocateDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : QDialog(parent), m_session(device, log), m_device(device), m_log(log)
{
    setWindowTitle(QStringLiteral("Locate Device"));
    setObjectName(QStringLiteral("CToolLocateDlg"));
    // The model lookup takes the hardware id as lower-case hex text, so 4660 is looked up as
    // "0x1234". With no device the flag stays false and commands take the m_session road.
    if (device)
        m_isK3100 = IsK3100Model(FindModelNameByProductId(QString::asprintf("0x%x", device->GetRecord().ModHwId))) != 0;

    m_start = new QPushButton(QStringLiteral("Start"), this);
    m_start->setObjectName(QString::number(IDC_START));
    m_start->setDefault(true);
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QString::number(IDC_STOP));
    m_ipField = new QLineEdit(this);
    m_ipField->setObjectName(QString::number(IDC_IP));
    m_ipField->setReadOnly(true);
    m_note = new QLabel(this);
    m_note->setObjectName(QString::number(IDC_NOTE));
    m_note->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("IP address of the device:"), this), 0, 0);
    grid->addWidget(m_ipField, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    // The address shows from the start; the buttons take their states when the dialog opens.
    m_ipField->setText(device ? DeviceIpText(*device) : QString());
    m_start->setEnabled(false);
    m_stop->setEnabled(false);
    connect(m_start, &QPushButton::clicked, this, [this] { OnStart(); });
    connect(m_stop, &QPushButton::clicked, this, [this] { OnStop(); });
}

CToolLocateDlg::~CToolLocateDlg()
{
    // The Korvu road's session closes and stops the library with m_session.
    CloseK3100Session();
}

void CToolLocateDlg::Log(const QString& line) const
{
    if (m_log)
        m_log->AddLog(line);
}

void CToolLocateDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_initialised)
        return;
    // Set before the timer fires: Qt sends a show event at each showing, and a second one must not
    // queue another start.
    m_initialised = true;
    // Queued, so that the dialog is on screen before the connection's progress window.
    QTimer::singleShot(0, this, [this] { InitDialog(); });
}

void CToolLocateDlg::InitDialog()
{
    // Set here as well, so that a direct call before the first show keeps showEvent from sending
    // the start again.
    m_initialised = true;
    const QString ip = m_device ? DeviceIpText(*m_device) : QString();
    m_ipValid = !ip.isEmpty();
    m_ipField->setText(ip);
    m_start->setEnabled(m_ipValid);
    m_stop->setEnabled(false);
    m_note->setText(ToolText(IDS_NOTE, "Note: The Ready LED will blink until the stop button is pressed."));
    OnStart();
}

// Exactly one of the two buttons is enabled afterwards. reject() reads Stop's state as the sign
// that a signal is running, so the two must change together.
void CToolLocateDlg::ShowLocating(bool locating)
{
    m_start->setEnabled(!locating);
    m_stop->setEnabled(locating);
}

int CToolLocateDlg::OpenK3100Session(CDevice* device, int& handle, uint32_t timeoutMs)
{
    // Cleared for each attempt. RunCommand reads it to leave out its own log line when the bad
    // address was already logged here.
    m_k3100AddressInvalid = false;
    const int started = Dalvex_Init();
    if (started != 0)
        Log(QString::asprintf("Dalvex_Init() Failed return 0x%X(%d)", static_cast<unsigned>(started), started));
    // Each command reconnects, so the handle left by the previous one is closed first. It is
    // zeroed before the early returns below, which therefore leave no stale handle behind.
    if (handle != 0) {
        Dalvex_Disconnect(handle);
        handle = 0;
    }
    if (!device)
        return DALVO_ERR_ARGUMENT;

    const MODULE_LIST& record = device->GetRecord();
    const bool viaGateway = device->IsFromGateway();
    const QString address = viaGateway ? FromNarrowField(device->GetGatewayIP(), CDevice::kGatewayIpMax + 1).trimmed()
                                       : FromNarrowField(record.IP, sizeof record.IP).trimmed();
    const int port = viaGateway ? device->GetGatewayPort() : kK3100Port;
    if (!IsValidIPAddress(address)) {
        Log(ToolText(CCheckedSession::IDS_INVALID_IP, "Invalid IP Address."));
        m_k3100AddressInvalid = true;
        return DALVO_ERR_BAD_ADDRESS;
    }
    const QByteArray narrow = ToNarrow(address);
    // Only a directly reached device gets a routing entry. Behind a gateway the address is the
    // gateway's while record.MAC is the device's, and the two must not be paired.
    if (!viaGateway) {
        const int added = Dalvo_TableAdd(narrow.constData(), record.MAC);
        if (added != 0) {
            Log(GetKorvuReturnText(added, ToolText(CCheckedSession::IDS_ADD_ROUTING_TABLE, "Add routing table")));
            return added;
        }
    }
    // The stored password goes to the device as it is stored, and nowhere else.
    const int connected = Dalvex_K3K_Connect(narrow.constData(), port, timeoutMs, &handle, device->GetPassword());
    // A zero handle means "no session" to CloseK3100Session and to the next open, so a failed
    // connect must leave zero.
    if (connected != 0) {
        Log(QString::asprintf("Dalvex_K3K_Connect() return 0x%X (%d)", static_cast<unsigned>(connected), connected));
        handle = 0;
        return connected;
    }
    return 0;
}

void CToolLocateDlg::CloseK3100Session()
{
    if (m_k3100Handle == 0)
        return;
    const int closed = Dalvex_Disconnect(m_k3100Handle);
    if (closed != 0) {
        Prompt(0, GetKorvuReturnText(closed, QString::fromLatin1(kDisconnectFailed)), PromptKind::Ok);
        return;
    }
    m_k3100Handle = 0;
}

int CToolLocateDlg::RunCommand(bool on)
{
    // This value survives only if m_session does not open; being non-zero, it counts as a failure
    // in OnStart and OnStop.
    int result = kNoSession;
    if (m_isK3100) {
        result = OpenK3100Session(m_device, m_k3100Handle, kK3100TimeoutMs);
        if (result != 0) {
            if (!m_k3100AddressInvalid)
                Log(GetKorvuReturnText(result, QString::fromLatin1(kLocateFailed)));
        } else {
            const uint16_t value = on ? kLocateOn : kLocateOff;
            // The write's own failure shows only in the buttons.
            result = Dalvo_WriteRegs_Ex(m_k3100Handle, kLocateRegister, 1, &value);
        }
    } else {
        if (m_session.Open(this, m_closing)) {
            result = Korvu_LocateDevice(m_session.Handle(), on ? 1 : 0);
            Log(GetKorvuReturnText(result, ToolText(IDS_KORVU_LOCATE, "Korvu_LocateDevice")));
            m_session.Close();
        }
    }
    m_session.ExitKorvu();
    return result;
}

int CToolLocateDlg::OnStart()
{
    const int result = RunCommand(true);
    ShowLocating(result == 0);
    return result;
}

// A failed stop means the device may still be signalling, so a result such as 2001 leaves Stop
// enabled for another try. When the dialog is closing that button goes away, hence the message box
// in that case only.
int CToolLocateDlg::OnStop()
{
    const int result = RunCommand(false);
    ShowLocating(result != 0);
    if (result != 0 && m_closing)
        Prompt(CCheckedSession::IDS_CONNECT_FAILED,
               ToolText(CCheckedSession::IDS_CONNECT_FAILED, "Failed to connect to the device!"), PromptKind::Ok);
    return result;
}

void CToolLocateDlg::reject()
{
    // Must come before OnStop, which passes the flag on to the session's Open and needs it to
    // decide on the failure message.
    m_closing = true;
    if (m_stop->isEnabled())
        OnStop();
    QDialog::reject();
}
