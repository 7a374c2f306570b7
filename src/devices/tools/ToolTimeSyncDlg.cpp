/*
 * Sets a device's clock, either to the PC's time or to a date and time picked by hand. The radio
 * buttons choose the mode, and the pickers' changes are kept as Unix seconds in m_dateValue and
 * m_timeValue. On OK, OnSubmit opens the session, builds a DeviceDateTime with LocalTimeAt or
 * ManualTime, and sends it by Korvu_TimeSync. The result is logged and shown before the dialog
 * closes.
 */
#include "ToolTimeSyncDlg.h"

#include "DialogButtons.h"
#include "ToolDialogHelpers.h"

#include "Clock.h"
#include "Device.h"
#include "KorvuReturnText.h"
#include "LogSink.h"
#include "Prompter.h"

#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <ctime>
#include <limits>

namespace {

// The local calendar time of a point in time; false when it has none.
bool ToLocal(int64_t seconds, std::tm& out)
{
    // Where time_t is 32 bits wide, a later moment than it can hold is refused instead of being
    // cut to a wrong date.
    if constexpr (sizeof(time_t) < sizeof(int64_t)) {
        if (seconds < std::numeric_limits<time_t>::min() || seconds > std::numeric_limits<time_t>::max())
            return false;
    }
    const auto value = static_cast<time_t>(seconds);
    return localtime_r(&value, &out) != nullptr;
}

// Rounds down, where C++ division rounds towards zero: -1500 / 1000 is -1 with a remainder, so the
// result is -2. The divisor must be positive.
int64_t FloorDiv(int64_t value, int64_t divisor)
{
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

} // namespace

CToolTimeSyncDlg::CToolTimeSyncDlg(CDevice* device, ILogSink* log, QWidget* parent)
    : QDialog(parent), m_session(device, log, SessionVariantFor(SessionTool::TimeSync)), m_log(log)
{
    setWindowTitle(QStringLiteral("Time Sync"));
    setObjectName(QStringLiteral("CToolTimeSyncDlg"));

    m_pcTime = new QRadioButton(QStringLiteral("Synchronize the time with PC time"), this);
    m_pcTime->setObjectName(QString::number(IDC_PC_TIME));
    m_manual = new QRadioButton(QStringLiteral("Set time manually"), this);
    m_manual->setObjectName(QString::number(IDC_MANUAL));
    m_dateLabel = new QLabel(QStringLiteral("Date"), this);
    m_dateLabel->setObjectName(QString::number(IDC_DATE_LABEL));
    m_datePicker = new QDateEdit(this);
    m_datePicker->setObjectName(QString::number(IDC_DATE));
    m_datePicker->setCalendarPopup(true);
    // The pickers show and give the workstation's local time, whatever the toolkit's default.
    m_datePicker->setTimeSpec(Qt::LocalTime);
    m_timeLabel = new QLabel(QStringLiteral("Time"), this);
    m_timeLabel->setObjectName(QString::number(IDC_TIME_LABEL));
    m_timePicker = new QTimeEdit(this);
    m_timePicker->setObjectName(QString::number(IDC_TIME));
    m_timePicker->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    m_timePicker->setTimeSpec(Qt::LocalTime);
    m_ipField = new QLineEdit(this);
    m_ipField->setObjectName(QString::number(IDC_IP));
    m_ipField->setReadOnly(true);
    QDialogButtonBox* buttons = MakeDialogButtons(this, QStringLiteral("OK"), QStringLiteral("Cancel"));
    m_ok = AcceptButtonOf(buttons);
    m_ok->setObjectName(QString::number(1));

    auto* grid = new QGridLayout;
    grid->addWidget(m_pcTime, 0, 0, 1, 2);
    grid->addWidget(m_manual, 1, 0, 1, 2);
    grid->addWidget(m_dateLabel, 2, 0);
    grid->addWidget(m_datePicker, 2, 1);
    grid->addWidget(m_timeLabel, 3, 0);
    grid->addWidget(m_timePicker, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("IP address of the device:"), this), 4, 0);
    grid->addWidget(m_ipField, 4, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    const QString ip = device ? DeviceIpText(*device) : QString();
    m_ipField->setText(ip);
    // OnSubmit tests this state again, so without an address nothing is sent, however the submit
    // was triggered.
    m_ok->setEnabled(!ip.isEmpty());

    m_pcTime->setChecked(true);
    EnablePickers(false);
    // Both pickers show the moment the dialog opened.
    const QDateTime opened = QDateTime::fromMSecsSinceEpoch(Clock().NowUnixMs());
    m_datePicker->setDateTime(opened);
    m_timePicker->setTime(opened.time());
    // The change signals are connected only further down, so the starting values are taken by
    // hand. Otherwise a picker the user never touches would not have supplied its value.
    m_dateValue = m_datePicker->dateTime().toSecsSinceEpoch();
    m_timeValue = m_timePicker->dateTime().toSecsSinceEpoch();

    connect(m_pcTime, &QRadioButton::clicked, this, &CToolTimeSyncDlg::OnPcTimeMode);
    connect(m_manual, &QRadioButton::clicked, this, &CToolTimeSyncDlg::OnManualMode);
    connect(m_datePicker, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { m_dateValue = value.toSecsSinceEpoch(); });
    connect(m_timePicker, &QDateTimeEdit::dateTimeChanged, this,
            [this](const QDateTime& value) { m_timeValue = value.toSecsSinceEpoch(); });
}

CToolTimeSyncDlg::~CToolTimeSyncDlg() = default; // the session closes and stops the library

void CToolTimeSyncDlg::EnablePickers(bool enabled)
{
    m_dateLabel->setEnabled(enabled);
    m_timeLabel->setEnabled(enabled);
    m_datePicker->setEnabled(enabled);
    m_timePicker->setEnabled(enabled);
}

// Setting the button here gives a call from code the same effect as a click. It does not call the
// handler again, because setChecked does not emit clicked.
void CToolTimeSyncDlg::OnPcTimeMode()
{
    m_pcTimeMode = true;
    m_pcTime->setChecked(true);
    EnablePickers(false);
}

void CToolTimeSyncDlg::OnManualMode()
{
    m_pcTimeMode = false;
    m_manual->setChecked(true);
    EnablePickers(true);
}

DeviceDateTime CToolTimeSyncDlg::LocalTimeAt(int64_t unixMs)
{
    DeviceDateTime time{};
    std::tm local{};
    // A moment without a local time gives a structure with all fields zero.
    if (!ToLocal(FloorDiv(unixMs, 1000), local))
        return time;
    // tm counts years from 1900 and months from 0, so March 2024 arrives as 124 and 2.
    time.year = static_cast<uint16_t>(local.tm_year + 1900);
    time.month = static_cast<uint16_t>(local.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time.day = static_cast<uint16_t>(local.tm_mday);
    time.hour = static_cast<uint16_t>(local.tm_hour);
    time.minute = static_cast<uint16_t>(local.tm_min);
    time.second = static_cast<uint16_t>(local.tm_sec);
    // Rounding down keeps this within 0 to 999 even before 1970: for -1500 the second is -2, and
    // -1500 + 2000 leaves 500.
    time.milliseconds = static_cast<uint16_t>(unixMs - FloorDiv(unixMs, 1000) * 1000);
    return time;
}

// Joins the calendar day of one value with the clock time of the other. A date value on 5 March at
// 14:10 and a time value on another day at 08:30 give 5 March, 08:30.
DeviceDateTime CToolTimeSyncDlg::ManualTime(int64_t dateValue, int64_t timeValue)
{
    DeviceDateTime time{};
    std::tm date{};
    // If the date cannot be converted, year, month and day stay zero; a failed time is marked with
    // kFailedTimeField instead, because zero would read as midnight.
    if (ToLocal(dateValue, date)) {
        time.year = static_cast<uint16_t>(date.tm_year + 1900);
        time.month = static_cast<uint16_t>(date.tm_mon + 1);
        time.day = static_cast<uint16_t>(date.tm_mday);
    }
    std::tm clock{};
    const bool hasTime = ToLocal(timeValue, clock);
    time.hour = hasTime ? static_cast<uint16_t>(clock.tm_hour) : kFailedTimeField;
    time.minute = hasTime ? static_cast<uint16_t>(clock.tm_min) : kFailedTimeField;
    time.second = hasTime ? static_cast<uint16_t>(clock.tm_sec) : kFailedTimeField;
    time.milliseconds = kManualMilliseconds;
    time.dayOfWeek = 0;
    return time;
}

// QDialog's own accept would close the dialog at once; here it stays open until OnSubmit has a
// session. OnSubmit ends with done(), which does not come back through accept.
void CToolTimeSyncDlg::accept()
{
    OnSubmit();
}

void CToolTimeSyncDlg::OnSubmit()
{
    if (!m_ok->isEnabled())
        return;
    // A failed session keeps the dialog open; a handle it kept is closed by the next OK or at the end.
    if (!m_session.OpenSession())
        return;
    // The clock is read after the session has opened, so the time spent connecting does not make
    // the sent time late.
    const DeviceDateTime time = m_pcTimeMode ? LocalTimeAt(Clock().NowUnixMs()) : ManualTime(m_dateValue, m_timeValue);
    const int result = Korvu_TimeSync(m_session.Handle(), time);
    const QString line = GetKorvuReturnText(result, ToolText(IDS_KORVU_TIMESYNC, "Korvu_TimeSync"));
    if (m_log)
        m_log->AddLog(line);
    // The same line goes to the log and the box. The dialog closes afterwards even if the device
    // refused the time, so this is where the user learns of a failure.
    Prompt(IDS_KORVU_TIMESYNC, line, PromptKind::Ok, this);
    done(QDialog::Accepted);
}
