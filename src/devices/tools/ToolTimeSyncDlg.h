#pragma once
// Sets the clock of one device, to the workstation's local time at the moment OK is pressed or
// to a date and a time the user picks. The command goes out on the user-interface thread; the
// session stays open until the dialog is destroyed.

#include "DeviceSession.h"

#include "Korvu.h"

#include <QDialog>

#include <cstdint>

class CDevice;
class ILogSink;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimeEdit;

class CToolTimeSyncDlg : public QDialog {
    Q_OBJECT
public:
    enum {
        IDD = 5019,
        IDC_PC_TIME = 5645,
        IDC_MANUAL = 5646,
        IDC_DATE_LABEL = 5647,
        IDC_DATE = 5648,
        IDC_TIME_LABEL = 5649,
        IDC_TIME = 5650,
        IDC_IP = 1178,
    };
    enum { IDS_KORVU_TIMESYNC = 53534 };
    static constexpr uint16_t kManualMilliseconds = 500;
    static constexpr uint16_t kFailedTimeField = 0xFFFF;

    // device and log are owned by the caller (the device by the device list); the device panel
    // passes no parent.
    CToolTimeSyncDlg(CDevice* device, ILogSink* log, QWidget* parent = nullptr);
    ~CToolTimeSyncDlg() override;

    bool IsPcTimeMode() const { return m_pcTimeMode; }
    // The pickers' values as points in time (seconds since 1970-01-01 UTC).
    int64_t DateValue() const { return m_dateValue; }
    int64_t TimeValue() const { return m_timeValue; }
    const CDeviceSession& Session() const { return m_session; }

    QLineEdit* IpField() const { return m_ipField; }
    QRadioButton* PcTimeRadio() const { return m_pcTime; }
    QRadioButton* ManualRadio() const { return m_manual; }
    QDateEdit* DatePicker() const { return m_datePicker; }
    QTimeEdit* TimePicker() const { return m_timePicker; }
    QPushButton* OkButton() const { return m_ok; }

    // The local calendar time of a point in time in milliseconds, with its weekday and
    // milliseconds; all fields 0 when it has no local calendar time.
    static DeviceDateTime LocalTimeAt(int64_t unixMs);
    // The date of dateValue and the time of timeValue in the local calendar, 500 milliseconds,
    // weekday 0; a value without a local calendar time gives 0 for its date fields or 0xFFFF for
    // its time fields.
    static DeviceDateTime ManualTime(int64_t dateValue, int64_t timeValue);

public slots:
    // OK: session, time sent, result shown, end. A failed session leaves the dialog open.
    void OnSubmit();
    void accept() override;
    void OnPcTimeMode();
    void OnManualMode();

private:
    void EnablePickers(bool enabled);

    CDeviceSession m_session;
    ILogSink* m_log;
    bool m_pcTimeMode = true;
    int64_t m_dateValue = 0;
    int64_t m_timeValue = 0;
    QLineEdit* m_ipField = nullptr;
    QRadioButton* m_pcTime = nullptr;
    QRadioButton* m_manual = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QDateEdit* m_datePicker = nullptr;
    QTimeEdit* m_timePicker = nullptr;
    QPushButton* m_ok = nullptr;
};
