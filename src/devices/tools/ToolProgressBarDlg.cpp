/*
 * Shows the progress of a running operation and ends itself when the bar is full. Values from
 * CProgressBus reach OnProgress, which updates the label and the bar; OnTimer looks at the bar on
 * each tick and calls done() at 100. Cancel only passes a request to the owner and leaves the
 * window open.
 */
#include "ToolProgressBarDlg.h"

#include "DeployPageLink.h"
#include "MessageText.h"
#include "ProgressBus.h"
#include "StringTable.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr char kFileTransfer[] = "File transfer : %d%%";
constexpr char kProcessing[] = "Processing...";
constexpr char kConnecting[] = "Connecting...";
constexpr char kCancelNote[] = "Click \"Cancel\" to stop deployment.";

QString TextOr(int id, const char* builtIn)
{
    const QString text = LoadStr(id);
    return text.isEmpty() ? QString::fromUtf8(builtIn) : text;
}

} // namespace

CToolProgressBarDlg::CToolProgressBarDlg(int mode, QWidget* owner)
    : QDialog(owner), m_mode(mode), m_owner(owner)
{
    setWindowTitle(QStringLiteral("Plexaro Progress"));
    setObjectName(QStringLiteral("CToolProgressBarDlg"));
    setModal(true);

    m_label = new QLabel(QStringLiteral("100%"), this);
    m_label->setObjectName(QString::number(IDC_LABEL));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QString::number(IDC_BAR));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_note = new QLabel(QStringLiteral("Note:"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QString::number(IDC_CANCEL));
    // Dialog buttons are auto-default in Qt; without this, Enter could press Cancel.
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CToolProgressBarDlg::OnCancel);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_note, 1);
    bottom->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addLayout(bottom);
    setMinimumWidth(360);

    m_note->setText(TextOr(IDS_CANCEL_NOTE, kCancelNote));
    if (m_mode == kModeConnecting || m_mode == kModeProcessing)
        m_note->clear();
    m_label->setText(LabelText(0));
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CToolProgressBarDlg::OnTimer);
    m_timer->start();
    if (!m_owner)
        m_cancel->hide();

    // Registered last, because the callback uses the label and the bar, which must exist by then.
    CProgressBus::Instance().Register(this, [this](uint16_t value) { OnProgress(value); });
}

CToolProgressBarDlg::~CToolProgressBarDlg()
{
    // The registered callback captures this, so it has to be gone before the window is.
    CProgressBus::Instance().Unregister(this);
    m_timer->stop();
}

QString CToolProgressBarDlg::LabelText(int percent) const
{
    switch (m_mode) {
    case kModeFileTransfer:
        return FormatStringId(IDS_FILE_TRANSFER, kFileTransfer, percent);
    case kModeConnecting:
        return TextOr(IDS_CONNECTING, kConnecting);
    default:
        return TextOr(IDS_PROCESSING, kProcessing);
    }
}

void CToolProgressBarDlg::OnProgress(uint16_t value)
{
    // The high byte is dropped: 0x0132 gives 50. A value of 120 appears as such in the
    // file-transfer label, but the bar gets 100, since QProgressBar ignores values outside its
    // range and would otherwise never fill.
    const int percent = value & 0xFF;
    m_label->setText(LabelText(percent));
    // A percent over 100 leaves the bar at its end, as the bar control clamps it.
    m_bar->setValue(std::min(percent, 100));
}

void CToolProgressBarDlg::OnTimer()
{
    // The bar is read only on the tick, so a full bar stays visible for up to a second, and a
    // lower value arriving in that time keeps the window open.
    if (m_bar->value() != 100)
        return;
    m_timer->stop();
    done(QDialog::Accepted);
}

void CToolProgressBarDlg::OnCancel()
{
    // The cast gives null for a missing owner and for one that is not a deployment page; the
    // request is then dropped.
    if (auto* page = dynamic_cast<IMassDeployPage*>(m_owner))
        page->SetCancelRequested(true);
}

void CToolProgressBarDlg::reject()
{
    // Esc never closes the window: only its work ends it.
    if (m_owner)
        OnCancel();
}

void CToolProgressBarDlg::closeEvent(QCloseEvent* event)
{
    event->ignore();
}
