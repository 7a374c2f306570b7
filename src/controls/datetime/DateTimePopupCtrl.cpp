/*
 * Hosts one mini calendar in a popup window and carries its choice to the owning edit. A click
 * stores the calendar's date, writes it through SetDateTime and then asks to close. The popup does
 * not delete itself: a choice, Escape and hiding all go through RequestClose, which queues the
 * owner's ClosePopup.
 */
#include "DateTimePopupCtrl.h"

#include "DateTimeCtrl.h"

#include <QKeyEvent>
#include <QPointer>

CFPSDateTimePopupCtrl::CFPSDateTimePopupCtrl(CFPSDateTimeCtrl* owner, const COleDateTime& value,
                                             uint32_t calendarStyle, SpecialDaysCallback specialDays)
    : QWidget(owner, Qt::Popup), m_dtValue(value), m_pOwner(owner)
{
    m_Calendar = new CFPSMiniCalendarCtrl(calendarStyle, this);
    m_Calendar->SetMaxSize(-2, -2);
    m_Calendar->SetSelectedDate(value, !value.IsStatusValid());
    const COleDateTime shown = value.IsStatusValid() ? value : COleDateTime::GetCurrentTime();
    m_Calendar->SetCurrentMonthAndYear(shown.GetMonth(), shown.GetYear());
    m_Calendar->SetSpecialDaysCallback(specialDays, 0);
    m_Calendar->SetRowsAndColumns(1, 1);
    m_Calendar->SizeToContent();
    // The owner reads this size when it places the popup, so it must be final here.
    resize(m_Calendar->size());
    connect(m_Calendar, &CFPSMiniCalendarCtrl::clicked, this, [this] {
        m_dtValue = m_Calendar->GetSelectedDate();
        m_pOwner->SetDateTime(m_dtValue);
        RequestClose();
    });
}

void CFPSDateTimePopupCtrl::RequestClose()
{
    // The owner deletes the popup once the event that asked has returned, unless it has already
    // replaced it with another.
    QMetaObject::invokeMethod(
        m_pOwner,
        [owner = m_pOwner, self = QPointer<CFPSDateTimePopupCtrl>(this)] {
            // Closing hides the popup, which queues a second request; that one finds Popup()
            // already cleared and does nothing.
            if (self && owner->Popup() == self)
                owner->ClosePopup();
        },
        Qt::QueuedConnection);
}

void CFPSDateTimePopupCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        RequestClose();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CFPSDateTimePopupCtrl::hideEvent(QHideEvent* event)
{
    // A click outside makes the platform close the popup.
    QWidget::hideEvent(event);
    RequestClose();
}
