/*
 * Turns typed text into a date and back: GetDateTime and NormalizeText parse with the same hour
 * mode, threshold and flags, and SetDateTime formats. Text set while the edit lacks focus is
 * normalized by a queued call, typed text when focus leaves. Both write through SetOwnText, whose
 * flag keeps OnTextChanged from answering the control's own change. The drop button is made on the
 * first event, and ShowPopup closes an open popup before it makes another.
 */
#include "DateTimeCtrl.h"

#include "ControlPlaceholder.h"
#include "DateTimeButtonCtrl.h"
#include "DateTimePopupCtrl.h"

#include <QFocusEvent>

CFPSDateTimeCtrl::CFPSDateTimeCtrl(QWidget* parent)
    : QLineEdit(parent), m_strDisplayFormat(COleDateTimeEx::GetShortDateFormat())
{
    connect(this, &QLineEdit::textChanged, this, &CFPSDateTimeCtrl::OnTextChanged);
}

CFPSDateTimeCtrl::~CFPSDateTimeCtrl()
{
    delete m_pPopup;
    // The button is a child of the edit's parent, so deleting the edit does not take it along. The
    // QPointer is null if the parent destroyed it first.
    delete m_pDropButton;
}

CFPSDateTimeButtonCtrl* CFPSDateTimeCtrl::DropButton() const
{
    return m_pDropButton;
}

CFPSDateTimePopupCtrl* CFPSDateTimeCtrl::Popup() const
{
    return m_pPopup;
}

COleDateTimeEx CFPSDateTimeCtrl::GetDateTime() const
{
    COleDateTimeEx value;
    value.SetHourMode(m_nHourMode);
    value.SetPmThreshold(m_nPmThreshold);
    value.ParseDateTime(text(), m_dwParseFlags);
    return value;
}

QString CFPSDateTimeCtrl::NormalizeText(const QString& input) const
{
    COleDateTimeEx value;
    value.SetHourMode(m_nHourMode);
    value.SetPmThreshold(m_nPmThreshold);
    // A phrase can be understood and still name no existing date, so both the result and the
    // status count.
    if (!value.ParseDateTime(input, m_dwParseFlags) || !value.IsValid())
        return input;
    return value.Format(m_strDisplayFormat);
}

void CFPSDateTimeCtrl::SetDateTime(const COleDateTime& value)
{
    setText(value.IsStatusValid() ? value.Format(m_strDisplayFormat) : QString());
}

bool CFPSDateTimeCtrl::AttachToDlgItem(QWidget* parent, const QString& objectName)
{
    const QLineEdit* edit = parent ? parent->findChild<QLineEdit*>(objectName) : nullptr;
    const QString carried = edit ? edit->text() : QString();
    if (!edit || !TakePlaceOf(this, parent, objectName))
        return false;
    SetOwnText(carried);
    return true;
}

void CFPSDateTimeCtrl::SetOwnText(const QString& text)
{
    m_bSettingText = true;
    setText(text);
    m_bSettingText = false;
}

void CFPSDateTimeCtrl::OnTextChanged()
{
    // Typing is never rewritten; a text set from outside is, once the setter has returned.
    if (m_bSettingText || hasFocus())
        return;
    const QString normalized = NormalizeText(text());
    QMetaObject::invokeMethod(this, [this, normalized] { SetOwnText(normalized); }, Qt::QueuedConnection);
}

void CFPSDateTimeCtrl::focusOutEvent(QFocusEvent* event)
{
    // Rewritten before the base class runs, because QLineEdit emits editingFinished there and its
    // slots should see the final text.
    SetOwnText(NormalizeText(text()));
    QLineEdit::focusOutEvent(event);
}

bool CFPSDateTimeCtrl::event(QEvent* e)
{
    const bool result = QLineEdit::event(e);
    if (m_bFirstMessage) {
        // Cleared before the button is made, so events arriving meanwhile cannot make a second
        // one.
        m_bFirstMessage = false;
        if (m_bShowDropButton && parentWidget()) {
            m_pDropButton = new CFPSDateTimeButtonCtrl(this, parentWidget());
            m_pDropButton->setObjectName(QStringLiteral("dateTimeDropButton"));
            PositionDropButton();
            m_pDropButton->show();
        }
    }
    return result;
}

void CFPSDateTimeCtrl::PositionDropButton()
{
    if (!m_pDropButton)
        return;
    const QRect edit = geometry();
    // Shares the parent's coordinates: an edit at 10,20 sized 100 by 24 puts the button at 111,21,
    // sized 16 by 22.
    m_pDropButton->setGeometry(edit.x() + edit.width() + 1, edit.y() + 1, 16, edit.height() - 2);
}

void CFPSDateTimeCtrl::moveEvent(QMoveEvent* event)
{
    QLineEdit::moveEvent(event);
    if (m_bShowDropButton)
        PositionDropButton();
}

void CFPSDateTimeCtrl::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    if (m_bShowDropButton)
        PositionDropButton();
}

void CFPSDateTimeCtrl::ShowPopup()
{
    ClosePopup();
    m_pPopup = new CFPSDateTimePopupCtrl(this, GetDateTime(), m_dwCalendarStyle, m_pfnSpecialDays);
    // At the edit's lower left corner, 2 pixels further left, whatever the room on the screen.
    m_pPopup->setWindowFlag(Qt::FramelessWindowHint);
    m_pPopup->setGeometry(QRect(mapToGlobal(QPoint(-2, height())), m_pPopup->size()));
    m_pPopup->show();
    update();
}

void CFPSDateTimeCtrl::ClosePopup()
{
    if (!m_pPopup)
        return;
    CFPSDateTimePopupCtrl* popup = m_pPopup;
    // Cleared before hiding, because hideEvent queues a close request that must no longer match
    // this popup.
    m_pPopup = nullptr;
    popup->blockSignals(true);
    popup->hide();
    popup->deleteLater();
}
