#include "ToolAddManualDlg.h"

#include "DeviceSession.h"
#include "DeviceTreeLink.h"
#include "ToolDialogHelpers.h"
#include "ToolProgressBarDlg.h"

#include "AddressChecks.h"
#include "Clock.h"
#include "DeviceMgr.h"
#include "Korvu.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "NarrowText.h"
#include "ProgramSettings.h"
#include "Prompter.h"
#include "RecordFields.h"
#include "WorkWaits.h"
#include "ModalWork.h"

#include <QEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr uint8_t kCredentialMode = 2;

void WipeBytes(QByteArray& bytes)
{
    volatile char* data = bytes.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        data[i] = 0;
    bytes.clear();
}

} // namespace

CToolAddManualDlg::CToolAddManualDlg(IDeviceTreeLink* panel, ILogSink* log, QDialog* searchDialog, QWidget* parent)
    : CSearchTabPage(panel, log, searchDialog, parent), m_connection(log)
{
    setObjectName(QStringLiteral("CToolAddManualDlg"));
    auto label = [this](int id, int textId, const char* builtIn) {
        auto* made = new QLabel(ToolText(textId, builtIn), this);
        made->setObjectName(QString::number(id));
        return made;
    };
    QLabel* ipLabel = label(IDC_IP_LABEL, IDS_IP_ADDRESS, "IP Address");
    QLabel* userLabel = label(IDC_USER_LABEL, IDS_USER_NAME, "Username");
    QLabel* passwordLabel = label(IDC_PASSWORD_LABEL, IDS_PASSWORD, "Password");

    m_ipEdit = new QLineEdit(this);
    m_ipEdit->setObjectName(QString::number(IDC_IP));
    m_userEdit = new QLineEdit(this);
    m_userEdit->setObjectName(QString::number(IDC_USER));
    m_userEdit->setMaxLength(kEditLimit);
    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QString::number(IDC_PASSWORD));
    m_passwordEdit->setMaxLength(kEditLimit);
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_passwordEdit->installEventFilter(this);

    m_submit = new QPushButton(QStringLiteral("Submit"), this);
    m_submit->setObjectName(QString::number(IDC_SUBMIT));
    m_submit->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QString::number(IDC_CANCEL));

    auto* layout = new QGridLayout(this);
    layout->addWidget(ipLabel, 0, 0);
    layout->addWidget(m_ipEdit, 0, 1, 1, 2);
    layout->addWidget(userLabel, 1, 0);
    layout->addWidget(m_userEdit, 1, 1, 1, 2);
    layout->addWidget(passwordLabel, 2, 0);
    layout->addWidget(m_passwordEdit, 2, 1, 1, 2);
    layout->addWidget(m_submit, 3, 1);
    layout->addWidget(m_cancel, 3, 2);
    layout->setRowStretch(4, 1);

    connect(m_submit, &QPushButton::clicked, this, &CToolAddManualDlg::OnSubmit);
    connect(m_cancel, &QPushButton::clicked, this, &CToolAddManualDlg::OnCancel);
}

CToolAddManualDlg::~CToolAddManualDlg()
{
    ForgetPassword();
}

int CToolAddManualDlg::TickerSteps()
{
    return GetSearchTimeout() * 10;
}

