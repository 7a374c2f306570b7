/*
 * Builds the shared form and runs one file transfer through hooks that derived dialogs override.
 * Two flags gate Submit: the address flag is settled in the constructor, the file flag at each
 * Browse through CheckFile. OnSubmit opens the session, calls OnTransferStarts and hands the
 * progress window two callbacks: one moves the file and goes on to AfterTransfer, the other calls
 * OnProgressClosed and ends the dialog. The session is closed last, because the transfer works on
 * its handle.
 */
#include "DeviceFileToolDlg.h"

#include "DialogButtons.h"
#include "ProgressWindowHost.h"
#include "ToolDialogHelpers.h"
#include "ToolProgressBarDlg.h"

#include "Device.h"
#include "FileDialogs.h"
#include "Korvu.h"
#include "TransferProgress.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The layout is copied, but its strings remain pointers and must outlive the dialog: the filter is
// read again at each Browse. String literals meet this.
CDeviceFileToolDlg::CDeviceFileToolDlg(CDevice* device, ILogSink* log, SessionTool tool, const Layout& layout,
                                       QWidget* parent)
    : QDialog(parent), m_layout(layout), m_session(device, log, SessionVariantFor(tool)), m_log(log)
{
    setWindowTitle(QString::fromUtf8(layout.caption));

    m_ipField = new QLineEdit(this);
    m_ipField->setObjectName(QString::number(IDC_IP));
    m_ipField->setReadOnly(true);
    m_fileField = new QLineEdit(this);
    m_fileField->setObjectName(QString::number(layout.fileFieldId));
    m_fileField->setReadOnly(true);
    m_browse = new QPushButton(QStringLiteral("Browse..."), this);
    m_browse->setObjectName(QString::number(layout.browseId));
    // Qt makes a focused auto-default button the dialog's default, so without this Enter would
    // open the file dialog instead of submitting.
    m_browse->setAutoDefault(false);
    connect(m_browse, &QPushButton::clicked, this, &CDeviceFileToolDlg::OnBrowse);
    // Kept from the dialog's layout, hidden, with a command that does nothing.
    m_autoSearch = new QPushButton(QStringLiteral("Auto-Search"), this);
    m_autoSearch->setObjectName(QString::number(layout.autoSearchId));
    m_autoSearch->hide();

    auto* rows = new QGridLayout;
    rows->addWidget(new QLabel(QStringLiteral("IP address of the device:"), this), 0, 0);
    rows->addWidget(m_ipField, 0, 1, 1, 2);
    rows->addWidget(new QLabel(QString::fromUtf8(layout.fileLabel), this), 1, 0);
    rows->addWidget(m_fileField, 1, 1);
    rows->addWidget(m_browse, 1, 2);
    m_extra = new QVBoxLayout;
    QDialogButtonBox* buttons = MakeDialogButtons(this, QStringLiteral("Submit"), QStringLiteral("Cancel"));
    m_submit = AcceptButtonOf(buttons);
    m_submit->setObjectName(QString::number(IDC_SUBMIT));
    auto* layoutBox = new QVBoxLayout(this);
    layoutBox->addLayout(rows);
    // The stretch of 1 gives spare height to the derived dialog's controls, which are added after
    // this constructor has run.
    layoutBox->addLayout(m_extra, 1);
    layoutBox->addWidget(buttons);
    setMinimumWidth(460);

    // The address is judged only here. With no device, or an empty address text, Submit stays
    // disabled whatever file is chosen.
    if (device) {
        const QString ip = DeviceIpText(*device);
        m_ipValid = !ip.isEmpty();
        m_ipField->setText(ip);
    }
    UpdateSubmit();
}

CDeviceFileToolDlg::~CDeviceFileToolDlg() = default; // the session closes and stops the library

void CDeviceFileToolDlg::UpdateSubmit()
{
    m_submit->setEnabled(m_ipValid && m_fileValid);
}

bool CDeviceFileToolDlg::CheckFile(const QString&)
{
    return true;
}

int CDeviceFileToolDlg::AfterTransfer(int)
{
    return 0;
}

void CDeviceFileToolDlg::OnBrowse()
{
    const QString filter = QString::fromLatin1(m_layout.filter);
    // The new choice replaces the old path even when it is empty or refused. An empty path skips
    // CheckFile, clears the field and disables Submit.
    m_path = m_layout.fetch ? SaveFileDialog(filter) : OpenFileDialog(filter);
    m_fileField->setText(m_path);
    m_fileValid = !m_path.isEmpty() && CheckFile(m_path);
    UpdateSubmit();
}

void CDeviceFileToolDlg::accept()
{
    // QDialog::accept is not called, so the dialog closes only when OnSubmit reaches done().
    OnSubmit();
}

int CDeviceFileToolDlg::Transfer(int handle, const std::u16string& path) const
{
    // No name on the device's side: the kind names the file.
    if (m_layout.fetch)
        return ShowFailedCall(Korvu_DownloadFile_Ex(handle, path.c_str(), "", m_layout.kind, ProgressCallback),
                              IDS_KORVU_DOWNLOAD, "Korvu_DownloadFile");
    return ShowFailedCall(Korvu_UploadFile_Ex(handle, path.c_str(), "", m_layout.kind, ProgressCallback),
                          IDS_KORVU_UPLOAD, "Korvu_UploadFile");
}

void CDeviceFileToolDlg::OnSubmit()
{
    // Tested again because accept() can arrive without a click on the button that UpdateSubmit
    // disables.
    if (!m_ipValid || !m_fileValid)
        return;
    if (m_session.OpenSession()) {
        const int handle = m_session.Handle();
        const std::u16string path = m_path.toStdU16String();
        // Must come before the worker starts, so that a derived dialog can reset state which its
        // AfterTransfer reads on that thread.
        OnTransferStarts();
        RunUnderProgressWindow(
            CToolProgressBarDlg::kModeFileTransfer, this,
            [this, handle, path] {
                const int result = Transfer(handle, path);
                // A failed transfer skips AfterTransfer and its code becomes the result of the
                // work.
                return result != 0 ? result : AfterTransfer(handle);
            },
            [this] {
                OnProgressClosed();
                done(QDialog::Accepted);
            });
    }
    // Whatever came of it: the next Submit starts a fresh session.
    m_session.CloseSession();
    m_session.ExitKorvu();
}
