/*
 * A down-arrow button whose click asks the owning edit to show its popup, without taking the
 * focus.
 */
#include "DateTimeButtonCtrl.h"

#include "DateTimeCtrl.h"

CFPSDateTimeButtonCtrl::CFPSDateTimeButtonCtrl(CFPSDateTimeCtrl* owner, QWidget* parent)
    : QToolButton(parent), m_pOwner(owner)
{
    setArrowType(Qt::DownArrow);
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QToolButton::clicked, owner, [this] { m_pOwner->ShowPopup(); });
}