bool CToolAddManualDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_passwordEdit) {
        // The password is typed again each time the edit is entered.
        if (event->type() == QEvent::FocusIn) {
            m_passwordEdit->clear();
            ForgetPassword();
        } else if (event->type() == QEvent::FocusOut) {
            KeepPassword();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CToolAddManualDlg::KeepPassword()
{
    ForgetPassword();
    m_password = m_passwordEdit->text();
}

void CToolAddManualDlg::ForgetPassword()
{
    m_password.fill(QChar(0));
    m_password.clear();
}

void CToolAddManualDlg::keyPressEvent(QKeyEvent* event)
{
    // An edit passes Enter on to the page, which takes it: past the page the search dialog would
    // click its default button, and every extra Submit is one more login at the device.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        OnEnter();
        return;
    }
    CSearchTabPage::keyPressEvent(event);
}

void CToolAddManualDlg::OnEnter()
{
    m_submit->setFocus();
    // The focus change keeps the password only in an active window; take it here in any case.
    KeepPassword();
    OnSubmit();
}

void CToolAddManualDlg::Finish(const QString& statusText, int promptId)
{
    m_statusText = statusText;
    Log(m_statusText);
    Prompt(promptId, m_statusText, PromptKind::Ok, this);
}

void CToolAddManualDlg::AddManualProgress()
{
    const QByteArray ip = ToNarrow(m_ipText);
    int handle = 0;
    const int connected = Korvu_Connect(ip.constData(), 10124, static_cast<uint32_t>(GetSearchTimeout()) * 1000u, &handle);
    m_result = connected;
    if (connected != 0) {
        Clock().SleepMs(kTickMs);
        m_statusText = GetKorvuReturnText(connected, ToolText(CDeviceSession::IDS_KORVU_CONNECT, "Korvu_Connect"));
        m_busy = false;
        return;
    }
    m_connection.SetHandle(handle);
    // Stops the ticker, so the progress window closes while the login is checked.
    m_result = -1;
    QByteArray user = ToNarrow(m_userName);
    QByteArray password = ToNarrow(m_password);
    uint16_t status = 0;
    const int verified = Korvu_VerifyUserNamePwd(handle, kCredentialMode, static_cast<uint8_t>(user.size()),
                                                 static_cast<uint8_t>(password.size()), user.constData(),
                                                 password.constData(), &status);
    WipeBytes(password);
    if (verified != 0)
        m_statusText = GetKorvuReturnText(verified, ToolText(CDeviceSession::IDS_KORVU_VERIFY, "Korvu_VerifyUserNamePwd"));
    m_result = verified;
    m_busy = false; // last: the user-interface thread reads the rest once it is clear
}

void CToolAddManualDlg::OnSubmit()
{
    KeepPassword();
    // The typed password is needed only for this Submit's login and the device it adds.
    struct Forget {
        CToolAddManualDlg* page;
        ~Forget() { page->ForgetPassword(); }
    } forget{this};
    m_userName = m_userEdit->text();
    if (m_userName.isEmpty()) {
        Prompt(IDS_USER_REQUIRED, ToolText(IDS_USER_REQUIRED, "User name field is required."), PromptKind::Ok, this);
        return;
    }
    if (m_password.isEmpty()) {
        Prompt(IDS_PASSWORD_REQUIRED, ToolText(IDS_PASSWORD_REQUIRED, "Password field is required."), PromptKind::Ok, this);
        return;
    }
    m_result = 0;
    m_ipText = m_ipEdit->text().trimmed();
    if (!IsValidIPAddress(m_ipText)) {
        Prompt(CDeviceSession::IDS_INVALID_IP, ToolText(CDeviceSession::IDS_INVALID_IP, "Invalid IP Address."), PromptKind::Ok, this);
        return;
    }

    m_connection.Close();
    m_connection.StopKorvu();
    if (m_connection.StartKorvu(this) != 0)
        return;

    // Set here, before either thread runs, so the ticker cannot take the work for done before
    // the worker has begun.
    m_busy = true;
    RunModalWork(CToolProgressBarDlg::kModeConnecting,
                 {[this] { AddManualProgress(); },
                  // A login checked within one tick leaves the result at 0: the cleared busy flag
                  // ends the ticker then.
                  [this] {
                      StepProgress(TickerSteps(), kTickMs, [this] { return m_result.load() != 0 || !m_busy.load(); });
                  }});
    if (!m_statusText.isEmpty()) {
        Log(m_statusText);
        m_statusText.clear();
    }
    if (m_result != 0)
        return; // a connection made stays open until the next Submit or the page goes

    // Room for the largest reply the library may copy.
    std::vector<uint8_t> reply(KORVU_MAX_REPLY, 0);
    uint32_t replyLength = 0;
    const int asked = Korvu_SendCmdDirectly(m_connection.Handle(), kSearchCommand, nullptr, 0, reply.data(), &replyLength);
    m_connection.Close();
    if (asked != 0) {
        Finish(GetKorvuReturnText(asked, ToolText(IDS_SEARCH_BY_IP, "Search device by IP address")), IDS_SEARCH_BY_IP);
        return;
    }
    MODULE_LIST record{};
    const int length = static_cast<int>(std::min<uint32_t>(replyLength, KORVU_MAX_REPLY));
    const int parsed = length > 2 ? Dalvo_SearchParsing(reply.data() + 2, length, &record) : DALVO_ERR_BAD_RECORD;
    if (parsed != 0) {
        Finish(GetKorvuReturnText(parsed, ToolText(IDS_WRONG_DATA, "Search device by IP address return wrong data.")),
               IDS_WRONG_DATA);
        return;
    }
    // A device behind address translation knows only its private address: the typed one reaches it.
    CopyNarrow(record.IP, ToNarrow(m_ipText));
    CDeviceMgr* devices = CDeviceMgr::GetInstance();
    devices->ClearSearchResults();
    devices->AutoSearch(0, &record);
    Finish(ToolText(IDS_DONE, "Search device by IP address done."), IDS_DONE);
    if (m_panel)
        m_panel->AddNewDevicesToTree();

    for (int i = 0; i < devices->GetCount(); ++i) {
        CDevice* device = devices->GetAt(i);
        // The device reached directly, as the merge above treats it; one behind a gateway with the
        // same MAC keeps its own login.
        if (!device || device->IsFromGateway() || std::memcmp(device->GetRecord().MAC, record.MAC, sizeof record.MAC) != 0)
            continue;
        QByteArray user = ToNarrow(m_userName);
        QByteArray password = ToNarrow(m_password);
        device->SetUserName(user.constData(), static_cast<int>(user.size()));
        device->SetPassword(password.constData(), static_cast<int>(password.size()));
        WipeBytes(password);
        break;
    }
    RefreshAfterAdding();
}
