#pragma once
// The calendar popup of a date/time edit. A day, "Today" or "None" writes the choice into the
// edit and closes the popup; Escape and a click outside close it and leave the edit alone.

#include "MiniCalendarCtrl.h"

#include <QWidget>

class CFPSDateTimeCtrl;

class CFPSDateTimePopupCtrl : public QWidget {
    Q_OBJECT
public:
    CFPSDateTimePopupCtrl(CFPSDateTimeCtrl* owner, const COleDateTime& value, uint32_t calendarStyle,
                          SpecialDaysCallback specialDays);

    CFPSMiniCalendarCtrl* Calendar() { return m_Calendar; }
    COleDateTime Value() const { return m_dtValue; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void RequestClose();

    CFPSMiniCalendarCtrl* m_Calendar = nullptr;
    COleDateTime m_dtValue;
    CFPSDateTimeCtrl* m_pOwner;
};
